#include "platform/x11_desktop.h"

#include "platform/desktop_windows.h"
#include "platform/screen_capture.h"
// Qt headers (through x11_connection.h) must come before Xlib's, whose macros (CursorShape,
// None, Bool...) break them.
#include "platform/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform {
namespace {

void SendButton(MouseButton button, bool down) {
    Display* d = x11::Connection();
    if (!d)
        return;
    XTestFakeButtonEvent(d, static_cast<unsigned int>(button), down ? True : False, CurrentTime);
    XSync(d, False);
}

void SendKey(int virtualKey, bool down) {
    const KeySym sym = KeysymForVirtualKey(virtualKey);
    if (sym == NoSymbol)
        return;
    Display* d = x11::Connection();
    if (!d)
        return;
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0)
        return;
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    XSync(d, False);
}

}  // namespace

unsigned long KeysymForVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= 112 && vk <= 123)
        return XK_F1 + (vk - 112);
    switch (vk) {
        case 8:
            return XK_BackSpace;
        case 9:
            return XK_Tab;
        case 13:
            return XK_Return;
        case 16:
            return XK_Shift_L;
        case 17:
            return XK_Control_L;
        case 18:
            return XK_Alt_L;
        case 20:
            return XK_Caps_Lock;
        case 27:
            return XK_Escape;
        case 37:
            return XK_Left;
        case 38:
            return XK_Up;
        case 39:
            return XK_Right;
        case 40:
            return XK_Down;
        case 44:
            return XK_Print;
        case 91:
            return XK_Super_L;
        default:
            return NoSymbol;
    }
}

std::optional<QPoint> X11Desktop::pointerPosition() {
    Display* d = x11::Connection();
    if (!d)
        return std::nullopt;
    Window root, child;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    // False means the pointer is on another screen; its root coordinates are still given.
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
    return QPoint(x, y);
}

void X11Desktop::movePointer(int x, int y) {
    Display* d = x11::Connection();
    if (!d)
        return;
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
}

void X11Desktop::pressButton(MouseButton button) {
    SendButton(button, true);
}
void X11Desktop::releaseButton(MouseButton button) {
    SendButton(button, false);
}

void X11Desktop::keyDown(int virtualKey) {
    SendKey(virtualKey, true);
}
void X11Desktop::keyUp(int virtualKey) {
    SendKey(virtualKey, false);
}

WindowId X11Desktop::activeWindow() {
    return windows::ActiveWindow();
}
WindowId X11Desktop::windowUnderPointer() {
    return windows::WindowUnderPointer();
}
std::optional<WindowRect> X11Desktop::windowRect(WindowId window) {
    WindowRect rect;
    if (!windows::OuterRect(window, &rect))
        return std::nullopt;
    return rect;
}
WindowId X11Desktop::findWindowByTitle(const QString& title) {
    return windows::FindByTitle(title);
}
WindowId X11Desktop::firstWindowOfProcess(long pid) {
    return windows::FirstWindowOfProcess(pid);
}
void X11Desktop::activateWindow(WindowId window) {
    windows::Activate(window);
}
void X11Desktop::maximizeWindow(WindowId window) {
    windows::Maximize(window);
}
void X11Desktop::minimizeWindow(WindowId window) {
    windows::Minimize(window);
}
void X11Desktop::hideWindow(WindowId window) {
    windows::Hide(window);
}
void X11Desktop::showWindow(WindowId window) {
    windows::Show(window);
}
void X11Desktop::moveWindow(WindowId window, int x, int y) {
    windows::MoveTo(window, x, y);
}
bool X11Desktop::requestClose(WindowId window) {
    return windows::RequestClose(window);
}
bool X11Desktop::windowGone(WindowId window) {
    return windows::IsGone(window);
}

std::optional<QSize> X11Desktop::screenSize() {
    int width = 0, height = 0;
    if (!ScreenSize(&width, &height))
        return std::nullopt;
    return QSize(width, height);
}

std::unique_ptr<ScreenPixels> X11Desktop::grabScreen(int x, int y, int w, int h) {
    return std::make_unique<ScreenCapture>(x, y, w, h);
}

}  // namespace platform
