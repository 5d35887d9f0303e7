#pragma once
// The list editor's grid as a Qt item model over the row array the listing
// built: rows are held as texts once, the view asks only for what it paints.
#include "editors/listedit/EventListRows.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace vlx {

class TEventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TEventListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces every row (row i of the model is list row i + 1).
    void setRows(std::vector<ListRow> rows);
    std::vector<ListRow>& rows() { return fRows; }
    void rowChanged(int listRow);
    // Puts `row` in as list row `listRow`; the rows from there on move one down
    // (and a selection on them with them).
    void insertListRow(int listRow, ListRow row);
    void setGerman(bool german);

    // Which cells may be edited, and what runs when an edited text is set.
    std::function<bool(int listRow, int column)> editable;
    std::function<void(int listRow, int column)> cellEdited;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    std::vector<ListRow> fRows;
    bool fGerman = false;
};

}  // namespace vlx
