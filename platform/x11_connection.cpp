#include "platform/x11_connection.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

#include "platform/trace.h"

namespace platform::x11 {
namespace {

std::atomic<unsigned long> g_errorCount{0};
QString g_lastError;
Display* g_display = nullptr;

int RecordError(Display* display, XErrorEvent* event) {
    char text[256] = {0};
    XGetErrorText(display, event->error_code, text, sizeof text - 1);
    g_lastError = QStringLiteral("X request %1.%2 failed: %3")
                      .arg(event->request_code)
                      .arg(event->minor_code)
                      .arg(QString::fromLocal8Bit(text));
    platform::TraceLine(g_lastError);
    g_errorCount.fetch_add(1);
    return 0;
}

}  // namespace

Display* Connection() {
    static std::once_flag once;
    std::call_once(once, [] {
        XSetErrorHandler(RecordError);
        g_display = XOpenDisplay(nullptr);
    });
    return g_display;
}

void Flush() {
    // Only a connection that exists is flushed; none is opened just to end the process.
    if (g_display)
        XFlush(g_display);
}

ErrorTrap::ErrorTrap() : start_(g_errorCount.load()) {}

bool ErrorTrap::failed() {
    if (Display* d = Connection())
        XSync(d, False);
    return g_errorCount.load() != start_;
}

QString ErrorTrap::lastError() const {
    return g_lastError;
}

}  // namespace platform::x11
