#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "platform/pixels.h"

namespace platform {

// Top-level windows are addressed by the desktop's own window ids; 0 means no window.
using WindowId = unsigned long;

// A window's outer rectangle in screen pixels, frame and border included; right and bottom
// are one past the last pixel.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum class MouseButton { Left = 1, Middle = 2, Right = 3 };

// The desktop as the script commands drive it: the pointer, the keyboard, the top-level
// windows and the screen's pixels. Coordinates are physical screen pixels. Every event has
// reached the desktop when its call returns. A window id that names no window (0, stale or
// bogus) is no error: operations on it do nothing and queries answer as for no window. A
// desktop that is not there (no display) does nothing and answers nothing.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The pointer.
    virtual std::optional<QPoint> pointerPosition() = 0;
    virtual void movePointer(int x, int y) = 0;
    // Buttons act at the pointer, on whatever window lies under it.
    virtual void pressButton(MouseButton button) = 0;
    virtual void releaseButton(MouseButton button) = 0;

    // The keyboard. Keys are named by virtual-key codes (the codes of the key-name table);
    // code 0 and a code the desktop has no key for send nothing. Keys go to the window
    // with the keyboard focus.
    virtual void keyDown(int virtualKey) = 0;
    virtual void keyUp(int virtualKey) = 0;

    // Window queries.
    virtual WindowId activeWindow() = 0;
    // The top-level window under the pointer, or 0 over the bare desktop.
    virtual WindowId windowUnderPointer() = 0;
    // Nothing for a window that does not exist.
    virtual std::optional<WindowRect> windowRect(WindowId window) = 0;
    // The topmost top-level window whose title equals `title`, letter case ignored, hidden
    // windows included; 0 when none has it or `title` is empty.
    virtual WindowId findWindowByTitle(const QString& title) = 0;
    // The first shown top-level window of the process `pid`, or 0 while it shows none.
    virtual WindowId firstWindowOfProcess(long pid) = 0;

    // Window operations.
    // Raises the window and gives it the focus.
    virtual void activateWindow(WindowId window) = 0;
    // Maximises and activates the window; a hidden window is shown maximised.
    virtual void maximizeWindow(WindowId window) = 0;
    virtual void minimizeWindow(WindowId window) = 0;
    // Hides the window, keeping its place, size and states for showWindow, in whichever
    // process shows it again.
    virtual void hideWindow(WindowId window) = 0;
    // Shows a hidden window again at its old place and size, in its old states.
    virtual void showWindow(WindowId window) = 0;
    // Moves the outer top-left corner to (x, y); the size stays.
    virtual void moveWindow(WindowId window, int x, int y) = 0;
    // Asks the window to close (a window that cannot be asked is destroyed); false when the
    // window does not exist.
    virtual bool requestClose(WindowId window) = 0;
    // True once a window asked to close has gone.
    virtual bool windowGone(WindowId window) = 0;

    // The screen.
    virtual std::optional<QSize> screenSize() = 0;
    // The rectangle (x, y, w, h) of the screen, w and h greater than 0; the part off the
    // screen is black.
    virtual std::unique_ptr<ScreenPixels> grabScreen(int x, int y, int w, int h) = 0;
};

}  // namespace platform
