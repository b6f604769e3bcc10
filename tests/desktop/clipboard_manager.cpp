// A minimal clipboard manager for the tests (the freedesktop.org clipboard manager
// protocol, text only): it owns CLIPBOARD_MANAGER; asked to convert it to SAVE_TARGETS, it
// reads the clipboard's text from its owner, takes the clipboard over and serves the text
// from then on. It prints "ready" once it runs and "saved <UTF-8 hex>" for each hand-off.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

Display* d;
Window self;
Atom clipboard, manager, saveTargets, targets, utf8, incoming;
std::string saved;
XSelectionRequestEvent pendingSave{};  // the owner's SAVE_TARGETS request being served
bool savePending = false;

void Reply(const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(d, request.requestor, False, NoEventMask, &reply);
    XFlush(d);
}

void PrintHex(const std::string& text) {
    std::printf("saved ");
    for (unsigned char c : text)
        std::printf("%02x", c);
    std::printf("\n");
    std::fflush(stdout);
}

void OnRequest(const XSelectionRequestEvent& request) {
    Atom property = request.property != None ? request.property : request.target;
    if (request.selection == manager && request.target == saveTargets) {
        pendingSave = request;
        savePending = true;
        XConvertSelection(d, clipboard, utf8, incoming, self, request.time);
        return;
    }
    if (request.selection == clipboard && request.target == targets) {
        const Atom offered[2] = {targets, utf8};
        XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
    } else if (request.selection == clipboard && request.target == utf8) {
        XChangeProperty(d, request.requestor, property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(saved.data()),
                        static_cast<int>(saved.size()));
    } else {
        property = None;
    }
    Reply(request, property);
}

void OnClipboardText(const XSelectionEvent& event) {
    if (!savePending)
        return;
    savePending = false;
    if (event.property != None) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, self, incoming, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data) {
            saved.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
            XSetSelectionOwner(d, clipboard, self, CurrentTime);
            PrintHex(saved);
        }
    }
    // The owner learns that the hand-off is done (the property is answered empty).
    XChangeProperty(d, pendingSave.requestor, pendingSave.property, XInternAtom(d, "NULL", False),
                    32, PropModeReplace, nullptr, 0);
    Reply(pendingSave, pendingSave.property);
}

}  // namespace

int main() {
    d = XOpenDisplay(nullptr);
    if (!d)
        return 1;
    self = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    clipboard = XInternAtom(d, "CLIPBOARD", False);
    manager = XInternAtom(d, "CLIPBOARD_MANAGER", False);
    saveTargets = XInternAtom(d, "SAVE_TARGETS", False);
    targets = XInternAtom(d, "TARGETS", False);
    utf8 = XInternAtom(d, "UTF8_STRING", False);
    incoming = XInternAtom(d, "TEST_MANAGER_TEXT", False);
    XSetSelectionOwner(d, manager, self, CurrentTime);
    if (XGetSelectionOwner(d, manager) != self)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == SelectionRequest)
            OnRequest(event.xselectionrequest);
        if (event.type == SelectionNotify)
            OnClipboardText(event.xselection);
    }
}
