#include "engine/search/filter_choice.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <numeric>

namespace engine {
namespace {

using box_kernel::BoxSearch;
using box_kernel::PassesEverything;
using box_kernel::PixelInBounds;

constexpr int kCandidates = 64;  // box pixels tested at the offset sample
constexpr int kWeighed = 256;    // most distinct bounds weighed on the pixel sample
constexpr int kPixelRuns = 8;    // the pixel sample: kPixelRuns runs of kPixelRun neighbours
constexpr int kPixelRun = 32;
constexpr int kOffsetRuns = 16;  // the offset sample: kOffsetRuns runs of kOffsetRun
constexpr int kOffsetRun = 16;
constexpr int kOffsetWords = kOffsetRuns * kOffsetRun / 64;

class Random {
public:
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }

private:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t state_ = 0x9e3779b9u;
};

struct Bound {
    std::uint32_t lo = 0, hi = 0;
    int size = 0;             // box pixels with these bounds
    int passes = 0;           // sample pixels within them
    std::uint32_t width = 0;  // colours within them: a guess at how common they are
};

// An index of bounds: open addressing, grown to stay at most half full, so that its size
// follows the number of distinct bounds and not the box's.
class BoundIndex {
public:
    // The index of (lo, hi) in `bounds`, added there when it is new.
    int Find(std::uint32_t lo, std::uint32_t hi, std::vector<Bound>* bounds) {
        std::size_t slot = Slot(lo, hi);
        while (table_[slot] >= 0 &&
               ((*bounds)[table_[slot]].lo != lo || (*bounds)[table_[slot]].hi != hi)) {
            slot = (slot + 1) & (table_.size() - 1);
        }
        if (table_[slot] >= 0)
            return table_[slot];
        Bound b;
        b.lo = lo;
        b.hi = hi;
        b.width = 1;
        for (int shift = 0; shift < 24; shift += 8)
            b.width *= (hi >> shift & 0xff) - (lo >> shift & 0xff) + 1;
        table_[slot] = static_cast<int>(bounds->size());
        bounds->push_back(b);
        if (2 * bounds->size() > table_.size())
            Grow(*bounds);
        return static_cast<int>(bounds->size()) - 1;
    }

private:
    std::size_t Slot(std::uint32_t lo, std::uint32_t hi) const {
        // The product's top bits depend on every bit of the key.
        const std::uint64_t key = std::uint64_t{lo} << 32 | hi;
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_);
    }

    void Grow(const std::vector<Bound>& bounds) {
        table_.assign(table_.size() * 2, -1);
        --shift_;
        for (std::size_t b = 0; b < bounds.size(); ++b) {
            std::size_t slot = Slot(bounds[b].lo, bounds[b].hi);
            while (table_[slot] >= 0)
                slot = (slot + 1) & (table_.size() - 1);
            table_[slot] = static_cast<int>(b);
        }
    }

    std::vector<int> table_ = std::vector<int>(256, -1);
    int shift_ = 64 - 8;
};

// The distinct bounds of the box, and for each box pixel the index of its bounds (-1 for
// pixels that pass everything and so reject nothing).
std::vector<Bound> DistinctBounds(const PicturePattern& p, std::vector<int>* boundOf) {
    const int count = p.boxWidth * p.boxHeight;
    BoundIndex index;
    std::vector<Bound> bounds;
    boundOf->assign(static_cast<std::size_t>(count), -1);
    for (int i = 0; i < count; ++i) {
        if (PassesEverything(p.lo[i], p.hi[i]))
            continue;
        // Neighbours often share their bounds.
        const int b =
            i > 0 && (*boundOf)[i - 1] >= 0 && p.lo[i] == p.lo[i - 1] && p.hi[i] == p.hi[i - 1]
                ? (*boundOf)[i - 1]
                : index.Find(p.lo[i], p.hi[i], &bounds);
        (*boundOf)[i] = b;
        ++bounds[b].size;
    }
    return bounds;
}

// Screen pixels from the area that the search reads.
std::vector<std::uint32_t> PixelSample(const BoxSearch& s, Random& random) {
    const int areaW = s.positionsX + s.boxWidth - 1;
    const int areaH = s.positionsY + s.boxHeight - 1;
    const int run = std::min(kPixelRun, areaW);
    std::vector<std::uint32_t> sample;
    for (int r = 0; r < kPixelRuns; ++r) {
        const int x = static_cast<int>(random.Below(static_cast<std::uint32_t>(areaW - run + 1)));
        const int y = static_cast<int>(random.Below(static_cast<std::uint32_t>(areaH)));
        const std::uint32_t* at = s.screen + y * s.stride + x;
        sample.insert(sample.end(), at, at + run);
    }
    return sample;
}

int CountPasses(const std::vector<std::uint32_t>& sample, std::uint32_t lo, std::uint32_t hi) {
    std::size_t i = 0;
    int passes = 0;
#if defined(__SSE2__)
    const __m128i vlo = _mm_set1_epi32(static_cast<int>(lo));
    const __m128i vhi = _mm_set1_epi32(static_cast<int>(hi));
    __m128i sum = _mm_setzero_si128();
    for (; i + 4 <= sample.size(); i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sample.data() + i));
        const __m128i out = _mm_or_si128(_mm_subs_epu8(vlo, v), _mm_subs_epu8(v, vhi));
        sum = _mm_sub_epi32(sum, _mm_cmpeq_epi32(out, _mm_setzero_si128()));
    }
    alignas(16) std::int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sum);
    passes = lanes[0] + lanes[1] + lanes[2] + lanes[3];
#endif
    for (; i < sample.size(); ++i)
        passes += PixelInBounds(sample[i], lo, hi);
    return passes;
}

// Candidates: the rarest bounds first, each given at least one pixel; places left over go,
// round by round, to bounds with more pixels; each bound's pixels are taken evenly spread
// over the box, so that the candidates are not all neighbours.
std::vector<int> Candidates(const BoxSearch& s, const PicturePattern& p, Random& random) {
    std::vector<int> boundOf;
    std::vector<Bound> bounds = DistinctBounds(p, &boundOf);
    std::vector<int> weighed(bounds.size());
    std::iota(weighed.begin(), weighed.end(), 0);
    if (weighed.size() > static_cast<std::size_t>(kWeighed)) {
        // The narrowest half, and the rest spread over the box's bounds.
        std::nth_element(weighed.begin(), weighed.begin() + kWeighed / 2, weighed.end(),
                         [&](int a, int b) { return bounds[a].width < bounds[b].width; });
        std::vector<char> chosen(bounds.size(), 0);
        for (int k = 0; k < kWeighed / 2; ++k)
            chosen[weighed[k]] = 1;
        for (int k = 0; k < kWeighed / 2; ++k)
            chosen[bounds.size() * k / (kWeighed / 2)] = 1;
        weighed.clear();
        for (std::size_t b = 0; b < bounds.size(); ++b) {
            if (chosen[b])
                weighed.push_back(static_cast<int>(b));
        }
    }
    const std::vector<std::uint32_t> sample = PixelSample(s, random);
    for (int b : weighed)
        bounds[b].passes = CountPasses(sample, bounds[b].lo, bounds[b].hi);
    std::sort(weighed.begin(), weighed.end(), [&](int a, int b) {
        if (bounds[a].passes != bounds[b].passes)
            return bounds[a].passes < bounds[b].passes;
        if (bounds[a].width != bounds[b].width)
            return bounds[a].width < bounds[b].width;
        return a < b;
    });

    std::vector<int> share(bounds.size(), 0);
    for (int total = 0, grown = 1; grown && total < kCandidates;) {
        grown = 0;
        for (std::size_t k = 0; k < weighed.size() && total < kCandidates; ++k) {
            const int b = weighed[k];
            if (share[b] < bounds[b].size) {
                ++share[b];
                ++total;
                grown = 1;
            }
        }
    }
    std::vector<int> picked, seen(bounds.size(), 0), taken(bounds.size(), 0);
    for (std::size_t i = 0; i < boundOf.size(); ++i) {
        const int b = boundOf[i];
        if (b < 0 || share[b] == 0)
            continue;
        const int rank = seen[b]++;
        if (taken[b] < share[b] && rank == static_cast<int>(static_cast<long long>(taken[b]) *
                                                            bounds[b].size / share[b])) {
            picked.push_back(static_cast<int>(i));
            ++taken[b];
        }
    }
    return picked;
}

}  // namespace

FilterPixels ChooseFilterPixels(const BoxSearch& s, const PicturePattern& p) {
    Random random;
    const std::vector<int> candidates = Candidates(s, p, random);
    const int n = static_cast<int>(candidates.size());

    // Which sampled offsets each candidate passes, a bit per offset.
    std::vector<std::uint64_t> masks(static_cast<std::size_t>(n) * kOffsetWords, 0);
    const int run = std::min(kOffsetRun, s.positionsX);
    for (int r = 0; r < kOffsetRuns; ++r) {
        const int sx =
            static_cast<int>(random.Below(static_cast<std::uint32_t>(s.positionsX - run + 1)));
        const int sy = static_cast<int>(random.Below(static_cast<std::uint32_t>(s.positionsY)));
        const std::uint32_t* origin = s.screen + sy * s.stride + sx;
        const int bit0 = r * kOffsetRun;
        for (int c = 0; c < n; ++c) {
            const int i = candidates[c];
            const std::uint32_t* at = origin + (i / p.boxWidth) * s.stride + i % p.boxWidth;
            std::uint64_t bits = 0;
            for (int j = 0; j < run; ++j) {
                bits |= std::uint64_t{PixelInBounds(at[j], p.lo[i], p.hi[i])} << j;
            }
            // A short run (a narrow rectangle) leaves its missing offsets rejected by all.
            masks[static_cast<std::size_t>(c) * kOffsetWords + bit0 / 64] |= bits << (bit0 % 64);
        }
    }

    std::vector<int> alone(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        for (int w = 0; w < kOffsetWords; ++w) {
            alone[c] += std::popcount(masks[static_cast<std::size_t>(c) * kOffsetWords + w]);
        }
    }
    FilterPixels filters;
    std::uint64_t alive[kOffsetWords];
    std::fill(std::begin(alive), std::end(alive), ~std::uint64_t{0});
    std::vector<char> used(static_cast<std::size_t>(n), 0);
    for (int round = 0; round < std::min(n, box_kernel::kMaxFilters); ++round) {
        int best = -1, bestJoint = 0, bestAlone = 0;
        for (int c = 0; c < n; ++c) {
            if (used[c])
                continue;
            const std::uint64_t* mask = &masks[static_cast<std::size_t>(c) * kOffsetWords];
            int joint = 0;
            for (int w = 0; w < kOffsetWords; ++w)
                joint += std::popcount(alive[w] & mask[w]);
            if (best < 0 || joint < bestJoint || (joint == bestJoint && alone[c] < bestAlone)) {
                best = c;
                bestJoint = joint;
                bestAlone = alone[c];
            }
        }
        used[best] = 1;
        for (int w = 0; w < kOffsetWords; ++w) {
            alive[w] &= masks[static_cast<std::size_t>(best) * kOffsetWords + w];
        }
        const int i = candidates[best];
        filters.place.push_back(static_cast<std::ptrdiff_t>(i / p.boxWidth) * s.stride +
                                i % p.boxWidth);
        filters.lo.push_back(p.lo[i]);
        filters.hi.push_back(p.hi[i]);
    }
    int passing = 0;
    for (int w = 0; w < kOffsetWords; ++w)
        passing += std::popcount(alive[w]);
    filters.passShare = std::min(1.0, static_cast<double>(passing) / (kOffsetRuns * run));
    return filters;
}

}  // namespace engine
