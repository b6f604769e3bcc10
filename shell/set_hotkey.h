#pragma once

#include <QString>

// The global hotkey (module `sethotkey`): its registration and the show/hide toggle it
// drives. One hotkey at a time; it lives from HookHotkey to UnhookHotkey.
namespace sethotkey {

// The modifiers of the registration: 1 Alt, 2 Ctrl, 4 Shift; 0 before any is chosen.
extern int hotkeymod;
// The key of the registration: the character code of the letter box's first character,
// read as a virtual-key code; 0 until a letter was given.
extern int hotkeyvk;

// True from HookHotkey to UnhookHotkey, whether or not the key could be grabbed.
bool Hooked();

// Releases the hotkey held, then registers `hotkeymod` with the key of `letterText`'s first
// character (an empty text keeps the previous key). A key that cannot be registered (code
// 0, held by another program) fails silently and never toggles the launcher.
void HookHotkey(const QString& letterText);
// Releases the hotkey; nothing when not hooked.
void UnhookHotkey();

// The hotkey's action: a hidden launcher is shown with the keyword box focused, a visible
// one is hidden (even when other windows cover it).
void ToggleMainWindow();
// The launcher shown (when hidden), raised and active, with the keyword box focused.
void ShowMainWindow();

}  // namespace sethotkey
