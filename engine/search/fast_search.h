#pragma once

#include <optional>

#include "engine/search/picture_pattern.h"
#include "platform/pixels.h"

namespace engine {

// The picture search over an image of the screen rectangle. It gives exactly the answer of
// the comparison rule (the first offset in row-major order at which every pixel of the box
// passes); the speed comes from how that is computed:
// - the bounds of every box pixel are worked out once (PicturePattern);
// - a few filter pixels, chosen on samples of this screen as the ones that reject the most
//   offsets together, are tested first, 64 offsets per step and 8 (AVX2) or 4 (SSE2) per
//   instruction;
// - only the offsets that pass them all are verified in full, a vector of pixels at a time,
//   after the screen pixels at which earlier full checks failed nearby (a pixel that
//   breaks one offset usually breaks its neighbours too);
// - when that verifying comes to much more work than the screen's size (nearly every offset
//   passes nearly the whole box, or fails only at a few rare pixels), the offsets of the
//   rows left are first sieved all at once, by parts of the box (PossibleOffsets) and by
//   the box pixels that the screen's values fail most (NarrowByRarePixels), so that no
//   screen makes the search slow.

enum class SearchKernel { Auto, Scalar, Sse2, Avx2 };

// Whether the processor runs the kernel (Auto and Scalar always).
bool KernelAvailable(SearchKernel kernel);

struct SearchHit {
    int x = 0;  // the box's first pixel on the image: box column + offset
    int y = 0;
};

// When the search sieves the offsets: Auto when verifying costs too much; Early as soon as
// one offset has been verified in full; Always before any offset is tried; Never at all.
// Only Auto is for use: the tests take every road to the same answer.
enum class SieveUse { Auto, Early, Always, Never };

// The first hit with the box wholly inside the image, or nothing. Auto picks the widest
// kernel the processor runs; an unavailable kernel falls back to the plain one.
std::optional<SearchHit> FindPattern(const platform::PixelView& screen,
                                     const PicturePattern& pattern,
                                     SearchKernel kernel = SearchKernel::Auto,
                                     SieveUse sieve = SieveUse::Auto);
std::optional<SearchHit> FindPattern(const platform::BgrxImage& screen,
                                     const PicturePattern& pattern,
                                     SearchKernel kernel = SearchKernel::Auto,
                                     SieveUse sieve = SieveUse::Auto);

}  // namespace engine
