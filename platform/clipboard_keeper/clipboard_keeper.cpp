// tarnevik_clipboard: keeps the clipboard of a program that ends.
//
// The data of an X selection lives in the program that owns it: when that program ends,
// the clipboard is empty, and with no clipboard manager running the user's own copied text
// is lost with it. A program that ends owning the clipboard starts this helper with the id
// of its owner window and handles events until the helper reports. The helper reads every
// format (target) of the clipboard from that owner, as a clipboard manager would, takes the
// clipboard over and serves those formats until another program takes it, then exits.
//
// Usage: tarnevik_clipboard <owner window id>. Prints "kept" once it owns the clipboard,
// or "none" and exits when there was nothing to keep (the owner changed, answered nothing
// or took too long).
//
// Format notes (ICCCM 2.4-2.7):
// - A conversion is asked for with ConvertSelection into a property of our own window; the
//   owner answers with SelectionNotify, whose property is None when it refused.
// - Data larger than a request is sent INCR: the property first holds the type INCR and
//   the size; each time the receiver deletes the property, the sender writes the next
//   piece; a piece of length 0 ends the transfer. We read that way and serve that way.
// - Data of format 32 travels in Xlib as an array of long, whatever the size of a long.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReadTime = std::chrono::seconds(4);    // all formats together
constexpr auto kAnswerTime = std::chrono::seconds(1);  // one answer of the owner
constexpr auto kPieceTime = std::chrono::seconds(10);  // a receiver's pace in INCR

Display* d;
Window self;
Atom clipboard, targets, timestamp, incr, incoming;
Time ownedSince = CurrentTime;

// One format of the kept clipboard, as its owner gave it.
struct Format {
    Atom target;
    Atom type;
    int format;                       // 8, 16 or 32
    std::vector<unsigned char> data;  // as Xlib holds it: char, short or long per item
    unsigned long items;
};
std::vector<Format> kept;

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;  // a receiver that went away while it was being served
}

// The X server went away (the session ended): there is no clipboard left to keep.
int EndQuietly(Display*) {
    _exit(0);
}

size_t ItemSize(int format) {
    return format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
}

// Handles nothing but waits for an event that `match` accepts, up to `until`.
bool WaitFor(XEvent* event, Clock::time_point until, bool (*match)(const XEvent&)) {
    for (;;) {
        while (XPending(d)) {
            XNextEvent(d, event);
            if (match(*event))
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

bool IsSelectionNotify(const XEvent& e) {
    return e.type == SelectionNotify;
}
bool IsNewIncoming(const XEvent& e) {
    return e.type == PropertyNotify && e.xproperty.atom == incoming &&
           e.xproperty.state == PropertyNewValue;
}
bool IsOurPropertyChange(const XEvent& e) {
    return e.type == PropertyNotify && e.xproperty.window == self;
}

// Reads and deletes the property `incoming` of our window whole.
bool TakeProperty(Format* out) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, self, incoming, 0, 0x1fffffff, True, AnyPropertyType, &type, &format,
                           &items, &after, &data) != Success)
        return false;
    out->type = type;
    out->format = format;
    out->items = items;
    if (data) {
        out->data.assign(data, data + items * ItemSize(format));
        XFree(data);
    }
    return type != None;
}

// One format of the owner's clipboard, INCR transfers included.
bool Convert(Atom target, Format* out, Clock::time_point until) {
    out->target = target;
    XConvertSelection(d, clipboard, target, incoming, self, CurrentTime);
    XEvent event;
    const auto answerBy = std::min(until, Clock::now() + kAnswerTime);
    if (!WaitFor(&event, answerBy, IsSelectionNotify) || event.xselection.property == None)
        return false;
    if (!TakeProperty(out))  // deleting it asks an INCR sender for the first piece
        return false;
    if (out->type != incr)
        return true;
    Format whole{target, None, 8, {}, 0};
    for (;;) {
        if (!WaitFor(&event, std::min(until, Clock::now() + kAnswerTime), IsNewIncoming))
            return false;
        Format piece{};
        if (!TakeProperty(&piece))
            return false;
        if (piece.items == 0) {
            *out = std::move(whole);
            out->target = target;
            return true;
        }
        whole.type = piece.type;
        whole.format = piece.format;
        whole.items += piece.items;
        whole.data.insert(whole.data.end(), piece.data.begin(), piece.data.end());
    }
}

bool IsProtocolTarget(Atom target) {
    static const char* const kProtocol[] = {"TARGETS",        "MULTIPLE", "TIMESTAMP",
                                            "SAVE_TARGETS",   "DELETE",   "INSERT_SELECTION",
                                            "INSERT_PROPERTY"};
    for (const char* name : kProtocol) {
        if (target == XInternAtom(d, name, False))
            return true;
    }
    return false;
}

// Every format of the clipboard owned by `owner`.
bool ReadClipboard(Window owner) {
    const auto until = Clock::now() + kReadTime;
    if (XGetSelectionOwner(d, clipboard) != owner)
        return false;
    Format list{};
    if (!Convert(targets, &list, until) || list.format != 32)
        return false;
    const auto* atoms = reinterpret_cast<const long*>(list.data.data());
    for (unsigned long i = 0; i < list.items && Clock::now() < until; ++i) {
        const Atom target = static_cast<Atom>(atoms[i]);
        if (target == None || IsProtocolTarget(target))
            continue;
        Format format{};
        if (Convert(target, &format, until))
            kept.push_back(std::move(format));
    }
    return !kept.empty() && XGetSelectionOwner(d, clipboard) == owner;
}

// The server's time now, from a property change of our own window: a selection is owned
// from a time, not from CurrentTime.
Time ServerTime() {
    XChangeProperty(d, self, incoming, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    if (WaitFor(&event, Clock::now() + kAnswerTime, IsOurPropertyChange))
        return event.xproperty.time;
    return CurrentTime;
}

// A transfer of one format in pieces to a receiver (INCR).
struct Transfer {
    const Format* format;
    size_t offset;  // items sent
    Clock::time_point lastMove;
};
std::map<std::pair<Window, Atom>, Transfer> transfers;

size_t PieceItems(int format) {
    long request = XExtendedMaxRequestSize(d);
    if (request == 0)
        request = XMaxRequestSize(d);
    const size_t bytes = std::min<size_t>(static_cast<size_t>(request) * 4 - 100, 256 * 1024);
    return bytes / (format / 8);
}

void Reply(const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(d, request.requestor, False, NoEventMask, &reply);
}

void Serve(const XSelectionRequestEvent& request) {
    // Old clients name no property: the target is the property then.
    Atom property = request.property != None ? request.property : request.target;
    if (request.selection != clipboard) {
        Reply(request, None);
        return;
    }
    if (request.target == targets) {
        std::vector<long> offered = {static_cast<long>(targets), static_cast<long>(timestamp)};
        for (const Format& f : kept)
            offered.push_back(static_cast<long>(f.target));
        XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()),
                        static_cast<int>(offered.size()));
    } else if (request.target == timestamp) {
        const long time = static_cast<long>(ownedSince);
        XChangeProperty(d, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    } else {
        const Format* found = nullptr;
        for (const Format& f : kept) {
            if (f.target == request.target)
                found = &f;
        }
        if (!found) {
            property = None;
        } else if (found->items > PieceItems(found->format)) {
            // Too large for one request: announced as INCR, then sent piece by piece each
            // time the receiver deletes the property.
            XSelectInput(d, request.requestor, PropertyChangeMask);
            const long size = static_cast<long>(found->items * (found->format / 8));
            XChangeProperty(d, request.requestor, property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            transfers[{request.requestor, property}] = {found, 0, Clock::now()};
        } else {
            XChangeProperty(d, request.requestor, property, found->type, found->format,
                            PropModeReplace, found->data.data(), static_cast<int>(found->items));
        }
    }
    Reply(request, property);
}

// The receiver deleted the property of a transfer: the next piece, or the empty end.
void NextPiece(const XPropertyEvent& event) {
    const auto at = transfers.find({event.window, event.atom});
    if (at == transfers.end() || event.state != PropertyDelete)
        return;
    Transfer& t = at->second;
    const Format& f = *t.format;
    const size_t count = std::min(PieceItems(f.format), f.items - t.offset);
    XChangeProperty(d, event.window, event.atom, f.type, f.format, PropModeReplace,
                    f.data.data() + t.offset * ItemSize(f.format), static_cast<int>(count));
    t.offset += count;
    t.lastMove = Clock::now();
    if (count == 0)
        transfers.erase(at);
}

void DropStalledTransfers() {
    for (auto at = transfers.begin(); at != transfers.end();) {
        if (Clock::now() - at->second.lastMove > kPieceTime)
            at = transfers.erase(at);
        else
            ++at;
    }
}

void Report(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Its own session: the helper outlives the program and the terminal it was started from.
    // It holds no file of the program's (descriptors the program itself inherited from its
    // caller would keep that caller's pipes open) nor its working folder (which could then
    // not be unmounted).
    setsid();
    close_range(3, ~0U, 0);
    if (chdir("/") != 0)
        return 1;
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <owner window id>\n", argv[0]);
        return 2;
    }
    const Window owner = std::strtoul(argv[1], nullptr, 0);
    d = XOpenDisplay(nullptr);
    if (!d) {
        Report("none");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    XSetIOErrorHandler(EndQuietly);
    self = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, self, PropertyChangeMask);
    clipboard = XInternAtom(d, "CLIPBOARD", False);
    targets = XInternAtom(d, "TARGETS", False);
    timestamp = XInternAtom(d, "TIMESTAMP", False);
    incr = XInternAtom(d, "INCR", False);
    incoming = XInternAtom(d, "TARNEVIK_CLIPBOARD_KEPT", False);

    if (!ReadClipboard(owner)) {
        Report("none");
        return 0;
    }
    ownedSince = ServerTime();
    XSetSelectionOwner(d, clipboard, self, ownedSince);
    if (XGetSelectionOwner(d, clipboard) != self) {
        Report("none");
        return 0;
    }
    Report("kept");
    // Nothing more is said: the program that started the helper ends now.
    std::freopen("/dev/null", "w", stdout);

    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        switch (event.type) {
            case SelectionRequest:
                Serve(event.xselectionrequest);
                break;
            case SelectionClear:
                if (event.xselectionclear.selection == clipboard) {
                    // Another program copied something: nothing left to keep. The
                    // connection is closed, not dropped: closing waits until the server has
                    // carried out every request sent, while a connection that just goes
                    // away may lose the answer to a paste asked for a moment before the
                    // copy, and that program would wait for it for ever.
                    XCloseDisplay(d);
                    return 0;
                }
                break;
            case PropertyNotify:
                NextPiece(event.xproperty);
                break;
            default:
                break;
        }
        DropStalledTransfers();
        XFlush(d);
    }
}
