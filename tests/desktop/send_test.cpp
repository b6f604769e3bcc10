// The paste of keyboard.send and keyboard.ensend into a real text field, with the
// clipboard owned by other programs (xclip) before and during the paste.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include "platform/clipboard.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

// A scrambled text as `keyboard.ensend` reads it: a 30-character header whose 11th and
// 27th characters are the two digits of the key, then each character's low byte XOR key.
QString Scramble(const QString& plain, int key) {
    QString header(30, u'h');
    header[10] = QChar(u'0' + key / 10);
    header[26] = QChar(u'0' + key % 10);
    QString out = header;
    for (QChar c : plain)
        out += QChar(char16_t((c.unicode() & 0xFF00) | ((c.unicode() & 0xFF) ^ key)));
    return out;
}

class SendTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearClipboard();
        ASSERT_TRUE(window.open({QStringLiteral("--text")}));
        ASSERT_TRUE(window.focus());
    }
    // Runs the statement and returns what the (empty) text field holds once the paste has
    // changed it.
    QString pasted(const QString& statement) {
        window.clearLines();
        RunScript({QStringLiteral("set.v \"1\""), statement});
        window.waitForLine(
            [](const QString& line) { return line.startsWith(u"text ") && line.size() > 5; },
            10000);
        return FieldText(window);
    }
    // Empties the field, and waits until it says so: its report must not be taken for the
    // next paste's.
    void clearField() {
        const bool hadText = !FieldText(window).isEmpty();
        window.clearLines();
        RunScript({QStringLiteral("keyboard.hotkey \"ctrl\",\"a\""),
                   QStringLiteral("keyboard.key \"backspace\"")});
        if (hadText) {
            window.waitForLine(
                [](const QString& line) { return line == u"text " || line == u"text"; }, 10000);
        }
    }
    TestWindow window;
};

TEST_F(SendTest, PastesTextAndPutsTheOtherProgramsTextBack) {
    Peer owner;
    ASSERT_TRUE(OfferClipboard(owner, "copied before"));
    struct Case {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"keyboard.send \"Hello, world\"", "Hello, world"},
        {"keyboard.send \"你好，世界 ☃\"", "你好，世界 ☃"},
        {"keyboard.send \"a:b\"", "a:b"},    // one quoted text may hold ":"
        {"keyboard.send \"x\":\"y\"", "x"},  // otherwise field 0 of ":" is pasted
        {"keyboard.send +?+ and +?++(set.v)", "1 and 1"},
    };
    for (const Case& c : cases) {
        clearField();
        EXPECT_EQ(pasted(QString::fromUtf8(c.statement)), QString::fromUtf8(c.expected))
            << c.statement;
        EXPECT_EQ(ReadClipboard(), QByteArray("copied before")) << c.statement;
    }
}

TEST_F(SendTest, AnEmptyClipboardIsEmptyAfterwards) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(pasted(QStringLiteral("keyboard.send \"Hello\"")), QStringLiteral("Hello"));
    EXPECT_GE(clock.elapsed(), 300);  // three waits of 100 ms
    EXPECT_EQ(ReadClipboard(), QByteArray());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(SendTest, EveryFormatOnTheClipboardComesBack) {
    const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
        "1f15c4890000000d49444154789c6360f8cf000001010100184dd8b30000000049454e44ae426082");
    Peer owner;
    ASSERT_TRUE(OfferClipboard(owner, png, QStringLiteral("image/png")));
    EXPECT_EQ(pasted(QStringLiteral("keyboard.send \"over a picture\"")),
              QStringLiteral("over a picture"));
    EXPECT_EQ(ReadClipboard(QStringLiteral("image/png")), png);

    Peer files;
    const QByteArray uris = "file:///tmp/one.txt\r\nfile:///tmp/two.txt\r\n";
    ASSERT_TRUE(OfferClipboard(files, uris, QStringLiteral("text/uri-list")));
    clearField();
    EXPECT_EQ(pasted(QStringLiteral("keyboard.send \"over files\"")), QStringLiteral("over files"));
    EXPECT_EQ(ReadClipboard(QStringLiteral("text/uri-list")), uris);
}

// A program that copies while the paste is under way keeps its copy: only the pasted text
// itself is replaced by what was saved.
TEST_F(SendTest, ACopyMadeDuringThePasteStays) {
    Peer before;
    ASSERT_TRUE(OfferClipboard(before, "copied before"));
    Peer during;
    bool copied = false;
    QClipboard* board = QGuiApplication::clipboard();
    const auto connection = QObject::connect(board, &QClipboard::dataChanged, [&] {
        if (copied || board->text() != u"pasted")
            return;
        copied = true;
        OfferClipboard(during, "copied during the paste");
    });
    pasted(QStringLiteral("keyboard.send \"pasted\""));
    QObject::disconnect(connection);
    EXPECT_TRUE(copied);
    EXPECT_EQ(ReadClipboard(), QByteArray("copied during the paste"));
}

TEST_F(SendTest, EnsendPastesTheDescrambledText) {
    Peer owner;
    ASSERT_TRUE(OfferClipboard(owner, "copied before"));
    const QString scrambled = Scramble(QStringLiteral("Secret 密码!"), 57);
    EXPECT_EQ(pasted(QStringLiteral("keyboard.ensend \"%1\"").arg(scrambled)),
              QStringLiteral("Secret 密码!"));
    EXPECT_EQ(ReadClipboard(), QByteArray("copied before"));

    // A key that is no number fails the statement before the clipboard is touched.
    clearField();
    Peer second;
    ASSERT_TRUE(OfferClipboard(second, "copied again"));
    QString bad = scrambled;
    bad[10] = u'x';
    window.clearLines();
    RunScript({QStringLiteral("keyboard.ensend \"%1\"").arg(bad)});
    Settle(200);
    EXPECT_EQ(FieldText(window), QString());
    EXPECT_TRUE(second.running());  // xclip still owns the clipboard: nobody took it
    EXPECT_EQ(ReadClipboard(), QByteArray("copied again"));
}

}  // namespace
}  // namespace desktoptest
