#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;

namespace ui {
class ClickLabel;
class DragSurfaces;
}  // namespace ui

namespace library {
class PackageInstaller;
}
namespace engine {
class Engine;
}

namespace shell {

// The prompt window: a small borderless window whose panels lie on top of each other. A
// paused run shows it with its input panel (input.text, me.text_input) or with its tip box
// (os.tips). Submit stores the typed text and resumes the run; the close icon resumes it
// without a value (in script mode it ends the program); Esc and Enter, from any control,
// drop the run (in script mode they end the program).
//
// "Unloading" the window puts it back into its designed state (empty boxes, designed
// captions, not topmost, centred when next shown) and hides it; the window object itself
// stays, because a resumed run may show it again while its click handler still runs.
//
// Controls carry object names after their roles ("inputBox", "submitButton", "tipBox",
// "existsPanel", "overwriteButton", "packageNameBox", ...).
class PromptWindow : public QWidget {
    Q_OBJECT

public:
    // `owner`: the launcher window, which the prompt stays in front of; `engine` holds the
    // run that a pause of the prompt belongs to; `installer` takes the package prompt's
    // answers.
    PromptWindow(QWidget& owner, engine::Engine& engine, library::PackageInstaller& installer);

    // The input pause: `titleText` in the title label, `name` the variable Submit fills.
    void ShowInput(const QString& titleText, const QString& name);
    // The tip pause: `text` in the tip box, the window topmost.
    void ShowTip(const QString& text);
    // Back to the designed state, hidden.
    void Unload();
    // True from a pause that showed the window until the window is unloaded.
    bool RunWaits() const { return runWaits_; }
    // The text of the input box.
    QString InputText() const;

    // Submit: stores the input under the name of the pause, unloads, resumes the run.
    void Submit();
    // The close icon: unloads; a run that waited resumes without a value (script mode:
    // the program ends).
    void Dismiss();
    // Esc and Enter: unloads and drops the run that waited (script mode: the program ends).
    void DropRun();
    // A drop into the input box: the first file's path (a ".lnk" shortcut's target), or
    // the empty text for anything that is not a list of files.
    void TakeDroppedFile(const QMimeData* data);

    // The package prompt (package_prompt.cpp): a package's workflow exists already. Shows
    // the window topmost with the "already exists" panel in front; a run that waited for
    // the window no longer does (it stays paused).
    void ShowPackagePrompt();
    // Overwrite: installs over the existing workflow (a dropped package) or downloads the
    // store package again (a store package); then unloads.
    void Overwrite();
    // Rename: brings the new name's panel to the front.
    void AskNewName();
    // The new name's OK: installs under the typed name when it is free and fit for a
    // folder, else says why in the message line (or the name check's message) and stays.
    void InstallUnderNewName();
    // Makes the window topmost, shown or not.
    void MakeTopmost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closing the window from the window manager is its close icon: the run goes on (or,
    // in script mode, the program ends) instead of waiting for a window that is gone.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildPackagePanels();
    void ShowForPause();
    void CentreOnFirstShow();
    // Makes the window topmost or not, shown or hidden.
    void SetTopmost(bool topmost);

    engine::Engine& engine_;
    library::PackageInstaller& installer_;
    ui::ClickLabel* closeImage_ = nullptr;
    QWidget* inputPanel_ = nullptr;
    QLabel* title_ = nullptr;
    QLineEdit* inputBox_ = nullptr;
    ui::ClickLabel* submitButton_ = nullptr;
    QPlainTextEdit* tipBox_ = nullptr;
    // The name of the variable Submit fills; below the window's lower edge, never seen.
    QLabel* variableName_ = nullptr;
    // The package prompt's panels: "already exists" with Overwrite and Rename, and the new
    // name with its OK button and a message line.
    QWidget* existsPanel_ = nullptr;
    QWidget* renamePanel_ = nullptr;
    QLineEdit* packageNameBox_ = nullptr;
    QLabel* packageMessage_ = nullptr;

    ui::DragSurfaces* dragSurfaces_ = nullptr;
    bool runWaits_ = false;
    bool centreOnShow_ = true;
};

}  // namespace shell
