#include "shell/list_box.h"

ListBox::ListBox(QWidget* parent) : QListView(parent) {
    setModel(&model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString ListBox::List(int index) const {
    if (index < 0 || index >= ListCount())
        return {};
    return model_.rows().at(index);
}

void ListBox::AddItem(const QString& row) {
    model_.append({row});
}

void ListBox::AddItems(const QStringList& rows) {
    if (!rows.isEmpty())
        model_.append(rows);
}

void ListBox::SetRows(const QStringList& rows) {
    model_.setRows(rows);
}

int ListBox::ListIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::SetListIndex(int index) {
    if (index < 0 || index >= ListCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(model_.index(index), QItemSelectionModel::ClearAndSelect);
}

int ListBox::RowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ListBox::RowModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    return rows_.at(index.row());
}

void ListBox::RowModel::setRows(const QStringList& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void ListBox::RowModel::append(const QStringList& rows) {
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.append(rows);
    endInsertRows();
}
