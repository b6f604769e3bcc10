#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/search/box_kernel.h"
#include "engine/search/picture_pattern.h"

namespace engine {

// The box pixels that the search tests first, at many offsets at once, with their place
// relative to an offset's first screen pixel and their bounds.
struct FilterPixels {
    std::vector<std::ptrdiff_t> place;
    std::vector<std::uint32_t> lo;
    std::vector<std::uint32_t> hi;
    double passShare = 1;  // of the sampled offsets, the share that passes them all
};

// Up to kMaxFilters box pixels that together reject the most offsets of this screen:
// 1. the box's distinct bounds are weighed on a sample of screen pixels (how many pass);
// 2. the pixels of the rarest bounds, spread over the box, become candidates;
// 3. the candidates are tested at a sample of offsets, and each next filter pixel is the
//    one that rejects the most sampled offsets still alive.
// The samples are drawn from a fixed seed, so a search always takes the same road. The
// choice decides only the speed of a search, never its answer.
FilterPixels ChooseFilterPixels(const box_kernel::BoxSearch& search, const PicturePattern& pattern);

}  // namespace engine
