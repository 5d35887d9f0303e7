#include "editors/ui/ListEditorCells.h"

#include "mixer/MixerContext.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"
#include "playback/MidiPlayer.h"

#include <QComboBox>

namespace vlx {

TEventListDelegate::TEventListDelegate(TEventListForm& form) : QStyledItemDelegate(&form), form(form) {}

QWidget* TEventListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row() + 1, column = index.column();
    form.BeginEdit(row, column);
    std::array<int, 3> drums{-1, -1, -1};
    if (form.ctx.Player)
        for (size_t p = 0; p < 3; ++p) drums[p] = form.ctx.Player->DrumParts[p].DrumMidiChannel.load();
    const QStringList items = CellEditorItems(form.ctx.song, form.fModel->rows()[size_t(row - 1)], column, form.ShowingTrack,
                                              form.fGerman, form.ctx.settings.UseGermanChords, drums);
    if (items.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setMaxVisibleItems(column == 3 ? 16 : 12);
    return box;
}

void TEventListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentText(index.data().toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

}  // namespace vlx
