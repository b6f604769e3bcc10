#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

// Where the keyboard is, as the window manager and the X server see it, and keys typed
// through the X server as a user types them: for tests of where the keys go once a window
// of the program under test closes.

// The window the window manager names active (_NET_ACTIVE_WINDOW), as a number.
quint64 ActiveWindowId();
// The window that holds the X input focus.
quint64 FocusWindowId();

// Waits until `window` is the window manager's active window and holds the X input focus;
// when it does not come, a test failure names the windows that have them.
bool KeyboardIn(QWidget* window);

// Types `keys` through the X server; true once `text` (the text of the box that should
// take them) ends with them, else a test failure showing that text.
bool Typed(const QString& keys, const std::function<QString()>& text);
