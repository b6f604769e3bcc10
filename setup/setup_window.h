#pragma once

#include <QWidget>

namespace ui {
class ClickLabel;
}  // namespace ui

class QCheckBox;
class QLabel;
class QPushButton;

// setup's window: a borderless blue window with a header strip (title and close picture)
// and a panel holding the box "Add Desktop Shortcut" and the Install button. It is dragged
// by its header strip and title.
class SetupWindow : public QWidget {
    Q_OBJECT

public:
    SetupWindow();

    // Install: with the box ticked, makes the desktop shortcut, ties script files to
    // tarnevik_one and says the installation is complete, or which step failed (the other
    // is done all the same).
    void Install();
    // The close picture: ends the program at once.
    void EndProgram();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    ui::ClickLabel* closePicture_ = nullptr;
    QWidget* panel_ = nullptr;
    QCheckBox* shortcutBox_ = nullptr;
    QPushButton* installButton_ = nullptr;
};
