#include "tests/shell/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>

MessageBoxes::MessageBoxes() {
    connect(&timer_, &QTimer::timeout, this, &MessageBoxes::poll);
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
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible() || handled_.contains(box))
            continue;
        handled_.append(box);
        seen.append({box->windowTitle(), box->text(), box->standardButtons(), box->icon(),
                     bool(box->windowFlags() & Qt::WindowStaysOnTopHint)});
        QAbstractButton* button = nullptr;
        if (!answers_.isEmpty())
            button = box->button(answers_.takeFirst());
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            button->click();
    }
}
