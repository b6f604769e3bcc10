#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>

#include "platform/desktop.h"

namespace engine {

// The window routines of the window commands and of the os word's minimise-by-title.
// Handles are X window ids of top-level windows, carried in scripts as decimal 32-bit
// integers; 0 means no window. Every routine acts as for handle 0 on a handle whose window
// no longer exists, and none of them throws. Each drives the desktop it is given.
using WindowHandle = std::int32_t;

WindowHandle GetForegroundHandle(platform::Desktop& desktop);
// The top-level window under the cursor, or 0 over the bare desktop.
WindowHandle GetWindowUnderCursor(platform::Desktop& desktop);
// A part of the outer rectangle (frame included; right and bottom one past the last
// pixel): "xy" gives "left:top"; "left", "top", "right", "bottom", "width" and "height"
// give one decimal number; any other part name gives the empty text. Handle 0 reads as a
// zero rectangle.
QString GetWindowRectPart(platform::Desktop& desktop, WindowHandle handle, const QString& part);
// A top-level window whose title equals `title`, letter case ignored; 0 when none has it.
WindowHandle FindWindowByTitle(platform::Desktop& desktop, const QString& title);

// The first top-level window of the process `pid` (by _NET_WM_PID), or 0 while it has none.
WindowHandle FirstWindowOfProcess(platform::Desktop& desktop, qint64 pid);

void ActivateWindow(platform::Desktop& desktop, WindowHandle handle);
void MaximizeWindow(platform::Desktop& desktop, WindowHandle handle);
void MinimizeWindow(platform::Desktop& desktop, WindowHandle handle);
// Hides the window; place and size are kept.
void HideWindow(platform::Desktop& desktop, WindowHandle handle);
// Shows a hidden window again at its old place and size.
void ShowHiddenWindow(platform::Desktop& desktop, WindowHandle handle);
// Moves the outer top-left corner to (x, y); the size stays.
void MoveWindowTo(platform::Desktop& desktop, WindowHandle handle, std::int32_t x, std::int32_t y);
// Asks the window to close and waits (handling events) until it has gone, or at most
// kCloseWaitMs: a window that asks its user something first does not hold the run for ever.
void SendCloseMessage(platform::Desktop& desktop, WindowHandle handle);
inline constexpr int kCloseWaitMs = 2000;

}  // namespace engine
