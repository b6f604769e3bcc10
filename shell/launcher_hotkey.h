#pragma once

#include <QString>
#include <functional>

#include "platform/global_hotkey.h"

class QWidget;

namespace shell {

// The launcher's global hotkey: its registration, the show/hide toggle it drives and the
// hotkey text set.ini holds (the hotkey dialog edits it). One hotkey at a time; it lives
// from Hook to Unhook, and goes with the launcher that owns it.
class LauncherHotkey {
public:
    // Shows and hides `launcher`; `showActive` shows it in front, active, with the keyword
    // box focused.
    LauncherHotkey(QWidget& launcher, std::function<void()> showActive);
    ~LauncherHotkey();
    LauncherHotkey(const LauncherHotkey&) = delete;
    LauncherHotkey& operator=(const LauncherHotkey&) = delete;

    // The modifiers of the registration: 1 Alt, 2 Ctrl, 4 Shift; 0 before any is chosen.
    int Modifiers() const { return modifiers_; }
    void SetModifiers(int modifiers) { modifiers_ = modifiers; }
    // The key of the registration: the character code of the letter box's first
    // character, read as a virtual-key code; 0 until a letter was given.
    int Key() const { return key_; }

    // The hotkey as set.ini holds it: "<modifier>+<key>", for example "Ctrl+Q".
    const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }

    // True from Hook to Unhook, whether or not the key could be grabbed.
    bool Hooked() const { return hooked_; }
    // Releases the hotkey held, then registers the modifiers with the key of `letterText`'s
    // first character (an empty text keeps the previous key). A key that cannot be
    // registered (code 0, held by another program) fails silently and never toggles the
    // launcher.
    void Hook(const QString& letterText);
    // Releases the hotkey; nothing when not hooked.
    void Unhook();

    // The hotkey's action: a hidden launcher is shown with the keyword box focused, a
    // visible one is hidden (even when other windows cover it).
    void ToggleLauncher();

private:
    QWidget& launcher_;
    std::function<void()> showActive_;
    platform::GlobalHotkey grab_;
    int modifiers_ = 0;
    int key_ = 0;
    QString text_;
    bool hooked_ = false;
};

}  // namespace shell
