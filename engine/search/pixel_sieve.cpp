#include "engine/search/pixel_sieve.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

using box_kernel::BoxSearch;

// The histograms count about this many screen pixels, in whole rows spread over the area.
constexpr long long kSampledPixels = 1 << 16;
// Nothing is done unless more than one offset in this many is left to check in full.
constexpr long long kWorthShare = 16;
// The possible offsets are counted again after this many pixels (in between, each pixel is
// taken to rule out its share of them).
constexpr int kRecount = 32;

// A condition on a screen pixel: channel `channel` (0 blue, 1 green, 2 red) below or above
// `threshold`. Its key numbers the 3 x 2 x 256 conditions.
struct Condition {
    int channel = 0;
    bool above = false;
    int threshold = 0;
};
constexpr int kKeys = 3 * 2 * 256;

int KeyOf(int channel, bool above, int threshold) {
    return (channel * 2 + (above ? 1 : 0)) * 256 + threshold;
}

Condition ConditionOf(int key) {
    return {key / 512, key / 256 % 2 == 1, key % 256};
}

// Bounds that exactly the screen pixels meeting the condition lie outside of (as OutsideBits
// takes them).
void BoundsOf(const Condition& c, std::uint32_t* lo, std::uint32_t* hi) {
    const int shift = 8 * c.channel;
    const std::uint32_t t = static_cast<std::uint32_t>(c.threshold) << shift;
    if (c.above) {
        *lo = 0;
        *hi = (0xffffffffu & ~(0xffu << shift)) | t;
    } else {
        *lo = t;
        *hi = 0xffffffffu;
    }
}

// Sampled screen pixels meeting each condition: below[c][t] have channel c below t,
// above[c][t] above it.
struct ScreenCounts {
    std::array<std::array<std::uint32_t, 256>, 3> below{};
    std::array<std::array<std::uint32_t, 256>, 3> above{};
    long long sampled = 0;

    std::uint32_t Meeting(int key) const {
        const Condition c = ConditionOf(key);
        return c.above ? above[c.channel][c.threshold] : below[c.channel][c.threshold];
    }
};

ScreenCounts CountScreen(const BoxSearch& s, int firstRow, int screenRows, int columns) {
    std::array<std::array<std::uint32_t, 256>, 3> histogram{};
    const long long area = static_cast<long long>(screenRows) * columns;
    const int step = static_cast<int>(std::max<long long>(1, area / kSampledPixels));
    ScreenCounts counts;
    for (int r = 0; r < screenRows; r += step) {
        const std::uint32_t* p = s.screen + static_cast<std::ptrdiff_t>(firstRow + r) * s.stride;
        for (int x = 0; x < columns; ++x) {
            ++histogram[0][p[x] & 0xff];
            ++histogram[1][p[x] >> 8 & 0xff];
            ++histogram[2][p[x] >> 16 & 0xff];
        }
        counts.sampled += columns;
    }
    for (int c = 0; c < 3; ++c) {
        for (int t = 1; t < 256; ++t)
            counts.below[c][t] = counts.below[c][t - 1] + histogram[c][t - 1];
        for (int t = 254; t >= 0; --t)
            counts.above[c][t] = counts.above[c][t + 1] + histogram[c][t + 1];
    }
    return counts;
}

// The possible offsets, of `rows` rows of positionsX.
long long CountPossible(const OffsetBits& possible, int rows, int positionsX) {
    const int whole = positionsX / 64;
    const int rest = positionsX % 64;
    const std::uint64_t restMask = (std::uint64_t{1} << rest) - 1;
    long long count = 0;
    for (int r = 0; r < rows; ++r) {
        const std::uint64_t* row = possible.words.data() + r * possible.stride;
        for (int j = 0; j < whole; ++j)
            count += std::popcount(row[j]);
        if (rest)
            count += std::popcount(row[whole] & restMask);
    }
    return count;
}

// Clears in row r of the possible offsets the bits of row r + v of the bitmap from its bit u
// on: the offsets that put box pixel (u, v) on a marked screen pixel. The bitmap's rows end
// in a word of 0.
void ClearMoved(const std::uint64_t* bitmap, std::ptrdiff_t bitmapStride, int u, int v, int rows,
                OffsetBits* possible) {
    const int q = u / 64, b = u % 64;
    const std::ptrdiff_t words = possible->stride;
    for (int r = 0; r < rows; ++r) {
        const std::uint64_t* from = bitmap + (r + v) * bitmapStride + q;
        std::uint64_t* to = possible->words.data() + r * possible->stride;
        if (b == 0) {
            for (std::ptrdiff_t j = 0; j < words; ++j)
                to[j] &= ~from[j];
        } else {
            for (std::ptrdiff_t j = 0; j < words; ++j)
                to[j] &= ~(from[j] >> b | from[j + 1] << (64 - b));
        }
    }
}

// The box pixels that can fail on this screen, grouped by condition: each pixel's condition
// is, of its six bounds (each channel's lower and upper), the one the most sampled screen
// pixels lie beyond. Bounds of 0 and 255 have none beyond; a pixel with no bound that
// sampled pixels lie beyond has no condition.
struct BoxConditions {
    std::vector<int> keys;    // by the sampled pixels that meet them, most first
    std::vector<int> start;   // per key: its first place in `pixels`
    std::vector<int> count;   // per key: its pixels
    std::vector<int> pixels;  // box pixel indices, each condition's in box order
    double meeting = 0;       // sampled pixels meeting a pixel's condition, summed over the box
};

BoxConditions ConditionsOfBox(const BoxSearch& s, const ScreenCounts& counts) {
    const int boxPixels = s.boxWidth * s.boxHeight;
    BoxConditions box;
    box.count.assign(kKeys, 0);
    std::vector<std::int16_t> keyOf(static_cast<std::size_t>(boxPixels), -1);
    for (int i = 0; i < boxPixels; ++i) {
        std::uint32_t most = 0;
        int key = -1;
        for (int c = 0; c < 3; ++c) {
            const int lo = static_cast<int>(s.lo[i] >> (8 * c) & 0xff);
            const int hi = static_cast<int>(s.hi[i] >> (8 * c) & 0xff);
            if (counts.below[c][lo] > most) {
                most = counts.below[c][lo];
                key = KeyOf(c, false, lo);
            }
            if (counts.above[c][hi] > most) {
                most = counts.above[c][hi];
                key = KeyOf(c, true, hi);
            }
        }
        if (key >= 0) {
            keyOf[i] = static_cast<std::int16_t>(key);
            ++box.count[key];
            box.meeting += most;
        }
    }
    for (int key = 0; key < kKeys; ++key) {
        if (box.count[key] > 0)
            box.keys.push_back(key);
    }
    std::sort(box.keys.begin(), box.keys.end(), [&](int a, int b) {
        const std::uint32_t ma = counts.Meeting(a), mb = counts.Meeting(b);
        return ma != mb ? ma > mb : a < b;
    });
    box.start.assign(kKeys, 0);
    int placed = 0;
    for (int key : box.keys) {
        box.start[key] = placed;
        placed += box.count[key];
    }
    box.pixels.resize(static_cast<std::size_t>(placed));
    std::vector<int> next = box.start;
    for (int i = 0; i < boxPixels; ++i) {
        if (keyOf[i] >= 0)
            box.pixels[next[keyOf[i]]++] = i;
    }
    return box;
}

}  // namespace

void NarrowByRarePixels(const BoxSearch& s, int firstRow, double filterPassShare,
                        OutsideBitsFunction outsideBits, OffsetBits* possible) {
    const int rows = s.positionsY - firstRow;
    if (rows <= 0)
        return;
    long long alive = CountPossible(*possible, rows, s.positionsX);
    if (alive * filterPassShare * kWorthShare <= static_cast<double>(rows) * s.positionsX)
        return;
    const int screenRows = rows + s.boxHeight - 1;
    const int columns = s.positionsX + s.boxWidth - 1;
    const ScreenCounts counts = CountScreen(s, firstRow, screenRows, columns);

    const BoxConditions box = ConditionsOfBox(s, counts);
    if (box.meeting == 0)
        return;

    // Costs, in word operations of the clearing below. A possible offset that passes the
    // filter pixels costs the search a full check, which runs until a pixel fails (at one
    // pixel in 1 / the mean share failed, a guess) or to the box's end; a pixel of it costs
    // about half a word operation (a vector of 8 at a time, row by row, and the loop around
    // it). A bitmap compares every pixel of the area: 8 vectors for each of its words.
    const double sampled = static_cast<double>(counts.sampled);
    const double boxPixels = static_cast<double>(s.boxWidth) * s.boxHeight;
    const double meanShare = box.meeting / sampled / boxPixels;
    const double offsetCost =
        filterPassShare * (box_kernel::kKillerCost + std::min(boxPixels, 1 / meanShare) / 2);
    const double pixelCost = static_cast<double>(rows) * possible->stride;
    const int bitmapWords = (columns + 63) / 64;
    const std::ptrdiff_t bitmapStride = bitmapWords + 1;
    const double bitmapCost = 8.0 * screenRows * bitmapWords;

    std::vector<std::uint64_t> bitmap(static_cast<std::size_t>(screenRows) * bitmapStride, 0);
    double estimate = static_cast<double>(alive);
    int sinceCount = 0;
    for (int key : box.keys) {
        const double share = counts.Meeting(key) / sampled;
        const int count = box.count[key];
        if (estimate * share * offsetCost < pixelCost)
            return;  // nor do the conditions after it
        if (estimate * share * offsetCost < pixelCost + bitmapCost / count)
            continue;  // too few pixels for the bitmap
        std::uint32_t lo = 0, hi = 0;
        BoundsOf(ConditionOf(key), &lo, &hi);
        for (int r = 0; r < screenRows; ++r) {
            outsideBits(s.screen + static_cast<std::ptrdiff_t>(firstRow + r) * s.stride, columns,
                        lo, hi, bitmap.data() + r * bitmapStride);
        }
        for (int k = box.start[key]; k < box.start[key] + count; ++k) {
            // Later pixels rule out no larger share, of no more offsets.
            if (estimate * share * offsetCost < pixelCost)
                return;
            const int i = box.pixels[k];
            ClearMoved(bitmap.data(), bitmapStride, i % s.boxWidth, i / s.boxWidth, rows, possible);
            estimate *= 1 - share;
            if (++sinceCount == kRecount) {
                sinceCount = 0;
                alive = CountPossible(*possible, rows, s.positionsX);
                if (alive == 0)
                    return;
                estimate = static_cast<double>(alive);
            }
        }
    }
}

}  // namespace engine
