#pragma once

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
    };

    MessageBoxes();

    // The answer to the next box that opens.
    void answer(QMessageBox::StandardButton button) { answers_.append(button); }
    // The texts of the boxes seen so far, in order; cleared by take().
    QStringList texts() const;
    QStringList take();

    QList<Box> seen;

private:
    void poll();

    QTimer timer_;
    QList<QMessageBox::StandardButton> answers_;
    QList<QPointer<QMessageBox>> handled_;
};
