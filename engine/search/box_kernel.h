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

// A screen pixel at which a full check failed, at screen + y * stride + x, and its value.
// It rules out any later offset whose box covers it and whose pixel there it fails too.
struct Killer {
    int x;
    int y;
    std::uint32_t pixel;
};

// Killers are kept by column, in buckets as wide as the box, kKillerSlots to a bucket, so
// that the box at any offset covers pixels of two buckets only.
inline constexpr int kKillerSlots = 4;

// The buckets a search over positionsX offsets per row needs.
static inline int KillerBuckets(int positionsX, int boxWidth) {
    return (positionsX + boxWidth - 2) / boxWidth + 2;
}

// What a full check costs in the work the kernel counts (box pixels compared), beyond the
// pixels it compares: the killers it tests first.
inline constexpr long long kKillerCost = 16;

// One search: the offsets (sx, sy) with 0 <= sx < positionsX and firstRow <= sy < endRow,
// in row-major order, from column firstColumn (a multiple of 64) of the first row on. At
// offset (sx, sy) box pixel (u, v) is compared with the screen pixel at
// screen + (sy + v) * stride + sx + u.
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
    int firstRow;
    int firstColumn;
    int endRow;
    // The offsets still possible, a bit per offset (bit sx % 64 of word sx / 64 of a row),
    // the row firstRow first and the rows allowedStride words apart; null for all.
    const std::uint64_t* allowed;
    std::ptrdiff_t allowedStride;
    // KillerBuckets × kKillerSlots killers, each with y = -1 at the start; kept from one
    // run of the kernel to the next over the same screen and box.
    Killer* killers;
    // The kernel stops (after 64 offsets or at the end of a row) once the box pixels it
    // has compared in full checks exceed workBase + workPerOffset × the offsets it has
    // searched; never when workBase is negative.
    long long workBase;
    long long workPerOffset;
};

enum class Outcome { Hit, None, Stopped };

// Hit: the first offset that matches; Stopped: (x, y) is the first offset left unsearched,
// x a multiple of 64.
struct KernelResult {
    Outcome outcome = Outcome::None;
    int x = 0;
    int y = 0;
};

// The kernels.
KernelResult SearchScalar(const BoxSearch& search);
KernelResult SearchSse2(const BoxSearch& search);
KernelResult SearchAvx2(const BoxSearch& search);

// Bit i of out (i from 0 to count - 1, 64 to a word) is set when pixel p[i] lies outside
// [lo, hi] in some byte; the bits of out's last word beyond count are cleared.
void OutsideBitsScalar(const std::uint32_t* p, int count, std::uint32_t lo, std::uint32_t hi,
                       std::uint64_t* out);
void OutsideBitsSse2(const std::uint32_t* p, int count, std::uint32_t lo, std::uint32_t hi,
                     std::uint64_t* out);
void OutsideBitsAvx2(const std::uint32_t* p, int count, std::uint32_t lo, std::uint32_t hi,
                     std::uint64_t* out);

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

// Bounds that every pixel passes, which therefore reject nothing.
static inline bool PassesEverything(std::uint32_t lo, std::uint32_t hi) {
    return (lo & 0xffffff) == 0 && (hi & 0xffffff) == 0xffffff;
}

// The whole box at one offset, row by row, a vector of pixels at a time: true when every
// pixel passes, else false and the column and row of the first pixel that fails.
template <class Ops>
static inline bool AllPixelsPass(const BoxSearch& s, const std::uint32_t* origin, int* failU,
                                 int* failV) {
    constexpr int L = Ops::kLanes;
    for (int v = 0; v < s.boxHeight; ++v) {
        const std::uint32_t* row = origin + v * s.stride;
        const std::uint32_t* lo = s.lo + static_cast<std::ptrdiff_t>(v) * s.boxWidth;
        const std::uint32_t* hi = s.hi + static_cast<std::ptrdiff_t>(v) * s.boxWidth;
        int u = 0;
        for (; u + L <= s.boxWidth; u += L) {
            if (!Ops::AllPass(row + u, lo + u, hi + u))
                break;
        }
        for (; u < s.boxWidth; ++u) {
            if (!PixelInBounds(row[u], lo[u], hi[u])) {
                *failU = u;
                *failV = v;
                return false;
            }
        }
    }
    return true;
}

// Whether a kept killer rules out offset (sx, sy).
static inline bool KilledBefore(const BoxSearch& s, int sx, int sy) {
    const int bucket = sx / s.boxWidth;
    const Killer* k = s.killers + bucket * kKillerSlots;
    for (int i = 0; i < 2 * kKillerSlots; ++i) {
        const unsigned du = static_cast<unsigned>(k[i].x - sx);
        const unsigned dv = static_cast<unsigned>(k[i].y - sy);
        if (du < static_cast<unsigned>(s.boxWidth) && dv < static_cast<unsigned>(s.boxHeight)) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(dv) * s.boxWidth + du;
            if (!PixelInBounds(k[i].pixel, s.lo[at], s.hi[at]))
                return true;
        }
    }
    return false;
}

// Keeps the pixel at (x, y) as a killer, in the place of one that no offset to come
// covers, or else of the one that leaves the offsets' reach first (the topmost).
static inline void KeepKiller(const BoxSearch& s, int x, int y, int sy) {
    Killer* bucket = s.killers + (x / s.boxWidth) * kKillerSlots;
    int pick = 0;
    for (int i = 0; i < kKillerSlots; ++i) {
        if (bucket[i].y < sy) {
            pick = i;
            break;
        }
        if (bucket[i].y < bucket[pick].y)
            pick = i;
    }
    bucket[pick] = {x, y, s.screen[y * s.stride + x]};
}

// The full check of offset (sx, sy); true on a match. A kept killer is tested first; a
// pixel that fails is kept as one. The cost is added to *work, pixels counted in whole
// rows.
template <class Ops>
static inline bool Matches(const BoxSearch& s, int sx, int sy, long long* work) {
    *work += kKillerCost;
    if (KilledBefore(s, sx, sy))
        return false;
    int u = 0, v = 0;
    if (AllPixelsPass<Ops>(s, s.screen + sy * s.stride + sx, &u, &v)) {
        *work += static_cast<long long>(s.boxHeight) * s.boxWidth;
        return true;
    }
    *work += static_cast<long long>(v + 1) * s.boxWidth;
    KeepKiller(s, sx + u, sy + v, sy);
    return false;
}

// Offsets are taken 64 at a time: each filter pixel in turn is tested at all of them (a
// vector of lanes per step) until none is left, and only the offsets that pass every
// filter pixel are verified in full (Matches), in order, so the first hit is the first in
// row-major order. The offsets at the end of a row that do not fill 64 are taken a vector
// at a time, and those that do not fill a vector one by one. Offsets that the allowed
// bitmap rules out are neither tested nor verified.
template <class Ops>
static inline KernelResult Search(const BoxSearch& s) {
    constexpr int L = Ops::kLanes;
    constexpr int kChunk = 64;
    typename Ops::Bounds bounds[kMaxFilters];
    const int filters = s.filterCount < kMaxFilters ? s.filterCount : kMaxFilters;
    for (int k = 0; k < filters; ++k)
        bounds[k] = Ops::Broadcast(s.filterLo[k], s.filterHi[k]);

    long long work = 0;
    long long limit = s.workBase;
    for (int y = s.firstRow; y < s.endRow; ++y) {
        const std::uint32_t* row = s.screen + y * s.stride;
        const std::uint64_t* allowed =
            s.allowed ? s.allowed + (y - s.firstRow) * s.allowedStride : nullptr;
        int x = y == s.firstRow ? s.firstColumn : 0;
        for (; x + kChunk <= s.positionsX; x += kChunk) {
            if (s.workBase >= 0) {
                if (work > limit)
                    return {Outcome::Stopped, x, y};
                limit += s.workPerOffset * kChunk;
            }
            std::uint64_t alive = allowed ? allowed[x / kChunk] : ~std::uint64_t{0};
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
                if (Matches<Ops>(s, x + lane, y, &work))
                    return {Outcome::Hit, x + lane, y};
            }
        }
        for (; x + L <= s.positionsX; x += L) {
            // x is a multiple of L, so its L bits lie in one word.
            unsigned alive = allowed ? static_cast<unsigned>(allowed[x / kChunk] >> (x % kChunk)) &
                                           Ops::kAllLanes
                                     : Ops::kAllLanes;
            for (int k = 0; k < filters && alive; ++k) {
                alive &= Ops::PassMask(row + x + s.filterPlace[k], bounds[k]);
            }
            while (alive) {
                const int lane = __builtin_ctz(alive);
                alive &= alive - 1;
                if (Matches<Ops>(s, x + lane, y, &work))
                    return {Outcome::Hit, x + lane, y};
            }
        }
        for (; x < s.positionsX; ++x) {
            bool pass = !allowed || (allowed[x / kChunk] >> (x % kChunk) & 1);
            for (int k = 0; k < filters && pass; ++k) {
                pass = PixelInBounds(row[x + s.filterPlace[k]], s.filterLo[k], s.filterHi[k]);
            }
            if (pass && Matches<Ops>(s, x, y, &work))
                return {Outcome::Hit, x, y};
        }
        if (s.workBase >= 0) {
            limit += s.workPerOffset * (s.positionsX % kChunk);
            if (work > limit)
                return {Outcome::Stopped, 0, y + 1};
        }
    }
    return {Outcome::None, 0, 0};
}

// Outside bits for OutsideBits*, a vector of pixels at a time.
template <class Ops>
static inline void OutsideBits(const std::uint32_t* p, int count, std::uint32_t lo,
                               std::uint32_t hi, std::uint64_t* out) {
    constexpr int L = Ops::kLanes;
    const typename Ops::Bounds b = Ops::Broadcast(lo, hi);
    int i = 0;
    for (; i + 64 <= count; i += 64) {
        std::uint64_t pass = 0;
#pragma GCC unroll 16
        for (int v = 0; v < 64 / L; ++v)
            pass |= std::uint64_t{Ops::PassMask(p + i + v * L, b)} << (v * L);
        out[i / 64] = ~pass;
    }
    if (i < count) {
        std::uint64_t outside = 0;
        for (int j = 0; i + j < count; ++j)
            outside |= std::uint64_t{!PixelInBounds(p[i + j], lo, hi)} << j;
        out[i / 64] = outside;
    }
}

}  // namespace engine::box_kernel
