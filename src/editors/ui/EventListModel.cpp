/*
 * Serves rows of texts to a Qt view and stores edited texts back into them. Callers and the two
 * hooks count rows from 1 while the model counts from 0, so the methods convert at the border. A
 * text changed directly through rows() shows only after rowChanged has told the view.
 */
#include "editors/ui/EventListModel.h"

#include <algorithm>

namespace vlx {

void TEventListModel::setRows(std::vector<ListRow> rows)
{
    beginResetModel();
    fRows = std::move(rows);
    endResetModel();
}

void TEventListModel::rowChanged(int listRow)
{
    // With five rows, list row 5 is model row 4; 0 and 6 are ignored.
    if (listRow >= 1 && listRow <= int(fRows.size()))
        emit dataChanged(index(listRow - 1, 0), index(listRow - 1, kListColumns - 1));
}

void TEventListModel::insertListRow(int listRow, ListRow row)
{
    // With five rows, list row 9 becomes index 5 and is appended, and list row 0 goes to the top.
    const int at = std::clamp(listRow - 1, 0, int(fRows.size()));
    beginInsertRows({}, at, at);
    fRows.insert(fRows.begin() + at, std::move(row));
    endInsertRows();
}

void TEventListModel::setGerman(bool german)
{
    fGerman = german;
    emit headerDataChanged(Qt::Horizontal, 0, kListColumns - 1);
}

int TEventListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }

int TEventListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumns; }

QVariant TEventListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(fRows.size())) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return fRows[size_t(index.row())][size_t(index.column())];
    return {};
}

QVariant TEventListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return ListHeader(section, fGerman);
    return section + 1;
}

Qt::ItemFlags TEventListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without the hook no cell can be edited.
    if (index.isValid() && editable && editable(index.row() + 1, index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool TEventListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(fRows.size())) return false;
    fRows[size_t(index.row())][size_t(index.column())] = value.toString();
    emit dataChanged(index, index);
    // Runs after the text is stored, so the hook can read it from rows().
    if (cellEdited) cellEdited(index.row() + 1, index.column());
    return true;
}

}  // namespace vlx
