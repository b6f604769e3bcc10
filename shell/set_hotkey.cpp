#include "shell/set_hotkey.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "platform/desktop_windows.h"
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

// The hotkey is the user's own request: once the launcher is on the screen the window
// manager is asked to activate it as a pager would, which it does not refuse the way it
// may refuse a program none of whose windows has the focus. When the launcher is shown
// again soon after it was hidden, the toolkit may still count it as its focus window from
// before, take the window manager's focus as no change and leave the launcher inactive;
// the widgets are then told that it is active.
void ActivateWhenShown(QPointer<frmSet> launcher, int triesLeft, bool asked) {
    if (!launcher || !launcher->isVisible() || launcher->isActiveWindow())
        return;
    QWindow* handle = launcher->windowHandle();
    if (handle && handle->isExposed()) {
        if (!asked)
            platform::windows::Activate(launcher->winId());
        asked = true;
        if (QGuiApplication::focusWindow() == handle) {
            QApplication::setActiveWindow(launcher);
            launcher->Text8->setFocus();
            return;
        }
    }
    if (triesLeft > 0) {
        QTimer::singleShot(20, launcher, [launcher, triesLeft, asked] {
            ActivateWhenShown(launcher, triesLeft - 1, asked);
        });
    }
}

}  // namespace

bool Hooked() {
    return g_hooked;
}

void HookHotkey(const QString& letterText) {
    UnhookHotkey();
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
    launcher->show();
    launcher->raise();
    launcher->activateWindow();
    launcher->Text8->setFocus();
    ActivateWhenShown(launcher, 50, false);
}

}  // namespace sethotkey
