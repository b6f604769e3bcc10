#include "shell/launcher_hotkey.h"

#include <QWidget>

namespace shell {

LauncherHotkey::LauncherHotkey(QWidget& launcher, std::function<void()> showActive)
    : launcher_(launcher), showActive_(std::move(showActive)) {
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
    showActive_();
}

}  // namespace shell
