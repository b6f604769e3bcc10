#include "shell/launcher_window.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QWindow>

#include "engine/run_state.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "platform/window_hints.h"
#include "shell/dropped_file.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/drop_filter.h"
#include "ui/pictures.h"
#include "ui/window_activation.h"

using ui::TwipsRect;

namespace {

const QColor kWindowColour(255, 255, 192);
const QColor kPanelColour(64, 64, 64);
const QColor kKeywordColour(143, 143, 143);

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

frmSet::frmSet(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("设置"));
    setWindowIcon(ui::ProgramIcon());
    ui::PaintWidget(this, kWindowColour);
    BuildPageChannel();

    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (!window) {
            focusLeftProgram_ = true;
        } else if (window != windowHandle()) {
            focusLeftProgram_ = false;
        }
    });
}

frmSet::~frmSet() = default;

// The controls are made when the launcher is first needed: a script-mode process, whose
// launcher stays hidden, never pays for them (their fonts alone cost more than the rest of
// its start-up).
void frmSet::EnsureControls() {
    if (okbox)
        return;
    BuildControls();
    BuildEditorPanels();
    ConnectMenuImages();
    AcceptPackageDrops();

    dragSurfaces_ = new DragSurfaces(this);
    dragSurfaces_->add(okbox, false);
    dragSurfaces_->add(title, true);
    dragSurfaces_->add(addeditbox, false);
    dragSurfaces_->add(editnamebox, false);
    connect(dragSurfaces_, &DragSurfaces::pressed, this, [this](QWidget* surface) {
        if (surface == okbox)
            okbox_MouseDown();
    });
}

void frmSet::setVisible(bool visible) {
    if (visible)
        EnsureControls();
    QWidget::setVisible(visible);
}

void frmSet::BuildControls() {
    okbox = new QWidget(this);
    okbox->setGeometry(TwipsRect(0, 0, 6660, 3150));
    ui::PaintWidget(okbox, kPanelColour, Qt::white);

    title = new QLabel(QStringLiteral("Tarnevik One"), okbox);
    title->setGeometry(TwipsRect(90, 15, 1620, 285));
    title->setFont(ui::ConsolasFont(10.5, true));

    Image6 = new ClickLabel(okbox);
    Image6->setGeometry(TwipsRect(6345, 15, 300, 300));
    Image6->setPixmap(ui::MorePicture(Image6->width()));
    Image6->setToolTip(QStringLiteral("More Functions"));

    Text8 = new QLineEdit(okbox);
    Text8->setGeometry(TwipsRect(75, 330, 6510, 345));
    Text8->setFont(ui::ConsolasFont(14.25, true));
    ui::FitFontToBox(Text8);
    Text8->setAcceptDrops(true);
    ui::PaintWidget(Text8, kKeywordColour, Qt::white);
    connect(Text8, &QLineEdit::textChanged, this, &frmSet::Text8_Change);
    Text8->installEventFilter(this);

    for (ListBox** list : {&List, &List2}) {
        *list = new ListBox(okbox);
        (*list)->setGeometry(TwipsRect(75, 735, 6510, 2325));
        (*list)->setFont(ui::ConsolasFont(10.5, true));
        ui::PaintWidget(*list, kPanelColour, Qt::white);
        (*list)->installEventFilter(this);
    }
    front_ = List;
    List2->hide();

    // Below the panel's lower edge: never seen, though their actions exist.
    store = new ClickLabel(okbox);
    store->setGeometry(TwipsRect(2340, 3600, 390, 390));
    store->setToolTip(QStringLiteral("功能商店"));
    connect(store, &ClickLabel::clicked, this, &frmSet::store_Click);
    Image8 = new ClickLabel(okbox);
    Image8->setGeometry(TwipsRect(2985, 3615, 390, 390));
    Image8->setToolTip(QStringLiteral("Online"));
    menuimg = new ClickLabel(okbox);
    menuimg->setGeometry(TwipsRect(3555, 3630, 375, 390));
    menuimg->setToolTip(QStringLiteral("设置"));

    for (auto [panel, icon] :
         {std::pair{&editnamebox, &Image9}, std::pair{&addeditbox, &Image11}}) {
        *panel = new QWidget(this);
        (*panel)->setGeometry(okbox->geometry());
        ui::PaintWidget(*panel, kPanelColour, Qt::white);
        *icon = new ClickLabel(*panel);
        (*icon)->setGeometry(TwipsRect(6345, 15, 300, 300));
    }
    okbox->raise();
}

void frmSet::listadd(const QString& file, QStringList& list) {
    if (const auto lines = platform::ReadLines(file))
        list.append(*lines);
}

void frmSet::listadd(const QString& file, ListBox& list) {
    if (const auto lines = platform::ReadLines(file))
        list.AddItems(*lines);
}

void frmSet::wincenter() {
    ui::CentreOnScreen(this);
}

void frmSet::ShowActive() {
    show();
    raise();
    activateWindow();
    if (okbox->isVisible())
        Text8->setFocus();
    ActivateWhenShown(this, Text8);
}

shurubox& frmSet::Prompt() {
    if (!prompt_)
        prompt_ = new shurubox(this);
    return *prompt_;
}

void frmSet::BringToFront(ListBox* list) {
    ListBox* other = list == List ? List2 : List;
    list->show();
    list->raise();
    other->hide();
    front_ = list;
}

void frmSet::FocusKeywordAtEnd() {
    Text8->setFocus();
    Text8->end(false);
}

void frmSet::Text8_OLEDragDrop(const QMimeData* data) {
    const QString file = shell::FirstDroppedFile(data);
    if (file.isEmpty())
        return;
    engine::Run().dragfile = shell::ResolveShortcut(file);
}

void frmSet::okbox_MouseDown() {
    Text8->setFocus();
}

void frmSet::Form_Activate() {
    // While an editing panel shows, its own box keeps the focus.
    if (okbox->isVisible())
        Text8->setFocus();
    if (Text8->hasFocus())
        platform::TraceLine(QStringLiteral("launcher active, keyword box focused"));
}

bool frmSet::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Text8) {
        if (type == QEvent::KeyPress) {
            Text8_KeyDown(static_cast<QKeyEvent*>(event)->key());
            return false;  // the key goes on to the box
        }
        // The box takes files only, and a drop never changes its text.
        return ui::FilterDrop(
            event, [](const QMimeData* data) { return !shell::FirstDroppedFile(data).isEmpty(); },
            [this](const QMimeData* data) { Text8_OLEDragDrop(data); });
    }
    if ((watched == List || watched == List2) && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && !IsEnter(key))
            return false;
        List_KeyDown(static_cast<ListBox*>(watched), key);
        return true;
    }
    return false;
}

void frmSet::showEvent(QShowEvent* event) {
    shownSinceActivation_ = true;
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
}

// Activation by the program (the launcher shown, or reached from another window of the
// program) gives the keyword box the focus; coming back from another application keeps
// the focus where it was.
void frmSet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (shownSinceActivation_ || !focusLeftProgram_)
            Form_Activate();
        shownSinceActivation_ = false;
    }
    QWidget::changeEvent(event);
}
