#include "platform/screen_capture.h"

// Qt headers (through x11_connection.h) must come before Xlib's, whose macros break them.
#include "platform/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {
namespace {

// The part of the rectangle that lies on the screen, in root coordinates, and where it
// starts inside the rectangle.
struct Clip {
    int x, y, width, height;  // on the screen
    int intoX, intoY;         // inside the rectangle
};

bool ClipToScreen(int x, int y, int w, int h, int screenW, int screenH, Clip* clip) {
    const long long x0 = std::max<long long>(x, 0);
    const long long y0 = std::max<long long>(y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(x) + w, screenW);
    const long long y1 = std::min<long long>(static_cast<long long>(y) + h, screenH);
    if (x0 >= x1 || y0 >= y1)
        return false;
    *clip = {static_cast<int>(x0),      static_cast<int>(y0),     static_cast<int>(x1 - x0),
             static_cast<int>(y1 - y0), static_cast<int>(x0 - x), static_cast<int>(y0 - y)};
    return true;
}

// One channel of an X pixel scaled to 8 bits, for visuals other than 8-8-8 true colour.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
}

// The layout the searches read as it is: 32 bits per pixel, 8-8-8 masks, host byte order.
bool DirectLayout(const XImage* image) {
    const bool hostLsb = std::endian::native == std::endian::little;
    return image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
           image->green_mask == 0xff00 && image->blue_mask == 0xff &&
           (image->byte_order == LSBFirst) == hostLsb && image->bytes_per_line % 4 == 0;
}

// Puts an image of the clipped part into the rectangle's pixels: row after row onto the end
// of empty pixels when the part is the whole rectangle, so that they are written once and
// not filled first; else into their places among black pixels. The direct layout is copied
// as it is; anything else goes pixel by pixel through the visual's masks.
void CopyInto(XImage* src, const Clip& clip, BgrxImage* dst) {
    const bool direct = DirectLayout(src);
    const bool append = dst->pixels.empty();
    if (append)
        dst->pixels.reserve(static_cast<std::size_t>(clip.width) * clip.height);
    for (int row = 0; row < clip.height; ++row) {
        const char* in = src->data + static_cast<std::size_t>(row) * src->bytes_per_line;
        if (append && direct) {
            const auto* first = reinterpret_cast<const std::uint32_t*>(in);
            dst->pixels.insert(dst->pixels.end(), first, first + clip.width);
            continue;
        }
        std::uint32_t* out = append ? nullptr
                                    : dst->pixels.data() +
                                          static_cast<std::size_t>(clip.intoY + row) * dst->width +
                                          clip.intoX;
        if (direct) {
            std::memcpy(out, in, static_cast<std::size_t>(clip.width) * 4);
            continue;
        }
        for (int col = 0; col < clip.width; ++col) {
            const unsigned long p = XGetPixel(src, col, row);
            const std::uint32_t pixel = Channel(p, src->red_mask) << 16 |
                                        Channel(p, src->green_mask) << 8 |
                                        Channel(p, src->blue_mask);
            if (append)
                dst->pixels.push_back(pixel);
            else
                out[col] = pixel;
        }
    }
}

// The shared-memory transfer buffer. It is kept from one capture to the next and replaced
// only when a larger one is needed: a fresh segment costs a page fault per page on both
// sides of the connection, several times the copy itself. Captures never outgrow the
// screen, and the kernel frees the segment when the process ends (it is marked for removal
// as soon as the server has attached it).
struct SharedBuffer {
    XShmSegmentInfo info{};
    std::size_t bytes = 0;
    bool attached = false;
    bool refused = false;  // the server cannot attach our memory (another machine)
    bool lent = false;     // a ScreenCapture reads the segment in place
};

SharedBuffer& Buffer() {
    static SharedBuffer buffer;
    return buffer;
}

void ReleaseBuffer(Display* d, SharedBuffer& b) {
    if (b.attached) {
        XShmDetach(d, &b.info);
        XSync(d, False);
    }
    if (b.info.shmaddr && b.info.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(b.info.shmaddr);
    b.info = {};
    b.bytes = 0;
    b.attached = false;
}

char* SharedMemory(Display* d, std::size_t bytes) {
    SharedBuffer& b = Buffer();
    if (b.refused)
        return nullptr;
    if (b.attached && b.bytes >= bytes)
        return b.info.shmaddr;
    ReleaseBuffer(d, b);
    b.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (b.info.shmid < 0)
        return nullptr;
    b.info.shmaddr = static_cast<char*>(shmat(b.info.shmid, nullptr, 0));
    b.info.readOnly = False;
    if (b.info.shmaddr != reinterpret_cast<char*>(-1)) {
        x11::ErrorTrap trap;
        b.attached = XShmAttach(d, &b.info) && !trap.failed();
        b.refused = !b.attached;
    }
    shmctl(b.info.shmid, IPC_RMID, nullptr);
    if (!b.attached) {
        ReleaseBuffer(d, b);
        return nullptr;
    }
    b.bytes = bytes;
    return b.info.shmaddr;
}

// The clipped part fetched into the shared buffer: an image whose data is the segment, to
// be freed with FreeShmImage; null when shared memory cannot be used (no extension, the
// server cannot attach our memory, the buffer is lent out, a failed request).
XImage* ShmImage(Display* d, const Clip& clip) {
    SharedBuffer& b = Buffer();
    if (b.lent || !XShmQueryExtension(d))
        return nullptr;
    const int screen = DefaultScreen(d);
    XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap,
                                    nullptr, &b.info, clip.width, clip.height);
    if (!image)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
    // The image refers to the buffer's segment description, which stays the same object
    // when SharedMemory replaces the segment. The request waits for its reply, and an
    // error (which the connection's handler records) makes it return 0.
    image->data = SharedMemory(d, bytes);
    if (!image->data || !XShmGetImage(d, DefaultRootWindow(d), image, clip.x, clip.y, AllPlanes)) {
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

void FreeShmImage(XImage* image) {
    image->data = nullptr;  // the segment stays for the next capture
    XDestroyImage(image);
}

bool CaptureShm(Display* d, const Clip& clip, BgrxImage* dst) {
    XImage* image = ShmImage(d, clip);
    if (!image)
        return false;
    CopyInto(image, clip, dst);
    FreeShmImage(image);
    return true;
}

bool CaptureGetImage(Display* d, const Clip& clip, BgrxImage* dst) {
    // XGetImage waits for its reply and gives null on an error.
    XImage* image = XGetImage(d, DefaultRootWindow(d), clip.x, clip.y, clip.width, clip.height,
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    CopyInto(image, clip, dst);
    XDestroyImage(image);
    return true;
}

}  // namespace

bool ScreenSize(int* width, int* height) {
    Display* d = x11::Connection();
    if (!d)
        return false;
    *width = DisplayWidth(d, DefaultScreen(d));
    *height = DisplayHeight(d, DefaultScreen(d));
    return true;
}

BgrxImage CaptureScreen(int x, int y, int w, int h, CaptureMethod method) {
    BgrxImage image;
    if (w <= 0 || h <= 0)
        return image;
    image.width = w;
    image.height = h;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);

    int screenW = 0, screenH = 0;
    Clip clip{};
    const bool onScreen =
        ScreenSize(&screenW, &screenH) && ClipToScreen(x, y, w, h, screenW, screenH, &clip);
    // A rectangle wholly on the screen is captured into empty pixels (CopyInto appends
    // them); any other starts black.
    if (!onScreen || clip.width != w || clip.height != h)
        image.pixels.assign(count, 0);
    if (!onScreen)
        return image;
    Display* d = x11::Connection();
    bool done = false;
    if (method != CaptureMethod::GetImage)
        done = CaptureShm(d, clip, &image);
    if (!done && method != CaptureMethod::Shm)
        done = CaptureGetImage(d, clip, &image);
    if (!done)
        image.pixels.assign(count, 0);
    return image;
}

ScreenCapture::ScreenCapture(int x, int y, int w, int h) {
    int screenW = 0, screenH = 0;
    Clip clip{};
    if (w > 0 && h > 0 && ScreenSize(&screenW, &screenH) &&
        ClipToScreen(x, y, w, h, screenW, screenH, &clip) && clip.width == w && clip.height == h) {
        if (XImage* image = ShmImage(x11::Connection(), clip)) {
            if (DirectLayout(image)) {
                view_ = {reinterpret_cast<const std::uint32_t*>(image->data), w, h,
                         image->bytes_per_line / 4};
                Buffer().lent = true;
                inPlace_ = true;
            }
            FreeShmImage(image);
            if (inPlace_)
                return;
        }
    }
    copy_ = CaptureScreen(x, y, w, h);
    view_ = ViewOf(copy_);
}

ScreenCapture::~ScreenCapture() {
    if (inPlace_)
        Buffer().lent = false;
}

}  // namespace platform
