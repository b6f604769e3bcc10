// Where the keyboard goes once a message box of the keyword-list editor is answered: each
// box is answered with a key through the X server, as a user answers it; then the editor
// window it spoke for is the window manager's active window, holds the X input focus and
// takes the next keys typed in the box that had them before, and Esc in the list window
// closes the editor.

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <functional>

#include "tests/shell/keyboard_focus.h"
#include "tests/shell/message_boxes.h"
#include "tests/tools/editor_fixture.h"
#include "tools/keyopen/keyopen_launch.h"
#include "tools/websift/websift_launch.h"

namespace {

using keywordlist::EntryDialog;
using keywordlist::KeywordProgram;

void PressKey(const QString& key) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    xdotool.waitForFinished(5000);
}

std::function<QString()> TextOf(QLineEdit* box) {
    return [box] { return box->text(); };
}

class EditorKeyboard : public EditorTest {
protected:
    void SetUp() override { boxes.answerByKeyboard(); }

    // The boxes since the last call, each owned by `owner` and titled `title`: their texts.
    QStringList BoxesOwnedBy(QWidget* owner, const QString& title) {
        for (const MessageBoxes::Box& box : boxes.seen) {
            EXPECT_EQ(box.owner, owner) << box.text.toStdString();
            EXPECT_EQ(box.title, title) << box.text.toStdString();
        }
        return boxes.take();
    }

    // Esc typed in the list window ends the editor.
    void EscEnds() {
        ASSERT_TRUE(KeyboardIn(editor.get()));
        PressKey(QStringLiteral("Escape"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    }

    MessageBoxes boxes;
};

TEST_F(EditorKeyboard, EntryDialogMessagesHandTheKeyboardBack) {
    for (const KeywordProgram* program : {&websift::Program(), &keyopen::Program()}) {
        SCOPED_TRACE(program->title.toStdString());
        ended = false;
        Start(*program, QByteArray("b:https://b/{query}\r\n"));
        ASSERT_TRUE(KeyboardIn(editor.get()));
        MenuItem("addEntry")->trigger();
        EntryDialog* dialog = &Dialog();
        ASSERT_TRUE(KeyboardIn(dialog));
        ASSERT_TRUE(Typed("kw", TextOf(KeywordBox())));

        struct Case {
            const char* name;
            QString keyword, target;
            QString message;
            QLineEdit* keysGoTo;  // the box that had the focus when the message opened
            bool websiftOnly;
        };
        const Case cases[] = {
            {"no keyword", "", "https://x/{query}", "Keyword cannot be empty", KeywordBox(), false},
            {"line break in the keyword", "a\nb", "https://x/{query}",
             "Keyword cannot contain a line break", KeywordBox(), false},
            {"colon in the keyword", "a:b", "https://x/{query}", "Keyword cannot contain \":\"",
             KeywordBox(), false},
            {"no target", "k", "", program->emptyTargetMessage, TargetBox(), false},
            {"line break in the target", "k", "https://x/\n{query}", program->lineBreakMessage,
             TargetBox(), false},
            {"no {query} in the address", "k", "https://x/", "Cannot find \"{query}\" in URL",
             TargetBox(), true},
        };
        for (const Case& c : cases) {
            if (c.websiftOnly && !program->targetNeedsQuery)
                continue;
            SCOPED_TRACE(c.name);
            KeywordBox()->setText(c.keyword);
            TargetBox()->setText(c.target);
            c.keysGoTo->setFocus();
            Click(NamedChild(*dialog, "okButton"));
            EXPECT_EQ(BoxesOwnedBy(dialog, program->title), QStringList{c.message});
            ASSERT_TRUE(KeyboardIn(dialog));
            ASSERT_TRUE(Typed("zq", TextOf(c.keysGoTo)));
        }

        // OK with a good entry: the list window is back with the keyboard.
        KeywordBox()->setText("k");
        TargetBox()->setText("https://k/{query}");
        Click(NamedChild(*dialog, "okButton"));
        EXPECT_TRUE(boxes.take().isEmpty());
        EscEnds();
        EXPECT_EQ(Data(), "k:https://k/{query}\r\nb:https://b/{query}\r\n");
        editor.reset();
    }
}

TEST_F(EditorKeyboard, ListWindowMessagesHandTheKeyboardBack) {
    Start(keyopen::Program(), QByteArray("alpha:/a\r\nbeta:/b\r\n"));
    ASSERT_TRUE(KeyboardIn(editor.get()));

    // Clear all answered Cancel, then OK: the list takes the keys typed next (a letter
    // selects the entry that begins with it).
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        SCOPED_TRACE(answer);
        List()->setCurrentRow(0);
        boxes.answer(answer);
        MenuItem("clearAll")->trigger();
        EXPECT_EQ(BoxesOwnedBy(editor.get(), "Tips"), QStringList{"Do you want to delete all ?"});
        ASSERT_TRUE(KeyboardIn(editor.get()));
        EXPECT_EQ(List()->count(), answer == QMessageBox::Ok ? 0 : 2);
        if (List()->count() > 0) {
            PressKey("b");
            EXPECT_TRUE(QTest::qWaitFor([&] { return List()->currentRow() == 1; }, 5000));
        }
    }
    EXPECT_EQ(Data(), "\r\n");

    // A save that fails at the close, answered Cancel: back in the editor; then Esc again
    // saves.
    MenuItem("addEntry")->trigger();
    Enter("k", "/k");
    QFile::remove(dataPath);
    QDir().mkpath(dataPath);  // a folder in the file's place: it cannot be written
    boxes.answer(QMessageBox::Cancel);
    ASSERT_TRUE(KeyboardIn(editor.get()));
    PressKey(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }, 10000));
    const QStringList failed = BoxesOwnedBy(editor.get(), "keyopen");
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].startsWith("Cannot save ")) << failed[0].toStdString();
    EXPECT_FALSE(ended);
    ASSERT_TRUE(QDir(dataPath).removeRecursively());
    EscEnds();
    EXPECT_EQ(Data(), "k:/k\r\n");
}

}  // namespace
