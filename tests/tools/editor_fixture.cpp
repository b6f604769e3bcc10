/*
 * Starts the keyword-list editor window in this process on a data.txt in a temporary folder, and
 * drives it the way a user would. Start writes the file, builds the ListWindow, records its ended
 * signal and waits for the window to show. The accessors find controls by object name through
 * NamedChild, and the entry-dialog ones need ActiveEntryDialog to return a dialog. MessageAnswers
 * polls every 20 ms for the active modal message box, records it and answers it from a queue.
 * SkipsTaskbar reads the window's X property through xprop.
 */
#include "tests/tools/editor_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "ui/click_label.h"

using keywordlist::EntryDialog;
using keywordlist::ListWindow;

void EditorTest::TearDown() {
    // The editor is destroyed first, so deleteLater calls it made, such as for closed dialogs, are
    // queued and then flushed before the next test starts.
    editor.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EditorTest::Start(const keywordlist::KeywordProgram& program, std::optional<QByteArray> data) {
    dataPath = dir.filePath(QStringLiteral("data.txt"));
    // With nullopt no file is written, so the editor starts on a path that does not exist; an
    // ASSERT failure here returns from Start before the editor is built.
    if (data) {
        QFile file(dataPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*data);
    }
    editor = std::make_unique<ListWindow>(program, dataPath);
    // Connected before Start, so an end signalled from then on sets ended.
    QObject::connect(editor.get(), &ListWindow::ended, [this] { ended = true; });
    editor->Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
}

QStringList EditorTest::Rows() const {
    QStringList rows;
    for (int i = 0; i < List()->count(); ++i)
        rows << List()->item(i)->text();
    return rows;
}

QListWidget* EditorTest::List() const {
    return NamedChild<QListWidget>(*editor, "list");
}

QMenu* EditorTest::Menu() const {
    return NamedChild<QMenu>(*editor, "listMenu");
}

QAction* EditorTest::MenuItem(const char* name) const {
    return NamedChild<QAction>(*editor, name);
}

QWidget* EditorTest::Control(const char* name) const {
    return NamedChild(*editor, name);
}

QPushButton* EditorTest::Button(const char* name) const {
    return NamedChild<QPushButton>(*editor, name);
}

QLineEdit* EditorTest::KeywordBox() {
    return NamedChild<QLineEdit>(Dialog(), "keywordBox");
}

QLineEdit* EditorTest::TargetBox() {
    return NamedChild<QLineEdit>(Dialog(), "targetBox");
}

QByteArray EditorTest::Data() const {
    QFile file(dataPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void EditorTest::Pick(int row) {
    QListWidget* list = List();
    // For -1 the click lands 10 px from the left and 5 px above the viewport's bottom, e.g. (10,
    // 295) for a 300 px viewport, below the rows of a short list.
    const QPoint at = row >= 0 ? list->visualItemRect(list->item(row)).center()
                               : QPoint(10, list->viewport()->height() - 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The menu is hidden again so later steps are not blocked by an open popup.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }, 5000));
    Menu()->hide();
}

EntryDialog& EditorTest::Dialog() {
    EntryDialog* dialog = editor->ActiveEntryDialog();
    EXPECT_NE(dialog, nullptr);
    // The EXPECT alone would let the caller dereference null, so the test is stopped with an
    // exception.
    if (!dialog)
        throw std::runtime_error("no entry dialog");
    return *dialog;
}

void EditorTest::Enter(const QString& keyword, const QString& target) {
    KeywordBox()->setText(keyword);
    TargetBox()->setText(target);
    Click(NamedChild(Dialog(), "okButton"));
}

void EditorTest::Close() {
    Click(Control("closePicture"));
    // No wait is made: ended must be set by the time the click returns.
    EXPECT_TRUE(ended);
}

MessageAnswers::MessageAnswers(QList<QMessageBox::StandardButton> answers,
                               std::function<void(int)> beforeAnswer)
    : answers_(std::move(answers)), beforeAnswer_(std::move(beforeAnswer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(20);
}

void MessageAnswers::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Boxes live on the stack: the next one may have the address of the last.
    if (!box || !box->isVisible() || box->property("answered").toBool())
        return;
    // Marked so that polls that run while this box is still visible do not record or answer it
    // twice.
    box->setProperty("answered", true);
    seen.append({box->windowTitle(), box->text(), box->standardButtons()});
    if (beforeAnswer_)
        beforeAnswer_(seen.size() - 1);
    if (answers_.isEmpty()) {
        // Once the queue is used up, the box is rejected, as Esc would close it.
        box->reject();
        return;
    }
    // Answers are used in order, one per box; the button must be one of the box's standard
    // buttons.
    box->button(answers_.takeFirst())->click();
}

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

bool SkipsTaskbar(QWidget* window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_NET_WM_STATE")});
    // Waits up to 5 s; if xprop fails or gives no output, the result is false.
    xprop.waitForFinished(5000);
    return xprop.readAllStandardOutput().contains("_NET_WM_STATE_SKIP_TASKBAR");
}
