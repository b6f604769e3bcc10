#pragma once

class QWidget;

namespace ui {

// Moves `window` to the middle of its screen (the primary screen while it has none): left
// = (screen width - window width) / 2, top = (screen height - window height) / 2, from the
// screen's top left corner.
void CentreOnScreen(QWidget* window);

}  // namespace ui
