#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <stdexcept>

namespace platform {
namespace {
QClipboard* Board() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("the clipboard cannot be opened");
    QClipboard* board = QGuiApplication::clipboard();
    if (!board) throw std::runtime_error("the clipboard cannot be opened");
    return board;
}
}  // namespace

QString ClipboardText() { return Board()->text(QClipboard::Clipboard); }

void SetClipboardText(const QString& text) { Board()->setText(text, QClipboard::Clipboard); }

void ClearClipboard() { Board()->clear(QClipboard::Clipboard); }

}  // namespace platform
