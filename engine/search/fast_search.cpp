#include "engine/search/fast_search.h"

#include <vector>

#include "engine/search/box_kernel.h"
#include "engine/search/filter_choice.h"
#include "engine/search/offset_sieve.h"
#include "engine/search/pixel_sieve.h"

namespace engine {
namespace {

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool CpuHasSse2() {
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

}  // namespace

bool KernelAvailable(SearchKernel kernel) {
    switch (kernel) {
        case SearchKernel::Sse2:
            return CpuHasSse2();
        case SearchKernel::Avx2:
            return CpuHasAvx2();
        default:
            return true;
    }
}

namespace {

// The kernel's cue to fall back on the sieve: its full checks have cost more than four
// boxes' worth of pixels and eight pixels per offset searched. Ordinary screens stay far
// below that: their offsets fail at the filter pixels or within a row or two.
constexpr long long kWorkBoxes = 4;
constexpr long long kWorkPerOffset = 8;
// The sieve cuts the box into at most 4^3 parts.
constexpr int kSieveDepth = 3;

}  // namespace

std::optional<SearchHit> FindPattern(const platform::PixelView& screen,
                                     const PicturePattern& pattern, SearchKernel kernel,
                                     SieveUse sieve) {
    // Offsets at which the box lies inside the image: the box's first pixel runs from the
    // box's own place in the picture to the last place where its last column and row still
    // lie on the image.
    const long long positionsX =
        static_cast<long long>(screen.width) - pattern.boxX - pattern.boxWidth + 1;
    const long long positionsY =
        static_cast<long long>(screen.height) - pattern.boxY - pattern.boxHeight + 1;
    if (pattern.boxWidth <= 0 || pattern.boxHeight <= 0 || positionsX <= 0 || positionsY <= 0) {
        return std::nullopt;
    }

    box_kernel::BoxSearch s{};
    s.screen =
        screen.pixels + static_cast<std::ptrdiff_t>(pattern.boxY) * screen.stride + pattern.boxX;
    s.stride = screen.stride;
    s.positionsX = static_cast<int>(positionsX);
    s.positionsY = static_cast<int>(positionsY);
    s.lo = pattern.lo.data();
    s.hi = pattern.hi.data();
    s.boxWidth = pattern.boxWidth;
    s.boxHeight = pattern.boxHeight;
    const FilterPixels filters = ChooseFilterPixels(s, pattern);
    s.filterPlace = filters.place.data();
    s.filterLo = filters.lo.data();
    s.filterHi = filters.hi.data();
    s.filterCount = static_cast<int>(filters.place.size());
    s.endRow = s.positionsY;
    std::vector<box_kernel::Killer> killers(
        static_cast<std::size_t>(box_kernel::KillerBuckets(s.positionsX, s.boxWidth)) *
            box_kernel::kKillerSlots,
        box_kernel::Killer{0, -1, 0});
    s.killers = killers.data();

    if (kernel == SearchKernel::Auto) {
        kernel = CpuHasAvx2()   ? SearchKernel::Avx2
                 : CpuHasSse2() ? SearchKernel::Sse2
                                : SearchKernel::Scalar;
    }
    if (!KernelAvailable(kernel))
        kernel = SearchKernel::Scalar;
    auto search = kernel == SearchKernel::Avx2   ? box_kernel::SearchAvx2
                  : kernel == SearchKernel::Sse2 ? box_kernel::SearchSse2
                                                 : box_kernel::SearchScalar;
    auto outsideBits = kernel == SearchKernel::Avx2   ? box_kernel::OutsideBitsAvx2
                       : kernel == SearchKernel::Sse2 ? box_kernel::OutsideBitsSse2
                                                      : box_kernel::OutsideBitsScalar;

    s.workBase = -1;
    if (sieve == SieveUse::Auto) {
        s.workBase = kWorkBoxes * pattern.boxWidth * pattern.boxHeight;
        s.workPerOffset = kWorkPerOffset;
    } else if (sieve == SieveUse::Early) {
        s.workBase = 0;
        s.workPerOffset = 0;
    }
    box_kernel::KernelResult result{box_kernel::Outcome::Stopped, 0, 0};
    if (sieve != SieveUse::Always)
        result = search(s);
    OffsetBits possible;
    if (result.outcome == box_kernel::Outcome::Stopped) {
        // The offsets left are searched among those the sieve leaves.
        s.firstRow = result.y;
        s.firstColumn = result.x;
        possible = PossibleOffsets(s, s.firstRow, kSieveDepth, outsideBits);
        NarrowByRarePixels(s, s.firstRow, filters.passShare, outsideBits, &possible);
        s.allowed = possible.words.data();
        s.allowedStride = possible.stride;
        s.workBase = -1;
        result = search(s);
    }
    if (result.outcome != box_kernel::Outcome::Hit)
        return std::nullopt;
    return SearchHit{result.x + pattern.boxX, result.y + pattern.boxY};
}

std::optional<SearchHit> FindPattern(const platform::BgrxImage& screen,
                                     const PicturePattern& pattern, SearchKernel kernel,
                                     SieveUse sieve) {
    return FindPattern(platform::ViewOf(screen), pattern, kernel, sieve);
}

}  // namespace engine
