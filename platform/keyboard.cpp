#include "platform/keyboard.h"

// Qt headers (through x11_connection.h) must come before Xlib's.
#include "platform/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform::keyboard {

unsigned long KeysymForVirtualKey(int vk) {
    // Letters are sent as their lower-case keysyms: the keymap's plain level, so that Shift
    // held down gives the capital as it would on a real keyboard.
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= 112 && vk <= 123)
        return XK_F1 + (vk - 112);
    switch (vk) {
        case 8:
            return XK_BackSpace;
        case 9:
            return XK_Tab;
        case 13:
            return XK_Return;
        case 16:
            return XK_Shift_L;
        case 17:
            return XK_Control_L;
        case 18:
            return XK_Alt_L;
        case 20:
            return XK_Caps_Lock;
        case 27:
            return XK_Escape;
        case 37:
            return XK_Left;
        case 38:
            return XK_Up;
        case 39:
            return XK_Right;
        case 40:
            return XK_Down;
        case 44:
            return XK_Print;
        case 91:
            return XK_Super_L;
        default:
            return NoSymbol;
    }
}

static void SendKey(int vk, bool down) {
    const KeySym sym = KeysymForVirtualKey(vk);
    if (sym == NoSymbol)
        return;
    Display* d = x11::Connection();
    if (!d)
        return;
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0)
        return;
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    XSync(d, False);
}

void KeyDown(int virtualKey) {
    SendKey(virtualKey, true);
}
void KeyUp(int virtualKey) {
    SendKey(virtualKey, false);
}

}  // namespace platform::keyboard
