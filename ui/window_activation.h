#pragma once

class QWidget;

namespace ui {

// How the program's windows take and hand back the keyboard: a launcher is a keyboard
// tool, so whatever window of the program the user closes, the keys typed next must land
// in the window it belonged to. Every owned window (the prompt, the hotkey dialog, the
// message boxes) goes through these.

// Activates a window that was just shown at the user's request (the hotkey, a menu item):
// once it is on the screen, the window manager is asked to activate it as a pager would,
// which it does not refuse the way it may refuse a program that shows a window without a
// fresh user action of its own; `focus` then takes the keyboard focus (when it is still
// shown by then). When the window is shown again soon after it was hidden, the toolkit may
// still count it as its focus window from before and take the window manager's focus as no
// change; the widgets are then told that it is active.
void ActivateWhenShown(QWidget* window, QWidget* focus);

// Before an owned window (one whose parent widget is its owner) is mapped: the window
// manager keeps it in front of its owner, and it stays out of the taskbar. An owner that
// has no window yet (a launcher never shown, in script mode) owns nothing.
void KeepWithOwner(QWidget* window);

// Called as an owned window goes (before it is hidden): when it has the keyboard, its owner
// becomes active again and `focus` (a widget of the owner, or null for the owner's own
// choice) takes the focus. The owner is asked for while the window still has the focus:
// the window manager hands the focus on within the program, where it would refuse a
// request from a program that no longer has any window focused. Once the window is gone,
// the owner is asked for again, as a pager would, for as long as the window manager
// leaves the focus on the window that went or on nothing (it passes a request for a
// window on to the window's modal box while that box is still there).
void HandBackToOwner(QWidget* window, QWidget* focus);

// Hides an owned window, handing the keyboard back to its owner.
void HideOwnedWindow(QWidget* window);

// The widget that holds the keyboard focus in the window of `widget` (the one that takes it
// again when that window is next active), or null.
QWidget* FocusedWidget(QWidget* widget);

}  // namespace ui
