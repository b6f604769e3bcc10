// The window word on test windows, checked against the X server: client geometry from
// xwininfo, the frame extents and states openbox sets from xprop. What the word sends to
// which window, and how it reads handles, positions and rectangle parts, is tested on a
// recording desktop (recorded_window_test.cpp).
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/program_folder_fixture.h"

#include <X11/Xlib.h>

namespace desktoptest {
namespace {

// These are frame edges in root pixels, with right and bottom one past the frame. For example, a
// client at 300,200 of size 400x300 with extents left 1, right 1, top 20, bottom 1 gives 299,180
// to 701,501.
struct Outer {
    int left, top, right, bottom;
};

// The outer rectangle as the server and the window manager report it.
Outer ServerOuter(unsigned long id) {
    const Geometry g = ClientGeometry(id);
    const QList<int> e = FrameExtents(id);  // left, right, top, bottom
    // The client corner minus the left and top extents gives the frame's corner. The client size
    // plus the right and bottom extents gives its far edges.
    return {g.x - e[0], g.y - e[2], g.x + g.width + e[1], g.y + g.height + e[3]};
}

// This polls `done` every 20 ms, letting events settle in between. It gives up with false once the
// timeout has passed. `done` is always checked at least once.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        Settle(20);
    }
    return true;
}

// This builds a script line that stores the window's decimal id in h, so that later statements can
// pass `set.h` as the handle.
QString Handle(const TestWindow& w) {
    return QStringLiteral("set.h \"%1\"").arg(w.id());
}

// Before each test, the fixture opens a 400x300 client at 300,200 and waits until openbox reports
// a top extent above 0, that is, until the window is framed. Without that wait, ServerOuter could
// read zero extents and give the client's rectangle instead of the frame's.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.open({QStringLiteral("--rect"), QStringLiteral("300,200,400,300"),
                                 QStringLiteral("--title"), QStringLiteral("Window test")}));
        ASSERT_TRUE(WaitUntil([&] { return FrameExtents(window.id())[2] > 0; }));
    }
    // Runs statements after `set.h` holds the window's handle.
    engine::Variables run(QStringList lines) {
        // The handle line must come first so that `set.h` holds the id when the statements run.
        lines.prepend(Handle(window));
        return RunScript(lines);
    }
    TestWindow window;
};

// The word's rectangle is expected to include the frame: it should match ServerOuter, not the
// client geometry. With the 1, 1, 20, 1 extents above, width is 402 and height is 322.
TEST_F(WindowTest, GetReadsTheOuterRectangleWithTheFrame) {
    const Outer o = ServerOuter(window.id());
    const QList<int> extents = FrameExtents(window.id());
    ASSERT_GT(extents[2], 0) << "openbox reports a title bar";
    const engine::Variables vars = run({
        QStringLiteral("window.get \"window_xy\",set.h,\"xy\""),
        QStringLiteral("window.get \"window_left\",set.h,\"left\""),
        QStringLiteral("window.get \"window_top\",set.h,\"top\""),
        QStringLiteral("window.get \"window_right\",set.h,\"right\""),
        QStringLiteral("window.get \"window_bottom\",set.h,\"bottom\""),
        QStringLiteral("window.get \"window_width\",set.h,\"width\""),
        QStringLiteral("window.get \"window_height\",set.h,\"height\""),
    });
    EXPECT_EQ(vars.value(QStringLiteral("xy")), QStringLiteral("%1:%2").arg(o.left).arg(o.top));
    EXPECT_EQ(vars.value(QStringLiteral("left")), QString::number(o.left));
    EXPECT_EQ(vars.value(QStringLiteral("top")), QString::number(o.top));
    EXPECT_EQ(vars.value(QStringLiteral("right")), QString::number(o.right));
    EXPECT_EQ(vars.value(QStringLiteral("bottom")), QString::number(o.bottom));
    EXPECT_EQ(vars.value(QStringLiteral("width")), QString::number(400 + extents[0] + extents[1]));
    EXPECT_EQ(vars.value(QStringLiteral("height")), QString::number(300 + extents[2] + extents[3]));
}

// The cursor is moved to 500,350, which lies inside the client's 300..700 by 200..500 area, so the
// window under the cursor is the focused test window. The second point is meant to be off every
// window, where the word gives "0".
TEST_F(WindowTest, HandlesOfTheActiveWindowAndTheWindowUnderTheCursor) {
    ASSERT_TRUE(window.focus());
    RunAndRead(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("350")});
    engine::Variables vars = run({
        QStringLiteral("window.get \"active_window\",\"a\""),
        QStringLiteral("window.get \"mouse_window\",\"m\""),
    });
    EXPECT_EQ(vars.value(QStringLiteral("a")), window.idText());
    EXPECT_EQ(vars.value(QStringLiteral("m")), window.idText());

    RunAndRead(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("1900"), QStringLiteral("1060")});
    vars = run({QStringLiteral("window.get \"mouse_window\",\"m\"")});
    EXPECT_EQ(vars.value(QStringLiteral("m")), QStringLiteral("0"));  // the bare desktop
}

// The move sets the frame's outer corner, not the client's. A single number such as "40" is used
// for both left and top. Each move is checked against ServerOuter and must leave the client size
// unchanged.
TEST_F(WindowTest, MoveKeepsTheSize) {
    const Geometry before = ClientGeometry(window.id());
    struct Case {
        const char* statement;
        int left, top;
    } cases[] = {
        {"window.set \"move_window\",set.h,\"150:120\"", 150, 120},
        {"window.set \"move_window\",set.h,\"0:0\"", 0, 0},
        {"window.set \"move_window\",set.h,\"40\"", 40, 40},
    };
    for (const Case& c : cases) {
        run({QString::fromUtf8(c.statement)});
        EXPECT_TRUE(WaitUntil([&] {
            const Outer o = ServerOuter(window.id());
            return o.left == c.left && o.top == c.top;
        })) << c.statement;
        const Geometry now = ClientGeometry(window.id());
        EXPECT_EQ(now.width, before.width) << c.statement;
        EXPECT_EQ(now.height, before.height) << c.statement;
    }
}

// The window is first moved to a known frame corner. `window_xy` is read in the same run right
// after the hide, while the window is hidden, and must still give that corner. After the show, all
// four frame edges must be back where they were.
TEST_F(WindowTest, HideAndShowKeepPlaceAndSize) {
    run({QStringLiteral("window.set \"move_window\",set.h,\"500:400\"")});
    ASSERT_TRUE(WaitUntil([&] { return ServerOuter(window.id()).left == 500; }));
    const Outer before = ServerOuter(window.id());

    const engine::Variables vars = run({QStringLiteral("window.set \"hide_window\",set.h"),
                                        QStringLiteral("window.get \"window_xy\",set.h,\"xy\"")});
    EXPECT_TRUE(WaitUntil([&] { return !ClientGeometry(window.id()).viewable; }));
    EXPECT_EQ(vars.value(QStringLiteral("xy")), QStringLiteral("500:400"));

    run({QStringLiteral("window.set \"show_window\",set.h")});
    EXPECT_TRUE(WaitUntil([&] {
        const Outer o = ServerOuter(window.id());
        return ClientGeometry(window.id()).viewable && o.left == before.left &&
               o.top == before.top && o.right == before.right && o.bottom == before.bottom;
    })) << ServerOuter(window.id()).left
        << "," << ServerOuter(window.id()).top << " " << ServerOuter(window.id()).right << ","
        << ServerOuter(window.id()).bottom << " before " << before.left << "," << before.top << " "
        << before.right << "," << before.bottom;
}

// Asks the window manager to add (or remove) states of a window, as a pager does.
void ChangeStates(unsigned long id, bool add, std::initializer_list<const char*> names) {
    // The function opens its own display connection for the one message and closes it at the end.
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    // In `_NET_WM_STATE` requests, 1 adds the states and 0 removes them.
    event.xclient.data.l[0] = add ? 1 : 0;
    // The state atoms go into slots 1 and 2, so each call carries at most two names.
    int slot = 1;
    for (const char* name : names)
        event.xclient.data.l[slot++] = static_cast<long>(XInternAtom(d, name, False));
    event.xclient.data.l[3] = 2;  // from a pager
    // The client message goes to the root window with these masks, because that is where the
    // window manager listens for state requests.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    // Closing the display flushes the queued request to the server.
    XCloseDisplay(d);
}

// A maximised window that stays above the others comes back from hiding maximised, above
// the others, at its place and size; restored afterwards, it has its normal size again.
TEST_F(WindowTest, HideAndShowKeepTheWindowsStates) {
    // The window is maximised through the word, while "above" is added as a pager would add it.
    // The wait then requires both states and a right edge of 1920.
    run({QStringLiteral("window.set \"max_window\",set.h")});
    ChangeStates(window.id(), true, {"_NET_WM_STATE_ABOVE"});
    auto states = [&] { return Property(window.id(), QStringLiteral("_NET_WM_STATE")); };
    auto kept = [&] {
        const QString now = states();
        return now.contains(u"_NET_WM_STATE_MAXIMIZED_VERT") &&
               now.contains(u"_NET_WM_STATE_MAXIMIZED_HORZ") &&
               now.contains(u"_NET_WM_STATE_ABOVE");
    };
    ASSERT_TRUE(WaitUntil([&] { return kept() && ServerOuter(window.id()).right == 1920; }))
        << states().toStdString();
    const Outer before = ServerOuter(window.id());

    run({QStringLiteral("window.set \"hide_window\",set.h")});
    ASSERT_TRUE(WaitUntil([&] { return !ClientGeometry(window.id()).viewable; }));
    run({QStringLiteral("window.set \"show_window\",set.h")});
    EXPECT_TRUE(WaitUntil([&] {
        const Outer o = ServerOuter(window.id());
        return ClientGeometry(window.id()).viewable && kept() && o.left == before.left &&
               o.top == before.top && o.right == before.right && o.bottom == before.bottom;
    })) << states().toStdString()
        << " " << ServerOuter(window.id()).left << "," << ServerOuter(window.id()).top << " "
        << ServerOuter(window.id()).right << "," << ServerOuter(window.id()).bottom;

    // Removing only the maximised states must bring the client back to its original 400x300.
    ChangeStates(window.id(), false,
                 {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
    EXPECT_TRUE(WaitUntil([&] {
        const Geometry g = ClientGeometry(window.id());
        return g.width == 400 && g.height == 300;
    })) << ClientGeometry(window.id()).width
        << "x" << ClientGeometry(window.id()).height;
}

// A window hidden by one script-mode process of the program and shown by another comes back
// as it was: in its state (maximised, full-screen, minimised or none), at its place and size;
// while it is hidden, a third program reads the rectangle it had. Undone afterwards, each
// state gives the window its normal size back, and its normal place where the window manager
// did not place it: openbox keeps the client's corner, not the frame's, as the normal place
// of a window that is maximised or full-screen when it is mapped.
TEST(WindowAcrossProgramsTest, HideAndShowInSeparateProgramsKeepStatePlaceAndSize) {
    // `tarnevik_one` is copied into a temporary folder. For each step, `runInProgram` writes a
    // fresh step.wf containing the handle line and one statement, runs a separate process with a
    // 30-second limit, and expects it to finish with exit code 0.
    testsupport::TempProgramFolder folder;
    folder.copyProgram(QStringLiteral("tarnevik_one"));
    // Runs the statement on the window in a tarnevik_one of its own, which ends after it.
    auto runInProgram = [&](const TestWindow& w, const QString& statement) {
        const QString script =
            folder.writeScript(QStringLiteral("step.wf"), {Handle(w), statement});
        const testsupport::ProgramResult result =
            testsupport::RunProgram(folder.file(QStringLiteral("tarnevik_one")), {script}, 30000);
        EXPECT_TRUE(result.finished && result.exitCode == 0)
            << statement.toStdString() << result.err.toStdString();
    };
    auto wmState = [](const TestWindow& w) { return Property(w.id(), QStringLiteral("WM_STATE")); };
    auto states = [](const TestWindow& w) {
        return Property(w.id(), QStringLiteral("_NET_WM_STATE"));
    };
    auto sameOuter = [](const Outer& a, const Outer& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    auto print = [](const Outer& o) {
        return QStringLiteral("%1,%2 %3,%4")
            .arg(o.left)
            .arg(o.top)
            .arg(o.right)
            .arg(o.bottom)
            .toStdString();
    };

    // Each case pairs a way into a state with a check for it and a way back out. placedByManager
    // turns off the comparisons with the normal place where openbox decides the frame's position.
    struct Case {
        const char* name;
        std::function<void(TestWindow&)> enter;     // puts the window into the state
        std::function<bool(const TestWindow&)> in;  // the window is in the state
        std::function<void(TestWindow&)> leave;     // undoes the state
        bool placedByManager;                       // maximised or full-screen
    };
    const auto maximised = [&](const TestWindow& w) {
        return states(w).contains(u"_NET_WM_STATE_MAXIMIZED_VERT") &&
               states(w).contains(u"_NET_WM_STATE_MAXIMIZED_HORZ") &&
               ServerOuter(w.id()).right == 1920 && ClientGeometry(w.id()).viewable;
    };
    const auto fullScreen = [&](const TestWindow& w) {
        const Outer o = ServerOuter(w.id());
        return states(w).contains(u"_NET_WM_STATE_FULLSCREEN") && o.left == 0 && o.top == 0 &&
               o.right == 1920 && o.bottom == 1080 && ClientGeometry(w.id()).viewable;
    };
    const Case cases[] = {
        {"none", [](TestWindow&) {},
         [&](const TestWindow& w) {
             return ClientGeometry(w.id()).viewable && wmState(w).contains(u"Normal");
         },
         [](TestWindow&) {}, false},
        {"maximised",
         [&](TestWindow& w) { runInProgram(w, QStringLiteral("window.set \"max_window\",set.h")); },
         maximised,
         [](TestWindow& w) {
             ChangeStates(w.id(), false,
                          {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
         },
         true},
        {"full-screen",
         [](TestWindow& w) { ChangeStates(w.id(), true, {"_NET_WM_STATE_FULLSCREEN"}); },
         fullScreen,
         [](TestWindow& w) { ChangeStates(w.id(), false, {"_NET_WM_STATE_FULLSCREEN"}); }, true},
        {"minimised",
         [&](TestWindow& w) { runInProgram(w, QStringLiteral("window.set \"mix_window\",set.h")); },
         // Minimised, and gone from the screen once the manager's animation is over.
         [&](const TestWindow& w) {
             return wmState(w).contains(u"Iconic") && !ClientGeometry(w.id()).viewable;
         },
         [&](TestWindow& w) {
             runInProgram(w, QStringLiteral("window.set \"active_window\",set.h"));
         },
         false},
    };

    // Every case gets a fresh window, moved to 530:410 and recorded as its normal place before it
    // enters the state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow window;
        ASSERT_TRUE(window.open({QStringLiteral("--rect"), QStringLiteral("300,200,400,300")}));
        ASSERT_TRUE(WaitUntil([&] { return FrameExtents(window.id())[2] > 0; }));
        // Away from where the window manager would place a window of its own accord.
        runInProgram(window, QStringLiteral("window.set \"move_window\",set.h,\"530:410\""));
        ASSERT_TRUE(WaitUntil([&] { return ServerOuter(window.id()).left == 530; }));
        const Outer normal = ServerOuter(window.id());
        c.enter(window);
        // A minimised window has its place again once openbox's iconify animation is over.
        ASSERT_TRUE(WaitUntil([&] {
            // For maximised and full-screen windows, openbox sets the place, so only the state is
            // awaited. The other cases must also be back at the normal place.
            return c.in(window) &&
                   (c.placedByManager || sameOuter(ServerOuter(window.id()), normal));
        })) << states(window).toStdString();
        const Outer before = ServerOuter(window.id());

        runInProgram(window, QStringLiteral("window.set \"hide_window\",set.h"));
        // While the window is hidden, WM_STATE must be neither Iconic nor Normal. This tells
        // hiding apart from minimising.
        ASSERT_TRUE(WaitUntil([&] {
            const QString state = wmState(window);
            return !ClientGeometry(window.id()).viewable && !state.contains(u"Iconic") &&
                   !state.contains(u"Normal");
        })) << wmState(window).toStdString();
        // This process reads the rectangle with its own run, while the window is hidden by a
        // program that has already ended. The result must be the frame corner from before the
        // hide.
        const engine::Variables vars =
            RunScript({Handle(window), QStringLiteral("window.get \"window_xy\",set.h,\"xy\"")});
        EXPECT_EQ(vars.value(QStringLiteral("xy")),
                  QStringLiteral("%1:%2").arg(before.left).arg(before.top));

        runInProgram(window, QStringLiteral("window.set \"show_window\",set.h"));
        EXPECT_TRUE(WaitUntil([&] {
            return c.in(window) && sameOuter(ServerOuter(window.id()), before);
        })) << states(window).toStdString()
            << wmState(window).toStdString() << print(ServerOuter(window.id())) << " before "
            << print(before);

        c.leave(window);
        // Leaving the state must give back the 400x300 client and the Normal state. The normal
        // place is checked only where the manager did not place the window.
        EXPECT_TRUE(WaitUntil([&] {
            const Geometry g = ClientGeometry(window.id());
            return g.viewable && g.width == 400 && g.height == 300 &&
                   wmState(window).contains(u"Normal") &&
                   (c.placedByManager || sameOuter(ServerOuter(window.id()), normal));
        })) << print(ServerOuter(window.id()))
            << " normal " << print(normal);
    }
}

// The steps run in order: minimise (WM_STATE Iconic), activate (Normal and active), then maximise.
// Maximising is checked both by the two states and by a frame spanning 0 to 1920.
TEST_F(WindowTest, MinimiseMaximiseAndActivate) {
    run({QStringLiteral("window.set \"mix_window\",set.h")});
    EXPECT_TRUE(WaitUntil(
        [&] { return Property(window.id(), QStringLiteral("WM_STATE")).contains(u"Iconic"); }));

    run({QStringLiteral("window.set \"active_window\",set.h")});
    EXPECT_TRUE(WaitUntil([&] {
        return Property(window.id(), QStringLiteral("WM_STATE")).contains(u"Normal") &&
               ActiveWindowId() == window.id();
    }));

    run({QStringLiteral("window.set \"max_window\",set.h")});
    EXPECT_TRUE(WaitUntil([&] {
        const QString state = Property(window.id(), QStringLiteral("_NET_WM_STATE"));
        return state.contains(u"_NET_WM_STATE_MAXIMIZED_VERT") &&
               state.contains(u"_NET_WM_STATE_MAXIMIZED_HORZ");
    }));
    EXPECT_TRUE(WaitUntil([&] {
        const Outer o = ServerOuter(window.id());
        return o.left == 0 && o.right == 1920;
    }));
}

// The second window takes focus first, so `active_window` has to move activation back to the
// fixture's window.
TEST_F(WindowTest, ActivateBringsAnotherWindowToTheFront) {
    TestWindow other;
    ASSERT_TRUE(other.open({QStringLiteral("--rect"), QStringLiteral("350,250,300,200")}));
    ASSERT_TRUE(other.focus());
    run({QStringLiteral("window.set \"active_window\",set.h")});
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindowId() == window.id(); }));
}

// `close` must end the window's program within 3 s, while the script goes on to `set.after`.
// Afterwards every operation on the stale handle must leave the run going, and the gets must read
// 0:0 and 0.
TEST_F(WindowTest, CloseEndsTheWindowsProgram) {
    const engine::Variables vars = run({
        QStringLiteral("window.get \"window_width\",set.h,\"w\""),
        QStringLiteral("window.set \"close\",set.h"),
        QStringLiteral("set.after \"yes\""),
    });
    EXPECT_TRUE(window.waitForExit(3000));
    EXPECT_EQ(vars.value(QStringLiteral("after")), QStringLiteral("yes"));

    // The handle is stale now: every operation acts as on handle 0 and the run goes on.
    const engine::Variables stale = run({
        QStringLiteral("window.set \"max_window\",set.h"),
        QStringLiteral("window.set \"hide_window\",set.h"),
        QStringLiteral("window.set \"show_window\",set.h"),
        QStringLiteral("window.set \"mix_window\",set.h"),
        QStringLiteral("window.set \"move_window\",set.h,\"5:5\""),
        QStringLiteral("window.set \"active_window\",set.h"),
        QStringLiteral("window.set \"close\",set.h"),
        QStringLiteral("window.get \"window_xy\",set.h,\"xy\""),
        QStringLiteral("window.get \"window_width\",set.h,\"w\""),
        QStringLiteral("set.after \"yes\""),
    });
    EXPECT_EQ(stale.value(QStringLiteral("xy")), QStringLiteral("0:0"));
    EXPECT_EQ(stale.value(QStringLiteral("w")), QStringLiteral("0"));
    EXPECT_EQ(stale.value(QStringLiteral("after")), QStringLiteral("yes"));
}

// The handles tried are non-numeric, unquoted, missing, 0, negative, 1 and oversized. None of them
// may stop the run, and the gets must give 0:0 and 0. After 300 ms, the focused test window must
// still be running, viewable and Normal.
TEST_F(WindowTest, BadHandlesDoNothing) {
    ASSERT_TRUE(window.focus());
    const engine::Variables vars = RunScript({
        QStringLiteral("window.set \"close\",\"abc\""),
        QStringLiteral("window.set \"close\",abc"),
        QStringLiteral("window.set \"close\""),
        QStringLiteral("window.set \"max_window\",\"0\""),
        QStringLiteral("window.set \"mix_window\",\"-5\""),
        QStringLiteral("window.set \"hide_window\",\"1\""),
        QStringLiteral("window.get \"window_xy\",\"0\",\"xy\""),
        QStringLiteral("window.get \"window_height\",\"zzz\",\"h\""),
        QStringLiteral("window.set \"close\",\"99999999999\""),
        QStringLiteral("set.after \"yes\""),
    });
    EXPECT_EQ(vars.value(QStringLiteral("xy")), QStringLiteral("0:0"));
    EXPECT_EQ(vars.value(QStringLiteral("h")), QStringLiteral("0"));
    EXPECT_EQ(vars.value(QStringLiteral("after")), QStringLiteral("yes"));
    Settle(300);
    EXPECT_TRUE(window.running());
    EXPECT_TRUE(ClientGeometry(window.id()).viewable);
    EXPECT_TRUE(Property(window.id(), QStringLiteral("WM_STATE")).contains(u"Normal"));
}

// A window that does not take WM_DELETE_WINDOW is destroyed.
TEST(WindowCloseTest, AWindowWithoutTheDeleteProtocolIsDestroyed) {
    // A bare Xlib window is created with no WM_PROTOCOLS, so it cannot receive a delete request.
    // `close` therefore has to destroy it.
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 200, 100, 0, 0, 0);
    XStoreName(d, w, "No delete protocol");
    XMapWindow(d, w);
    XSync(d, False);
    ASSERT_TRUE(WaitUntil([&] { return ClientGeometry(w).viewable; }));
    // The handle is the window's decimal id, passed as a quoted string.
    RunScript({QStringLiteral("window.set \"close\",\"%1\"").arg(w)});
    // The check is made right after the run, without waiting.
    EXPECT_FALSE(WindowExists(w));
    XCloseDisplay(d);
}

}  // namespace
}  // namespace desktoptest
