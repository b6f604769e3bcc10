#include "engine/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace engine {
namespace {

// Room for what the window manager puts beside the title: its icon and its buttons, with
// their gaps (about 100 pixels on common themes).
constexpr int kTitleBarButtons = 120;

}  // namespace

void ShowSystemModalMessage(const QString& text, const QString& title) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;  // no desktop
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    MakeSystemModal(box);
    WidenForTitle(box);
    box.exec();
}

void MakeSystemModal(QMessageBox& box) {
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void WidenForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // Title bars write the title in bold.
    QFont font = box.font();
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    // The box takes the width its layout needs: a row of its own holds that width.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace engine
