// The launcher panel's three images that open the main menu, the learn-more menu and the
// hotkey dialog.

#include "shell/hotkey_dialog.h"
#include "shell/launcher_window.h"
#include "shell/tray_window.h"
#include "ui/click_label.h"

void frmSet::ConnectMenuImages() {
    connect(Image6, &ClickLabel::clicked, this, &frmSet::Image6_Click);
    connect(Image8, &ClickLabel::clicked, this, &frmSet::Image8_Click);
    connect(menuimg, &ClickLabel::clicked, this, &frmSet::menuimg_Click);
}

void frmSet::Image6_Click() {
    raise();
    activateWindow();
    if (sett* tray = sett::Instance())
        tray->PopupMenu(tray->mmmm);
}

void frmSet::Image8_Click() {
    raise();
    activateWindow();
    if (sett* tray = sett::Instance())
        tray->PopupMenu(tray->lm);
}

void frmSet::menuimg_Click() {
    hotkey::Instance().ShowModeless();
}
