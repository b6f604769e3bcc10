#pragma once

class QWidget;

namespace shell {

// The launcher window as the library editor's panels see it: the panels take the launcher
// panel's place while they are open.
class LauncherPanels {
public:
    virtual ~LauncherPanels() = default;

    // `panel` takes the launcher panel's place: the window takes the panel's size and is
    // centred.
    virtual void ShowPanel(QWidget* panel) = 0;
    // Back to the launcher panel: the keyword box takes the focus when a panel held it.
    virtual void ShowLauncherPanel() = 0;
    // Centres the window on the screen.
    virtual void CentreOnScreen() = 0;
    // The keyword box focused with the caret at the end of its text.
    virtual void FocusKeywordAtEnd() = 0;
};

}  // namespace shell
