// A full-screen capture on the test desktop against a plain XShmGetImage loop: a connection
// of its own, one shared segment made and attached once, and one XShmGetImage into it per
// capture. Prints
// - "bench capture-fullscreen: ..." for the capture the searches use (ScreenCapture, which
//   reads the shared segment in place when the rectangle lies on the screen);
// - "bench capture-fullscreen-copy: ..." for CaptureScreen, which copies the pixels out into
//   an image of their own.
// The root window is first given a pattern, and both captures must give the reference's
// pixels before they are timed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/bench_report.h"
#include "platform/screen_capture.h"

namespace {

double Ms(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The reference: what a program that only wants the screen's pixels does.
class PlainShmCapture {
public:
    PlainShmCapture(Display* d, int w, int h) : d_(d) {
        const int screen = DefaultScreen(d);
        image_ = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap,
                                 nullptr, &info_, w, h);
        if (!image_)
            return;
        info_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * h,
                             IPC_CREAT | 0600);
        info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
        info_.readOnly = False;
        attached_ = XShmAttach(d, &info_);
        XSync(d, False);
        shmctl(info_.shmid, IPC_RMID, nullptr);
    }
    ~PlainShmCapture() {
        if (attached_)
            XShmDetach(d_, &info_);
        if (image_) {
            shmdt(info_.shmaddr);
            image_->data = nullptr;
            XDestroyImage(image_);
        }
    }
    bool ok() const { return image_ && attached_; }
    void Capture() { XShmGetImage(d_, DefaultRootWindow(d_), image_, 0, 0, AllPlanes); }
    std::uint32_t at(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(
            image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line)[x];
    }

private:
    Display* d_;
    XShmSegmentInfo info_{};
    XImage* image_ = nullptr;
    bool attached_ = false;
};

// Gives the root window a background of coloured bands and a gradient, so that the pixels
// compared are not all one colour.
void PaintRoot(Display* d, int w, int h) {
    const int screen = DefaultScreen(d);
    const Window root = DefaultRootWindow(d);
    const Pixmap pixmap = XCreatePixmap(d, root, w, h, DefaultDepth(d, screen));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint32_t>(
                (x * 255 / w) << 16 | (y * 255 / h) << 8 | ((x / 16 + y / 16) % 2) * 200);
        }
    }
    XImage* image = XCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), w, h, 32, w * 4);
    const GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, w, h);
    XSetWindowBackgroundPixmap(d, root, pixmap);
    XClearWindow(d, root);
    XSync(d, False);
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(d, gc);
    XFreePixmap(d, pixmap);
}

bool SamePixels(const platform::PixelView& view, const PlainShmCapture& ref) {
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            if ((view.pixels[y * view.stride + x] & 0xffffff) != (ref.at(x, y) & 0xffffff))
                return false;
        }
    }
    return true;
}

// Checks the captures against the reference, then times the three.
int Run(Display* d, int w, int h) {
    PlainShmCapture ref(d, w, h);
    if (!ref.ok()) {
        std::fprintf(stderr, "bench capture: the server does not take shared memory\n");
        return 1;
    }
    ref.Capture();
    {
        const platform::ScreenCapture capture(0, 0, w, h);
        const platform::BgrxImage copy = platform::CaptureScreen(0, 0, w, h);
        if (!capture.inPlace() || !SamePixels(capture.view(), ref) ||
            !SamePixels(platform::ViewOf(copy), ref)) {
            std::fprintf(stderr, "bench capture: the captures differ from the reference\n");
            return 1;
        }
    }

    // Each is timed in runs of ten captures in a row, as a program that captures again and
    // again does (the first of a run, which finds the caches holding another's memory, is
    // not counted); the runs take turns in each of their six orders, so that a change in
    // the machine's load falls on all three alike.
    std::vector<double> refMs, inPlace, copy;
    int order[] = {0, 1, 2};
    for (int round = 0; round < 6; ++round) {
        std::next_permutation(std::begin(order), std::end(order));
        for (int k : order) {
            for (int i = 0; i < 11; ++i) {
                double ms = 0;
                if (k == 0)
                    ms = Ms([&] { ref.Capture(); });
                else if (k == 1)
                    ms = Ms([&] { const platform::ScreenCapture capture(0, 0, w, h); });
                else
                    ms = Ms([&] { (void)platform::CaptureScreen(0, 0, w, h); });
                if (i > 0)
                    (k == 0 ? refMs : k == 1 ? inPlace : copy).push_back(ms);
            }
        }
    }
    bench::ReportMs("capture-fullscreen", bench::Median(inPlace), bench::Median(refMs), 3);
    bench::ReportMs("capture-fullscreen-copy", bench::Median(copy), bench::Median(refMs), 3);
    return 0;
}

}  // namespace

int main() {
    Display* d = XOpenDisplay(nullptr);
    int w = 0, h = 0;
    if (!d || !platform::ScreenSize(&w, &h)) {
        std::fprintf(stderr, "bench capture: no X display\n");
        return 1;
    }
    PaintRoot(d, w, h);
    const int status = Run(d, w, h);
    XCloseDisplay(d);
    return status;
}
