// The rules of the picture and colour searches on images in memory: tolerance edges, the box,
// the two comparison rules and the edges of the rectangle. Every picture case is checked against
// the expected text, against the oracle, and with every search kernel the processor runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/search/fast_search.h"
#include "engine/search/find_color.h"
#include "engine/search/picture_pattern.h"
#include "oracle.h"
#include "search_images.h"

namespace {

using engine::SearchKernel;
using platform::BgrxImage;
using namespace searchtest;

const engine::Rgb kTolerance{88, 221, 255};  // "58DDFF"

// The result of the picture search with every kernel; fails the test when they disagree.
QString Search(const BgrxImage& picture, const BgrxImage& screen, engine::Rgb tol = kTolerance) {
    const engine::PicturePattern pattern = engine::MakePicturePattern(picture, tol);
    const QString result = HitText(engine::FindPattern(screen, pattern, SearchKernel::Scalar));
    for (SearchKernel k : {SearchKernel::Auto, SearchKernel::Sse2, SearchKernel::Avx2}) {
        if (!engine::KernelAvailable(k))
            continue;
        EXPECT_EQ(HitText(engine::FindPattern(screen, pattern, k)), result)
            << "kernel " << static_cast<int>(k);
    }
    EXPECT_EQ(OracleFindPicture(picture, screen, tol.r, tol.g, tol.b), result) << "oracle";
    return result;
}

BgrxImage FromRows(std::initializer_list<std::initializer_list<std::uint32_t>> rows) {
    BgrxImage image;
    image.height = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        image.width = static_cast<int>(row.size());
        image.pixels.insert(image.pixels.end(), row.begin(), row.end());
    }
    return image;
}

// A picture without background (its corners differ); red 150-152, green 20-21, blue 0 or
// 255, the reserved byte 0xff as pictures load.
BgrxImage PlainPicture() {
    return FromRows({{Pixel(150, 20, 0, 255), Pixel(150, 20, 255, 255), Pixel(151, 20, 0, 255)},
                     {Pixel(150, 21, 255, 255), Pixel(150, 20, 0, 255), Pixel(152, 20, 255, 255)}});
}

TEST(PictureRule, ToleranceEdges) {
    struct Case {
        const char* name;
        int dr, dg;
        bool flipBlue;
        bool found;
    } cases[] = {
        {"red +88 passes", 88, 0, false, true},     {"red +89 fails", 89, 0, false, false},
        {"red -88 passes", -88, 0, false, true},    {"red -89 fails", -89, 0, false, false},
        {"green +221 passes", 0, 221, false, true}, {"green +222 fails", 0, 222, false, false},
        {"blue never rejects", 0, 0, true, true},
    };
    const BgrxImage picture = PlainPicture();
    for (const Case& c : cases) {
        BgrxImage screen = Filled(9, 6, Pixel(0, 250, 128));
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t p = picture.at(x, y);
                const int b = p & 255;
                At(screen, 4 + x, 3 + y) =
                    Pixel((p >> 16 & 255) + c.dr, (p >> 8 & 255) + c.dg, c.flipBlue ? 255 - b : b);
            }
        }
        EXPECT_EQ(Search(picture, screen), c.found ? QStringLiteral("4,3") : QString()) << c.name;
    }
}

TEST(PictureRule, PictureAtTheRectangleEdges) {
    const BgrxImage picture = PlainPicture();
    BgrxImage screen = Filled(10, 7, Pixel(0, 250, 128));
    Paste(screen, picture, 7, 5);
    EXPECT_EQ(Search(picture, screen), "7,5") << "bottom-right corner";

    EXPECT_EQ(Search(picture, picture), "0,0") << "rectangle of the picture's own size";

    BgrxImage narrow = Filled(2, 2, Pixel(0, 250, 128));
    EXPECT_EQ(Search(picture, narrow), "") << "rectangle smaller than the picture";

    // A box picture: black background, a 3 x 3 foreground box at (1, 1). With the box's
    // last column and row on the rectangle's last column and row, the picture's own border
    // lies outside the rectangle.
    BgrxImage boxPicture = Filled(5, 5, Pixel(0, 0, 0, 255));
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 3; ++x)
            At(boxPicture, x, y) = Pixel(200, 90 + x, 60 + y, 255);
    }
    BgrxImage boxScreen = Filled(8, 8, Pixel(50, 250, 250));
    Paste(boxScreen, boxPicture, 4, 4);
    EXPECT_EQ(Search(boxPicture, boxScreen), "5,5") << "box at the bottom-right corner";
}

TEST(PictureRule, LastRowAndColumnOfTheBoxAreCompared) {
    BgrxImage boxPicture = Filled(6, 5, Pixel(0, 0, 0, 255));
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 4; ++x)
            At(boxPicture, x, y) = Pixel(200, 100, 50, 255);
    }
    struct Case {
        const char* name;
        BgrxImage picture;
        int x, y;  // the pixel changed on the screen copy, in picture coordinates
    } cases[] = {
        {"box: last column", boxPicture, 4, 2},    {"box: last row", boxPicture, 2, 3},
        {"box: last corner", boxPicture, 4, 3},    {"plain: last column", PlainPicture(), 2, 0},
        {"plain: last row", PlainPicture(), 1, 1},
    };
    for (Case& c : cases) {
        BgrxImage screen = Filled(12, 10, Pixel(10, 10, 10));
        Paste(screen, c.picture, 3, 2);
        const std::uint32_t p = At(screen, 3 + c.x, 2 + c.y);
        At(screen, 3 + c.x, 2 + c.y) = p ^ 0x800000;  // red moved by 128
        EXPECT_EQ(Search(c.picture, screen), "") << c.name;
    }
}

TEST(PictureRule, PictureWithoutForegroundIsComparedWholeAndStrictly) {
    // Corners agree, and every pixel shares a channel with the background.
    const std::uint32_t bg = Pixel(40, 40, 40, 255), a = Pixel(40, 200, 200, 255),
                        b = Pixel(200, 40, 200, 255), c = Pixel(200, 200, 40, 255);
    const BgrxImage picture = FromRows({{bg, a, bg}, {b, c, a}, {bg, b, bg}});
    const engine::PicturePattern pattern = engine::MakePicturePattern(picture, kTolerance);
    EXPECT_FALSE(pattern.hasBackground);
    EXPECT_EQ(pattern.boxWidth, 3);
    EXPECT_EQ(pattern.boxHeight, 3);

    EXPECT_EQ(Search(picture, Filled(6, 6, Pixel(255, 255, 255))), "") << "nothing like it";

    BgrxImage screen = Filled(6, 6, Pixel(255, 255, 255));
    Paste(screen, picture, 2, 1);
    EXPECT_EQ(Search(picture, screen), "2,1") << "a copy";

    // The background rule would let red rise without limit where the picture shows the
    // background's red; the strict rule does not.
    At(screen, 2, 1) = Pixel(200, 40, 40);
    EXPECT_EQ(Search(picture, screen), "") << "red beyond the tolerance";
}

TEST(PictureRule, TheRuleInForceFollowsTheBackground) {
    struct Case {
        int r, g, b;
        bool strict;
    } cases[] = {
        {60, 60, 60, false},  // red = green: background rule
        {0, 0, 0, false},     // black: red = green, so the background rule
        {60, 30, 0, true},    // red and green differ, blue 0: strict
        {60, 30, 10, false},  // blue not 0: background rule
        {30, 60, 0, true},
    };
    for (const Case& c : cases) {
        const std::uint32_t bg = Pixel(c.r, c.g, c.b, 255);
        // A 3 x 3 foreground ring, 95 above the background in every channel, whose centre
        // shows the background.
        const int ringR = c.r + 95, ringG = c.g + 95, ringB = c.b + 95;
        BgrxImage picture = Filled(5, 5, bg);
        for (int y = 1; y <= 3; ++y) {
            for (int x = 1; x <= 3; ++x) {
                if (x != 2 || y != 2)
                    At(picture, x, y) = Pixel(ringR, ringG, ringB, 255);
            }
        }
        const engine::PicturePattern pattern = engine::MakePicturePattern(picture, kTolerance);
        EXPECT_TRUE(pattern.hasBackground);
        EXPECT_EQ(pattern.rule == engine::PicturePattern::Rule::Strict, c.strict)
            << c.r << "," << c.g << "," << c.b;

        BgrxImage screen = Filled(9, 9, Pixel(250, 5, 250));
        Paste(screen, picture, 3, 2);
        EXPECT_EQ(Search(picture, screen), "4,3");

        At(screen, 5, 4) = Pixel(255, 255, 255);  // the centre far above the background
        EXPECT_EQ(Search(picture, screen), c.strict ? QString() : QStringLiteral("4,3"))
            << c.r << "," << c.g << "," << c.b << " raised";

        At(screen, 5, 4) = Pixel(c.r, c.g, c.b);
        At(screen, 4, 3) = Pixel(ringR + 89, ringG, ringB);  // foreground keeps its upper limit
        EXPECT_EQ(Search(picture, screen), "") << c.r << "," << c.g << "," << c.b;
    }
}

TEST(PictureRule, BackgroundChannelsHaveNoUpperLimitButKeepTheLowerOne) {
    // Background rule (grey background); the centre agrees with the background in red only.
    BgrxImage picture = Filled(5, 5, Pixel(200, 200, 200, 255));
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 3; ++x)
            At(picture, x, y) = Pixel(20, 20, 20, 255);
    }
    At(picture, 2, 2) = Pixel(200, 30, 30, 255);
    struct Case {
        std::uint32_t centre;
        bool found;
    } cases[] = {
        {Pixel(255, 30, 30), true},    // red: no upper limit
        {Pixel(200, 252, 30), false},  // green: 252 > 30 + 221
        {Pixel(111, 30, 30), false},   // red: 111 < 200 - 88
        {Pixel(112, 30, 30), true},
    };
    for (const Case& c : cases) {
        BgrxImage screen = Filled(7, 7, Pixel(250, 250, 250));
        Paste(screen, picture, 1, 1);
        At(screen, 3, 3) = c.centre;
        EXPECT_EQ(Search(picture, screen), c.found ? QStringLiteral("2,2") : QString());
    }
}

TEST(PictureRule, TheBoxStartsAtTheFirstForegroundPixelOfItsTopRow) {
    // White background; foreground at (3, 1), (1, 3) and (4, 3). The box runs from column 3
    // to 4 and row 1 to 3: the pixel at (1, 3) lies left of it and is not compared, and the
    // result names the box's first pixel.
    BgrxImage picture = Filled(6, 5, Pixel(255, 255, 255, 255));
    At(picture, 3, 1) = Pixel(10, 20, 30, 255);
    At(picture, 1, 3) = Pixel(10, 20, 30, 255);
    At(picture, 4, 3) = Pixel(10, 20, 30, 255);
    const engine::PicturePattern pattern = engine::MakePicturePattern(picture, kTolerance);
    EXPECT_EQ(pattern.boxX, 3);
    EXPECT_EQ(pattern.boxY, 1);
    EXPECT_EQ(pattern.boxWidth, 2);
    EXPECT_EQ(pattern.boxHeight, 3);

    BgrxImage screen = Filled(10, 8, Pixel(255, 255, 255));
    Paste(screen, picture, 2, 2);
    At(screen, 3, 5) = Pixel(255, 255, 255);  // the foreground pixel outside the box
    EXPECT_EQ(Search(picture, screen), "5,3");
}

TEST(PictureRule, ReservedByteIsNeverCompared) {
    const BgrxImage picture = PlainPicture();
    BgrxImage screen = Filled(8, 8, Pixel(0, 0, 0, 0x5a));
    Paste(screen, picture, 3, 3);
    for (std::uint32_t& p : screen.pixels)
        p = (p & 0xffffff) | 0x12000000;
    EXPECT_EQ(Search(picture, screen), "3,3");
}

}  // namespace

namespace {

using namespace searchtest;

TEST(ColourRule, FirstExactPixelInRowMajorOrder) {
    const std::uint32_t red = Pixel(255, 0, 0);
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> places;  // where the colour is put
        QString expected;
    } cases[] = {
        {"upper row wins", {{5, 2}, {1, 3}}, "5,2"},
        {"same row: left wins", {{37, 4}, {3, 4}}, "3,4"},
        {"past the vector steps", {{39, 6}}, "39,6"},
        {"first pixel", {{0, 0}, {20, 0}}, "0,0"},
        {"absent", {}, ""},
    };
    for (const Case& c : cases) {
        platform::BgrxImage image = Filled(40, 7, Pixel(254, 0, 0));  // one below in red
        At(image, 10, 1) = Pixel(255, 0, 1);                          // one above in blue
        for (auto [x, y] : c.places)
            At(image, x, y) = red | 0x7f000000;  // reserved byte set
        EXPECT_EQ(HitText(engine::FindColorInImage(image, {255, 0, 0})), c.expected) << c.name;
    }
    // A view of the first 30 columns of a wider image looks at nothing beyond them.
    platform::BgrxImage wide = Filled(40, 7, Pixel(254, 0, 0));
    At(wide, 35, 1) = red;
    At(wide, 29, 5) = red;
    const platform::PixelView view{wide.pixels.data(), 30, 7, 40};
    EXPECT_EQ(HitText(engine::FindColorInImage(view, {255, 0, 0})), "29,5");
}

}  // namespace
