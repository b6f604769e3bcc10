#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class ClickLabel;
class DragSurfaces;
class ListBox;
class PageChannel;
class QLabel;
class QLineEdit;
class QMimeData;
class ScriptEditor;
class shurubox;

// The launcher window, the program's start-up window. Its load handler decides from the
// command line whether the process runs one script (script mode) or is the launcher.
//
// The launcher panel `okbox` holds the keyword box `Text8` and two lists in one place:
// `List` with every workflow in library order and `List2` with the names that match the
// keyword; only the one in front is seen. Typing filters, Enter runs a workflow by handing
// its script to the interpreter.
class frmSet : public QWidget {
    Q_OBJECT

public:
    explicit frmSet(QWidget* parent = nullptr);
    ~frmSet() override;

    // The start-up. With a command line: script mode, the run happens inside this call and
    // the process ends when it ends; it returns only when the run paused for the user.
    // Without: launcher mode; a second launcher (or a launcher started while a script of
    // this program folder runs) ends here at once.
    void Form_Load(const QString& commandLine);

    // Appends every line of the text file `file` as a row; an unreadable file adds nothing.
    static void listadd(const QString& file, QStringList& list);
    static void listadd(const QString& file, ListBox& list);
    // Makes the controls when they do not exist yet (see launcher_window.cpp).
    void EnsureControls();
    // Fills `List` from the library order file; when its first row is empty (no file, an
    // empty file, an empty first line) the workflow folders follow whatever rows were read.
    void LoadLibraryList();
    void setVisible(bool visible) override;

    // Shows the launcher in front of every window, active, with the keyword box focused
    // (the hotkey, the tray menu's Show).
    void ShowActive();
    // Centres the window on the screen.
    void wincenter();
    // The exit routine: removes the tray icon, releases the hotkey, unloads the launcher
    // and ends the process at once, also from inside a waiting run.
    [[noreturn]] void Image7_Click();
    // The store image: opens the store page in the store window (made on first use).
    void store_Click();

    // Writes the library order file config/load/config.txt from the rows of `List`, top to
    // bottom, each followed by CR LF (an empty list gives an empty file). Rewritten whole:
    // a failed write leaves the old file.
    void ConfigSave();
    // False for the empty name (no message) and for a name holding, blanks at its ends
    // aside, one of \ / : * ? " < | > (after the message "Can not exist *[\/:*?"<|>]*",
    // owned by the window of `owner`, the launcher when null).
    bool checkpath(const QString& name, QWidget* owner = nullptr);

    // Package install by drop: a ".wfp" file dropped on either list is installed as the
    // workflow of its base name, or the prompt asks when that workflow exists.
    void List_OLEDragDrop(const QMimeData* data);
    // Unpacks the package of the install text `spec` ("<path>|<name>") into
    // config/apps/<name>, reports it (in a message owned by the window of `owner`, the
    // launcher when null), lists the name and saves the library order.
    void SetupZip(const QString& spec, QWidget* owner = nullptr);
    // `name` becomes the top row of both lists (once) and the library order is saved.
    void ListInstalled(const QString& name);

    // The clipboard page channel into the store window.
    PageChannel& ClipboardPageChannel() { return *pageChannel_; }

    // The run road: runs the workflow `name` (config/apps/<name>/main.wf). Refused while a
    // run is running; a run paused at the prompt is dropped first.
    void RunWorkflow(const QString& name);
    // The prompt window, created hidden on first use.
    shurubox& Prompt();
    // The list that is in front.
    ListBox* FrontList() const { return front_; }

    // Controls, by their designed names.
    QWidget* okbox = nullptr;
    QLabel* title = nullptr;
    ClickLabel* Image6 = nullptr;
    QLineEdit* Text8 = nullptr;
    ListBox* List = nullptr;
    ListBox* List2 = nullptr;
    ClickLabel* store = nullptr;
    ClickLabel* Image8 = nullptr;
    ClickLabel* menuimg = nullptr;
    // The library editor's panels and their close icons; the editor fills them in.
    QWidget* editnamebox = nullptr;
    QWidget* addeditbox = nullptr;
    ClickLabel* Image9 = nullptr;
    ClickLabel* Image11 = nullptr;

    // The library editor (library_editor*.cpp, library_menu.cpp): the add/edit panel
    // `addeditbox` (name box `Text7`, code editor `Text4`, Save picture `Image5`), the rename
    // panel `editnamebox` (old name `Text1`, new name `Text12`, OK picture `Image10`) and the
    // lists' menu.
    QLabel* Label6[2] = {};
    QLineEdit* Text7 = nullptr;
    ScriptEditor* Text4 = nullptr;
    ClickLabel* Image5 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text12 = nullptr;
    ClickLabel* Image10 = nullptr;
    // "0" when the lists' menu was opened on `List`, "2" on `List2`: where its items take
    // the workflow name from (the selected row).
    QString menulist;
    // "add" or "edit": what Save does.
    QString editmode;

    // Right button released on a list: selects the row under the pointer (by a synthesized
    // left click) and pops the lists' menu.
    void List_MouseUp(ListBox* list);
    // The lists' menu items.
    void addnew_Click();
    void editok_Click();
    void editname_Click();
    void delthis_Click();
    void openthisfold_Click();
    void shuoming_Click();
    // Save of the add/edit panel; OK of the rename panel; the two close pictures.
    void Image5_Click();
    void Image10_Click();
    void Image11_Click();
    void Image9_Click();
    // Files dropped on the code editor: their paths (a ".lnk" shortcut's target) appended
    // as lines at the end of its text.
    void Text4_OLEDragDrop(const QMimeData* data);
    // A double click on a row of `List2` opens that workflow for editing, as Edit does.
    void List2_DblClick();
    // The launcher panel's images that pop the main menu and the learn-more menu, and the
    // one that opens the hotkey dialog.
    void Image6_Click();
    void Image8_Click();
    void menuimg_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void AcceptPackageDrops();
    void BuildPageChannel();
    void LoadScriptMode(const QString& commandLine);
    void LoadLauncherMode();
    void ClosingStep();

    void Text8_Change();
    void Text8_KeyDown(int key);
    void List_KeyDown(ListBox* list, int key);
    void Text8_OLEDragDrop(const QMimeData* data);
    void okbox_MouseDown();
    void Form_Activate();
    void BringToFront(ListBox* list);
    void FocusKeywordAtEnd();

    // The library editor and the menu images (library_editor*.cpp, launcher_menus.cpp).
    void BuildEditorPanels();
    void ConnectMenuImages();
    void OpenPanel(QWidget* panel);
    void ShowLauncherPanel();
    QString MenuName() const;

    ListBox* front_ = nullptr;
    shurubox* prompt_ = nullptr;
    PageChannel* pageChannel_ = nullptr;
    DragSurfaces* dragSurfaces_ = nullptr;
    // Activation bookkeeping: the launcher counts as activated by the program when it was
    // shown since, or when the window active before it was another window of the program.
    bool shownSinceActivation_ = false;
    bool focusLeftProgram_ = false;
    // `List` holds the library (launcher mode, or after a script-mode install read it).
    bool libraryLoaded_ = false;
};
