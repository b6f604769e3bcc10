#include "engine/search/fast_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/search/box_kernel.h"

namespace engine {
namespace {

using box_kernel::BoxSearch;
using box_kernel::kMaxFilters;
using box_kernel::PixelInBounds;

constexpr int kCandidates = 64;  // box pixels weighed as filter pixels
constexpr int kSamples = 256;    // offsets they are weighed on
constexpr int kSampleWords = kSamples / 64;

struct Filters {
    std::vector<std::ptrdiff_t> place;
    std::vector<std::uint32_t> lo;
    std::vector<std::uint32_t> hi;
};

// Box pixels worth weighing: for a box of few distinct bounds (a flat picture, or one odd
// pixel in a flat field), pixels of every distinct bound, spread over the box; otherwise
// pixels spread evenly over the box. Pixels that pass everything are left out.
std::vector<int> Candidates(const PicturePattern& p) {
    const int count = p.boxWidth * p.boxHeight;
    std::vector<std::pair<std::uint64_t, int>> keyed;
    keyed.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if ((p.lo[i] & 0xffffff) == 0 && (p.hi[i] & 0xffffff) == 0xffffff)
            continue;
        keyed.emplace_back(std::uint64_t{p.lo[i]} << 32 | p.hi[i], i);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // [first, last) in keyed
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (i == 0 || keyed[i].first != keyed[i - 1].first)
            groups.emplace_back(i, i);
        groups.back().second = i + 1;
    }
    std::vector<int> picked;
    if (groups.size() > static_cast<std::size_t>(kCandidates)) {
        for (int k = 0; k < kCandidates; ++k) {
            picked.push_back(
                keyed[keyed.size() * static_cast<std::size_t>(k) / kCandidates].second);
        }
        return picked;
    }
    // Round by round, the k-th of kCandidates evenly spread members of each group.
    for (int round = 0; picked.size() < static_cast<std::size_t>(kCandidates); ++round) {
        bool any = false;
        for (const auto& [first, last] : groups) {
            const std::size_t size = last - first;
            if (static_cast<std::size_t>(round) >= size)
                continue;
            const std::size_t spread = std::min<std::size_t>(size, kCandidates);
            if (static_cast<std::size_t>(round) >= spread)
                continue;
            picked.push_back(keyed[first + size * static_cast<std::size_t>(round) / spread].second);
            any = true;
            if (picked.size() == static_cast<std::size_t>(kCandidates))
                break;
        }
        if (!any)
            break;
    }
    return picked;
}

// Greedy choice on a fixed sample of offsets: each next filter pixel is the candidate that
// rejects the most of the sampled offsets still alive (ties: the one that rejects the most
// on its own). The sample is fixed, so a search always takes the same road; the answer
// never depends on it.
Filters ChooseFilters(const BoxSearch& s, const PicturePattern& p) {
    const std::vector<int> candidates = Candidates(p);
    const int n = static_cast<int>(candidates.size());
    std::vector<std::uint64_t> masks(static_cast<std::size_t>(n) * kSampleWords, 0);
    std::uint32_t state = 0x9e3779b9u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int m = 0; m < kSamples; ++m) {
        const int sx = static_cast<int>(next() % static_cast<std::uint32_t>(s.positionsX));
        const int sy = static_cast<int>(next() % static_cast<std::uint32_t>(s.positionsY));
        const std::uint32_t* origin = s.screen + sy * s.stride + sx;
        for (int c = 0; c < n; ++c) {
            const int i = candidates[c];
            const int u = i % p.boxWidth, v = i / p.boxWidth;
            if (PixelInBounds(origin[v * s.stride + u], p.lo[i], p.hi[i])) {
                masks[static_cast<std::size_t>(c) * kSampleWords + m / 64] |= std::uint64_t{1}
                                                                              << (m % 64);
            }
        }
    }

    Filters filters;
    std::uint64_t alive[kSampleWords];
    std::fill(std::begin(alive), std::end(alive), ~std::uint64_t{0});
    std::vector<bool> used(static_cast<std::size_t>(n), false);
    for (int round = 0; round < std::min(n, kMaxFilters); ++round) {
        int best = -1, bestJoint = 0, bestAlone = 0;
        for (int c = 0; c < n; ++c) {
            if (used[c])
                continue;
            int joint = 0, alone = 0;
            for (int w = 0; w < kSampleWords; ++w) {
                const std::uint64_t mask = masks[static_cast<std::size_t>(c) * kSampleWords + w];
                joint += std::popcount(alive[w] & mask);
                alone += std::popcount(mask);
            }
            if (best < 0 || joint < bestJoint || (joint == bestJoint && alone < bestAlone)) {
                best = c;
                bestJoint = joint;
                bestAlone = alone;
            }
        }
        used[best] = true;
        for (int w = 0; w < kSampleWords; ++w) {
            alive[w] &= masks[static_cast<std::size_t>(best) * kSampleWords + w];
        }
        const int i = candidates[best];
        filters.place.push_back(static_cast<std::ptrdiff_t>(i / p.boxWidth) * s.stride +
                                i % p.boxWidth);
        filters.lo.push_back(p.lo[i]);
        filters.hi.push_back(p.hi[i]);
    }
    return filters;
}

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

    BoxSearch s{};
    s.screen = screen.pixels.data() + static_cast<std::ptrdiff_t>(pattern.boxY) * screen.width +
               pattern.boxX;
    s.stride = screen.width;
    s.positionsX = static_cast<int>(positionsX);
    s.positionsY = static_cast<int>(positionsY);
    s.lo = pattern.lo.data();
    s.hi = pattern.hi.data();
    s.boxWidth = pattern.boxWidth;
    s.boxHeight = pattern.boxHeight;
    const Filters filters = ChooseFilters(s, pattern);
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
