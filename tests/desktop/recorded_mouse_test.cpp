// The mouse word's logic on a recording desktop: where the pointer goes, which button
// events are sent in what order, and how long a button is held. No display is needed.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/recording_desktop.h"

namespace desktoptest {
namespace {

using testsupport::RecordingDesktop;

QStringList Repeat(const QStringList& pattern, int times) {
    QStringList out;
    for (int i = 0; i < times; ++i)
        out += pattern;
    return out;
}

QString Moved(int x, int y) {
    return QStringLiteral("move to %1,%2").arg(x).arg(y);
}

// A left click where the pointer is.
QStringList Click(int x, int y) {
    return {QStringLiteral("press left at %1,%2").arg(x).arg(y),
            QStringLiteral("release left at %1,%2").arg(x).arg(y)};
}

TEST(RecordedMouseTest, MoveAndOffsetPlaceThePointer) {
    struct Case {
        const char* statement;
        QPoint start;
        QPoint expected;
    } cases[] = {
        {"mouse.move \"300:200\"", {10, 10}, {300, 200}},
        {"mouse.move \"300\"", {10, 10}, {300, 300}},  // one part serves both
        {"mouse.move", {20, 30}, {20, 30}},
        {"mouse.move bare", {20, 30}, {20, 30}},  // evaluates to empty
        {"mouse.move \"x:5\"", {20, 30}, {20, 30}},
        {"mouse.move \"40000:5\"", {20, 30}, {20, 30}},              // outside the 16-bit range
        {"mouse.move \"-32768:32767\"", {20, 30}, {-32768, 32767}},  // the range's ends
        {"mouse.move \"10.5:11.5\"", {0, 0}, {10, 12}},              // halves to the even neighbour
        {"mouse.offset \"10.5:-3.5\"", {100, 100}, {110, 96}},
        {"mouse.offset \"11.5:0.5\"", {100, 100}, {112, 100}},
        {"mouse.offset \"-7\"", {100, 100}, {93, 93}},
        {"mouse.offset", {100, 100}, {100, 100}},
        {"mouse.offset \"1:0\"", {32767, 0}, {32767, 0}},  // the sum leaves the range
        {"mouse.offset \"-1:0\"", {-32768, 5}, {-32768, 5}},
        {"mouse.after_offset \"100:100\",\"5:-5\",\"move\"", {0, 0}, {105, 95}},
        {"mouse.after_offset \"100:100\",\"5:-5\",\"\"", {0, 0}, {105, 95}},
        {"mouse.after_offset \"100:100\",\"5:5\",\"pos\"", {7, 8}, {7, 8}},
        {"mouse.after_offset \"100:x\",\"5:5\",\"move\"", {7, 8}, {7, 8}},
        {"mouse.after_offset \"32767:0\",\"1:0\",\"move\"", {7, 8}, {7, 8}},  // sum overflows
        {"mouse.after_offset \"-32768:0\",\"-1:0\",\"move\"", {7, 8}, {7, 8}},
        {"mouse.after_offset \"32767:0\",\"-1:0\",\"move\"", {7, 8}, {32766, 0}},
        {"mouse.Move \"300:200\"", {7, 8}, {7, 8}},  // sub-commands are case-sensitive
    };
    for (const Case& c : cases) {
        RecordingDesktop desktop;
        desktop.pointer = c.start;
        RunScript({QString::fromUtf8(c.statement)}, desktop);
        EXPECT_EQ(desktop.pointer, c.expected) << c.statement;
        // The pointer is placed once, or not at all: no button is touched.
        const QStringList expected = c.expected == c.start
                                         ? QStringList()
                                         : QStringList{Moved(c.expected.x(), c.expected.y())};
        EXPECT_EQ(desktop.events, expected) << c.statement;
    }
}

TEST(RecordedMouseTest, PositionIsReadIntoVariables) {
    RecordingDesktop desktop;
    desktop.pointer = {123, 45};
    const engine::Variables vars = RunScript(
        {
            QStringLiteral("mouse.get_xy \"p\""),
            QStringLiteral("mouse.get_x \"x\""),
            QStringLiteral("mouse.get_y \"y\""),
            QStringLiteral("set.q mouse.xy"),
            QStringLiteral("mouse.after_offset \"100:100\",\"5:5\",\"pos\""),
            QStringLiteral("mouse.after_offset set.p,\"-23:5\",\"back\""),
        },
        desktop);
    EXPECT_EQ(vars.value(QStringLiteral("p")), QStringLiteral("123:45"));
    EXPECT_EQ(vars.value(QStringLiteral("x")), QStringLiteral("123"));
    EXPECT_EQ(vars.value(QStringLiteral("y")), QStringLiteral("45"));
    EXPECT_EQ(vars.value(QStringLiteral("q")), QStringLiteral("123:45"));
    EXPECT_EQ(vars.value(QStringLiteral("pos")), QStringLiteral("105:105"));
    EXPECT_EQ(vars.value(QStringLiteral("back")), QStringLiteral("100:50"));
    EXPECT_EQ(desktop.events, QStringList());  // reading moves nothing

    // Negative positions (a screen left of or above the first) read as they are.
    desktop.pointer = {-5, -1};
    EXPECT_EQ(RunScript({QStringLiteral("set.q mouse.xy")}, desktop).value(QStringLiteral("q")),
              QStringLiteral("-5:-1"));
}

TEST(RecordedMouseTest, ButtonsActAtThePointer) {
    const QStringList right = {QStringLiteral("press right at 400,300"),
                               QStringLiteral("release right at 400,300")};
    struct Case {
        const char* statement;
        QStringList expected;
    } cases[] = {
        {"mouse.click \"100:100\"", Click(400, 300)},  // the argument is ignored
        {"mouse.d_click", Repeat(Click(400, 300), 2)},
        {"mouse.r_click", right},
        {"mouse.l_down", {QStringLiteral("press left at 400,300")}},
        {"mouse.l_up", {QStringLiteral("release left at 400,300")}},
        {"mouse.r_down", {QStringLiteral("press right at 400,300")}},
        {"mouse.r_up", {QStringLiteral("release right at 400,300")}},
        {"mouse.after_offset \"100:100\",\"5:-5\",\"r_click\"", right},  // does not move
        {"mouse.after_offset \"300:200\",\"20:-10\",\"click\"",
         QStringList{Moved(320, 190)} + Click(320, 190)},
        {"mouse.after_offset \"300:200\",\"30:40\",\"d_click\"",
         QStringList{Moved(330, 240)} + Repeat(Click(330, 240), 2)},
        {"mouse.Click", {}},
        {"mouse.middle", {}},
    };
    for (const Case& c : cases) {
        RecordingDesktop desktop;
        desktop.pointer = {400, 300};
        RunScript({QString::fromUtf8(c.statement)}, desktop);
        EXPECT_EQ(desktop.events, c.expected) << c.statement;
    }
}

// The waits between the events: a click holds its button 200 ms and waits 200 ms after it;
// a double click's two clicks are close together.
TEST(RecordedMouseTest, ClicksHoldTheirButtonForTheirWaits) {
    RecordingDesktop desktop;
    RunScript({QStringLiteral("mouse.click"), QStringLiteral("mouse.r_click")}, desktop);
    ASSERT_EQ(desktop.events.size(), 4);
    EXPECT_GE(desktop.times[1] - desktop.times[0], 200);  // left down, 200 ms, up
    EXPECT_GE(desktop.times[2] - desktop.times[1], 200);  // 200 ms after it

    desktop.clearEvents();
    RunScript({QStringLiteral("mouse.d_click"), QStringLiteral("mouse.r_click")}, desktop);
    ASSERT_EQ(desktop.events.size(), 6);
    EXPECT_GE(desktop.times[2] - desktop.times[1], 10);   // the gap between the two clicks
    EXPECT_GE(desktop.times[4] - desktop.times[3], 100);  // the wait after them
}

TEST(RecordedMouseTest, DragsPressAtTheStartAndReleaseAtTheEnd) {
    struct Case {
        const char* statement;
        QStringList expected;
    } cases[] = {
        {"mouse.drag_to \"250:200\",\"100:50\"",
         {Moved(250, 200), QStringLiteral("press left at 250,200"), Moved(350, 250),
          QStringLiteral("release left at 350,250")}},
        {"mouse.drag \"260:210\",\"500:400\"",
         {Moved(260, 210), QStringLiteral("press left at 260,210"), Moved(500, 400),
          QStringLiteral("release left at 500,400")}},
        {"mouse.drag_to \"-10:32767\",\"-5:-1\"",
         {Moved(-10, 32767), QStringLiteral("press left at -10,32767"), Moved(-15, 32766),
          QStringLiteral("release left at -15,32766")}},
        // Every number is converted before the first event: nothing moves, nothing is sent.
        {"mouse.drag \"250:200\",\"x:5\"", {}},
        {"mouse.drag \"x:200\",\"5:5\"", {}},
        {"mouse.drag_to \"250:200\",\"32767:0\"", {}},
        {"mouse.drag_to \"32767:0\",\"1:0\"", {}},
    };
    for (const Case& c : cases) {
        RecordingDesktop desktop;
        desktop.pointer = {400, 300};
        RunScript({QString::fromUtf8(c.statement)}, desktop);
        EXPECT_EQ(desktop.events, c.expected) << c.statement;
        if (desktop.events.size() == 4) {
            for (int i = 1; i < 4; ++i)  // 200 ms before each step after the first
                EXPECT_GE(desktop.times[i] - desktop.times[i - 1], 200) << c.statement;
        }
    }
}

TEST(RecordedMouseTest, WhileClickRepeatsItsAction) {
    struct Case {
        const char* statement;
        QStringList expected;
        int atLeastMs;
    } cases[] = {
        {"mouse.while_click \"3\",\"click\",\"0\"", Repeat(Click(400, 300), 3), 1200},
        {"mouse.while_click \"2\",\"d_click\",\"0\"", Repeat(Click(400, 300), 4), 200},
        {"mouse.while_click \"1\",\"click\",\"300\"", Click(400, 300), 700},
        {"mouse.while_click \"0\",\"click\",\"500\"", {}, 0},
        {"mouse.while_click \"-4\",\"click\",\"500\"", {}, 0},
        {"mouse.while_click \"2\",\"tap\",\"100\"", {}, 200},  // no click, but the waits
        {"mouse.while_click \"2.5\",\"click\",\"0\"", Repeat(Click(400, 300), 2), 800},
        {"mouse.while_click \"x\",\"click\",\"0\"", {}, 0},
        {"mouse.while_click \"40000\",\"click\",\"0\"", {}, 0},  // outside the 16-bit range
        {"mouse.while_click \"2\",\"click\"", {}, 0},  // a missing field fails the statement
    };
    for (const Case& c : cases) {
        RecordingDesktop desktop;
        desktop.pointer = {400, 300};
        QElapsedTimer clock;
        clock.start();
        RunScript({QString::fromUtf8(c.statement)}, desktop);
        EXPECT_GE(clock.elapsed(), c.atLeastMs) << c.statement;
        EXPECT_EQ(desktop.events, c.expected) << c.statement;
    }
}

}  // namespace
}  // namespace desktoptest
