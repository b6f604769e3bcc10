#include "platform/desktop_windows.h"

// Qt headers (through x11_connection.h) must come before Xlib's.
#include <optional>
#include <vector>

#include "platform/hidden_window_record.h"
#include "platform/x11_connection.h"
#include "platform/x11_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace platform::windows {
namespace {

using namespace platform::x11;

// _NET_WM_STATE actions and the EWMH source indication of a pager or tool.
constexpr long kStateAdd = 1;
constexpr long kSourcePager = 2;

// The rectangle as the server and the window manager see it now.
bool LiveRect(Display* d, Window w, const XWindowAttributes& attrs, Rect* rect) {
    int rx = 0, ry = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, w, attrs.root, 0, 0, &rx, &ry, &child))
        return false;
    long left = 0, right = 0, top = 0, bottom = 0;
    const std::vector<long> extents = LongProperty(d, w, "_NET_FRAME_EXTENTS");
    if (extents.size() >= 4) {
        left = extents[0];
        right = extents[1];
        top = extents[2];
        bottom = extents[3];
    }
    const int border = attrs.border_width;
    rect->left = static_cast<int>(rx - border - left);
    rect->top = static_cast<int>(ry - border - top);
    rect->right = static_cast<int>(rx + attrs.width + border + right);
    rect->bottom = static_cast<int>(ry + attrs.height + border + bottom);
    return true;
}

void Sync(Display* d) {
    XSync(d, False);
}

// The states a window keeps across hide and show. The window manager drops _NET_WM_STATE
// when a window is withdrawn (and gives a maximised window its normal size back), so they
// are kept in the window's hidden record and set again before the window is mapped, which
// is when the manager reads them.
std::vector<long> KeptStates(Display* d, Window w) {
    static const char* const kKept[] = {"_NET_WM_STATE_MAXIMIZED_VERT",
                                        "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN",
                                        "_NET_WM_STATE_ABOVE"};
    std::vector<long> kept;
    for (long state : LongProperty(d, w, "_NET_WM_STATE")) {
        for (const char* name : kKept) {
            if (static_cast<Atom>(state) == AtomFor(d, name))
                kept.push_back(state);
        }
    }
    return kept;
}

// A maximised or full-screen window is placed by the window manager, not by its position.
bool PlacedByManager(Display* d, const std::vector<long>& states) {
    for (long state : states) {
        const Atom atom = static_cast<Atom>(state);
        if (atom != AtomFor(d, "_NET_WM_STATE_ABOVE"))
            return true;
    }
    return false;
}

// How long Show waits for the window manager to frame a window it maps again.
constexpr int kManageWaitMs = 1000;

// Places a withdrawn window so that the manager frames it where it was: the client goes
// where its gravity makes the manager put the frame at the kept corner, marked as a
// user-given position, which managers honour instead of placing the window themselves.
void PlaceBeforeMap(Display* d, Window w, const XWindowAttributes& attrs,
                    const HiddenRecord& kept) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    if (!XGetWMNormalHints(d, w, hints, &supplied))
        hints->flags = 0;
    const int gravity = (hints->flags & PWinGravity) ? hints->win_gravity : NorthWestGravity;
    int x = kept.outer.left, y = kept.outer.top;
    if (gravity == StaticGravity) {  // the position is the client's own corner
        x += static_cast<int>(kept.frameLeft) + attrs.border_width;
        y += static_cast<int>(kept.frameTop) + attrs.border_width;
    }
    XMoveWindow(d, w, x, y);
    hints->flags |= USPosition;
    hints->x = x;
    hints->y = y;
    XSetWMNormalHints(d, w, hints);
    XFree(hints);
}

// Waits until the manager has framed a window just mapped, shown or (when it was asked to
// map it iconified) minimised; at once when there is no manager.
void WaitUntilManaged(Display* d, Window w) {
    if (!HasWindowManager(d))
        return;
    for (int waited = 0; waited < kManageWaitMs; waited += 5) {
        XWindowAttributes attrs;
        if (!Attributes(d, w, &attrs))
            return;
        const bool placed = attrs.map_state == IsViewable || WmState(d, w) == kIconicState;
        if (placed && HasProperty(d, w, "_NET_FRAME_EXTENTS"))
            return;
        usleep(5000);
    }
}

// The initial state of WM_HINTS, which a window manager reads only when it takes a window
// on: set to iconic, the manager maps the window minimised, without showing it first.
struct InitialState {
    bool given = false;
    int state = NormalState;
};

InitialState SetInitialState(Display* d, Window w, bool given, int state) {
    InitialState before;
    XWMHints* old = XGetWMHints(d, w);
    XWMHints hints{};
    if (old) {
        hints = *old;
        before.given = (old->flags & StateHint) != 0;
        before.state = old->initial_state;
        XFree(old);
    }
    if (given) {
        hints.flags |= StateHint;
        hints.initial_state = state;
    } else {
        hints.flags &= ~StateHint;
    }
    XSetWMHints(d, w, &hints);
    return before;
}

}  // namespace

WindowId ActiveWindow() {
    Display* d = x11::Connection();
    if (!d)
        return 0;
    const std::vector<long> active = LongProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : static_cast<WindowId>(active[0]);
}

WindowId WindowUnderPointer() {
    Display* d = x11::Connection();
    if (!d)
        return 0;
    x11::ErrorTrap trap;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask))
        return 0;
    if (child == 0)
        return 0;
    const Window client = TopLevelClient(d, child);
    return trap.failed() ? 0 : client;
}

bool OuterRect(WindowId id, Rect* rect) {
    *rect = Rect{};
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return false;
    x11::ErrorTrap trap;
    // A hidden window reports the rectangle it had, and gets back when shown.
    if (attrs.map_state == IsUnmapped && WmState(d, id) != kIconicState) {
        const std::optional<HiddenRecord> kept = ReadHiddenRecord(d, id);
        if (kept && !trap.failed()) {
            *rect = kept->outer;
            return true;
        }
    }
    Rect live;
    if (!LiveRect(d, id, attrs, &live) || trap.failed())
        return false;
    *rect = live;
    return true;
}

WindowId FindByTitle(const QString& title) {
    Display* d = x11::Connection();
    if (!d || title.isEmpty())
        return 0;
    x11::ErrorTrap trap;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    WindowId found = 0;
    // The tree lists the top-levels bottom to top; the topmost match wins.
    for (unsigned int i = count; i-- > 0 && !found;) {
        const Window candidate = TopLevelClient(d, children[i]);
        const std::optional<QString> name = Title(d, candidate);
        if (name && name->compare(title, Qt::CaseInsensitive) == 0)
            found = candidate;
    }
    if (children)
        XFree(children);
    trap.failed();  // errors of windows that vanished during the walk are of no interest
    return found;
}

WindowId FirstWindowOfProcess(long pid) {
    Display* d = x11::Connection();
    if (!d || pid <= 0)
        return 0;
    x11::ErrorTrap trap;
    const Window root = DefaultRootWindow(d);
    // Shown, not only made or being managed: a window is changed once it is on the screen,
    // so that the program's own showing of it does not undo the change.
    auto ofProcess = [&](Window w) {
        XWindowAttributes attrs;
        if (!Attributes(d, w, &attrs) || attrs.map_state != IsViewable || attrs.override_redirect)
            return false;
        const std::vector<long> owner = LongProperty(d, w, "_NET_WM_PID");
        return !owner.empty() && owner[0] == pid;
    };
    WindowId found = 0;
    if (HasWindowManager(d)) {
        for (long client : LongProperty(d, root, "_NET_CLIENT_LIST")) {
            if (ofProcess(static_cast<Window>(client))) {
                found = static_cast<WindowId>(client);
                break;
            }
        }
    } else {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, root, &rootReturn, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                if (ofProcess(children[i]))
                    found = children[i];
            }
            if (children)
                XFree(children);
        }
    }
    trap.failed();  // windows that vanish during the walk are of no interest
    return found;
}

void Activate(WindowId id) {
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return;
    x11::ErrorTrap trap;
    if (HasWindowManager(d)) {
        SendToRoot(d, id, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime, 0);
    } else if (attrs.map_state == IsViewable) {
        XRaiseWindow(d, id);
        XSetInputFocus(d, id, RevertToParent, CurrentTime);
    }
    trap.failed();
}

void Maximize(WindowId id) {
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return;
    x11::ErrorTrap trap;
    const bool withdrawn = attrs.map_state == IsUnmapped && WmState(d, id) != kIconicState;
    if (withdrawn) {
        // A withdrawn window's state is the client's to set; the manager reads it on map.
        const Atom states[2] = {AtomFor(d, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                AtomFor(d, "_NET_WM_STATE_MAXIMIZED_HORZ")};
        XChangeProperty(d, id, AtomFor(d, "_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(states), 2);
        RemoveHiddenRecord(d, id);
        XMapWindow(d, id);
    } else {
        SendToRoot(d, id, "_NET_WM_STATE", kStateAdd,
                   static_cast<long>(AtomFor(d, "_NET_WM_STATE_MAXIMIZED_VERT")),
                   static_cast<long>(AtomFor(d, "_NET_WM_STATE_MAXIMIZED_HORZ")), kSourcePager);
    }
    Sync(d);
    trap.failed();
    Activate(id);
}

void Minimize(WindowId id) {
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return;
    x11::ErrorTrap trap;
    XIconifyWindow(d, id, XScreenNumberOfScreen(attrs.screen));
    Sync(d);
    trap.failed();
}

void Hide(WindowId id) {
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return;
    x11::ErrorTrap trap;
    // A window hidden already keeps the record of when it was last shown.
    const bool minimised = attrs.map_state != IsViewable && WmState(d, id) == kIconicState;
    HiddenRecord kept;
    if ((attrs.map_state == IsViewable || minimised) && LiveRect(d, id, attrs, &kept.outer)) {
        const std::vector<long> extents = LongProperty(d, id, "_NET_FRAME_EXTENTS");
        if (extents.size() >= 4) {
            kept.frameLeft = extents[0];
            kept.frameTop = extents[2];
        }
        kept.minimised = minimised;
        kept.states = KeptStates(d, id);
        WriteHiddenRecord(d, id, kept);
    }
    XWithdrawWindow(d, id, XScreenNumberOfScreen(attrs.screen));
    Sync(d);
    trap.failed();
}

void Show(WindowId id) {
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return;
    if (attrs.map_state != IsUnmapped)
        return;
    x11::ErrorTrap trap;
    if (WmState(d, id) == kIconicState)
        return;  // a minimised window stays minimised
    const std::optional<HiddenRecord> kept = ReadHiddenRecord(d, id);
    if (kept)
        RemoveHiddenRecord(d, id);
    const bool placedByManager = kept && PlacedByManager(d, kept->states);
    if (kept && !kept->states.empty()) {
        XChangeProperty(d, id, AtomFor(d, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(kept->states.data()),
                        static_cast<int>(kept->states.size()));
    }
    // A maximised window keeps the normal place the manager gave back to it on hiding, so
    // that it returns there when it is restored.
    if (kept && !placedByManager)
        PlaceBeforeMap(d, id, attrs, *kept);
    const bool minimised = kept && kept->minimised;
    InitialState before;
    if (minimised)
        before = SetInitialState(d, id, true, IconicState);
    XMapWindow(d, id);
    Sync(d);
    trap.failed();
    if (!kept || (placedByManager && !minimised))
        return;
    WaitUntilManaged(d, id);
    if (minimised) {
        // Later maps by the window's own program start as that program asked.
        SetInitialState(d, id, before.given, before.state);
        Sync(d);
        trap.failed();
    }
    if (placedByManager)
        return;
    // A manager that placed the frame elsewhere all the same is told where it goes.
    Rect now;
    if (OuterRect(id, &now) && (now.left != kept->outer.left || now.top != kept->outer.top))
        MoveTo(id, kept->outer.left, kept->outer.top);
}

void MoveTo(WindowId id, int x, int y) {
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return;
    x11::ErrorTrap trap;
    const long state = WmState(d, id);
    const bool managed = attrs.map_state == IsViewable || state == kIconicState;
    if (managed && HasWindowManager(d) && state != -1 && state != kWithdrawnState) {
        // With north-west gravity the manager puts the frame's outer corner at (x, y).
        const long flags = NorthWestGravity | (1L << 8) | (1L << 9) | (kSourcePager << 12);
        SendToRoot(d, id, "_NET_MOVERESIZE_WINDOW", flags, x, y, 0, 0);
    } else {
        std::optional<HiddenRecord> kept = ReadHiddenRecord(d, id);
        if (kept) {
            const int dx = x - kept->outer.left, dy = y - kept->outer.top;
            kept->outer = Rect{x, y, kept->outer.right + dx, kept->outer.bottom + dy};
            WriteHiddenRecord(d, id, *kept);
            XMoveWindow(d, id, attrs.x + dx, attrs.y + dy);
        } else {
            XMoveWindow(d, id, x, y);
        }
    }
    Sync(d);
    trap.failed();
}

bool RequestClose(WindowId id) {
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return false;
    x11::ErrorTrap trap;
    const Atom deleteWindow = AtomFor(d, "WM_DELETE_WINDOW");
    bool takesDelete = false;
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(d, id, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            takesDelete = takesDelete || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    if (takesDelete) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = AtomFor(d, "WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, id, False, NoEventMask, &event);
    } else {
        XDestroyWindow(d, id);
    }
    return !trap.failed();
}

bool IsGone(WindowId id) {
    Display* d = x11::Connection();
    XWindowAttributes attrs;
    if (!Attributes(d, id, &attrs))
        return true;
    if (attrs.map_state == IsViewable)
        return false;
    x11::ErrorTrap trap;
    const bool iconic = WmState(d, id) == kIconicState;
    return trap.failed() || !iconic;
}

}  // namespace platform::windows
