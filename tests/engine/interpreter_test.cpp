#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

#include "engine/commands/commands.h"

#include "engine/engine.h"
#include "engine/script_error.h"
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
    // The set handler is the real one: variables must be carried along.
    engine.Commands()[5].handler = RunSetCommand;
    RunScript({"set.a \"1\"", "// last line is a comment"});
    EXPECT_FALSE(run.variables.contains(QStringLiteral("a")));
    EXPECT_EQ(host.ends, 0);  // the launcher lives on

    EXPECT_TRUE(RunScript({"set.a \"1\"", "mouse.x"}, RunMode::Script));
    EXPECT_EQ(host.ends, 1);
    EXPECT_FALSE(run.variables.contains(QStringLiteral("a")));

    // Nothing loaded: the run ends at once.
    EXPECT_TRUE(RunScript({}, RunMode::Script));
    EXPECT_EQ(host.ends, 2);
    EXPECT_TRUE(RunScript({"// only", "// comments"}, RunMode::Script));
    EXPECT_EQ(host.ends, 3);
}

TEST_F(Interpreter, AFailingStatementIsAbandonedAndTheRunGoesOn) {
    engine.Commands()[0].handler = [](RunContext&, const QString& sub, const QString&) {
        Calls().push_back({"mouse", sub, ""});
        if (sub == u"fail")
            throw ScriptError("Type mismatch");
    };
    EXPECT_TRUE(RunScript({"mouse.fail", "mouse.next", "time.sleep \"abc\"", "mouse.last"},
                          RunMode::Script));
    EXPECT_EQ(MouseSubs(), (QStringList{"fail", "next", "last"}));
}

TEST_F(Interpreter, LoopCounts) {
    engine.Commands()[5].handler = RunSetCommand;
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
    engine.Commands()[5].handler = RunSetCommand;
    // The recorder stores the value of `acc` as seen by each pass.
    engine.Commands()[0].handler = [](RunContext& run, const QString& sub, const QString&) {
        Calls().push_back({"mouse", sub, run.variables.value("acc")});
    };
    EXPECT_TRUE(RunScript({"set.acc \"\"", "while.start \"count\",\"3\"", "set.acc +?+x+(set.acc)",
                           "mouse.body", "while.end", "mouse.after"},
                          RunMode::Script));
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
    QTimer::singleShot(100, [&] { rangeEndSeen = run.lastLine; });
    RunScript(loop(passes));
    EXPECT_EQ(rangeEndSeen, 1);
    EXPECT_EQ(MouseSubs(), (QStringList{"after", "after"}));
}

TEST_F(Interpreter, InputPauseStopsTheRunUntilResumed) {
    engine.Commands()[5].handler = RunSetCommand;
    RunScript({"set.keep \"1\"", "input.text \"name\",\"Your name\"", "mouse.after"});
    EXPECT_EQ(host.shown, QStringList{"prompt Your name|name"});
    EXPECT_EQ(engine.CurrentPhase(), RunPhase::Paused);
    EXPECT_EQ(run.resumeLine, 2);
    EXPECT_TRUE(MouseSubs().isEmpty());
    EXPECT_TRUE(run.variables.contains("keep"));

    run.variables.set("name", "Ann");  // what Submit does
    engine.Resume();
    EXPECT_EQ(MouseSubs(), QStringList{"after"});
    EXPECT_EQ(engine.CurrentPhase(), RunPhase::Idle);
    EXPECT_FALSE(run.variables.contains("name"));  // the run ended
}

TEST_F(Interpreter, PauseFormsAndTheirFields) {
    RunScript({"me.text_input \"v\",\"T\""});
    RunScript({"input.text \"same\""});  // one literal serves both fields
    RunScript({"os.tips \"hello\""});
    EXPECT_EQ(host.shown, (QStringList{"prompt T|v", "prompt same|same"}));
    EXPECT_EQ(engine.CurrentPhase(), RunPhase::Paused);  // after the tip (the os handler shows it)
}

TEST_F(Interpreter, PauseOnTheLastLineEndsTheRunWhenResumed) {
    EXPECT_FALSE(RunScript({"mouse.a", "input.text \"n\",\"t\""}, RunMode::Script));
    EXPECT_EQ(run.resumeLine, 2);
    try {
        engine.Resume();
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
    engine.Commands()[10].handler = [](RunContext&, const QString&, const QString&) {
        if (++tips == 1)
            throw ScriptError("first tip fails");
    };
    RunScript({"while.start \"count\",\"3\"", "mouse.body", "os.tips \"x\"", "mouse.rest",
               "while.end", "mouse.after"});
    EXPECT_EQ(MouseSubs(), (QStringList{"body", "rest", "body"}));
    EXPECT_EQ(engine.CurrentPhase(), RunPhase::Paused);
    EXPECT_EQ(run.resumeLine, 3);  // the line after the pause, not the loop's end

    // The resumed call has not seen the loop's start: its end repeats nothing.
    Calls().clear();
    engine.Resume();
    EXPECT_EQ(MouseSubs(), (QStringList{"rest", "after"}));
    EXPECT_EQ(tips, 2);

    // A pause inside a nested loop's first pass.
    Calls().clear();
    RunScript({"while.start \"count\",\"3\"", "mouse.body", "while.start \"count\",\"2\"",
               "os.tips \"x\"", "while.end", "while.end", "mouse.after"});
    EXPECT_EQ(MouseSubs(), QStringList{"body"});
    EXPECT_EQ(run.resumeLine, 4);
}

TEST_F(Interpreter, ADroppedRunDoesNotResumeAndKeepsItsVariables) {
    engine.Commands()[5].handler = RunSetCommand;
    RunScript({"set.v \"1\"", "input.text \"n\",\"t\"", "mouse.after"});
    engine.DropPausedRun();
    EXPECT_EQ(engine.CurrentPhase(), RunPhase::Idle);
    EXPECT_TRUE(run.variables.contains("v"));
    EXPECT_TRUE(MouseSubs().isEmpty());
}

TEST_F(Interpreter, EventsAreHandledWhileARunWaits) {
    // A timer set before the run fires during the statement's wait, and sees the run as
    // Running.
    RunPhase seen = RunPhase::Idle;
    bool fired = false;
    QTimer::singleShot(50, [&] {
        fired = true;
        seen = engine.CurrentPhase();
    });
    engine.Commands()[7].handler = RunTimeCommand;
    RunScript({"time.sleep \"300\""});
    EXPECT_TRUE(fired);
    EXPECT_EQ(seen, RunPhase::Running);
    EXPECT_EQ(engine.CurrentPhase(), RunPhase::Idle);
}

TEST_F(Interpreter, AStartWhileRunningIsRefusedAndAStartWhilePausedDropsThePausedRun) {
    // A start asked for while a statement waits (as the launcher may) is refused: the
    // running script goes on with its own lines.
    engine.Commands()[7].handler = RunTimeCommand;
    bool started = true;
    QTimer::singleShot(50, [&] { started = engine.Start({{"mouse.other"}}); });
    RunScript({"time.sleep \"300\"", "mouse.first"});
    EXPECT_FALSE(started);
    EXPECT_EQ(MouseSubs(), QStringList{"first"});

    // A start while a run is paused drops it: the new script runs, and a resume finds
    // nothing paused to go on with.
    Calls().clear();
    engine.Commands()[5].handler = RunSetCommand;
    RunScript({"set.kept \"1\"", "input.text \"n\",\"t\"", "mouse.paused"});
    ASSERT_EQ(engine.CurrentPhase(), RunPhase::Paused);
    EXPECT_TRUE(engine.Start({{"mouse.second"}, "/w/second/main.wf", RunMode::Launcher, "second"}));
    EXPECT_EQ(MouseSubs(), QStringList{"second"});
    EXPECT_EQ(engine.CurrentPhase(), RunPhase::Idle);
    EXPECT_EQ(run.workflowName, "second");
    EXPECT_EQ(run.scriptPath, "/w/second/main.wf");
    EXPECT_FALSE(run.variables.contains("kept"));  // the second run's end emptied them
}
