// The library editor's changes to the library: Add, Edit and Save, Rename, Delete, and the
// close pictures, checked on disk, in the lists and in the order file.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringEncoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "shell/list_box.h"
#include "shell/script_editor.h"
#include "tests/shell/shell_parts_fixture.h"
#include "ui/click_label.h"

namespace {

const QString kBadName = QStringLiteral("Can not exist *[\\/:*?\"<|>]*");

class LibraryEditorTest : public ShellPartsTest {
protected:
    // Workflows with one-line scripts, listed in this order in config.txt.
    void StartWithLibrary(const QStringList& names) {
        for (const QString& name : names)
            folder.writeWorkflow(name, {"set.x \"" + name + "\""});
        WriteLibraryOrder(names);
        StartLauncher();
    }

    QByteArray OrderFile() const { return folder.readFile("config/load/config.txt"); }
    QByteArray Script(const QString& name) const {
        return folder.readFile("config/apps/" + name + "/main.wf");
    }

    QPoint Centred() const {
        const QRect screen = launcher->screen()->geometry();
        return QPoint((screen.width() - launcher->width()) / 2,
                      (screen.height() - launcher->height()) / 2);
    }

    // The launcher panel is in place again at the launcher's size.
    void ExpectLauncherPanel() const {
        EXPECT_TRUE(Part("launcherPanel")->isVisible());
        EXPECT_FALSE(Part("editPanel")->isVisible());
        EXPECT_FALSE(Part("renamePanel")->isVisible());
        EXPECT_EQ(launcher->size(), QSize(444, 210));
    }

    void SelectInList(const QString& name) {
        Editor().SetMenuList(shell::LibraryEditor::MenuList::Library);
        LibraryList()->SetListIndex(LibraryList()->Rows().indexOf(name));
    }
};

TEST_F(LibraryEditorTest, AddMakesTheWorkflowAsTheFirstRow) {
    StartWithLibrary({"old"});
    launcher->move(10, 10);
    Editor().OpenAdd();
    EXPECT_TRUE(Part("editPanel")->isVisible());
    EXPECT_FALSE(Part("launcherPanel")->isVisible());
    EXPECT_EQ(launcher->size(), QSize(800, 490));
    EXPECT_EQ(launcher->pos(), Centred());
    EXPECT_TRUE(Part<QLineEdit>("nameBox")->isEnabled());
    EXPECT_EQ(Editor().CurrentMode(), shell::LibraryEditor::Mode::Add);

    TypeInto(Part<QLineEdit>("nameBox"), "new 工作");
    Part<shell::ScriptEditor>("codeEditor")->setPlainText("mouse.move \"1\",\"2\"\nkey.enter");
    QTest::mouseClick(Part<ui::ClickLabel>("saveImage"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.take(), QStringList{"Successfully"});
    EXPECT_EQ(Script("new 工作"), "mouse.move \"1\",\"2\"\r\nkey.enter\r\n");
    EXPECT_EQ(LibraryList()->Rows(), QStringList({"new 工作", "old"}));
    EXPECT_EQ(OrderFile(), QString("new 工作\r\nold\r\n").toUtf8());
    ExpectLauncherPanel();
    EXPECT_EQ(launcher->pos(), Centred());
}

TEST_F(LibraryEditorTest, AddRefusesNamesAndWritesNothing) {
    StartWithLibrary({"old"});
    folder.writeFile("config/apps/afile", "not a folder");
    const QStringList before = Workflows();
    const QByteArray order = OrderFile();
    struct Case {
        QString name;
        QString message;
    };
    const Case cases[] = {
        {"", "Keyword is required"},
        {"old", "The Keyword already exists, whether it is renamed ?"},
        {"afile", "The Keyword already exists, whether it is renamed ?"},
        {"a/b", kBadName},
        {"a\\b", kBadName},
        {"a:b", kBadName},
        {"what?", kBadName},
        {"star*", kBadName},
        {"  pipe|  ", kBadName},
        {"..", kBadName},
        {".", kBadName},
        {"tab\there", kBadName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Editor().OpenAdd();
        Part<QLineEdit>("nameBox")->setText(c.name);
        Part<shell::ScriptEditor>("codeEditor")->setPlainText("x");
        Editor().Save();
        EXPECT_EQ(boxes.take(), QStringList{c.message});
        EXPECT_EQ(Workflows(), before);
        EXPECT_EQ(LibraryList()->Rows(), QStringList{"old"});
        EXPECT_EQ(OrderFile(), order);
        EXPECT_EQ(Script("old"), "set.x \"old\"\r\n");
        ExpectLauncherPanel();
    }
    // Messages of the library: OK only, above every window.
    Editor().OpenAdd();
    Part<QLineEdit>("nameBox")->setText("old");
    Editor().Save();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes.seen[0].title, "Tarnevik one");
    EXPECT_TRUE(boxes.seen[0].topmost);
}

// Save writes the editor's text and the line break that ended the file (none when its last
// line had none): every script comes back byte for byte, whatever its lines hold. Only an
// empty or missing script, a new one, ends with CR LF.
TEST_F(LibraryEditorTest, EditThenSaveKeepsTheScriptByteForByte) {
    StartWithLibrary({"w"});
    QStringEncoder gb18030("GB18030");
    ASSERT_TRUE(gb18030.isValid());
    const QByteArray legacy = gb18030.encode(QStringLiteral("set.x \"中文\"\r\nos.tips 提示\r\n"));
    const QByteArray legacyLastLine = gb18030.encode(QStringLiteral("set.x \"中文\""));
    struct Case {
        const char* name;
        std::optional<QByteArray> script;  // none: no main.wf
        QByteArray editor;                 // the editor's text, as UTF-8
        QByteArray saved;
    };
    const Case cases[] = {
        {"ends with CR LF", QByteArray("a\r\n\r\nb 中\r\n"), "a\r\n\r\nb 中", "a\r\n\r\nb 中\r\n"},
        {"non-breaking space",
         QByteArray("set.x \"a\xC2\xA0"
                    "b\"\r\n"),
         "set.x \"a\xC2\xA0"
         "b\"",
         "set.x \"a\xC2\xA0"
         "b\"\r\n"},
        {"line separator",
         QByteArray("set.x \"a\xE2\x80\xA8"
                    "b\"\r\nkey.enter\r\n"),
         "set.x \"a\xE2\x80\xA8"
         "b\"\r\nkey.enter",
         "set.x \"a\xE2\x80\xA8"
         "b\"\r\nkey.enter\r\n"},
        {"paragraph separator",
         QByteArray("a\xE2\x80\xA9\xE2\x80\xA9"
                    "b\r\n"),
         "a\xE2\x80\xA9\xE2\x80\xA9"
         "b",
         "a\xE2\x80\xA9\xE2\x80\xA9"
         "b\r\n"},
        {"CR CR LF", QByteArray("a\r\r\nb\r\n"), "a\r\r\nb", "a\r\r\nb\r\n"},
        {"lone CR", QByteArray("a\rb\r\n\r"), "a\rb\r\n", "a\rb\r\n\r"},
        {"LF only", QByteArray("a\nb\n"), "a\nb", "a\nb\n"},
        {"LF only, empty last lines", QByteArray("a\n\n\n"), "a\n\n", "a\n\n\n"},
        {"last line without a break", QByteArray("a\r\nb"), "a\r\nb", "a\r\nb"},
        {"tabs, NUL and frame marks",
         QByteArray("a\tb\0c\xEF\xB7\x90"
                    "d\r\n",
                    11),
         QByteArray("a\tb\0c\xEF\xB7\x90"
                    "d",
                    9),
         QByteArray("a\tb\0c\xEF\xB7\x90"
                    "d\r\n",
                    11)},
        {"GB18030", legacy, "set.x \"中文\"\r\nos.tips 提示", legacy},
        {"GB18030 without CR LF", legacyLastLine, "set.x \"中文\"", legacyLastLine},
        // Neither UTF-8 nor GB18030: read with U+FFFD for what cannot be read, written back
        // with the bytes that were there.
        {"Latin-1", QByteArray("set.x \"caf\xe9\"\r\n"), "set.x \"caf\xEF\xBF\xBD\"",
         QByteArray("set.x \"caf\xe9\"\r\n")},
        {"stray bytes", QByteArray("\xff\xfe\x80\r\nkey.enter\r\n"),
         "\xEF\xBF\xBD\xE4\x9C\xA3\r\nkey.enter", QByteArray("\xff\xfe\x80\r\nkey.enter\r\n")},
        {"empty file", QByteArray(), "", "\r\n"},
        {"no script", std::nullopt, "", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.file("config/apps/w/main.wf"));
        if (c.script)
            folder.writeFile("config/apps/w/main.wf", *c.script);
        SelectInList("w");
        Editor().OpenEdit();
        EXPECT_TRUE(Part("editPanel")->isVisible());
        EXPECT_EQ(Part<QLineEdit>("nameBox")->text(), "w");
        EXPECT_FALSE(Part<QLineEdit>("nameBox")->isEnabled());
        EXPECT_EQ(Editor().CurrentMode(), shell::LibraryEditor::Mode::Edit);
        EXPECT_EQ(Part<shell::ScriptEditor>("codeEditor")->Script(), QString::fromUtf8(c.editor));
        Editor().Save();
        EXPECT_EQ(boxes.take(), QStringList{"Successfully"});
        EXPECT_EQ(Script("w"), c.saved);
        EXPECT_EQ(LibraryList()->Rows(), QStringList{"w"});
        ExpectLauncherPanel();
    }
}

// A script with bytes neither UTF-8 nor GB18030 can read: a changed line is written in
// the script's code page and the others keep their bytes; a changed line that holds such a
// byte cannot be written as it was, so Save says so and keeps the file, and the panel stays
// open with the text.
TEST_F(LibraryEditorTest, EditOfAnotherLineKeepsBytesNoEncodingReads) {
    StartWithLibrary({"w"});
    const QByteArray script = "set.x \"caf\xe9\"\r\n\xff\xfe\x80\r\nkey.enter\r\n";
    folder.writeFile("config/apps/w/main.wf", script);
    const auto changeLine = [&](int line, const QString& text) {
        shell::ScriptEditor* editor = Part<shell::ScriptEditor>("codeEditor");
        QTextCursor cursor(editor->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    };
    SelectInList("w");
    Editor().OpenEdit();
    changeLine(2, QStringLiteral("key.tab 中"));
    Editor().Save();
    EXPECT_EQ(boxes.take(), QStringList{"Successfully"});
    EXPECT_EQ(Script("w"), "set.x \"caf\xe9\"\r\n\xff\xfe\x80\r\nkey.tab \xd6\xd0\r\n");

    const QByteArray saved = Script("w");
    Editor().OpenEdit();
    changeLine(0, QStringLiteral("set.x \"caf") + QChar::ReplacementCharacter + "!\"");
    Editor().Save();
    EXPECT_EQ(boxes.take(), QStringList{"Line 1 cannot be written in the file's encoding"});
    EXPECT_EQ(Script("w"), saved);
    EXPECT_TRUE(Part("editPanel")->isVisible());
    EXPECT_TRUE(Part<shell::ScriptEditor>("codeEditor")->Script().startsWith("set.x \"caf"));
}

// A line break typed into a script is CR LF; the script's other lines keep their breaks
// when lines around them are split and joined.
TEST_F(LibraryEditorTest, TypedLineBreaksAreCrLfAndTheOthersStay) {
    StartWithLibrary({"w"});
    folder.writeFile("config/apps/w/main.wf", "one\ntwo\rthree\r\n");
    SelectInList("w");
    Editor().OpenEdit();
    shell::ScriptEditor* editor = Part<shell::ScriptEditor>("codeEditor");
    QTextCursor caret = editor->textCursor();
    caret.setPosition(6);  // "one\ntw|o"
    editor->setTextCursor(caret);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->Script(), "one\ntw\r\no\rthree");
    // Backspace at the start of "three" joins it to "o", dropping the CR between them.
    caret.setPosition(editor->document()->findBlockByNumber(3).position());
    editor->setTextCursor(caret);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->Script(), "one\ntw\r\nothree");
    // Pasted lines, as typed ones, end with CR LF.
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText("\nfour\nfive");
    Editor().Save();
    EXPECT_EQ(boxes.take(), QStringList{"Successfully"});
    EXPECT_EQ(Script("w"), "one\ntw\r\nothree\r\nfour\r\nfive\r\n");
}

TEST_F(LibraryEditorTest, EditOfAGoneFolderOrNoRow) {
    StartWithLibrary({"gone", "kept"});
    SelectInList("gone");
    Editor().OpenEdit();
    QDir(folder.file("config/apps/gone")).removeRecursively();
    Editor().Save();
    EXPECT_EQ(boxes.take(), QStringList{"Error"});
    EXPECT_FALSE(folder.exists("config/apps/gone"));

    // No row selected: an empty locked name, and Save asks for a keyword.
    LibraryList()->SetListIndex(-1);
    Editor().OpenEdit();
    EXPECT_EQ(Part<QLineEdit>("nameBox")->text(), "");
    EXPECT_FALSE(Part<QLineEdit>("nameBox")->isEnabled());
    Editor().Save();
    EXPECT_EQ(boxes.take(), QStringList{"Keyword is required"});

    // A row that is no folder name is not read, and the panel does not open.
    ShowLibrary({"..", "kept"});
    SelectInList("..");
    Editor().OpenEdit();
    EXPECT_EQ(boxes.take(), QStringList{kBadName});
    EXPECT_TRUE(Part("launcherPanel")->isVisible());
}

// The name locked by Edit shows greyed; the same name in Add, open to typing, black.
TEST_F(LibraryEditorTest, TheLockedNameLooksDisabled) {
    StartWithLibrary({"www"});
    const auto darkest = [&] {
        const QImage image = Part<QLineEdit>("nameBox")->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
        return darkest;
    };
    SelectInList("www");
    Editor().OpenEdit();
    ASSERT_FALSE(Part<QLineEdit>("nameBox")->isEnabled());
    EXPECT_GT(darkest(), 90);
    Editor().CloseEditPanel();
    Editor().OpenAdd();
    Part<QLineEdit>("nameBox")->setText("www");
    EXPECT_LT(darkest(), 40);
}

TEST_F(LibraryEditorTest, RenameKeepsTheRowsPlaceAndTheWindowsPlace) {
    StartWithLibrary({"alpha", "beta", "gamma"});
    TypeKeyword("a");  // the match list: all three
    SelectInList("beta");
    Editor().OpenRename();
    EXPECT_TRUE(Part("renamePanel")->isVisible());
    EXPECT_EQ(launcher->size(), QSize(440, 197));
    EXPECT_EQ(launcher->pos(), Centred());
    EXPECT_EQ(Part<QLineEdit>("oldNameBox")->text(), "beta");
    EXPECT_EQ(Part<QLineEdit>("newNameBox")->text(), "");

    launcher->move(20, 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher->pos() == QPoint(20, 30); }));
    TypeInto(Part<QLineEdit>("newNameBox"), "delta");
    QTest::mouseClick(Part<ui::ClickLabel>("renameOkImage"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.take(), QStringList{"Successfully"});
    EXPECT_EQ(Workflows(), QStringList({"alpha", "delta", "gamma"}));
    EXPECT_EQ(Script("delta"), "set.x \"beta\"\r\n");
    EXPECT_EQ(LibraryList()->Rows(), QStringList({"alpha", "delta", "gamma"}));
    EXPECT_EQ(MatchList()->Rows(), QStringList({"alpha", "delta", "gamma"}));
    EXPECT_EQ(launcher->FrontList(), LibraryList());
    EXPECT_EQ(OrderFile(), "alpha\r\ndelta\r\ngamma\r\n");
    ExpectLauncherPanel();
    QTest::qWait(100);
    EXPECT_EQ(launcher->pos(), QPoint(20, 30));
}

// Something typed in the keyword box and cleared again leaves the match list in front.
// After Add, Rename and Delete the list in sight holds the library as it now is, and the
// match list behind it (whose first row Enter in the keyword box runs) holds the matches
// of the library as it now is.
TEST_F(LibraryEditorTest, TheListInSightFollowsAddRenameAndDelete) {
    StartWithLibrary({"alpha", "beta"});
    TypeKeyword("x");
    Key(KeywordBox(), Qt::Key_Backspace);
    ASSERT_EQ(KeywordBox()->text(), "");
    ASSERT_EQ(launcher->FrontList(), MatchList());
    const auto rowsInSight = [&] {
        const bool library = LibraryList()->isVisible();
        EXPECT_NE(library, MatchList()->isVisible());
        return (library ? LibraryList() : MatchList())->Rows();
    };

    Editor().OpenAdd();
    TypeInto(Part<QLineEdit>("nameBox"), "fresh");
    Editor().Save();
    EXPECT_EQ(boxes.take(), QStringList{"Successfully"});
    EXPECT_EQ(rowsInSight(), QStringList({"fresh", "alpha", "beta"}));
    EXPECT_EQ(MatchList()->Rows(), QStringList({"fresh", "alpha", "beta"}));

    SelectInList("fresh");
    Editor().OpenRename();
    TypeInto(Part<QLineEdit>("newNameBox"), "renamed");
    Editor().ConfirmRename();
    EXPECT_EQ(boxes.take(), QStringList{"Successfully"});
    EXPECT_EQ(rowsInSight(), QStringList({"renamed", "alpha", "beta"}));
    EXPECT_EQ(MatchList()->Rows(), QStringList({"renamed", "alpha", "beta"}));

    // Deleted from the matches of a keyword: gone from both lists.
    TypeKeyword("e");
    ASSERT_EQ(rowsInSight(), QStringList({"renamed", "beta"}));
    Editor().SetMenuList(shell::LibraryEditor::MenuList::Matches);
    MatchList()->SetListIndex(1);
    boxes.answer(QMessageBox::Yes);
    Editor().DeleteWorkflow();
    EXPECT_EQ(boxes.take(), QStringList{"确定删除?"});
    EXPECT_EQ(rowsInSight(), QStringList({"renamed", "alpha"}));
    EXPECT_EQ(MatchList()->Rows(), QStringList{"renamed"});
    EXPECT_EQ(MatchList()->ListIndex(), -1);
    EXPECT_EQ(OrderFile(), "renamed\r\nalpha\r\n");
}

TEST_F(LibraryEditorTest, RenameRefusalsLeaveThePanelAndTheLibrary) {
    StartWithLibrary({"alpha", "beta"});
    folder.writeFile("config/apps/afile", "x");
    const QStringList before = Workflows();
    struct Case {
        const char* name;
        QString oldName;
        QString newName;
        QStringList messages;
    };
    const Case cases[] = {
        {"no new name", "beta", "", {}},
        {"name in use", "beta", "alpha", {"Keyword already exists"}},
        {"file of that name", "beta", "afile", {"Keyword already exists"}},
        {"slash", "beta", "x/y", {kBadName}},
        {"colon", "beta", "x:y", {kBadName}},
        {"dot dot", "beta", "..", {kBadName}},
        {"old name no row", "nosuch", "fresh", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectInList("beta");
        Editor().OpenRename();
        Part<QLineEdit>("oldNameBox")->setText(c.oldName);
        Part<QLineEdit>("newNameBox")->setText(c.newName);
        Editor().ConfirmRename();
        EXPECT_EQ(boxes.take(), c.messages);
        EXPECT_TRUE(Part("renamePanel")->isVisible());
        EXPECT_EQ(Workflows(), before);
        EXPECT_EQ(LibraryList()->Rows(), QStringList({"alpha", "beta"}));
        EXPECT_EQ(OrderFile(), "alpha\r\nbeta\r\n");
    }

    // A row whose folder is gone: the rename fails and nothing changes.
    QDir(folder.file("config/apps/beta")).removeRecursively();
    Part<QLineEdit>("oldNameBox")->setText("beta");
    Part<QLineEdit>("newNameBox")->setText("fresh");
    Editor().ConfirmRename();
    EXPECT_EQ(boxes.take(), QStringList{"Error"});
    EXPECT_TRUE(Part("renamePanel")->isVisible());
    EXPECT_EQ(LibraryList()->Rows(), QStringList({"alpha", "beta"}));
    EXPECT_FALSE(folder.exists("config/apps/fresh"));
}

TEST_F(LibraryEditorTest, DeleteAsksThenRemovesFolderAndEveryRowOfTheName) {
    StartWithLibrary({"keep", "drop"});
    ShowLibrary({"keep", "drop", "drop"});
    TypeKeyword("dr");
    ASSERT_EQ(MatchList()->Rows(), QStringList({"drop", "drop"}));
    Editor().SetMenuList(shell::LibraryEditor::MenuList::Matches);
    MatchList()->SetListIndex(0);

    boxes.answer(QMessageBox::No);
    Editor().DeleteWorkflow();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].title, "提示");
    EXPECT_EQ(boxes.seen[0].text, "确定删除?");
    EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_FALSE(boxes.seen[0].topmost);
    boxes.take();
    EXPECT_TRUE(folder.exists("config/apps/drop"));
    EXPECT_EQ(LibraryList()->ListCount(), 3);

    boxes.answer(QMessageBox::Yes);
    Editor().DeleteWorkflow();
    EXPECT_EQ(boxes.take(), QStringList{"确定删除?"});
    EXPECT_FALSE(folder.exists("config/apps/drop"));
    EXPECT_EQ(LibraryList()->Rows(), QStringList{"keep"});
    EXPECT_TRUE(MatchList()->Rows().isEmpty());
    EXPECT_EQ(launcher->FrontList(), LibraryList());
    EXPECT_EQ(OrderFile(), "keep\r\n");

    // The only row: an empty order file.
    SelectInList("keep");
    boxes.answer(QMessageBox::Yes);
    Editor().DeleteWorkflow();
    EXPECT_EQ(LibraryList()->ListCount(), 0);
    EXPECT_TRUE(folder.exists("config/load/config.txt"));
    EXPECT_EQ(OrderFile(), QByteArray());
    EXPECT_TRUE(Workflows().isEmpty());
}

// A workflow whose folder is a symbolic link: the link goes with the row, what it points
// to stays, and the name can be added again.
TEST_F(LibraryEditorTest, DeleteOfALinkedWorkflowRemovesTheLinkOnly) {
    folder.writeFile("elsewhere/main.wf", "set.x \"1\"\r\n");
    QDir(folder.path()).mkpath("config/apps");
    ASSERT_TRUE(QFile::link(folder.file("elsewhere"), folder.file("config/apps/linked")));
    StartWithLibrary({"keep"});
    ShowLibrary({"linked", "keep"});
    SelectInList("linked");
    boxes.answer(QMessageBox::Yes);
    Editor().DeleteWorkflow();
    EXPECT_EQ(boxes.take(), QStringList{"确定删除?"});
    EXPECT_FALSE(QFileInfo(folder.file("config/apps/linked")).isSymLink());
    EXPECT_EQ(folder.readFile("elsewhere/main.wf"), "set.x \"1\"\r\n");
    EXPECT_EQ(LibraryList()->Rows(), QStringList{"keep"});

    Editor().OpenAdd();
    Part<QLineEdit>("nameBox")->setText("linked");
    Editor().Save();
    EXPECT_EQ(boxes.take(), QStringList{"Successfully"});
    EXPECT_TRUE(QFileInfo(folder.file("config/apps/linked")).isDir());
}

TEST_F(LibraryEditorTest, DeleteNeverLeavesTheLibrary) {
    StartWithLibrary({"a"});
    ShowLibrary({"..", "a"});
    SelectInList("..");
    boxes.answer(QMessageBox::Yes);
    Editor().DeleteWorkflow();
    EXPECT_EQ(boxes.take(), QStringList({"确定删除?", kBadName}));
    EXPECT_TRUE(folder.exists("config/apps/a/main.wf"));
    EXPECT_TRUE(folder.exists("config/load"));
    EXPECT_EQ(LibraryList()->Rows(), QStringList({"..", "a"}));

    // No row selected: nothing is removed.
    LibraryList()->SetListIndex(-1);
    boxes.answer(QMessageBox::Yes);
    Editor().DeleteWorkflow();
    EXPECT_EQ(Workflows(), QStringList{"a"});
}

TEST_F(LibraryEditorTest, ClosePicturesReturnWithoutSaving) {
    StartWithLibrary({"a"});
    TypeKeyword("ab");
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "rename panel" : "add/edit panel");
        if (rename) {
            SelectInList("a");
            Editor().OpenRename();
            Part<QLineEdit>("newNameBox")->setText("b");
        } else {
            Editor().OpenAdd();
            Part<QLineEdit>("nameBox")->setText("b");
        }
        launcher->move(5, 5);
        QTest::mouseClick(rename ? Part<ui::ClickLabel>("renameCloseImage")
                                 : Part<ui::ClickLabel>("editCloseImage"),
                          Qt::LeftButton);
        ExpectLauncherPanel();
        EXPECT_EQ(launcher->pos(), Centred());
        EXPECT_TRUE(KeywordBox()->hasFocus());
        EXPECT_EQ(KeywordBox()->cursorPosition(), 2);
        EXPECT_EQ(Workflows(), QStringList{"a"});
        EXPECT_TRUE(boxes.seen.isEmpty());
    }
    // The panels keep their text while hidden.
    EXPECT_EQ(Part<QLineEdit>("nameBox")->text(), "b");
    EXPECT_EQ(Part<QLineEdit>("newNameBox")->text(), "b");
}

}  // namespace
