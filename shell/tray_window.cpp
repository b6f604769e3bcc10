#include "shell/tray_window.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSystemTrayIcon>

#include "platform/maker_hosts.h"
#include "platform/opener.h"
#include "platform/process_exit.h"
#include "shell/library_editor.h"
#include "ui/pictures.h"

namespace shell {

namespace {

// The mouse messages the tray callback tells apart.
constexpr int kLeftButtonUp = 0x0202;
constexpr int kRightButtonUp = 0x0205;

// The window the toolkit embeds in the tray for the icon (desktops with an XEmbed tray).
bool IsTrayIconWindow(const QObject* object) {
    return object->inherits("QSystemTrayIconSys");
}

bool HasTrayIconWindow() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (IsTrayIconWindow(widget))
            return true;
    }
    return false;
}

void OpenMakerPage(const QString& pathAndQuery) {
    platform::OpenWithShell(platform::MakerWebAddress(pathAndQuery), QString());
}

}  // namespace

void TrayLoader::Load() {
    if (!window_)
        window_ = new TrayWindow(actions_);
}

void TrayLoader::Unload() {
    delete window_.data();
}

void TrayLoader::RemoveTrayIcon() {
    if (window_)
        window_->RemoveTrayIcon();
}

TrayWindow::TrayWindow(TrayActions actions)
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), launcher_(std::move(actions)) {
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(ui::ProgramIcon());
    BuildMenus();
    AddTrayIcon();
}

TrayWindow::~TrayWindow() {
    // The window that receives the hotkey is gone: the hotkey goes with it.
    launcher_.releaseHotkey();
}

void TrayWindow::RemoveTrayIcon() {
    trayIcon_->hide();
}

QAction* TrayWindow::AddItem(QMenu* menu, const QString& caption, std::function<void()> action) {
    QAction* item = menu->addAction(caption);
    if (action) {
        actions_.insert(item, std::move(action));
    } else {
        item->setEnabled(false);
    }
    return item;
}

void TrayWindow::BuildMenus() {
    trayMenu_ = new QMenu(QStringLiteral("设置"), this);
    AddItem(trayMenu_, QStringLiteral("Show"), [this] { ShowLauncher(); });
    AddItem(trayMenu_, QStringLiteral("Exit"), [this] { ExitFromTray(); });
    AddItem(trayMenu_, QStringLiteral("About"), [this] { OpenAboutPage(); });

    // The lists' menu: its actions are the library editor's.
    listMenu_ = new QMenu(QStringLiteral("list右键菜单"), this);
    auto editor = [this](void (LibraryEditor::*handler)()) {
        return [this, handler] {
            if (LibraryEditor* editor = launcher_.editor())
                (editor->*handler)();
        };
    };
    AddItem(listMenu_, QStringLiteral("Add"), editor(&LibraryEditor::OpenAdd));
    AddItem(listMenu_, QStringLiteral("Edit"), editor(&LibraryEditor::OpenEdit));
    AddItem(listMenu_, QStringLiteral("Rename"), editor(&LibraryEditor::OpenRename));
    AddItem(listMenu_, QStringLiteral("Delete"), editor(&LibraryEditor::DeleteWorkflow));
    AddItem(listMenu_, QStringLiteral("Open the folder"), editor(&LibraryEditor::OpenFolder));
    AddItem(listMenu_, QStringLiteral("Guide"), editor(&LibraryEditor::ShowGuide));

    // The forum items and Fix are switched off, and nothing switches them on: they show
    // greyed and are never chosen.
    mainMenu_ = new QMenu(QStringLiteral("主菜单"), this);
    AddItem(mainMenu_, QStringLiteral("Workflows | Discuss"), nullptr);
    AddItem(mainMenu_, QStringLiteral("Hide"), [this] { HideLauncher(); });
    settingMenu_ = mainMenu_->addMenu(QStringLiteral("Setting"));
    AddItem(settingMenu_, QStringLiteral("Fix"), nullptr);
    AddItem(settingMenu_, QStringLiteral("Hotkey Setting"), [this] { OpenHotkeySettings(); });
    AddItem(mainMenu_, QStringLiteral("Discuss"), nullptr);
    AddItem(mainMenu_, QStringLiteral("About"), [this] { OpenProductPage(); });
    AddItem(mainMenu_, QStringLiteral("Exit"), [this] { ExitFromMainMenu(); });

    learnMoreMenu_ = new QMenu(QStringLiteral("learnmore"), this);
    AddItem(learnMoreMenu_, QStringLiteral("官方网站"), [this] { OpenProductPage(); });
}

void TrayWindow::AddTrayIcon() {
    trayIcon_ = new QSystemTrayIcon(ui::ProgramIcon(), this);
    // Where the toolkit embeds the icon in an XEmbed tray, the button releases over it are
    // read from its window (the toolkit itself reports presses); elsewhere the tray host
    // reports clicks, which stand for releases.
    qApp->installEventFilter(this);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (HasTrayIconWindow())
                    return;
                if (reason == QSystemTrayIcon::Trigger)
                    TrayIconMessage(kLeftButtonUp);
                else if (reason == QSystemTrayIcon::Context)
                    TrayIconMessage(kRightButtonUp);
            });
    trayIcon_->show();
    // The store window is made by its own unit when the store is first used.
    hide();
}

bool TrayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease || !IsTrayIconWindow(watched))
        return false;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button == Qt::LeftButton)
        TrayIconMessage(kLeftButtonUp);
    else if (button == Qt::RightButton)
        TrayIconMessage(kRightButtonUp);
    return false;
}

void TrayWindow::TrayIconMessage(int code) {
    // The popup grabs pointer and keyboard, so a click elsewhere closes it without the
    // hidden tray window having to come to the foreground first.
    if (code == kLeftButtonUp || code == kRightButtonUp)
        PopupMenu(trayMenu_);
}

void TrayWindow::PopupMenu(QMenu* menu) {
    QPointer<TrayWindow> self(this);
    QAction* chosen = menu->exec(QCursor::pos());
    if (!self || !chosen)
        return;
    const auto action = actions_.value(chosen);
    if (!action)
        return;
    try {
        action();
    } catch (const std::exception&) {
        // A menu action never takes the program down.
    }
}

void TrayWindow::ShowLauncher() {
    launcher_.showLauncher();
}

void TrayWindow::ExitFromTray() {
    launcher_.exitProgram();
}

void TrayWindow::OpenAboutPage() {
    OpenMakerPage(QStringLiteral("/one/index.html?v=0.01"));
}

void TrayWindow::HideLauncher() {
    launcher_.hideLauncher();
}

void TrayWindow::OpenHotkeySettings() {
    launcher_.openHotkeySettings();
}

void TrayWindow::OpenProductPage() {
    OpenMakerPage(QStringLiteral("/products/tarnevik_one/index.html?v=0.01"));
}

void TrayWindow::ExitFromMainMenu() {
    RemoveTrayIcon();
    launcher_.releaseHotkey();
    platform::EndProcessNow(0);
}

}  // namespace shell
