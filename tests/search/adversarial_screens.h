#pragma once

// Screens on which a search by filter pixels does the most work: nearly every offset passes
// nearly every pixel of the box. The differential test checks the search on them against
// the oracle, and the find_pic benchmark times them.

#include <cstdint>

#include "platform/screen_capture.h"

namespace searchtest {

// A w × h screen of `grey` with a pixel of `dot` at every multiple of (pictureW - 1,
// pictureH - 1): every pictureW × pictureH part of it holds at least one dot, at a place
// that moves with the offset, so a uniform picture of `grey` is found nowhere and each
// offset fails at one pixel only.
inline platform::BgrxImage DotGridScreen(int w, int h, int pictureW, int pictureH,
                                         std::uint32_t grey, std::uint32_t dot) {
    platform::BgrxImage screen;
    screen.width = w;
    screen.height = h;
    screen.pixels.assign(static_cast<std::size_t>(w) * h, grey);
    const int stepX = pictureW > 1 ? pictureW - 1 : 1;
    const int stepY = pictureH > 1 ? pictureH - 1 : 1;
    for (int y = 0; y < h; y += stepY) {
        for (int x = 0; x < w; x += stepX)
            screen.pixels[static_cast<std::size_t>(y) * w + x] = dot;
    }
    return screen;
}

// A pixel far from p: black for a pixel whose red is 128 or more, white otherwise, so red
// moves by at least 128 and the grey level by a good deal.
inline std::uint32_t FarPixel(std::uint32_t p) {
    return (p >> 16 & 0xff) >= 128 ? 0x000000 : 0xffffff;
}

// A w × h screen tiled with copies of the picture from its top-left corner on, as far as
// they fit. Every copy but the one numbered `exactTile` (row by row from 0; -1 for none)
// has one pixel replaced by FarPixel, at a place that changes from copy to copy.
inline platform::BgrxImage NearCopiesScreen(const platform::BgrxImage& picture, int w, int h,
                                            int exactTile) {
    platform::BgrxImage screen;
    screen.width = w;
    screen.height = h;
    screen.pixels.resize(static_cast<std::size_t>(w) * h);
    const int W = picture.width, H = picture.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            screen.pixels[static_cast<std::size_t>(y) * w + x] =
                picture.pixels[static_cast<std::size_t>(y % H) * W + x % W] & 0xffffff;
        }
    }
    const int across = (w + W - 1) / W;
    const int down = (h + H - 1) / H;
    for (int tile = 0; tile < across * down; ++tile) {
        if (tile == exactTile)
            continue;
        const std::uint32_t mix = static_cast<std::uint32_t>(tile) * 2654435761u;
        const int x = tile % across * W + static_cast<int>(mix % static_cast<std::uint32_t>(W));
        const int y =
            tile / across * H + static_cast<int>((mix >> 16) % static_cast<std::uint32_t>(H));
        if (x < w && y < h) {
            std::uint32_t& p = screen.pixels[static_cast<std::size_t>(y) * w + x];
            p = FarPixel(p);
        }
    }
    return screen;
}

}  // namespace searchtest
