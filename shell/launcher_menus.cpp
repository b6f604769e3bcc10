// The launcher panel's three images that open the main menu, the learn-more menu and the
// hotkey dialog.

#include "shell/hotkey_dialog.h"
#include "shell/launcher_hotkey.h"
#include "shell/launcher_window.h"
#include "shell/tray_window.h"
#include "ui/click_label.h"

namespace shell {

void LauncherWindow::PopMainMenu() {
    raise();
    activateWindow();
    if (TrayWindow* tray = tray_->Loaded())
        tray->PopupMenu(tray->MainMenu());
}

void LauncherWindow::PopLearnMoreMenu() {
    raise();
    activateWindow();
    if (TrayWindow* tray = tray_->Loaded())
        tray->PopupMenu(tray->LearnMoreMenu());
}

void LauncherWindow::OpenHotkeyDialog() {
    hotkeyDialog_->Dialog().ShowModeless();
}

}  // namespace shell
