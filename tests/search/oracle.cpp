/*
 * Reference picture search that tries every screen position and every picture pixel directly. When
 * all four corners share the top-left colour, it trims the compared area to a box around the
 * foreground pixels and lifts the upper bound for channels equal to the background when not
 * strict. Otherwise it compares the whole picture. Positions are tried row by row, left to right.
 * The first position where every pixel passes the per-channel tolerances gives the box's top-left
 * on the screen as "x,y"; no hit gives an empty string.
 */
#include "oracle.h"

namespace searchtest {
namespace {

struct Colour {
    int r, g, b;
};

Colour At(const platform::BgrxImage& image, int x, int y) {
    // Pixels are packed row after row with no padding, so the index is y times width plus x. Each
    // 32-bit value holds red, green and blue at bits 16, 8 and 0; for example, 0xff0000 gives
    // (255, 0, 0).
    const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
    return {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255),
            static_cast<int>(p & 255)};
}

bool Same(Colour a, Colour b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace

QString OracleFindPicture(const platform::BgrxImage& picture, const platform::BgrxImage& screen,
                          int tolR, int tolG, int tolB) {
    const int W = picture.width, H = picture.height;
    const int w = screen.width, h = screen.height;

    // Corner test.
    const Colour bg = At(picture, 0, 0);
    bool background = Same(At(picture, W - 1, 0), bg) && Same(At(picture, 0, H - 1), bg) &&
                      Same(At(picture, W - 1, H - 1), bg);
    auto foreground = [&](int x, int y) {
        const Colour c = At(picture, x, y);
        // A pixel counts as foreground only when all three channels differ from the background, so
        // (0, 5, 5) on black is not foreground.
        return c.r != bg.r && c.g != bg.g && c.b != bg.b;
    };

    // The box: its first and last column and row, both included.
    int xmin = 0, ymin = 0, xmax = W - 1, ymax = H - 1;
    bool strict = true;
    if (background) {
        bool found = false;
        // xmin and ymin both come from the first foreground pixel met in row-major order.
        for (int y = 0; y < H && !found; ++y) {
            for (int x = 0; x < W && !found; ++x) {
                if (foreground(x, y)) {
                    xmin = x;
                    ymin = y;
                    found = true;
                }
            }
        }
        if (!found)
            background = false;  // no foreground pixel: compared as a plain picture
    }
    if (background) {
        bool found = false;
        // The last row and column are searched only from the box's first row and column onward, so
        // ymax is never below ymin and xmax never below xmin.
        for (int y = H - 1; y >= ymin && !found; --y) {
            for (int x = W - 1; x >= xmin && !found; --x) {
                if (foreground(x, y)) {
                    ymax = y;
                    found = true;
                }
            }
        }
        found = false;
        for (int x = W - 1; x >= xmin && !found; --x) {
            for (int y = H - 1; y >= ymin && !found; --y) {
                if (foreground(x, y)) {
                    xmax = x;
                    found = true;
                }
            }
        }
        const int sameRedGreen = bg.r == bg.g ? -1 : 0;
        strict = sameRedGreen == bg.b;
    }

    auto channelPasses = [&](int s, int p, int tol, int bgValue) {
        const bool low = s >= p - tol;
        const bool high = s <= p + tol || (!strict && p == bgValue);
        return low && high;
    };
    // The bounds keep the box on the screen: with h = 12 and ymax = 9, sy runs from 0 to 2. A box
    // larger than the screen makes the loop empty, which gives "".
    for (int sy = 0; sy <= h - 1 - ymax; ++sy) {
        for (int sx = 0; sx <= w - 1 - xmax; ++sx) {
            bool hit = true;
            for (int py = ymin; py <= ymax && hit; ++py) {
                for (int px = xmin; px <= xmax && hit; ++px) {
                    const Colour p = At(picture, px, py);
                    const Colour s = At(screen, px + sx, py + sy);
                    hit = channelPasses(s.r, p.r, tolR, bg.r) &&
                          channelPasses(s.g, p.g, tolG, bg.g) &&
                          channelPasses(s.b, p.b, tolB, bg.b);
                }
            }
            if (hit)
                return QStringLiteral("%1,%2").arg(xmin + sx).arg(ymin + sy);
        }
    }
    return {};
}

}  // namespace searchtest
