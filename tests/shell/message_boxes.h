#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Answers the message boxes of the program under test while it lives: every box that opens
// is recorded and closed with the next queued answer, or with its first button when none is
// queued (OK for the program's OK-only boxes).
class MessageBoxes : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        bool topmost;
        QWidget* owner;  // the parent widget
        int width;
    };

    MessageBoxes();

    // The answer to the next box that opens.
    void answer(QMessageBox::StandardButton button) { answers_.append(button); }
    // From now on boxes are answered as a user answers them: once the window manager has
    // made the box the active window, the answer's key is pressed through the X server
    // (Return for the box's default button, Esc for its Cancel, else the button's letter).
    void answerByKeyboard() { keyboard_ = true; }
    // The texts of the boxes seen so far, in order; cleared by take().
    QStringList texts() const;
    QStringList take();

    QList<Box> seen;

private:
    void poll();

    QTimer timer_;
    QList<QMessageBox::StandardButton> answers_;
    QList<QPointer<QMessageBox>> handled_;
    bool keyboard_ = false;
    // The key pressed for the box last answered by the keyboard, pressed again should the
    // box still be open a while later.
    QPointer<QMessageBox> pressedBox_;
    QString pressedKey_;
    QElapsedTimer pressedAt_;
};
