#pragma once

#include <optional>

#include "engine/search/fast_search.h"
#include "engine/search/picture_pattern.h"

namespace bench {

// The picture search written as a plain loop: offsets row by row, and at each offset the
// box's pixels row by row, channel by channel against the pattern's bounds, leaving the
// offset at its first failing pixel. The same offsets and the same answer as FindPattern.
// Only the offset rows sy with sy % rowStep == rowPhase, and the row `alsoRow`, are
// searched: with rowStep 1 that is every row.
struct PlainRows {
    int rowStep = 1;
    int rowPhase = 0;
    int alsoRow = -1;
    bool Searched(int sy) const { return sy % rowStep == rowPhase || sy == alsoRow; }
};
std::optional<engine::SearchHit> PlainFindPattern(const platform::BgrxImage& screen,
                                                  const engine::PicturePattern& pattern,
                                                  const PlainRows& rows = {});

// The offset rows that the search tries (0 when the box does not fit on the screen).
int OffsetRows(const platform::BgrxImage& screen, const engine::PicturePattern& pattern);

}  // namespace bench
