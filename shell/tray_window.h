#pragma once

// The tray window `sett`: the tray icon, the popup menus and the window that receives the
// global hotkey. Its own unit fills it in; until then loading it creates nothing and the
// program has no tray icon.
class sett {
public:
    // Creates the window, shows it and hides it at once: its load adds the tray icon.
    static void Load();
    // Removes the tray icon (the exit routine's first step).
    static void RemoveTrayIcon();
};
