#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class LauncherWindow;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray window: a hidden tool window that owns the tray icon and the program's four
// popup menus: the tray menu, the lists' menu, the main menu (with its Setting submenu) and
// the learn-more menu. It is loaded once per process, for the launcher: at the launcher's
// start-up, or in script mode by a script that turns the monitor off.
//
// A menu opens at the pointer; the chosen item's action runs after the menu has closed.
class TrayWindow : public QWidget {
    Q_OBJECT

public:
    // Loads the window for `launcher` when it is not loaded: its load adds the tray icon.
    static void Load(LauncherWindow& launcher);
    // Removes the tray icon (both Exit paths).
    static void RemoveTrayIcon();
    // The loaded window, or null.
    static TrayWindow* Instance();
    // Destroys the window; its destruction releases the hotkey.
    static void Unload();

    // Pops `menu` at the pointer and runs the chosen item's action once the menu closed;
    // nothing when it is closed without a choice.
    void PopupMenu(QMenu* menu);
    // The tray callback, with the mouse message that happened over the icon: a left
    // (0x0202) or right (0x0205) button release pops the tray menu; every other message
    // (moves, presses, double clicks) is ignored.
    void TrayIconMessage(int code);

    QMenu* ListMenu() const { return listMenu_; }
    QMenu* MainMenu() const { return mainMenu_; }
    QMenu* SettingMenu() const { return settingMenu_; }
    QMenu* LearnMoreMenu() const { return learnMoreMenu_; }
    QSystemTrayIcon* Icon() const { return trayIcon_; }

    // The menu items' actions.
    void ShowLauncher();
    void ExitFromTray();
    void OpenAboutPage();
    void HideLauncher();
    void OpenHotkeySettings();
    void OpenProductPage();
    [[noreturn]] void ExitFromMainMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TrayWindow(LauncherWindow& launcher);
    ~TrayWindow() override;

    void BuildMenus();
    void AddTrayIcon();
    // An item of `menu`; `action` is what choosing it does (none: the item is switched off).
    QAction* AddItem(QMenu* menu, const QString& caption, std::function<void()> action);

    QPointer<LauncherWindow> launcher_;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QMenu* listMenu_ = nullptr;
    QMenu* mainMenu_ = nullptr;
    QMenu* settingMenu_ = nullptr;
    QMenu* learnMoreMenu_ = nullptr;
    QHash<QAction*, std::function<void()>> actions_;
};
