#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A picture held as 32 bits per pixel, rows from top to bottom without padding. Each
// pixel is the value 0xXXRRGGBB, the top byte being reserved and never compared; on the
// little-endian hosts we build for, the bytes in memory are blue, green, red, reserved.
struct BgrxImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The size of the X screen (the root window) in physical pixels; false without an X server.
bool ScreenSize(int* width, int* height);

enum class CaptureMethod {
    Auto,      // shared memory when the server offers it, else a plain image request
    Shm,       // shared memory only (the benchmark compares the two)
    GetImage,  // the plain image request only
};

// Copies the rectangle (x, y, w, h) of the screen, w and h greater than 0. The part that
// lies outside the screen is black; a rectangle wholly off the screen, a missing X server
// or a failed request gives black pixels and never ends the process.
BgrxImage CaptureScreen(int x, int y, int w, int h, CaptureMethod method = CaptureMethod::Auto);

}  // namespace platform
