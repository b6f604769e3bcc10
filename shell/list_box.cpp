/*
 * Draws and drives a text list by hand on a scroll area: the vertical scroll bar's value is the
 * index of the top row, not a pixel offset, so scrolling always moves by whole rows. All rows
 * share one height taken from the font, so RowAt, painting and the scroll range each work by
 * simple division. A change to the rows, the viewport's size or the font recomputes the scroll
 * range, and a change to the rows or the selection repaints the viewport.
 */
#include "shell/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace shell {

namespace {
constexpr int kTextMargin = 3;
}

ListBox::ListBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One unit of the bar is one row.
    verticalScrollBar()->setSingleStep(1);
}

QString ListBox::List(int index) const {
    if (index < 0 || index >= ListCount())
        return {};
    return rows_.at(index);
}

void ListBox::AddItem(const QString& row) {
    AddItems({row});
}

void ListBox::AddItems(const QStringList& rows) {
    rows_.append(rows);
    UpdateScrollRange();
    viewport()->update();
}

void ListBox::SetRows(const QStringList& rows) {
    rows_ = rows;
    // An old index could name another row, or none, in the new list, so the selection is dropped;
    // ListInstalled selects its row again by text.
    selected_ = -1;
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    viewport()->update();
}

void ListBox::SetListIndex(int index) {
    selected_ = index >= 0 && index < ListCount() ? index : -1;
    if (selected_ >= 0)
        ScrollTo(selected_);
    viewport()->update();
}

int ListBox::RowAt(QPoint point) const {
    if (point.y() < 0)
        return -1;
    // For example, a bar value of 10, a row height of 18 and y 40 give row 10 + 2 = 12; a point
    // below the last row gives -1.
    const int row = verticalScrollBar()->value() + point.y() / RowHeight();
    return row < ListCount() ? row : -1;
}

int ListBox::RowHeight() const {
    // The extra 2 pixels space the rows apart; the minimum of 1 keeps every division by the height
    // from dividing by zero.
    return std::max(1, fontMetrics().height() + 2);
}

int ListBox::RowsInSight() const {
    return std::max(1, viewport()->height() / RowHeight());
}

void ListBox::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(RowsInSight());
    // The maximum is the top row that still fills the viewport: 50 rows with 20 in sight give 0 to
    // 30, and fewer rows than fit give 0, so there is no scrolling.
    bar->setRange(0, std::max(0, ListCount() - RowsInSight()));
}

void ListBox::ScrollTo(int row) {
    QScrollBar* bar = verticalScrollBar();
    // Scrolls as little as possible: a row above the view becomes the top row, and a row below it
    // becomes the bottom row; with 20 in sight and a value of 0, row 25 sets the value to 6,
    // showing rows 6 to 25.
    if (row < bar->value()) {
        bar->setValue(row);
    } else if (row >= bar->value() + RowsInSight()) {
        bar->setValue(row - RowsInSight() + 1);
    }
}

void ListBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
    const int height = RowHeight();
    const int first = verticalScrollBar()->value();
    // The +1 also paints the row cut off at the bottom; an empty list gives -1, so nothing is
    // painted.
    const int last = std::min(ListCount() - 1, first + viewport()->height() / height + 1);
    painter.setFont(font());
    for (int row = first; row <= last; ++row) {
        const QRect rect(0, (row - first) * height, viewport()->width(), height);
        QPalette::ColorRole text = QPalette::Text;
        if (row == selected_) {
            painter.fillRect(rect, colours.color(QPalette::Highlight));
            text = QPalette::HighlightedText;
        }
        painter.setPen(colours.color(text));
        painter.drawText(rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rows_.at(row));
    }
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void ListBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateScrollRange();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // With no rows every key goes on to the owner.
    if (ListCount() == 0) {
        event->ignore();
        return;
    }
    const int last = ListCount() - 1;
    const int from = selected_;
    int to = from;
    switch (event->key()) {
        case Qt::Key_Down:
            // From no selection (-1), Down, Up and Page Up all select row 0.
            to = std::min(last, from + 1);
            break;
        case Qt::Key_Up:
            to = std::max(0, from - 1);
            break;
        case Qt::Key_PageDown:
            // With 20 rows in sight, row 5 goes to row 24, the last row of a page that starts at
            // 5.
            to = std::min(last, std::max(from, 0) + RowsInSight() - 1);
            break;
        case Qt::Key_PageUp:
            to = std::max(0, from - RowsInSight() + 1);
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = last;
            break;
        default:
            event->ignore();
            return;
    }
    SetListIndex(to);
    event->accept();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int row = RowAt(event->position().toPoint());
        if (row >= 0)
            SetListIndex(row);
    }
    // Accepted even for other buttons or a click below the rows, so the press never reaches the
    // parent.
    event->accept();
}

}  // namespace shell
