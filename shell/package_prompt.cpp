// The package prompt of the prompt window: a package's workflow exists already, and the
// user overwrites it or installs the package under another name.

#include <QLabel>
#include <QLineEdit>

#include "engine/arguments.h"
#include "engine/filefunc.h"
#include "shell/launcher_window.h"
#include "shell/library_name.h"
#include "shell/package_install.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "store/store_window.h"
#include "ui/click_label.h"
#include "ui/design.h"

#include <QFileInfo>

using ui::TwipsRect;

namespace {

const QColor kPanelColour(240, 240, 240);
const QColor kButtonColour(128, 128, 128);
const QColor kMessageColour(255, 0, 0);

ClickLabel* Button(const QString& caption, QWidget* panel, const QRect& place) {
    auto* button = new ClickLabel(caption, panel);
    button->setGeometry(place);
    button->setFont(ui::YaheiFont(12, true));
    button->setAlignment(Qt::AlignCenter);
    ui::PaintWidget(button, kButtonColour, Qt::white);
    return button;
}

}  // namespace

void shurubox::BuildPackagePanels() {
    setupbox = new QWidget(this);
    setupbox->setGeometry(TwipsRect(75, 375, 6075, 2580));
    ui::PaintWidget(setupbox, kPanelColour, Qt::black);
    Label2 = new QLabel(QStringLiteral("already exists,you can"), setupbox);
    Label2->setGeometry(TwipsRect(0, 420, 6075, 600));
    Label2->setFont(ui::YaheiFont(14.25, true));
    Label2->setAlignment(Qt::AlignCenter);
    Label3 = Button(QStringLiteral("Overwrite"), setupbox, TwipsRect(600, 1380, 2250, 600));
    Label4 = Button(QStringLiteral("Rename"), setupbox, TwipsRect(3225, 1380, 2250, 600));
    connect(Label3, &ClickLabel::clicked, this, &shurubox::Label3_Click);
    connect(Label4, &ClickLabel::clicked, this, &shurubox::Label4_Click);

    renamebox = new QWidget(this);
    renamebox->setGeometry(TwipsRect(75, 375, 6075, 2595));
    ui::PaintWidget(renamebox, kPanelColour, Qt::black);
    Label5 = new QLabel(QStringLiteral("New Name:"), renamebox);
    Label5->setGeometry(TwipsRect(450, 360, 3000, 450));
    Label5->setFont(ui::YaheiFont(12, false));
    Text4 = new QLineEdit(renamebox);
    Text4->setGeometry(TwipsRect(450, 900, 4200, 495));
    Text4->setFont(ui::YaheiFont(12, false));
    Image2 = Button(QStringLiteral("OK"), renamebox, TwipsRect(4800, 900, 825, 495));
    connect(Image2, &ClickLabel::clicked, this, &shurubox::Image2_Click);
    Label6 = new QLabel(renamebox);
    Label6->setGeometry(TwipsRect(450, 1650, 5175, 450));
    Label6->setFont(ui::YaheiFont(10.5, true));
    ui::PaintWidget(Label6, kPanelColour, kMessageColour);

    setupbox->lower();
    renamebox->lower();
}

void shurubox::MakeTopmost() {
    SetTopmost(true);
}

void shurubox::ShowPackagePrompt() {
    runWaits_ = false;  // a paused run stays paused, with no input panel
    MakeTopmost();
    CentreOnFirstShow();
    show();
    setupbox->raise();
    raise();
    activateWindow();
}

void shurubox::Label3_Click() {
    auto* launcher = qobject_cast<frmSet*>(parentWidget());
    if (!launcher)
        return;
    if (shell::pendingflag == 1) {
        // The prompt stays in sight behind the "Successfully" message until it is closed.
        launcher->SetupZip(shell::pendingzip, this);
    } else {
        StoreWindow(*launcher).XzSet(0, Text4->text());
    }
    Unload();
}

void shurubox::Label4_Click() {
    renamebox->raise();
    Text4->setFocus();
}

void shurubox::Image2_Click() {
    auto* launcher = qobject_cast<frmSet*>(parentWidget());
    if (!launcher)
        return;
    const QString name = Text4->text();
    const QString exists = QStringLiteral("  already exists");
    if (name.isEmpty()) {
        Label6->setText(exists);
        return;
    }
    if (!launcher->checkpath(name, this))
        return;
    // Names that pass that check but can still not name a workflow folder (".", "..",
    // control characters) are refused with the same message.
    if (shell::RefuseBadName(name, this))
        return;
    if (QFileInfo::exists(engine::WorkflowFolder(name)) ||
        QFileInfo(engine::WorkflowFolder(name)).isSymLink()) {
        Label6->setText(name + exists);
        return;
    }
    if (shell::pendingflag == 0) {
        StoreWindow(*launcher).XzSet(1, name);
    } else {
        const QString zip = engine::GetField(shell::pendingzip, QStringLiteral("|"), 0);
        shell::pendingzip = zip + u'|' + name;
        launcher->SetupZip(shell::pendingzip, this);
    }
    Unload();
}
