#include "platform/global_hotkey.h"

#include <QGuiApplication>

// Qt headers must come before Xlib's.
#include "platform/x11_connection.h"
#include "platform/x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {
namespace {

xcb_connection_t* ToolkitConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t ScreenRoot(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : XCB_NONE;
}

unsigned long KeysymForHotkey(int virtualKey) {
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    return KeysymForVirtualKey(virtualKey);
}

unsigned XModifiers(int modifiers) {
    unsigned mask = 0;
    if (modifiers & GlobalHotkey::Alt)
        mask |= Mod1Mask;
    if (modifiers & GlobalHotkey::Control)
        mask |= ControlMask;
    if (modifiers & GlobalHotkey::Shift)
        mask |= ShiftMask;
    return mask;
}

// The modifier bit that Num Lock sets on this server (usually Mod2).
unsigned NumLockMask(Display* d) {
    unsigned mask = 0;
    const KeyCode numLock = XKeysymToKeycode(d, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(d);
    if (!map)
        return Mod2Mask;
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask ? mask : Mod2Mask;
}

// Returns once the server has carried out every request sent so far on `c`: requests of
// different connections are otherwise in no order, so another client's grab could still
// meet a key that this one has already let go.
void WaitUntilDone(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace

GlobalHotkey::GlobalHotkey(QObject* parent) : QObject(parent) {}

GlobalHotkey::~GlobalHotkey() {
    Unregister();
}

bool GlobalHotkey::Register(int modifiers, int virtualKey) {
    Unregister();
    xcb_connection_t* c = ToolkitConnection();
    Display* d = x11::Connection();  // the keymap is the server's, whichever connection asks
    const unsigned long keysym = KeysymForHotkey(virtualKey);
    if (!c || !d || keysym == NoSymbol)
        return false;
    const KeyCode keycode = XKeysymToKeycode(d, keysym);
    if (keycode == 0)
        return false;

    const unsigned numLock = NumLockMask(d);
    const unsigned locks[4] = {0, LockMask, numLock, LockMask | numLock};
    const unsigned mask = XModifiers(modifiers);
    const xcb_window_t root = ScreenRoot(c);
    xcb_void_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i) {
        cookies[i] = xcb_grab_key_checked(c, 1, root, static_cast<uint16_t>(mask | locks[i]),
                                          keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool failed = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            failed = true;  // BadAccess: another program holds the combination
            std::free(error);
        }
    }
    if (failed) {
        // Only our own grabs go: an ungrab never touches another client's.
        for (const unsigned lock : locks)
            xcb_ungrab_key(c, keycode, root, static_cast<uint16_t>(mask | lock));
        WaitUntilDone(c);
        return false;
    }
    keycode_ = keycode;
    modifiers_ = mask;
    std::copy(std::begin(locks), std::end(locks), std::begin(lockMasks_));
    qGuiApp->installNativeEventFilter(this);
    return true;
}

void GlobalHotkey::Unregister() {
    if (keycode_ == 0)
        return;
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    if (xcb_connection_t* c = ToolkitConnection()) {
        const xcb_window_t root = ScreenRoot(c);
        for (const unsigned lock : lockMasks_) {
            xcb_ungrab_key(c, static_cast<xcb_keycode_t>(keycode_), root,
                           static_cast<uint16_t>(modifiers_ | lock));
        }
        // Done before this returns: the process may end at once after this, and another
        // program may take the key at once.
        WaitUntilDone(c);
    }
    keycode_ = 0;
}

bool GlobalHotkey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (keycode_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    const unsigned locks = lockMasks_[3];
    if (press->detail == keycode_ && press->event == press->root &&
        (press->state & ~locks & 0xFF) == modifiers_) {
        emit pressed();
    }
    // Passed on: the toolkit takes the press's time as the user's last action, which lets
    // the window it then shows take the focus.
    return false;
}

}  // namespace platform
