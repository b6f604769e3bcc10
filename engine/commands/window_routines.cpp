// The window routines of the window commands and of `os.窗口最小化`.

#include <QElapsedTimer>

#include "engine/commands/window.h"
#include "engine/wait.h"
#include "platform/desktop_windows.h"

namespace engine {
namespace {

namespace win = platform::windows;

WindowHandle ToHandle(win::WindowId id) {
    // X ids use 29 bits, so every real id fits; anything else is no window for a script.
    return id <= 0x7fffffffUL ? static_cast<WindowHandle>(id) : 0;
}

win::WindowId ToId(WindowHandle handle) {
    return handle > 0 ? static_cast<win::WindowId>(handle) : 0;
}

}  // namespace

WindowHandle GetForegroundHandle() {
    return ToHandle(win::ActiveWindow());
}

WindowHandle GetWindowUnderCursor() {
    return ToHandle(win::WindowUnderPointer());
}

QString GetWindowRectPart(WindowHandle handle, const QString& part) {
    win::Rect r;
    win::OuterRect(ToId(handle), &r);  // a missing window leaves the zero rectangle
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

WindowHandle FindWindowByTitle(const QString& title) {
    return ToHandle(win::FindByTitle(title));
}

WindowHandle FirstWindowOfProcess(qint64 pid) {
    return ToHandle(win::FirstWindowOfProcess(static_cast<long>(pid)));
}

void ActivateWindow(WindowHandle handle) {
    win::Activate(ToId(handle));
}
void MaximizeWindow(WindowHandle handle) {
    win::Maximize(ToId(handle));
}
void MinimizeWindow(WindowHandle handle) {
    win::Minimize(ToId(handle));
}
void HideWindow(WindowHandle handle) {
    win::Hide(ToId(handle));
}
void ShowHiddenWindow(WindowHandle handle) {
    win::Show(ToId(handle));
}

void MoveWindowTo(WindowHandle handle, std::int32_t x, std::int32_t y) {
    win::MoveTo(ToId(handle), x, y);
}

void SendCloseMessage(WindowHandle handle) {
    if (!win::RequestClose(ToId(handle)))
        return;
    // The window may be one of this program's own: events keep flowing while it closes.
    QElapsedTimer clock;
    clock.start();
    while (!win::IsGone(ToId(handle)) && clock.elapsed() < kCloseWaitMs)
        WaitMs(10.0);
}

}  // namespace engine
