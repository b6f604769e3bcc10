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

// The four bytes of a pixel spread into 16-bit lanes.
static inline std::uint64_t SpreadBytes(std::uint32_t v) {
    std::uint64_t x = v;
    x = (x | x << 16) & 0x0000ffff0000ffffULL;
    return (x | x << 8) & 0x00ff00ff00ff00ffULL;
}

// Every byte of s lies within the matching bytes of lo and hi. Without branches: in each
// 16-bit lane, a + 256 - b keeps its bit 8 exactly when a >= b.
static inline bool PixelInBounds(std::uint32_t s, std::uint32_t lo, std::uint32_t hi) {
    constexpr std::uint64_t kBit8 = 0x0100010001000100ULL;
    const std::uint64_t S = SpreadBytes(s), L = SpreadBytes(lo), H = SpreadBytes(hi);
    return ((S + kBit8 - L) & (H + kBit8 - S) & kBit8) == kBit8;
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

// Offsets are taken 64 at a time: each filter pixel in turn is tested at all of them (a
// vector of lanes per step) until none is left, and only the offsets that pass every
// filter pixel are verified in full, in order, so the first hit is the first in row-major
// order. The offsets at the end of a row that do not fill 64 are taken a vector at a time,
// and those that do not fill a vector one by one.
template <class Ops>
static inline bool Search(const BoxSearch& s, int* hitX, int* hitY) {
    constexpr int L = Ops::kLanes;
    constexpr int kChunk = 64;
    typename Ops::Bounds bounds[kMaxFilters];
    const int filters = s.filterCount < kMaxFilters ? s.filterCount : kMaxFilters;
    for (int k = 0; k < filters; ++k)
        bounds[k] = Ops::Broadcast(s.filterLo[k], s.filterHi[k]);

    for (int y = 0; y < s.positionsY; ++y) {
        const std::uint32_t* row = s.screen + y * s.stride;
        int x = 0;
        for (; x + kChunk <= s.positionsX; x += kChunk) {
            std::uint64_t alive = ~std::uint64_t{0};
            for (int k = 0; k < filters && alive; ++k) {
                const std::uint32_t* at = row + x + s.filterPlace[k];
                std::uint64_t pass = 0;
#pragma GCC unroll 16
                for (int v = 0; v < kChunk / L; ++v) {
                    pass |= std::uint64_t{Ops::PassMask(at + v * L, bounds[k])} << (v * L);
                }
                alive &= pass;
            }
            while (alive) {
                const int lane = __builtin_ctzll(alive);
                alive &= alive - 1;
                if (BoxMatches<Ops>(s, row + x + lane)) {
                    *hitX = x + lane;
                    *hitY = y;
                    return true;
                }
            }
        }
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
