#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

namespace shell {

// A list box: rows of text in order, at most one of them selected. Rows have one height,
// so only the rows in sight are ever measured or painted: a list of 100,000 rows is
// replaced in one step at the cost of copying the list.
//
// The keyboard moves the selection (Up, Down, Page Up, Page Down, Home, End) and a click
// of the left button selects the row under the pointer; other keys go on to the owner.
class ListBox : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    int ListCount() const { return static_cast<int>(rows_.size()); }
    // Row `index`; "" outside the list.
    QString List(int index) const;
    const QStringList& Rows() const { return rows_; }

    void AddItem(const QString& row);
    void AddItems(const QStringList& rows);
    // Replaces every row at once; no row is selected afterwards.
    void SetRows(const QStringList& rows);
    void Clear() { SetRows({}); }

    // The selected row, or -1 when none is selected.
    int ListIndex() const { return selected_; }
    // Selects row `index` and scrolls it into sight; -1 (or any index outside the list)
    // clears the selection.
    void SetListIndex(int index);

    // The row at a point of the viewport, or -1.
    int RowAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int RowHeight() const;
    int RowsInSight() const;
    void UpdateScrollRange();
    void ScrollTo(int row);

    QStringList rows_;
    int selected_ = -1;
};

}  // namespace shell
