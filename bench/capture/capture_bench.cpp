// A full-screen capture through shared memory (ours) against the plain image request
// (ref), both into 32-bit BGRX rows. Prints
// "bench capture-fullscreen: ours=<ms>ms ref=<ms>ms ratio=<ours/ref>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/screen_capture.h"

namespace {

double MedianMs(int runs, int w, int h, platform::CaptureMethod method) {
    (void)platform::CaptureScreen(0, 0, w, h, method);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const platform::BgrxImage image = platform::CaptureScreen(0, 0, w, h, method);
        const auto end = std::chrono::steady_clock::now();
        if (image.pixels.size() != static_cast<std::size_t>(w) * h)
            return -1;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    int w = 0, h = 0;
    if (!platform::ScreenSize(&w, &h)) {
        std::fprintf(stderr, "bench capture: no X display\n");
        return 1;
    }
    const double ours = MedianMs(30, w, h, platform::CaptureMethod::Shm);
    const double ref = MedianMs(30, w, h, platform::CaptureMethod::GetImage);
    std::printf("bench capture-fullscreen: ours=%.3fms ref=%.3fms ratio=%.4f\n", ours, ref,
                ours / ref);
    return 0;
}
