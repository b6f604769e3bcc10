#pragma once

#include <QString>

#include "platform/desktop.h"

namespace platform::windows {

// Top-level windows of the desktop, addressed by their X window ids, on the program's own
// X connection and through the window manager's EWMH hints. Id 0 means no window. A stale
// or bogus id raises an X error that is caught: the call then acts as for id 0. Without an
// X server every call does nothing and answers 0.

using WindowId = platform::WindowId;
// The outer rectangle, frame and border included (see WindowRect).
using Rect = platform::WindowRect;

// The window manager's active window (_NET_ACTIVE_WINDOW), or 0.
WindowId ActiveWindow();
// The top-level client window under the pointer, or 0 over the bare desktop.
WindowId WindowUnderPointer();
// The outer rectangle: the client's geometry widened by _NET_FRAME_EXTENTS. False (and a
// zero rectangle) for id 0 and for windows that do not exist.
bool OuterRect(WindowId id, Rect* rect);
// The topmost top-level window whose title (_NET_WM_NAME, else WM_NAME) equals `title`,
// letter case ignored; hidden windows count. 0 when none has it or `title` is empty.
WindowId FindByTitle(const QString& title);

// Asks the window manager to activate the window (raise it and give it the focus).
void Activate(WindowId id);
// Maximises the window and activates it; a hidden window is shown maximised.
void Maximize(WindowId id);
// Iconifies the window.
void Minimize(WindowId id);
// Withdraws the window. Its place, size, states (maximised, full-screen, above) and whether
// it was minimised are kept on the window itself for Show, by whichever process shows it.
void Hide(WindowId id);
// Maps a hidden window again at the place and size it had when hidden, in the states it had;
// a window hidden while minimised comes back minimised.
void Show(WindowId id);
// Moves the window so that its outer top-left corner (frame included) lands at (x, y);
// its size stays.
void MoveTo(WindowId id, int x, int y);
// The first shown top-level client window whose _NET_WM_PID is `pid`: the earliest in the
// window manager's client list (the order in which windows were first mapped), else, with
// no window manager, the lowest child of the root. 0 while the process shows none.
WindowId FirstWindowOfProcess(long pid);

// Asks the window to close: WM_DELETE_WINDOW when it takes that protocol, else the window
// is destroyed. False when the window does not exist.
bool RequestClose(WindowId id);
// True once the window is destroyed, or unmapped and not iconified: after a close request
// has been handled.
bool IsGone(WindowId id);

}  // namespace platform::windows
