#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

// A list box: rows of text in order, at most one of them selected. The rows live in a
// plain list behind a view that lays out rows of one height, so a list of 100,000 rows is
// replaced in one step without an item object per row.
class ListBox : public QListView {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    int ListCount() const { return static_cast<int>(model_.rows().size()); }
    // Row `index`; "" outside the list.
    QString List(int index) const;
    const QStringList& Rows() const { return model_.rows(); }

    void AddItem(const QString& row);
    void AddItems(const QStringList& rows);
    // Replaces every row at once; no row is selected afterwards.
    void SetRows(const QStringList& rows);
    void Clear() { SetRows({}); }

    // The selected row, or -1 when none is selected.
    int ListIndex() const;
    // Selects row `index` (and makes it current); -1 clears the selection.
    void SetListIndex(int index);

private:
    class RowModel : public QAbstractListModel {
    public:
        int rowCount(const QModelIndex& parent) const override;
        QVariant data(const QModelIndex& index, int role) const override;
        const QStringList& rows() const { return rows_; }
        void setRows(const QStringList& rows);
        void append(const QStringList& rows);

    private:
        QStringList rows_;
    };

    RowModel model_;
};
