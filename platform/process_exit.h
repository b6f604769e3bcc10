#pragma once

#include <functional>

namespace platform {

// Registers work that must be done before the process ends at once: flushing the X
// connection, handing the clipboard's text to a clipboard manager.
void AddExitHook(std::function<void()> hook);

// Ends the process at once: runs the exit hooks, flushes stdio and calls _exit. Never
// returns through the event loop, so a run waiting in nested loops cannot race on.
[[noreturn]] void EndProcessNow(int status);

}  // namespace platform
