// The start-up roads of the launcher window (script mode and launcher mode), the step
// that finishes both, and the exit routine.

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "engine/engine.h"
#include "engine/filefunc.h"
#include "platform/process_exit.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "shell/hotkey_dialog.h"
#include "shell/launcher_hotkey.h"
#include "shell/launcher_window.h"
#include "shell/library_editor.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "shell/reading_order.h"
#include "shell/settings_file.h"
#include "shell/tray_window.h"
#include "ui/click_label.h"

void LauncherWindow::Start(const std::optional<ScriptFile>& script) {
    if (script) {
        LoadScriptMode(*script);
        FinishStart();
    } else {
        LoadLauncherMode();
        FinishStart();
        BringToFront(libraryList_);
        show();
        activateWindow();
    }
}

// Script mode: the script named on the command line runs with the launcher hidden; the
// process ends when the run ends.
void LauncherWindow::LoadScriptMode(const ScriptFile& script) {
    // Scripts are never refused; while one runs, a launcher of this program folder is.
    platform::HoldScriptLock(platform::ProgramFolder());
    hide();
    // The store window is created when a script first needs it, so a script that never
    // shows it never starts the web engine.
    engine_.Start({script.lines, script.path, engine::RunMode::Script, QString()});
}

// Launcher mode. Every step that fails is skipped.
void LauncherWindow::LoadLauncherMode() {
    const QString folder = platform::ProgramFolder();
    if (!platform::AcquireLauncherLock(folder)) {
        // A second start brings the running launcher to the front; nothing else changes.
        platform::RequestShow(folder);
        engine_.Context().host().endProcess(0);
    }
    platform::ListenForShowRequests(folder, [launcher = QPointer<LauncherWindow>(this)] {
        if (launcher)
            launcher->ShowActive();
    });

    EnsureControls();
    resize(launcherPanel_->size());
    launcherPanel_->move(0, 0);
    editor_->PlacePanels();
    CentreOnScreen();

    LoadLibraryList();

    TrayWindow::Load(*this);
    if (QFileInfo::exists(SettingsFilePath())) {
        hotkey_->SetText(ReadIni(QStringLiteral("hotkey"), QStringLiteral("hotkey")));
        hotkey_->Dialog().ApplyText(true);
    }
    // The store's web view is created when the store is first opened: nothing is loaded
    // for it here.
}

void LauncherWindow::LoadLibraryList() {
    EnsureControls();
    const QString folder = platform::ProgramFolder();
    QStringList rows;
    AppendLines(folder + QStringLiteral("/config/load/config.txt"), rows);
    if (rows.isEmpty() || rows.first().isEmpty()) {
        QStringList folders;
        try {
            engine::ListSubfolders(folders, engine::LibraryFolder() + u'/');
        } catch (const std::exception&) {
            // A library folder that cannot be read adds no rows.
        }
        // The folders come in the order a person reads them; the order file's rows stay
        // in the order the file gives.
        shell::SortAsRead(folders);
        // A folder whose name holds a line break or another control character names no
        // workflow: as a row it would break config.txt into other names.
        for (const QString& name : folders) {
            if (IsLibraryName(name))
                rows.append(name);
        }
    }
    libraryList_->SetRows(rows);
    libraryLoaded_ = true;
}

// Both modes: the close icons of the library editor's panels take the hotkey dialog's. In
// script mode the launcher's controls are not made at all, so nothing takes a picture.
void LauncherWindow::FinishStart() {
    if (!launcherPanel_)
        return;
    editor_->SetClosePicture(hotkey_->Dialog().ClosePicture());
}

void LauncherWindow::ExitProgram() {
    TrayWindow::RemoveTrayIcon();
    hotkey_->Unhook();
    hide();
    // Never through the event loop: a run waiting in nested loops must not go on.
    platform::EndProcessNow(0);
}
