#include "shell/launcher_hotkey.h"

#include "shell/hotkey_dialog.h"
#include "shell/launcher_window.h"

LauncherHotkey::LauncherHotkey(LauncherWindow& launcher) : launcher_(launcher) {
    // Queued: the toggle runs after the key press has been handled by the toolkit, never
    // inside its event processing.
    QObject::connect(
        &grab_, &platform::GlobalHotkey::pressed, &grab_, [this] { ToggleLauncher(); },
        Qt::QueuedConnection);
}

LauncherHotkey::~LauncherHotkey() {
    Unhook();
}

void LauncherHotkey::Hook(const QString& letterText) {
    Unhook();
    if (!letterText.isEmpty())
        key_ = letterText.at(0).unicode();
    grab_.Register(modifiers_, key_);
    hooked_ = true;
}

void LauncherHotkey::Unhook() {
    if (!hooked_)
        return;
    grab_.Unregister();
    hooked_ = false;
}

void LauncherHotkey::ToggleLauncher() {
    if (launcher_.isVisible()) {
        launcher_.hide();
        return;
    }
    launcher_.ShowActive();
}

HotkeyDialog& LauncherHotkey::Dialog() {
    if (!dialog_)
        dialog_ = new HotkeyDialog(launcher_);
    return *dialog_;
}

HotkeyDialog* LauncherHotkey::LoadedDialog() const {
    return dialog_;
}

void LauncherHotkey::UnloadDialog() {
    HotkeyDialog* dialog = dialog_;
    if (!dialog)
        return;
    dialog_ = nullptr;
    dialog->HideDialog();
    Unhook();
    dialog->deleteLater();
}
