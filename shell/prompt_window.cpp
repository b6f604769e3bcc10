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

#include "engine/host.h"
#include "engine/interpreter.h"
#include "engine/run_state.h"
#include "engine/variables.h"
#include "shell/dropped_file.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/drop_filter.h"
#include "ui/pictures.h"
#include "ui/window_activation.h"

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

shurubox::shurubox(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("shurubox"));
    setWindowIcon(ui::ProgramIcon());
    setFixedSize(ui::Twips(6240), ui::Twips(3045));
    ui::PaintWidget(this, kWindowColour);
    BuildControls();
    BuildPackagePanels();

    dragSurfaces_ = new DragSurfaces(this);
    dragSurfaces_->add(this, false);
    // Key preview: Esc and Enter reach the window whatever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installEventFilter(this);
    Unload();
}

void shurubox::BuildControls() {
    Image1 = new ClickLabel(this);
    Image1->setGeometry(TwipsRect(5850, 15, 300, 300));
    Image1->setPixmap(ui::ClosePicture(Image1->width()));
    connect(Image1, &ClickLabel::clicked, this, &shurubox::Image1_Click);

    inputPanel = new QWidget(this);
    inputPanel->setGeometry(TwipsRect(105, 345, 6045, 2595));
    ui::PaintWidget(inputPanel, kPanelColour);

    title = new QLabel(inputPanel);
    title->setGeometry(TwipsRect(630, 105, 4830, 1200));
    title->setFont(ui::YaheiFont(14.25, false));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, kTitleColour);
    title->setPalette(titlePalette);

    Text1 = new QLineEdit(inputPanel);
    Text1->setGeometry(TwipsRect(630, 1365, 4815, 495));
    Text1->setFont(ui::YaheiFont(15.75, true));
    Text1->setDragEnabled(true);
    Text1->setAcceptDrops(true);
    ui::PaintWidget(Text1, kInputColour, Qt::black);

    Label1 = new ClickLabel(QStringLiteral("Submit"), inputPanel);
    Label1->setGeometry(TwipsRect(1395, 2010, 3135, 465));
    Label1->setFont(ui::YaheiFont(15.75, true));
    Label1->setAlignment(Qt::AlignCenter);
    ui::PaintWidget(Label1, kSubmitColour, Qt::white);
    connect(Label1, &ClickLabel::clicked, this, &shurubox::Label1_Click);

    tipsbox = new QPlainTextEdit(this);
    tipsbox->setGeometry(TwipsRect(75, 375, 6060, 2565));
    tipsbox->setFont(ui::ConsolasFont(9, false));
    tipsbox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::PaintWidget(tipsbox, Qt::white, Qt::black);

    // Below the window's lower edge: never seen.
    indim = new QLabel(this);
    indim->setGeometry(TwipsRect(4200, 4395, 1200, 255));
}

void shurubox::ShowInput(const QString& titleText, const QString& name) {
    title->setText(titleText);
    indim->setText(name);
    ShowForPause();
    inputPanel->raise();
    Text1->setFocus();
}

void shurubox::ShowTip(const QString& text) {
    tipsbox->setPlainText(text);
    MakeTopmost();
    ShowForPause();
    tipsbox->raise();
}

void shurubox::ShowForPause() {
    runWaits_ = true;
    CentreOnFirstShow();
    show();
    raise();
    activateWindow();
}

// Centred once, when the window is next shown after it was made or unloaded; a window the
// user moved stays where it is for as long as it is shown.
void shurubox::CentreOnFirstShow() {
    if (centreOnShow_) {
        centreOnShow_ = false;
        ui::CentreOnScreen(this);
    }
}

void shurubox::Unload() {
    HideOwnedWindow(this);
    Text1->clear();
    tipsbox->clear();
    title->clear();
    indim->clear();
    Text4->clear();
    Label6->clear();
    inputPanel->raise();
    SetTopmost(false);
    runWaits_ = false;
    centreOnShow_ = true;
}

// Changed once the window has its X window, the flag makes the toolkit put a new X window in
// place of the old one the next time it shows it, after what was set on the old one before
// it was mapped: out of the taskbar, its owner. The old one is let go here instead, and the
// window is made anew, with the flag, when it is shown.
void shurubox::SetTopmost(bool topmost) {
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

void shurubox::Label1_Click() {
    const bool waited = runWaits_;
    engine::SetVariable(indim->text(), Text1->text());
    Unload();
    // The paused run resumes from its resume line to the script's last line; a run that
    // was dropped meanwhile is not resumed on another script.
    if (waited && engine::CurrentPhase() == engine::RunPhase::Paused)
        engine::ResumeRun();
}

void shurubox::Image1_Click() {
    const bool waited = runWaits_;
    Unload();
    if (!waited)
        return;
    if (engine::Run().runinfo[1] == engine::kScriptMode)
        engine::Host().endProcess(0);
    if (engine::CurrentPhase() == engine::RunPhase::Paused)
        engine::ResumeRun();
}

void shurubox::DropRun() {
    const bool waited = runWaits_;
    Unload();
    if (!waited)
        return;
    engine::DropPausedRun();
    if (engine::Run().runinfo[1] == engine::kScriptMode)
        engine::Host().endProcess(0);
}

void shurubox::Text1_OLEDragDrop(const QMimeData* data) {
    Text1->setText(shell::ResolveShortcut(shell::FirstDroppedFile(data)));
}

bool shurubox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && ui::FilterDrop(
                                event, [](const QMimeData*) { return true; },
                                [this](const QMimeData* data) { Text1_OLEDragDrop(data); }))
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

void shurubox::closeEvent(QCloseEvent* event) {
    event->ignore();
    Image1_Click();
}

void shurubox::showEvent(QShowEvent* event) {
    // Owned by the launcher: kept in front of it, and out of the taskbar.
    KeepWithOwner(this);
    QWidget::showEvent(event);
}
