#include "ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

#include "ui/window_activation.h"

namespace ui {

// The box closes on a button (also pressed by its key or by Esc), which it reports before
// it hides, or by the window manager's close, which ends in done(): both while the box
// still has the focus.
OwnedMessageBox::OwnedMessageBox(Icon icon, const QString& title, const QString& text,
                                 StandardButtons buttons, QWidget* owner)
    : QMessageBox(icon, title, text, buttons, owner ? owner->window() : nullptr) {
    connect(this, &QMessageBox::buttonClicked, this, &OwnedMessageBox::HandBack);
}

int OwnedMessageBox::exec() {
    focus_ = FocusedWidget(parentWidget());
    handedBack_ = false;
    ui::WidenForTitle(*this);
    return QMessageBox::exec();
}

void OwnedMessageBox::done(int result) {
    HandBack();
    QMessageBox::done(result);
}

void OwnedMessageBox::HandBack() {
    if (handedBack_)
        return;
    handedBack_ = true;
    HandBackToOwner(this, focus_);
}

namespace {

// Room for what the window manager puts beside the title: its icon and its buttons, with
// their gaps (about 100 pixels on common themes).
constexpr int kTitleBarButtons = 120;

}  // namespace

void ShowSystemModalMessage(const QString& text, const QString& title, QMessageBox::Icon icon) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;  // no desktop
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    MakeSystemModal(box);
    WidenForTitle(box);
    box.exec();
}

void ShowMessage(QWidget* owner, const QString& text) {
    OwnedMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::Ok, owner);
    MakeSystemModal(box);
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

}  // namespace ui
