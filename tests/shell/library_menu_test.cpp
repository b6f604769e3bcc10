// The lists' menu on the lists, its reading items (Guide, Open the folder), the code
// editor's file drop and the double click on a match.

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "engine/engine.h"
#include "shell/list_box.h"
#include "shell/script_editor.h"
#include "tests/opener/recorder.h"
#include "tests/shell/popup_chooser.h"
#include "tests/shell/shell_parts_fixture.h"

namespace {

// The exact text of the message box the editor is expected to show when a row's name cannot serve
// as a folder name; the test compares box texts with it as it stands.
const QString kBadName = QStringLiteral("Can not exist *[\\/:*?\"<|>]*");

// Each test here routes the program's openings through a recorder, so an opened address or folder
// shows up as a record whose fields after the first are the command and its argument.
class LibraryMenuTest : public ShellPartsTest {
protected:
    void SetUp() override {
        ShellPartsTest::SetUp();
        // The variable holds the path that recorder.install returns; it must be set after the base
        // SetUp and before any test starts the launcher.
        qputenv("TARNEVIK_OPEN_RUNNER",
                recorder.install(folder.file("recorder/open")).toLocal8Bit());
    }
    void TearDown() override {
        // Unset before the base TearDown so that no later test inherits the recorder as its
        // opener.
        qunsetenv("TARNEVIK_OPEN_RUNNER");
        ShellPartsTest::TearDown();
    }

    // The menu list is switched to Library first so that menu actions read the library list's row;
    // a name not among the rows gives indexOf -1, which leaves no row selected.
    void Select(const QString& name) {
        Editor().SetMenuList(shell::LibraryEditor::MenuList::Library);
        LibraryList()->SetListIndex(LibraryList()->Rows().indexOf(name));
    }

    testopener::Recorder recorder;
};

// Button 3 is the right button here, and the click must select the row before the menu shows,
// since Rename then reads that row.
TEST_F(LibraryMenuTest, RightButtonOnARowSelectsItAndOpensTheMenu) {
    for (const char* name : {"one", "two", "three"})
        folder.writeWorkflow(name, {"set.x \"1\""});
    WriteLibraryOrder({"one", "two", "three"});
    StartLauncher();
    {
        // The chooser must exist before the click, because its timer polls for the popup the click
        // opens; the block ends its life before the next menu.
        PopupChooser chooser("Rename");
        ClickAtScreen(RowOnScreen(LibraryList(), 1), 3);
        ASSERT_TRUE(chooser.waitAnswered());
        // No item carries " (off)", so all six are enabled when a row is selected.
        EXPECT_EQ(chooser.items,
                  QStringList({"Add", "Edit", "Rename", "Delete", "Open the folder", "Guide"}));
    }
    EXPECT_EQ(LibraryList()->ListIndex(), 1);
    EXPECT_EQ(Editor().CurrentMenuList(), shell::LibraryEditor::MenuList::Library);
    EXPECT_TRUE(Part("renamePanel")->isVisible());
    EXPECT_EQ(Part<QLineEdit>("oldNameBox")->text(), "two");
    Editor().CloseRenamePanel();
    QTest::qWait(200);  // the window manager moves the window back

    // On the matches: the name comes from the match list.
    TypeKeyword("t");
    ASSERT_EQ(MatchList()->Rows(), QStringList({"two", "three"}));
    {
        PopupChooser chooser("Edit");
        ClickAtScreen(RowOnScreen(MatchList(), 1), 3);
        ASSERT_TRUE(chooser.waitAnswered());
    }
    // A click on the match list switches the menu list to Matches, so Edit takes match row 1,
    // "three", and not library row 1, "two".
    EXPECT_EQ(Editor().CurrentMenuList(), shell::LibraryEditor::MenuList::Matches);
    EXPECT_TRUE(Part("editPanel")->isVisible());
    EXPECT_EQ(Part<QLineEdit>("nameBox")->text(), "three");

    // Closed without a choice: nothing happens.
    Editor().CloseEditPanel();
    QTest::qWait(200);
    {
        // An empty caption makes the chooser press Esc; the right click still selects match row 0
        // and the launcher panel stays.
        PopupChooser chooser("");
        ClickAtScreen(RowOnScreen(MatchList(), 0), 3);
        ASSERT_TRUE(chooser.waitAnswered());
    }
    EXPECT_TRUE(Part("launcherPanel")->isVisible());
    EXPECT_EQ(MatchList()->ListIndex(), 0);
}

TEST_F(LibraryMenuTest, DoubleClickOnAMatchOpensItForEditing) {
    folder.writeWorkflow("edit me", {"line 1", "line 2"});
    StartLauncher();
    // Set beforehand so the test can show that opening a match for editing leaves the run's script
    // path alone.
    run.scriptPath = "kept";
    TypeKeyword("edit");
    // Button 1 clicked twice is a double click with the left button.
    ClickAtScreen(RowOnScreen(MatchList(), 0), 1, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Part("editPanel")->isVisible(); }));
    EXPECT_EQ(Part<QLineEdit>("nameBox")->text(), "edit me");
    // The name box is switched off in Edit mode, so the edited workflow keeps its name.
    EXPECT_FALSE(Part<QLineEdit>("nameBox")->isEnabled());
    EXPECT_EQ(Part<shell::ScriptEditor>("codeEditor")->toPlainText(), "line 1\nline 2");
    EXPECT_EQ(Editor().CurrentMode(), shell::LibraryEditor::Mode::Edit);
    EXPECT_EQ(run.scriptPath, "kept");
}

TEST_F(LibraryMenuTest, GuideOpensAnAddressOrShowsTheText) {
    StartLauncher();
    // messages are the expected texts of the message boxes in order; opened is the expected
    // record, command then address, or empty when nothing may be opened.
    struct Case {
        const char* name;
        std::optional<QByteArray> script;  // none: no main.wf
        QStringList messages;
        QStringList opened;  // xdg-open and its address
    };
    // Only the first line counts. It must begin exactly with lowercase "//guide:", with no blank
    // after the slashes, and its line ending and trailing blanks are dropped. An http or https
    // address is opened percent-encoded, with a host beyond ASCII in its ASCII form; any other
    // rest is shown as text, even when empty. A "//" line without that prefix gives "Guide does
    // not exist". A first line without "//", an empty file, a missing script, or a rest that
    // starts with "http" but holds no address shows and opens nothing.
    const Case cases[] = {
        {"address",
         QByteArray("//guide:http://help.example/page?id=1\r\nset.x \"1\"\r\n"),
         {},
         {"xdg-open", "http://help.example/page?id=1"}},
        {"secure address",
         QByteArray("//guide:https://help.example/"),
         {},
         {"xdg-open", "https://help.example/"}},
        // Encoded as a browser sends it.
        {"blanks and letters beyond ASCII",
         QByteArray("//guide:https://help.example/my page/中文?q=a b&w=词 \r\n"),
         {},
         {"xdg-open", "https://help.example/my%20page/%E4%B8%AD%E6%96%87?q=a%20b&w=%E8%AF%8D"}},
        {"host beyond ASCII",
         QByteArray("//guide:http://例子.example/页"),
         {},
         {"xdg-open", "http://xn--fsqu00a.example/%E9%A1%B5"}},
        {"encoded already",
         QByteArray("//guide:http://help.example/a%20b"),
         {},
         {"xdg-open", "http://help.example/a%20b"}},
        {"text", QByteArray("//guide:Press F1, then 中文\r\n"), {"Press F1, then 中文"}, {}},
        {"empty text", QByteArray("//guide:\r\n"), {""}, {}},
        {"other comment", QByteArray("//just a note\r\n"), {"Guide does not exist"}, {}},
        {"capital G", QByteArray("//Guide:x\r\n"), {"Guide does not exist"}, {}},
        {"blank before guide", QByteArray("// guide:x\r\n"), {"Guide does not exist"}, {}},
        {"no comment", QByteArray("guide:x\r\n"), {}, {}},
        {"empty first line", QByteArray("\r\n//guide:x\r\n"), {}, {}},
        {"empty file", QByteArray(), {}, {}},
        {"no script", std::nullopt, {}, {}},
        {"http but no address", QByteArray("//guide:httpd -x\r\n"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is rebuilt for each case so that a main.wf from an earlier case never carries
        // over; the "no script" case leaves it empty.
        QDir(folder.file("config/apps/g")).removeRecursively();
        QDir(folder.path()).mkpath("config/apps/g");
        if (c.script)
            folder.writeFile("config/apps/g/main.wf", *c.script);
        ShowLibrary({"g"});
        Select("g");
        Editor().ShowGuide();
        EXPECT_EQ(boxes.texts(), c.messages);
        // Only a guide text is checked for title, buttons and topmost; the "Guide does not exist"
        // box is left out of that check.
        if (!c.messages.isEmpty() && c.messages[0] != "Guide does not exist") {
            // A guide text: a plain box with the program's title.
            EXPECT_EQ(boxes.seen[0].title, "Tarnevik one");
            EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Ok);
            EXPECT_FALSE(boxes.seen[0].topmost);
        }
        // take clears the seen boxes so that seen[0] in the next case is that case's own box.
        boxes.take();
        if (c.opened.isEmpty()) {
            // noneWithin waits up to 300 ms, giving a late opening time to show up as a record.
            EXPECT_TRUE(recorder.noneWithin(300));
        } else {
            const auto record = recorder.next();
            ASSERT_TRUE(record);
            EXPECT_EQ(record->mid(1), c.opened);
        }
    }
}

TEST_F(LibraryMenuTest, OpenTheFolderOpensTheWorkflowsFolder) {
    folder.writeWorkflow("mine", {"x"});
    StartLauncher();
    Select("mine");
    Editor().OpenFolder();
    auto record = recorder.next();
    ASSERT_TRUE(record);
    // A row opens its own workflow folder, with the path ending in a slash.
    EXPECT_EQ(record->mid(1), QStringList({"xdg-open", folder.file("config/apps/mine/")}));

    // No row: the library folder.
    LibraryList()->SetListIndex(-1);
    Editor().OpenFolder();
    record = recorder.next();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mid(1), QStringList({"xdg-open", folder.file("config/apps/")}));

    // A row that is no folder name opens nothing outside the library.
    ShowLibrary({".."});
    Select("..");
    Editor().OpenFolder();
    EXPECT_EQ(boxes.take(), QStringList{kBadName});
    EXPECT_TRUE(recorder.noneWithin(300));
}

TEST_F(LibraryMenuTest, FilesDroppedOnTheCodeEditorAppendTheirPaths) {
    folder.writeFile("plain.txt", "p");
    folder.writeFile("target.txt", "t");
    ASSERT_TRUE(QFile::link(folder.file("target.txt"), folder.file("short.lnk")));
    ASSERT_TRUE(QFile::link(folder.file("target.txt"), folder.file("CAPS.LNK")));
    StartLauncher();
    Editor().OpenAdd();
    Part<shell::ScriptEditor>("codeEditor")->setPlainText("start");
    QTextCursor caret = Part<shell::ScriptEditor>("codeEditor")->textCursor();
    // The caret sits inside the text so the test can show that the drop appends at the end and
    // leaves the caret at 2.
    caret.setPosition(2);
    Part<shell::ScriptEditor>("codeEditor")->setTextCursor(caret);

    const auto files = FileDrop({folder.file("plain.txt"), folder.file("short.lnk"),
                                 folder.file("CAPS.LNK"), folder.file("gone.lnk")});
    DropOn(Part<shell::ScriptEditor>("codeEditor")->viewport(), files.get());
    EXPECT_EQ(Part<shell::ScriptEditor>("codeEditor")->toPlainText(),
              "start" + folder.file("plain.txt") + "\n" + folder.file("target.txt") + "\n" +
                  folder.file("CAPS.LNK") + "\n\n");
    EXPECT_EQ(Part<shell::ScriptEditor>("codeEditor")->textCursor().position(), 2);

    // Text is no list of files: nothing is added.
    const QString before = Part<shell::ScriptEditor>("codeEditor")->toPlainText();
    // A text drop carries no file list, so the editor must leave its text unchanged.
    const auto text = TextDrop("some text");
    DropOn(Part<shell::ScriptEditor>("codeEditor")->viewport(), text.get());
    EXPECT_EQ(Part<shell::ScriptEditor>("codeEditor")->toPlainText(), before);
}

}  // namespace
