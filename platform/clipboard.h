#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace platform {

// The CLIPBOARD selection, through the toolkit. Each call throws std::runtime_error when
// no clipboard can be reached (no GUI application, no X server).
QString ClipboardText();
void SetClipboardText(const QString& text);
void ClearClipboard();

// A copy of everything the clipboard offered (text, pictures, file lists...), each format
// with its data, that outlives the program that owned the clipboard.
struct ClipboardContents {
    QList<QPair<QString, QByteArray>> formats;
    bool isEmpty() const { return formats.isEmpty(); }
};

// Reads every format the clipboard offers.
ClipboardContents SaveClipboard();
// Puts saved contents back on the clipboard, every format; empty contents clear it.
void RestoreClipboard(const ClipboardContents& saved);
// True while this program still owns the clipboard and it holds exactly `text`: nobody
// has copied anything since this program put `text` there.
bool ClipboardStillHolds(const QString& text);

// Hands the clipboard this program owns on, so that it outlives the process: to a
// clipboard manager where one runs and takes it, else to tarnevik_clipboard from the
// program folder, which serves it until another program takes the clipboard. Waits
// (handling events) until one of them has taken it or a few seconds have passed.
// Registered as an exit hook by every call that fills the clipboard, since a process that
// ends at once skips the toolkit's own hand-off.
void HandOffClipboard();

}  // namespace platform
