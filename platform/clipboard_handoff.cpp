// The hand-off of the clipboard to a clipboard manager (the freedesktop.org clipboard
// manager protocol): the data of an X selection lives in the program that owns it, so a
// process that ends at once would take the clipboard with it. The owner converts the
// CLIPBOARD_MANAGER selection to the target SAVE_TARGETS; the manager then reads the
// clipboard from the owner and answers with a SelectionNotify once it holds a copy.

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include "platform/clipboard.h"
#include "platform/x11_connection.h"

#include <X11/Xlib.h>

namespace platform {
namespace {
constexpr int kHandOffWaitMs = 3000;
}

void HandClipboardToManager() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    QClipboard* board = QGuiApplication::clipboard();
    QCoreApplication::processEvents();  // a copy made by another program ends our ownership
    if (!board || !board->ownsClipboard())
        return;
    Display* d = x11::Connection();
    if (!d)
        return;
    x11::ErrorTrap trap;
    const Atom manager = XInternAtom(d, "CLIPBOARD_MANAGER", False);
    if (XGetSelectionOwner(d, manager) == None)
        return;
    const Window requestor = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(d, manager, XInternAtom(d, "SAVE_TARGETS", False),
                      XInternAtom(d, "TARNEVIK_SAVE_TARGETS", False), requestor, CurrentTime);
    XFlush(d);
    // The manager reads the data from the toolkit's connection: its requests are answered
    // by the toolkit's event handling while this waits for the manager's reply.
    QElapsedTimer clock;
    clock.start();
    XEvent event;
    while (clock.elapsed() < kHandOffWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (XCheckTypedWindowEvent(d, requestor, SelectionNotify, &event))
            break;
        QThread::msleep(2);
    }
    XDestroyWindow(d, requestor);
    XSync(d, False);
    trap.failed();
}

}  // namespace platform
