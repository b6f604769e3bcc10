#include "engine/search/fast_search.h"

#include "engine/search/box_kernel.h"
#include "engine/search/filter_choice.h"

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

std::optional<SearchHit> FindPattern(const platform::BgrxImage& screen,
                                     const PicturePattern& pattern, SearchKernel kernel) {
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
    s.screen = screen.pixels.data() + static_cast<std::ptrdiff_t>(pattern.boxY) * screen.width +
               pattern.boxX;
    s.stride = screen.width;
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

    if (kernel == SearchKernel::Auto) {
        kernel = CpuHasAvx2()   ? SearchKernel::Avx2
                 : CpuHasSse2() ? SearchKernel::Sse2
                                : SearchKernel::Scalar;
    }
    if (!KernelAvailable(kernel))
        kernel = SearchKernel::Scalar;
    int x = 0, y = 0;
    bool found = false;
    switch (kernel) {
        case SearchKernel::Avx2:
            found = box_kernel::SearchAvx2(s, &x, &y);
            break;
        case SearchKernel::Sse2:
            found = box_kernel::SearchSse2(s, &x, &y);
            break;
        default:
            found = box_kernel::SearchScalar(s, &x, &y);
            break;
    }
    if (!found)
        return std::nullopt;
    return SearchHit{x + pattern.boxX, y + pattern.boxY};
}

}  // namespace engine
