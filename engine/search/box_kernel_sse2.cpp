// The plain and SSE2 copies of the box search kernel (SSE2 is part of every x86-64).

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/search/box_kernel.h"

namespace engine::box_kernel {
namespace {

// Gives the generic Search and OutsideBits one pixel per lane, so all comparing falls to
// PixelInBounds; kAllLanes of 1 matches the one-bit mask that PassMask returns.
struct ScalarOps {
    static constexpr int kLanes = 1;
    static constexpr unsigned kAllLanes = 1;
    struct Bounds {
        std::uint32_t lo, hi;
    };
    static Bounds Broadcast(std::uint32_t lo, std::uint32_t hi) { return {lo, hi}; }
    static unsigned PassMask(const std::uint32_t* s, const Bounds& b) {
        return PixelInBounds(*s, b.lo, b.hi) ? 1u : 0u;
    }
    // With one lane, AllPixelsPass steps a column at a time; on a failing pixel it breaks, and its
    // tail loop tests that pixel again to report its place.
    static bool AllPass(const std::uint32_t* s, const std::uint32_t* lo, const std::uint32_t* hi) {
        return PixelInBounds(*s, *lo, *hi);
    }
};

#if defined(__SSE2__)
// A byte lies within [lo, hi] exactly when both saturating differences lo - s and s - hi
// are 0.
struct Sse2Ops {
    // Four 32-bit pixels fill a 128-bit register; kAllLanes holds the low four bits of a movemask,
    // one per lane.
    static constexpr int kLanes = 4;
    static constexpr unsigned kAllLanes = 0xf;
    struct Bounds {
        __m128i lo, hi;
    };
    static Bounds Broadcast(std::uint32_t lo, std::uint32_t hi) {
        return {_mm_set1_epi32(static_cast<int>(lo)), _mm_set1_epi32(static_cast<int>(hi))};
    }
    // For example, with lo byte 10, an s byte of 7 gives lo - s = 3, while an s byte of 12 gives
    // 0.
    static __m128i Outside(__m128i s, __m128i lo, __m128i hi) {
        return _mm_or_si128(_mm_subs_epu8(lo, s), _mm_subs_epu8(s, hi));
    }
    static unsigned PassMask(const std::uint32_t* p, const Bounds& b) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Comparing 32-bit lanes makes a lane all ones only when all four of its bytes are in
        // bounds; movemask_ps then takes each lane's top bit, bit i for pixel p[i].
        const __m128i ok = _mm_cmpeq_epi32(Outside(s, b.lo, b.hi), _mm_setzero_si128());
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(ok)));
    }
    static bool AllPass(const std::uint32_t* p, const std::uint32_t* lo, const std::uint32_t* hi) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo));
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi));
        // Here the bytes are compared one by one; the 16-bit movemask is 0xffff exactly when all
        // four pixels pass, and which one failed is left to the caller's tail loop.
        const __m128i ok = _mm_cmpeq_epi8(Outside(s, l, h), _mm_setzero_si128());
        return _mm_movemask_epi8(ok) == 0xffff;
    }
};
#endif

}  // namespace

KernelResult SearchScalar(const BoxSearch& search) {
    return Search<ScalarOps>(search);
}

void OutsideBitsScalar(const std::uint32_t* p, int count, std::uint32_t lo, std::uint32_t hi,
                       std::uint64_t* out) {
    OutsideBits<ScalarOps>(p, count, lo, hi, out);
}

#if defined(__SSE2__)
KernelResult SearchSse2(const BoxSearch& search) {
    return Search<Sse2Ops>(search);
}

void OutsideBitsSse2(const std::uint32_t* p, int count, std::uint32_t lo, std::uint32_t hi,
                     std::uint64_t* out) {
    OutsideBits<Sse2Ops>(p, count, lo, hi, out);
}
#else
// Without SSE2 the SSE2 entry points run the scalar kernel, so the symbols exist on every build.
KernelResult SearchSse2(const BoxSearch& search) {
    return SearchScalar(search);
}

void OutsideBitsSse2(const std::uint32_t* p, int count, std::uint32_t lo, std::uint32_t hi,
                     std::uint64_t* out) {
    OutsideBitsScalar(p, count, lo, hi, out);
}
#endif

}  // namespace engine::box_kernel
