#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "shell/launcher_panels.h"
#include "shell/script_file.h"

class QLabel;
class QLineEdit;
class QMimeData;

namespace ui {
class ClickLabel;
class DragSurfaces;
}  // namespace ui

namespace library {
class Library;
class PackageInstaller;
}  // namespace library
namespace store {
class StoreLinks;
}
namespace engine {
class Engine;
}

namespace shell {

class HotkeyDialogLoader;
class LauncherHotkey;
class LibraryEditor;
class ListBox;
class PackageDrop;
class PageChannel;
class PromptWindow;
class StoreLink;
class TrayLoader;

// The launcher window, the program's start-up window. Its start decides from the command
// line whether the process runs one script (script mode) or is the launcher.
//
// The launcher panel holds the keyword box and two lists in one place: the library list
// with every workflow in library order and the match list with the names that match the
// keyword; only the one in front is seen. Both are views of the library model: they follow
// its signals. Typing filters, Enter runs a workflow by handing its script to the engine.
// The library editor's panels take the launcher panel's place while they are open.
//
// Its controls carry object names after their roles ("keywordBox", "libraryList",
// "matchList", "launcherPanel", ...).
class LauncherWindow : public QWidget, public LauncherPanels {
    Q_OBJECT

public:
    // `engine` runs the scripts: the one of script mode and the workflows started here. The
    // window shows `library` and installs packages through `installer`; all three outlive it.
    LauncherWindow(engine::Engine& engine, library::Library& library,
                   library::PackageInstaller& installer, QWidget* parent = nullptr);
    ~LauncherWindow() override;

    // The start-up. With a script (read from the command line, see script_file.h): script
    // mode, the run happens inside this call and the process ends when it ends; it returns
    // only when the run paused for the user. Without: launcher mode; a second launcher (or
    // a launcher started while a script of this program folder runs) ends here at once.
    void Start(const std::optional<ScriptFile>& script);

    // Makes the controls when they do not exist yet (see launcher_window.cpp).
    void EnsureControls();
    void setVisible(bool visible) override;

    // Shows the launcher in front of every window, active, with the keyword box focused
    // (the hotkey, the tray menu's Show).
    void ShowActive();
    void CentreOnScreen() override;
    // The exit routine: removes the tray icon, releases the hotkey, unloads the launcher
    // and ends the process at once, also from inside a waiting run.
    [[noreturn]] void ExitProgram();
    // The store image: opens the store page in the store window (made on first use).
    void OpenStore();

    // The clipboard page channel into the store window.
    PageChannel& ClipboardPageChannel() { return *pageChannel_; }

    // The run road: runs the workflow `name` (config/apps/<name>/main.wf). Refused while a
    // run is running; a run paused at the prompt is dropped first.
    void RunWorkflow(const QString& name);
    // The prompt window, created hidden on first use.
    PromptWindow& Prompt();
    // The store window, made on first use.
    StoreLink& Store() { return *store_; }
    // The tray window, loaded on demand.
    TrayLoader& Tray() { return *tray_; }
    // The library editor; null until the controls are made.
    LibraryEditor* Editor() const { return editor_; }
    // The global hotkey that shows and hides the launcher.
    LauncherHotkey& Hotkey() { return *hotkey_; }
    // The hotkey dialog, loaded on demand.
    HotkeyDialogLoader& HotkeyDialogs() { return *hotkeyDialog_; }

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
    void FocusKeywordAtEnd() override;

    // The library editor's panels (see LauncherPanels).
    void ShowPanel(QWidget* panel) override;
    void ShowLauncherPanel() override;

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
    // What the store window needs of the launcher (launcher_store.cpp).
    std::unique_ptr<store::StoreLinks> MakeStoreLinks();
    // The lists follow the library model's changes.
    void FollowLibrary();
    // After the library list changed (Add, Rename, Delete): the match list holds the
    // matches of the library as it now is, for the keyword it was last filled for, and the
    // library list comes to the front, so the list the user sees holds the change.
    void ShowChangedLibrary();
    // An installed workflow is the top row of both lists, once; a selected row stays
    // selected.
    void ListInstalled(const QString& name);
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
    ui::ClickLabel* mainMenuImage_ = nullptr;
    QLineEdit* keywordBox_ = nullptr;
    ListBox* libraryList_ = nullptr;
    ListBox* matchList_ = nullptr;
    // Below the panel's lower edge: never seen, though their actions exist.
    ui::ClickLabel* storeImage_ = nullptr;
    ui::ClickLabel* learnMoreImage_ = nullptr;
    ui::ClickLabel* hotkeyImage_ = nullptr;

    ListBox* front_ = nullptr;
    // The keyword the match list was last filled for; none before the first filtering.
    std::optional<QString> matchKeyword_;
    library::Library& library_;
    library::PackageInstaller& installer_;
    QString droppedFile_;
    LibraryEditor* editor_ = nullptr;
    PackageDrop* packageDrop_ = nullptr;
    std::unique_ptr<LauncherHotkey> hotkey_;
    std::unique_ptr<HotkeyDialogLoader> hotkeyDialog_;
    std::unique_ptr<StoreLink> store_;
    // Declared after the hotkey: the tray window, which releases the hotkey when it goes,
    // goes first.
    std::unique_ptr<TrayLoader> tray_;
    PromptWindow* prompt_ = nullptr;
    PageChannel* pageChannel_ = nullptr;
    ui::DragSurfaces* dragSurfaces_ = nullptr;
    // Activation bookkeeping: the launcher counts as activated by the program when it was
    // shown since, or when the window active before it was another window of the program.
    bool shownSinceActivation_ = false;
    bool focusLeftProgram_ = false;
};

}  // namespace shell
