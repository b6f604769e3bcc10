/*
 * Builds small BGRX images in memory for the search tests. Pixel packs channels into one word.
 * Filled and At make and address a row-major image. Paste copies a picture onto a screen, clipped
 * at the screen's right and bottom edges. HitText turns a search result into comparable "x,y"
 * text.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>

#include "engine/search/fast_search.h"
#include "platform/screen_capture.h"

namespace searchtest {

// Red goes in bits 16-23, green 8-15, blue 0-7 and the reserved byte above them, so Pixel(88, 221,
// 255) is 0x0058DDFF; channels must lie in 0-255.
inline std::uint32_t Pixel(int r, int g, int b, int reserved = 0) {
    return static_cast<std::uint32_t>(reserved) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

inline platform::BgrxImage Filled(int w, int h, std::uint32_t pixel) {
    platform::BgrxImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h, pixel);
    return image;
}

// Indexes y * width + x, so x and y must lie inside the image.
inline std::uint32_t& At(platform::BgrxImage& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

// Copies `picture` onto `screen` with its top-left pixel at (x, y), as far as it fits.
inline void Paste(platform::BgrxImage& screen, const platform::BgrxImage& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
            if (x + px < screen.width && y + py < screen.height) {
                At(screen, x + px, y + py) = picture.at(px, py);
            }
        }
    }
}

// A miss gives an empty string, which tests compare against QString().
inline QString HitText(const std::optional<engine::SearchHit>& hit) {
    return hit ? QStringLiteral("%1,%2").arg(hit->x).arg(hit->y) : QString();
}

}  // namespace searchtest

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
