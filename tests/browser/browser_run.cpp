/*
 * Starts the browser program under a chosen environment and gives tests ways to wait for its
 * window, its end and single screen pixels. Each BrowserRun builds its ManagedWindowWatch before
 * the constructor body starts the process, so the X connection already hears the root's reparent
 * events when the program maps its first window. WindowsManaged later drains those events and
 * filters them by the client bits of a window id. The destructor kills a process that is still
 * running.
 */
#include "tests/browser/browser_run.h"

#include <xcb/xcb.h>
#include <cstdlib>

#include "platform/screen_capture.h"
#include "tests/launcher_e2e/desktop.h"

namespace {
const QString kProgram = QStringLiteral("config/module/net/browser/browser");
}

// Lists every window the window manager takes into a frame during one run. When the connection has
// an error, the constructor returns early, leaving idMask_ at 0 and nothing watched.
class ManagedWindowWatch {
public:
    ManagedWindowWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        idMask_ = setup->resource_id_mask;
        const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // SubstructureNotify on the root delivers a ReparentNotify each time a top-level window is
        // put into a frame. The checked request's outcome is discarded, so construction does not
        // wait on the server.
        xcb_discard_reply(connection_, xcb_change_window_attributes_checked(
                                           connection_, root, XCB_CW_EVENT_MASK, &events)
                                           .sequence);
        xcb_flush(connection_);
    }
    ~ManagedWindowWatch() { xcb_disconnect(connection_); }

    // The windows taken on so far that the X client of `window` made.
    QStringList MadeWithWindow(xcb_window_t window) {
        xcb_generic_event_t* event;
        while ((event = xcb_poll_for_event(connection_))) {
            if ((event->response_type & 0x7f) == XCB_REPARENT_NOTIFY) {
                const auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
                // The root hears a reparent whether it is the old or the new parent. Only a move
                // out of the root into another window counts, and each window is listed once even
                // if it is reparented again.
                if (reparent->event != reparent->parent && !managed_.contains(reparent->window))
                    managed_.append(reparent->window);
            }
            std::free(event);
        }
        // For example, with mask 0x001FFFFF, the windows 0x04200001 and 0x04200A10 share
        // 0x04200000 and so come from one client.
        QStringList windows;
        for (const xcb_window_t managed : managed_) {
            // Every resource of one X client shares the bits above the server's id mask.
            if ((managed & ~idMask_) == (window & ~idMask_))
                windows << QString::number(managed);
        }
        return windows;
    }

private:
    xcb_connection_t* connection_;
    uint32_t idMask_ = 0;
    QList<xcb_window_t> managed_;
};

BrowserRun::BrowserRun(const QStringList& arguments, const QProcessEnvironment& environment)
    : watch_(std::make_unique<ManagedWindowWatch>()) {
    folder_.copyProgram(kProgram);
    process_.setProcessEnvironment(environment);
    // The program's output goes to the test's own output, while its error stream is dropped.
    process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(folder_.file(kProgram), arguments);
    process_.waitForStarted(10000);
}

BrowserRun::~BrowserRun() {
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

// Both variables are removed first, so nothing from the test's own environment reaches the program
// except what the arguments ask for.
QProcessEnvironment BrowserEnvironment(bool sandboxOff, bool gpuOff) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (gpuOff)
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    if (sandboxOff)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

// The window is named rather than searched for again: a search over every window can fail
// when windows of tests running beside this one vanish during it.
QStringList BrowserRun::WindowsManaged(const QString& window) {
    return watch_->MadeWithWindow(window.toUInt());
}

// Returns the first visible window of the process whose name equals `name` and, when `size` is
// given, whose size matches. The result is empty after 20 seconds without a match.
QString BrowserRun::WaitForWindow(std::optional<QSize> size, const QString& name) {
    QString found;
    desktop::WaitUntil(
        [&] {
            for (const QString& window : desktop::VisibleWindows(pid())) {
                if (desktop::Xdo({"getwindowname", window}) != name)
                    continue;
                if (size && desktop::Geometry(window).size() != *size)
                    continue;
                found = window;
                return true;
            }
            return false;
        },
        20000);
    return found;
}

int BrowserRun::WaitForEnd(int timeoutMs) {
    // -1 stands both for a timeout with the process still running and for a crash exit, so only a
    // normal exit yields its exit code.
    if (!process_.waitForFinished(timeoutMs) && running())
        return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QColor PixelAt(QPoint at) {
    const platform::BgrxImage image = platform::CaptureScreen(at.x(), at.y(), 1, 1);
    // Keeps only the three colour bytes of the captured BGRX pixel.
    return QColor::fromRgb(image.at(0, 0) & 0xffffff);
}

bool WaitForPixel(QPoint at, const QColor& colour, int timeoutMs) {
    return desktop::WaitUntil([&] { return PixelAt(at) == colour; }, timeoutMs);
}

QSize ScreenSize() {
    int width = 0, height = 0;
    platform::ScreenSize(&width, &height);
    return QSize(width, height);
}
