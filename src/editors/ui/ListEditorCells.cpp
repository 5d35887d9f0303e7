#include "editors/ui/ListEditorCells.h"

#include "mixer/MixerContext.h"
#include "editors/listedit/CellEdit.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"
#include "playback/MidiPlayer.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>

namespace vlx {

namespace {

// The part of a line editor's text to select once it shows.
const char* const kWordStart = "vlxWordStart";
const char* const kWordLength = "vlxWordLength";

}  // namespace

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
    if (items.isEmpty()) {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // A lyric's editor opens with only its word selected (see eventFilter).
        if (const std::optional<TextSpan> span =
                CellEditorSelection(form.ctx.song, form.fModel->rows()[size_t(row - 1)], column, form.fGerman);
            span && qobject_cast<QLineEdit*>(editor)) {
            editor->setProperty(kWordStart, qlonglong(span->Start));
            editor->setProperty(kWordLength, qlonglong(span->Length));
        }
        return editor;
    }
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setMaxVisibleItems(column == 3 ? 16 : 12);
    // The value can also be typed: what stands in the box when the editor
    // closes is taken, however fast or slowly the keys came. Nothing is
    // completed ("1" would become "127") and nothing typed joins the list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    if (const std::optional<std::pair<int, int>> range = ListNumberRange(items))
        box->setValidator(new QIntValidator(range->first, range->second, box));
    return box;
}

void TEventListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const QString text = index.data().toString();
        const int i = box->findText(text);
        if (i >= 0) box->setCurrentIndex(i);
        box->setEditText(text);
        // A key typed at once replaces the value instead of adding to it.
        if (QLineEdit* line = box->lineEdit()) line->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TEventListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // Only an entry of the list is a value of the cell; a text that names
        // none leaves the cell as it was.
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        const int i = TypedListEntry(items, box->currentText());
        if (i >= 0) model->setData(index, items[i], Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool TEventListDelegate::eventFilter(QObject* object, QEvent* event)
{
    // The view selects a line editor's whole text after it filled it, and
    // shows the editor before it hands it the key that opened it: the part
    // that typing is to replace is selected when the editor shows.
    if (event->type() == QEvent::Show)
        if (auto* line = qobject_cast<QLineEdit*>(object); line && line->property(kWordStart).isValid()) {
            const qsizetype start = line->property(kWordStart).toLongLong();
            const qsizetype length = line->property(kWordLength).toLongLong();
            line->setProperty(kWordStart, QVariant());
            line->setProperty(kWordLength, QVariant());
            if (start + length <= line->text().size()) {
                if (length > 0)
                    line->setSelection(int(start), int(length));
                else
                    line->setCursorPosition(int(start));
            }
        }
    // A message that comes up while a cell is being edited (the warning on a
    // channel's sound selection) takes the keys only while it is shown: the
    // cell's editor stays open under it with what has been typed, and has the
    // keys again once the message is closed, so that Return takes the value
    // and Esc leaves the cell as it was, as the message says.
    if (event->type() == QEvent::FocusOut)
        if (auto* editor = qobject_cast<QWidget*>(object))
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != editor->window())
                return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace vlx
