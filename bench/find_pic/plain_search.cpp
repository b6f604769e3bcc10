/*
 * Searches a BGRX screen image for a picture pattern by brute force. Each placement offset of the
 * pattern's box is tried in row-major order, and the first one whose pixels all fall inside the
 * pattern's per-pixel, per-channel bounds is returned. OffsetRows gives the number of vertical
 * offsets that PlainFindPattern loops over, and the PlainRows filter decides which of those offset
 * rows are actually tried.
 */
#include "plain_search.h"

namespace bench {

int OffsetRows(const platform::BgrxImage& screen, const engine::PicturePattern& p) {
    // Offset sy puts the box's last row at boxY + sy + boxHeight - 1, which must stay below
    // height; e.g. height 100, boxY 10, boxHeight 20 gives 71 offsets, 0 to 70.
    const int rows = screen.height - p.boxY - p.boxHeight + 1;
    return p.boxWidth > 0 && p.boxHeight > 0 && rows > 0 ? rows : 0;
}

std::optional<engine::SearchHit> PlainFindPattern(const platform::BgrxImage& screen,
                                                  const engine::PicturePattern& p,
                                                  const PlainRows& only) {
    // boxWidth is not checked here, but OffsetRows returns 0 for an empty box, so the guard below
    // still stops the search.
    const int columns = screen.width - p.boxX - p.boxWidth + 1;
    const int rows = OffsetRows(screen, p);
    if (columns <= 0 || rows <= 0)
        return std::nullopt;
    for (int sy = 0; sy < rows; ++sy) {
        if (!only.Searched(sy))
            continue;
        for (int sx = 0; sx < columns; ++sx) {
            bool hit = true;
            for (int v = 0; v < p.boxHeight && hit; ++v) {
                // Pixels are stored row-major with stride width, so this points at box row v of
                // the current offset, in screen coordinates.
                const std::uint32_t* row =
                    screen.pixels.data() +
                    static_cast<std::size_t>(p.boxY + sy + v) * screen.width + p.boxX + sx;
                // The pattern's lo and hi arrays hold the box row by row, boxWidth entries per
                // row.
                const std::size_t first = static_cast<std::size_t>(v) * p.boxWidth;
                for (int u = 0; u < p.boxWidth; ++u) {
                    const std::uint32_t s = row[u], lo = p.lo[first + u], hi = p.hi[first + u];
                    bool pass = true;
                    // Only the three low bytes (shifts 0, 8 and 16) are compared, each inclusive
                    // within lo..hi; the top byte of a pixel is never looked at.
                    for (int shift = 0; shift < 24 && pass; shift += 8) {
                        const std::uint32_t c = s >> shift & 0xff;
                        pass = c >= (lo >> shift & 0xff) && c <= (hi >> shift & 0xff);
                    }
                    if (!pass) {
                        hit = false;
                        break;
                    }
                }
            }
            // Offsets run top to bottom, then left to right, so the hit returned is the topmost
            // match, and the leftmost within that row.
            if (hit)
                return engine::SearchHit{p.boxX + sx, p.boxY + sy};
        }
    }
    return std::nullopt;
}

}  // namespace bench
