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
