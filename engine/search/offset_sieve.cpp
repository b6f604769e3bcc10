#include "engine/search/offset_sieve.h"

#include <algorithm>

namespace engine {
namespace {

using box_kernel::BoxSearch;

// A rectangle of the box (in box pixels) and its hull, packed like the bounds.
struct Part {
    int x = 0, y = 0, w = 0, h = 0;
    std::uint32_t lo = 0, hi = 0;
};

std::uint32_t Channel(std::uint32_t v, int c) {
    return v >> (8 * c) & 0xff;
}

void FindHull(const BoxSearch& s, Part* part) {
    std::uint32_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int v = part->y; v < part->y + part->h; ++v) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(v) * s.boxWidth;
        for (int u = part->x; u < part->x + part->w; ++u) {
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], Channel(s.lo[row + u], c));
                hi[c] = std::max(hi[c], Channel(s.hi[row + u], c));
            }
        }
    }
    part->lo = lo[2] << 16 | lo[1] << 8 | lo[0];
    part->hi = 0xff000000u | hi[2] << 16 | hi[1] << 8 | hi[0];
}

// A hull narrower than another by this much in some channel is worth a part of its own.
constexpr std::uint32_t kNarrower = 8;

bool Narrower(const Part& child, const Part& parent) {
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t childWidth = Channel(child.hi, c) - Channel(child.lo, c);
        if (childWidth + kNarrower <= Channel(parent.hi, c) - Channel(parent.lo, c))
            return true;
    }
    return false;
}

// Halves `part` (across each side longer than a pixel) while that narrows a half's hull.
void Cut(const BoxSearch& s, const Part& part, int depth, int maxDepth, std::vector<Part>* parts) {
    if (depth < maxDepth && (part.w > 1 || part.h > 1)) {
        Part halves[4];
        int count = 0;
        const int splitsX = part.w > 1 ? 2 : 1, splitsY = part.h > 1 ? 2 : 1;
        for (int j = 0; j < splitsY; ++j) {
            for (int i = 0; i < splitsX; ++i) {
                Part& half = halves[count++];
                half.x = part.x + i * (part.w / 2);
                half.w = splitsX == 1 ? part.w : i == 0 ? part.w / 2 : part.w - part.w / 2;
                half.y = part.y + j * (part.h / 2);
                half.h = splitsY == 1 ? part.h : j == 0 ? part.h / 2 : part.h - part.h / 2;
                FindHull(s, &half);
            }
        }
        if (std::any_of(halves, halves + count, [&](const Part& h) { return Narrower(h, part); })) {
            for (int k = 0; k < count; ++k)
                Cut(s, halves[k], depth + 1, maxDepth, parts);
            return;
        }
    }
    if (!box_kernel::PassesEverything(part.lo, part.hi))
        parts->push_back(part);
}

// row[j] |= the bits `n` places further on, for the `words` words of the row (bits beyond
// the row count as 0). Word by word upwards, so every word read is still unchanged.
void OrShifted(std::uint64_t* row, int words, int n) {
    const int q = n / 64, b = n % 64;
    for (int j = 0; j < words; ++j) {
        const std::uint64_t a = j + q < words ? row[j + q] : 0;
        if (b == 0) {
            row[j] |= a;
            continue;
        }
        const std::uint64_t c = j + q + 1 < words ? row[j + q + 1] : 0;
        row[j] |= a >> b | c << (64 - b);
    }
}

// Bit i of the row becomes the OR of bits i to i + width - 1: spans doubled, then the
// last two spans overlapped.
void WidenAlongRow(std::uint64_t* row, int words, int width) {
    int span = 1;
    for (; 2 * span <= width; span *= 2)
        OrShifted(row, words, span);
    if (span < width)
        OrShifted(row, words, width - span);
}

// Row r (of `rows`, `stride` words apart, `words` used) becomes the OR of rows r to
// r + height - 1, for r up to rows - height.
void WidenDown(std::uint64_t* bits, std::ptrdiff_t stride, int words, int rows, int height) {
    auto orRows = [&](int n) {
        for (int r = 0; r + n < rows; ++r) {
            std::uint64_t* to = bits + r * stride;
            const std::uint64_t* from = to + n * stride;
            for (int j = 0; j < words; ++j)
                to[j] |= from[j];
        }
    };
    int span = 1;
    for (; 2 * span <= height; span *= 2)
        orRows(span);
    if (span < height)
        orRows(height - span);
}

// Marks in `ruledOut` the offsets of rows firstRow on at which `part` covers a screen pixel
// outside its hull.
void RuleOut(const BoxSearch& s, int firstRow, const Part& part, OutsideBitsFunction outsideBits,
             std::vector<std::uint64_t>& scratch, OffsetBits* ruledOut) {
    const int rows = s.positionsY - firstRow;
    const int screenRows = rows + part.h - 1;
    const int columns = s.positionsX + part.w - 1;
    const std::ptrdiff_t words = (columns + 63) / 64;
    scratch.resize(static_cast<std::size_t>(screenRows) * words);
    for (int r = 0; r < screenRows; ++r) {
        std::uint64_t* row = scratch.data() + r * words;
        outsideBits(s.screen + (firstRow + part.y + r) * s.stride + part.x, columns, part.lo,
                    part.hi, row);
        WidenAlongRow(row, static_cast<int>(words), part.w);
    }
    const int used = static_cast<int>(ruledOut->stride);
    WidenDown(scratch.data(), words, used, screenRows, part.h);
    for (int r = 0; r < rows; ++r) {
        std::uint64_t* to = ruledOut->words.data() + r * ruledOut->stride;
        const std::uint64_t* from = scratch.data() + r * words;
        for (int j = 0; j < used; ++j)
            to[j] |= from[j];
    }
}

}  // namespace

OffsetBits PossibleOffsets(const BoxSearch& s, int firstRow, int maxDepth,
                           OutsideBitsFunction outsideBits) {
    OffsetBits bits;
    const int rows = std::max(0, s.positionsY - firstRow);
    bits.stride = (s.positionsX + 63) / 64;
    bits.words.assign(static_cast<std::size_t>(rows) * bits.stride, 0);
    if (rows == 0)
        return bits;

    Part box;
    box.w = s.boxWidth;
    box.h = s.boxHeight;
    FindHull(s, &box);
    std::vector<Part> parts;
    Cut(s, box, 0, maxDepth, &parts);
    std::vector<std::uint64_t> scratch;
    for (const Part& part : parts)
        RuleOut(s, firstRow, part, outsideBits, scratch, &bits);
    for (std::uint64_t& w : bits.words)
        w = ~w;
    return bits;
}

}  // namespace engine
