#include "setup/setup_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/window_hints.h"
#include "setup/install_steps.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/pictures.h"

using ui::TwipsRect;

namespace {

const QColor kWindowColour(14, 151, 231);
const QColor kHeaderColour(10, 118, 186);

}  // namespace

SetupWindow::SetupWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(ui::ProgramIcon());
    ui::PaintWidget(this, kWindowColour, Qt::white);
    setFixedSize(TwipsRect(0, 0, 4650, 3375).size());

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("header"));
    header_->setGeometry(TwipsRect(0, 0, 4650, 480));
    ui::PaintWidget(header_, kHeaderColour, Qt::white);
    title_ = new QLabel(QStringLiteral("Tarnevik Run V0.01    Setup"), header_);
    title_->setObjectName(QStringLiteral("title"));
    title_->setGeometry(TwipsRect(120, 90, 3600, 300));
    title_->setFont(ui::YaheiFont(9, true));
    closePicture_ = new ui::ClickLabel(header_);
    closePicture_->setObjectName(QStringLiteral("closePicture"));
    closePicture_->setGeometry(TwipsRect(4260, 90, 300, 300));
    closePicture_->setPixmap(ui::ClosePicture(closePicture_->width()));
    connect(closePicture_, &ui::ClickLabel::clicked, this, &SetupWindow::EndProgram);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("panel"));
    panel_->setGeometry(TwipsRect(0, 480, 4650, 2895));
    ui::PaintWidget(panel_, kWindowColour, Qt::white);
    shortcutBox_ = new QCheckBox(QStringLiteral("Add Desktop Shortcut"), panel_);
    shortcutBox_->setObjectName(QStringLiteral("shortcutBox"));
    shortcutBox_->setGeometry(TwipsRect(930, 750, 3000, 345));
    shortcutBox_->setChecked(true);
    installButton_ = new QPushButton(QStringLiteral("Install"), panel_);
    installButton_->setObjectName(QStringLiteral("installButton"));
    installButton_->setGeometry(TwipsRect(1425, 1500, 1800, 555));
    connect(installButton_, &QPushButton::clicked, this, &SetupWindow::Install);

    auto* drag = new ui::DragSurfaces(this);
    drag->add(header_, false);
    drag->add(title_, true);

    ui::CentreOnScreen(this);
}

// On Windows, Install begins by copying the ActiveX controls shipped in
// config/setting/fix/ into the system folder and registering them with regsvr32. Those
// are parts of the Windows forms runtime; the programs here carry their controls in
// themselves, so nothing is copied or registered, and that folder is left as it is.
void SetupWindow::Install() {
    if (!shortcutBox_->isChecked())
        return;
    // A step that failed is said, not passed over: the desktop would otherwise be left
    // without the shortcut or the file type while the message says all is done.
    const QString message = setup::InstallShortcutAndFileType(setup::MainProgram());
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("setup"), message, QMessageBox::Ok, this);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void SetupWindow::EndProgram() {
    QCoreApplication::quit();
}

void SetupWindow::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
}
