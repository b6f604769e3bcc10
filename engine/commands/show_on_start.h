#pragma once

#include <QtGlobal>

#include "platform/desktop.h"

namespace engine {

// The show number of a start (`file.open`'s show mode, `file.call`'s hidden start), applied
// to the started program's window. Another program's window is not ours to show: it is
// found once it appears, as the first top-level window whose _NET_WM_PID is the started
// process, and changed through the window routines: show number 0 hides it, 2, 6, 7 and 11
// minimise it, 3 maximises it; any other number leaves it as the program shows it.
//
// Returns at once: the window is watched for (while the run goes on) for at most
// kShowOnStartWaitMs, and no longer once the process has ended. A process that ends at
// once (the end of script mode) finishes its watches first. A program started through
// xdg-open or gio runs in a process of its own that cannot be told apart; its window is
// never found and keeps the program's own show. The watch drives `desktop`, which must
// outlive it (the program's desktop lives as long as the process).
void ApplyShowOnStart(platform::Desktop& desktop, qint64 pid, int show);

inline constexpr int kShowOnStartWaitMs = 5000;

}  // namespace engine
