// The hand-off of the clipboard when the program ends: the data of an X selection lives in
// the program that owns it, so a process that ends at once would take the clipboard with
// it, and with it the user's own copied text that a paste put back.
//
// Where a clipboard manager runs, it takes a copy (the freedesktop.org clipboard manager
// protocol): the owner converts the CLIPBOARD_MANAGER selection to the target SAVE_TARGETS;
// the manager reads the clipboard from the owner and answers with a SelectionNotify once it
// holds a copy (property None when it did not take one). Where none runs, or it took
// nothing, the clipboard goes to tarnevik_clipboard from the program folder, which reads it
// the same way and serves it until another program takes the clipboard.

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <functional>

#include "platform/clipboard.h"
#include "platform/program_folder.h"
#include "platform/x11_connection.h"

#include <X11/Xlib.h>

namespace platform {
namespace {

constexpr int kManagerWaitMs = 3000;
// The keeper reads for at most 4 s; a little more is allowed for its start.
constexpr int kKeeperWaitMs = 6000;

// Handles events (the reader's requests for the data are answered on the toolkit's
// connection meanwhile) until `done` or `timeoutMs` has passed.
bool HandleEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done())
            return true;
        QThread::msleep(2);
    }
    return false;
}

// True once a running clipboard manager has said that it holds a copy.
bool HandToManager(Display* d) {
    const Atom manager = XInternAtom(d, "CLIPBOARD_MANAGER", False);
    if (XGetSelectionOwner(d, manager) == None)
        return false;
    const Window requestor = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(d, manager, XInternAtom(d, "SAVE_TARGETS", False),
                      XInternAtom(d, "TARNEVIK_SAVE_TARGETS", False), requestor, CurrentTime);
    XFlush(d);
    XEvent event;
    bool answered = false;
    HandleEventsUntil(
        [&] { return answered = XCheckTypedWindowEvent(d, requestor, SelectionNotify, &event); },
        kManagerWaitMs);
    XDestroyWindow(d, requestor);
    XSync(d, False);
    return answered && event.xselection.property != None;
}

// True once tarnevik_clipboard has taken the clipboard over from this program.
bool HandToKeeper(Display* d) {
    const QString program = ProgramFolder() + QStringLiteral("/tarnevik_clipboard");
    if (!QFileInfo(program).isExecutable())
        return false;
    const Window owner = XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False));
    if (owner == None)
        return false;
    // Never deleted: deleting a QProcess ends its process, and the keeper is to outlive
    // this one, which ends at once after the exit hooks.
    // It answers on a pipe of its own and keeps nothing of the caller's: with the
    // program's stderr it would hold a caller's `$(... 2>&1)` or pipe open until the next
    // copy.
    auto* keeper = new QProcess;
    keeper->setStandardInputFile(QProcess::nullDevice());
    keeper->setStandardErrorFile(QProcess::nullDevice());
    keeper->start(program, {QString::number(owner)});
    bool kept = false;
    HandleEventsUntil(
        [&] {
            if (keeper->canReadLine()) {
                kept = keeper->readLine().startsWith("kept");
                return true;
            }
            return keeper->state() == QProcess::NotRunning;
        },
        kKeeperWaitMs);
    return kept;
}

}  // namespace

void HandOffClipboard() {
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
    if (!HandToManager(d))
        HandToKeeper(d);
    trap.failed();
}

}  // namespace platform
