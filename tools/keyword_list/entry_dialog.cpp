/*
 * Provides the window for adding or editing one keyword entry: a frameless, fixed-size form with a
 * keyword box, a target box and an OK label, all owned by the list window that creates it. OK runs
 * the checks in CheckEntry in a fixed order, shows only the first failure, and otherwise passes
 * one "keyword:target" line to the list window. Both the close picture and a window-manager close
 * go through Dismiss. The list window then unloads the dialog and shows itself again. Drops on the
 * target box are caught by this dialog's event filter and replace the box's text.
 */
#include "tools/keyword_list/entry_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

#include "platform/window_hints.h"
#include "tools/keyword_list/list_window.h"
#include "tools/keyword_list/message_box.h"
#include "tools/keyword_list/pictures.h"
#include "tools/keyword_list/window_support.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/drop_filter.h"
#include "ui/pictures.h"

using ui::TwipsRect;

namespace keywordlist {
namespace {

const QColor kWindowColour(14, 151, 231);
const QColor kPanelColour(255, 255, 192);
const QColor kOkColour(14, 151, 231);

// A line break (pasted or dropped into a box) would end the entry's line in data.txt: the
// rest would come back as an entry of its own.
bool HoldsLineBreak(const QString& text) {
    // Each character is checked on its own, so a lone "\r" is caught as well as "\n" and "\r\n".
    return text.contains(u'\r') || text.contains(u'\n');
}

}  // namespace

EntryDialog::EntryDialog(ListWindow& list)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), list_(list) {
    setWindowTitle(QStringLiteral("Add"));
    setWindowIcon(ui::ProgramIcon());
    // The size is in twips converted by ui::Twips, and every TwipsRect below uses the same unit,
    // so the layout must be changed in that unit as a whole.
    setFixedSize(ui::Twips(6510), ui::Twips(2400));
    ui::PaintWidget(this, kWindowColour, Qt::white);
    BuildControls();

    dragSurfaces_ = new ui::DragSurfaces(this);
    dragSurfaces_->add(this, false);
}

void EntryDialog::BuildControls() {
    title_ = new QLabel(QStringLiteral("Add"), this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setGeometry(TwipsRect(150, 45, 2000, 330));
    title_->setFont(ui::YaheiFont(11, true));

    closePicture_ = new ui::ClickLabel(this);
    closePicture_->setObjectName(QStringLiteral("closePicture"));
    closePicture_->setGeometry(TwipsRect(6135, 60, 300, 300));
    // The picture is drawn at the label's current width, so setGeometry has to come before it or
    // the picture would be drawn at the label's default size.
    closePicture_->setPixmap(ui::ClosePicture(closePicture_->width()));
    connect(closePicture_, &ui::ClickLabel::clicked, this, &EntryDialog::Dismiss);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("panel"));
    panel_->setGeometry(TwipsRect(120, 420, 6270, 1860));
    ui::PaintWidget(panel_, kPanelColour, Qt::black);

    keywordLabel_ = new QLabel(QStringLiteral("keyword"), panel_);
    keywordLabel_->setObjectName(QStringLiteral("keywordLabel"));
    keywordLabel_->setGeometry(TwipsRect(150, 165, 1000, 330));
    keywordBox_ = new QLineEdit(panel_);
    keywordBox_->setObjectName(QStringLiteral("keywordBox"));
    keywordBox_->setGeometry(TwipsRect(1200, 120, 4900, 420));

    targetLabel_ = new QLabel(QStringLiteral("URL"), panel_);
    targetLabel_->setObjectName(QStringLiteral("targetLabel"));
    targetLabel_->setGeometry(TwipsRect(150, 705, 1000, 330));
    targetBox_ = new QLineEdit(panel_);
    targetBox_->setObjectName(QStringLiteral("targetBox"));
    targetBox_->setGeometry(TwipsRect(1200, 660, 4900, 420));
    // Only the target box takes drops through this dialog. The keyword box has no filter installed
    // and keeps QLineEdit's own drop handling.
    targetBox_->setAcceptDrops(true);
    targetBox_->installEventFilter(this);

    for (QLineEdit* box : {keywordBox_, targetBox_}) {
        box->setFont(ui::ConsolasFont(10.5, false));
        ui::PaintWidget(box, Qt::white, Qt::black);
    }
    for (QLabel* label : {keywordLabel_, targetLabel_})
        label->setFont(ui::YaheiFont(10.5, false));

    // The OK label's click is the only path to Accept. A successful Accept can lead the list
    // window to schedule this dialog's deletion while the click handler is still running.
    okButton_ = new ui::ClickLabel(QStringLiteral("OK"), panel_);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setGeometry(TwipsRect(2385, 1260, 1500, 435));
    okButton_->setFont(ui::YaheiFont(10.5, true));
    okButton_->setAlignment(Qt::AlignCenter);
    ui::PaintWidget(okButton_, kOkColour, Qt::white);
    connect(okButton_, &ui::ClickLabel::clicked, this, &EntryDialog::Accept);
}

void EntryDialog::SetEntry(const QString& keyword, const QString& target) {
    keywordBox_->setText(keyword);
    targetBox_->setText(target);
}

void EntryDialog::SetTarget(const QString& target) {
    targetBox_->setText(target);
}

// The checks stop at the first failure. For example, keyword "a:b" with an empty target reports
// only the colon message. Both target messages come from the program, so the two programs word
// them differently.
QString EntryDialog::CheckEntry() const {
    const KeywordProgram& program = list_.Program();
    if (keywordBox_->text().isEmpty())
        return QStringLiteral("Keyword cannot be empty");
    // Entries are read at their first ":": a keyword holding one would come back cut
    // there, with its rest moved into the target.
    if (keywordBox_->text().contains(u':'))
        return QStringLiteral("Keyword cannot contain \":\"");
    if (HoldsLineBreak(keywordBox_->text()))
        return QStringLiteral("Keyword cannot contain a line break");
    if (targetBox_->text().isEmpty())
        return program.emptyTargetMessage;
    if (HoldsLineBreak(targetBox_->text()))
        return program.lineBreakMessage;
    // This check applies only to programs that set targetNeedsQuery. A target "search?q=" is
    // refused there, and "search?q={query}" passes.
    if (program.targetNeedsQuery && !targetBox_->text().contains(QStringLiteral("{query}")))
        return QStringLiteral("Cannot find \"{query}\" in URL");
    return {};
}

void EntryDialog::Accept() {
    const QString failed = CheckEntry();
    if (!failed.isEmpty()) {
        ShowMessage(this, list_.Program().title, failed);
        return;
    }
    // Keyword "g" with target "x:{query}" gives "g:x:{query}". Because the keyword can hold no
    // ":", its first colon always marks where the keyword ends, even when the target has colons of
    // its own.
    list_.EntryAccepted(keywordBox_->text() + u':' + targetBox_->text());
}

void EntryDialog::Dismiss() {
    list_.EntryDialogClosed();
}

void EntryDialog::DropOnTarget(const QMimeData* data) {
    targetBox_->setText(DroppedText(data));
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != targetBox_)
        return false;
    // Events on any other watched object are never consumed here. FilterDrop takes CanDrop as the
    // test for accepting a drag and calls DropOnTarget with the dropped data.
    return ui::FilterDrop(event, CanDrop, [this](const QMimeData* data) { DropOnTarget(data); });
}

void EntryDialog::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
    // Focus is set after the base show, so each showing, including a reused dialog, starts typing
    // in the keyword box.
    keywordBox_->setFocus();
}

void EntryDialog::closeEvent(QCloseEvent* event) {
    // Qt's default close is ignored so that the list window, through Dismiss, stays the only place
    // that unloads the dialog and shows itself again.
    event->ignore();
    Dismiss();
}

}  // namespace keywordlist
