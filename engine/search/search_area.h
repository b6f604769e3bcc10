#pragma once

#include <QString>

#include "engine/search/fast_search.h"

namespace engine {

// The largest rectangle searched, in pixels: far beyond any screen (two 8K monitors are
// under half of it), small enough that its copy fits in memory.
inline constexpr long long kMaxSearchPixels = 1LL << 27;

// A rectangle with zero or negative width or height, or larger than kMaxSearchPixels,
// throws ScriptError.
void CheckSearchArea(int w, int h);

// A search result: column "," row, in decimal without blanks.
QString HitText(const SearchHit& hit);

}  // namespace engine
