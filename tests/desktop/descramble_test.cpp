// De-scrambling of the texts that keyboard.ensend pastes.
#include <gtest/gtest.h>

#include "engine/commands/keyboard.h"
#include "engine/script_error.h"
#include "tests/desktop/desktop_fixture.h"

namespace {

// A 30-character header with `k1` as its 11th and `k2` as its 27th character.
QString Header(QChar k1, QChar k2) {
    QString header(30, u'#');
    header[10] = k1;
    header[26] = k2;
    return header;
}

QString Xor(const QString& text, int key) {
    QString out;
    for (QChar c : text)
        out += QChar(char16_t((c.unicode() & 0xFF00) | ((c.unicode() & 0xFF) ^ key)));
    return out;
}

TEST(DescrambleTest, TheLowBytesAreXoredWithTheKey) {
    const QString plain = QStringLiteral("Hello, 世界! ÿ\u0100");
    const struct {
        QChar k1, k2;
        int key;
    } keys[] = {
        {u'5', u'7', 57}, {u'0', u'0', 0}, {u'9', u'9', 99}, {u'0', u'1', 1}, {u' ', u'5', 5}};
    for (const auto& k : keys) {
        EXPECT_EQ(engine::DescrambleText(Header(k.k1, k.k2) + Xor(plain, k.key)), plain) << k.key;
    }
}

TEST(DescrambleTest, ShortTexts) {
    // Exactly the header: an empty text.
    EXPECT_EQ(engine::DescrambleText(Header(u'4', u'2')), QString());
    // A header cut short after its 11th character has the one-digit key it reaches.
    EXPECT_EQ(engine::DescrambleText(QStringLiteral("0123456789712345")), QString());
}

TEST(DescrambleTest, AKeyThatIsNoNumberFromZeroTo255Fails) {
    const QString tail = QStringLiteral("abc");
    for (const QString& text : {QString(), QStringLiteral("short"), Header(u'x', u'1') + tail,
                                Header(u'-', u'1') + tail, Header(u'1', u'x') + tail}) {
        EXPECT_THROW(engine::DescrambleText(text), engine::ScriptError) << text.toStdString();
    }
}

}  // namespace
