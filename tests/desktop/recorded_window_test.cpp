// The window word and the os word's minimise-by-title on a recording desktop: which window
// each operation is sent to, how handles and positions are read, and what the queries give.
// No display is needed.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/recording_desktop.h"

namespace desktoptest {
namespace {

using testsupport::RecordingDesktop;

// Two windows: 42 at (100, 50) to (500, 350), and 77 with a title of several scripts.
RecordingDesktop TwoWindows() {
    RecordingDesktop desktop;
    desktop.windows = {
        {42, QStringLiteral("Window test"), {100, 50, 500, 350}, 4200},
        {77, QStringLiteral("Minimise Me 窗口"), {0, 0, 10, 20}, 7700},
    };
    return desktop;
}

TEST(RecordedWindowTest, GetReadsThePartsOfTheRectangle) {
    RecordingDesktop desktop = TwoWindows();
    const engine::Variables vars = RunScript(
        {
            QStringLiteral("window.get \"window_xy\",\"42\",\"xy\""),
            QStringLiteral("window.get \"window_left\",\"42\",\"left\""),
            QStringLiteral("window.get \"window_top\",\"42\",\"top\""),
            QStringLiteral("window.get \"window_right\",\"42\",\"right\""),
            QStringLiteral("window.get \"window_bottom\",\"42\",\"bottom\""),
            QStringLiteral("window.get \"window_width\",\"42\",\"width\""),
            QStringLiteral("window.get \"window_height\",\"42\",\"height\""),
            QStringLiteral("window.get \"window_size\",\"42\",\"size\""),
            QStringLiteral("window.get \"Window_xy\",\"42\",\"case\""),
            QStringLiteral("window.get \"window_xy\",\"42\""),  // no name: the empty name
            // Handle 0, a handle of no window, and what is no handle read as a zero rectangle.
            QStringLiteral("window.get \"window_xy\",\"0\",\"xy0\""),
            QStringLiteral("window.get \"window_width\",\"43\",\"w43\""),
            QStringLiteral("window.get \"window_height\",\"zzz\",\"hz\""),
            QStringLiteral("window.get \"window_right\",\"42.4\",\"r42\""),  // rounds to 42
        },
        desktop);
    EXPECT_EQ(vars.value(QStringLiteral("xy")), QStringLiteral("100:50"));
    EXPECT_EQ(vars.value(QStringLiteral("left")), QStringLiteral("100"));
    EXPECT_EQ(vars.value(QStringLiteral("top")), QStringLiteral("50"));
    EXPECT_EQ(vars.value(QStringLiteral("right")), QStringLiteral("500"));
    EXPECT_EQ(vars.value(QStringLiteral("bottom")), QStringLiteral("350"));
    EXPECT_EQ(vars.value(QStringLiteral("width")), QStringLiteral("400"));
    EXPECT_EQ(vars.value(QStringLiteral("height")), QStringLiteral("300"));
    EXPECT_FALSE(vars.contains(QStringLiteral("size")));
    EXPECT_FALSE(vars.contains(QStringLiteral("case")));
    EXPECT_EQ(vars.value(QString()), QStringLiteral("100:50"));
    EXPECT_EQ(vars.value(QStringLiteral("xy0")), QStringLiteral("0:0"));
    EXPECT_EQ(vars.value(QStringLiteral("w43")), QStringLiteral("0"));
    EXPECT_EQ(vars.value(QStringLiteral("hz")), QStringLiteral("0"));
    EXPECT_EQ(vars.value(QStringLiteral("r42")), QStringLiteral("500"));
    EXPECT_EQ(desktop.events, QStringList());
}

TEST(RecordedWindowTest, HandlesOfTheActiveWindowAndTheWindowUnderThePointer) {
    RecordingDesktop desktop = TwoWindows();
    desktop.active = 42;
    desktop.underPointer = 77;
    engine::Variables vars = RunScript(
        {
            QStringLiteral("window.get \"active_window\",\"a\""),
            QStringLiteral("window.get \"mouse_window\",\"m\""),
            QStringLiteral("window.get active_window,\"u\""),  // a bare word is no operation
            QStringLiteral("window.get \"Active_window\",\"c\""),
        },
        desktop);
    EXPECT_EQ(vars.value(QStringLiteral("a")), QStringLiteral("42"));
    EXPECT_EQ(vars.value(QStringLiteral("m")), QStringLiteral("77"));
    EXPECT_FALSE(vars.contains(QStringLiteral("u")));
    EXPECT_FALSE(vars.contains(QStringLiteral("c")));

    // Over the bare desktop; and an id beyond 31 bits is no window for a script.
    desktop.underPointer = 0;
    desktop.active = 0x80000000UL;
    vars = RunScript({QStringLiteral("window.get \"mouse_window\",\"m\""),
                      QStringLiteral("window.get \"active_window\",\"a\"")},
                     desktop);
    EXPECT_EQ(vars.value(QStringLiteral("m")), QStringLiteral("0"));
    EXPECT_EQ(vars.value(QStringLiteral("a")), QStringLiteral("0"));
}

TEST(RecordedWindowTest, SetSendsEachOperationToItsWindow) {
    struct Case {
        const char* statement;
        QStringList expected;
    } cases[] = {
        {"window.set \"active_window\",\"42\"", {"activate 42"}},
        {"window.set \"max_window\",\"42\"", {"maximize 42"}},
        {"window.set \"mix_window\",\"42\"", {"minimize 42"}},
        {"window.set \"hide_window\",\"42\"", {"hide 42"}},
        {"window.set \"show_window\",\"42\"", {"show 42"}},
        {"window.set \"close\",\"42\"", {"close 42"}},
        {"window.set \"min_window\",\"42\"", {}},  // no such operation
        {"window.set \"Max_window\",\"42\"", {}},
        {"window.Set \"max_window\",\"42\"", {}},
        {"window.set max_window,\"42\"", {}},  // a bare word is no operation
        // The position is read as two 32-bit numbers, each halving to even, a bad one as 0.
        {"window.set \"move_window\",\"42\",\"150:120\"", {"move 42 to 150,120"}},
        {"window.set \"move_window\",\"42\",\"0:0\"", {"move 42 to 0,0"}},
        {"window.set \"move_window\",\"42\",\"250.5:x\"", {"move 42 to 250,0"}},
        {"window.set \"move_window\",\"42\",\"-20:-30\"", {"move 42 to -20,-30"}},
        {"window.set \"move_window\",\"42\",\"40\"", {"move 42 to 40,40"}},  // one part: both
        {"window.set \"move_window\",\"42\"", {"move 42 to 0,0"}},  // no position: the corner
        {"window.set \"move_window\",\"42\",\"3000000000:5\"", {"move 42 to 0,5"}},
        // Whatever is no handle of a window is handle 0, and the operation still goes out:
        // the desktop does nothing with it.
        {"window.set \"close\",\"abc\"", {"close 0"}},
        {"window.set \"close\",abc", {"close 0"}},
        {"window.set \"close\"", {"close 0"}},
        {"window.set \"max_window\",\"0\"", {"maximize 0"}},
        {"window.set \"mix_window\",\"-5\"", {"minimize 0"}},
        {"window.set \"hide_window\",\"1\"", {"hide 1"}},
        {"window.set \"close\",\"99999999999\"", {"close 0"}},
    };
    for (const Case& c : cases) {
        RecordingDesktop desktop = TwoWindows();
        const engine::Variables vars = RunScript(
            {QString::fromUtf8(c.statement), QStringLiteral("set.after \"yes\"")}, desktop);
        EXPECT_EQ(desktop.events, c.expected) << c.statement;
        // Nothing of a window command fails the statement.
        EXPECT_EQ(vars.value(QStringLiteral("after")), QStringLiteral("yes")) << c.statement;
    }
}

TEST(RecordedWindowTest, AMovedWindowReadsItsNewPlaceAndAClosedOneReadsAsNone) {
    RecordingDesktop desktop = TwoWindows();
    const engine::Variables vars = RunScript(
        {
            QStringLiteral("window.set \"move_window\",\"42\",\"7:9\""),
            QStringLiteral("window.get \"window_xy\",\"42\",\"moved\""),
            QStringLiteral("window.get \"window_width\",\"42\",\"width\""),
            QStringLiteral("window.set \"close\",\"42\""),
            QStringLiteral("window.get \"window_xy\",\"42\",\"closed\""),
            // The handle is stale now: every operation goes out as before and the run goes on.
            QStringLiteral("window.set \"close\",\"42\""),
            QStringLiteral("window.set \"show_window\",\"42\""),
            QStringLiteral("set.after \"yes\""),
        },
        desktop);
    EXPECT_EQ(vars.value(QStringLiteral("moved")), QStringLiteral("7:9"));
    EXPECT_EQ(vars.value(QStringLiteral("width")), QStringLiteral("400"));
    EXPECT_EQ(vars.value(QStringLiteral("closed")), QStringLiteral("0:0"));
    EXPECT_EQ(vars.value(QStringLiteral("after")), QStringLiteral("yes"));
    EXPECT_EQ(desktop.events, (QStringList{"move 42 to 7,9", "close 42", "close 42", "show 42"}));
}

// The title is the raw argument text, quotes and all, found without regard to case.
TEST(RecordedWindowTest, OsMinimisesTheWindowWithThatTitle) {
    RecordingDesktop desktop = TwoWindows();
    desktop.windows << RecordingDesktop::Window{88, QStringLiteral("\"Quoted\""), {}, 8800};
    struct Case {
        const char* statement;
        QStringList expected;
    } cases[] = {
        {"os.窗口最小化 \"Minimise Me 窗口\"", {}},  // the quotes are no part of the title
        {"os.窗口最小化 Quoted", {}},
        {"os.窗口最小化 no such window", {}},
        {"os.窗口最小化", {}},
        {"os.窗口最小化 MINIMISE me 窗口", {"minimize 77"}},
        {"os.窗口最小化 Minimise Me 窗口", {"minimize 77"}},
        {"os.窗口最小化 \"quoted\"", {"minimize 88"}},
        {"os.窗口最小化 +?+(set.t)", {}},  // not evaluated
    };
    for (const Case& c : cases) {
        desktop.clearEvents();
        RunScript({QStringLiteral("set.t \"Window test\""), QString::fromUtf8(c.statement)},
                  desktop);
        EXPECT_EQ(desktop.events, c.expected) << c.statement;
    }
}

}  // namespace
}  // namespace desktoptest
