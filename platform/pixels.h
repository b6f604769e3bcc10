#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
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

// Pixels laid out as in BgrxImage, with rows `stride` pixels apart.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

inline PixelView ViewOf(const BgrxImage& image) {
    return {image.pixels.data(), image.width, image.height, image.width};
}

// The pixels of a rectangle of the screen, held still for reading while the object lives.
class ScreenPixels {
public:
    virtual ~ScreenPixels() = default;
    virtual const PixelView& view() const = 0;
};

// Screen pixels copied into an image of their own.
class CopiedScreenPixels final : public ScreenPixels {
public:
    explicit CopiedScreenPixels(BgrxImage image)
        : image_(std::move(image)), view_(ViewOf(image_)) {}
    const PixelView& view() const override { return view_; }

private:
    BgrxImage image_;
    PixelView view_;
};

}  // namespace platform
