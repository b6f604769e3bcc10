#include "engine/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace engine {

void ShowSystemModalMessage(const QString& text, const QString& title) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;  // no desktop
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

}  // namespace engine
