/*
 * Keeps one global hotkey registration built from the shared hotkeymod and hotkeyvk values, and
 * shows or hides the launcher when it fires. HookHotkey calls UnhookHotkey first, so at most one
 * registration is held at a time. The GlobalHotkey object is made once, on first use, and its
 * pressed signal reaches ToggleMainWindow through a queued connection.
 */
#include "shell/set_hotkey.h"

#include "platform/global_hotkey.h"
#include "shell/forms.h"
#include "shell/launcher_window.h"

namespace sethotkey {

int hotkeymod = 0;
int hotkeyvk = 0;

namespace {

bool g_hooked = false;

platform::GlobalHotkey& Key() {
    static platform::GlobalHotkey* key = [] {
        auto* made = new platform::GlobalHotkey();
        // Queued: the toggle runs after the key press has been handled by the toolkit,
        // never inside its event processing.
        QObject::connect(made, &platform::GlobalHotkey::pressed, made, &ToggleMainWindow,
                         Qt::QueuedConnection);
        return made;
    }();
    return *key;
}

}  // namespace

bool Hooked() {
    return g_hooked;
}

void HookHotkey(const QString& letterText) {
    UnhookHotkey();
    // An empty text leaves hotkeyvk as it was, so hooking again without a letter registers the
    // previous key.
    if (!letterText.isEmpty())
        hotkeyvk = letterText.at(0).unicode();
    Key().Register(hotkeymod, hotkeyvk);
    g_hooked = true;
}

void UnhookHotkey() {
    if (!g_hooked)
        return;
    Key().Unregister();
    g_hooked = false;
}

void ToggleMainWindow() {
    frmSet* launcher = TheLauncher();
    if (!launcher)
        return;
    if (launcher->isVisible()) {
        launcher->hide();
        return;
    }
    launcher->ShowActive();
}

void ShowMainWindow() {
    if (frmSet* launcher = TheLauncher())
        launcher->ShowActive();
}

}  // namespace sethotkey
