#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <memory>

#include "engine/engine.h"
#include "library/library.h"
#include "library/package_installer.h"
#include "shell/launcher_window.h"
#include "shell/library_editor.h"
#include "shell/list_box.h"
#include "shell/shell_host.h"
#include "tests/support/named_child.h"
#include "tests/support/program_folder_fixture.h"

// A launcher started in this process on a temporary program folder, with the shell's
// host installed, shown and active on the test desktop.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the launcher with its host, not started.
    void MakeLauncher();
    // Start without a command line, then waits until the window is active.
    void StartLauncher();

    // The launcher's controls by their roles.
    template <typename T = QWidget>
    T* Part(const char* name) const {
        return NamedChild<T>(launcher.get(), name);
    }
    QLineEdit* KeywordBox() const { return Part<QLineEdit>("keywordBox"); }
    shell::ListBox* LibraryList() const { return launcher->LibraryList(); }
    shell::ListBox* MatchList() const { return launcher->MatchList(); }
    shell::LibraryEditor& Editor() const { return *launcher->Editor(); }

    // A workflow that appends its own name to ran.txt: runs show up there in order.
    void AddRecordingWorkflow(const QString& name);
    // The names recorded in ran.txt, in order.
    QStringList Ran() const;
    // Writes config/load/config.txt with these lines, each followed by CR LF.
    void WriteLibraryOrder(const QStringList& rows);
    // Writes the order file with these rows and reads the library afresh: the lists show
    // them.
    void ShowLibrary(const QStringList& rows);

    // Types `text` into the keyword box key by key.
    void TypeKeyword(const QString& text);
    void Key(QWidget* widget, Qt::Key key);

    testsupport::TempProgramFolder folder;
    // The engine that runs the launcher's workflows, and its run's context.
    engine::Engine engine;
    engine::RunContext& run = engine.Context();
    library::Library library;
    library::PackageInstaller installer{library};
    std::unique_ptr<shell::LauncherWindow> launcher;
    std::unique_ptr<shell::ShellHost> host;
};

// Types `text` into `widget` key by key.
void TypeInto(QWidget* widget, const QString& text);

// Presses and releases `key` (an X key name) through the X server, as a user would: the
// window manager then sees a fresh user action, as it does on a real desktop.
void PressKey(const QString& key);
// Clicks the left button on the middle of `widget` through the X server.
void ClickOn(QWidget* widget);
// Asks the window manager to activate `window`, as a pager or a tray menu would.
void ActivateThroughWindowManager(QWidget* window);
// Waits until `window` holds the keyboard focus of the desktop.
bool WaitFocused(QWidget* window);

// Dropped data: a list of files, or plain text.
std::unique_ptr<QMimeData> FileDrop(const QStringList& paths);
std::unique_ptr<QMimeData> TextDrop(const QString& text);
// Delivers a drop of `data` on the middle of `widget`.
void DropOn(QWidget* widget, const QMimeData* data);

// The _NET_WM_STATE atoms of a window, as xprop names them.
QString WindowStates(QWidget* window);
