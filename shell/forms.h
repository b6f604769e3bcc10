#pragma once

class frmSet;

// The launcher window of this process (there is one at a time), or null while none exists.
// The tray window, its menus and the hotkey reach the launcher through it.
frmSet* TheLauncher();
