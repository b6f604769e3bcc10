#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringDecoder>

#include "engine/net/bytes_to_text.h"
#include "engine/net/is_utf8.h"
#include "tests/support/qt_print.h"

namespace {

struct Case {
    const char* hex;
    bool utf8;
    const char16_t* text;  // what BytesToText gives; null where the decoder's repair of a
                           // broken tail is not the point
};

// Bodies as bytes: the byte-order mark, the 3-byte minimum, cut and four-byte sequences,
// over-long forms, and GB2312/GBK text.
const Case kCases[] = {
    {"", false, u""},
    {"c3a9", false, u"\u8305"},      // valid UTF-8 "é", but only two bytes
    {"616263", false, u"abc"},       // ASCII only: read as GB2312, same text
    {"efbbbf", true, u""},           // the mark alone
    {"efbbbf616263", true, u"abc"},  // the mark is dropped
    {"efbbbfd6d0", true, nullptr},   // the mark decides whatever follows
    {"61c3a9", true, u"a\u00e9"},
    {"e4b8ad", true, u"\u4e2d"},
    {"616161616161616161c3a9", true, u"aaaaaaaaa\u00e9"},  // past an 8-byte ASCII run
    {"c08061", true, nullptr},                             // over-long form passes
    {"616263c3", false, nullptr},                          // a two-byte lead cut at the end
    {"61616161616161616161c3", false, nullptr},            // the same after an ASCII run
    {"61e4b8", false, nullptr},                            // a three-byte lead cut at the end
    {"e4b84141", false, u"\u6d93AA"},                      // bad third byte
    {"c34141", false, u"\u8081A"},                         // bad second byte
    {"f09f988061", false,
     u"\u9983\u69be"
     "a"},                                           // four-byte sequence
    {"d6d0cec4", false, u"\u4e2d\u6587"},            // GB2312 "中文"
    {"d6ece946bbf9", false, u"\u6731\u9555\u57fa"},  // GBK-only letter in the middle
};

TEST(IsUtf8, TableOfBodies) {
    for (const Case& c : kCases) {
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        EXPECT_EQ(engine::IsUtf8(bytes), c.utf8) << c.hex;
        if (c.text) {
            EXPECT_EQ(engine::BytesToText(bytes), QString::fromUtf16(c.text)) << c.hex;
        }
    }
}

}  // namespace

namespace {

// What BytesToText must give, the plain way: UTF-8 when IsUtf8 says so, else GB18030.
QString Reference(const QByteArray& bytes) {
    if (engine::IsUtf8(bytes))
        return QStringDecoder(QStringDecoder::Utf8).decode(bytes);
    return QStringDecoder("GB18030").decode(bytes);
}

// Random bodies built from pieces that meet every branch of the decoding: ASCII runs,
// two- and three-byte letters, the byte-order mark, four-byte, over-long and surrogate
// sequences, stray continuation bytes and GBK letters.
QByteArray RandomBody(QRandomGenerator& random, qsizetype size, int brokenOneIn) {
    static const QByteArray kGood[] = {"abcdefghijklmnopqrstuvwxyz0123456789 <p>\r\n",
                                       "x",
                                       "\xC3\xA9",
                                       "\xD0\x96",
                                       "\xE4\xB8\xAD\xE6\x96\x87",
                                       "\xE0\xA4\xA4",
                                       "\xED\x9F\xBF",
                                       "\xEF\xBB\xBF"};
    static const QByteArray kBroken[] = {
        "\xF0\x9F\x98\x80", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\x80", "\xC3", "\xD6\xD0"};
    QByteArray body;
    while (body.size() < size) {
        if (brokenOneIn > 0 && random.bounded(brokenOneIn) == 0) {
            body += kBroken[random.bounded(int(std::size(kBroken)))];
        } else {
            body += kGood[random.bounded(int(std::size(kGood)))];
        }
    }
    return body;
}

TEST(BytesToText, AgreesWithThePlainDecoding) {
    QRandomGenerator random(20240611);
    for (int round = 0; round < 20000; ++round) {
        const QByteArray body = RandomBody(random, random.bounded(1, 200), round % 3 ? 40 : 0);
        ASSERT_EQ(engine::BytesToText(body), Reference(body)) << body.toHex().constData();
    }
}

TEST(BytesToText, LargeBodiesDecodedInStretches) {
    QRandomGenerator random(7);
    for (int broken : {0, 0, 2000000}) {
        const QByteArray body = RandomBody(random, 9 << 20, broken);
        EXPECT_TRUE(engine::BytesToText(body) == Reference(body)) << "broken one in " << broken;
    }
    // A stretch boundary inside a run of continuation bytes.
    QByteArray stray = RandomBody(random, 9 << 20, 0);
    stray.replace(stray.size() / 2, 8, QByteArray(8, '\x80'));
    EXPECT_TRUE(engine::BytesToText(stray) == Reference(stray));
}

}  // namespace
