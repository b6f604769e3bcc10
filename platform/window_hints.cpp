#include "platform/window_hints.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <vector>

// Xlib's macros (Bool, Status) break Qt headers included after them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/x11_properties.h"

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
bool HasState(Display* d, Window w, Atom atom) {
    const std::vector<long> states = x11::LongProperty(d, w, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), static_cast<long>(atom)) != states.end();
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
    const Atom state = x11::AtomFor(d, "_NET_WM_STATE");
    const Atom skip[2] = {x11::AtomFor(d, "_NET_WM_STATE_SKIP_TASKBAR"),
                          x11::AtomFor(d, "_NET_WM_STATE_SKIP_PAGER")};
    if (!IsMapped(d, w)) {
        // A withdrawn window states its wishes in the property itself; the toolkit adds
        // its own states to what it finds there when it maps the window.
        for (const Atom atom : skip) {
            if (HasState(d, w, atom))
                continue;
            XChangeProperty(d, w, state, XA_ATOM, 32, PropModeAppend,
                            reinterpret_cast<const unsigned char*>(&atom), 1);
        }
    } else {
        // 1: _NET_WM_STATE_ADD; the last 1: the source is a normal application.
        x11::SendToRoot(d, w, "_NET_WM_STATE", 1, static_cast<long>(skip[0]),
                        static_cast<long>(skip[1]), 1);
    }
    XFlush(d);
}

}  // namespace platform
