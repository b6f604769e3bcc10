// The entry dialog: OK's checks and their messages in websift and keyopen, the close
// picture, and drops of text and files on the list and on the target box.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "tests/support/qt_print.h"
#include "tests/tools/editor_fixture.h"
#include "tools/keyopen/keyopen_launch.h"
#include "tools/websift/websift_launch.h"
#include "ui/click_label.h"

namespace {

using EntryDialog = EditorTest;

// Delivers a drop of `data` on the middle of `widget`.
void DropOn(QWidget* widget, const QMimeData& data) {
    // Both events go synchronously to the widget at its centre, in widget coordinates.
    const QPoint centre = widget->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    // If the enter event is not accepted, the drop is not sent, because ASSERT returns from this
    // function.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
}

TEST_F(EntryDialog, LooksAsDesigned) {
    Start(websift::Program(), std::nullopt);
    MenuItem("addEntry")->trigger();
    keywordlist::EntryDialog& dialog = Dialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The websift Add dialog: a fixed size, frameless, kept out of the taskbar, centred on its
    // screen, with the URL label for the target.
    EXPECT_EQ(dialog.size(), QSize(434, 160));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(SkipsTaskbar(&dialog));
    EXPECT_EQ(dialog.geometry().center(), dialog.screen()->geometry().center());
    EXPECT_EQ(NamedChild<QLabel>(dialog, "title")->text(), "Add");
    EXPECT_EQ(NamedChild<QLabel>(dialog, "keywordLabel")->text(), "keyword");
    EXPECT_EQ(NamedChild<QLabel>(dialog, "targetLabel")->text(), "URL");
    EXPECT_EQ(NamedChild<QLabel>(dialog, "okButton")->text(), "OK");
}

TEST_F(EntryDialog, OkChecksTheBoxesInTurn) {
    const struct {
        bool websift;
        QString keyword, target, message;  // no message: accepted
    } cases[] = {
        {true, "", "", "Keyword cannot be empty"},
        {true, "", "https://s/{query}", "Keyword cannot be empty"},
        {true, "a:b", "https://s/{query}", "Keyword cannot contain \":\""},
        // A line break would split the entry into two lines of data.txt.
        {true, "a\nb", "https://s/{query}", "Keyword cannot contain a line break"},
        {true, "ab\r", "https://s/{query}", "Keyword cannot contain a line break"},
        {true, "g", "https://s/{query}\r\nx:https://evil/{query}",
         "URL cannot contain a line break"},
        {false, "k", "/a\n/b", "file path cannot contain a line break"},
        {false, "k", "\r/a", "file path cannot contain a line break"},
        {true, "g", "", "URL can notbe empty"},
        {true, "g", "https://s/?q=", "Cannot find \"{query}\" in URL"},
        {true, "g", "https://s/?q={QUERY}", "Cannot find \"{query}\" in URL"},
        {true, "g", "https://s/?q={query}", ""},
        {false, "", "/x", "Keyword cannot be empty"},
        {false, "k", "", "file path cannot be empty"},
        {false, "K", "/any/path", ""},
        {false, " k ", "https://x", ""},
    };
    // Each case starts a fresh editor with no data file and opens the Add dialog, so the list
    // starts empty.
    for (const auto& c : cases) {
        const auto& program = c.websift ? websift::Program() : keyopen::Program();
        Start(program, std::nullopt);
        MenuItem("addEntry")->trigger();
        // Made after the dialog opens; the 20 ms poll answers the modal message box with Ok, so
        // Enter can return.
        MessageAnswers answers({QMessageBox::Ok});
        Enter(c.keyword, c.target);
        if (c.message.isEmpty()) {
            EXPECT_EQ(answers.seen.size(), 0) << c.keyword.toStdString();
            EXPECT_EQ(Rows(), QStringList{c.keyword + ":" + c.target});
            EXPECT_EQ(editor->ActiveEntryDialog(), nullptr);
        } else {
            // A refusal shows exactly one box, titled with the program's title and with only an Ok
            // button, and leaves both the list and the changed state untouched.
            ASSERT_EQ(answers.seen.size(), 1) << c.message.toStdString();
            EXPECT_EQ(answers.seen[0].title, program.title);
            EXPECT_EQ(answers.seen[0].text, c.message);
            EXPECT_EQ(answers.seen[0].buttons, QMessageBox::Ok);
            EXPECT_TRUE(Dialog().isVisible());  // the dialog stays open
            EXPECT_EQ(Rows(), QStringList());
            EXPECT_FALSE(editor->Changed());
        }
        // The editor is destroyed before the next case starts a new one on the same dataPath.
        editor.reset();
    }
}

// Pasted text holding a line break, in either box, is refused as typed text is.
TEST_F(EntryDialog, PastedLineBreaksAreRefused) {
    Start(keyopen::Program(), std::nullopt);
    MenuItem("addEntry")->trigger();
    // The clipboard holds a CR LF pair, and paste puts it into the target box unchanged, so the
    // check must catch it.
    QGuiApplication::clipboard()->setText("/first\r\nsecond:/other");
    KeywordBox()->setText("k");
    TargetBox()->paste();
    MessageAnswers answers({QMessageBox::Ok});
    Click(NamedChild(Dialog(), "okButton"));
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen[0].text, "file path cannot contain a line break");
    EXPECT_EQ(Rows(), QStringList());
}

TEST_F(EntryDialog, ClosePictureLeavesTheListAsItWas) {
    Start(keyopen::Program(), "a:/x\r\n");
    MenuItem("addEntry")->trigger();
    KeywordBox()->setText("b");
    TargetBox()->setText("/y");
    // A QPointer becomes null once the dialog is deleted, which shows the close picture disposes
    // of it.
    QPointer<keywordlist::EntryDialog> dialog = &Dialog();
    Click(NamedChild(Dialog(), "closePicture"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->ActiveEntryDialog(), nullptr);
    // The dialog is only deleted once deferred deletes are flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(Rows(), QStringList{"a:/x"});
    EXPECT_FALSE(editor->Changed());

    // The new dialog does not keep the "b" and "/y" typed into the closed one.
    MenuItem("addEntry")->trigger();  // a fresh dialog, with empty boxes
    EXPECT_EQ(KeywordBox()->text(), "");
    EXPECT_EQ(TargetBox()->text(), "");
    Dialog().close();  // from the window manager: the same as the close picture
    EXPECT_EQ(editor->ActiveEntryDialog(), nullptr);
    EXPECT_TRUE(editor->isVisible());
}

// Only the first URL becomes the target; the second file is ignored.
TEST_F(EntryDialog, DropOnTheListStartsAnEntryWithTheDroppedTarget) {
    Start(keyopen::Program(), "a:/x\r\n");
    const QString file = dir.filePath("dropped file.txt");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(dir.filePath("second"))});
    DropOn(List()->viewport(), files);
    // The list window is hidden while the dialog is open, and the dialog opened by a drop is not
    // in editing mode.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->Editing());
    EXPECT_EQ(TargetBox()->text(), file);
    KeywordBox()->setText("f");
    Click(NamedChild(Dialog(), "okButton"));
    // The new row goes in front of the existing one.
    EXPECT_EQ(Rows(), (QStringList{"f:" + file, "a:/x"}));

    QMimeData text;
    text.setText("https://dropped/{query}");
    DropOn(List()->viewport(), text);
    // TargetBox needs an open dialog, so this drop on the list opened another one, this time with
    // the dropped text as its target.
    EXPECT_EQ(TargetBox()->text(), "https://dropped/{query}");
}

TEST_F(EntryDialog, DropOnTheTargetBoxReplacesItsText) {
    Start(websift::Program(), std::nullopt);
    MenuItem("addEntry")->trigger();
    KeywordBox()->setText("k");
    TargetBox()->setText("old");
    QMimeData text;
    text.setText("https://t/?q={query}");
    // The whole old text "old" is replaced, not appended to, and the keyword box keeps "k".
    DropOn(TargetBox(), text);
    EXPECT_EQ(TargetBox()->text(), "https://t/?q={query}");
    EXPECT_EQ(KeywordBox()->text(), "k");
    QMimeData address;
    address.setUrls({QUrl("https://u/?q={query}")});
    // A URL drop gives the URL's text as the target.
    DropOn(TargetBox(), address);
    EXPECT_EQ(TargetBox()->text(), "https://u/?q={query}");
}

}  // namespace
