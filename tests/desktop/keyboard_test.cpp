// The key events the X11 desktop sends for the keyboard word, as the focused test window
// receives them. Which keys a statement sends, in what order and with what waits, is
// tested on a recording desktop (recorded_keyboard_test.cpp).
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

QString Name(unsigned long keysym) {
    switch (keysym) {
        case XK_Control_L:
            return QStringLiteral("ctrl");
        case XK_Shift_L:
            return QStringLiteral("shift");
        case XK_Escape:
            return QStringLiteral("esc");
        case XK_Return:
            return QStringLiteral("enter");
        case XK_Tab:
            return QStringLiteral("tab");
        case XK_Left:
            return QStringLiteral("left");
        case XK_F5:
            return QStringLiteral("f5");
        default:
            if (keysym >= XK_a && keysym <= XK_z)
                return QString(QChar(char16_t(keysym)));
            if (keysym >= XK_A && keysym <= XK_Z)
                return QString(QChar(char16_t(keysym))).toLower();
            return QStringLiteral("0x%1").arg(keysym, 0, 16);
    }
}

// "+name" for a key going down, "-name" for a key coming up.
QStringList Keys(const Peer& window) {
    QStringList out;
    for (const KeyEvent& e : KeyEvents(window))
        out << (e.kind == u"keydown" ? QStringLiteral("+") : QStringLiteral("-")) + Name(e.keysym);
    return out;
}

QString TypedText(const Peer& window) {
    QString text;
    for (const KeyEvent& e : KeyEvents(window))
        if (e.kind == u"keydown")
            text += e.text;
    return text;
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.open());
        ASSERT_TRUE(window.focus());
    }
    // The key events that reached the window: waited for until `count` came (a loaded
    // machine may take its time), then a little longer for any beyond them.
    QStringList keysReaching(qsizetype count) {
        if (count > 0)
            window.waitForLine([&](const QString&) { return Keys(window).size() >= count; }, 10000);
        Settle(150);
        return Keys(window);
    }
    QStringList keysAfter(const QStringList& script, const QStringList& expected) {
        window.clearLines();
        RunScript(script);
        return keysReaching(expected.size());
    }
    TestWindow window;
};

TEST_F(KeyboardTest, KeysReachTheFocusedWindowInOrder) {
    struct Case {
        const char* statement;
        QStringList expected;
    } cases[] = {
        {"keyboard.hotkey \"ctrl\",\"shift\",\"esc\"",
         {"+ctrl", "+shift", "+esc", "-ctrl", "-shift", "-esc"}},
        {"keyboard.key \"a\",\"b\",\"enter\"", {"+a", "-a", "+b", "-b", "+enter", "-enter"}},
        {"keyboard.key \"Tab\",\"LEFT\",\"F5\"", {"+tab", "-tab", "+left", "-left", "+f5", "-f5"}},
        // A name outside the table gives code 0, for which no key goes to the server.
        {"keyboard.key \"nosuch\",\"a\"", {"+a", "-a"}},
        {"keyboard.key_down \"esc\"", {"+esc"}},
        {"keyboard.key_up \"esc\"", {"-esc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysAfter({QString::fromUtf8(c.statement)}, c.expected), c.expected)
            << c.statement;
}

TEST_F(KeyboardTest, ShiftHeldDownTypesCapitals) {
    window.clearLines();
    RunScript({QStringLiteral("keyboard.key_down \"shift\""), QStringLiteral("keyboard.key \"a\""),
               QStringLiteral("keyboard.key_up \"shift\""), QStringLiteral("keyboard.key \"b\"")});
    keysReaching(6);
    EXPECT_EQ(TypedText(window), QStringLiteral("Ab"));
}

}  // namespace
}  // namespace desktoptest
