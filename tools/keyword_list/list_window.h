#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include "tools/keyword_list/keyword_program.h"

class DragSurfaces;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMimeData;
class QPushButton;

class ClickLabel;

namespace keywordlist {

class Form2;

// The list window of the keyword-list editor: a borderless blue window listing the lines
// of data.txt. A left-button release on the list picks the selected entry and pops the
// menu `list2you` (Add one, Edit it, Delete it, Clear all); the entry dialog `Form2`
// adds or edits one entry. The list is written back to data.txt when the window closes,
// and only when it was changed; closing the window ends the program.
class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1(const KeywordProgram& program, const QString& dataPath);
    ~Form1() override;

    // Shows the window, centred, and lists every non-empty line of data.txt in order; a
    // missing or unreadable file gives an empty list.
    void Start();

    // The close picture (and Esc anywhere in the window): saves the list when it was
    // changed, then emits ended(). A save that fails asks whether to try again, end
    // without saving or go back to the editor.
    void Image3_Click();
    // Writes every entry of the list to data.txt. False when the file could not be
    // written (it then stays as it was); SaveError() says why.
    bool ConfigSave();
    QString SaveError() const { return saveError_; }
    // The help picture: opens the help page.
    void Image1_Click();
    // A left-button release on the list: picks the selected index, pops the menu.
    void List1_MouseUp();
    // The menu's items.
    void addone_Click();
    void editit_Click();
    void del_Click();
    void clearall_Click();
    // A drop on the list: its text (or dropped file) becomes the target of a new entry.
    void List1_OLEDragDrop(const QMimeData* data);
    // The buttons outside the window's area, reached only with Tab.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // From the entry dialog: OK passed its checks with `entry`, or the dialog was closed.
    void EntryAccepted(const QString& entry);
    void EntryDialogClosed();
    // The entry dialog while it is open, else null.
    Form2* EntryDialog() const;
    const KeywordProgram& Program() const { return program_; }

    // 1 once Delete it, Edit it or OK changed the list: the close saves only then.
    int datachanged = 0;
    // The list's selected index (-1 for none) at the last left-button release on it.
    int pickindex = -1;
    // 1 while the entry dialog was opened by Edit it.
    int editflag = 0;

    QWidget* pmenu = nullptr;
    QLabel* title = nullptr;
    ClickLabel* Image1 = nullptr;
    ClickLabel* Image3 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QMenu* list2you = nullptr;
    QAction* addone = nullptr;
    QAction* editit = nullptr;
    QAction* del = nullptr;
    QAction* clearall = nullptr;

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
    Form2& ShowEntryDialog();
    void UnloadEntryDialog();
    QString SaveFailureText() const;

    KeywordProgram program_;
    QString dataPath_;
    QString saveError_;
    QPointer<Form2> form2_;
    // The entry that Edit it opened: OK replaces this one, wherever it moved meanwhile.
    QPersistentModelIndex editedRow_;
    DragSurfaces* dragSurfaces_ = nullptr;
    bool ending_ = false;
};

}  // namespace keywordlist
