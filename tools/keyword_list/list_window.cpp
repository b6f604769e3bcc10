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

Form1::Form1(const KeywordProgram& program, const QString& dataPath)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      program_(program),
      dataPath_(dataPath) {
    setWindowTitle(program_.title);
    setFixedSize(ui::Twips(7695), ui::Twips(5580));
    ui::PaintWidget(this, kWindowColour, Qt::white);
    BuildControls();

    dragSurfaces_ = new DragSurfaces(this);
    dragSurfaces_->add(pmenu, false);
    dragSurfaces_->add(title, true);

    // Key preview: Esc reaches the window whatever control has the focus. The menu, made
    // afterwards, keeps its own keys: Esc there closes only the menu.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    BuildMenu();
}

Form1::~Form1() {
    delete form2_;
}

void Form1::BuildControls() {
    pmenu = new QWidget(this);
    pmenu->setGeometry(TwipsRect(0, 0, 7695, 450));
    ui::PaintWidget(pmenu, kWindowColour, Qt::white);

    title = new QLabel(program_.title, pmenu);
    title->setGeometry(TwipsRect(150, 60, 3000, 330));
    title->setFont(ui::YaheiFont(11, true));

    Image1 = new ClickLabel(pmenu);
    Image1->setGeometry(TwipsRect(6870, 75, 300, 300));
    Image1->setPixmap(HelpPicture(Image1->width()));
    Image1->setToolTip(QStringLiteral("Help"));
    connect(Image1, &ClickLabel::clicked, this, &Form1::Image1_Click);

    Image3 = new ClickLabel(pmenu);
    Image3->setGeometry(TwipsRect(7275, 75, 300, 300));
    Image3->setPixmap(ui::ClosePicture(Image3->width()));
    connect(Image3, &ClickLabel::clicked, this, &Form1::Image3_Click);

    List1 = new QListWidget(this);
    List1->setGeometry(TwipsRect(120, 480, 7455, 4980));
    List1->setFont(ui::ConsolasFont(10.5, false));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setAcceptDrops(true);
    List1->viewport()->setAcceptDrops(true);
    ui::PaintWidget(List1, kListColour, Qt::black);
    List1->viewport()->installEventFilter(this);

    // Outside the window's area: never seen, reached only with Tab.
    const QString captions[] = {QStringLiteral("载入"), QStringLiteral("清空"),
                                QStringLiteral("保存"), QStringLiteral("Command4")};
    QPushButton** buttons[] = {&Command1, &Command2, &Command3, &Command4};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = new QPushButton(captions[i], this);
        (*buttons[i])->setGeometry(TwipsRect(8000 + i * 1200, 600, 1095, 375));
    }
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
}

void Form1::BuildMenu() {
    list2you = new QMenu(QStringLiteral("右键菜单"), this);
    addone = list2you->addAction(QStringLiteral("Add one"), this, &Form1::addone_Click);
    editit = list2you->addAction(QStringLiteral("Edit it"), this, &Form1::editit_Click);
    del = list2you->addAction(QStringLiteral("Delete it"), this, &Form1::del_Click);
    clearall = list2you->addAction(QStringLiteral("Clear all"), this, &Form1::clearall_Click);
    addone->setObjectName(QStringLiteral("addone"));
    editit->setObjectName(QStringLiteral("editit"));
    del->setObjectName(QStringLiteral("del"));
    clearall->setObjectName(QStringLiteral("clearall"));
}

void Form1::Start() {
    ui::CentreOnScreen(this);
    show();
    raise();
    activateWindow();
    for (const QString& line : EntryLines(dataPath_))
        List1->addItem(line);
}

Form2* Form1::EntryDialog() const {
    return form2_;
}

bool Form1::IsEntry(int index) const {
    return index >= 0 && index < List1->count();
}

void Form1::Image3_Click() {
    if (ending_)
        return;
    if (datachanged == 1) {
        while (!ConfigSave()) {
            const FailedSaveChoice choice =
                AskAfterFailedSave(this, program_.title, SaveFailureText());
            if (choice == FailedSaveChoice::Cancel)
                return;
            if (choice == FailedSaveChoice::Discard)
                break;
        }
    }
    ending_ = true;
    UnloadEntryDialog();
    hide();
    emit ended();
}

bool Form1::ConfigSave() {
    QStringList entries;
    for (int i = 0; i < List1->count(); ++i)
        entries.append(List1->item(i)->text());
    saveError_.clear();
    return SaveEntries(dataPath_, entries, &saveError_);
}

QString Form1::SaveFailureText() const {
    return QStringLiteral("Cannot save %1: %2")
        .arg(QDir::toNativeSeparators(dataPath_), saveError_);
}

void Form1::Image1_Click() {
    platform::OpenWithShell(HelpPageAddress(program_), QString());
}

void Form1::List1_MouseUp() {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    pickindex = selected.isEmpty() ? -1 : List1->row(selected.first());
    list2you->popup(QCursor::pos());
}

void Form1::addone_Click() {
    editflag = 0;
    hide();
    ShowEntryDialog();
}

void Form1::editit_Click() {
    if (!IsEntry(pickindex))
        return;
    const QString entry = List1->item(pickindex)->text();
    Form2& dialog = ShowEntryDialog();
    dialog.Text1->setText(SplitAtColon(entry, QStringLiteral("l")));
    dialog.Text2->setText(SplitAtColon(entry, QStringLiteral("r")));
    editflag = 1;
    datachanged = 1;
    editedRow_ = QPersistentModelIndex(List1->model()->index(pickindex, 0));
}

void Form1::del_Click() {
    if (!IsEntry(pickindex))
        return;
    delete List1->takeItem(pickindex);
    datachanged = 1;
}

void Form1::clearall_Click() {
    if (!AskOkCancel(this, QStringLiteral("Tips"), QStringLiteral("Do you want to delete all ?")))
        return;
    List1->clear();
    if (!ConfigSave())
        ShowMessage(this, program_.title, SaveFailureText());
}

void Form1::List1_OLEDragDrop(const QMimeData* data) {
    const QString text = DroppedText(data);
    hide();
    editflag = 0;
    ShowEntryDialog().Text2->setText(text);
}

void Form1::Command1_Click() {
    LoadListFromFile(dataPath_, List1);
}

void Form1::Command2_Click() {
    List1->clear();
}

void Form1::Command3_Click() {
    if (!ConfigSave())
        ShowMessage(this, program_.title, SaveFailureText());
}

void Form1::Command4_Click() {}

void Form1::EntryAccepted(const QString& entry) {
    // An edited entry that is no longer in the list (deleted while the dialog was open)
    // comes back as a new entry rather than overwriting another one.
    if (editflag == 1 && editedRow_.isValid()) {
        List1->item(editedRow_.row())->setText(entry);
    } else {
        List1->insertItem(0, entry);
    }
    UnloadEntryDialog();
    show();
    raise();
    activateWindow();
    editflag = 0;
    datachanged = 1;
}

void Form1::EntryDialogClosed() {
    UnloadEntryDialog();
    show();
    raise();
    activateWindow();
}

Form2& Form1::ShowEntryDialog() {
    if (!form2_) {
        form2_ = new Form2(*this);
        ui::CentreOnScreen(form2_);
    }
    form2_->show();
    form2_->raise();
    form2_->activateWindow();
    return *form2_;
}

void Form1::UnloadEntryDialog() {
    if (!form2_)
        return;
    Form2* dialog = form2_;
    form2_ = nullptr;
    editedRow_ = QPersistentModelIndex();
    dialog->hide();
    // Its click handler may still be running.
    dialog->deleteLater();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
                return false;
            Image3_Click();
            return true;
        case QEvent::MouseButtonRelease:
            if (watched == List1->viewport() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                List1_MouseUp();
            }
            return false;
        default:
            if (watched != List1->viewport())
                return false;
            return ui::FilterDrop(event, CanDrop,
                                  [this](const QMimeData* data) { List1_OLEDragDrop(data); });
    }
}

void Form1::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    event->ignore();
    Image3_Click();
}

}  // namespace keywordlist
