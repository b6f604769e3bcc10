// The fast picture search against the oracle on random small cases: pictures with and
// without background (both rules, none without foreground), screens that hold copies of the
// picture with channels moved to just inside and just outside the tolerance, and random
// tolerances besides "58DDFF". Every kernel the processor runs must give the oracle's text.
#include <gtest/gtest.h>

#include <random>

#include "engine/search/fast_search.h"
#include "engine/search/picture_pattern.h"
#include "oracle.h"
#include "search_images.h"

namespace {

using engine::SearchKernel;
using platform::BgrxImage;
using namespace searchtest;

// Channel values at the edges of the clamping and of the default tolerance.
const int kLevels[] = {0, 1, 33, 34, 87, 88, 89, 128, 166, 167, 168, 221, 222, 254, 255};

class CaseMaker {
public:
    explicit CaseMaker(unsigned seed) : rng_(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Uniform(0, 99) < percent; }
    int Level() { return kLevels[Uniform(0, std::size(kLevels) - 1)]; }
    std::uint32_t Colour() { return Pixel(Level(), Level(), Level(), Uniform(0, 255)); }

    engine::Rgb Tolerance() {
        if (Chance(60))
            return {88, 221, 255};
        return {Uniform(0, 255), Uniform(0, 255), Uniform(0, 255)};
    }

    BgrxImage Picture() {
        const int w = Uniform(1, Chance(30) ? 20 : 6);
        const int h = Uniform(1, 6);
        BgrxImage picture = Filled(w, h, 0);
        const int kind = Uniform(0, 2);  // 0: random pixels; 1: background and foreground;
                                         // 2: background only (no foreground pixel)
        std::uint32_t bg = Colour();
        if (Chance(30))
            bg = Pixel(Level(), Level(), 0);  // blue 0: often the strict rule
        if (Chance(20)) {
            const int v = Level();
            bg = Pixel(v, v, Level());
        }
        for (std::uint32_t& p : picture.pixels) {
            if (kind == 0) {
                p = Colour();
            } else if (Chance(kind == 1 ? 50 : 0)) {
                p = Foreground(bg);
            } else {
                p = Chance(50) ? bg : SharesAChannel(bg);
            }
            p |= 0xff000000;
        }
        if (kind != 0) {
            At(picture, 0, 0) = At(picture, w - 1, 0) = At(picture, 0, h - 1) =
                At(picture, w - 1, h - 1) = bg | 0xff000000;
        }
        return picture;
    }

    // A screen with the picture pasted a few times, each copy's channels moved by amounts at
    // the tolerance's edges.
    BgrxImage Screen(const BgrxImage& picture, engine::Rgb tol) {
        const int w = std::max(1, picture.width + Uniform(-2, 30));
        const int h = std::max(1, picture.height + Uniform(-2, 8));
        BgrxImage screen = Filled(w, h, 0);
        const std::uint32_t base = Colour();
        for (std::uint32_t& p : screen.pixels)
            p = Chance(80) ? base : Colour();
        const int copies = Uniform(0, 3);
        for (int c = 0; c < copies; ++c) {
            const int x = Uniform(0, std::max(0, w - picture.width));
            const int y = Uniform(0, std::max(0, h - picture.height));
            for (int py = 0; py < picture.height; ++py) {
                for (int px = 0; px < picture.width; ++px) {
                    if (x + px >= w || y + py >= h)
                        continue;
                    std::uint32_t p = picture.at(px, py);
                    if (Chance(15))
                        p = Moved(p, tol);
                    At(screen, x + px, y + py) = p & 0xffffff;
                }
            }
        }
        return screen;
    }

private:
    std::uint32_t Foreground(std::uint32_t bg) {
        auto differ = [&](int v) {
            int c = Level();
            while (c == v)
                c = Level();
            return c;
        };
        return Pixel(differ(bg >> 16 & 255), differ(bg >> 8 & 255), differ(bg & 255));
    }

    std::uint32_t SharesAChannel(std::uint32_t bg) {
        std::uint32_t p = Colour() & 0xffffff;
        const int shift = 8 * Uniform(0, 2);
        return (p & ~(0xffu << shift)) | (bg & (0xffu << shift));
    }

    // One channel moved to just inside or just outside its tolerance, or far up.
    std::uint32_t Moved(std::uint32_t p, engine::Rgb tol) {
        const int shift = 8 * Uniform(0, 2);
        const int t = shift == 16 ? tol.r : shift == 8 ? tol.g : tol.b;
        const int deltas[] = {t, t + 1, -t, -t - 1, 200, -200};
        const int v =
            std::clamp(static_cast<int>(p >> shift & 255) + deltas[Uniform(0, 5)], 0, 255);
        return (p & ~(0xffu << shift)) | static_cast<std::uint32_t>(v) << shift;
    }

    std::mt19937 rng_;
};

TEST(PictureSearchDifferential, AgreesWithTheOracleOnRandomSmallCases) {
    CaseMaker make(20240611);
    int hits = 0;
    const int kCases = 600;
    for (int n = 0; n < kCases; ++n) {
        const BgrxImage picture = make.Picture();
        const engine::Rgb tol = make.Tolerance();
        const BgrxImage screen = make.Screen(picture, tol);
        const QString expected = OracleFindPicture(picture, screen, tol.r, tol.g, tol.b);
        if (!expected.isEmpty())
            ++hits;
        const engine::PicturePattern pattern = engine::MakePicturePattern(picture, tol);
        for (SearchKernel k : {SearchKernel::Scalar, SearchKernel::Sse2, SearchKernel::Avx2}) {
            if (!engine::KernelAvailable(k))
                continue;
            ASSERT_EQ(HitText(engine::FindPattern(screen, pattern, k)), expected)
                << "case " << n << ", kernel " << static_cast<int>(k) << ", picture "
                << picture.width << "x" << picture.height << ", screen " << screen.width << "x"
                << screen.height;
        }
    }
    // Both outcomes must be well represented, or the cases test little.
    EXPECT_GT(hits, kCases / 5);
    EXPECT_LT(hits, kCases * 4 / 5);
}

// Larger screens, so that the filter pixels are chosen on a real sample and offsets are
// taken a full vector at a time.
TEST(PictureSearchDifferential, AgreesWithTheOracleOnLargerScreens) {
    CaseMaker make(77);
    for (int n = 0; n < 20; ++n) {
        const BgrxImage picture = make.Picture();
        const engine::Rgb tol = make.Tolerance();
        BgrxImage screen = Filled(160, 90, 0);
        const BgrxImage part = make.Screen(picture, tol);
        for (int y = 0; y < screen.height; y += part.height) {
            for (int x = 0; x < screen.width; x += part.width)
                Paste(screen, part, x, y);
        }
        const QString expected = OracleFindPicture(picture, screen, tol.r, tol.g, tol.b);
        const engine::PicturePattern pattern = engine::MakePicturePattern(picture, tol);
        for (SearchKernel k : {SearchKernel::Scalar, SearchKernel::Sse2, SearchKernel::Avx2}) {
            if (!engine::KernelAvailable(k))
                continue;
            ASSERT_EQ(HitText(engine::FindPattern(screen, pattern, k)), expected)
                << "case " << n << ", kernel " << static_cast<int>(k);
        }
    }
}

}  // namespace
