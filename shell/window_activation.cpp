/*
 * Helpers for owned windows: activating a freshly shown one by polling until it is exposed,
 * keeping an owned window with its owner, and handing activation back before hiding.
 */
#include "shell/window_activation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/desktop_windows.h"
#include "platform/window_hints.h"

namespace {

// Polled every 20 ms for about a second: the window manager maps the window in its own
// time.
constexpr int kTries = 50;

void Activate(QPointer<QWidget> window, QPointer<QWidget> focus, int triesLeft, bool asked) {
    // A window destroyed or hidden during the polling ends the retries.
    if (!window || !window->isVisible())
        return;
    if (window->isActiveWindow()) {
        if (focus)
            focus->setFocus();
        return;
    }
    QWindow* handle = window->windowHandle();
    if (handle && handle->isExposed()) {
        // The window manager is asked only once; later tries just wait for the toolkit to report
        // the focus.
        if (!asked)
            platform::windows::Activate(window->winId());
        asked = true;
        if (QGuiApplication::focusWindow() == handle) {
            QApplication::setActiveWindow(window);
            if (focus)
                focus->setFocus();
            return;
        }
    }
    // With kTries at 50, retries at 20 ms stop after about one second without any report.
    if (triesLeft > 0) {
        QTimer::singleShot(20, window, [window, focus, triesLeft, asked] {
            Activate(window, focus, triesLeft - 1, asked);
        });
    }
}

}  // namespace

void ActivateWhenShown(QWidget* window, QWidget* focus) {
    Activate(window, focus, kTries, false);
}

void KeepWithOwner(QWidget* window) {
    QWidget* owner = window->parentWidget();
    if (owner && owner->windowHandle() && window->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
    platform::SkipTaskbar(window->windowHandle());
}

void HideOwnedWindow(QWidget* window) {
    QWidget* owner = window->parentWidget();
    // The owner is activated while this window still holds the focus, before hide() gives it up.
    if (window->isVisible() && window->isActiveWindow() && owner && owner->isVisible())
        owner->activateWindow();
    window->hide();
}
