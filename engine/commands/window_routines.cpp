// The window routines of the window commands and of `os.窗口最小化`.

#include <QElapsedTimer>

#include "engine/commands/window.h"
#include "engine/wait.h"

namespace engine {
namespace {

using platform::WindowId;

WindowHandle ToHandle(WindowId id) {
    // X ids use 29 bits, so every real id fits; anything else is no window for a script.
    return id <= 0x7fffffffUL ? static_cast<WindowHandle>(id) : 0;
}

WindowId ToId(WindowHandle handle) {
    return handle > 0 ? static_cast<WindowId>(handle) : 0;
}

}  // namespace

WindowHandle GetForegroundHandle(platform::Desktop& desktop) {
    return ToHandle(desktop.activeWindow());
}

WindowHandle GetWindowUnderCursor(platform::Desktop& desktop) {
    return ToHandle(desktop.windowUnderPointer());
}

QString GetWindowRectPart(platform::Desktop& desktop, WindowHandle handle, const QString& part) {
    // A missing window reads as the zero rectangle.
    const platform::WindowRect r =
        desktop.windowRect(ToId(handle)).value_or(platform::WindowRect{});
    if (part == u"xy")
        return QStringLiteral("%1:%2").arg(r.left).arg(r.top);
    if (part == u"left")
        return QString::number(r.left);
    if (part == u"top")
        return QString::number(r.top);
    if (part == u"right")
        return QString::number(r.right);
    if (part == u"bottom")
        return QString::number(r.bottom);
    if (part == u"width")
        return QString::number(r.right - r.left);
    if (part == u"height")
        return QString::number(r.bottom - r.top);
    return {};
}

WindowHandle FindWindowByTitle(platform::Desktop& desktop, const QString& title) {
    return ToHandle(desktop.findWindowByTitle(title));
}

WindowHandle FirstWindowOfProcess(platform::Desktop& desktop, qint64 pid) {
    return ToHandle(desktop.firstWindowOfProcess(static_cast<long>(pid)));
}

void ActivateWindow(platform::Desktop& desktop, WindowHandle handle) {
    desktop.activateWindow(ToId(handle));
}
void MaximizeWindow(platform::Desktop& desktop, WindowHandle handle) {
    desktop.maximizeWindow(ToId(handle));
}
void MinimizeWindow(platform::Desktop& desktop, WindowHandle handle) {
    desktop.minimizeWindow(ToId(handle));
}
void HideWindow(platform::Desktop& desktop, WindowHandle handle) {
    desktop.hideWindow(ToId(handle));
}
void ShowHiddenWindow(platform::Desktop& desktop, WindowHandle handle) {
    desktop.showWindow(ToId(handle));
}

void MoveWindowTo(platform::Desktop& desktop, WindowHandle handle, std::int32_t x, std::int32_t y) {
    desktop.moveWindow(ToId(handle), x, y);
}

void SendCloseMessage(platform::Desktop& desktop, WindowHandle handle) {
    if (!desktop.requestClose(ToId(handle)))
        return;
    // The window may be one of this program's own: events keep flowing while it closes.
    QElapsedTimer clock;
    clock.start();
    while (!desktop.windowGone(ToId(handle)) && clock.elapsed() < kCloseWaitMs)
        WaitMs(10.0);
}

}  // namespace engine
