#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <mutex>
#include <stdexcept>

#include "platform/process_exit.h"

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
    Board()->clear(QClipboard::Clipboard);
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
