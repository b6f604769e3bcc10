#pragma once

#include "platform/desktop.h"

namespace platform {

// The desktop of the X server, on the program's own X connection: the pointer and keys
// through XTest (synced, so each event has reached the server when a call returns), the
// windows through the window manager's EWMH hints (desktop_windows.h), the pixels through
// shared memory where the server offers it (screen_capture.h). A stale or bogus window id
// raises an X error that is caught: the call then acts as for id 0. Without an X server
// every call does nothing and answers nothing.
class X11Desktop final : public Desktop {
public:
    std::optional<QPoint> pointerPosition() override;
    void movePointer(int x, int y) override;
    void pressButton(MouseButton button) override;
    void releaseButton(MouseButton button) override;

    // Each virtual-key code is turned into a keysym (KeysymForVirtualKey) and the keysym
    // into a keycode of the server's keymap; a keysym the keymap lacks sends nothing.
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;

    WindowId activeWindow() override;
    WindowId windowUnderPointer() override;
    std::optional<WindowRect> windowRect(WindowId window) override;
    WindowId findWindowByTitle(const QString& title) override;
    WindowId firstWindowOfProcess(long pid) override;
    void activateWindow(WindowId window) override;
    void maximizeWindow(WindowId window) override;
    void minimizeWindow(WindowId window) override;
    void hideWindow(WindowId window) override;
    void showWindow(WindowId window) override;
    void moveWindow(WindowId window, int x, int y) override;
    bool requestClose(WindowId window) override;
    bool windowGone(WindowId window) override;

    std::optional<QSize> screenSize() override;
    std::unique_ptr<ScreenPixels> grabScreen(int x, int y, int w, int h) override;
};

// The keysym sent for a virtual-key code, or 0 (NoSymbol) when there is none. Letters are
// their lower-case keysyms, the keymap's plain level, so that Shift held down gives the
// capital as it would on a real keyboard.
unsigned long KeysymForVirtualKey(int virtualKey);

}  // namespace platform
