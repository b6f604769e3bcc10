#pragma once

// Qt's headers must come before Xlib's (whose macros clash with their names): files that
// include this header before Xlib's have them.
#include <QString>

typedef struct _XDisplay Display;

namespace platform::x11 {

// The program's own Xlib connection (separate from the toolkit's), opened on first use
// from $DISPLAY. Null when no X server can be reached. The first call installs an error
// handler that records X errors and returns: stale window ids, keycode 0 and off-screen
// captures raise errors that must never end the process. With the trace category
// tarnevik.x11 on, each error is traced with the request that failed, in words:
// "X_ConfigureWindow failed: BadWindow (invalid Window parameter)".
Display* Connection();

// Flushes pending requests; used before the process ends at once.
void Flush();

// Counts the X errors raised between its construction and failed(). failed() makes a
// round trip so that every error of the requests sent so far has arrived.
class ErrorTrap {
public:
    ErrorTrap();
    bool failed();

private:
    unsigned long start_;
};

}  // namespace platform::x11
