/*
 * Builds the comparison bounds for one picture: the four corners decide whether there is a
 * background, three scans against it narrow the compared box, and every box pixel then becomes a
 * lower and an upper bound per channel. Split unpacks a pixel into red, green and blue,
 * IsForeground tests a pixel against the background, and Pack rebuilds a bound in pixel layout.
 * The reserved byte is 0 in lower bounds and 255 in upper ones, so it passes any screen value.
 */
#include "engine/search/picture_pattern.h"

#include <algorithm>

namespace engine {
namespace {

struct Channels {
    int r, g, b;
};

Channels Split(std::uint32_t p) {
    return {static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff),
            static_cast<int>(p & 0xff)};
}

bool IsForeground(std::uint32_t p, Channels bg) {
    const Channels c = Split(p);
    return c.r != bg.r && c.g != bg.g && c.b != bg.b;
}

std::uint32_t Pack(int r, int g, int b, int reserved) {
    return static_cast<std::uint32_t>(reserved) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

}  // namespace

PicturePattern MakePicturePattern(const platform::BgrxImage& picture, Rgb tolerance) {
    const int w = picture.width;
    const int h = picture.height;
    PicturePattern pattern;
    // An empty picture gives the default pattern: a zero-sized box, the strict rule and no bounds.
    if (w <= 0 || h <= 0)
        return pattern;
    pattern.boxWidth = w;
    pattern.boxHeight = h;

    // Masking drops the reserved byte, so corners that differ only there still agree.
    const std::uint32_t corner = picture.at(0, 0) & 0xffffff;
    const bool cornersAgree = (picture.at(w - 1, 0) & 0xffffff) == corner &&
                              (picture.at(0, h - 1) & 0xffffff) == corner &&
                              (picture.at(w - 1, h - 1) & 0xffffff) == corner;
    const Channels bg = Split(corner);

    if (cornersAgree) {
        // The three scans, each stopping at its first foreground pixel. The top scan gives
        // the box's first column and row; the bottom and right scans look only at and
        // beyond them, so the box may leave out foreground pixels left of its first column.
        int xmin = -1, ymin = -1;
        // The ymin < 0 test ends the scan once the break has set ymin; with no foreground pixel
        // ymin stays -1, and the box stays the whole picture under the strict rule.
        for (int y = 0; y < h && ymin < 0; ++y) {
            for (int x = 0; x < w; ++x) {
                if (IsForeground(picture.at(x, y), bg)) {
                    xmin = x;
                    ymin = y;
                    break;
                }
            }
        }
        if (ymin >= 0) {
            int ymax = ymin, xmax = xmin;
            bool found = false;
            // Both later scans reach (xmin, ymin), a foreground pixel, so each always finds one; a
            // single foreground pixel gives a 1 x 1 box.
            for (int y = h - 1; y >= ymin && !found; --y) {
                for (int x = w - 1; x >= xmin && !found; --x) {
                    if (IsForeground(picture.at(x, y), bg)) {
                        ymax = y;
                        found = true;
                    }
                }
            }
            found = false;
            for (int x = w - 1; x >= xmin && !found; --x) {
                for (int y = h - 1; y >= ymin && !found; --y) {
                    if (IsForeground(picture.at(x, y), bg)) {
                        xmax = x;
                        found = true;
                    }
                }
            }
            pattern.hasBackground = true;
            pattern.boxX = xmin;
            pattern.boxY = ymin;
            pattern.boxWidth = xmax - xmin + 1;
            pattern.boxHeight = ymax - ymin + 1;
            // (bgR = bgG) read as -1 or 0 and compared with bgB: strict exactly when red and
            // green differ and blue is 0.
            const bool strict = bg.r != bg.g && bg.b == 0;
            pattern.rule = strict ? PicturePattern::Rule::Strict : PicturePattern::Rule::Background;
        }
    }

    const bool open = pattern.rule == PicturePattern::Rule::Background;
    const std::size_t count =
        static_cast<std::size_t>(pattern.boxWidth) * static_cast<std::size_t>(pattern.boxHeight);
    pattern.lo.resize(count);
    pattern.hi.resize(count);
    std::size_t i = 0;
    for (int y = pattern.boxY; y < pattern.boxY + pattern.boxHeight; ++y) {
        for (int x = pattern.boxX; x < pattern.boxX + pattern.boxWidth; ++x, ++i) {
            const Channels p = Split(picture.at(x, y));
            // Lower bounds clamp at 0: a red of 10 with tolerance 20 gives 0.
            auto low = [](int v, int tol) { return std::max(0, v - tol); };
            // Upper bounds clamp at 255, so 250 with tolerance 10 gives 255; under the background
            // rule a channel equal to the background's also gives 255.
            auto high = [&](int v, int tol, int bgv) {
                return open && v == bgv ? 255 : std::min(255, v + tol);
            };
            pattern.lo[i] =
                Pack(low(p.r, tolerance.r), low(p.g, tolerance.g), low(p.b, tolerance.b), 0);
            pattern.hi[i] = Pack(high(p.r, tolerance.r, bg.r), high(p.g, tolerance.g, bg.g),
                                 high(p.b, tolerance.b, bg.b), 255);
        }
    }
    return pattern;
}

}  // namespace engine
