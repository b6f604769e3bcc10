// What the searches read: colour and tolerance texts, and picture files in every format the
// search takes, loaded as 32-bit RGB.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "engine/script_error.h"
#include "engine/search/colour_text.h"
#include "engine/search/picture_file.h"
#include "search_images.h"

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
        const engine::Rgb rgb = engine::ParseColourText(QString::fromLatin1(c.text), "test");
        EXPECT_EQ(rgb.r, c.r) << c.text;
        EXPECT_EQ(rgb.g, c.g) << c.text;
        EXPECT_EQ(rgb.b, c.b) << c.text;
    }
    for (const char* bad : {"", "12345", "1234567", "GG0000", " 00000", "0x1234", "#FF000"}) {
        EXPECT_THROW(engine::ParseColourText(QString::fromLatin1(bad), "test"), engine::ScriptError)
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

class PictureFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir_;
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
