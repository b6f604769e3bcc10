// The list window of the keyword-list editor: the list read from data.txt, the menu's
// items, Esc and the close picture, the buttons outside the window, and data.txt written
// back only when the list was changed.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "tests/support/qt_print.h"
#include "tests/tools/editor_fixture.h"
#include "tests/tools/open_records.h"
#include "tools/keyopen/keyopen_launch.h"
#include "tools/websift/websift_launch.h"
#include "ui/click_label.h"

namespace {

// Three entries and one empty line, each ending with CR LF. The empty line shows no row, yet it
// stays in the file for as long as nothing is saved.
const QByteArray kList = "a:https://a/{query}\r\n\r\nplain line\r\nc:https://c/{query}\r\n";

using ListWindow = EditorTest;

// The title comes from the program's name, and the frameless 513 by 372 window is centred on its
// screen and kept off the taskbar.
TEST_F(ListWindow, ShowsTheNonEmptyLinesAndSavesNothingUnchanged) {
    Start(websift::Program(), kList);
    EXPECT_EQ(Rows(), (QStringList{"a:https://a/{query}", "plain line", "c:https://c/{query}"}));
    EXPECT_EQ(NamedChild<QLabel>(*editor, "title")->text(), "websift");
    EXPECT_EQ(editor->size(), QSize(513, 372));
    EXPECT_TRUE(editor->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(SkipsTaskbar(editor.get()));
    const QRect screen = editor->screen()->geometry();
    EXPECT_EQ(editor->geometry().center(), screen.center());
    EXPECT_EQ(Control("helpPicture")->toolTip(), "Help");
    QStringList items;
    for (const QAction* action : Menu()->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"Add one", "Edit it", "Delete it", "Clear all"}));

    // Closing an unchanged list only hides the window, and Data() still equals kList byte for
    // byte.
    Close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Data(), kList);  // the empty line stays: nothing was written
}

TEST_F(ListWindow, WithoutDataFileTheListIsEmptyAndNoFileAppears) {
    // std::nullopt starts the editor with no data.txt at all, which Data() reports as "<missing>".
    Start(keyopen::Program(), std::nullopt);
    EXPECT_EQ(NamedChild<QLabel>(*editor, "title")->text(), "keyopen");
    EXPECT_EQ(List()->count(), 0);
    // A pick of -1 leaves no row picked, so the edit and delete items below have no entry to act
    // on.
    Pick(-1);
    EXPECT_EQ(editor->PickedRow(), -1);
    MenuItem("editEntry")->trigger();  // nothing to edit or delete
    MenuItem("deleteEntry")->trigger();
    EXPECT_EQ(editor->ActiveEntryDialog(), nullptr);
    EXPECT_FALSE(editor->Changed());
    // Esc on the list ends the editor. Because nothing changed, no data.txt is created.
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Data(), "<missing>");
}

TEST_F(ListWindow, ReleaseOnTheListPicksTheSelectedRow) {
    Start(websift::Program(), kList);
    Pick(2);
    EXPECT_EQ(editor->PickedRow(), 2);
    Pick(0);
    EXPECT_EQ(editor->PickedRow(), 0);

    // Esc in the menu closes the menu, not the editor.
    Menu()->popup(editor->mapToGlobal(QPoint(50, 50)));
    // The menu must be shown before the key is sent, or the Esc would reach the editor instead.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu()));
    QTest::keyClick(Menu(), Qt::Key_Escape);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(editor->isVisible());
}

// Deleting row 1 ("plain line") marks the list changed, yet the file is written only when the
// window closes. Two more deletes of row 0 empty the list, which is saved as a lone CR LF.
TEST_F(ListWindow, DeletingEveryEntryWritesOneEmptyLine) {
    Start(websift::Program(), kList);
    Pick(1);
    MenuItem("deleteEntry")->trigger();
    EXPECT_EQ(Rows(), (QStringList{"a:https://a/{query}", "c:https://c/{query}"}));
    EXPECT_TRUE(editor->Changed());
    EXPECT_EQ(Data(), kList);  // saved at close only
    for (int i = 0; i < 2; ++i) {
        Pick(0);
        MenuItem("deleteEntry")->trigger();
    }
    Close();
    EXPECT_EQ(Data(), "\r\n");
}

TEST_F(ListWindow, EscFromAnyControlClosesAndSavesAChange) {
    // One pass without a change and one with row 0 deleted. The saved text then lacks the first
    // entry and the empty line as well, since only the rows are written.
    for (const bool change : {false, true}) {
        Start(websift::Program(), kList);
        if (change) {
            Pick(0);
            MenuItem("deleteEntry")->trigger();
        }
        QTest::keyClick(Button("clearButton"), Qt::Key_Escape);
        EXPECT_TRUE(ended);
        EXPECT_EQ(Data(), change ? "plain line\r\nc:https://c/{query}\r\n" : kList);
        // The editor is dropped and ended cleared so that the second pass starts afresh.
        editor.reset();
        ended = false;
    }
}

// While the add dialog is open the list is hidden and Editing() is false. The new entry is joined
// as keyword ":" target and put at row 0.
TEST_F(ListWindow, AddOneHidesTheListAndPutsTheEntryFirst) {
    Start(websift::Program(), kList);
    MenuItem("addEntry")->trigger();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog()));
    EXPECT_FALSE(editor->Editing());
    EXPECT_EQ(KeywordBox()->text(), "");
    Enter("New", "https://n/?q={query}");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->ActiveEntryDialog(), nullptr);
    EXPECT_EQ(Rows().first(), "New:https://n/?q={query}");  // capitals kept
    EXPECT_TRUE(editor->Changed());
    Close();
    EXPECT_EQ(Data(),
              "New:https://n/?q={query}\r\na:https://a/{query}\r\nplain line\r\n"
              "c:https://c/{query}\r\n");
}

// Editing row 2 keeps the list shown and fills the boxes from the text on either side of its first
// ":". Changed() is already true as the edit starts.
TEST_F(ListWindow, EditReplacesTheEntryAndAddAfterItAddsAnother) {
    Start(keyopen::Program(), kList);
    Pick(2);
    MenuItem("editEntry")->trigger();
    EXPECT_TRUE(editor->isVisible());  // the list stays in sight while editing
    EXPECT_TRUE(editor->Editing());
    EXPECT_TRUE(editor->Changed());
    EXPECT_EQ(KeywordBox()->text(), "c");
    EXPECT_EQ(TargetBox()->text(), "https://c/{query}");
    Enter("c", "/home/c.txt");
    EXPECT_FALSE(editor->Editing());

    MenuItem("addEntry")->trigger();
    Enter("d", "/home/d.txt");
    EXPECT_EQ(Rows(),
              (QStringList{"d:/home/d.txt", "a:https://a/{query}", "plain line", "c:/home/c.txt"}));
}

// With no ":" the keyword box is empty and the whole line is the target, as SplitAtColon gives.
TEST_F(ListWindow, LineWithoutColonEditsAsATargetWithoutKeyword) {
    Start(keyopen::Program(), kList);
    Pick(1);
    MenuItem("editEntry")->trigger();
    EXPECT_EQ(KeywordBox()->text(), "");
    EXPECT_EQ(TargetBox()->text(), "plain line");
}

// The edit goes to the entry it was opened on, not to the row picked afterwards.
TEST_F(ListWindow, EditKeepsToItsEntryWhenTheListChangesMeanwhile) {
    Start(keyopen::Program(), kList);
    Pick(2);
    MenuItem("editEntry")->trigger();
    Pick(0);  // another row picked while the dialog is open
    Enter("c", "/edited");
    EXPECT_EQ(Rows(), (QStringList{"a:https://a/{query}", "plain line", "c:/edited"}));

    // The edited entry deleted while the dialog is open: the edit comes back as new.
    Pick(1);
    MenuItem("editEntry")->trigger();
    MenuItem("deleteEntry")->trigger();
    Enter("p", "/again");
    EXPECT_EQ(Rows(), (QStringList{"p:/again", "a:https://a/{query}", "c:/edited"}));
}

// Cancel leaves the three rows and the file as they were. Ok empties the list and writes "\r\n" at
// once, clearing Changed(), so the file removed afterwards is not written again at close.
TEST_F(ListWindow, ClearAllAsksThenWritesAtOnce) {
    Start(websift::Program(), kList);
    {
        MessageAnswers answers({QMessageBox::Cancel});
        MenuItem("clearAll")->trigger();
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_EQ(answers.seen[0].title, "Tips");
        EXPECT_EQ(answers.seen[0].text, "Do you want to delete all ?");
        EXPECT_EQ(answers.seen[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(Data(), kList);
    {
        MessageAnswers answers({QMessageBox::Ok});
        MenuItem("clearAll")->trigger();
    }
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(Data(), "\r\n");
    EXPECT_FALSE(editor->Changed());
    QFile::remove(dataPath);
    Close();
    EXPECT_EQ(Data(), "<missing>");  // no change after the clear: nothing more written
}

// A folder at dataPath makes the save at close fail. Cancel keeps the editor open and visible.
TEST_F(ListWindow, FailedSaveAtCloseOffersRetryDiscardAndCancel) {
    Start(websift::Program(), std::nullopt);
    QDir().mkpath(dataPath);  // a folder in the file's place: it cannot be written
    MenuItem("addEntry")->trigger();
    Enter("k", "https://k/{query}");
    {
        MessageAnswers answers({QMessageBox::Cancel});
        Click(Control("closePicture"));
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_EQ(answers.seen[0].title, "websift");
        EXPECT_TRUE(answers.seen[0].text.startsWith("Cannot save " + dataPath + ": "));
        EXPECT_EQ(answers.seen[0].buttons,
                  QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel);
    }
    EXPECT_FALSE(ended);
    EXPECT_TRUE(editor->isVisible());
    {
        // Retry fails again; the folder goes before the second retry, which saves.
        MessageAnswers answers({QMessageBox::Retry, QMessageBox::Retry}, [&](int box) {
            if (box == 1)
                QDir(dataPath).removeRecursively();
        });
        Click(Control("closePicture"));
        EXPECT_EQ(answers.seen.size(), 2);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(Data(), "k:https://k/{query}\r\n");
}

// Discard ends the editor without a save, and the folder is still in the file's place.
TEST_F(ListWindow, DiscardEndsWithoutSaving) {
    Start(websift::Program(), std::nullopt);
    QDir().mkpath(dataPath);
    MenuItem("addEntry")->trigger();
    Enter("k", "https://k/{query}");
    MessageAnswers answers({QMessageBox::Discard});
    Click(Control("closePicture"));
    EXPECT_EQ(answers.seen.size(), 1);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(QFileInfo(dataPath).isDir());
}

// A list holding bytes no code page reads (a Latin-1 path, stray bytes): deleting or
// editing other entries leaves them as they were. An edit of their own entry cannot be
// written as it reads, so the save at close says why and the file stays.
TEST_F(ListWindow, EditsOfOtherEntriesKeepBytesNoEncodingReads) {
    // Deleting row 3 and editing row 2 leave the lines "d" and "x" with their bytes unchanged. The
    // edited line is written in the encoding the file was read in, as the expected bytes show.
    const QByteArray list = "d:/home/caf\xe9\r\nx:\xff\xfe\x80\r\nk:/keep\r\ngone:/x\r\n";
    Start(keyopen::Program(), list);
    Pick(3);
    MenuItem("deleteEntry")->trigger();
    Pick(2);
    MenuItem("editEntry")->trigger();
    Enter("k", QStringLiteral("/kept 中"));
    Close();
    const QByteArray saved = "d:/home/caf\xe9\r\nx:\xff\xfe\x80\r\nk:/kept \xd6\xd0\r\n";
    EXPECT_EQ(Data().toHex(' '), saved.toHex(' '));

    editor.reset();
    ended = false;
    Start(keyopen::Program(), std::nullopt);
    Pick(0);
    MenuItem("editEntry")->trigger();
    Enter("e", TargetBox()->text());
    MessageAnswers answers({QMessageBox::Discard});
    Click(Control("closePicture"));
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen[0].text,
              "Cannot save " + dataPath + ": line 1 cannot be written in the file's encoding");
    EXPECT_TRUE(ended);
    EXPECT_EQ(Data(), saved);
}

// All four buttons lie outside the window's rectangle, and Tab goes from the list through them in
// turn and back to the list.
TEST_F(ListWindow, ButtonsOutsideTheWindowFollowTheListInTabOrder) {
    Start(keyopen::Program(), kList);
    for (QPushButton* button : {Button("loadButton"), Button("clearButton"), Button("saveButton"),
                                Button("fourthButton")}) {
        EXPECT_FALSE(editor->rect().intersects(button->geometry()));
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    List()->setFocus();
    const QList<QWidget*> chain = {Button("loadButton"), Button("clearButton"),
                                   Button("saveButton"), Button("fourthButton"), List()};
    for (QWidget* next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }

    // Load appends every line of the file, the empty one included, after the three rows already
    // shown.
    Button("loadButton")->click();  // the file's lines once more, empty one included
    EXPECT_EQ(Rows(),
              (QStringList{"a:https://a/{query}", "plain line", "c:https://c/{query}",
                           "a:https://a/{query}", "", "plain line", "c:https://c/{query}"}));
    // Save writes all seven rows at once, the empty row as an empty line.
    Button("saveButton")->click();
    const QByteArray saved = Data();
    EXPECT_EQ(saved,
              "a:https://a/{query}\r\nplain line\r\nc:https://c/{query}\r\na:https://a/{query}\r\n"
              "\r\nplain line\r\nc:https://c/{query}\r\n");
    // Clear and the fourth button empty the list without marking it changed, so the close writes
    // nothing.
    Button("clearButton")->click();
    Button("fourthButton")->click();
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_FALSE(editor->Changed());
    Close();
    EXPECT_EQ(Data(), saved);  // the emptied list was not saved
}

TEST_F(ListWindow, HelpOpensTheProgramsHelpPage) {
    // The records are made before Start so that the editor's help opens are recorded. Each address
    // carries the program's "pro=...&ver=..." text.
    OpenRecords records;
    Start(websift::Program(), kList);
    Click(Control("helpPicture"));
    EXPECT_EQ(records.Take(1),
              QList<QStringList>{
                  XdgOpen("http://www.tarnevik.example/riroza/index.html?pro=websift&ver=1.1")});
    editor.reset();
    Start(keyopen::Program(), kList);
    Click(Control("helpPicture"));
    EXPECT_EQ(records.Take(1),
              QList<QStringList>{
                  XdgOpen("http://www.tarnevik.example/riroza/index.html?pro=keyopen&ver=1.0")});
}

}  // namespace
