#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "shell/script_file.h"

class ClickLabel;
class DragSurfaces;
class LauncherHotkey;
class LibraryEditor;
class ListBox;
class PackageInstall;
class PageChannel;
class PromptWindow;
class QLabel;
class QLineEdit;
class QMimeData;

namespace engine {
class Engine;
}

// The launcher window, the program's start-up window. Its start decides from the command
// line whether the process runs one script (script mode) or is the launcher.
//
// The launcher panel holds the keyword box and two lists in one place: the library list
// with every workflow in library order and the match list with the names that match the
// keyword; only the one in front is seen. Typing filters, Enter runs a workflow by handing
// its script to the engine. The library editor's panels take the launcher panel's
// place while they are open.
//
// Its controls carry object names after their roles ("keywordBox", "libraryList",
// "matchList", "launcherPanel", ...).
class LauncherWindow : public QWidget {
    Q_OBJECT

public:
    // `engine` runs the scripts: the one of script mode and the workflows started here.
    explicit LauncherWindow(engine::Engine& engine, QWidget* parent = nullptr);
    ~LauncherWindow() override;

    // The start-up. With a script (read from the command line, see script_file.h): script
    // mode, the run happens inside this call and the process ends when it ends; it returns
    // only when the run paused for the user. Without: launcher mode; a second launcher (or
    // a launcher started while a script of this program folder runs) ends here at once.
    void Start(const std::optional<ScriptFile>& script);

    // Appends every line of the text file `file` as a row; an unreadable file adds nothing.
    static void AppendLines(const QString& file, QStringList& list);
    // Makes the controls when they do not exist yet (see launcher_window.cpp).
    void EnsureControls();
    // Fills the library list from the library order file; when its first row is empty (no
    // file, an empty file, an empty first line) the workflow folders follow whatever rows
    // were read.
    void LoadLibraryList();
    void setVisible(bool visible) override;

    // Shows the launcher in front of every window, active, with the keyword box focused
    // (the hotkey, the tray menu's Show).
    void ShowActive();
    // Centres the window on the screen.
    void CentreOnScreen();
    // The exit routine: removes the tray icon, releases the hotkey, unloads the launcher
    // and ends the process at once, also from inside a waiting run.
    [[noreturn]] void ExitProgram();
    // The store image: opens the store page in the store window (made on first use).
    void OpenStore();

    // Writes the library order file config/load/config.txt from the rows of the library
    // list, top to bottom, each followed by CR LF (an empty list gives an empty file).
    // Rewritten whole: a failed write leaves the old file.
    void SaveLibraryOrder();
    // False for the empty name (no message) and for a name holding, blanks at its ends
    // aside, one of \ / : * ? " < | > (after the message "Can not exist *[\/:*?"<|>]*",
    // owned by the window of `owner`, the launcher when null).
    bool CheckFolderName(const QString& name, QWidget* owner = nullptr);
    // `name` becomes the top row of both lists (once) and the library order is saved.
    void ListInstalled(const QString& name);

    // The clipboard page channel into the store window.
    PageChannel& ClipboardPageChannel() { return *pageChannel_; }

    // The run road: runs the workflow `name` (config/apps/<name>/main.wf). Refused while a
    // run is running; a run paused at the prompt is dropped first.
    void RunWorkflow(const QString& name);
    // The prompt window, created hidden on first use.
    PromptWindow& Prompt();
    // The package install by drop and the package prompt's answers.
    PackageInstall& Packages() { return *packages_; }
    // The library editor; null until the controls are made.
    LibraryEditor* Editor() const { return editor_; }
    // The global hotkey that shows and hides the launcher, with its dialog.
    LauncherHotkey& Hotkey() { return *hotkey_; }

    // The text of the keyword box; empty before the controls are made.
    QString KeywordText() const;
    // The path of the file last dropped on the keyword box (a shortcut's target).
    const QString& DroppedFile() const { return droppedFile_; }
    // Every workflow, in library order; and the names that match the keyword.
    ListBox* LibraryList() const { return libraryList_; }
    ListBox* MatchList() const { return matchList_; }
    // The list that is in front.
    ListBox* FrontList() const { return front_; }
    // Puts `list` (one of the two) in front of the other.
    void BringToFront(ListBox* list);
    // After the library list changed (Add, Rename, Delete): the match list holds the
    // matches of the library as it now is, for the keyword it was last filled for, and the
    // library list comes to the front, so the list the user sees holds the change.
    void ShowChangedLibrary();
    // The keyword box focused with the caret at the end of its text.
    void FocusKeywordAtEnd();

    // An editor panel takes the launcher panel's place: the window takes the panel's size
    // and is centred. Back to the launcher panel: the keyword box takes the focus when a
    // panel held it.
    void ShowPanel(QWidget* panel);
    void ShowLauncherPanel();

    // The launcher panel's images that pop the main menu and the learn-more menu, and the
    // one that opens the hotkey dialog.
    void PopMainMenu();
    void PopLearnMoreMenu();
    void OpenHotkeyDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildPageChannel();
    void LoadScriptMode(const ScriptFile& script);
    void LoadLauncherMode();
    void FinishStart();

    void FilterMatches();
    // The rows of the library list that contain `keyword`.
    QStringList Matches(const QString& keyword) const;
    void KeywordKeyDown(int key);
    void ListKeyDown(ListBox* list, int key);
    void KeywordDrop(const QMimeData* data);
    void FocusKeywordOnActivation();

    engine::Engine& engine_;
    QWidget* launcherPanel_ = nullptr;
    QLabel* title_ = nullptr;
    ClickLabel* mainMenuImage_ = nullptr;
    QLineEdit* keywordBox_ = nullptr;
    ListBox* libraryList_ = nullptr;
    ListBox* matchList_ = nullptr;
    // Below the panel's lower edge: never seen, though their actions exist.
    ClickLabel* storeImage_ = nullptr;
    ClickLabel* learnMoreImage_ = nullptr;
    ClickLabel* hotkeyImage_ = nullptr;

    ListBox* front_ = nullptr;
    // The keyword the match list was last filled for; none before the first filtering.
    std::optional<QString> matchKeyword_;
    QString droppedFile_;
    LibraryEditor* editor_ = nullptr;
    PackageInstall* packages_ = nullptr;
    std::unique_ptr<LauncherHotkey> hotkey_;
    PromptWindow* prompt_ = nullptr;
    PageChannel* pageChannel_ = nullptr;
    DragSurfaces* dragSurfaces_ = nullptr;
    // Activation bookkeeping: the launcher counts as activated by the program when it was
    // shown since, or when the window active before it was another window of the program.
    bool shownSinceActivation_ = false;
    bool focusLeftProgram_ = false;
    // The library list holds the library (launcher mode, or after a script-mode install
    // read it).
    bool libraryLoaded_ = false;
};
