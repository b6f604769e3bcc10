// The fast picture search against the oracle on random small cases: pictures with and
// without background (both rules, none without foreground), screens that hold copies of the
// picture with channels moved to just inside and just outside the tolerance, and random
// tolerances besides "58DDFF"; and on the screens where filter pixels help least (dot grids,
// near copies, uniform screens). Every kernel the processor runs must give the oracle's
// text, whether the search sieves the offsets when it finds fit, after its first full check,
// before it starts or never. Low-contrast noise, on which only a few picture pixels can fail
// at all, takes the sieve by the pixels the screen's values fail most.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "adversarial_screens.h"
#include "engine/search/fast_search.h"
#include "engine/search/picture_pattern.h"
#include "oracle.h"
#include "search_images.h"

namespace {

using engine::SearchKernel;
using engine::SieveUse;
using platform::BgrxImage;
using namespace searchtest;

// Every kernel the processor runs and every use of the sieve give the oracle's answer, also
// on a view of the screen inside a wider image whose other columns hold the colours most
// likely to pass or fail.
void ExpectOracleAnswer(const BgrxImage& picture, const BgrxImage& screen, engine::Rgb tol,
                        const std::string& what) {
    const QString expected = OracleFindPicture(picture, screen, tol.r, tol.g, tol.b);
    const engine::PicturePattern pattern = engine::MakePicturePattern(picture, tol);
    BgrxImage wider = Filled(screen.width + 7, screen.height, 0);
    for (int y = 0; y < wider.height; ++y) {
        for (int x = 0; x < wider.width; ++x) {
            At(wider, x, y) = x < screen.width ? screen.at(x, y) : x % 2 ? 0xffffff : 0;
        }
    }
    const platform::PixelView view{wider.pixels.data(), screen.width, screen.height, wider.width};
    ASSERT_EQ(HitText(engine::FindPattern(view, pattern)), expected) << what << ", a view";
    for (SearchKernel k : {SearchKernel::Scalar, SearchKernel::Sse2, SearchKernel::Avx2}) {
        if (!engine::KernelAvailable(k))
            continue;
        for (SieveUse sieve :
             {SieveUse::Auto, SieveUse::Early, SieveUse::Always, SieveUse::Never}) {
            ASSERT_EQ(HitText(engine::FindPattern(screen, pattern, k, sieve)), expected)
                << what << ", kernel " << static_cast<int>(k) << ", sieve "
                << static_cast<int>(sieve) << ", picture " << picture.width << "x" << picture.height
                << ", screen " << screen.width << "x" << screen.height;
        }
    }
}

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

struct Case {
    BgrxImage picture;
    BgrxImage screen;
    engine::Rgb tolerance;
};

// ExpectOracleAnswer on `count` cases made by `make(n)`; both outcomes, a hit and none, must
// be well represented, or the cases test little.
template <class Make>
void ExpectOracleAnswers(int count, const std::string& what, Make make) {
    int hits = 0;
    for (int n = 0; n < count; ++n) {
        const Case c = make(n);
        const engine::Rgb tol = c.tolerance;
        if (!OracleFindPicture(c.picture, c.screen, tol.r, tol.g, tol.b).isEmpty())
            ++hits;
        ExpectOracleAnswer(c.picture, c.screen, tol, what + " " + std::to_string(n));
        if (::testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_GT(hits, count / 5) << what;
    EXPECT_LT(hits, count * 4 / 5) << what;
}

TEST(PictureSearchDifferential, AgreesWithTheOracleOnRandomSmallCases) {
    CaseMaker make(20240611);
    ExpectOracleAnswers(600, "case", [&](int) {
        const BgrxImage picture = make.Picture();
        const engine::Rgb tol = make.Tolerance();
        return Case{picture, make.Screen(picture, tol), tol};
    });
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
        ExpectOracleAnswer(picture, screen, tol, "case " + std::to_string(n));
        if (HasFatalFailure())
            return;
    }
}

// The dot grid: every offset of a uniform picture fails at one dot only, at a place that
// moves with the offset. Also with a picture whose pixels vary a little, with the grid
// left out of one area (the first offset whose box avoids every dot is the hit), and with
// dots that fail only the picture's darker half.
TEST(PictureSearchDifferential, AgreesWithTheOracleOnDotGrids) {
    const engine::Rgb tol{88, 221, 255};
    const int sizes[][2] = {{2, 2}, {3, 5}, {8, 8}, {13, 9}, {24, 16}};
    std::mt19937 rng(5);
    for (const auto& size : sizes) {
        const int W = size[0], H = size[1];
        const std::string name = std::to_string(W) + "x" + std::to_string(H);
        const BgrxImage grid = DotGridScreen(150, 110, W, H, 0x808080, 0x000000);
        ExpectOracleAnswer(Filled(W, H, 0x808080), grid, tol, "uniform on dots " + name);

        BgrxImage varied = Filled(W, H, 0);
        for (std::uint32_t& p : varied.pixels) {
            const int v = 128 + static_cast<int>(rng() % 41) - 20;
            p = Pixel(v, v, v);
        }
        ExpectOracleAnswer(varied, grid, tol, "varied on dots " + name);

        BgrxImage holed = grid;
        for (int y = 70; y < std::min(110, 70 + H + 3); ++y) {
            for (int x = 90; x < std::min(150, 90 + W + 3); ++x)
                At(holed, x, y) = 0x808080;
        }
        ExpectOracleAnswer(Filled(W, H, 0x808080), holed, tol, "dots with a gap " + name);

        if (W >= 2) {
            // Left half grey, right half white; white dots fail only the grey half.
            BgrxImage halves = Filled(W, H, 0x808080);
            for (int y = 0; y < H; ++y) {
                for (int x = W / 2; x < W; ++x)
                    At(halves, x, y) = 0xffffff;
            }
            BgrxImage screen = DotGridScreen(150, 110, W, H, 0x808080, 0xffffff);
            for (int y = 0; y < screen.height; ++y) {
                for (int x = 0; x < screen.width; ++x) {
                    if (x % W >= W / 2 && At(screen, x, y) == 0x808080)
                        At(screen, x, y) = 0xffffff;
                }
            }
            ExpectOracleAnswer(halves, screen, tol, "two-tone on dots " + name);
        }
        if (HasFatalFailure())
            return;
    }
}

// Screens tiled with copies of random pictures that differ in one pixel each, with and
// without one exact copy, and uniform pictures on uniform screens.
TEST(PictureSearchDifferential, AgreesWithTheOracleOnNearCopiesAndUniformScreens) {
    CaseMaker make(31);
    for (int n = 0; n < 40; ++n) {
        const BgrxImage picture = make.Picture();
        const engine::Rgb tol = make.Tolerance();
        const int across = (120 + picture.width - 1) / picture.width;
        const int exact = n % 2 == 0 ? -1 : make.Uniform(0, across * 2);
        ExpectOracleAnswer(picture, NearCopiesScreen(picture, 120, 80, exact), tol,
                           "near copies " + std::to_string(n));
        if (HasFatalFailure())
            return;
    }
    const engine::Rgb tol{88, 221, 255};
    for (const auto& size : {std::pair{1, 1}, std::pair{6, 4}, std::pair{30, 20}}) {
        const auto [W, H] = size;
        const std::string name = std::to_string(W) + "x" + std::to_string(H);
        ExpectOracleAnswer(Filled(W, H, 0x808080), Filled(100, 60, 0x808080), tol,
                           "uniform " + name);
        ExpectOracleAnswer(Filled(W, H, 0x808080), Filled(100, 60, 0x2080ff), tol,
                           "uniform, another colour " + name);
        BgrxImage lastPixel = Filled(W, H, 0x808080);
        lastPixel.pixels.back() = 0x000000;
        ExpectOracleAnswer(lastPixel, Filled(100, 60, 0x808080), tol, "last pixel " + name);
    }
}

// Low-contrast noise: screen and picture drawn from narrow bands of each channel, each band
// as wide as the channel's tolerance or a few values wider, so that every picture pixel
// lets through nearly every screen pixel and only the pixels at the bands' ends can fail:
// the screens on which the search sieves by the pixels the screen's values fail most.
// Some offsets match by chance, most fail at a pixel or two; some screens also hold a copy
// of the picture whose channels are moved as far as the tolerance allows.
TEST(PictureSearchDifferential, AgreesWithTheOracleOnLowContrastNoise) {
    std::mt19937 rng(2024);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    ExpectOracleAnswers(80, "low contrast", [&](int n) {
        const engine::Rgb tol = n % 3 == 0
                                    ? engine::Rgb{uniform(4, 60), uniform(4, 60), uniform(4, 60)}
                                    : engine::Rgb{88, 221, 255};
        int low[3], high[3];  // red, green, blue
        const int tolerances[3] = {tol.r, tol.g, tol.b};
        for (int c = 0; c < 3; ++c) {
            const int width = std::min(255, tolerances[c] + uniform(0, 12));
            low[c] = uniform(0, 255 - width);
            high[c] = low[c] + width;
        }
        const auto noise = [&](int w, int h) {
            BgrxImage image = Filled(w, h, 0);
            for (std::uint32_t& p : image.pixels) {
                p = Pixel(uniform(low[0], high[0]), uniform(low[1], high[1]),
                          uniform(low[2], high[2]));
            }
            return image;
        };
        Case c{noise(uniform(2, 48), uniform(2, 36)), {}, tol};
        c.screen = noise(uniform(c.picture.width + 2, 200), uniform(c.picture.height + 2, 120));
        if (n % 4 == 1) {
            // A copy with each pixel's channel moved by the whole tolerance, up or down.
            BgrxImage copy = c.picture;
            for (std::uint32_t& p : copy.pixels) {
                const int shift = 8 * uniform(0, 2);
                const int t = shift == 16 ? tol.r : shift == 8 ? tol.g : tol.b;
                const int v = std::clamp(
                    static_cast<int>(p >> shift & 255) + (uniform(0, 1) ? t : -t), 0, 255);
                p = (p & ~(0xffu << shift)) | static_cast<std::uint32_t>(v) << shift;
            }
            Paste(c.screen, copy, uniform(0, c.screen.width - c.picture.width),
                  uniform(0, c.screen.height - c.picture.height));
        }
        return c;
    });
}

}  // namespace
