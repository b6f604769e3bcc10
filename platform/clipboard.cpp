#include "platform/clipboard.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <mutex>
#include <stdexcept>

// After the toolkit's headers: Xlib defines macros (Bool, Status) that they use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include "platform/process_exit.h"
#include "platform/x11_connection.h"

namespace platform {
namespace {

QClipboard* Board() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("the clipboard cannot be opened");
    QClipboard* board = QGuiApplication::clipboard();
    if (!board)
        throw std::runtime_error("the clipboard cannot be opened");
    return board;
}

// A process that has filled the clipboard hands it on before it ends at once.
void RegisterHandOff() {
    static std::once_flag once;
    std::call_once(once, [] { AddExitHook(HandOffClipboard); });
}

// Targets of the selection protocol itself, and the toolkit's private picture format
// (the picture is also offered in its own format): no data of the clipboard's own.
bool IsProtocolFormat(const QString& format) {
    static const QStringList kProtocol = {
        QStringLiteral("TARGETS"),         QStringLiteral("MULTIPLE"),
        QStringLiteral("TIMESTAMP"),       QStringLiteral("SAVE_TARGETS"),
        QStringLiteral("DELETE"),          QStringLiteral("INSERT_SELECTION"),
        QStringLiteral("INSERT_PROPERTY"), QStringLiteral("application/x-qt-image"),
    };
    return kProtocol.contains(format);
}

// Sees the property change that brings the toolkit's time up to date.
class PropertyChangeSeen : public QAbstractNativeEventFilter {
public:
    explicit PropertyChangeSeen(Atom property) : property_(property) {}
    bool seen() const { return seen_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            static_cast<const xcb_property_notify_event_t*>(message)->atom == property_) {
            seen_ = true;
        }
        return false;  // the toolkit handles it too, and takes its time from it
    }

private:
    Atom property_;
    bool seen_ = false;
};

// The toolkit stamps its clipboard requests with the time of the last event it received.
// An empty append to a property of the root window (where the toolkit listens for property
// changes) sends it an event stamped with the server's current time; the toolkit's events
// are handled until it has arrived (a second at most).
void RefreshToolkitTime(Display* display) {
    const Atom property = XInternAtom(display, "_TARNEVIK_TIME", False);
    PropertyChangeSeen filter(property);
    qGuiApp->installNativeEventFilter(&filter);
    XChangeProperty(display, DefaultRootWindow(display), property, XA_STRING, 8, PropModeAppend,
                    nullptr, 0);
    XSync(display, False);
    const QDeadlineTimer deadline(1000);
    while (!filter.seen() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    qGuiApp->removeNativeEventFilter(&filter);
}

}  // namespace

QString ClipboardText() {
    return Board()->text(QClipboard::Clipboard);
}

void SetClipboardText(const QString& text) {
    QClipboard* board = Board();
    board->setText(text, QClipboard::Clipboard);
    RegisterHandOff();
}

void ClearClipboard() {
    QClipboard* board = Board();
    board->clear(QClipboard::Clipboard);
    // The toolkit gives the clipboard up with the time of the last event it received. When
    // another program took the clipboard after that (a page sender, while this program
    // only waited), the X server ignores the request and the text stays: the toolkit is
    // brought up to the server's time and asked again.
    Display* display = x11::Connection();
    if (!display)
        return;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) == None)
        return;
    RefreshToolkitTime(display);
    board->clear(QClipboard::Clipboard);
}

ClipboardContents SaveClipboard() {
    ClipboardContents saved;
    const QMimeData* data = Board()->mimeData(QClipboard::Clipboard);
    if (!data)
        return saved;
    for (const QString& format : data->formats()) {
        if (IsProtocolFormat(format))
            continue;
        saved.formats.append({format, data->data(format)});
    }
    return saved;
}

void RestoreClipboard(const ClipboardContents& saved) {
    QClipboard* board = Board();
    if (saved.isEmpty()) {
        board->clear(QClipboard::Clipboard);
        return;
    }
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : saved.formats)
        data->setData(format, bytes);
    board->setMimeData(data, QClipboard::Clipboard);  // the clipboard takes ownership
    RegisterHandOff();
}

bool ClipboardStillHolds(const QString& text) {
    QClipboard* board = Board();
    // Another program's copy reaches this process as an event: take it in before asking.
    QCoreApplication::processEvents();
    return board->ownsClipboard() && board->text(QClipboard::Clipboard) == text;
}

}  // namespace platform
