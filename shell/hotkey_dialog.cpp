#include "shell/hotkey_dialog.h"

#include "shell/pictures.h"

QString hotkey::hotkeytext;

void hotkey::SetNew(int mode) {
    (void)mode;
}

void hotkey::UnhookHotkey() {}

QPixmap hotkey::Image1() {
    return shell::ClosePicture(20);
}
