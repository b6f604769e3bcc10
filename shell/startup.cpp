// The start-up roads of the launcher window (script mode and launcher mode), the step
// that finishes both, and the exit routine.

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "engine/engine.h"
#include "engine/filefunc.h"
#include "library/library.h"
#include "platform/process_exit.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "shell/hotkey_dialog.h"
#include "shell/launcher_hotkey.h"
#include "shell/launcher_window.h"
#include "shell/library_editor.h"
#include "shell/list_box.h"
#include "shell/settings_file.h"
#include "shell/tray_window.h"
#include "ui/click_label.h"

namespace shell {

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

    library_.Load();

    tray_->Load();
    if (QFileInfo::exists(SettingsFilePath())) {
        hotkey_->SetText(ReadIni(QStringLiteral("hotkey"), QStringLiteral("hotkey")));
        hotkeyDialog_->Dialog().ApplyText(true);
    }
    // The store's web view is created when the store is first opened: nothing is loaded
    // for it here.
}

// Both modes: the close icons of the library editor's panels take the hotkey dialog's. In
// script mode the launcher's controls are not made at all, so nothing takes a picture.
void LauncherWindow::FinishStart() {
    if (!launcherPanel_)
        return;
    editor_->SetClosePicture(hotkeyDialog_->Dialog().ClosePicture());
}

void LauncherWindow::ExitProgram() {
    tray_->RemoveTrayIcon();
    hotkey_->Unhook();
    hide();
    // Never through the event loop: a run waiting in nested loops must not go on.
    platform::EndProcessNow(0);
}

}  // namespace shell
