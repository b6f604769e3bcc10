#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QMenu;

// Waits for the next popup menu of the program and chooses the item with `caption` in it
// (or closes it with Esc when `caption` is empty, or when no item has that caption). The
// items the menu showed are recorded, a switched-off item as "<caption> (off)".
class PopupChooser : public QObject {
public:
    explicit PopupChooser(const QString& caption);

    bool opened() const { return opened_; }
    // Waits until a menu opened and was answered.
    bool waitAnswered(int timeoutMs = 10000);

    QStringList items;
    QString title;

private:
    void poll();

    QString caption_;
    QTimer timer_;
    bool opened_ = false;
    bool answered_ = false;
};
