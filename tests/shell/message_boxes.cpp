/*
 * Polls every 20 ms for visible top-level message boxes, records each one once in seen, and
 * answers it with the next queued button or else its first button. In keyboard mode a box is
 * answered only once it is the active window for both the platform and Qt; its key is sent through
 * an xdotool process and sent again every 3 seconds while that box stays open. Because polling
 * runs on the event loop, boxes are answered only while the test waits or processes events. texts
 * lists the recorded texts, and take also clears the record.
 */
#include "tests/shell/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QProcess>
#include <QPushButton>

#include "platform/desktop_windows.h"

namespace {

// The key that presses `button` of `box`: Return for the default button, Esc for the one
// Esc presses (Cancel), else its letter.
QString KeyFor(QMessageBox* box, QAbstractButton* button) {
    const auto* push = qobject_cast<QPushButton*>(button);
    if (push && push->isDefault())
        return QStringLiteral("Return");
    if (box->buttonRole(button) == QMessageBox::RejectRole)
        return QStringLiteral("Escape");
    const QString text = button->text();
    const qsizetype mnemonic = text.indexOf(u'&');
    // The letter after '&' when one follows it, else the first letter, lowercased: "&Yes" gives
    // "y", "No" gives "n", and "Save&" gives "s".
    return (mnemonic >= 0 && mnemonic + 1 < text.size() ? text.mid(mnemonic + 1, 1) : text.left(1))
        .toLower();
}

void Press(const QString& key) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    // Waits at most 5 seconds for the key to be sent.
    xdotool.waitForFinished(5000);
}

}  // namespace

MessageBoxes::MessageBoxes() {
    connect(&timer_, &QTimer::timeout, this, &MessageBoxes::poll);
    // Started in the constructor, so a box that opens at any time while the object lives is
    // caught.
    timer_.start(20);
}

QStringList MessageBoxes::texts() const {
    QStringList texts;
    for (const Box& box : seen)
        texts << box.text;
    return texts;
}

QStringList MessageBoxes::take() {
    const QStringList all = texts();
    seen.clear();
    return all;
}

void MessageBoxes::poll() {
    // A key that reached no window is pressed again; restarting the clock limits this to once
    // every 3 seconds.
    if (pressedBox_ && pressedBox_->isVisible() && pressedAt_.elapsed() > 3000) {
        Press(pressedKey_);
        pressedAt_.start();
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // handled_ holds QPointers, so each box is answered once, and a deleted box never matches
        // a new one.
        if (!box || !box->isVisible() || handled_.contains(box))
            continue;
        if (keyboard_ &&
            (platform::windows::ActiveWindow() != box->winId() || !box->isActiveWindow()))
            continue;  // not yet where the keys go
        handled_.append(box);
        // Recorded before it is answered, so seen keeps the order in which boxes opened, even for
        // a box with no buttons.
        seen.append({box->windowTitle(), box->text(), box->standardButtons(), box->icon(),
                     bool(box->windowFlags() & Qt::WindowStaysOnTopHint), box->parentWidget(),
                     box->width()});
        QAbstractButton* button = nullptr;
        if (!answers_.isEmpty())
            button = box->button(answers_.takeFirst());
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (!button)
            continue;
        if (keyboard_) {
            pressedBox_ = box;
            pressedKey_ = KeyFor(box, button);
            pressedAt_.start();
            Press(pressedKey_);
        } else {
            button->click();
        }
    }
}
