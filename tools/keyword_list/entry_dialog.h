#pragma once

#include <QWidget>

class DragSurfaces;
class QLabel;
class QLineEdit;
class QMimeData;

class ClickLabel;

namespace keywordlist {

class Form1;

// The entry dialog of the keyword-list editor: a keyword and a target (a search address
// in websift, anything the desktop can open in keyopen). OK checks the two boxes and hands
// the entry "keyword:target" to the list window; the close picture leaves the list as it
// was. Created with empty boxes when it is shown while not open; OK and the close picture
// destroy it.
class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(Form1& list);

    // OK: a failed check is shown in a message box and the dialog stays open.
    void Label3_Click();
    // The close picture.
    void Image3_Click();
    // A drop on the target box: the dropped text (or file) replaces its text.
    void Text2_OLEDragDrop(const QMimeData* data);

    QLabel* title = nullptr;
    ClickLabel* Image3 = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    ClickLabel* Label3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closing the dialog from the window manager is its close picture.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // The first check OK fails, or "" when the boxes are fine.
    QString CheckEntry() const;

    Form1& list_;
    DragSurfaces* dragSurfaces_ = nullptr;
};

}  // namespace keywordlist
