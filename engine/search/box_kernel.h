#pragma once

// The inner loop of the picture search, written once and compiled once per instruction
// set (plain C++, SSE2, AVX2). Each unit that includes this header builds its own copy, so
// everything here has internal linkage and uses no library templates: a vector unit's
// copy of a shared inline function could otherwise be picked for the whole program and run
// on a processor without those instructions.

#include <cstddef>
#include <cstdint>

namespace engine::box_kernel {

// The most filter pixels a search tests before it verifies an offset in full.
inline constexpr int kMaxFilters = 16;

// One search: every offset (sx, sy) with 0 <= sx < positionsX and 0 <= sy < positionsY,
// in row-major order. At offset (sx, sy) box pixel (u, v) is compared with the screen
// pixel at screen + (sy + v) * stride + sx + u.
struct BoxSearch {
    const std::uint32_t* screen;
    std::ptrdiff_t stride;
    int positionsX;
    int positionsY;
    const std::uint32_t* lo;  // per box pixel, row by row
    const std::uint32_t* hi;
    int boxWidth;
    int boxHeight;
    // Box pixels tested first, at many offsets at once: their place relative to the
    // offset's first screen pixel (v * stride + u) and their bounds.
    const std::ptrdiff_t* filterPlace;
    const std::uint32_t* filterLo;
    const std::uint32_t* filterHi;
    int filterCount;  // at most kMaxFilters
};

// The kernels: true and the first offset that matches, or false.
bool SearchScalar(const BoxSearch& search, int* hitX, int* hitY);
bool SearchSse2(const BoxSearch& search, int* hitX, int* hitY);
bool SearchAvx2(const BoxSearch& search, int* hitX, int* hitY);

// Every byte of s lies within the matching bytes of lo and hi.
static inline bool PixelInBounds(std::uint32_t s, std::uint32_t lo, std::uint32_t hi) {
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t v = s >> shift & 0xff;
        if (v < (lo >> shift & 0xff) || v > (hi >> shift & 0xff))
            return false;
    }
    return true;
}

// The whole box at one offset, row by row, a vector of pixels at a time.
template <class Ops>
static inline bool BoxMatches(const BoxSearch& s, const std::uint32_t* origin) {
    constexpr int L = Ops::kLanes;
    for (int v = 0; v < s.boxHeight; ++v) {
        const std::uint32_t* row = origin + v * s.stride;
        const std::uint32_t* lo = s.lo + static_cast<std::ptrdiff_t>(v) * s.boxWidth;
        const std::uint32_t* hi = s.hi + static_cast<std::ptrdiff_t>(v) * s.boxWidth;
        int u = 0;
        for (; u + L <= s.boxWidth; u += L) {
            if (!Ops::AllPass(row + u, lo + u, hi + u))
                return false;
        }
        for (; u < s.boxWidth; ++u) {
            if (!PixelInBounds(row[u], lo[u], hi[u]))
                return false;
        }
    }
    return true;
}

// Offsets are taken a vector of lanes at a time: the filter pixels are tested at all lanes
// together until no lane is left, and only the lanes that pass every filter pixel are
// verified in full, in lane order, so the first hit is the first in row-major order. The
// last offsets of a row that do not fill a vector are taken one by one.
template <class Ops>
static inline bool Search(const BoxSearch& s, int* hitX, int* hitY) {
    constexpr int L = Ops::kLanes;
    typename Ops::Bounds bounds[kMaxFilters];
    const int filters = s.filterCount < kMaxFilters ? s.filterCount : kMaxFilters;
    for (int k = 0; k < filters; ++k)
        bounds[k] = Ops::Broadcast(s.filterLo[k], s.filterHi[k]);

    for (int y = 0; y < s.positionsY; ++y) {
        const std::uint32_t* row = s.screen + y * s.stride;
        int x = 0;
        for (; x + L <= s.positionsX; x += L) {
            unsigned alive = Ops::kAllLanes;
            for (int k = 0; k < filters && alive; ++k) {
                alive &= Ops::PassMask(row + x + s.filterPlace[k], bounds[k]);
            }
            while (alive) {
                const int lane = __builtin_ctz(alive);
                alive &= alive - 1;
                if (BoxMatches<Ops>(s, row + x + lane)) {
                    *hitX = x + lane;
                    *hitY = y;
                    return true;
                }
            }
        }
        for (; x < s.positionsX; ++x) {
            bool pass = true;
            for (int k = 0; k < filters && pass; ++k) {
                pass = PixelInBounds(row[x + s.filterPlace[k]], s.filterLo[k], s.filterHi[k]);
            }
            if (pass && BoxMatches<Ops>(s, row + x)) {
                *hitX = x;
                *hitY = y;
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine::box_kernel
