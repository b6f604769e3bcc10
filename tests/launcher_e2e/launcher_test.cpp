// The launcher as a whole program: a keyword and Enter run a workflow, one launcher per
// program folder, and the window moves by its title and panel.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <optional>
#include <vector>

#include "tests/launcher_e2e/desktop.h"
#include "tests/support/program_folder_fixture.h"

namespace {

using desktop::Program;
using desktop::Xdo;

class LauncherProgram : public ::testing::Test {
protected:
    void SetUp() override { folder.copyProgram("tarnevik_one"); }

    // A workflow that writes "ran" to `file` (under the program folder).
    void AddSavingWorkflow(const QString& name, const QString& file) {
        folder.writeWorkflow(
            name,
            {"set.n \"ran\"", QStringLiteral("file.save \"%1\",\"n\"").arg(folder.file(file))});
    }

    testsupport::TempProgramFolder folder;
};

TEST_F(LauncherProgram, KeywordAndEnterRunTheWorkflow) {
    AddSavingWorkflow("saveit", "saved.txt");
    AddSavingWorkflow("other", "other.txt");
    Program launcher(folder, {});
    ASSERT_FALSE(launcher.WaitForActiveWindow().isEmpty());
    Xdo({"type", "--delay", "20", "save"});
    Xdo({"key", "Return"});
    EXPECT_TRUE(desktop::WaitUntil([&] { return folder.exists("saved.txt"); }));
    EXPECT_EQ(folder.readFile("saved.txt"), "ran\r\n");
    EXPECT_FALSE(folder.exists("other.txt"));
    EXPECT_TRUE(launcher.running());
}

TEST_F(LauncherProgram, ShippedDemoAsksForAName) {
    QFile shipped(testsupport::DistFolder() + "/config/apps/hello/main.wf");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    folder.writeFile("config/apps/hello/main.wf", shipped.readAll());
    Program launcher(folder, {});
    const QString window = launcher.WaitForActiveWindow();
    ASSERT_FALSE(window.isEmpty());
    Xdo({"type", "--delay", "20", "hello"});
    Xdo({"key", "Return"});
    EXPECT_FALSE(launcher.WaitForActiveWindow(2, window).isEmpty());
}

TEST_F(LauncherProgram, SecondLauncherEndsAtOnce) {
    Program first(folder, {});
    ASSERT_FALSE(first.WaitForActiveWindow().isEmpty());
    const auto second = testsupport::RunProgram(folder.file("tarnevik_one"), {}, 30000);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(
        desktop::WaitUntil([&] { return desktop::VisibleWindows(first.pid()).size() == 1; }));
}

// The runtime folders a second start may have beside the first: the same, another one (a
// start beside `make run` without a display, whose desktop sets its own) and none.
struct RuntimeFolder {
    const char* name;
    std::optional<QString> path;  // none: the first start's
};

class RuntimeFolders {
public:
    std::vector<RuntimeFolder> all() const {
        return {{"the same runtime folder", std::nullopt},
                {"another runtime folder", other_.path()},
                {"no runtime folder", QString()}};
    }
    static QProcessEnvironment Environment(const RuntimeFolder& runtime) {
        QProcessEnvironment env;
        if (runtime.path)
            env.insert("XDG_RUNTIME_DIR", *runtime.path);
        return env;
    }

private:
    QTemporaryDir other_;
};

// A launcher hidden by Alt+F4 (or Hide) keeps running without a window: a second start
// brings it back, shown and active with the keyword box focused, and ends, whatever the
// runtime folder of either.
TEST_F(LauncherProgram, SecondStartBringsTheHiddenLauncherToTheFront) {
    AddSavingWorkflow("saveit", "saved.txt");
    Program first(folder, {});
    ASSERT_FALSE(first.WaitForActiveWindow().isEmpty());
    const RuntimeFolders runtimes;
    for (const RuntimeFolder& runtime : runtimes.all()) {
        SCOPED_TRACE(runtime.name);
        Xdo({"key", "alt+F4"});
        ASSERT_TRUE(
            desktop::WaitUntil([&] { return desktop::VisibleWindows(first.pid()).isEmpty(); }));
        ASSERT_TRUE(first.running());

        const auto second = testsupport::RunProgram(folder.file("tarnevik_one"), {}, 30000,
                                                    RuntimeFolders::Environment(runtime));
        EXPECT_TRUE(second.finished);
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_FALSE(first.WaitForActiveWindow().isEmpty());
    }
    // Typed keys reach the keyword box.
    Xdo({"type", "--delay", "20", "save"});
    Xdo({"key", "Return"});
    EXPECT_TRUE(desktop::WaitUntil([&] { return folder.exists("saved.txt"); }));
    EXPECT_TRUE(first.running());
}

TEST_F(LauncherProgram, LauncherEndsWhileAScriptRunsAndScriptsAlwaysRun) {
    // A script waiting at its prompt keeps running.
    const QString waiting = folder.writeScript("waiting.wf", {"input.text \"v\",\"Waiting\""});
    Program script(folder, {waiting});
    ASSERT_FALSE(script.WaitForActiveWindow().isEmpty());
    const RuntimeFolders runtimes;
    for (const RuntimeFolder& runtime : runtimes.all()) {
        SCOPED_TRACE(runtime.name);
        const auto launcher = testsupport::RunProgram(folder.file("tarnevik_one"), {}, 30000,
                                                      RuntimeFolders::Environment(runtime));
        EXPECT_TRUE(launcher.finished);
        EXPECT_EQ(launcher.exitCode, 0);
    }

    // A second script beside it runs to its end.
    const QString saving = folder.writeScript(
        "saving.wf",
        {"set.n \"ran\"", QStringLiteral("file.save \"%1\",\"n\"").arg(folder.file("second.txt"))});
    const auto second = testsupport::RunProgram(folder.file("tarnevik_one"), {saving}, 30000);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(folder.readFile("second.txt"), "ran\r\n");
    EXPECT_TRUE(script.running());
}

TEST_F(LauncherProgram, ScriptRunsWhileALauncherRuns) {
    Program launcher(folder, {});
    ASSERT_FALSE(launcher.WaitForActiveWindow().isEmpty());
    const QString saving = folder.writeScript(
        "saving.wf",
        {"set.n \"ran\"", QStringLiteral("file.save \"%1\",\"n\"").arg(folder.file("script.txt"))});
    const auto script = testsupport::RunProgram(folder.file("tarnevik_one"), {saving}, 30000);
    EXPECT_TRUE(script.finished);
    EXPECT_EQ(script.exitCode, 0);
    EXPECT_EQ(folder.readFile("script.txt"), "ran\r\n");
    EXPECT_TRUE(launcher.running());
}

TEST_F(LauncherProgram, DragByTitleAndPanelMovesTheWindow) {
    Program launcher(folder, {});
    const QString window = launcher.WaitForActiveWindow();
    ASSERT_FALSE(window.isEmpty());
    const QPoint start = desktop::Geometry(window).topLeft();

    // The title strip. The window manager takes over after the first step of the pointer
    // (or a few, on a busy machine), so the window moves by most of the way.
    desktop::Drag(start + QPoint(30, 10), QPoint(100, 60));
    const QPoint afterTitle = desktop::Geometry(window).topLeft();
    EXPECT_GE(afterTitle.x() - start.x(), 50);
    EXPECT_LE(afterTitle.x() - start.x(), 100);
    EXPECT_GE(afterTitle.y() - start.y(), 30);
    EXPECT_LE(afterTitle.y() - start.y(), 60);

    // The panel's background below the list, twice in a row.
    for (int i = 0; i < 2; ++i) {
        const QPoint before = desktop::Geometry(window).topLeft();
        desktop::Drag(before + QPoint(200, 207), QPoint(-100, 50));
        const QPoint after = desktop::Geometry(window).topLeft();
        EXPECT_LE(after.x() - before.x(), -50);
        EXPECT_GE(after.x() - before.x(), -100);
        EXPECT_GE(after.y() - before.y(), 25);
        EXPECT_LE(after.y() - before.y(), 50);
    }

    // Not by the keyword box, and not without a button held.
    const QPoint settled = desktop::Geometry(window).topLeft();
    desktop::Drag(settled + QPoint(100, 30), QPoint(100, 100));
    EXPECT_EQ(desktop::Geometry(window).topLeft(), settled);
    Xdo({"mousemove", QString::number(settled.x() + 30), QString::number(settled.y() + 10)});
    Xdo({"mousemove_relative", "--", "80", "80"});
    QThread::msleep(200);
    EXPECT_EQ(desktop::Geometry(window).topLeft(), settled);
}

}  // namespace
