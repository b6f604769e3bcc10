// Where the keyboard goes after the program's windows close: every message box of the
// library editor, of the package install by drop and of the package prompt is answered
// with a key, as a user answers it, and then the window it spoke for must be the window
// manager's active window, hold the X input focus, and take the next keys typed through
// the X server in the box that had them before. The editing panels open with the box the
// user fills first focused.

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "shell/list_box.h"
#include "shell/prompt_window.h"
#include "shell/script_editor.h"
#include "tests/download/download_server.h"
#include "tests/shell/keyboard_focus.h"
#include "tests/shell/shell_parts_fixture.h"

namespace {

const QString kBadName = QStringLiteral("Can not exist *[\\/:*?\"<|>]*");

class WindowFocusTest : public ShellPartsTest {
protected:
    void SetUp() override {
        ShellPartsTest::SetUp();
        boxes.answerByKeyboard();
    }

    std::function<QString()> TextOf(QLineEdit* box) {
        return [box] { return box->text(); };
    }

    void Select(const QString& name) {
        Editor().SetMenuList(shell::LibraryEditor::MenuList::Library);
        LibraryList()->SetListIndex(LibraryList()->Rows().indexOf(name));
    }

    // The boxes since the last call, each owned by `owner`: their texts.
    QStringList BoxesOwnedBy(QWidget* owner) {
        for (const MessageBoxes::Box& box : boxes.seen)
            EXPECT_EQ(box.owner, owner) << box.text.toStdString();
        return boxes.take();
    }
};

TEST_F(WindowFocusTest, LibraryEditorMessagesHandTheKeyboardBack) {
    folder.writeWorkflow("alpha", {"//guide:Read me first", "set.x \"1\""});
    folder.writeWorkflow("beta", {"set.x \"2\""});
    folder.writeWorkflow("gamma", {"//just a note"});
    WriteLibraryOrder({"alpha", "beta", "gamma"});
    StartLauncher();
    ASSERT_TRUE(KeyboardIn(launcher.get()));
    ASSERT_TRUE(Typed("al", TextOf(KeywordBox())));

    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList messages;
        QLineEdit* keysGoTo;  // the box that had the focus when the message opened
    };
    const Case cases[] = {
        {"Add: the name box focused, then Successfully",
         [&] {
             Editor().OpenAdd();
             ASSERT_TRUE(Typed("new1", TextOf(Part<QLineEdit>("nameBox"))));
             Editor().Save();
         },
         {"Successfully"},
         KeywordBox()},
        {"Add without a name: Keyword is required",
         [&] {
             Editor().OpenAdd();
             Editor().Save();
         },
         {"Keyword is required"},
         KeywordBox()},
        {"Edit: the code editor focused, then Successfully",
         [&] {
             Select("beta");
             Editor().OpenEdit();
             ASSERT_TRUE(Typed(
                 "ok", [&] { return Part<shell::ScriptEditor>("codeEditor")->Script().left(2); }));
             Editor().Save();
         },
         {"Successfully"},
         KeywordBox()},
        {"Rename to a name in use: the new-name box keeps the keys",
         [&] {
             Select("beta");
             Editor().OpenRename();
             ASSERT_TRUE(Typed("alpha", TextOf(Part<QLineEdit>("newNameBox"))));
             Editor().ConfirmRename();
         },
         {"Keyword already exists"},
         Part<QLineEdit>("newNameBox")},
        {"Rename to a bad name",
         [&] {
             Part<QLineEdit>("newNameBox")->setText("a:b");
             Editor().ConfirmRename();
         },
         {kBadName},
         Part<QLineEdit>("newNameBox")},
        {"Delete answered No",
         [&] {
             Editor().CloseRenamePanel();
             Select("beta");
             boxes.answer(QMessageBox::No);
             Editor().DeleteWorkflow();
         },
         {"确定删除?"},
         KeywordBox()},
        {"Delete answered Yes",
         [&] {
             Select("new1");
             boxes.answer(QMessageBox::Yes);
             Editor().DeleteWorkflow();
         },
         {"确定删除?"},
         KeywordBox()},
        {"Guide text",
         [&] {
             Select("alpha");
             Editor().ShowGuide();
         },
         {"Read me first"},
         KeywordBox()},
        {"Guide does not exist",
         [&] {
             Select("gamma");
             Editor().ShowGuide();
         },
         {"Guide does not exist"},
         KeywordBox()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeywordBox()->clear();
        c.act();
        EXPECT_EQ(BoxesOwnedBy(launcher.get()), c.messages);
        ASSERT_TRUE(KeyboardIn(launcher.get()));
        ASSERT_TRUE(Typed("zq", TextOf(c.keysGoTo)));
    }
    EXPECT_FALSE(folder.exists("config/apps/new1"));
    EXPECT_EQ(folder.readFile("config/apps/beta/main.wf"), "okset.x \"2\"\r\n");
}

TEST_F(WindowFocusTest, PackageMessagesHandTheKeyboardBack) {
    folder.writeWorkflow("keep", {"set.v \"keep\""});
    WriteLibraryOrder({"keep"});
    StartLauncher();
    ASSERT_TRUE(KeyboardIn(launcher.get()));
    const auto package = [&](const QString& name, const QByteArray& bytes) {
        folder.writeFile("drops/" + name, bytes);
        return folder.file("drops/" + name);
    };
    const QByteArray zip = downloadtest::MakePackage({{"main.wf", "set.v \"new\"\r\n"}});
    ASSERT_FALSE(zip.isEmpty());

    // Dropped on the launcher: the messages are the launcher's.
    for (const auto& [file, bytes, message] :
         {std::tuple{QString("fresh.wfp"), zip, QString("Successfully")},
          std::tuple{QString("broken.wfp"), QByteArray("no archive"), QString("Error")}}) {
        SCOPED_TRACE(message.toStdString());
        KeywordBox()->setText("ab");
        DropOn(LibraryList()->viewport(), FileDrop({package(file, bytes)}).get());
        EXPECT_EQ(BoxesOwnedBy(launcher.get()), QStringList{message});
        ASSERT_TRUE(KeyboardIn(launcher.get()));
        ASSERT_TRUE(Typed("zq", TextOf(KeywordBox())));
    }

    // The package prompt: its own messages are its own, and keep its new-name box in the
    // keys' way; once it is answered, the launcher has them again.
    DropOn(LibraryList()->viewport(), FileDrop({package("keep.wfp", zip)}).get());
    shell::PromptWindow& prompt = launcher->Prompt();
    ASSERT_TRUE(KeyboardIn(&prompt));
    prompt.AskNewName();
    ASSERT_TRUE(Typed("a:b", TextOf(NamedChild<QLineEdit>(&prompt, "packageNameBox"))));
    prompt.InstallUnderNewName();
    EXPECT_EQ(BoxesOwnedBy(&prompt), QStringList{kBadName});
    ASSERT_TRUE(KeyboardIn(&prompt));
    ASSERT_TRUE(Typed("zq", TextOf(NamedChild<QLineEdit>(&prompt, "packageNameBox"))));

    KeywordBox()->setText("k");
    prompt.Overwrite();  // Overwrite
    EXPECT_EQ(BoxesOwnedBy(&prompt), QStringList{"Successfully"});
    EXPECT_FALSE(prompt.isVisible());
    ASSERT_TRUE(KeyboardIn(launcher.get()));
    ASSERT_TRUE(Typed("zq", TextOf(KeywordBox())));
    EXPECT_EQ(folder.readFile("config/apps/keep/main.wf"), "set.v \"new\"\r\n");
}

// The program's short messages are wide enough for the window manager's title bar to show
// their whole title ("Tarnevik one") beside its buttons, in its bold title font.
TEST_F(WindowFocusTest, ShortMessagesShowTheirWholeTitle) {
    folder.writeWorkflow("g", {"//guide:x"});
    folder.writeWorkflow("n", {"//note"});
    StartLauncher();
    for (const QString name : {"g", "n"}) {
        Select(name);
        Editor().ShowGuide();
    }
    ASSERT_EQ(boxes.texts(), QStringList({"x", "Guide does not exist"}));
    QFont titleFont(QStringLiteral("sans"), 8, QFont::Bold);
    for (const MessageBoxes::Box& box : boxes.seen) {
        const int title = QFontMetrics(titleFont).horizontalAdvance(box.title);
        // The icon, the minimise and close buttons and their gaps take about 90 pixels.
        EXPECT_GE(box.width, title + 90) << box.text.toStdString() << ": title " << title;
    }
}

}  // namespace
