#pragma once

#include "engine/search/box_kernel.h"
#include "engine/search/offset_sieve.h"

namespace engine {

// Rules out more offsets by single box pixels, chosen by what the screen holds: for the
// screens on which neither the filter pixels nor the parts of PossibleOffsets rule out
// much. On low-contrast noise every part's hull spans nearly every screen value, and only
// the box pixels near the ends of the screen's range can fail at all, each at a few offsets
// in a hundred. Such a pixel at (u, v) fails wherever it lands on a screen pixel beyond one
// of its bounds, so on its own it rules out every offset that puts it there:
// 1. A histogram of each channel over rows spread over the area the search reads gives,
//    for each box pixel, the bound beyond which the most screen pixels lie: its condition,
//    "channel c below t" or "channel c above t".
// 2. Conditions are taken by how many screen pixels meet them, most first. For each, a
//    bitmap of the screen pixels that meet it is made, and each box pixel of that condition
//    clears the offsets that put it on a marked pixel: the bitmap moved by u columns and v
//    rows.
// 3. A pixel is used only while it pays: the offsets still possible, times the share it
//    rules out, times what a possible offset costs the search (the share `filterPassShare`
//    of them that pass the filter pixels is checked in full), must exceed what the pixel
//    costs. Where few offsets are left to check in full, nothing is done.
// Only offsets that cannot match are ruled out, so the answer never changes.
//
// `possible` holds the offsets of the rows from firstRow on, as PossibleOffsets gives them.
void NarrowByRarePixels(const box_kernel::BoxSearch& search, int firstRow, double filterPassShare,
                        OutsideBitsFunction outsideBits, OffsetBits* possible);

}  // namespace engine
