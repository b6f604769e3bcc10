#pragma once

#include <QWidget>

namespace ui {
class DragSurfaces;
class ClickLabel;
}  // namespace ui

class QLabel;
class QLineEdit;
class QMimeData;

namespace keywordlist {

class ListWindow;

// The entry dialog of the keyword-list editor: a keyword and a target (a search address
// in websift, anything the desktop can open in keyopen). OK checks the two boxes and hands
// the entry "keyword:target" to the list window; the close picture leaves the list as it
// was. Created with empty boxes when it is shown while not open; OK and the close picture
// destroy it. Its widgets are named "title", "closePicture", "panel", "keywordLabel",
// "keywordBox", "targetLabel", "targetBox" and "okButton".
class EntryDialog : public QWidget {
    Q_OBJECT

public:
    explicit EntryDialog(ListWindow& list);

    // Fills the two boxes (Edit it).
    void SetEntry(const QString& keyword, const QString& target);
    void SetTarget(const QString& target);

    // OK: a failed check is shown in a message box and the dialog stays open.
    void Accept();
    // The close picture.
    void Dismiss();
    // A drop on the target box: the dropped text (or file) replaces its text.
    void DropOnTarget(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closing the dialog from the window manager is its close picture.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // The first check OK fails, or "" when the boxes are fine.
    QString CheckEntry() const;

    ListWindow& list_;
    ui::DragSurfaces* dragSurfaces_ = nullptr;
    QLabel* title_ = nullptr;
    ui::ClickLabel* closePicture_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* keywordLabel_ = nullptr;
    QLineEdit* keywordBox_ = nullptr;
    QLabel* targetLabel_ = nullptr;
    QLineEdit* targetBox_ = nullptr;
    ui::ClickLabel* okButton_ = nullptr;
};

}  // namespace keywordlist
