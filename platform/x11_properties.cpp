#include "platform/x11_properties.h"

// Qt headers (through x11_connection.h) must come before Xlib's.
#include <QByteArray>
#include <QHash>

#include "platform/x11_connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace platform::x11 {

// How deep below a top-level frame the client window is looked for.
constexpr int kClientDepth = 3;

Atom AtomFor(Display* d, const char* name) {
    static QHash<QByteArray, Atom> cache;
    const QByteArray key(name);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const Atom atom = XInternAtom(d, name, False);
    cache.insert(key, atom);
    return atom;
}

// The 32-bit items of a property, whatever its type; empty when it is missing.
std::vector<long> LongProperty(Display* d, Window w, const char* name) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(d, w, AtomFor(d, name), 0, 1024, False, AnyPropertyType, &actual,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32) {
            const long* values = reinterpret_cast<const long*>(data);
            out.assign(values, values + count);
        }
        XFree(data);
    }
    return out;
}

bool HasProperty(Display* d, Window w, const char* name) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(d, w, AtomFor(d, name), 0, 0, False, AnyPropertyType,
                                       &actual, &format, &count, &after, &data) == Success;
    if (data)
        XFree(data);
    return ok && actual != None;
}

// WM_STATE's state, or -1 when the window manager has not set it.
long WmState(Display* d, Window w) {
    const std::vector<long> state = LongProperty(d, w, "WM_STATE");
    return state.empty() ? -1 : state[0];
}

bool HasWindowManager(Display* d) {
    return HasProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK");
}

// The window's attributes; false for id 0 and for ids that name no window.
bool Attributes(Display* d, Window w, XWindowAttributes* attrs) {
    if (!d || w == 0)
        return false;
    x11::ErrorTrap trap;
    const Status ok = XGetWindowAttributes(d, w, attrs);
    return ok && !trap.failed();
}

// The title: _NET_WM_NAME in UTF-8, else WM_NAME in its own encoding. Nothing when the
// window has neither.
std::optional<QString> Title(Display* d, Window w) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom utf8 = AtomFor(d, "UTF8_STRING");
    if (XGetWindowProperty(d, w, AtomFor(d, "_NET_WM_NAME"), 0, 65536, False, utf8, &actual,
                           &format, &count, &after, &data) == Success &&
        data) {
        std::optional<QString> title;
        if (actual == utf8 && format == 8)
            title = QString::fromUtf8(reinterpret_cast<const char*>(data), count);
        XFree(data);
        if (title)
            return title;
    }
    XTextProperty text{};
    if (!XGetWMName(d, w, &text))
        return std::nullopt;
    std::optional<QString> title;
    if (text.encoding == XA_STRING) {
        title = QString::fromLatin1(reinterpret_cast<const char*>(text.value), text.nitems);
    } else if (text.encoding == utf8) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(text.value), text.nitems);
    } else {
        char** list = nullptr;
        int items = 0;
        if (Xutf8TextPropertyToTextList(d, &text, &list, &items) >= Success && items > 0) {
            title = QString::fromUtf8(list[0]);
        }
        if (list)
            XFreeStringList(list);
    }
    if (text.value)
        XFree(text.value);
    return title;
}

namespace {
// The client window (the one carrying WM_STATE) at or below `w`, topmost first; 0 when
// there is none.
Window ClientBelow(Display* d, Window w, int depth) {
    if (HasProperty(d, w, "WM_STATE"))
        return w;
    if (depth == 0)
        return 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = count; i-- > 0 && !found;)
        found = ClientBelow(d, children[i], depth - 1);
    if (children)
        XFree(children);
    return found;
}

}  // namespace

Window TopLevelClient(Display* d, Window topLevel) {
    const Window client = ClientBelow(d, topLevel, kClientDepth);
    return client ? client : topLevel;
}

void SendToRoot(Display* d, Window w, const char* type, long l0, long l1, long l2, long l3,
                long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = AtomFor(d, type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

}  // namespace platform::x11
