#include "ui/window_activation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/desktop_windows.h"
#include "platform/window_hints.h"

namespace ui {

namespace {

// Polled every 20 ms for about five seconds: the window manager maps and activates the
// window in its own time.
constexpr int kTries = 250;
// The window manager is asked again every so many tries while it has not done it: it
// passes a request for a window on to a modal window of it, which may be on its way out.
constexpr int kTriesBetweenAsks = 10;

void GiveFocus(QWidget* focus) {
    // A widget hidden meanwhile (a panel that closed) would take the keys out of sight.
    if (focus && focus->isVisible() && focus->isEnabled())
        focus->setFocus();
}

// One activation of a window, until the window has the keyboard. It ends without asking
// again once the window had the keyboard and lost it: then the user went elsewhere.
class Activation : public QObject {
public:
    Activation(QWidget* window, QWidget* focus) : QObject(window), window_(window), focus_(focus) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
            if (focused && focused == window_->windowHandle())
                reached_ = true;
            Step();
        });
        connect(&timer_, &QTimer::timeout, this, &Activation::Step);
        timer_.start(20);
        Step();
    }

private:
    void Step() {
        if (done_)
            return;
        if (!window_->isVisible() || ++tries_ > kTries)
            return Finish();
        // The window manager's view counts: the toolkit may still count the window as its
        // focus window from before while the window manager has made another window active
        // (0: a window manager that does not say).
        QWindow* handle = window_->windowHandle();
        const platform::windows::WindowId id = handle ? handle->winId() : window_->winId();
        const platform::windows::WindowId active = platform::windows::ActiveWindow();
        const bool focused = handle && QGuiApplication::focusWindow() == handle;
        if (focused && (active == 0 || active == id)) {
            // The widgets are told, should the toolkit have taken the window manager's
            // focus as no change.
            if (!window_->isActiveWindow())
                QApplication::setActiveWindow(window_);
            GiveFocus(focus_);
            return Finish();
        }
        if (reached_ && !focused)
            return Finish();
        if (handle && handle->isExposed() && active != id && ++sinceAsked_ >= kTriesBetweenAsks) {
            platform::windows::Activate(id);
            sinceAsked_ = 0;
        }
    }

    void Finish() {
        done_ = true;
        timer_.stop();
        deleteLater();
    }

    QWidget* window_;
    QPointer<QWidget> focus_;
    QTimer timer_;
    int tries_ = 0;
    int sinceAsked_ = kTriesBetweenAsks - 1;
    bool reached_ = false;
    bool done_ = false;
};

}  // namespace

void ActivateWhenShown(QWidget* window, QWidget* focus) {
    if (window)
        new Activation(window, focus);
}

void KeepWithOwner(QWidget* window) {
    QWidget* owner = window->parentWidget();
    if (owner && owner->windowHandle() && window->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
    platform::SkipTaskbar(window->windowHandle());
}

void HandBackToOwner(QWidget* window, QWidget* focus) {
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    // A window that goes while the user works elsewhere leaves the keyboard where it is.
    if (!owner || !owner->isVisible() || !window->isVisible() ||
        !(window->isActiveWindow() || platform::windows::ActiveWindow() == window->winId()))
        return;
    owner->activateWindow();
    // Once the window is gone, the owner is asked for again as a pager would ask where the
    // window manager left the focus elsewhere.
    QTimer::singleShot(0, owner,
                       [owner = QPointer<QWidget>(owner), focus = QPointer<QWidget>(focus)] {
                           ActivateWhenShown(owner, focus);
                       });
}

void HideOwnedWindow(QWidget* window) {
    HandBackToOwner(window, nullptr);
    window->hide();
}

QWidget* FocusedWidget(QWidget* window) {
    if (!window)
        return nullptr;
    window = window->window();
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window)
        return focus;
    return window->focusWidget();
}

}  // namespace ui
