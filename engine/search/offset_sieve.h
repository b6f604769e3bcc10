#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/search/box_kernel.h"

namespace engine {

// The kernel's OutsideBits for the instruction set in use.
using OutsideBitsFunction = void (*)(const std::uint32_t* p, int count, std::uint32_t lo,
                                     std::uint32_t hi, std::uint64_t* out);

// A bit per offset, rows `stride` words apart: bit sx % 64 of word sx / 64 of row sy.
struct OffsetBits {
    std::vector<std::uint64_t> words;
    std::ptrdiff_t stride = 0;
};

// The offsets of the rows from firstRow on that may still match, worked out for all of them
// at once rather than offset by offset. This is what the search falls back on when nearly
// every offset passes its filter pixels and most of the box (a grid of dots on an even
// screen, copies of the picture that differ in a pixel), so that its cost follows the
// screen's size and not the box's:
// 1. The box is cut into parts, halving a part while that narrows what its pixels allow;
//    a part's hull is, per channel, the lowest lower and the highest upper bound of its
//    pixels. Parts that allow everything are dropped. At most 4^maxDepth parts.
// 2. For each part, a bitmap of the screen pixels outside its hull: such a pixel fails
//    every pixel of the part.
// 3. An offset is ruled out when the part, placed at that offset, covers such a pixel:
//    the bitmap is widened by the part's width (OR along the rows, by doubling) and its
//    height (OR down the columns), 64 offsets per word.
// Only offsets that cannot match are ruled out, so the answer never changes.
OffsetBits PossibleOffsets(const box_kernel::BoxSearch& search, int firstRow, int maxDepth,
                           OutsideBitsFunction outsideBits);

}  // namespace engine
