#pragma once

// Small helpers over Xlib for the window routines: atoms, window properties, titles and the
// client window of a top-level frame. Include after any Qt header (Xlib's macros break
// them). Calls on windows that do not exist raise X errors; callers hold an ErrorTrap.

#include <QString>
#include <optional>
#include <vector>

#include <X11/Xlib.h>

namespace platform::x11 {

// ICCCM WM_STATE values.
inline constexpr long kWithdrawnState = 0;
inline constexpr long kIconicState = 3;

Atom AtomFor(Display* d, const char* name);
// The 32-bit items of a property, whatever its type; empty when it is missing.
std::vector<long> LongProperty(Display* d, Window w, const char* name);
bool HasProperty(Display* d, Window w, const char* name);
// WM_STATE's state, or -1 when the window manager has not set it.
long WmState(Display* d, Window w);
// True when an EWMH window manager runs (_NET_SUPPORTING_WM_CHECK on the root).
bool HasWindowManager(Display* d);
// The window's attributes; false for id 0 and for ids that name no window.
bool Attributes(Display* d, Window w, XWindowAttributes* attrs);
// The title: _NET_WM_NAME in UTF-8, else WM_NAME in its own encoding. Nothing when the
// window has neither.
std::optional<QString> Title(Display* d, Window w);
// The client window (the one carrying WM_STATE) at or below a top-level window, which is
// itself when no client is found below it.
Window TopLevelClient(Display* d, Window topLevel);
// A client message about `w` to the root window, as EWMH requests are sent.
void SendToRoot(Display* d, Window w, const char* type, long l0, long l1 = 0, long l2 = 0,
                long l3 = 0, long l4 = 0);

}  // namespace platform::x11
