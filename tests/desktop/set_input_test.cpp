// The set word, the text typed after the keyword (input.enter..., me.enter...), me.hide and
// the tip of os.tips, through the interpreter with a host that records.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

// A bare `set.x` must still create the variable, with an empty value. A second `set.y` replaces
// the first value. `set.Total` keeps its capital as the name and is expected to hold "total".
// `set.copy set.name` takes the value of an existing variable.
TEST(SetTest, StoresTheWholeArgumentAsOneField) {
    const engine::Variables vars = RunScript({
        QStringLiteral("set.x"),
        QStringLiteral("set.y \"a\""),
        QStringLiteral("set.y \"b\""),
        QStringLiteral("set.Total set.total"),
        QStringLiteral("set.name \"Tom\""),
        QStringLiteral("set.age \"7\""),
        QStringLiteral("set.msg Hello +?+, you are +?++(set.name+set.age)"),
        QStringLiteral("set.list \"a,b\",\"c\""),
        QStringLiteral("set.copy set.name"),
    });
    EXPECT_TRUE(vars.contains(QStringLiteral("x")));
    EXPECT_EQ(vars.value(QStringLiteral("x")), QString());
    EXPECT_EQ(vars.value(QStringLiteral("y")), QStringLiteral("b"));
    EXPECT_EQ(vars.value(QStringLiteral("Total")), QStringLiteral("total"));
    // Each `+?+` is filled in order from the bracketed list: the first with set.name ("Tom"), the
    // second with set.age ("7"). The trailing `+?++(` joins the last placeholder to the list.
    EXPECT_EQ(vars.value(QStringLiteral("msg")), QStringLiteral("Hello Tom, you are 7"));
    // Only the outer quotes are dropped. The inner `","` stays in the value, so `"a,b","c"` is
    // stored as the single field a,b","c and is not split into two.
    EXPECT_EQ(vars.value(QStringLiteral("list")), QStringLiteral("a,b\",\"c"));
    EXPECT_EQ(vars.value(QStringLiteral("copy")), QStringLiteral("Tom"));
}

// With the keyword "mail one,two three", the typed text is "one,two three". In `enter_N`, N counts
// fields from 1. `_,_` is the escaped comma that the text is split on: field 1 is "one" and field
// 2 is "two three". Splitting on " " instead makes field 2 "three".
TEST(InputTest, TheTextTypedAfterTheKeyword) {
    RecordingHost host;
    host.keyword = QStringLiteral("mail one,two three");
    const engine::Variables vars = RunScript(
        {
            QStringLiteral("input.enter \"all\""),
            QStringLiteral("me.enter \"me_all\""),
            QStringLiteral("input.enter_1 \"_,_\",\"first\""),
            QStringLiteral("me.enter_2 \"_,_\",\"second\""),
            QStringLiteral("input.enter_2 \" \",\"word\""),
            QStringLiteral("input.enter_5 \"_,_\",\"fifth\""),  // no fifth field: fails
            QStringLiteral("input.enter_x \"_,_\",\"bad\""),    // no number: fails
            QStringLiteral("input.enter_0 \"_,_\",\"zero\""),
            QStringLiteral("input.enter_1 \"\",\"whole\""),  // no separator: the whole text
            QStringLiteral("input.entered \"prefix\""),      // begins with "enter"
            QStringLiteral("input.Enter \"case\""),
        },
        &host);
    // `input.enter` and `me.enter` are expected to give the same text.
    EXPECT_EQ(vars.value(QStringLiteral("all")), QStringLiteral("one,two three"));
    EXPECT_EQ(vars.value(QStringLiteral("me_all")), QStringLiteral("one,two three"));
    EXPECT_EQ(vars.value(QStringLiteral("first")), QStringLiteral("one"));
    EXPECT_EQ(vars.value(QStringLiteral("second")), QStringLiteral("two three"));
    EXPECT_EQ(vars.value(QStringLiteral("word")), QStringLiteral("three"));
    EXPECT_EQ(vars.value(QStringLiteral("whole")), QStringLiteral("one,two three"));
    EXPECT_EQ(vars.value(QStringLiteral("prefix")), QStringLiteral("one,two three"));
    // A field number past the end, a non-number, 0 and the capitalised "Enter" each store nothing,
    // rather than storing an empty value.
    for (const char* missing : {"fifth", "bad", "zero", "case"})
        EXPECT_FALSE(vars.contains(QString::fromUtf8(missing))) << missing;
}

// The keyword is tried both empty and without any text after it. The whole-text form still creates
// an empty variable, but asking for field 1 of nothing stores no variable.
TEST(InputTest, NothingTypedAfterTheKeyword) {
    RecordingHost host;
    for (const char* keyword : {"", "mail"}) {
        host.keyword = QString::fromUtf8(keyword);
        const engine::Variables vars = RunScript(
            {
                QStringLiteral("input.enter \"all\""),
                QStringLiteral("input.enter_1 \"_,_\",\"first\""),
            },
            &host);
        EXPECT_TRUE(vars.contains(QStringLiteral("all"))) << keyword;
        EXPECT_EQ(vars.value(QStringLiteral("all")), QString()) << keyword;
        EXPECT_FALSE(vars.contains(QStringLiteral("first"))) << keyword;
    }
}

// Only the exact lowercase `me.hide` reaches the host's hide. `input.hide` and `me.Hide` leave the
// count at 0.
TEST(InputTest, OnlyMeHideHidesTheLauncher) {
    RecordingHost host;
    RunScript({QStringLiteral("input.hide"), QStringLiteral("me.Hide")}, &host);
    EXPECT_EQ(host.hides, 0);
    RunScript({QStringLiteral("me.hide")}, &host);
    EXPECT_EQ(host.hides, 1);
}

// One engine is reused, so after each case the paused run has to be dropped before the next Start.
// The tip is expected to stop the run before `set.after`. For example, `+?+ left+(set.n)` uses the
// n set just before it and shows "3 left", and in `"a":"b"` only "a" is shown.
TEST(TipsTest, ShowsTheTextAndPausesTheRun) {
    RecordingHost host;
    engine::Engine engine;
    engine.InstallHost(host);
    const struct {
        const char* statement;
        const char* shown;
    } cases[] = {
        {"os.tips \"Time: 10\"", "Time: 10"},
        {"os.tips Time: 10", ""},     // the unquoted first field has no dot
        {"os.tips set.nothing", ""},  // a missing variable shows as empty
        {"os.tips \"a\":\"b\"", "a"},
        {"os.tips +?+ left+(set.n)", "3 left"},
    };
    for (const auto& c : cases) {
        // The tips list is cleared so that each case sees only its own tip.
        host.tips.clear();
        engine.Start({{QStringLiteral("set.n \"3\""), QString::fromUtf8(c.statement),
                       QStringLiteral("set.after \"ran\"")}});
        EXPECT_EQ(host.tips, QStringList{QString::fromUtf8(c.shown)}) << c.statement;
        EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Paused) << c.statement;
        // The statement after the tip has not run yet, which shows the run is really held at the
        // tip.
        EXPECT_FALSE(engine.Context().variables.contains(QStringLiteral("after"))) << c.statement;
        engine.DropPausedRun();
    }
}

}  // namespace
}  // namespace desktoptest
