#pragma once

// What hiding a window keeps for showing it again, stored on the window itself (the
// property _TARNEVIK_HIDDEN_WINDOW), so that whichever process shows it, another script run
// or the program after a restart, puts it back as it was. The record lives no longer than
// the window. Include after any Qt header (Xlib's macros break them); callers hold an
// ErrorTrap.

#include <optional>
#include <vector>

#include "platform/desktop_windows.h"

#include <X11/Xlib.h>

namespace platform::windows {

struct HiddenRecord {
    Rect outer;          // the outer rectangle when it was hidden
    long frameLeft = 0;  // the frame's left and top extents then
    long frameTop = 0;
    bool minimised = false;    // it was iconified
    std::vector<long> states;  // the _NET_WM_STATE atoms it comes back with
};

void WriteHiddenRecord(Display* d, Window w, const HiddenRecord& record);
// Nothing when the window has no record, or one this program did not write.
std::optional<HiddenRecord> ReadHiddenRecord(Display* d, Window w);
void RemoveHiddenRecord(Display* d, Window w);

}  // namespace platform::windows
