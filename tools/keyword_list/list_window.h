#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include "tools/keyword_list/keyword_program.h"

namespace ui {
class DragSurfaces;
class ClickLabel;
}  // namespace ui

class QLabel;
class QListWidget;
class QMenu;
class QMimeData;
class QPushButton;

namespace keywordlist {

class EntryDialog;

// The list window of the keyword-list editor: a borderless blue window listing the lines
// of data.txt. A left-button release on the list picks the selected entry and pops the
// list's menu (Add one, Edit it, Delete it, Clear all); the entry dialog adds or edits one
// entry. The list is written back to data.txt when the window closes, and only when it was
// changed; closing the window ends the program.
//
// Its widgets are named "header", "title", "helpPicture", "closePicture", "list", the
// buttons "loadButton", "clearButton", "saveButton" and "fourthButton", the menu
// "listMenu" with its items "addEntry", "editEntry", "deleteEntry" and "clearAll".
class ListWindow : public QWidget {
    Q_OBJECT

public:
    ListWindow(const KeywordProgram& program, const QString& dataPath);
    ~ListWindow() override;

    // Shows the window, centred, and lists every non-empty line of data.txt in order; a
    // missing or unreadable file gives an empty list.
    void Start();

    // The close picture (and Esc anywhere in the window): saves the list when it was
    // changed, then emits ended(). A save that fails asks whether to try again, end
    // without saving or go back to the editor.
    void End();
    // Writes every entry of the list to data.txt. False when the file could not be
    // written (it then stays as it was).
    bool SaveList();
    // The help picture: opens the help page.
    void OpenHelp();
    // A left-button release on the list: picks the selected index, pops the menu.
    void PickAndPopMenu();
    // The menu's items.
    void AddEntry();
    void EditEntry();
    void DeleteEntry();
    void ClearAll();
    // A drop on the list: its text (or dropped file) becomes the target of a new entry.
    void DropOnList(const QMimeData* data);
    // The buttons outside the window's area, reached only with Tab: the file's lines
    // once more, an empty list, a save (the fourth does nothing).
    void ReloadFromFile();
    void ClearList();
    void SaveNow();

    // From the entry dialog: OK passed its checks with `entry`, or the dialog was closed.
    void EntryAccepted(const QString& entry);
    void EntryDialogClosed();
    // The entry dialog while it is open, else null.
    EntryDialog* ActiveEntryDialog() const;
    const KeywordProgram& Program() const { return program_; }

    // True once Delete it, Edit it or OK changed the list: the close saves only then.
    bool Changed() const { return changed_; }
    // The list's selected index (-1 for none) at the last left-button release on it.
    int PickedRow() const { return pickedRow_; }
    // True while the entry dialog was opened by Edit it.
    bool Editing() const { return editing_; }

signals:
    // The editor closed: the program ends.
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closing the window from the window manager is its close picture.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    bool IsEntry(int index) const;
    EntryDialog& ShowEntryDialog();
    void UnloadEntryDialog();
    QString SaveFailureText() const;

    KeywordProgram program_;
    QString dataPath_;
    QString saveError_;
    QPointer<EntryDialog> entryDialog_;
    // The entry that Edit it opened: OK replaces this one, wherever it moved meanwhile.
    QPersistentModelIndex editedRow_;
    ui::DragSurfaces* dragSurfaces_ = nullptr;
    bool ending_ = false;
    bool changed_ = false;
    int pickedRow_ = -1;
    bool editing_ = false;

    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    ui::ClickLabel* helpPicture_ = nullptr;
    ui::ClickLabel* closePicture_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* fourthButton_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace keywordlist
