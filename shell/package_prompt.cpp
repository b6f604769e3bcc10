// The package prompt of the prompt window: a package's workflow exists already, and the
// user overwrites it or installs the package under another name.

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "library/library.h"
#include "library/package_installer.h"
#include "shell/library_name.h"
#include "shell/prompt_window.h"
#include "ui/click_label.h"
#include "ui/design.h"

namespace shell {

using ui::TwipsRect;

namespace {

// The panels' background, the buttons' face, and the red text of the rename panel's message.
const QColor kPanelColour(240, 240, 240);
const QColor kButtonColour(128, 128, 128);
const QColor kMessageColour(255, 0, 0);

// A clickable label made to look like a button: a bold 12-point centred caption in white on grey,
// with `role` as its object name.
ui::ClickLabel* Button(const QString& caption, const char* role, QWidget* panel,
                       const QRect& place) {
    auto* button = new ui::ClickLabel(caption, panel);
    button->setObjectName(QLatin1String(role));
    button->setGeometry(place);
    button->setFont(ui::YaheiFont(12, true));
    button->setAlignment(Qt::AlignCenter);
    ui::PaintWidget(button, kButtonColour, Qt::white);
    return button;
}

}  // namespace

// The two panels cover the same place in the window; which one the user sees depends only on which
// was raised last.
void PromptWindow::BuildPackagePanels() {
    existsPanel_ = new QWidget(this);
    existsPanel_->setObjectName(QStringLiteral("existsPanel"));
    existsPanel_->setGeometry(TwipsRect(75, 375, 6075, 2580));
    ui::PaintWidget(existsPanel_, kPanelColour, Qt::black);
    auto* exists = new QLabel(QStringLiteral("already exists,you can"), existsPanel_);
    exists->setObjectName(QStringLiteral("existsLabel"));
    exists->setGeometry(TwipsRect(0, 420, 6075, 600));
    exists->setFont(ui::YaheiFont(14.25, true));
    exists->setAlignment(Qt::AlignCenter);
    ui::ClickLabel* overwrite = Button(QStringLiteral("Overwrite"), "overwriteButton", existsPanel_,
                                       TwipsRect(600, 1380, 2250, 600));
    ui::ClickLabel* rename = Button(QStringLiteral("Rename"), "renameButton", existsPanel_,
                                    TwipsRect(3225, 1380, 2250, 600));
    connect(overwrite, &ui::ClickLabel::clicked, this, &PromptWindow::Overwrite);
    connect(rename, &ui::ClickLabel::clicked, this, &PromptWindow::AskNewName);

    renamePanel_ = new QWidget(this);
    renamePanel_->setObjectName(QStringLiteral("packageRenamePanel"));
    renamePanel_->setGeometry(TwipsRect(75, 375, 6075, 2595));
    ui::PaintWidget(renamePanel_, kPanelColour, Qt::black);
    auto* caption = new QLabel(QStringLiteral("New Name:"), renamePanel_);
    caption->setGeometry(TwipsRect(450, 360, 3000, 450));
    caption->setFont(ui::YaheiFont(12, false));
    packageNameBox_ = new QLineEdit(renamePanel_);
    packageNameBox_->setObjectName(QStringLiteral("packageNameBox"));
    packageNameBox_->setGeometry(TwipsRect(450, 900, 4200, 495));
    packageNameBox_->setFont(ui::YaheiFont(12, false));
    ui::ClickLabel* ok =
        Button(QStringLiteral("OK"), "packageNameOk", renamePanel_, TwipsRect(4800, 900, 825, 495));
    connect(ok, &ui::ClickLabel::clicked, this, &PromptWindow::InstallUnderNewName);
    packageMessage_ = new QLabel(renamePanel_);
    packageMessage_->setObjectName(QStringLiteral("packageMessage"));
    packageMessage_->setGeometry(TwipsRect(450, 1650, 5175, 450));
    packageMessage_->setFont(ui::YaheiFont(10.5, true));
    // Empty until a name is refused in the panel itself.
    ui::PaintWidget(packageMessage_, kPanelColour, kMessageColour);

    // Both start below the window's other children, so neither hides them until ShowPackagePrompt
    // or AskNewName raises one.
    existsPanel_->lower();
    renamePanel_->lower();
}

void PromptWindow::MakeTopmost() {
    SetTopmost(true);
}

void PromptWindow::ShowPackagePrompt() {
    runWaits_ = false;  // a paused run stays paused, with no input panel
    MakeTopmost();
    CentreOnFirstShow();
    show();
    // Raising the exists panel puts it above the rename panel, so a prompt shown again starts at
    // its first question even after Rename was chosen before.
    existsPanel_->raise();
    raise();
    activateWindow();
}

void PromptWindow::Overwrite() {
    // The answer goes to the installer first; only then is the prompt unloaded.
    installer_.Overwrite();
    Unload();
}

void PromptWindow::AskNewName() {
    // The exists panel stays beneath; the name box takes the keys.
    renamePanel_->raise();
    packageNameBox_->setFocus();
}

void PromptWindow::InstallUnderNewName() {
    const QString name = packageNameBox_->text();
    const QString exists = QStringLiteral("  already exists");
    // The empty name shows the panel's message with no name before it, rather than a message box.
    if (name.isEmpty()) {
        packageMessage_->setText(exists);
        return;
    }
    if (shell::RefuseFolderCharacters(name, this))
        return;
    // Names that pass that check but can still not name a workflow folder (".", "..",
    // control characters) are refused with the same message.
    if (shell::RefuseBadName(name, this))
        return;
    // Checked last: if "Notes" exists, the panel shows "Notes  already exists" and the box keeps
    // the text for another try.
    if (library::WorkflowExists(name)) {
        packageMessage_->setText(name + exists);
        return;
    }
    // Only a name that passed every check reaches the installer, and the prompt is unloaded
    // afterwards.
    installer_.InstallAs(name);
    Unload();
}

}  // namespace shell
