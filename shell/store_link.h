#pragma once

class LauncherWindow;
namespace store {
class StoreWindow;
}

// The program-wide store window: made on first use (the store image, file.call, the
// clipboard page channel, a store package prompt), owned by the launcher window, and
// never at start-up, so that nothing of the web engine loads before a page is shown.
store::StoreWindow& SharedStoreWindow(LauncherWindow& launcher);
// The store window when it has been made; null before.
store::StoreWindow* LoadedStoreWindow();
