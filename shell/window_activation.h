#pragma once

class QWidget;

// Activates a window that was just shown at the user's request (the hotkey, a menu item):
// once it is on the screen, the window manager is asked to activate it as a pager would,
// which it does not refuse the way it may refuse a program that shows a window without a
// fresh user action of its own; `focus` then takes the keyboard focus. When the window is
// shown again soon after it was hidden, the toolkit may still count it as its focus window
// from before and take the window manager's focus as no change; the widgets are then told
// that it is active.
void ActivateWhenShown(QWidget* window, QWidget* focus);

// Before an owned window (one whose parent widget is its owner) is mapped: the window
// manager keeps it in front of its owner, and it stays out of the taskbar. An owner that
// has no window yet (a launcher never shown, in script mode) owns nothing.
void KeepWithOwner(QWidget* window);

// Hides an owned window; its owner becomes active again, as with any owned window. That is
// asked for while the window still has the focus: the window manager hands the focus on
// within the program, where it would refuse a request from a program that no longer has
// any window focused.
void HideOwnedWindow(QWidget* window);
