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

Form1::Form1() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(ui::ProgramIcon());
    ui::PaintWidget(this, kWindowColour, Qt::white);
    setFixedSize(TwipsRect(0, 0, 4650, 3375).size());

    Picture3 = new QWidget(this);
    Picture3->setGeometry(TwipsRect(0, 0, 4650, 480));
    ui::PaintWidget(Picture3, kHeaderColour, Qt::white);
    Label11 = new QLabel(QStringLiteral("Tarnevik Run V0.01    Setup"), Picture3);
    Label11->setGeometry(TwipsRect(120, 90, 3600, 300));
    Label11->setFont(ui::YaheiFont(9, true));
    Image2 = new ClickLabel(Picture3);
    Image2->setGeometry(TwipsRect(4260, 90, 300, 300));
    Image2->setPixmap(ui::ClosePicture(Image2->width()));
    connect(Image2, &ClickLabel::clicked, this, &Form1::Image2_Click);

    Picture1 = new QWidget(this);
    Picture1->setGeometry(TwipsRect(0, 480, 4650, 2895));
    ui::PaintWidget(Picture1, kWindowColour, Qt::white);
    Check1 = new QCheckBox(QStringLiteral("Add Desktop Shortcut"), Picture1);
    Check1->setGeometry(TwipsRect(930, 750, 3000, 345));
    Check1->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("Install"), Picture1);
    Command1->setGeometry(TwipsRect(1425, 1500, 1800, 555));
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    auto* drag = new DragSurfaces(this);
    drag->add(Picture3, false);
    drag->add(Label11, true);

    ui::CentreOnScreen(this);
}

// On Windows, Install begins by copying the ActiveX controls shipped in
// config/setting/fix/ into the system folder and registering them with regsvr32. Those
// are parts of the Windows forms runtime; the programs here carry their controls in
// themselves, so nothing is copied or registered, and that folder is left as it is.
void Form1::Command1_Click() {
    if (!Check1->isChecked())
        return;
    // A step that failed is said, not passed over: the desktop would otherwise be left
    // without the shortcut or the file type while the message says all is done.
    const QString message = setup::InstallShortcutAndFileType(setup::MainProgram());
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("setup"), message, QMessageBox::Ok, this);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void Form1::Image2_Click() {
    QCoreApplication::quit();
}

void Form1::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
}
