/*
 * Tests WaitMs, which takes a length in milliseconds as text or as a number, and the time
 * command's "sleep", which calls it. A wait keeps the Qt event loop running: timers fire during
 * it, and a wait started from a timer inside another wait is nested, yet each must still last its
 * own length. Lengths that are not numbers throw ScriptError with a fixed tag at the start of the
 * reason.
 */
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

#include <QElapsedTimer>
#include <QTimer>

#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/script_error.h"
#include "engine/wait.h"

using namespace engine;

TEST(Wait, LastsAtLeastItsLength) {
    // Lengths are milliseconds: "2.5" must last at least 2,500,000 ns, so the fraction is kept,
    // and the blanks around " 30 " are accepted.
    const struct {
        const char* length;
        qint64 atLeastNs;
    } cases[] = {{"500", 500'000'000}, {"2.5", 2'500'000}, {" 30 ", 30'000'000}};
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        WaitMs(QString::fromUtf8(c.length));
        // Only a lower bound is checked, because scheduling can make any wait longer.
        EXPECT_GE(clock.nsecsElapsed(), c.atLeastNs) << c.length;
    }
}

TEST(Wait, ZeroOrLessReturnsAfterOnePassOfTheEventLoop) {
    for (const char* length : {"0", "-5"}) {
        bool handled = false;
        // A zero-delay timer queued before the wait can only run if the wait lets the event loop
        // process it, even for a length of 0 or less.
        QTimer::singleShot(0, [&] { handled = true; });
        WaitMs(QString::fromUtf8(length));
        EXPECT_TRUE(handled) << length;
    }
}

TEST(Wait, ALengthThatIsNoNumberFails) {
    // "5 ms" fails because a unit after the number is not part of the accepted number text.
    for (const char* length : {"abc", "", "5 ms"}) {
        try {
            WaitMs(QString::fromUtf8(length));
            ADD_FAILURE() << "no failure for " << length;
        } catch (const ScriptError& e) {
            EXPECT_TRUE(e.reason().startsWith(u"[clsWaitableTimer.Wait]")) << e.what();
        }
    }
}

TEST(Wait, NestedWaitsEachEndAfterTheirOwnLength) {
    // An inner wait that outlasts the outer one: the outer ends after the inner.
    QElapsedTimer clock;
    clock.start();
    qint64 innerStart = -1, innerEnd = -1;
    QTimer::singleShot(20, [&] {
        innerStart = clock.nsecsElapsed();
        WaitMs(400.0);
        innerEnd = clock.nsecsElapsed();
    });
    WaitMs(100.0);
    const qint64 outerEnd = clock.nsecsElapsed();
    ASSERT_GE(innerStart, 0);
    EXPECT_GE(innerEnd - innerStart, 400'000'000);
    // The outer wait cannot return while the inner one is still running inside it on the call
    // stack, so it ends no earlier than the inner one.
    EXPECT_GE(outerEnd, innerEnd);

    // A short inner wait: the outer still lasts its whole length.
    clock.restart();
    bool innerDone = false;
    QTimer::singleShot(10, [&] {
        WaitMs(30.0);
        innerDone = true;
    });
    WaitMs(200.0);
    EXPECT_TRUE(innerDone);
    EXPECT_GE(clock.nsecsElapsed(), 200'000'000);
}

TEST(Wait, TimeCommand) {
    EngineHost host;
    RunContext run(host);
    QElapsedTimer clock;
    clock.start();
    RunTimeCommand(run, QStringLiteral("sleep"), QStringLiteral("\"120\""));
    EXPECT_GE(clock.elapsed(), 120);
    // The length is the first ":" field; unquoted digits are empty, so the wait fails.
    EXPECT_THROW(RunTimeCommand(run, QStringLiteral("sleep"), QStringLiteral("500")), ScriptError);
    clock.restart();
    // Fields after the first are ignored, so "x" does not disturb the 60 ms sleep.
    RunTimeCommand(run, QStringLiteral("sleep"), QStringLiteral("\"60\":\"x\""));
    EXPECT_GE(clock.elapsed(), 60);
    // Any other sub-command does nothing (a sleep of "abc" would fail).
    EXPECT_NO_THROW(RunTimeCommand(run, QStringLiteral("Sleep"), QStringLiteral("\"abc\"")));
}
