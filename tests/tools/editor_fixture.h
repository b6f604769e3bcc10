#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "tests/support/named_child.h"
#include "tools/keyword_list/entry_dialog.h"
#include "tools/keyword_list/keyword_program.h"
#include "tools/keyword_list/list_window.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// The keyword-list editor started in this process on the test desktop, on a data.txt of
// its own in a temporary folder.
class EditorTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the editor of `program` on a data.txt holding `data` (none when nullopt) and
    // waits until its window is shown.
    void Start(const keywordlist::KeywordProgram& program, std::optional<QByteArray> data);
    // The rows of the list.
    QStringList Rows() const;
    // data.txt's bytes, or "<missing>".
    QByteArray Data() const;
    // A left-button click on row `row` of the list, or below its rows for -1: the menu
    // pops and is closed again.
    void Pick(int row);
    // The editor's controls, found by their names.
    QListWidget* List() const;
    QMenu* Menu() const;
    QAction* MenuItem(const char* name) const;
    QWidget* Control(const char* name) const;
    QPushButton* Button(const char* name) const;
    // The entry dialog's keyword and target boxes; the dialog must be open.
    QLineEdit* KeywordBox();
    QLineEdit* TargetBox();
    // The entry dialog, which must be open.
    keywordlist::EntryDialog& Dialog();
    // Fills the entry dialog and clicks OK.
    void Enter(const QString& keyword, const QString& target);
    // The close picture, waiting for the end.
    void Close();

    QTemporaryDir dir;
    QString dataPath;
    std::unique_ptr<keywordlist::ListWindow> editor;
    bool ended = false;
};

// Answers the message boxes that come, in turn, with `answers`, recording each one:
// title, text and buttons.
struct SeenMessage {
    QString title, text;
    QMessageBox::StandardButtons buttons;
};
class MessageAnswers {
public:
    // `beforeAnswer` runs with the number of the box (from 0) before it is answered.
    explicit MessageAnswers(QList<QMessageBox::StandardButton> answers,
                            std::function<void(int)> beforeAnswer = {});
    QList<SeenMessage> seen;

private:
    void Poll();
    QList<QMessageBox::StandardButton> answers_;
    std::function<void(int)> beforeAnswer_;
    QTimer timer_;
};

// Clicks `widget` with the left button in its middle.
void Click(QWidget* widget);
// Whether `window` is kept out of the taskbar.
bool SkipsTaskbar(QWidget* window);
