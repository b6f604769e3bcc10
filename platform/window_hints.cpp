#include "platform/window_hints.h"

#include <QGuiApplication>
#include <QWindow>

// Xlib's macros (Bool, Status) break Qt headers included after them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// The toolkit's own connection, so that the property is set after the toolkit created
// the window and before it maps it (requests on one connection keep their order).
Display* ToolkitDisplay() {
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        return x11->display();
    }
    return nullptr;
}

// True when the window's _NET_WM_STATE already holds `atom`.
bool HasState(Display* d, Window w, Atom state, Atom atom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) != Success) {
        return false;
    }
    bool found = false;
    if (data && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            found = found || atoms[i] == atom;
    }
    if (data)
        XFree(data);
    return found;
}

bool IsMapped(Display* d, Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes))
        return false;
    return attributes.map_state != IsUnmapped;
}

}  // namespace

void SkipTaskbar(QWindow* window) {
    Display* d = ToolkitDisplay();
    if (!window || !d)
        return;
    const Window w = static_cast<Window>(window->winId());
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom skip[2] = {XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False),
                          XInternAtom(d, "_NET_WM_STATE_SKIP_PAGER", False)};
    if (!IsMapped(d, w)) {
        // A withdrawn window states its wishes in the property itself; the toolkit adds
        // its own states to what it finds there when it maps the window.
        for (const Atom atom : skip) {
            if (HasState(d, w, state, atom))
                continue;
            XChangeProperty(d, w, state, XA_ATOM, 32, PropModeAppend,
                            reinterpret_cast<const unsigned char*>(&atom), 1);
        }
    } else {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
        event.xclient.data.l[1] = static_cast<long>(skip[0]);
        event.xclient.data.l[2] = static_cast<long>(skip[1]);
        event.xclient.data.l[3] = 1;  // source: a normal application
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XFlush(d);
}

}  // namespace platform
