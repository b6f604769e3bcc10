#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace shell {

class LibraryEditor;

// What the tray window's menu items do to the launcher around it.
struct TrayActions {
    std::function<void()> showLauncher;
    std::function<void()> hideLauncher;
    // The exit routine of the tray menu's Exit.
    std::function<void()> exitProgram;
    std::function<void()> openHotkeySettings;
    // Releases the global hotkey.
    std::function<void()> releaseHotkey;
    // The library editor whose items the lists' menu runs; null while there is none.
    std::function<LibraryEditor*()> editor;
};

// The tray window: a hidden tool window that owns the tray icon and the program's four
// popup menus: the tray menu, the lists' menu, the main menu (with its Setting submenu) and
// the learn-more menu. It is loaded once per launcher (see TrayLoader): at the launcher's
// start-up, or in script mode by a script that turns the monitor off.
//
// A menu opens at the pointer; the chosen item's action runs after the menu has closed.
class TrayWindow : public QWidget {
    Q_OBJECT

public:
    // Its load adds the tray icon; its destruction releases the hotkey.
    explicit TrayWindow(TrayActions actions);
    ~TrayWindow() override;

    // Removes the tray icon (both Exit paths).
    void RemoveTrayIcon();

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
    void BuildMenus();
    void AddTrayIcon();
    // An item of `menu`; `action` is what choosing it does (none: the item is switched off).
    QAction* AddItem(QMenu* menu, const QString& caption, std::function<void()> action);

    TrayActions launcher_;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QMenu* listMenu_ = nullptr;
    QMenu* mainMenu_ = nullptr;
    QMenu* settingMenu_ = nullptr;
    QMenu* learnMoreMenu_ = nullptr;
    QHash<QAction*, std::function<void()>> actions_;
};

// The launcher's tray window, loaded on demand and destroyed with the loader.
class TrayLoader {
public:
    explicit TrayLoader(TrayActions actions) : actions_(std::move(actions)) {}
    ~TrayLoader() { Unload(); }
    TrayLoader(const TrayLoader&) = delete;
    TrayLoader& operator=(const TrayLoader&) = delete;

    // Loads the window when it is not loaded.
    void Load();
    // The loaded window, or null.
    TrayWindow* Loaded() const { return window_; }
    // Destroys the window.
    void Unload();
    // Removes the tray icon of a loaded window.
    void RemoveTrayIcon();

private:
    TrayActions actions_;
    QPointer<TrayWindow> window_;
};

}  // namespace shell
