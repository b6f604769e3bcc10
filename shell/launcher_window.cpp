/*
 * Runs the frameless launcher window: a keyword box over two list boxes that share one place, the
 * library list and the match list, with only the one held in front_ shown. The constructor wires
 * up the package drop, the hotkey, the hotkey dialog loader, the store link, the tray loader and
 * the page channel, and follows the library's signals. The controls are built only on the first
 * setVisible(true), and every handler that uses them checks for them or runs only after they
 * exist. The event filter sends the keys of the keyword box and the lists to KeywordKeyDown and
 * ListKeyDown. The editor's panels take the launcher panel's place through ShowPanel and
 * ShowLauncherPanel. Two flags, kept up to date by focusWindowChanged and showEvent, decide in
 * changeEvent whether an activation focuses the keyword box.
 */
#include "shell/launcher_window.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QWindow>

#include "engine/engine.h"
#include "library/library.h"
#include "library/package_installer.h"
#include "platform/trace.h"
#include "platform/window_hints.h"
#include "shell/clipboard_page_channel.h"
#include "shell/dropped_file.h"
#include "shell/hotkey_dialog.h"
#include "shell/launcher_hotkey.h"
#include "shell/library_editor.h"
#include "shell/list_box.h"
#include "shell/package_drop.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "shell/tray_window.h"
#include "store/store_links.h"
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

// What the launcher window does, for tests and benchmarks that wait for it.
TARNEVIK_TRACE_CATEGORY(LauncherTrace, "tarnevik.launcher")

const QColor kWindowColour(255, 255, 192);
// The dark grey of the launcher panel and both lists.
const QColor kPanelColour(64, 64, 64);
// The keyword box's grey background.
const QColor kKeywordColour(143, 143, 143);

// Both the main Return key and the keypad Enter count.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// hotkeyDialog_ takes *hotkey_, so hotkey_ must already be built when it is initialised. The
// tray's editor action returns editor_, which is null until the controls exist.
LauncherWindow::LauncherWindow(engine::Engine& engine, library::Library& library,
                               library::PackageInstaller& installer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      engine_(engine),
      library_(library),
      installer_(installer),
      packageDrop_(new PackageDrop(*this, installer, [this] { return &Prompt(); })),
      hotkey_(std::make_unique<LauncherHotkey>(*this, [this] { ShowActive(); })),
      hotkeyDialog_(std::make_unique<HotkeyDialogLoader>(*this, *hotkey_)),
      store_(std::make_unique<StoreLink>(*this, installer, [this] { return MakeStoreLinks(); })),
      tray_(std::make_unique<TrayLoader>(TrayActions{
          .showLauncher = [this] { ShowActive(); },
          .hideLauncher = [this] { setVisible(false); },
          .exitProgram = [this] { ExitProgram(); },
          .openHotkeySettings = [this] { OpenHotkeyDialog(); },
          .releaseHotkey = [this] { hotkey_->Unhook(); },
          .editor = [this] { return editor_; },
      })) {
    setWindowTitle(QStringLiteral("设置"));
    setWindowIcon(ui::ProgramIcon());
    ui::PaintWidget(this, kWindowColour);
    // Made in the constructor: MakeStoreLinks dereferences pageChannel_.
    BuildPageChannel();
    // A package whose workflow exists (dropped or from the store): the prompt window asks.
    installer_.SetAskExisting([this] { Prompt().ShowPackagePrompt(); });
    // Connected now, before the controls exist; each handler returns early while libraryList_ is
    // null.
    FollowLibrary();

    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        // A null focus window means no window of this program has the focus; another window of the
        // program clears the flag, and the launcher's own window leaves it as it was.
        if (!window) {
            focusLeftProgram_ = true;
        } else if (window != windowHandle()) {
            focusLeftProgram_ = false;
        }
    });
}

LauncherWindow::~LauncherWindow() = default;

// The controls are made when the launcher is first needed: a script-mode process, whose
// launcher stays hidden, never pays for them (their fonts alone cost more than the rest of
// its start-up).
void LauncherWindow::EnsureControls() {
    // launcherPanel_ marks controls that are already built, so later shows do nothing here.
    if (launcherPanel_)
        return;
    BuildControls();
    // Made after BuildControls, because the editor is given both lists.
    editor_ = new LibraryEditor(*this, *this, library_, libraryList_, matchList_, *tray_,
                                engine_.Context().desktop());
    // Raised after the editor is made, so the launcher panel sits above sibling widgets made after
    // it.
    launcherPanel_->raise();
    connect(mainMenuImage_, &ui::ClickLabel::clicked, this, &LauncherWindow::PopMainMenu);
    connect(learnMoreImage_, &ui::ClickLabel::clicked, this, &LauncherWindow::PopLearnMoreMenu);
    connect(hotkeyImage_, &ui::ClickLabel::clicked, this, &LauncherWindow::OpenHotkeyDialog);
    // Both lists take package drops; the keyword box's drops go through the event filter instead.
    packageDrop_->AcceptDrops(libraryList_, matchList_);

    dragSurfaces_ = new ui::DragSurfaces(this);
    dragSurfaces_->add(launcherPanel_, false);
    dragSurfaces_->add(title_, true);
    dragSurfaces_->add(editor_->EditPanel(), false);
    dragSurfaces_->add(editor_->RenamePanel(), false);
    // A press on the launcher panel's background gives the keyword box the focus.
    connect(dragSurfaces_, &ui::DragSurfaces::pressed, this, [this](QWidget* surface) {
        if (surface == launcherPanel_)
            keywordBox_->setFocus();
    });
}

void LauncherWindow::setVisible(bool visible) {
    // show() and hide() pass through this virtual, so every way of showing builds the controls
    // before the first show event.
    if (visible)
        EnsureControls();
    QWidget::setVisible(visible);
}

void LauncherWindow::BuildControls() {
    // Sets the object name and returns the widget with its own type, so each assignment keeps its
    // pointer type.
    const auto Named = [](auto* widget, const char* role) {
        widget->setObjectName(QLatin1String(role));
        return widget;
    };
    launcherPanel_ = Named(new QWidget(this), "launcherPanel");
    // 6660 by 3150 twips; ShowLauncherPanel resizes the window to this panel.
    launcherPanel_->setGeometry(TwipsRect(0, 0, 6660, 3150));
    ui::PaintWidget(launcherPanel_, kPanelColour, Qt::white);

    title_ = Named(new QLabel(QStringLiteral("Tarnevik One"), launcherPanel_), "launcherTitle");
    title_->setGeometry(TwipsRect(90, 15, 1620, 285));
    title_->setFont(ui::ConsolasFont(10.5, true));

    mainMenuImage_ = Named(new ui::ClickLabel(launcherPanel_), "mainMenuImage");
    mainMenuImage_->setGeometry(TwipsRect(6345, 15, 300, 300));
    mainMenuImage_->setPixmap(ui::MorePicture(mainMenuImage_->width()));
    mainMenuImage_->setToolTip(QStringLiteral("More Functions"));

    keywordBox_ = Named(new QLineEdit(launcherPanel_), "keywordBox");
    keywordBox_->setGeometry(TwipsRect(75, 330, 6510, 345));
    keywordBox_->setFont(ui::ConsolasFont(14.25, true));
    ui::FitFontToBox(keywordBox_);
    keywordBox_->setAcceptDrops(true);
    ui::PaintWidget(keywordBox_, kKeywordColour, Qt::white);
    // Fires on every change, typed or set by code, and refilters the match list.
    connect(keywordBox_, &QLineEdit::textChanged, this, &LauncherWindow::FilterMatches);
    // Its keys and drops reach eventFilter before the box handles them.
    keywordBox_->installEventFilter(this);

    // Both lists get the same place; BringToFront decides which one shows.
    for (auto [list, role] :
         {std::pair{&libraryList_, "libraryList"}, std::pair{&matchList_, "matchList"}}) {
        *list = Named(new ListBox(launcherPanel_), role);
        (*list)->setGeometry(TwipsRect(75, 735, 6510, 2325));
        (*list)->setFont(ui::ConsolasFont(10.5, true));
        ui::PaintWidget(*list, kPanelColour, Qt::white);
        (*list)->installEventFilter(this);
    }
    front_ = libraryList_;
    matchList_->hide();
    // Filled from the library at build time, which takes in any changes made while no list
    // existed.
    libraryList_->SetRows(library_.Names());

    // Below the panel's lower edge: never seen, though their actions exist.
    storeImage_ = Named(new ui::ClickLabel(launcherPanel_), "storeImage");
    // A top of 3600 lies below the panel's height of 3150.
    storeImage_->setGeometry(TwipsRect(2340, 3600, 390, 390));
    storeImage_->setToolTip(QStringLiteral("功能商店"));
    connect(storeImage_, &ui::ClickLabel::clicked, this, &LauncherWindow::OpenStore);
    learnMoreImage_ = Named(new ui::ClickLabel(launcherPanel_), "learnMoreImage");
    learnMoreImage_->setGeometry(TwipsRect(2985, 3615, 390, 390));
    learnMoreImage_->setToolTip(QStringLiteral("Online"));
    hotkeyImage_ = Named(new ui::ClickLabel(launcherPanel_), "hotkeyImage");
    hotkeyImage_->setGeometry(TwipsRect(3555, 3630, 375, 390));
    hotkeyImage_->setToolTip(QStringLiteral("设置"));
}

void LauncherWindow::CentreOnScreen() {
    ui::CentreOnScreen(this);
}

void LauncherWindow::ShowActive() {
    show();
    raise();
    activateWindow();
    // While an editor panel is showing, the launcher panel is hidden, and the focus is left to the
    // editor.
    if (launcherPanel_->isVisible())
        keywordBox_->setFocus();
    ui::ActivateWhenShown(this, keywordBox_);
}

PromptWindow& LauncherWindow::Prompt() {
    // Made on first use and kept; the package drop and the installer reach it through here.
    if (!prompt_)
        prompt_ = new PromptWindow(*this, engine_, installer_);
    return *prompt_;
}

QString LauncherWindow::KeywordText() const {
    // "" before the controls exist.
    return keywordBox_ ? keywordBox_->text() : QString();
}

void LauncherWindow::ShowPanel(QWidget* panel) {
    launcherPanel_->hide();
    resize(panel->size());
    panel->show();
    panel->raise();
    for (QWidget* other : {editor_->EditPanel(), editor_->RenamePanel()}) {
        if (other != panel)
            other->hide();
    }
    // Centred after the resize, so the centring uses the panel's size.
    CentreOnScreen();
}

void LauncherWindow::ShowLauncherPanel() {
    // The focus leaves a panel with it: the keyword box takes the keys typed next.
    QWidget* focus = focusWidget();
    // Read before the panels are hidden, since hiding them moves the focus elsewhere.
    const bool focusInPanel = focus && (editor_->EditPanel()->isAncestorOf(focus) ||
                                        editor_->RenamePanel()->isAncestorOf(focus));
    launcherPanel_->show();
    resize(launcherPanel_->size());
    editor_->EditPanel()->hide();
    editor_->RenamePanel()->hide();
    if (focusInPanel)
        keywordBox_->setFocus();
}

void LauncherWindow::BuildPageChannel() {
    // The store window is asked for on each poll, not at construction.
    pageChannel_ =
        new PageChannel([this]() -> store::StoreWindow& { return store_->Window(); }, this);
}

// Changes made before the controls exist (a script-mode install) reach the list when it is
// made: it is filled from the library then.
void LauncherWindow::FollowLibrary() {
    connect(&library_, &library::Library::reset, this, [this] {
        if (libraryList_)
            libraryList_->SetRows(library_.Names());
    });
    connect(&library_, &library::Library::added, this, [this] {
        if (!libraryList_)
            return;
        const int selected = libraryList_->ListIndex();
        libraryList_->SetRows(library_.Names());
        // The selected row moves down one row, so row 2 becomes row 3; no selection (-1) stays -1.
        libraryList_->SetListIndex(selected >= 0 ? selected + 1 : -1);
        ShowChangedLibrary();
    });
    connect(&library_, &library::Library::renamed, this, [this] {
        if (!libraryList_)
            return;
        const int selected = libraryList_->ListIndex();
        libraryList_->SetRows(library_.Names());
        // The same row index stays selected after the rename.
        libraryList_->SetListIndex(selected);
        ShowChangedLibrary();
    });
    connect(&library_, &library::Library::removed, this, [this] {
        if (!libraryList_)
            return;
        libraryList_->SetRows(library_.Names());
        ShowChangedLibrary();
    });
    connect(&library_, &library::Library::installed, this, &LauncherWindow::ListInstalled);
}

void LauncherWindow::ListInstalled(const QString& name) {
    if (!libraryList_)
        return;
    for (ListBox* list : {libraryList_, matchList_}) {
        const int selected = list->ListIndex();
        const QString selectedRow = list->List(selected);
        // The library list is refilled from the library; the match list keeps its own rows, with
        // the installed name moved or added to the top, so [a, b, n] becomes [n, a, b].
        QStringList rows = list == libraryList_ ? library_.Names() : list->Rows();
        if (list == matchList_) {
            rows.removeAll(name);
            rows.prepend(name);
        }
        list->SetRows(rows);
        if (selected >= 0)
            list->SetListIndex(static_cast<int>(rows.indexOf(selectedRow)));
    }
}

void LauncherWindow::BringToFront(ListBox* list) {
    // There are just the two lists: the one brought forward is shown, and the other is hidden.
    ListBox* other = list == libraryList_ ? matchList_ : libraryList_;
    list->show();
    list->raise();
    other->hide();
    front_ = list;
}

void LauncherWindow::FocusKeywordAtEnd() {
    keywordBox_->setFocus();
    // Moves the caret to the end without selecting.
    keywordBox_->end(false);
}

void LauncherWindow::KeywordDrop(const QMimeData* data) {
    const QString file = shell::FirstDroppedFile(data);
    // A drop with no local file leaves droppedFile_ as it was; an unreadable shortcut sets it to
    // "".
    if (file.isEmpty())
        return;
    droppedFile_ = shell::ResolveShortcut(file);
}

void LauncherWindow::FocusKeywordOnActivation() {
    // While an editing panel shows, its own box keeps the focus.
    if (launcherPanel_->isVisible())
        keywordBox_->setFocus();
    // Traced only when the focus really ended up in the keyword box.
    if (keywordBox_->hasFocus())
        qCDebug(LauncherTrace) << "launcher active, keyword box focused";
}

bool LauncherWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == keywordBox_) {
        if (type == QEvent::KeyPress) {
            KeywordKeyDown(static_cast<QKeyEvent*>(event)->key());
            return false;  // the key goes on to the box
        }
        // The box takes files only, and a drop never changes its text.
        return ui::FilterDrop(
            event, [](const QMimeData* data) { return !shell::FirstDroppedFile(data).isEmpty(); },
            [this](const QMimeData* data) { KeywordDrop(data); });
    }
    if ((watched == libraryList_ || watched == matchList_) && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Any other key is passed to the list; Left and Enter are handled here and kept from the
        // list.
        if (key != Qt::Key_Left && !IsEnter(key))
            return false;
        ListKeyDown(static_cast<ListBox*>(watched), key);
        return true;
    }
    return false;
}

void LauncherWindow::showEvent(QShowEvent* event) {
    // The next activation then focuses the keyword box, even when the focus had left the program.
    shownSinceActivation_ = true;
    // Applied on every show, since each show can give the window a new native handle state.
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
}

// Activation by the program (the launcher shown, or reached from another window of the
// program) gives the keyword box the focus; coming back from another application keeps
// the focus where it was.
void LauncherWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // For example, a show by the hotkey sets shownSinceActivation_ and focuses the box; a
        // return from another application, with focusLeftProgram_ true and no show since, keeps
        // the focus where it was.
        if (shownSinceActivation_ || !focusLeftProgram_)
            FocusKeywordOnActivation();
        // Cleared after each activation, so only the first activation after a show counts as a
        // show.
        shownSinceActivation_ = false;
    }
    QWidget::changeEvent(event);
}

}  // namespace shell
