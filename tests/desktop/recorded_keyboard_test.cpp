// The keyboard word's logic on a recording desktop: which keys go down and up, in what
// order, and the waits between them. No display is needed.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/recording_desktop.h"

namespace desktoptest {
namespace {

using testsupport::RecordingDesktop;

// The recorded key events as "+name" for a key going down and "-name" for a key coming up;
// names for the virtual-key codes these tests use.
QStringList Keys(const RecordingDesktop& desktop) {
    const QHash<int, QString> names = {
        {8, QStringLiteral("backspace")}, {9, QStringLiteral("tab")},
        {13, QStringLiteral("enter")},    {16, QStringLiteral("shift")},
        {17, QStringLiteral("ctrl")},     {18, QStringLiteral("alt")},
        {27, QStringLiteral("esc")},      {37, QStringLiteral("left")},
        {116, QStringLiteral("f5")},
    };
    QStringList out;
    for (const QString& event : desktop.events) {
        const bool down = event.startsWith(u"key down ");
        if (!down && !event.startsWith(u"key up ")) {
            out << event;
            continue;
        }
        const int code = event.section(u' ', 2).toInt();
        const QString name = code >= 'A' && code <= 'Z' ? QString(QChar(code)).toLower()
                                                        : names.value(code, QString::number(code));
        out << (down ? QStringLiteral("+") : QStringLiteral("-")) + name;
    }
    return out;
}

TEST(RecordedKeyboardTest, StatementsSendTheirKeysInOrder) {
    struct Case {
        const char* statement;
        QStringList expected;
    } cases[] = {
        // A chord: every key down, then every key up in the same order.
        {"keyboard.hotkey \"ctrl\",\"shift\",\"esc\"",
         {"+ctrl", "+shift", "+esc", "-ctrl", "-shift", "-esc"}},
        {"keyboard.hotkey \"CTRL\",\"C\"", {"+ctrl", "+c", "-ctrl", "-c"}},
        {"keyboard.hotkey \"alt\"", {"+alt", "-alt"}},
        {"keyboard.hotkey \"a\",\"a\"", {"+a", "+a", "-a", "-a"}},  // as listed, twice
        {"keyboard.key \"a\",\"b\",\"enter\"", {"+a", "-a", "+b", "-b", "+enter", "-enter"}},
        {"keyboard.key \"Tab\",\"LEFT\",\"F5\"", {"+tab", "-tab", "+left", "-left", "+f5", "-f5"}},
        {"keyboard.key \"backspace\":\"x\"", {"+backspace", "-backspace"}},
        // Names outside the table, and unquoted names, give code 0, which has no key: the
        // desktop is sent it and sends nothing.
        {"keyboard.key a,b", {"+0", "-0", "+0", "-0"}},
        {"keyboard.key \"nosuch\",\"a\",\"1\",\" \"",
         {"+0", "-0", "+a", "-a", "+0", "-0", "+0", "-0"}},
        {"keyboard.hotkey \"nosuch\",\"shift\"", {"+0", "+shift", "-0", "-shift"}},
        {"keyboard.key_down \"esc\"", {"+esc"}},
        {"keyboard.key_up \"esc\"", {"-esc"}},
        {"keyboard.key_down \"Esc\":\"x\"", {"+esc"}},  // field 0 of ":" names the key
        {"keyboard.Key \"a\"", {}},                     // sub-commands are case-sensitive
        {"keyboard.press \"a\"", {}},
    };
    for (const Case& c : cases) {
        RecordingDesktop desktop;
        RunScript({QString::fromUtf8(c.statement)}, desktop);
        EXPECT_EQ(Keys(desktop), c.expected) << c.statement;
    }
}

TEST(RecordedKeyboardTest, KeysAreTappedTenMillisecondsApart) {
    RecordingDesktop desktop;
    RunScript({QStringLiteral("keyboard.key \"a\",\"b\",\"c\"")}, desktop);
    ASSERT_EQ(desktop.events.size(), 6);
    EXPECT_GE(desktop.times[2] - desktop.times[1], 10);
    EXPECT_GE(desktop.times[4] - desktop.times[3], 10);
}

// An item that cannot be evaluated fails the whole chord before any key goes down, so no
// key is left held.
TEST(RecordedKeyboardTest, AFailingHotkeyItemSendsNothing) {
    for (const char* statement :
         {"keyboard.hotkey \"shift\",x)", "keyboard.hotkey \"shift\",\"", "keyboard.hotkey x)"}) {
        RecordingDesktop desktop;
        RunScript({QString::fromUtf8(statement), QStringLiteral("keyboard.key \"a\"")}, desktop);
        EXPECT_EQ(Keys(desktop), (QStringList{"+a", "-a"})) << statement;
    }
}

TEST(RecordedKeyboardTest, KeyDownAndUpLeaveTheKeyHeldBetweenThem) {
    RecordingDesktop desktop;
    RunScript({QStringLiteral("keyboard.key_down \"shift\""), QStringLiteral("keyboard.key \"a\""),
               QStringLiteral("keyboard.key_up \"shift\""), QStringLiteral("keyboard.key \"b\"")},
              desktop);
    EXPECT_EQ(Keys(desktop), (QStringList{"+shift", "+a", "-a", "-shift", "+b", "-b"}));
}

}  // namespace
}  // namespace desktoptest
