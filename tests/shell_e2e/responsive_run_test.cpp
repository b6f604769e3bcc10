// The launcher stays responsive while a run waits for a slow server or spins through a loop
// that reaches no statement: the hotkey hides and shows it, and the main menu's Exit ends
// the program at once, long before the run would end by itself.

#include <gtest/gtest.h>

#include <QThread>
#include <functional>

#include "tests/launcher_e2e/desktop.h"
#include "tests/net/loopback_server.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"

namespace {

using desktop::Program;
using desktop::Xdo;

class ResponsiveRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyProgram("tarnevik_one");
        folder.writeFile("config/load/set.ini", "[hotkey]\r\nhotkey=Ctrl+Q\r\n");
    }

    // Starts the launcher with the one workflow `name`, runs it by its keyword and waits for
    // `started` to hold. The launcher window, or "" when something did not come.
    QString StartRun(Program& launcher, const QString& name, const std::function<bool()>& started) {
        const QString window = launcher.WaitForActiveWindow();
        if (window.isEmpty())
            return {};
        Xdo({"type", "--delay", "20", name});
        Xdo({"key", "Return"});
        return desktop::WaitUntil(started, 30000) ? window : QString();
    }

    // While the run goes on: the hotkey hides and shows the launcher, then the main menu's
    // Exit ends the program.
    static void ExpectResponsiveUntilExit(Program& launcher, const QString& window) {
        Xdo({"key", "ctrl+q"});
        EXPECT_TRUE(
            desktop::WaitUntil([&] { return desktop::VisibleWindows(launcher.pid()).isEmpty(); }));
        Xdo({"key", "ctrl+q"});
        EXPECT_EQ(launcher.WaitForActiveWindow(), window);
        // The main menu: its image at the panel's top right; Exit is its last item.
        desktop::ClickAt(desktop::Geometry(window).topLeft() + QPoint(433, 11));
        QThread::msleep(300);
        Xdo({"key", "Up"});
        Xdo({"key", "Return"});
        EXPECT_EQ(launcher.WaitForEnd(), 0);
    }

    testsupport::TempProgramFolder folder;
};

TEST_F(ResponsiveRun, WhileARequestWaitsForASlowServer) {
    // The server drips one byte every half second: the request would wait for the stall
    // limit (30 s) before it ended.
    testnet::LoopbackServer server;
    ASSERT_TRUE(server.started());
    folder.writeWorkflow(
        "slowfetch",
        {QStringLiteral("net.get \"%1\",\"v\"").arg(server.url(QStringLiteral("/drip")))});
    folder.writeFile("config/load/config.txt", "slowfetch\r\n");
    Program launcher(folder, {});
    const QString window = StartRun(launcher, QStringLiteral("slowfetch"), [&] {
        return !server.recorded(QStringLiteral("drip.started")).isEmpty();
    });
    ASSERT_FALSE(window.isEmpty());
    ExpectResponsiveUntilExit(launcher, window);
}

TEST_F(ResponsiveRun, WhileALoopRunsOverNoStatement) {
    // Some 2^31 passes over a comment: many seconds without a single statement's wait.
    folder.writeWorkflow(
        "spin",
        {"set.n \"ran\"", QStringLiteral("file.save \"%1\",\"n\"").arg(folder.file("started.txt")),
         "while.start \"count\",\"2147483647\"", "// nothing to do", "while.end"});
    folder.writeFile("config/load/config.txt", "spin\r\n");
    Program launcher(folder, {});
    const QString window =
        StartRun(launcher, QStringLiteral("spin"), [&] { return folder.exists("started.txt"); });
    ASSERT_FALSE(window.isEmpty());
    ExpectResponsiveUntilExit(launcher, window);
}

}  // namespace
