#pragma once
// The list editor's cell editors: a drop-down list where the cell offers
// one (channels, note names, numbers, meta types, keys), into which an entry
// can also be typed, a line otherwise (a lyric's line with only its word
// selected). Opening one records the pending edit of its cell.
#include <QStyledItemDelegate>

namespace vlx {

class TEventListForm;

class TEventListDelegate : public QStyledItemDelegate {
public:
    explicit TEventListDelegate(TEventListForm& form);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TEventListForm& form;
};

}  // namespace vlx
