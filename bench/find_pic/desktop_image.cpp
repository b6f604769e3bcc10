/*
 * Builds synthetic BGRX screens and pictures for the picture-search benchmark. DesktopImage lays
 * down a vertical gradient, then a Painter draws icons, text, windows and a task bar into it. The
 * Painter holds a reference to the image and one seeded generator, and every drawing call draws
 * from that generator, so a seed always gives the same image. Adding, removing or reordering calls
 * shifts every later detail. NoiseImage and LowNoiseImage share DrawnImage, and Crop copies out a
 * rectangle.
 */
#include "desktop_image.h"

#include <algorithm>
#include <random>

namespace bench {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Packs the channels as 0xRRGGBB with a zero top byte, so Rgb(40, 70, 120) is 0x284678; nothing
// clamps, so each channel must lie in 0-255.
std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

class Painter {
public:
    Painter(platform::BgrxImage& image, unsigned seed) : image_(image), rng_(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    void Fill(int x, int y, int w, int h, std::uint32_t colour) {
        // Rows and columns are clipped to the image, so callers may draw partly outside it, as
        // Window's border does at x - 1.
        for (int row = std::max(0, y); row < std::min(image_.height, y + h); ++row) {
            for (int col = std::max(0, x); col < std::min(image_.width, x + w); ++col) {
                image_.pixels[static_cast<std::size_t>(row) * image_.width + col] = colour;
            }
        }
    }

    void Dot(int x, int y, std::uint32_t colour) { Fill(x, y, 1, 1, colour); }

    // Lines of words: each glyph a 10-pixel-high cell with dark and grey (anti-aliased) dots.
    void Text(int x, int y, int w, int h, int lineHeight) {
        // The test keeps each 10-pixel glyph row inside the box: with h = 14, only the line at y
        // is drawn (y + 12 < y + 14), whatever the line height.
        for (int line = y; line + 12 < y + h; line += lineHeight) {
            int col = x + Uniform(0, 8);
            const int end = x + Uniform(w / 3, w);
            while (col < end) {
                const int word = Uniform(3, 9);
                // Glyph cells are 7 pixels apart (5 wide, 2 blank); a word stops early where the
                // next cell would pass `end`, and words are 5 pixels apart.
                for (int g = 0; g < word && col + 7 < end; ++g, col += 7)
                    Glyph(col, line);
                col += 5;
            }
        }
    }

    void Icon(int x, int y, int size) {
        const std::uint32_t a = Rgb(Uniform(0, 255), Uniform(0, 255), Uniform(0, 255));
        const std::uint32_t b = Rgb(Uniform(0, 255), Uniform(0, 255), Uniform(0, 255));
        // r2 is size squared over 5; for size 48 that gives 460, a disc about 43 pixels across
        // around (24, 24), striped diagonally by (xx + yy) % 7.
        const int cx = size / 2, r2 = size * size / 5;
        for (int yy = 0; yy < size; ++yy) {
            for (int xx = 0; xx < size; ++xx) {
                const int d = (xx - cx) * (xx - cx) + (yy - cx) * (yy - cx);
                if (d < r2)
                    Dot(x + xx, y + yy, (xx + yy) % 7 < 4 ? a : b);
            }
        }
    }

    void Window(int x, int y, int w, int h) {
        const bool dark = Uniform(0, 1) == 1;
        // The grey frame is one pixel wider on each side; the bars and body drawn next cover its
        // inside.
        Fill(x - 1, y - 1, w + 2, h + 2, Rgb(100, 100, 100));
        Fill(x, y, w, 30, dark ? Rgb(50, 50, 60) : Rgb(230, 230, 230));
        Text(x + 10, y + 9, w / 2, 14, 30);
        for (int k = 0; k < 3; ++k) {
            Fill(x + w - 30 - 30 * k, y + 8, 14, 14,
                 k == 0 ? Rgb(220, 60, 50) : Rgb(160, 160, 170));
        }
        Fill(x, y + 30, w, 36, Rgb(240, 240, 240));  // tool bar
        for (int bx = x + 8; bx + 28 < x + w; bx += 36)
            Icon(bx, y + 34, 28);
        Fill(x, y + 66, w, h - 66, Rgb(255, 255, 255));
        Text(x + 12, y + 76, w - 24, h - 86, 18);
    }

private:
    void Glyph(int x, int y) {
        for (int yy = 0; yy < 10; ++yy) {
            for (int xx = 0; xx < 5; ++xx) {
                // Rolls 0-2 (three in ten) give a dark pixel, 3 gives a grey one, and the rest
                // leave the background.
                const int roll = Uniform(0, 9);
                if (roll < 3)
                    Dot(x + xx, y + yy, kTextColour);
                if (roll == 3) {
                    const int grey = Uniform(90, 200);
                    Dot(x + xx, y + yy, Rgb(grey, grey, grey));
                }
            }
        }
    }

    platform::BgrxImage& image_;
    std::mt19937 rng_;
};

}  // namespace

platform::BgrxImage DesktopImage(unsigned seed) {
    platform::BgrxImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Each channel falls slowly down the screen; at y = 1079 the colour is (23, 44, 85), so
        // none goes below zero.
        const std::uint32_t colour = Rgb(40 - y / 60, 70 - y / 40, 120 - y / 30);
        std::fill_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth, kWidth, colour);
    }
    Painter p(image, seed);
    for (int k = 0; k < 8; ++k) {
        p.Icon(24, 20 + 100 * k, 48);
        p.Text(14, 74 + 100 * k, 70, 14, 14);
    }
    for (int k = 0; k < 5; ++k) {
        const int w = p.Uniform(500, 1100), h = p.Uniform(350, 750);
        // The ranges keep each window on screen and its bottom at least 60 pixels above the
        // screen's bottom, clear of the task bar.
        p.Window(p.Uniform(120, kWidth - w - 10), p.Uniform(10, kHeight - h - 60), w, h);
    }
    p.Fill(0, kHeight - 40, kWidth, 40, Rgb(30, 30, 40));
    for (int x = 50; x < 900; x += 44)
        p.Icon(x, kHeight - 36, 32);
    p.Text(kWidth - 120, kHeight - 28, 100, 14, 14);
    return image;
}

// A w x h image whose pixels `draw` makes one by one from a generator seeded with `seed`.
template <class Draw>
platform::BgrxImage DrawnImage(int w, int h, unsigned seed, Draw draw) {
    platform::BgrxImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * h);
    std::mt19937 rng(seed);
    for (std::uint32_t& p : image.pixels)
        p = draw(rng);
    return image;
}

platform::BgrxImage NoiseImage(int w, int h, unsigned seed) {
    return DrawnImage(w, h, seed, [](std::mt19937& rng) { return rng() & 0xffffff; });
}

platform::BgrxImage LowNoiseImage(int w, int h, unsigned seed) {
    std::uniform_int_distribution<int> red(82, 174), greenBlue(100, 150);
    // Red and green go into locals so the generator is read in the order red, green, blue;
    // argument order alone is unspecified.
    return DrawnImage(w, h, seed, [&](std::mt19937& rng) {
        const int r = red(rng);
        const int g = greenBlue(rng);
        return Rgb(r, g, greenBlue(rng));
    });
}

platform::BgrxImage Crop(const platform::BgrxImage& image, int x, int y, int w, int h) {
    platform::BgrxImage part;
    part.width = w;
    part.height = h;
    // The rectangle must lie inside the image: rows are copied without clipping.
    for (int row = y; row < y + h; ++row) {
        const auto first =
            image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * image.width + x;
        part.pixels.insert(part.pixels.end(), first, first + w);
    }
    return part;
}

}  // namespace bench
