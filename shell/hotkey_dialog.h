#pragma once

#include <QPixmap>
#include <QString>

// The hotkey dialog `hotkey`: shows and registers the global hotkey. Its own unit fills it
// in; until then no hotkey is registered.
class hotkey {
public:
    // The hotkey text as the settings file holds it ("Alt+K").
    static QString hotkeytext;

    // Mode 1: shows `hotkeytext` in the dialog and registers the key (the dialog is
    // created hidden when it does not exist yet).
    static void SetNew(int mode);
    // Releases the hotkey when one is registered.
    static void UnhookHotkey();
    // The picture of the dialog's close icon `Image1` (the dialog is created hidden when it
    // does not exist yet); the library editor's panels show it on their close icons.
    static QPixmap Image1();
};
