// Filtering the library by keyword, the keys of the keyword box and the lists, and the
// road from a name to a run.

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "engine/engine.h"
#include "library/workflow_name.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"
#include "tests/shell/launcher_fixture.h"

namespace {

// The rows are written as the library order, the keyword is typed, and matches are the expected
// rows of the match list.
struct FilterCase {
    const char* name;
    QStringList rows;
    QString keyword;
    QStringList matches;
};

class FilterTest : public LauncherTest {};

TEST_F(FilterTest, KeywordFillsList2WithContainingRows) {
    // Containment compares 16-bit characters: U+6200 is the bytes 00 62 and U+874E the
    // bytes 4E 87, which a byte-wise search would find inside "ab" and "中文".
    const std::vector<FilterCase> cases = {
        {"substring anywhere", {"cab", "Abc", "xaby"}, "ab", {"cab", "xaby"}},
        {"case-sensitive", {"cab", "Abc", "xaby"}, "AB", {}},
        {"CJK", {"中文工作", "文件", "abc"}, "文", {"中文工作", "文件"}},
        {"CJK two characters", {"中文工作", "文件", "工作中文"}, "中文", {"中文工作", "工作中文"}},
        {"no half characters (ASCII)", {"ab", "b"}, QString(QChar(0x6200)), {}},
        {"no half characters (CJK)", {"中文", "x"}, QString(QChar(0x874E)), {}},
        {"library order kept", {"b2", "a2", "c1", "x2"}, "2", {"b2", "a2", "x2"}},
    };
    // Each case writes its own order and starts its own launcher, which is reset at the end of the
    // loop body.
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLibraryOrder(c.rows);
        StartLauncher();
        TypeKeyword(c.keyword);
        EXPECT_EQ(MatchList()->Rows(), c.matches);
        // Typing a keyword brings the match list to the front while the keyboard stays in the
        // keyword box.
        EXPECT_EQ(launcher->FrontList(), MatchList());
        EXPECT_TRUE(KeywordBox()->hasFocus());
        // After the scan the last row of the library list is its selected row.
        EXPECT_EQ(LibraryList()->ListIndex(), LibraryList()->ListCount() - 1);
        launcher.reset();
    }
}

TEST_F(FilterTest, BlankEndsFilteringAndEmptyKeywordListsEveryNonEmptyRow) {
    // The blank row in the order file never appears as a row of either list.
    WriteLibraryOrder({"cab", "", "Abc", "xaby"});
    StartLauncher();
    EXPECT_EQ(launcher->FrontList(), LibraryList());  // in front at first show
    TypeKeyword("ab");
    // Once the keyword holds a blank, further keys stop filtering: " x" leaves the matches of "ab"
    // as they were.
    TypeKeyword(" x");
    EXPECT_EQ(MatchList()->Rows(), QStringList({"cab", "xaby"}));

    KeywordBox()->clear();
    // Clearing the keyword lists every non-empty row, in library order, and the match list stays
    // in front.
    EXPECT_EQ(MatchList()->Rows(), QStringList({"cab", "Abc", "xaby"}));
    EXPECT_EQ(launcher->FrontList(), MatchList());
}

class KeysTest : public LauncherTest {
protected:
    // Three recording workflows, so each run appends its name to ran.txt and Ran() shows which ran
    // and in what order.
    void SetUp() override {
        LauncherTest::SetUp();
        for (const char* name : {"cab", "Abc", "xaby"})
            AddRecordingWorkflow(name);
        WriteLibraryOrder({"cab", "Abc", "xaby"});
        StartLauncher();
    }
};

TEST_F(KeysTest, EnterRunsFirstMatchWhicheverListIsInFront) {
    TypeKeyword("ab");
    Key(KeywordBox(), Qt::Key_Return);
    // Enter in the keyword box runs the first match ("cab"), and the run records its name and the
    // main.wf path under config/apps.
    EXPECT_EQ(Ran(), QStringList({"cab"}));
    EXPECT_EQ(run.workflowName, "cab");
    EXPECT_EQ(run.scriptPath, folder.file("config/apps/cab/main.wf"));

    // The library list brought to the front by Left keeps the matches for Enter.
    Key(KeywordBox(), Qt::Key_Down);
    Key(MatchList(), Qt::Key_Left);
    TypeKeyword("y");
    EXPECT_EQ(MatchList()->Rows(), QStringList({"xaby"}));
    Key(MatchList(), Qt::Key_Left);
    EXPECT_EQ(launcher->FrontList(), LibraryList());
    Key(KeywordBox(), Qt::Key_Enter);
    EXPECT_EQ(Ran(), QStringList({"cab", "xaby"}));
}

TEST_F(KeysTest, EnterWithoutMatchOrWithSelectedMatchRunsNothing) {
    // "zz" matches nothing, so Enter starts no run.
    TypeKeyword("zz");
    Key(KeywordBox(), Qt::Key_Return);
    EXPECT_TRUE(Ran().isEmpty());

    KeywordBox()->clear();
    TypeKeyword("ab");
    Key(KeywordBox(), Qt::Key_Down);
    EXPECT_EQ(MatchList()->ListIndex(), 0);
    EXPECT_TRUE(MatchList()->hasFocus());
    // Left returns to the keyword box with the text and the cursor at its end. Unlike the earlier
    // test, no key is typed after Left before Enter, and here Enter runs nothing.
    Key(MatchList(), Qt::Key_Left);
    EXPECT_TRUE(KeywordBox()->hasFocus());
    EXPECT_EQ(launcher->FrontList(), LibraryList());
    EXPECT_EQ(KeywordBox()->text(), "ab");
    EXPECT_EQ(KeywordBox()->cursorPosition(), 2);
    Key(KeywordBox(), Qt::Key_Return);
    EXPECT_TRUE(Ran().isEmpty());
}

TEST_F(KeysTest, DownEntersTheListAndEnterRunsItsSelectedRow) {
    Key(KeywordBox(), Qt::Key_Down);  // empty keyword: the full list
    EXPECT_EQ(launcher->FrontList(), LibraryList());
    EXPECT_TRUE(LibraryList()->hasFocus());
    EXPECT_EQ(LibraryList()->ListIndex(), 0);
    // Down moves from row 0 to row 1, so Return runs "Abc".
    Key(LibraryList(), Qt::Key_Down);
    Key(LibraryList(), Qt::Key_Return);
    EXPECT_EQ(Ran(), QStringList({"Abc"}));

    Key(LibraryList(), Qt::Key_Left);
    EXPECT_TRUE(KeywordBox()->hasFocus());
    TypeKeyword("x");
    Key(KeywordBox(), Qt::Key_Down);
    Key(MatchList(), Qt::Key_Enter);
    EXPECT_EQ(Ran(), QStringList({"Abc", "xaby"}));
}

TEST_F(KeysTest, DownOnAnEmptyListSelectsNothing) {
    TypeKeyword("nothing");
    Key(KeywordBox(), Qt::Key_Down);
    EXPECT_EQ(launcher->FrontList(), MatchList());
    // An empty match list gets no selection (-1). Return then goes down the run road with an empty
    // name, which sets workflowName to "" but runs nothing.
    EXPECT_EQ(MatchList()->ListIndex(), -1);
    Key(MatchList(), Qt::Key_Return);  // no selected row: the empty name
    EXPECT_TRUE(Ran().isEmpty());
    EXPECT_EQ(run.workflowName, "");
}

TEST(LibraryName, PlainFolderNamesOnly) {
    // Leading blanks, inner dots and a trailing dot pass. A leading dot, a path separator of
    // either kind, and control characters (tab, NUL, DEL) fail.
    for (const char* good : {"a", "中文工作", "x.y", "trailing.", "a b", " lead"}) {
        EXPECT_TRUE(library::IsLibraryName(QString::fromUtf8(good))) << good;
    }
    for (const QString& bad :
         {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("..."),
          QStringLiteral(".hidden"), QStringLiteral(".wfp"), QStringLiteral("a/b"),
          QStringLiteral("..\\x"), QStringLiteral("/etc"), QStringLiteral("a\tb"),
          QString(QChar(0)) + "x", QStringLiteral("a\x7f")}) {
        EXPECT_FALSE(library::IsLibraryName(bad)) << bad.toStdString();
    }
}

class RunRoadTest : public LauncherTest {};

TEST_F(RunRoadTest, RowsThatAreNoPlainNamesRunNothing) {
    // Scripts that a path leaving config/apps would reach.
    const QStringList marker = {
        QStringLiteral("set.n \"escaped\""),
        QStringLiteral("file.save \"%1\",\"n\",\"append\"").arg(folder.file("ran.txt"))};
    folder.writeScript("config/main.wf", marker);
    folder.writeScript("config/outside/main.wf", marker);
    folder.writeScript("main.wf", marker);
    AddRecordingWorkflow("ok");
    WriteLibraryOrder({"..", "../outside", "..\\outside", ".", "ok"});
    StartLauncher();
    for (int row = 0; row < 4; ++row) {
        LibraryList()->SetListIndex(row);
        // Focus is set again on every pass so that each Return goes to the library list.
        LibraryList()->setFocus();
        Key(LibraryList(), Qt::Key_Return);
        // Each refused row still becomes the run's name, but no lines are loaded.
        EXPECT_EQ(run.workflowName, LibraryList()->List(row));
        EXPECT_TRUE(run.lines.isEmpty());
    }
    EXPECT_TRUE(Ran().isEmpty());
    LibraryList()->SetListIndex(4);
    Key(LibraryList(), Qt::Key_Return);
    EXPECT_EQ(Ran(), QStringList({"ok"}));
}

TEST_F(RunRoadTest, MissingScriptRunsNothingButNamesTheRun) {
    QDir(folder.path()).mkpath("config/apps/empty");
    StartLauncher();
    // A variable left from before must be gone after the run: even a run that finds no script
    // passes through its end.
    run.variables.set("left", "over");
    TypeKeyword("empty");
    Key(KeywordBox(), Qt::Key_Return);
    EXPECT_EQ(run.workflowName, "empty");
    EXPECT_EQ(run.scriptPath, folder.file("config/apps/empty/main.wf"));
    EXPECT_EQ(run.variables.size(), 0);  // the run that found nothing still ended
    EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Idle);
}

TEST_F(RunRoadTest, EnterDuringARunIsRefused) {
    folder.writeWorkflow(
        "slow", {"time.sleep \"400\"", "set.n \"slow\"",
                 QStringLiteral("file.save \"%1\",\"n\",\"append\"").arg(folder.file("ran.txt"))});
    AddRecordingWorkflow("fast");
    StartLauncher();
    bool tried = false;
    // At 150 ms the slow workflow is still in its 400 ms sleep. A second Enter then must not start
    // "fast", as the Ran() check afterwards shows.
    QTimer::singleShot(150, [&] {
        EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Running);
        KeywordBox()->setText("fast");
        Key(KeywordBox(), Qt::Key_Return);
        tried = true;
    });
    TypeKeyword("slow");
    Key(KeywordBox(), Qt::Key_Return);
    EXPECT_TRUE(tried);
    EXPECT_EQ(Ran(), QStringList({"slow"}));
    // The keyword box still holds "fast" from the timer, so this Enter starts it now that the
    // engine is idle.
    Key(KeywordBox(), Qt::Key_Return);  // once the run is over, the start goes through
    EXPECT_EQ(Ran(), QStringList({"slow", "fast"}));
}

TEST_F(RunRoadTest, EnterWhilePausedDropsThePausedRunAndStarts) {
    folder.writeWorkflow(
        "ask", {"set.before \"kept\"", "input.text \"v\",\"Question\"", "set.n \"ask-after\"",
                QStringLiteral("file.save \"%1\",\"n\",\"append\"").arg(folder.file("ran.txt"))});
    AddRecordingWorkflow("fast");
    StartLauncher();
    TypeKeyword("ask");
    Key(KeywordBox(), Qt::Key_Return);
    // input.text stops the run at Paused and shows the prompt before "ask-after" is written.
    ASSERT_EQ(engine.CurrentPhase(), engine::RunPhase::Paused);
    ASSERT_TRUE(launcher->Prompt().isVisible());

    launcher->activateWindow();
    KeywordBox()->setText("fast");
    // Starting "fast" drops the paused run, hides its prompt and leaves no waiting run. Ran()
    // shows that the rest of "ask" never ran.
    Key(KeywordBox(), Qt::Key_Return);
    EXPECT_FALSE(launcher->Prompt().isVisible());
    EXPECT_FALSE(launcher->Prompt().RunWaits());
    EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Idle);
    EXPECT_EQ(Ran(), QStringList({"fast"}));
    EXPECT_EQ(run.workflowName, "fast");
}

}  // namespace
