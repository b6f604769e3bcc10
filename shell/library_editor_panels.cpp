// The library editor's two panels of the launcher window, how one of them replaces the
// launcher panel, and the mouse and drop events of the lists and the code editor.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "shell/launcher_window.h"
#include "shell/list_box.h"
#include "shell/script_editor.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drop_filter.h"

using ui::TwipsRect;

namespace {

QPixmap Blank(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A floppy disk: the Save picture.
QPixmap SavePicture(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = size / 8.0;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), m / 2, m / 2);
    p.setBrush(QColor(64, 64, 64));
    p.drawRect(QRectF(size * 0.3, m, size * 0.4, size * 0.28));
    p.drawRect(QRectF(size * 0.25, size * 0.55, size * 0.5, size * 0.3));
    return pixmap;
}

// A tick: the OK picture.
QPixmap OkPicture(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(size * 0.2, size * 0.55), QPointF(size * 0.42, size * 0.75),
                              QPointF(size * 0.8, size * 0.28)}));
    return pixmap;
}

QLineEdit* TextBox(QWidget* panel, QRect place) {
    auto* box = new QLineEdit(panel);
    box->setGeometry(place);
    box->setFont(ui::ConsolasFont(10.5, false));
    ui::PaintWidget(box, Qt::white, Qt::black);
    return box;
}

QLabel* Caption(const QString& text, QWidget* panel, QRect place) {
    auto* label = new QLabel(text, panel);
    label->setGeometry(place);
    label->setFont(ui::ConsolasFont(10.5, true));
    return label;
}

bool HoldsFiles(const QMimeData* data) {
    if (!data)
        return false;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return true;
    }
    return false;
}

// The lists' right-button releases and `List2`'s double click, and drops on the code
// editor, whose own drop handling (inserting text at the drop point) is replaced.
class EditorEvents : public QObject {
public:
    explicit EditorEvents(frmSet* launcher) : QObject(launcher), launcher_(launcher) {
        for (QWidget* view :
             {launcher->List->viewport(), launcher->List2->viewport(), launcher->Text4->viewport()})
            view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == launcher_->Text4->viewport())
            return CodeEditorEvent(event);
        ListBox* list = watched == launcher_->List->viewport() ? launcher_->List : launcher_->List2;
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            launcher_->List_MouseUp(list);
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && list == launcher_->List2 &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            launcher_->List2_DblClick();
            return true;
        }
        return false;
    }

private:
    bool CodeEditorEvent(QEvent* event) {
        return ui::FilterDrop(event, HoldsFiles, [this](const QMimeData* data) {
            launcher_->Text4_OLEDragDrop(data);
        });
    }

    frmSet* launcher_;
};

}  // namespace

void frmSet::BuildEditorPanels() {
    addeditbox->resize(ui::Twips(12000), ui::Twips(7350));
    Image11->setGeometry(TwipsRect(11640, 15, 300, 300));
    Label6[0] = Caption(QStringLiteral("Name:"), addeditbox, TwipsRect(120, 390, 900, 330));
    Text7 = TextBox(addeditbox, TwipsRect(1050, 360, 10800, 375));
    Label6[1] = Caption(QStringLiteral("Code:"), addeditbox, TwipsRect(120, 870, 900, 330));
    Text4 = new ScriptEditor(addeditbox);
    Text4->setGeometry(TwipsRect(120, 1200, 11760, 5460));
    Text4->setFont(ui::ConsolasFont(10.5, false));
    Text4->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setAcceptDrops(true);
    ui::PaintWidget(Text4, Qt::white, Qt::black);
    Image5 = new ClickLabel(addeditbox);
    Image5->setGeometry(TwipsRect(11400, 6810, 480, 480));
    Image5->setPixmap(SavePicture(Image5->width()));
    Image5->setToolTip(QStringLiteral("Save"));

    editnamebox->resize(ui::Twips(6600), ui::Twips(2955));
    Image9->setGeometry(TwipsRect(6240, 15, 300, 300));
    Text1 = TextBox(editnamebox, TwipsRect(240, 420, 6120, 375));
    Label5 =
        Caption(QStringLiteral("should be renamed"), editnamebox, TwipsRect(240, 930, 6120, 330));
    Text12 = TextBox(editnamebox, TwipsRect(240, 1380, 6120, 375));
    Image10 = new ClickLabel(editnamebox);
    Image10->setGeometry(TwipsRect(3000, 2040, 600, 600));
    Image10->setPixmap(OkPicture(Image10->width()));

    connect(Image5, &ClickLabel::clicked, this, &frmSet::Image5_Click);
    connect(Image10, &ClickLabel::clicked, this, &frmSet::Image10_Click);
    connect(Image11, &ClickLabel::clicked, this, &frmSet::Image11_Click);
    connect(Image9, &ClickLabel::clicked, this, &frmSet::Image9_Click);
    new EditorEvents(this);
}

void frmSet::OpenPanel(QWidget* panel) {
    okbox->hide();
    resize(panel->size());
    panel->show();
    panel->raise();
    (panel == addeditbox ? editnamebox : addeditbox)->hide();
    wincenter();
}

void frmSet::ShowLauncherPanel() {
    // The focus leaves a panel with it: the keyword box takes the keys typed next.
    QWidget* focus = focusWidget();
    const bool focusInPanel =
        focus && (addeditbox->isAncestorOf(focus) || editnamebox->isAncestorOf(focus));
    okbox->show();
    resize(okbox->size());
    addeditbox->hide();
    editnamebox->hide();
    if (focusInPanel)
        Text8->setFocus();
}
