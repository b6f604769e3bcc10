#include "platform/x11_connection.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>

#include "platform/trace.h"

#include <X11/Xlib.h>
// Last: it defines min and max as macros. For the extensions a connection knows.
#include <X11/Xlibint.h>

namespace platform::x11 {
namespace {

TARNEVIK_TRACE_CATEGORY(X11Trace, "tarnevik.x11")

std::atomic<unsigned long> g_errorCount{0};
Display* g_display = nullptr;

// The name of the extension whose major opcode is `major`, among those the connection has
// initialized (every extension request is sent through its client library, which
// initializes it first); empty when none has it. An error handler may send no request, so
// the server is not asked: this is the list Xlib's own error printer reads.
QByteArray ExtensionName(Display* d, int major) {
    for (const _XExtension* ext = d->ext_procs; ext; ext = ext->next) {
        if (ext->codes.major_opcode == major)
            return ext->name;
    }
    return {};
}

// Xlib's error database (XErrorDB) entry `name` of the section "XRequest", or "".
QString RequestText(Display* d, const QByteArray& name) {
    char text[256] = {0};
    XGetErrorDatabaseText(d, "XRequest", name.constData(), "", text, sizeof text - 1);
    return QString::fromLatin1(text).trimmed();
}

// The request of an error in words: a core request by its protocol name
// ("X_ConfigureWindow"); an extension's by the database's name ("X_ShmAttach"), or else by
// the extension's name and the minor code ("Composite request 1"); by its codes only when
// the extension is not known.
QString RequestName(Display* d, const XErrorEvent& event) {
    const int major = event.request_code, minor = event.minor_code;
    QString name;
    // Major codes from 128 up belong to extensions.
    if (major < 128) {
        name = RequestText(d, QByteArray::number(major));
    } else if (const QByteArray extension = ExtensionName(d, major); !extension.isEmpty()) {
        name = RequestText(d, extension + '.' + QByteArray::number(minor));
        if (name.isEmpty())
            name = QStringLiteral("%1 request %2").arg(QString::fromLatin1(extension)).arg(minor);
    }
    return name.isEmpty() ? QStringLiteral("X request %1.%2").arg(major).arg(minor) : name;
}

// "X_ConfigureWindow failed: BadWindow (invalid Window parameter)".
QString ErrorInWords(Display* d, const XErrorEvent& event) {
    char text[256] = {0};
    XGetErrorText(d, event.error_code, text, sizeof text - 1);
    return RequestName(d, event) + QStringLiteral(" failed: ") + QString::fromLocal8Bit(text);
}

int RecordError(Display* display, XErrorEvent* event) {
    qCDebug(X11Trace).noquote() << ErrorInWords(display, *event);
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

}  // namespace platform::x11
