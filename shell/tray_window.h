#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray window `sett`: a hidden tool window that owns the tray icon and the program's
// four popup menus: the tray menu `cd`, the lists' menu `list2you`, the main menu `mmmm`
// (with its submenu `toolsa`) and the learn-more menu `lm`. It is loaded once per process:
// at the launcher's start-up, or in script mode by a script that turns the monitor off.
//
// A menu opens at the pointer; the chosen item's action runs after the menu has closed.
class sett : public QWidget {
    Q_OBJECT

public:
    // Loads the window when it is not loaded: its load adds the tray icon.
    static void Load();
    // Removes the tray icon (both Exit paths).
    static void RemoveTrayIcon();
    // The loaded window, or null.
    static sett* Instance();
    // Destroys the window; its destruction releases the hotkey.
    static void Unload();

    // Pops `menu` at the pointer and runs the chosen item's action once the menu closed;
    // nothing when it is closed without a choice.
    void PopupMenu(QMenu* menu);
    // The tray callback, with the mouse message that happened over the icon: a left
    // (0x0202) or right (0x0205) button release pops the tray menu; every other message
    // (moves, presses, double clicks) is ignored.
    void Form_MouseMove(int code);

    void xianshi_Click();
    void tuichu_Click();
    void about_Click();
    void yctp_Click();
    void rjsz_Click();
    void gfwz_Click();
    [[noreturn]] void guanbi_Click();
    void offs_Click();

    QSystemTrayIcon* trayicon = nullptr;
    QMenu* cd = nullptr;
    QMenu* list2you = nullptr;
    QMenu* mmmm = nullptr;
    QMenu* toolsa = nullptr;
    QMenu* lm = nullptr;
    QAction* xianshi = nullptr;
    QAction* tuichu = nullptr;
    QAction* about = nullptr;
    QAction* addnew = nullptr;
    QAction* editok = nullptr;
    QAction* editname = nullptr;
    QAction* delthis = nullptr;
    QAction* openthisfold = nullptr;
    QAction* shuoming = nullptr;
    QAction* funcstore = nullptr;
    QAction* yctp = nullptr;
    QAction* fixit = nullptr;
    QAction* rjsz = nullptr;
    QAction* discuss = nullptr;
    QAction* gfwz = nullptr;
    QAction* guanbi = nullptr;
    QAction* offs = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sett();
    ~sett() override;

    void BuildMenus();
    void Form_Load();
    // An item of `menu`; `action` is what choosing it does (none: the item is switched off).
    QAction* AddItem(QMenu* menu, const QString& caption, std::function<void()> action);

    QHash<QAction*, std::function<void()>> actions_;
};
