#pragma once

#include <QWidget>

class ClickLabel;
class QCheckBox;
class QLabel;
class QPushButton;

// setup's window: a borderless blue window with a header strip (title and close picture)
// and a panel holding the box "Add Desktop Shortcut" and the Install button. It is dragged
// by its header strip and title.
class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1();

    // Install: with the box ticked, makes the desktop shortcut, ties script files to
    // tarnevik_one and says the installation is complete, or which step failed (the other
    // is done all the same).
    void Command1_Click();
    // The close picture: ends the program at once.
    void Image2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* Picture3 = nullptr;
    QLabel* Label11 = nullptr;
    ClickLabel* Image2 = nullptr;
    QWidget* Picture1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
};
