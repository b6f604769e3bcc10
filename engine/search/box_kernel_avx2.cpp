// The AVX2 copy of the box search kernel. Everything in this unit is compiled for AVX2;
// the search calls it only after a run-time check of the processor.

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "engine/search/box_kernel.h"

namespace engine::box_kernel {
namespace {

struct Avx2Ops {
    static constexpr int kLanes = 8;
    static constexpr unsigned kAllLanes = 0xff;
    struct Bounds {
        __m256i lo, hi;
    };
    static Bounds Broadcast(std::uint32_t lo, std::uint32_t hi) {
        return {_mm256_set1_epi32(static_cast<int>(lo)), _mm256_set1_epi32(static_cast<int>(hi))};
    }
    // A byte lies within [lo, hi] exactly when both saturating differences are 0.
    static __m256i Outside(__m256i s, __m256i lo, __m256i hi) {
        return _mm256_or_si256(_mm256_subs_epu8(lo, s), _mm256_subs_epu8(s, hi));
    }
    static unsigned PassMask(const std::uint32_t* p, const Bounds& b) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i ok = _mm256_cmpeq_epi32(Outside(s, b.lo, b.hi), _mm256_setzero_si256());
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(ok)));
    }
    static bool AllPass(const std::uint32_t* p, const std::uint32_t* lo, const std::uint32_t* hi) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lo));
        const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hi));
        const __m256i out = Outside(s, l, h);
        return _mm256_testz_si256(out, out);
    }
};

}  // namespace

KernelResult SearchAvx2(const BoxSearch& search) {
    return Search<Avx2Ops>(search);
}

void OutsideBitsAvx2(const std::uint32_t* p, int count, std::uint32_t lo, std::uint32_t hi,
                     std::uint64_t* out) {
    OutsideBits<Avx2Ops>(p, count, lo, hi, out);
}

}  // namespace engine::box_kernel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else  // not x86: the plain kernel stands in; the search never picks this one there.

#include "engine/search/box_kernel.h"

namespace engine::box_kernel {
KernelResult SearchAvx2(const BoxSearch& search) {
    return SearchScalar(search);
}

void OutsideBitsAvx2(const std::uint32_t* p, int count, std::uint32_t lo, std::uint32_t hi,
                     std::uint64_t* out) {
    OutsideBitsScalar(p, count, lo, hi, out);
}
}  // namespace engine::box_kernel

#endif
