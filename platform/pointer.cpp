#include "platform/pointer.h"

// Qt headers (through x11_connection.h) must come before Xlib's, whose macros (CursorShape,
// None, Bool...) break them.
#include "platform/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform::pointer {

bool Position(int* x, int* y) {
    Display* d = x11::Connection();
    if (!d)
        return false;
    Window root_return, child;
    int wx, wy;
    unsigned int mask;
    return XQueryPointer(d, DefaultRootWindow(d), &root_return, &child, x, y, &wx, &wy, &mask);
}

void MoveTo(int x, int y) {
    Display* d = x11::Connection();
    if (!d)
        return;
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
}

static void SendButton(Button button, bool down) {
    Display* d = x11::Connection();
    if (!d)
        return;
    XTestFakeButtonEvent(d, static_cast<unsigned int>(button), down ? True : False, CurrentTime);
    XSync(d, False);
}

void Press(Button button) {
    SendButton(button, true);
}
void Release(Button button) {
    SendButton(button, false);
}

}  // namespace platform::pointer
