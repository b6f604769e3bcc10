// Script mode: a run paused at the prompt, and the four ways the prompt ends it.

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>
#include <memory>

#include "tests/launcher_e2e/desktop.h"
#include "tests/support/program_folder_fixture.h"

namespace {

using desktop::Program;
using desktop::Xdo;

// The four actions the test takes to leave the prompt.
enum class Exit { Submit, CloseIcon, Escape, EnterInInput };

struct ExitCase {
    const char* name;
    Exit exit;
    QByteArray saved;  // what the line after the pause wrote; empty: it never ran
};

TEST(ScriptPrompt, EachWayOutOfThePrompt) {
    // Only Submit lets the file.save after the pause run; the other three expect nothing written.
    const ExitCase cases[] = {
        {"Submit stores and resumes", Exit::Submit, "typed\r\n"},
        {"close icon ends the program", Exit::CloseIcon, {}},
        {"Esc ends the program", Exit::Escape, {}},
        {"Enter in the input box ends the program", Exit::EnterInInput, {}},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so a file left by one case cannot satisfy the next.
        testsupport::TempProgramFolder folder;
        folder.copyProgram("tarnevik_one");
        const QString script = folder.writeScript(
            "scripts/ask.wf",
            {"input.text \"v\",\"Your input\"",
             QStringLiteral("file.save \"%1\",\"v\"").arg(folder.file("saved.txt"))});
        // A path with quotes around it, as the file manager passes it.
        Program program(folder, {'"' + script + '"'});
        const QString prompt = program.WaitForActiveWindow();
        ASSERT_FALSE(prompt.isEmpty());
        // The pause gives a run that wrongly went on time to write the file before the check.
        QThread::msleep(200);
        EXPECT_FALSE(folder.exists("saved.txt"));  // the line after the pause waits

        // Text is typed before every exit, so the three ending cases also show that typed text is
        // not saved.
        Xdo({"type", "--delay", "20", "typed"});
        // The clicks below are offsets from the prompt's top-left corner, so they hold wherever
        // the window was placed.
        const QPoint corner = desktop::Geometry(prompt).topLeft();
        switch (c.exit) {
            case Exit::Submit:
                desktop::ClickAt(corner + QPoint(204, 172));
                break;
            case Exit::CloseIcon:
                desktop::ClickAt(corner + QPoint(400, 11));
                break;
            case Exit::Escape:
                Xdo({"key", "Escape"});
                break;
            case Exit::EnterInInput:
                Xdo({"key", "Return"});
                break;
        }
        // All four ways expect exit code 0, so ending by close icon, Esc or Enter counts as a
        // normal end.
        EXPECT_EQ(program.WaitForEnd(), 0);
        EXPECT_EQ(folder.readFile("saved.txt"), c.saved);
    }
}

// A tip pauses the run in a window on top of the others; in script mode its close icon
// ends the program, and in the launcher it resumes the run.
TEST(ScriptPrompt, TipIsTopmostAndItsCloseIconEndsOrResumes) {
    // The same lines run once as a script and once as a launcher workflow.
    for (const bool launcher : {false, true}) {
        SCOPED_TRACE(launcher ? "launcher" : "script mode");
        testsupport::TempProgramFolder folder;
        folder.copyProgram("tarnevik_one");
        const QStringList lines = {
            "set.who \"world\"", "os.tips Hello +?+!+(set.who)",
            QStringLiteral("file.save \"%1\",\"who\"").arg(folder.file("after.txt"))};
        std::unique_ptr<Program> program;
        QString tip;
        if (launcher) {
            folder.writeWorkflow("tipper", lines);
            program = std::make_unique<Program>(folder, QStringList{});
            const QString window = program->WaitForActiveWindow();
            ASSERT_FALSE(window.isEmpty());
            Xdo({"type", "--delay", "20", "tipper"});
            Xdo({"key", "Return"});
            // The launcher window stays visible, so the tip is the second window, and `besides`
            // keeps the launcher's own window from being taken.
            tip = program->WaitForActiveWindow(2, window);
        } else {
            program =
                std::make_unique<Program>(folder, QStringList{folder.writeScript("tip.wf", lines)});
            tip = program->WaitForActiveWindow();
        }
        ASSERT_FALSE(tip.isEmpty());
        // xprop lists the window's _NET_WM_STATE; _NET_WM_STATE_ABOVE in it shows the tip is kept
        // above other windows.
        QProcess xprop;
        xprop.start("xprop", {"-id", tip, "_NET_WM_STATE"});
        ASSERT_TRUE(xprop.waitForFinished(5000));
        EXPECT_TRUE(xprop.readAllStandardOutput().contains("_NET_WM_STATE_ABOVE"));
        QThread::msleep(200);
        EXPECT_FALSE(folder.exists("after.txt"));  // the line after the tip waits

        // The same close-icon offset as the prompt's, (400, 11) from the corner.
        desktop::ClickAt(desktop::Geometry(tip).topLeft() + QPoint(400, 11));
        if (launcher) {
            EXPECT_TRUE(desktop::WaitUntil([&] { return folder.exists("after.txt"); }));
            EXPECT_EQ(folder.readFile("after.txt"), "world\r\n");
            EXPECT_TRUE(program->running());
        } else {
            // In script mode the close icon ends the program before file.save, so after.txt must
            // not exist.
            EXPECT_EQ(program->WaitForEnd(), 0);
            EXPECT_FALSE(folder.exists("after.txt"));
        }
    }
}

}  // namespace

namespace {

TEST(ScriptPrompt, MovesByTheStripAboveItsPanels) {
    testsupport::TempProgramFolder folder;
    folder.copyProgram("tarnevik_one");
    const QString script = folder.writeScript("ask.wf", {"input.text \"v\",\"Move me\""});
    Program program(folder, {script});
    const QString prompt = program.WaitForActiveWindow();
    ASSERT_FALSE(prompt.isEmpty());
    const QPoint start = desktop::Geometry(prompt).topLeft();
    desktop::Drag(start + QPoint(100, 10), QPoint(100, 60));
    const QPoint moved = desktop::Geometry(prompt).topLeft();
    // Only lower bounds, since the window manager takes over the move after the first pointer
    // steps.
    EXPECT_GE(moved.x() - start.x(), 50);
    EXPECT_GE(moved.y() - start.y(), 30);

    // Not by the input panel.
    desktop::Drag(moved + QPoint(30, 150), QPoint(100, 60));
    // A drag on the input panel must leave the window exactly where the first drag put it.
    EXPECT_EQ(desktop::Geometry(prompt).topLeft(), moved);
    // Esc ends the paused script, which must exit with 0.
    Xdo({"key", "Escape"});
    EXPECT_EQ(program.WaitForEnd(), 0);
}

}  // namespace
