#include "shell/prompt_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QWindow>

#include "engine/engine.h"
#include "shell/dropped_file.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/drop_filter.h"
#include "ui/pictures.h"
#include "ui/window_activation.h"

namespace shell {

using ui::TwipsRect;

namespace {

const QColor kWindowColour(64, 64, 64);
const QColor kPanelColour(240, 240, 240);
const QColor kTitleColour(64, 64, 64);
const QColor kInputColour(255, 255, 192);
const QColor kSubmitColour(128, 128, 128);

bool IsEscOrEnter(int key) {
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

PromptWindow::PromptWindow(QWidget& owner, engine::Engine& engine,
                           library::PackageInstaller& installer)
    : QWidget(&owner, Qt::Dialog | Qt::FramelessWindowHint),
      engine_(engine),
      installer_(installer) {
    setWindowTitle(QStringLiteral("shurubox"));
    setWindowIcon(ui::ProgramIcon());
    setFixedSize(ui::Twips(6240), ui::Twips(3045));
    ui::PaintWidget(this, kWindowColour);
    BuildControls();
    BuildPackagePanels();

    dragSurfaces_ = new ui::DragSurfaces(this);
    dragSurfaces_->add(this, false);
    // Key preview: Esc and Enter reach the window whatever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installEventFilter(this);
    Unload();
}

void PromptWindow::BuildControls() {
    closeImage_ = new ui::ClickLabel(this);
    closeImage_->setObjectName(QStringLiteral("promptCloseImage"));
    closeImage_->setGeometry(TwipsRect(5850, 15, 300, 300));
    closeImage_->setPixmap(ui::ClosePicture(closeImage_->width()));
    connect(closeImage_, &ui::ClickLabel::clicked, this, &PromptWindow::Dismiss);

    inputPanel_ = new QWidget(this);
    inputPanel_->setObjectName(QStringLiteral("inputPanel"));
    inputPanel_->setGeometry(TwipsRect(105, 345, 6045, 2595));
    ui::PaintWidget(inputPanel_, kPanelColour);

    title_ = new QLabel(inputPanel_);
    title_->setObjectName(QStringLiteral("promptTitle"));
    title_->setGeometry(TwipsRect(630, 105, 4830, 1200));
    title_->setFont(ui::YaheiFont(14.25, false));
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, kTitleColour);
    title_->setPalette(titlePalette);

    inputBox_ = new QLineEdit(inputPanel_);
    inputBox_->setObjectName(QStringLiteral("inputBox"));
    inputBox_->setGeometry(TwipsRect(630, 1365, 4815, 495));
    inputBox_->setFont(ui::YaheiFont(15.75, true));
    inputBox_->setDragEnabled(true);
    inputBox_->setAcceptDrops(true);
    ui::PaintWidget(inputBox_, kInputColour, Qt::black);

    submitButton_ = new ui::ClickLabel(QStringLiteral("Submit"), inputPanel_);
    submitButton_->setObjectName(QStringLiteral("submitButton"));
    submitButton_->setGeometry(TwipsRect(1395, 2010, 3135, 465));
    submitButton_->setFont(ui::YaheiFont(15.75, true));
    submitButton_->setAlignment(Qt::AlignCenter);
    ui::PaintWidget(submitButton_, kSubmitColour, Qt::white);
    connect(submitButton_, &ui::ClickLabel::clicked, this, &PromptWindow::Submit);

    tipBox_ = new QPlainTextEdit(this);
    tipBox_->setObjectName(QStringLiteral("tipBox"));
    tipBox_->setGeometry(TwipsRect(75, 375, 6060, 2565));
    tipBox_->setFont(ui::ConsolasFont(9, false));
    tipBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::PaintWidget(tipBox_, Qt::white, Qt::black);

    // Below the window's lower edge: never seen.
    variableName_ = new QLabel(this);
    variableName_->setObjectName(QStringLiteral("variableName"));
    variableName_->setGeometry(TwipsRect(4200, 4395, 1200, 255));
}

void PromptWindow::ShowInput(const QString& titleText, const QString& name) {
    title_->setText(titleText);
    variableName_->setText(name);
    ShowForPause();
    inputPanel_->raise();
    inputBox_->setFocus();
}

void PromptWindow::ShowTip(const QString& text) {
    tipBox_->setPlainText(text);
    MakeTopmost();
    ShowForPause();
    tipBox_->raise();
}

void PromptWindow::ShowForPause() {
    runWaits_ = true;
    CentreOnFirstShow();
    show();
    raise();
    activateWindow();
}

// Centred once, when the window is next shown after it was made or unloaded; a window the
// user moved stays where it is for as long as it is shown.
void PromptWindow::CentreOnFirstShow() {
    if (centreOnShow_) {
        centreOnShow_ = false;
        ui::CentreOnScreen(this);
    }
}

void PromptWindow::Unload() {
    ui::HideOwnedWindow(this);
    inputBox_->clear();
    tipBox_->clear();
    title_->clear();
    variableName_->clear();
    packageNameBox_->clear();
    packageMessage_->clear();
    inputPanel_->raise();
    SetTopmost(false);
    runWaits_ = false;
    centreOnShow_ = true;
}

// Changed once the window has its X window, the flag makes the toolkit put a new X window in
// place of the old one the next time it shows it, after what was set on the old one before
// it was mapped: out of the taskbar, its owner. The old one is let go here instead, and the
// window is made anew, with the flag, when it is shown.
void PromptWindow::SetTopmost(bool topmost) {
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool shown = isVisible();
    if (shown)
        hide();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    destroy();
    if (shown)
        show();
}

void PromptWindow::Submit() {
    const bool waited = runWaits_;
    engine_.Context().variables.set(variableName_->text(), inputBox_->text());
    Unload();
    // The paused run resumes from its resume line to the script's last line; a run that
    // was dropped meanwhile is not resumed on another script.
    if (waited && engine_.CurrentPhase() == engine::RunPhase::Paused)
        engine_.Resume();
}

void PromptWindow::Dismiss() {
    const bool waited = runWaits_;
    Unload();
    if (!waited)
        return;
    if (engine_.Context().mode == engine::RunMode::Script)
        engine_.Context().host().endProcess(0);
    if (engine_.CurrentPhase() == engine::RunPhase::Paused)
        engine_.Resume();
}

void PromptWindow::DropRun() {
    const bool waited = runWaits_;
    Unload();
    if (!waited)
        return;
    engine_.DropPausedRun();
    if (engine_.Context().mode == engine::RunMode::Script)
        engine_.Context().host().endProcess(0);
}

QString PromptWindow::InputText() const {
    return inputBox_->text();
}

void PromptWindow::TakeDroppedFile(const QMimeData* data) {
    inputBox_->setText(shell::ResolveShortcut(shell::FirstDroppedFile(data)));
}

bool PromptWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputBox_ && ui::FilterDrop(
                                    event, [](const QMimeData*) { return true; },
                                    [this](const QMimeData* data) { TakeDroppedFile(data); }))
        return true;
    switch (event->type()) {
        case QEvent::KeyPress:
            if (IsEscOrEnter(static_cast<QKeyEvent*>(event)->key())) {
                DropRun();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void PromptWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    Dismiss();
}

void PromptWindow::showEvent(QShowEvent* event) {
    // Owned by the launcher: kept in front of it, and out of the taskbar.
    ui::KeepWithOwner(this);
    QWidget::showEvent(event);
}

}  // namespace shell
