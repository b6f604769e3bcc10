#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QMimeData;
class QPixmap;
class QWidget;

namespace ui {
class ClickLabel;
}  // namespace ui

namespace platform {
class Desktop;
}  // namespace platform

namespace library {
class Library;
}

namespace shell {

class LauncherPanels;
class ListBox;
class ScriptEditor;
class TrayLoader;

// The library editor: the lists' menu and the two panels that take the launcher panel's
// place in the launcher window. The add/edit panel ("editPanel": name box "nameBox", code
// editor "codeEditor", Save picture "saveImage") makes a workflow or saves its script; the
// rename panel ("renamePanel": old name "oldNameBox", new name "newNameBox", OK picture
// "renameOkImage") renames one. Its changes go to the library model, whose signals the
// launcher's lists follow.
class LibraryEditor : public QObject {
    Q_OBJECT

public:
    // Which list the lists' menu was opened on: where its items take the workflow name
    // from (the selected row).
    enum class MenuList { None, Library, Matches };
    // What Save does.
    enum class Mode { None, Add, Edit };

    // Makes the panels in `window`, hidden behind the launcher panel; `libraryList` and
    // `matchList` are the launcher's lists, `tray` holds the lists' menu; `desktop` takes
    // the click that selects a row.
    LibraryEditor(QWidget& window, LauncherPanels& panels, library::Library& library,
                  ListBox* libraryList, ListBox* matchList, TrayLoader& tray,
                  platform::Desktop& desktop);

    // Both panels at the window's top left corner, hidden.
    void PlacePanels();
    QWidget* EditPanel() const { return editPanel_; }
    QWidget* RenamePanel() const { return renamePanel_; }
    // The close icons of both panels show `picture`.
    void SetClosePicture(const QPixmap& picture);

    // Right button released on a list: selects the row under the pointer (by a synthesized
    // left click) and pops the lists' menu.
    void PopListMenu(ListBox* list);
    // The list the menu items act on, as when the lists' menu was opened on it.
    void SetMenuList(MenuList list) { menuList_ = list; }
    MenuList CurrentMenuList() const { return menuList_; }
    Mode CurrentMode() const { return mode_; }

    // The lists' menu items.
    void OpenAdd();
    void OpenEdit();
    void OpenRename();
    void DeleteWorkflow();
    void OpenFolder();
    void ShowGuide();
    // Save of the add/edit panel; OK of the rename panel; the two close pictures.
    void Save();
    void ConfirmRename();
    void CloseEditPanel();
    void CloseRenamePanel();
    // Files dropped on the code editor: their paths (a ".lnk" shortcut's target) appended
    // as lines at the end of its text.
    void AppendDroppedPaths(const QMimeData* data);
    // A double click on a row of the match list opens that workflow for editing, as Edit
    // does.
    void EditMatch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanels();
    bool CodeEditorEvent(QEvent* event);
    // The workflow name the lists' menu acts on: the selected row of its list.
    QString ChosenName() const;

    QWidget& launcher_;
    LauncherPanels& panels_;
    library::Library& library_;
    ListBox* libraryList_;
    ListBox* matchList_;
    TrayLoader& tray_;
    platform::Desktop& desktop_;
    QWidget* editPanel_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    ScriptEditor* codeEditor_ = nullptr;
    ui::ClickLabel* saveImage_ = nullptr;
    ui::ClickLabel* editCloseImage_ = nullptr;
    QWidget* renamePanel_ = nullptr;
    QLineEdit* oldNameBox_ = nullptr;
    QLineEdit* newNameBox_ = nullptr;
    ui::ClickLabel* renameOkImage_ = nullptr;
    ui::ClickLabel* renameCloseImage_ = nullptr;
    MenuList menuList_ = MenuList::None;
    Mode mode_ = Mode::None;
};

}  // namespace shell
