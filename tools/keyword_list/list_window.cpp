/*
 * Shows data.txt's lines in a frameless list window and is the hub of the editor. The list widget
 * holds the entries, changed_ records edits that are not yet written, and entryDialog_ holds at
 * most one entry dialog at a time. A left release on the list stores pickedRow_ and pops the menu,
 * whose items act on that row. Add and drops hide the window and open the dialog, which reports
 * back through EntryAccepted or EntryDialogClosed. Both unload the dialog and show the window
 * again. End saves when needed, unloads the dialog, hides the window and emits ended(). One event
 * filter on the window and its children gives Esc, list clicks and list drops.
 */
#include "tools/keyword_list/list_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/opener.h"
#include "platform/window_hints.h"
#include "tools/keyword_list/data_file.h"
#include "tools/keyword_list/entry_dialog.h"
#include "tools/keyword_list/message_box.h"
#include "tools/keyword_list/pictures.h"
#include "tools/keyword_list/window_support.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/drop_filter.h"
#include "ui/pictures.h"

using ui::TwipsRect;

namespace keywordlist {
namespace {

const QColor kWindowColour(14, 151, 231);  // &H00E7970E&
const QColor kListColour(255, 255, 0);     // &H0000FFFF&

}  // namespace

ListWindow::ListWindow(const KeywordProgram& program, const QString& dataPath)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      program_(program),
      dataPath_(dataPath) {
    setWindowTitle(program_.title);
    // The title bars of its message boxes show it too.
    setWindowIcon(ui::ProgramIcon());
    setFixedSize(ui::Twips(7695), ui::Twips(5580));
    ui::PaintWidget(this, kWindowColour, Qt::white);
    BuildControls();

    dragSurfaces_ = new ui::DragSurfaces(this);
    dragSurfaces_->add(header_, false);
    dragSurfaces_->add(title_, true);

    // Key preview: Esc reaches the window whatever control has the focus. The menu, made
    // afterwards, keeps its own keys: Esc there closes only the menu.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    BuildMenu();
}

ListWindow::~ListWindow() {
    // The dialog has no parent, so it does not go with this window. The QPointer is null once the
    // dialog is gone, and UnloadEntryDialog nulls it before deleteLater, so this delete never
    // frees the dialog twice.
    delete entryDialog_;
}

void ListWindow::BuildControls() {
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("header"));
    header_->setGeometry(TwipsRect(0, 0, 7695, 450));
    ui::PaintWidget(header_, kWindowColour, Qt::white);

    title_ = new QLabel(program_.title, header_);
    title_->setObjectName(QStringLiteral("title"));
    title_->setGeometry(TwipsRect(150, 60, 3000, 330));
    title_->setFont(ui::YaheiFont(11, true));

    helpPicture_ = new ui::ClickLabel(header_);
    helpPicture_->setObjectName(QStringLiteral("helpPicture"));
    helpPicture_->setGeometry(TwipsRect(6870, 75, 300, 300));
    // The picture takes the label's width, so the geometry has to be set first. The same order
    // applies to the close picture.
    helpPicture_->setPixmap(HelpPicture(helpPicture_->width()));
    helpPicture_->setToolTip(QStringLiteral("Help"));
    connect(helpPicture_, &ui::ClickLabel::clicked, this, &ListWindow::OpenHelp);

    closePicture_ = new ui::ClickLabel(header_);
    closePicture_->setObjectName(QStringLiteral("closePicture"));
    closePicture_->setGeometry(TwipsRect(7275, 75, 300, 300));
    closePicture_->setPixmap(ui::ClosePicture(closePicture_->width()));
    connect(closePicture_, &ui::ClickLabel::clicked, this, &ListWindow::End);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setGeometry(TwipsRect(120, 480, 7455, 4980));
    list_->setFont(ui::ConsolasFont(10.5, false));
    // With single selection, selectedItems holds at most one item, which PickAndPopMenu reads as
    // the picked row.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAcceptDrops(true);
    list_->viewport()->setAcceptDrops(true);
    ui::PaintWidget(list_, kListColour, Qt::black);
    // Mouse and drop events reach the viewport, not the list widget, so the viewport is what this
    // window filters and compares against in eventFilter.
    list_->viewport()->installEventFilter(this);

    // Outside the window's area: never seen, reached only with Tab.
    const QString captions[] = {QStringLiteral("载入"), QStringLiteral("清空"),
                                QStringLiteral("保存"), QStringLiteral("Command4")};
    const char* const names[] = {"loadButton", "clearButton", "saveButton", "fourthButton"};
    QPushButton** buttons[] = {&loadButton_, &clearButton_, &saveButton_, &fourthButton_};
    // The buttons land at x = 8000, 9200, 10400 and 11600 twips, all past the window's 7695-twip
    // width. The fourth button has no slot connected.
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = new QPushButton(captions[i], this);
        (*buttons[i])->setObjectName(QLatin1String(names[i]));
        (*buttons[i])->setGeometry(TwipsRect(8000 + i * 1200, 600, 1095, 375));
    }
    connect(loadButton_, &QPushButton::clicked, this, &ListWindow::ReloadFromFile);
    connect(clearButton_, &QPushButton::clicked, this, &ListWindow::ClearList);
    connect(saveButton_, &QPushButton::clicked, this, &ListWindow::SaveNow);
    setTabOrder(list_, loadButton_);
    setTabOrder(loadButton_, clearButton_);
    setTabOrder(clearButton_, saveButton_);
    setTabOrder(saveButton_, fourthButton_);
}

void ListWindow::BuildMenu() {
    menu_ = new QMenu(QStringLiteral("右键菜单"), this);
    menu_->setObjectName(QStringLiteral("listMenu"));
    // Each row pairs a caption and an object name with the slot it triggers. Adding an item means
    // one more row here.
    const struct {
        const char* caption;
        const char* name;
        void (ListWindow::*run)();
    } items[] = {
        {"Add one", "addEntry", &ListWindow::AddEntry},
        {"Edit it", "editEntry", &ListWindow::EditEntry},
        {"Delete it", "deleteEntry", &ListWindow::DeleteEntry},
        {"Clear all", "clearAll", &ListWindow::ClearAll},
    };
    // addAction with a pointer to a member connects the item's trigger to that slot on this
    // window. The object name set on the returned action makes each item findable by name.
    for (const auto& item : items)
        menu_->addAction(QString::fromLatin1(item.caption), this, item.run)
            ->setObjectName(QLatin1String(item.name));
}

void ListWindow::Start() {
    ui::CentreOnScreen(this);
    show();
    raise();
    activateWindow();
    for (const QString& line : EntryLines(dataPath_))
        list_->addItem(line);
}

EntryDialog* ListWindow::ActiveEntryDialog() const {
    return entryDialog_;
}

bool ListWindow::IsEntry(int index) const {
    // Both -1 (nothing picked) and a row left beyond the end by a deletion fail this check, so
    // Edit it and Delete it do nothing then.
    return index >= 0 && index < list_->count();
}

void ListWindow::End() {
    // Esc, the close picture and a window-manager close all call End, and once ending_ is set,
    // later calls return at once.
    if (ending_)
        return;
    if (changed_) {
        // Retry loops back to SaveList. Discard leaves the loop and ends without writing. Cancel
        // returns with ending_ still false, so the editor stays open and can end later.
        while (!SaveList()) {
            const FailedSaveChoice choice =
                AskAfterFailedSave(this, program_.title, SaveFailureText());
            if (choice == FailedSaveChoice::Cancel)
                return;
            if (choice == FailedSaveChoice::Discard)
                break;
        }
    }
    ending_ = true;
    // ended() reaches QCoreApplication::quit through a queued connection, so the quit runs only
    // after End has returned.
    UnloadEntryDialog();
    hide();
    emit ended();
}

bool ListWindow::SaveList() {
    QStringList entries;
    for (int i = 0; i < list_->count(); ++i)
        entries.append(list_->item(i)->text());
    // The error is cleared first, so SaveFailureText describes only this attempt.
    saveError_.clear();
    return SaveEntries(dataPath_, entries, &saveError_);
}

QString ListWindow::SaveFailureText() const {
    return QStringLiteral("Cannot save %1: %2")
        .arg(QDir::toNativeSeparators(dataPath_), saveError_);
}

void ListWindow::OpenHelp() {
    platform::OpenWithShell(HelpPageAddress(program_), QString());
}

void ListWindow::PickAndPopMenu() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // The menu pops at the cursor even when nothing is selected, which is why Edit it and Delete
    // it check the row again.
    pickedRow_ = selected.isEmpty() ? -1 : list_->row(selected.first());
    menu_->popup(QCursor::pos());
}

void ListWindow::AddEntry() {
    editing_ = false;
    hide();
    ShowEntryDialog();
}

void ListWindow::EditEntry() {
    if (!IsEntry(pickedRow_))
        return;
    const QString entry = list_->item(pickedRow_)->text();
    EntryDialog& dialog = ShowEntryDialog();
    dialog.SetEntry(SplitAtColon(entry, QStringLiteral("l")),
                    SplitAtColon(entry, QStringLiteral("r")));
    editing_ = true;
    changed_ = true;
    // The persistent index follows the row as rows move. If the user picks row 2, then deletes row
    // 0 from the menu while the dialog is open, the index now points at row 1. If the row itself
    // is deleted, the index becomes invalid.
    editedRow_ = QPersistentModelIndex(list_->model()->index(pickedRow_, 0));
}

void ListWindow::DeleteEntry() {
    if (!IsEntry(pickedRow_))
        return;
    // takeItem hands the item back to the caller, so it is deleted here. Rows below shift up by
    // one, but pickedRow_ stays as it was.
    delete list_->takeItem(pickedRow_);
    changed_ = true;
}

void ListWindow::ClearAll() {
    if (!AskOkCancel(this, QStringLiteral("Tips"), QStringLiteral("Do you want to delete all ?")))
        return;
    // Unlike the other edits, Clear all writes data.txt at once and leaves changed_ untouched. A
    // failed write only shows a message.
    list_->clear();
    if (!SaveList())
        ShowMessage(this, program_.title, SaveFailureText());
}

void ListWindow::DropOnList(const QMimeData* data) {
    const QString text = DroppedText(data);
    hide();
    editing_ = false;
    ShowEntryDialog().SetTarget(text);
}

void ListWindow::ReloadFromFile() {
    LoadListFromFile(dataPath_, list_);
}

void ListWindow::ClearList() {
    // ClearList only clears the list: it does not save and does not set changed_.
    list_->clear();
}

void ListWindow::SaveNow() {
    if (!SaveList())
        ShowMessage(this, program_.title, SaveFailureText());
}

void ListWindow::EntryAccepted(const QString& entry) {
    // An edited entry that is no longer in the list (deleted while the dialog was open)
    // comes back as a new entry rather than overwriting another one.
    if (editing_ && editedRow_.isValid()) {
        // The row is read from the persistent index, not from pickedRow_, so OK replaces the
        // edited entry wherever it now sits.
        list_->item(editedRow_.row())->setText(entry);
    } else {
        // New entries go to the top, so the newest entry is listed first.
        list_->insertItem(0, entry);
    }
    // The dialog is unloaded only after editedRow_ has been used, because unloading resets it.
    UnloadEntryDialog();
    show();
    raise();
    activateWindow();
    editing_ = false;
    changed_ = true;
}

void ListWindow::EntryDialogClosed() {
    UnloadEntryDialog();
    show();
    raise();
    activateWindow();
}

EntryDialog& ListWindow::ShowEntryDialog() {
    // An open dialog is reused with its current text and position. It is centred only when it is
    // created.
    if (!entryDialog_) {
        entryDialog_ = new EntryDialog(*this);
        ui::CentreOnScreen(entryDialog_);
    }
    entryDialog_->show();
    entryDialog_->raise();
    entryDialog_->activateWindow();
    return *entryDialog_;
}

void ListWindow::UnloadEntryDialog() {
    if (!entryDialog_)
        return;
    EntryDialog* dialog = entryDialog_;
    // entryDialog_ is nulled first, so ActiveEntryDialog returns null at once and a second unload
    // does nothing.
    entryDialog_ = nullptr;
    editedRow_ = QPersistentModelIndex();
    dialog->hide();
    // Its click handler may still be running.
    dialog->deleteLater();
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Every key other than Esc passes on to the control that has the focus. Esc is
            // consumed after ending.
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
                return false;
            End();
            return true;
        case QEvent::MouseButtonRelease:
            // The selection is already updated by the press, so on release selectedItems shows the
            // row just clicked. Returning false lets the list handle the release as well.
            if (watched == list_->viewport() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                PickAndPopMenu();
            }
            return false;
        default:
            if (watched != list_->viewport())
                return false;
            // Everything else that reaches the viewport, drag and drop events included, goes
            // through FilterDrop, with CanDrop deciding whether a drag is accepted.
            return ui::FilterDrop(event, CanDrop,
                                  [this](const QMimeData* data) { DropOnList(data); });
    }
}

void ListWindow::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
}

void ListWindow::closeEvent(QCloseEvent* event) {
    // The close is ignored, so End alone decides whether to save, to stay open after a cancelled
    // failed save, or to hide and emit ended().
    event->ignore();
    End();
}

}  // namespace keywordlist
