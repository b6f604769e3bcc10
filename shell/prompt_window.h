#pragma once

#include <QWidget>

class ClickLabel;
class DragSurfaces;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;

// The prompt window `shurubox`: a small borderless window whose panels lie on top of each
// other. A paused run shows it with its input panel (input.text, me.text_input) or with
// its tip box (os.tips). Submit stores the typed text and resumes the run; the close icon
// resumes it without a value (in script mode it ends the program); Esc and Enter, from any
// control, drop the run (in script mode they end the program).
//
// "Unloading" the window puts it back into its designed state (empty boxes, designed
// captions, not topmost, centred when next shown) and hides it; the window object itself
// stays, because a resumed run may show it again while its click handler still runs.
class shurubox : public QWidget {
    Q_OBJECT

public:
    // `owner`: the launcher window, which the prompt stays in front of.
    explicit shurubox(QWidget* owner);

    // The input pause: `titleText` in the title label, `name` the variable Submit fills.
    void ShowInput(const QString& titleText, const QString& name);
    // The tip pause: `text` in the tip box, the window topmost.
    void ShowTip(const QString& text);
    // Back to the designed state, hidden.
    void Unload();
    // True from a pause that showed the window until the window is unloaded.
    bool RunWaits() const { return runWaits_; }

    // Submit: stores the input under the name in `indim`, unloads, resumes the run.
    void Label1_Click();
    // The close icon: unloads; a run that waited resumes without a value (script mode:
    // the program ends).
    void Image1_Click();
    // Esc and Enter: unloads and drops the run that waited (script mode: the program ends).
    void DropRun();
    // A drop into the input box: the first file's path (a ".lnk" shortcut's target), or
    // the empty text for anything that is not a list of files.
    void Text1_OLEDragDrop(const QMimeData* data);

    // The package prompt (package_prompt.cpp): a package's workflow exists already. Shows
    // the window topmost with `setupbox` in front; a run that waited for the window no
    // longer does (it stays paused).
    void ShowPackagePrompt();
    // Overwrite: installs over the existing workflow (a dropped package) or downloads the
    // store package again (a store package); then unloads.
    void Label3_Click();
    // Rename: brings `renamebox` to the front.
    void Label4_Click();
    // Rename OK: installs under the name in `Text4` when it is free and fit for a folder,
    // else says why in `Label6` (or the name check's message) and stays.
    void Image2_Click();
    // Makes the window topmost, shown or not.
    void MakeTopmost();

    // Controls, by their designed names. The input panel is the picture box that shares
    // the window's name.
    ClickLabel* Image1 = nullptr;
    QWidget* inputPanel = nullptr;
    QLabel* title = nullptr;
    QLineEdit* Text1 = nullptr;
    ClickLabel* Label1 = nullptr;
    QPlainTextEdit* tipsbox = nullptr;
    QLabel* indim = nullptr;
    // The package prompt's panels: "already exists" with Overwrite and Rename, and the new
    // name with its OK picture and a message line.
    QWidget* setupbox = nullptr;
    QLabel* Label2 = nullptr;
    ClickLabel* Label3 = nullptr;
    ClickLabel* Label4 = nullptr;
    QWidget* renamebox = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text4 = nullptr;
    ClickLabel* Image2 = nullptr;
    QLabel* Label6 = nullptr;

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

    DragSurfaces* dragSurfaces_ = nullptr;
    bool runWaits_ = false;
    bool centreOnShow_ = true;
};
