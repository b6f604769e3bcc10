#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;
class DragSurfaces;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The hotkey dialog `hotkey`: a modifier (Alt, Shift or Control), "+" and a letter; OK
// registers the key and stores it in set.ini. It is loaded once, hidden, owned by the
// launcher, and afterwards only shown and hidden, until `cmdMain(1)` unloads it (which
// releases the hotkey; the next use loads it afresh).
//
// Four buttons lie below the visible area, so only the keyboard reaches them; `cmdMain(1)`
// holds the focus when the dialog is shown.
class hotkey : public QWidget {
    Q_OBJECT

public:
    // The hotkey as set.ini holds it: "<modifier>+<key>", for example "Ctrl+Q".
    static QString hotkeytext;

    // The loaded dialog, loading it hidden when it is not loaded.
    static hotkey& Instance();
    // The loaded dialog, or null.
    static hotkey* Loaded();
    // Unloads the dialog (its unload releases the hotkey).
    static void Unload();

    // Shows `hotkeytext` in the dialog; mode 1 also registers it again.
    static void SetNew(int mode);
    // Releases the hotkey when one is registered.
    static void UnhookHotkey();
    // The picture of the close icon `Image1` (the dialog is loaded when it is not); the
    // library editor's panels show it on their close icons.
    static QPixmap Image1();

    // Shows the dialog modeless, owned by the launcher, with the focus on `cmdMain(1)`.
    void ShowModeless();

    void Form_Enabled(bool enabled);
    void Command1_Click();
    void Command2_Click();
    void hotok_Click();
    void Image1_Click();
    void optKey_Click(int index);
    void cmdMain_Click(int index);

    // Controls, by their designed names; `Image1Picture` is the close icon `Image1`.
    QWidget* Picture1 = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* optKey[3] = {};
    QLabel* Label1 = nullptr;
    QComboBox* cboLetter = nullptr;
    QPushButton* hotok = nullptr;
    ClickLabel* Image1Picture = nullptr;
    QPushButton* cmdMain[2] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // The name of the chosen modifier: "Alt", "Ctrl" or "Shift".
    QString hotkeymodname;

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit hotkey(QWidget* owner);
    ~hotkey() override;

    void BuildControls();
    void Form_Load();
    void ApplyText(int mode);
    // Hides the dialog, handing the focus back to the launcher.
    void Hide();

    DragSurfaces* dragSurfaces_ = nullptr;
};
