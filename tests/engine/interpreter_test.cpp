#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

#include "engine/commands/commands.h"

#include "engine/interpreter.h"
#include "engine/script_error.h"
#include "engine/variables.h"
#include "tests/engine/engine_fixture.h"

using namespace engine;
using enginetest::Call;
using enginetest::Calls;
using enginetest::EngineTest;

namespace {

class Interpreter : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RecordAllHandlers();
    }

    // The sub-commands that reached the mouse handler, in order.
    static QStringList MouseSubs() {
        QStringList subs;
        for (const Call& call : Calls()) {
            if (call.word == u"mouse")
                subs << call.sub;
        }
        return subs;
    }
};

// The set handler is the real one in loop tests: loops must carry variables from pass to
// pass.
void RealSet(const QString& sub, const QString& args) {
    RunSetCommand(sub, args);
}

}  // namespace

TEST_F(Interpreter, SplitsEachLineIntoWordSubCommandAndArguments) {
    const struct {
        const char* line;
        std::vector<Call> calls;
    } cases[] = {
        {"mouse.click", {{"mouse", "click", ""}}},
        {"mouse.move \"1:2\"", {{"mouse", "move", "\"1:2\""}}},
        {"mouse.move a b  c", {{"mouse", "move", "a b  c"}}},
        {"mouse.move  x", {{"mouse", "move", " x"}}},  // two blanks: args begin with one
        {"mouse.move ", {{"mouse", "move", ""}}},      // trailing blank: empty args
        {"keyboard.b.c x", {{"keyboard", "b", "x"}}},  // further pieces are ignored
        {"mouse", {{"mouse", "", ""}}},                // no dot: empty sub-command
        {"mouse.", {{"mouse", "", ""}}},
        {"text.x \"a_,_b\",c", {{"text", "x", "\"atarnevik_dou_b\",c"}}},
        {"print.html x", {{"print", "html", "x"}}},
        {"Mouse.click", {}},      // words are case-sensitive
        {" mouse.click", {}},     // a leading blank keeps the whole line
        {"mouse\t.click x", {}},  // a tab is no blank
        {"//mouse.click", {}},
        {"", {}},
        {"a.b.c x", {}},
    };
    for (const auto& c : cases) {
        Calls().clear();
        RunScript({QString::fromUtf8(c.line)});
        std::vector<Call> expected;
        for (const Call& call : c.calls)
            expected.push_back(call);
        EXPECT_EQ(Calls(), expected) << c.line;
    }
}

TEST_F(Interpreter, DispatchesEveryWordToItsHandler) {
    RunScript({"mouse.a 1", "keyboard.b 2", "file.c 3", "net.d 4", "text.e 5", "set.f 6",
               "webbox.g 7", "time.h 8", "window.i 9", "print.j 10", "os.k 11", "input.enter_1 12",
               "input.enterx 13", "input.other 14", "me.hide 15", "me.enter 16", "while.other 17"});
    const std::vector<Call> expected = {
        {"mouse", "a", "1"},       {"keyboard", "b", "2"},  {"file", "c", "3"},
        {"net", "d", "4"},         {"text", "e", "5"},      {"set", "f", "6"},
        {"webbox", "g", "7"},      {"time", "h", "8"},      {"window", "i", "9"},
        {"print", "j", "10"},      {"os", "k", "11"},       {"input", "enter_1", "12"},
        {"input", "enterx", "13"}, {"input", "hide", "15"}, {"input", "enter", "16"},
    };
    EXPECT_EQ(Calls(), expected);
}

TEST_F(Interpreter, CommentsAndEmptyLinesCostNoWait) {
    // Every wait lets pending events run; a run of comments and empty lines never waits, so
    // an event posted before it is still pending afterwards, while one statement runs it.
    bool eventRan = false;
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("// comment") << QString();
    RunScript(lines);
    EXPECT_FALSE(eventRan);
    EXPECT_TRUE(Calls().empty());

    RunScript({"unknown.a"});
    EXPECT_TRUE(eventRan);
}

TEST_F(Interpreter, EachStatementWaitsTenMillisecondsFirst) {
    QElapsedTimer clock;
    clock.start();
    RunScript({"unknown.a", "unknown.b", "unknown.c", "unknown.d", "unknown.e"});
    EXPECT_GE(clock.elapsed(), 50);
}

TEST_F(Interpreter, EndOfRunEmptiesVariablesAndEndsScriptMode) {
    DispatchTable()[5].handler = RealSet;
    RunScript({"set.a \"1\"", "// last line is a comment"});
    EXPECT_FALSE(vardict().Exists(QStringLiteral("a")));
    EXPECT_EQ(host.ends, 0);  // the launcher lives on

    EXPECT_TRUE(RunScript({"set.a \"1\"", "mouse.x"}, kScriptMode));
    EXPECT_EQ(host.ends, 1);
    EXPECT_FALSE(vardict().Exists(QStringLiteral("a")));

    // Nothing loaded: the run ends at once.
    EXPECT_TRUE(RunScript({}, kScriptMode));
    EXPECT_EQ(host.ends, 2);
    EXPECT_TRUE(RunScript({"// only", "// comments"}, kScriptMode));
    EXPECT_EQ(host.ends, 3);
}

TEST_F(Interpreter, AFailingStatementIsAbandonedAndTheRunGoesOn) {
    DispatchTable()[0].handler = [](const QString& sub, const QString&) {
        Calls().push_back({"mouse", sub, ""});
        if (sub == u"fail")
            throw ScriptError(kTypeMismatch, "test", "Type mismatch");
    };
    EXPECT_TRUE(
        RunScript({"mouse.fail", "mouse.next", "time.sleep \"abc\"", "mouse.last"}, kScriptMode));
    EXPECT_EQ(MouseSubs(), (QStringList{"fail", "next", "last"}));
}

TEST_F(Interpreter, LoopCounts) {
    DispatchTable()[5].handler = RealSet;
    const struct {
        const char* start;
        int passes;
    } cases[] = {
        {"while.start \"count\",\"3\"", 3},   {"while.start \"count\",\"1\"", 1},
        {"while.start \"count\",\"0\"", 1},   {"while.start \"count\",\"-2\"", 1},
        {"while.start \"count\",\"x\"", 1},   {"while.start \"count\",\"2.5\"", 2},
        {"while.start \"count\",\"3.5\"", 4}, {"while.start \"count\",\"1.5\"", 2},
        {"while.start count,3", 1},           {"while.start \"other\",\"3\"", 1},
        {"while.start \"count\",set.n", 4},   {"while.start", 1},
    };
    for (const auto& c : cases) {
        Calls().clear();
        RunScript(
            {"set.n \"4\"", QString::fromUtf8(c.start), "mouse.body", "while.end", "mouse.after"});
        QStringList expected;
        for (int i = 0; i < c.passes; ++i)
            expected << "body";
        expected << "after";
        EXPECT_EQ(MouseSubs(), expected) << c.start;
    }
}

TEST_F(Interpreter, LoopPassesKeepVariablesAndScriptModeGoesOnAfterTheLoop) {
    DispatchTable()[5].handler = RealSet;
    // The recorder stores the value of `acc` as seen by each pass.
    DispatchTable()[0].handler = [](const QString& sub, const QString&) {
        Calls().push_back({"mouse", sub, GetVariable("acc")});
    };
    EXPECT_TRUE(RunScript({"set.acc \"\"", "while.start \"count\",\"3\"", "set.acc +?+x+(set.acc)",
                           "mouse.body", "while.end", "mouse.after"},
                          kScriptMode));
    const std::vector<Call> expected = {{"mouse", "body", "x"},
                                        {"mouse", "body", "xx"},
                                        {"mouse", "body", "xxx"},
                                        {"mouse", "after", "xxx"}};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(host.ends, 1);
}

TEST_F(Interpreter, NestedLoopsAndAStrayEnd) {
    RunScript({"while.start \"count\",\"2\"", "mouse.outer", "while.start \"count\",\"3\"",
               "mouse.inner", "while.end", "while.end", "while.end", "mouse.after"});
    QStringList expected;
    for (int o = 0; o < 2; ++o)
        expected << "outer"
                 << "inner"
                 << "inner"
                 << "inner";
    expected << "after";
    EXPECT_EQ(MouseSubs(), expected);
}

TEST_F(Interpreter, ALoopOverNoStatementStillHandlesEvents) {
    // The passes of a loop over a comment reach no wait. A timer due while they go on must
    // run during them: the run state then still names the body's last line (1) as the end of
    // the range, which the loop resets to the script's last line once its passes are done.
    const auto loop = [](qint64 passes) {
        return QStringList{QStringLiteral("while.start \"count\",\"%1\"").arg(passes), "// nothing",
                           "while.end", "mouse.after"};
    };
    // Passes enough for a second or so on this machine, measured first.
    QElapsedTimer clock;
    clock.start();
    RunScript(loop(2'000'000));
    const qint64 ms = std::max<qint64>(1, clock.elapsed());
    const qint64 passes = std::min<qint64>(2'000'000 * 1000 / ms + 1, INT32_MAX);

    int rangeEndSeen = -1;
    QTimer::singleShot(100, [&] { rangeEndSeen = engine::Run().runrange[1]; });
    RunScript(loop(passes));
    EXPECT_EQ(rangeEndSeen, 1);
    EXPECT_EQ(MouseSubs(), (QStringList{"after", "after"}));
}

TEST_F(Interpreter, InputPauseStopsTheRunUntilResumed) {
    DispatchTable()[5].handler = RealSet;
    RunScript({"set.keep \"1\"", "input.text \"name\",\"Your name\"", "mouse.after"});
    EXPECT_EQ(host.shown, QStringList{"prompt Your name|name"});
    EXPECT_EQ(CurrentPhase(), RunPhase::Paused);
    EXPECT_EQ(engine::Run().runrange[0], 2);
    EXPECT_TRUE(MouseSubs().isEmpty());
    EXPECT_TRUE(vardict().Exists("keep"));

    SetVariable("name", "Ann");  // what Submit does
    ResumeRun();
    EXPECT_EQ(MouseSubs(), QStringList{"after"});
    EXPECT_EQ(CurrentPhase(), RunPhase::Idle);
    EXPECT_FALSE(vardict().Exists("name"));  // the run ended
}

TEST_F(Interpreter, PauseFormsAndTheirFields) {
    RunScript({"me.text_input \"v\",\"T\""});
    RunScript({"input.text \"same\""});  // one literal serves both fields
    RunScript({"os.tips \"hello\""});
    EXPECT_EQ(host.shown, (QStringList{"prompt T|v", "prompt same|same"}));
    EXPECT_EQ(CurrentPhase(), RunPhase::Paused);  // after the tip (the os handler shows it)
}

TEST_F(Interpreter, PauseOnTheLastLineEndsTheRunWhenResumed) {
    EXPECT_FALSE(RunScript({"mouse.a", "input.text \"n\",\"t\""}, kScriptMode));
    EXPECT_EQ(engine::Run().runrange[0], 2);
    try {
        ResumeRun();
        FAIL() << "the resumed run should have ended the process";
    } catch (const enginetest::ProcessEnded&) {
    }
    EXPECT_EQ(host.ends, 1);
}

TEST_F(Interpreter, PauseInsideALoopEndsTheLoopAndEveryEnclosingCall) {
    // The os handler fails on its first call, so the tip pauses in the second pass only
    // (a nested call of the interpreter).
    static int tips;
    tips = 0;
    DispatchTable()[10].handler = [](const QString&, const QString&) {
        if (++tips == 1)
            throw ScriptError(kInvalidCall, "test", "first tip fails");
    };
    RunScript({"while.start \"count\",\"3\"", "mouse.body", "os.tips \"x\"", "mouse.rest",
               "while.end", "mouse.after"});
    EXPECT_EQ(MouseSubs(), (QStringList{"body", "rest", "body"}));
    EXPECT_EQ(CurrentPhase(), RunPhase::Paused);
    EXPECT_EQ(engine::Run().runrange[0], 3);  // the line after the pause, not the loop's end

    // The resumed call has not seen the loop's start: its end repeats nothing.
    Calls().clear();
    ResumeRun();
    EXPECT_EQ(MouseSubs(), (QStringList{"rest", "after"}));
    EXPECT_EQ(tips, 2);

    // A pause inside a nested loop's first pass.
    Calls().clear();
    RunScript({"while.start \"count\",\"3\"", "mouse.body", "while.start \"count\",\"2\"",
               "os.tips \"x\"", "while.end", "while.end", "mouse.after"});
    EXPECT_EQ(MouseSubs(), QStringList{"body"});
    EXPECT_EQ(engine::Run().runrange[0], 4);
}

TEST_F(Interpreter, ADroppedRunDoesNotResumeAndKeepsItsVariables) {
    DispatchTable()[5].handler = RealSet;
    RunScript({"set.v \"1\"", "input.text \"n\",\"t\"", "mouse.after"});
    DropPausedRun();
    EXPECT_EQ(CurrentPhase(), RunPhase::Idle);
    EXPECT_TRUE(vardict().Exists("v"));
    EXPECT_TRUE(MouseSubs().isEmpty());
}

TEST_F(Interpreter, EventsAreHandledWhileARunWaits) {
    // A timer set before the run fires during the statement's wait, and sees the run as
    // Running.
    RunPhase seen = RunPhase::Idle;
    bool fired = false;
    QTimer::singleShot(50, [&] {
        fired = true;
        seen = CurrentPhase();
    });
    DispatchTable()[7].handler = RunTimeCommand;
    RunScript({"time.sleep \"300\""});
    EXPECT_TRUE(fired);
    EXPECT_EQ(seen, RunPhase::Running);
    EXPECT_EQ(CurrentPhase(), RunPhase::Idle);
}
