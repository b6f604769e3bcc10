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
#include "shell/forms.h"
#include "shell/hotkey_dialog.h"
#include "shell/launcher_window.h"
#include "shell/set_hotkey.h"
#include "ui/pictures.h"

namespace {

// The mouse messages the tray callback tells apart.
constexpr int kLeftButtonUp = 0x0202;
constexpr int kRightButtonUp = 0x0205;

sett* g_tray = nullptr;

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

void sett::Load() {
    if (g_tray)
        return;
    g_tray = new sett();
}

void sett::RemoveTrayIcon() {
    if (g_tray)
        g_tray->trayicon->hide();
}

sett* sett::Instance() {
    return g_tray;
}

void sett::Unload() {
    delete g_tray;
}

sett::sett() : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(ui::ProgramIcon());
    BuildMenus();
    Form_Load();
}

sett::~sett() {
    // The window that receives the hotkey is gone: the hotkey goes with it.
    sethotkey::UnhookHotkey();
    if (g_tray == this)
        g_tray = nullptr;
}

QAction* sett::AddItem(QMenu* menu, const QString& caption, std::function<void()> action) {
    QAction* item = menu->addAction(caption);
    if (action) {
        actions_.insert(item, std::move(action));
    } else {
        item->setEnabled(false);
    }
    return item;
}

void sett::BuildMenus() {
    cd = new QMenu(QStringLiteral("设置"), this);
    xianshi = AddItem(cd, QStringLiteral("Show"), [this] { xianshi_Click(); });
    tuichu = AddItem(cd, QStringLiteral("Exit"), [this] { tuichu_Click(); });
    about = AddItem(cd, QStringLiteral("About"), [this] { about_Click(); });

    // The lists' menu: its actions are the library editor's.
    list2you = new QMenu(QStringLiteral("list右键菜单"), this);
    auto editor = [](void (frmSet::*handler)()) {
        return [handler] {
            if (frmSet* launcher = TheLauncher())
                (launcher->*handler)();
        };
    };
    addnew = AddItem(list2you, QStringLiteral("Add"), editor(&frmSet::addnew_Click));
    editok = AddItem(list2you, QStringLiteral("Edit"), editor(&frmSet::editok_Click));
    editname = AddItem(list2you, QStringLiteral("Rename"), editor(&frmSet::editname_Click));
    delthis = AddItem(list2you, QStringLiteral("Delete"), editor(&frmSet::delthis_Click));
    openthisfold =
        AddItem(list2you, QStringLiteral("Open the folder"), editor(&frmSet::openthisfold_Click));
    shuoming = AddItem(list2you, QStringLiteral("Guide"), editor(&frmSet::shuoming_Click));

    // The forum items and Fix are switched off, and nothing switches them on: they show
    // greyed and are never chosen.
    mmmm = new QMenu(QStringLiteral("主菜单"), this);
    funcstore = AddItem(mmmm, QStringLiteral("Workflows | Discuss"), nullptr);
    yctp = AddItem(mmmm, QStringLiteral("Hide"), [this] { yctp_Click(); });
    toolsa = mmmm->addMenu(QStringLiteral("Setting"));
    fixit = AddItem(toolsa, QStringLiteral("Fix"), nullptr);
    rjsz = AddItem(toolsa, QStringLiteral("Hotkey Setting"), [this] { rjsz_Click(); });
    discuss = AddItem(mmmm, QStringLiteral("Discuss"), nullptr);
    gfwz = AddItem(mmmm, QStringLiteral("About"), [this] { gfwz_Click(); });
    guanbi = AddItem(mmmm, QStringLiteral("Exit"), [this] { guanbi_Click(); });

    lm = new QMenu(QStringLiteral("learnmore"), this);
    offs = AddItem(lm, QStringLiteral("官方网站"), [this] { offs_Click(); });
}

void sett::Form_Load() {
    trayicon = new QSystemTrayIcon(ui::ProgramIcon(), this);
    // Where the toolkit embeds the icon in an XEmbed tray, the button releases over it are
    // read from its window (the toolkit itself reports presses); elsewhere the tray host
    // reports clicks, which stand for releases.
    qApp->installEventFilter(this);
    connect(trayicon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (HasTrayIconWindow())
                    return;
                if (reason == QSystemTrayIcon::Trigger)
                    Form_MouseMove(kLeftButtonUp);
                else if (reason == QSystemTrayIcon::Context)
                    Form_MouseMove(kRightButtonUp);
            });
    trayicon->show();
    // The store window is made by its own unit when the store is first used.
    hide();
}

bool sett::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease || !IsTrayIconWindow(watched))
        return false;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button == Qt::LeftButton)
        Form_MouseMove(kLeftButtonUp);
    else if (button == Qt::RightButton)
        Form_MouseMove(kRightButtonUp);
    return false;
}

void sett::Form_MouseMove(int code) {
    // The popup grabs pointer and keyboard, so a click elsewhere closes it without the
    // hidden tray window having to come to the foreground first.
    if (code == kLeftButtonUp || code == kRightButtonUp)
        PopupMenu(cd);
}

void sett::PopupMenu(QMenu* menu) {
    QPointer<sett> self(this);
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

void sett::xianshi_Click() {
    if (frmSet* launcher = TheLauncher())
        launcher->ShowActive();
}

void sett::tuichu_Click() {
    if (frmSet* launcher = TheLauncher())
        launcher->Image7_Click();
}

void sett::about_Click() {
    OpenMakerPage(QStringLiteral("/one/index.html?v=0.01"));
}

void sett::yctp_Click() {
    if (frmSet* launcher = TheLauncher())
        launcher->setVisible(false);
}

void sett::rjsz_Click() {
    hotkey::Instance().ShowModeless();
}

void sett::gfwz_Click() {
    OpenMakerPage(QStringLiteral("/products/tarnevik_one/index.html?v=0.01"));
}

void sett::guanbi_Click() {
    RemoveTrayIcon();
    sethotkey::UnhookHotkey();
    platform::EndProcessNow(0);
}

void sett::offs_Click() {
    gfwz_Click();
}
