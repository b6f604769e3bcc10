#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace ui {
class ClickLabel;
class DragSurfaces;
}  // namespace ui

namespace shell {

class LauncherHotkey;

// The hotkey dialog: a modifier (Alt, Shift or Control), "+" and a letter; OK registers the
// key and stores it in set.ini. Its loader loads it once, hidden, owned by the launcher, and
// afterwards it is only shown and hidden, until its unload button unloads it (which
// releases the hotkey; the next use loads it afresh).
//
// Four buttons lie below the visible area, so only the keyboard reaches them; the unload
// button holds the focus when the dialog is shown. Controls carry object names after their
// roles ("letterBox", "okButton", "altOption", ...).
class HotkeyDialog : public QWidget {
    Q_OBJECT

public:
    // Owned by the launcher window `owner`; edits `hotkey`.
    HotkeyDialog(QWidget& owner, LauncherHotkey& hotkey);

    // Shows the hotkey's text in the dialog; with `registerAgain` it also registers it
    // again.
    void ApplyText(bool registerAgain);
    // The picture of the close icon; the library editor's panels and the store window show
    // it on their close icons.
    QPixmap ClosePicture() const;
    // Shows the dialog modeless, owned by the launcher, with the focus on the unload button.
    void ShowModeless();
    // Hides the dialog, handing the focus back to the launcher.
    void HideDialog();

    // OK: the chosen modifier and letter become the hotkey, registered, then saved.
    void Confirm();
    // The name of the chosen modifier: "Alt", "Ctrl" or "Shift".
    const QString& ModifierName() const { return modifierName_; }

signals:
    // The unload button was pressed.
    void unloadClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FillLetters();
    void ChooseModifier(int index);
    // The first hidden button: registers the hotkey and switches the choices off, or
    // releases it and switches them on again.
    void ToggleHook();
    void EnableChoices(bool enabled);

    LauncherHotkey& Key() { return hotkey_; }

    LauncherHotkey& hotkey_;
    QWidget* settingsPanel_ = nullptr;
    QRadioButton* modifierOptions_[3] = {};
    QComboBox* letterBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    ui::ClickLabel* closeImage_ = nullptr;
    QPushButton* hookToggleButton_ = nullptr;
    QPushButton* unloadButton_ = nullptr;
    QPushButton* hookButton_ = nullptr;
    QPushButton* unhookButton_ = nullptr;
    QString modifierName_;
    ui::DragSurfaces* dragSurfaces_ = nullptr;
};

// The launcher's hotkey dialog, loaded on demand.
class HotkeyDialogLoader {
public:
    // The dialog is owned by `owner` (the launcher) and edits `hotkey`.
    HotkeyDialogLoader(QWidget& owner, LauncherHotkey& hotkey) : owner_(owner), hotkey_(hotkey) {}

    // The dialog, loading it hidden when it is not loaded.
    HotkeyDialog& Dialog();
    // The loaded dialog, or null.
    HotkeyDialog* Loaded() const { return dialog_; }
    // Unloads the dialog; its unload releases the hotkey. The window goes once the handler
    // that unloaded it has returned.
    void Unload();

private:
    QWidget& owner_;
    LauncherHotkey& hotkey_;
    QPointer<HotkeyDialog> dialog_;
};

}  // namespace shell
