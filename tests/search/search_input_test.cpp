// What the searches read: colour and tolerance texts, and picture files in every format the
// search takes, loaded as 32-bit RGB.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "cut_bmp.h"
#include "engine/host.h"
#include "engine/script_error.h"
#include "engine/search/colour_text.h"
#include "engine/search/find_pic.h"
#include "engine/search/picture_file.h"
#include "engine/search/whole_picture.h"
#include "search_images.h"
#include "tests/support/recording_desktop.h"

namespace {

using namespace searchtest;

TEST(ColourText, SixHexadecimalDigits) {
    struct Case {
        const char* text;
        int r, g, b;
    } good[] = {
        {"58DDFF", 88, 221, 255},
        {"ff0000", 255, 0, 0},
        {"aBcDeF", 0xab, 0xcd, 0xef},
        {"000000", 0, 0, 0},
    };
    for (const Case& c : good) {
        const engine::Rgb rgb = engine::ParseColourText(QString::fromLatin1(c.text));
        EXPECT_EQ(rgb.r, c.r) << c.text;
        EXPECT_EQ(rgb.g, c.g) << c.text;
        EXPECT_EQ(rgb.b, c.b) << c.text;
    }
    for (const char* bad : {"", "12345", "1234567", "GG0000", " 00000", "0x1234", "#FF000"}) {
        EXPECT_THROW(engine::ParseColourText(QString::fromLatin1(bad)), engine::ScriptError)
            << '"' << bad << '"';
    }
}

// A picture with red and blue in it, so that swapped channels show.
QImage Sample() {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 90));
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(5, 3, QColor(0, 0, 255));
    image.setPixelColor(2, 1, QColor(10, 200, 40));
    return image;
}

// The searches read the screen of a recording desktop: its size, and black pixels.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override { desktop_.screen = QSize(1600, 900); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir_;
    engine::EngineHost host_;
    testsupport::RecordingDesktop desktop_;
    engine::RunContext run{host_, desktop_};
};

TEST_F(PictureFiles, LosslessFormatsLoadExactly) {
    for (const char* format : {"bmp", "png", "ico"}) {
        const QString path = Path(QStringLiteral("sample.") + format);
        ASSERT_TRUE(Sample().save(path, format)) << format;
        const platform::BgrxImage picture = engine::LoadPicture(path);
        ASSERT_EQ(picture.width, 6) << format;
        ASSERT_EQ(picture.height, 4) << format;
        EXPECT_EQ(picture.at(0, 0) & 0xffffff, Pixel(255, 0, 0)) << format;
        EXPECT_EQ(picture.at(5, 3) & 0xffffff, Pixel(0, 0, 255)) << format;
        EXPECT_EQ(picture.at(2, 1) & 0xffffff, Pixel(10, 200, 40)) << format;
        EXPECT_EQ(picture.at(4, 2) & 0xffffff, Pixel(30, 60, 90)) << format;
    }
}

TEST_F(PictureFiles, JpegLoadsNearItsColours) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 20));
    const QString path = Path("flat.jpg");
    ASSERT_TRUE(image.save(path, "jpg", 100));
    const platform::BgrxImage picture = engine::LoadPicture(path);
    ASSERT_EQ(picture.width, 16);
    const std::uint32_t p = picture.at(8, 8);
    EXPECT_NEAR(static_cast<int>(p >> 16 & 255), 200, 4);
    EXPECT_NEAR(static_cast<int>(p >> 8 & 255), 40, 4);
    EXPECT_NEAR(static_cast<int>(p & 255), 20, 4);
}

// A two-frame GIF of 2 x 1 pixels, built by hand: the first frame is red and blue, the
// second green and green. Each frame's LZW data is the clear code, two colour indices and
// the end code, three bits each, packed from the low bit.
QByteArray TwoFrameGif() {
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex(
        "0200"
        "0100"
        "91"
        "00"
        "00");  // 2 x 1, 4-colour table
    gif += QByteArray::fromHex(
        "000000"
        "ff0000"
        "0000ff"
        "00ff00");
    const QByteArray descriptor = QByteArray::fromHex(
        "2c"
        "0000"
        "0000"
        "0200"
        "0100"
        "00");
    gif += descriptor + QByteArray::fromHex(
                            "02"
                            "02"
                            "8c0a"
                            "00");  // 4, 1, 2, 5
    gif += descriptor + QByteArray::fromHex(
                            "02"
                            "02"
                            "dc0a"
                            "00");  // 4, 3, 3, 5
    gif += QByteArray::fromHex("3b");
    return gif;
}

TEST_F(PictureFiles, GifGivesItsFirstFrame) {
    Write("two.gif", TwoFrameGif());
    const platform::BgrxImage picture = engine::LoadPicture(Path("two.gif"));
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 1);
    EXPECT_EQ(picture.at(0, 0) & 0xffffff, Pixel(255, 0, 0));
    EXPECT_EQ(picture.at(1, 0) & 0xffffff, Pixel(0, 0, 255));
}

TEST_F(PictureFiles, FileThatDoesNotDecodeFails) {
    Write("junk.png", "this is no picture at all");
    Write("empty.bmp", "");
    QByteArray cut;
    {
        Sample().save(Path("whole.png"), "png");
        QFile whole(Path("whole.png"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        cut = whole.readAll().left(30);
    }
    Write("cut.png", cut);
    for (const char* name : {"junk.png", "empty.bmp", "cut.png"}) {
        EXPECT_THROW(engine::LoadPicture(Path(name)), engine::ScriptError) << name;
    }
}

// A GIF of an 8-bit picture whose LZW data needs no compressor: 9-bit codes, each one pixel,
// with a clear code before the code table would outgrow 9 bits.
QByteArray UncompressedGif(const QImage& indexed) {
    QByteArray gif("GIF89a");
    const auto word = [&](int v) { gif.append(char(v & 255)).append(char(v >> 8)); };
    word(indexed.width());
    word(indexed.height());
    gif.append(char(0xF7)).append('\0').append('\0');  // a 256-colour table follows
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < indexed.colorCount() ? indexed.color(i) : 0;
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(indexed.width());
    word(indexed.height());
    gif.append('\0').append(char(8));
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            codes.append(char(bits & 255));
    };
    int run = 0;
    put(256);
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x, ++run) {
            if (run == 250) {
                put(256);
                run = 0;
            }
            put(indexed.pixelIndex(x, y));
        }
    }
    put(257);
    if (count)
        codes.append(char(bits & 255));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append('\0').append(char(0x3B));
    return gif;
}

// The same picture in every format the searches read most: 24- and 8-bit BMP, PNG, plain
// and progressive JPEG, GIF.
std::vector<std::pair<QString, QByteArray>> PictureFilesOfAGradient() {
    QImage image(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, (x * y) & 255));
    }
    const auto encoded = [](const QImage& picture, const char* format, bool progressive) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setProgressiveScanWrite(progressive);
        writer.write(picture);
        return bytes;
    };
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    return {
        {QStringLiteral("p24.bmp"), encoded(image, "bmp", false)},
        {QStringLiteral("p8.bmp"), encoded(indexed, "bmp", false)},
        {QStringLiteral("p.png"), encoded(image, "png", false)},
        {QStringLiteral("p.jpg"), encoded(image, "jpg", false)},
        {QStringLiteral("progressive.jpg"), encoded(image, "jpg", true)},
        {QStringLiteral("p.gif"), UncompressedGif(indexed)},
    };
}

TEST_F(PictureFiles, PicturesCutShortFailEveryTimeTheSameWay) {
    // Cut anywhere, a picture is never made up: six loads of the same file, like six
    // searches, give the same failure; and os.find_pic fails before any search.
    for (const auto& [name, bytes] : PictureFilesOfAGradient()) {
        ASSERT_GT(bytes.size(), 1000) << name.toStdString();
        Write(name, bytes);
        const platform::BgrxImage whole = engine::LoadPicture(Path(name));
        EXPECT_EQ(whole.width, 200) << name.toStdString();
        EXPECT_EQ(whole.height, 150) << name.toStdString();
        for (const double kept : {0.999, 0.9, 0.5, 0.2}) {
            const QString cut = QStringLiteral("cut-") + name;
            Write(cut, bytes.left(qsizetype(bytes.size() * kept)));
            for (int round = 0; round < 6; ++round) {
                try {
                    engine::LoadPicture(Path(cut));
                    ADD_FAILURE() << name.toStdString() << " cut to " << kept << " loads";
                } catch (const engine::ScriptError& e) {
                    EXPECT_TRUE(e.reason().startsWith(
                        QStringLiteral("The picture %1 cannot be read").arg(Path(cut))))
                        << e.what();
                }
            }
            EXPECT_THROW(
                engine::FindPictureOnScreen(run, 0, 0, 10, 10, Path(cut), QStringLiteral("58DDFF")),
                engine::ScriptError)
                << name.toStdString() << " cut to " << kept;
        }
    }
    EXPECT_EQ(desktop_.events, QStringList());  // the screen was never read
}

// A picture wider or higher than the screen fails the statement from its header's size,
// before it is decoded: a valid PNG of 8000 x 4000 (seconds to decode) and a cut BMP that
// claims that size, whatever rectangle they are looked for in. The reason names the sizes.
// A picture that fits the screen is decoded as before, also for a smaller rectangle (its
// box may still fit there): a cut one fails as damaged.
TEST_F(PictureFiles, PicturesLargerThanTheScreenAreRefusedFromTheirHeader) {
    const int screenWidth = desktop_.screen->width();
    const int screenHeight = desktop_.screen->height();
    QImage mono(8000, 4000, QImage::Format_Mono);
    mono.fill(0);
    mono.setPixel(4000, 2000, 1);
    ASSERT_TRUE(mono.save(Path("large.png"), "png"));
    Write("cut-large.bmp", CutBmp(8000, 4000));
    Write("cut-small.bmp", CutBmp(200, 150));
    ASSERT_TRUE(Sample().save(Path("sample.png"), "png"));  // 6 x 4
    const auto larger = [&](const char* name) {
        return QStringLiteral(
                   "The picture %1 is 8000 x 4000 pixels, larger than the screen %2 x %3")
            .arg(Path(name))
            .arg(screenWidth)
            .arg(screenHeight);
    };
    const QString damaged =
        QStringLiteral("The picture %1 cannot be read: the file is damaged or cut short")
            .arg(Path("cut-small.bmp"));
    const struct {
        const char* name;
        int w, h;
        QString reason;
    } refused[] = {
        {"large.png", screenWidth, screenHeight, larger("large.png")},
        {"large.png", 100, 100, larger("large.png")},
        {"cut-large.bmp", screenWidth, screenHeight, larger("cut-large.bmp")},
        {"cut-small.bmp", 199, 150, damaged},
        {"cut-small.bmp", 200, 150, damaged},
    };
    for (const auto& c : refused) {
        try {
            engine::FindPictureOnScreen(run, 0, 0, c.w, c.h, Path(c.name),
                                        QStringLiteral("58DDFF"));
            ADD_FAILURE() << c.name << " is looked for in " << c.w << " x " << c.h;
        } catch (const engine::ScriptError& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.name << " in " << c.w << " x " << c.h;
        }
    }
    EXPECT_EQ(desktop_.events, QStringList());
    // A picture that fits the screen is searched in a smaller rectangle without failing.
    EXPECT_NO_THROW(
        engine::FindPictureOnScreen(run, 0, 0, 5, 4, Path("sample.png"), QStringLiteral("000000")));
    EXPECT_EQ(desktop_.events, QStringList{QStringLiteral("grab 0,0 5x4")});
    // As wide and as high as the bound is not larger; one pixel more is.
    EXPECT_EQ(engine::LoadPicture(Path("sample.png"), QSize(6, 4)).width, 6);
    EXPECT_THROW(engine::LoadPicture(Path("sample.png"), QSize(5, 4)), engine::ScriptError);
    EXPECT_THROW(engine::LoadPicture(Path("sample.png"), QSize(6, 3)), engine::ScriptError);
}

TEST(WholePicture, StreamWalksFindTheirEnd) {
    const auto pictures = PictureFilesOfAGradient();
    const auto bytesOf = [&](const char* name) {
        for (const auto& [file, bytes] : pictures) {
            if (file == QLatin1String(name))
                return bytes;
        }
        return QByteArray();
    };
    for (const char* name : {"p.jpg", "progressive.jpg"}) {
        const QByteArray jpeg = bytesOf(name);
        EXPECT_TRUE(engine::JpegIsWhole(jpeg)) << name;
        EXPECT_TRUE(engine::JpegIsWhole(jpeg + "trailing bytes")) << name;
        EXPECT_FALSE(engine::JpegIsWhole(jpeg.chopped(2))) << name;  // no end marker
        EXPECT_FALSE(engine::JpegIsWhole(jpeg.left(jpeg.size() / 2))) << name;
        EXPECT_FALSE(engine::JpegIsWhole(jpeg.left(100))) << name;  // inside the tables
    }
    EXPECT_FALSE(engine::JpegIsWhole(bytesOf("p.png")));

    const QByteArray gif = bytesOf("p.gif");
    EXPECT_TRUE(engine::GifFirstImageIsWhole(gif));
    EXPECT_TRUE(engine::GifFirstImageIsWhole(gif.chopped(1)));   // the trailer is not read
    EXPECT_FALSE(engine::GifFirstImageIsWhole(gif.chopped(2)));  // the last sub-block's end
    EXPECT_FALSE(engine::GifFirstImageIsWhole(gif.left(800)));   // inside the colour table
    // Two frames: the first whole is enough, as only the first is read.
    const QByteArray two = TwoFrameGif();
    EXPECT_TRUE(engine::GifFirstImageIsWhole(two));
    EXPECT_TRUE(engine::GifFirstImageIsWhole(two.chopped(4)));
    EXPECT_FALSE(engine::GifFirstImageIsWhole(two.left(30)));
}

TEST_F(PictureFiles, WhatCountsAsAnExistingPicture) {
    Write("ok.bmp", "x");
    Write(".hidden.bmp", "x");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.bmp"));
    ASSERT_TRUE(QFile::link(Path("ok.bmp"), Path("link.bmp")));
    EXPECT_TRUE(engine::PictureFileExists(Path("ok.bmp")));
    EXPECT_TRUE(engine::PictureFileExists(Path("link.bmp")));
    EXPECT_FALSE(engine::PictureFileExists(Path("missing.bmp")));
    EXPECT_FALSE(engine::PictureFileExists(Path(".hidden.bmp")));
    EXPECT_FALSE(engine::PictureFileExists(Path("folder.bmp")));
}

}  // namespace
