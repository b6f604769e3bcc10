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
    return text.contains(u'\r') || text.contains(u'\n');
}

}  // namespace

Form2::Form2(Form1& list) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), list_(list) {
    setWindowTitle(QStringLiteral("Add"));
    setFixedSize(ui::Twips(6510), ui::Twips(2400));
    ui::PaintWidget(this, kWindowColour, Qt::white);
    BuildControls();

    dragSurfaces_ = new DragSurfaces(this);
    dragSurfaces_->add(this, false);
}

void Form2::BuildControls() {
    title = new QLabel(QStringLiteral("Add"), this);
    title->setGeometry(TwipsRect(150, 45, 2000, 330));
    title->setFont(ui::YaheiFont(11, true));

    Image3 = new ClickLabel(this);
    Image3->setGeometry(TwipsRect(6135, 60, 300, 300));
    Image3->setPixmap(ui::ClosePicture(Image3->width()));
    connect(Image3, &ClickLabel::clicked, this, &Form2::Image3_Click);

    Picture1 = new QWidget(this);
    Picture1->setGeometry(TwipsRect(120, 420, 6270, 1860));
    ui::PaintWidget(Picture1, kPanelColour, Qt::black);

    Label1 = new QLabel(QStringLiteral("keyword"), Picture1);
    Label1->setGeometry(TwipsRect(150, 165, 1000, 330));
    Text1 = new QLineEdit(Picture1);
    Text1->setGeometry(TwipsRect(1200, 120, 4900, 420));

    Label2 = new QLabel(QStringLiteral("URL"), Picture1);
    Label2->setGeometry(TwipsRect(150, 705, 1000, 330));
    Text2 = new QLineEdit(Picture1);
    Text2->setGeometry(TwipsRect(1200, 660, 4900, 420));
    Text2->setAcceptDrops(true);
    Text2->installEventFilter(this);

    for (QLineEdit* box : {Text1, Text2}) {
        box->setFont(ui::ConsolasFont(10.5, false));
        ui::PaintWidget(box, Qt::white, Qt::black);
    }
    for (QLabel* label : {Label1, Label2})
        label->setFont(ui::YaheiFont(10.5, false));

    Label3 = new ClickLabel(QStringLiteral("OK"), Picture1);
    Label3->setGeometry(TwipsRect(2385, 1260, 1500, 435));
    Label3->setFont(ui::YaheiFont(10.5, true));
    Label3->setAlignment(Qt::AlignCenter);
    ui::PaintWidget(Label3, kOkColour, Qt::white);
    connect(Label3, &ClickLabel::clicked, this, &Form2::Label3_Click);
}

QString Form2::CheckEntry() const {
    const KeywordProgram& program = list_.Program();
    if (Text1->text().isEmpty())
        return QStringLiteral("Keyword cannot be empty");
    // Entries are read at their first ":": a keyword holding one would come back cut
    // there, with its rest moved into the target.
    if (Text1->text().contains(u':'))
        return QStringLiteral("Keyword cannot contain \":\"");
    if (HoldsLineBreak(Text1->text()))
        return QStringLiteral("Keyword cannot contain a line break");
    if (Text2->text().isEmpty())
        return program.emptyTargetMessage;
    if (HoldsLineBreak(Text2->text()))
        return program.lineBreakMessage;
    if (program.targetNeedsQuery && !Text2->text().contains(QStringLiteral("{query}")))
        return QStringLiteral("Cannot find \"{query}\" in URL");
    return {};
}

void Form2::Label3_Click() {
    const QString failed = CheckEntry();
    if (!failed.isEmpty()) {
        ShowMessage(this, list_.Program().title, failed);
        return;
    }
    list_.EntryAccepted(Text1->text() + u':' + Text2->text());
}

void Form2::Image3_Click() {
    list_.EntryDialogClosed();
}

void Form2::Text2_OLEDragDrop(const QMimeData* data) {
    Text2->setText(DroppedText(data));
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Text2)
        return false;
    return ui::FilterDrop(event, CanDrop,
                          [this](const QMimeData* data) { Text2_OLEDragDrop(data); });
}

void Form2::showEvent(QShowEvent* event) {
    platform::SkipTaskbar(windowHandle());
    QWidget::showEvent(event);
    Text1->setFocus();
}

void Form2::closeEvent(QCloseEvent* event) {
    event->ignore();
    Image3_Click();
}

}  // namespace keywordlist
