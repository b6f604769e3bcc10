// The prompt window in launcher mode: the input and tip pauses, Submit, the close icon,
// Esc and Enter, and drops into the input box.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "engine/arguments.h"
#include "engine/engine.h"
#include "shell/prompt_window.h"
#include "tests/shell/launcher_fixture.h"
#include "ui/click_label.h"

namespace {

// "last" pauses on its last line; "tip" pauses on a tip before it writes "after" to out.txt.
class PromptTest : public LauncherTest {
protected:
    // "ask": sets a variable, pauses for "answer", then saves "[<answer>]" to out.txt
    // (an answer that was never stored reads as its own name).
    void SetUp() override {
        LauncherTest::SetUp();
        folder.writeWorkflow("ask", {"set.before \"kept\"", "input.text \"answer\",\"Your name?\"",
                                     "set.r [+?+]+(set.answer)",
                                     QStringLiteral("file.save \"%1\",\"r\"").arg(Out())});
        folder.writeWorkflow("last", {"set.x \"1\"", "input.text \"v\",\"t\""});
        folder.writeWorkflow("tip", {"os.tips \"Time: 10\"", "set.r \"after\"",
                                     QStringLiteral("file.save \"%1\",\"r\"").arg(Out())});
        StartLauncher();
    }

    // The tests read the absence of this file as proof that the run has not passed its pause.
    QString Out() const { return folder.file("out.txt"); }
    QByteArray OutText() const { return folder.readFile("out.txt"); }

    // Runs `name` by its keyword and Enter up to its pause.
    shell::PromptWindow& RunUpToPause(const QString& name) {
        KeywordBox()->setText(name);
        // The launcher must have focus before Return, or the key would not reach the keyword box.
        EXPECT_TRUE(WaitFocused(launcher.get()));
        PressKey("Return");
        shell::PromptWindow& prompt = launcher->Prompt();
        // EXPECT and not ASSERT, since a function returning a reference cannot use ASSERT; a
        // failure is reported and the test goes on.
        EXPECT_TRUE(WaitFocused(&prompt));
        return prompt;
    }
    shell::PromptWindow& Ask() { return RunUpToPause("ask"); }
};

TEST_F(PromptTest, InputPauseShowsPromptAndHoldsTheRun) {
    shell::PromptWindow& prompt = Ask();
    EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Paused);
    EXPECT_EQ(NamedChild<QLabel>(&prompt, "promptTitle")->text(), "Your name?");
    EXPECT_EQ(NamedChild<QLabel>(&prompt, "variableName")->text(), "answer");
    EXPECT_TRUE(NamedChild<QLineEdit>(&prompt, "inputBox")->hasFocus());
    // The prompt has a fixed size of 416 by 203 and stays out of the taskbar, but it is not
    // topmost for an input pause.
    EXPECT_EQ(prompt.size(), QSize(416, 203));
    EXPECT_TRUE(prompt.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(WindowStates(&prompt).contains("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_FALSE(WindowStates(&prompt).contains("_NET_WM_STATE_ABOVE"));
    QTest::qWait(100);  // the run's later lines wait for the prompt
    EXPECT_FALSE(QFile::exists(Out()));

    QTest::keyClicks(NamedChild<QLineEdit>(&prompt, "inputBox"), "Tom");
    // The typed text is readable as me.text_input before Submit.
    EXPECT_EQ(engine::ExpandVariable(run, "me.text_input", 1), "Tom");
}

TEST_F(PromptTest, SubmitStoresTheInputAndResumes) {
    // An empty submit writes "[]": an empty value is stored, unlike the close icon, which leaves
    // the name unset.
    for (const QString& typed : {QStringLiteral("Tom 中文"), QString()}) {
        shell::PromptWindow& prompt = Ask();
        TypeInto(NamedChild<QLineEdit>(&prompt, "inputBox"), typed);
        ClickOn(NamedChild<ui::ClickLabel>(&prompt, "submitButton"));
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(QString::fromUtf8(OutText()), "[" + typed + "]\r\n");
        EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Idle);
        // No variables are left, which shows that the run ended and did not just stay paused.
        EXPECT_EQ(run.variables.size(), 0);  // the run ended
        // Removed so that the second round reads only its own output.
        QFile::remove(Out());
    }
}

TEST_F(PromptTest, CloseIconResumesWithoutAValue) {
    shell::PromptWindow& prompt = Ask();
    QTest::keyClicks(NamedChild<QLineEdit>(&prompt, "inputBox"), "ignored");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "promptCloseImage"));
    EXPECT_FALSE(prompt.isVisible());
    // The typed text is dropped, so the unset variable reads as its own name.
    EXPECT_EQ(OutText(), "[answer]\r\n");
}

TEST_F(PromptTest, ClosedByTheWindowManagerItGoesOnAsByTheCloseIcon) {
    shell::PromptWindow& prompt = Ask();
    PressKey("alt+F4");
    // The close arrives through the window manager at its own pace, so the test waits for the
    // file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return folder.exists("out.txt"); }));
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(OutText(), "[answer]\r\n");
}

TEST_F(PromptTest, EscAndEnterDropTheRun) {
    // Esc, Return and the keypad's Enter must each drop the run without writing out.txt or storing
    // the answer.
    for (const char* key : {"Escape", "Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        shell::PromptWindow& prompt = Ask();
        QTest::keyClicks(NamedChild<QLineEdit>(&prompt, "inputBox"), "typed");
        PressKey(key);
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Idle);
        EXPECT_FALSE(QFile::exists(Out()));
        EXPECT_FALSE(run.variables.contains("answer"));
        // Variables set before the pause stay for the next run.
        EXPECT_EQ(run.variables.value("before"), "kept");  // left to the next run
    }
}

TEST_F(PromptTest, EachPromptStartsCentredAndEmpty) {
    shell::PromptWindow& prompt = Ask();
    QTest::keyClicks(NamedChild<QLineEdit>(&prompt, "inputBox"), "old");
    prompt.move(10, 10);
    PressKey("Escape");
    // The launcher's Prompt is one window used for every pause, so the old reference sees the new
    // prompt.
    Ask();
    EXPECT_EQ(NamedChild<QLineEdit>(&prompt, "inputBox")->text(), "");
    const QRect screen = prompt.screen()->geometry();
    // Centring ignores the earlier move: on a 1920 by 1080 screen the expected position is (752,
    // 438), with 877 / 2 rounded down.
    EXPECT_EQ(prompt.pos(), QPoint((screen.width() - 416) / 2, (screen.height() - 203) / 2));
}

TEST_F(PromptTest, PauseOnTheLastLineEndsTheRunOnSubmit) {
    shell::PromptWindow& prompt = RunUpToPause("last");
    ASSERT_TRUE(prompt.isVisible());
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "submitButton"));
    // Submit on a final pause ends the run at once and leaves no variables.
    EXPECT_EQ(run.variables.size(), 0);
    EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Idle);
}

// The os handler shows the tip through the host; a stand-in does the same here.
class TipTest : public PromptTest {
protected:
    void SetUp() override {
        PromptTest::SetUp();
        // Each command entry with the word "os" gets a handler that shows the argument taken from
        // args as a tip for "tips" and does nothing for any other subcommand.
        for (auto& entry : engine.Commands()) {
            if (QStringView(entry.word) == u"os") {
                entry.handler = [](engine::RunContext& run, const QString& sub,
                                   const QString& args) {
                    if (sub == u"tips")
                        run.host().showTip(engine::GetArgument(run, args, ":", 0, 0));
                };
            }
        }
    }
    shell::PromptWindow& Tip() { return RunUpToPause("tip"); }
};

TEST_F(TipTest, TipShowsTopmostAndGoesOnByTheCloseIcon) {
    shell::PromptWindow& prompt = Tip();
    EXPECT_EQ(NamedChild<QPlainTextEdit>(&prompt, "tipBox")->toPlainText(), "Time: 10");
    // The tip box covers the input panel and its Submit label.
    const QPoint submit =
        NamedChild<ui::ClickLabel>(&prompt, "submitButton")
            ->mapTo(&prompt, NamedChild<ui::ClickLabel>(&prompt, "submitButton")->rect().center());
    // The widget under Submit's centre lies inside the tip box, which shows that the tip hides the
    // input panel.
    EXPECT_TRUE(
        NamedChild<QPlainTextEdit>(&prompt, "tipBox")->isAncestorOf(prompt.childAt(submit)));
    // The window manager sets the state on its own time, so the check is retried.
    QTRY_VERIFY(WindowStates(&prompt).contains("_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(WindowStates(&prompt).contains("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_FALSE(QFile::exists(Out()));

    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "promptCloseImage"));
    // The close icon lets the tip run go on to its next lines.
    EXPECT_EQ(OutText(), "after\r\n");

    // The next prompt is no longer topmost.
    Ask();
    EXPECT_FALSE(WindowStates(&prompt).contains("_NET_WM_STATE_ABOVE"));
    // The tip box is emptied for an input pause.
    EXPECT_EQ(NamedChild<QPlainTextEdit>(&prompt, "tipBox")->toPlainText(), "");
}

// The window's X window, made anew by the toolkit when the window turns topmost or back,
// keeps the window out of the taskbar each time; also when it is made topmost while shown
// (the package prompt over a paused input).
TEST_F(TipTest, PromptStaysOutOfTheTaskbarWhenItTurnsTopmostAndBack) {
    const auto states = [](shell::PromptWindow& prompt) {
        // Waits up to 5 seconds for skip-taskbar; when it never appears, the prefixed text puts
        // the reason into the failure output of the checks below.
        return QTest::qWaitFor(
                   [&] { return WindowStates(&prompt).contains("_NET_WM_STATE_SKIP_TASKBAR"); },
                   5000)
                   ? WindowStates(&prompt)
                   : QString("not out of the taskbar: " + WindowStates(&prompt));
    };
    shell::PromptWindow& prompt = Ask();
    EXPECT_FALSE(states(prompt).contains("_NET_WM_STATE_ABOVE")) << states(prompt).toStdString();
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "promptCloseImage"));
    // The tip run starts only once the earlier run has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.CurrentPhase() == engine::RunPhase::Idle; }));

    Tip();
    EXPECT_TRUE(states(prompt).contains("_NET_WM_STATE_ABOVE")) << states(prompt).toStdString();
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "promptCloseImage"));

    Ask();
    EXPECT_FALSE(states(prompt).contains("_NET_WM_STATE_ABOVE")) << states(prompt).toStdString();
    // Turning the prompt topmost while it is shown must keep it out of the taskbar too.
    prompt.ShowPackagePrompt();
    ASSERT_TRUE(WaitFocused(&prompt));
    EXPECT_TRUE(states(prompt).contains("_NET_WM_STATE_ABOVE")) << states(prompt).toStdString();
}

TEST_F(TipTest, EnterInTheTipBoxDropsTheRun) {
    shell::PromptWindow& prompt = Tip();
    // Focus is put in the tip box so that Return reaches the tip box and not the input box.
    NamedChild<QPlainTextEdit>(&prompt, "tipBox")->setFocus();
    PressKey("Return");
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Idle);
    EXPECT_FALSE(QFile::exists(Out()));
}

TEST_F(PromptTest, DropIntoTheInputBox) {
    folder.writeFile("target.txt", "t");
    folder.writeFile("second.txt", "s");
    ASSERT_TRUE(QFile::link(folder.file("target.txt"), folder.file("x.lnk")));
    ASSERT_TRUE(QFile::link(folder.file("target.txt"), folder.file("X.LNK")));
    shell::PromptWindow& prompt = Ask();
    struct Case {
        const char* name;
        std::unique_ptr<QMimeData> data;
        QString text;
    };
    // Only a lowercase .lnk is followed to its target; an uppercase one is kept, and of two files
    // only the first is used. Text empties the box instead of adding to it.
    Case cases[] = {
        {"shortcut: its target", FileDrop({folder.file("x.lnk")}), folder.file("target.txt")},
        {"upper-case extension: the file itself", FileDrop({folder.file("X.LNK")}),
         folder.file("X.LNK")},
        {"two files: the first", FileDrop({folder.file("second.txt"), folder.file("target.txt")}),
         folder.file("second.txt")},
        {"plain text: emptied", TextDrop("some text"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset each time so that the test can see the drop replace the text.
        NamedChild<QLineEdit>(&prompt, "inputBox")->setText("typed");
        DropOn(NamedChild<QLineEdit>(&prompt, "inputBox"), c.data.get());
        EXPECT_EQ(NamedChild<QLineEdit>(&prompt, "inputBox")->text(), c.text);
    }
}

}  // namespace
