#include "effects/ui/VocalDialogs.h"

#include "core/Lang.h"
#include "effects/VocalEditorRules.h"

#include <QComboBox>
#include <QListView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vlx {

namespace {

// The model's vocal harmony editor gives its dialogs no keys of their own.
bool vdPlainKeys(const QString& model)
{
    const VocalEditorBehaviour* b = VocalEditorOf(model, VocalEditor::Harmony);
    return b && b->PlainDialogs;
}

// Enter and Esc that reach such a dialog (no focused button took them) do nothing.
bool vdSwallow(bool plain, QKeyEvent* e)
{
    if (!plain) return false;
    const int k = e->key();
    if (k != Qt::Key_Escape && k != Qt::Key_Return && k != Qt::Key_Enter) return false;
    e->accept();
    return true;
}

}  // namespace

// ---- Slot-save dialog ----------------------------------------------------------------------

VocalSlotDialog::VocalSlotDialog(VocalHarmonyController& vh, IEffectSlotStore& store, bool german,
                                 std::function<void(const QString&)> message, QWidget* parent,
                                 const QString& germanCaption)
    : QDialog(parent), m_vh(vh), m_store(store), m_message(std::move(message))
{
    setObjectName(QStringLiteral("VocalHarmonyUserForm"));
    setWindowTitle(tr2(german, germanCaption.isEmpty() ? QStringLiteral("Vocal Harmony User-Data speichern") : germanCaption,
                       QStringLiteral(" save Vocal Harmony User settings")));
    setFixedSize(350, 100);
    const VocalEditorBehaviour* own = VocalEditorOf(vh.descriptor().Row->Prefix, VocalEditor::SlotDialog);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (own && own->CloseBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    m_plainKeys = vdPlainKeys(vh.descriptor().Row->Prefix);
    auto* index = new QLabel(tr2(german, QStringLiteral("Speicherplatz"), QStringLiteral("User index")), this);
    index->setObjectName(QStringLiteral("L_VHU_Index"));
    index->setGeometry(10, 12, 88, 21);
    m_slot = new QComboBox(this);
    m_slot->setObjectName(QStringLiteral("CB_VHU"));
    m_slot->setGeometry(100, 10, 240, 25);
    for (int n = 1; n <= vh.slotCount(); ++n) m_slot->addItem(vh.SlotCaption(store, n));
    m_slot->setCurrentIndex(-1);
    auto* name = new QLabel(QStringLiteral("Name"), this);
    name->setObjectName(QStringLiteral("L_VHU_Name"));
    name->setGeometry(10, 38, 88, 21);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("E_VHU_Name"));
    m_name->setGeometry(100, 35, 240, 25);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    // Cancel stands left of OK, as in the auto-switch dialog.
    ok->setGeometry(260, 70, 80, 25);
    ok->setDefault(!m_plainKeys);
    auto* cancel = new QPushButton(tr2(german, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    cancel->setGeometry(160, 70, 80, 25);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void VocalSlotDialog::keyPressEvent(QKeyEvent* e)
{
    if (!vdSwallow(m_plainKeys, e)) QDialog::keyPressEvent(e);
}

bool VocalSlotDialog::Ok()
{
    const int slot = m_slot->currentIndex() + 1;
    QString why;
    if (!m_vh.SaveSlot(m_store, slot, m_name->text(), &why)) {
        if (m_message && !why.isEmpty()) m_message(why);
        return false;
    }
    m_stored = slot;
    accept();
    return true;
}

// ---- Auto-switch dialog -----------------------------------------------------------------------

VocalSwitchDialog::VocalSwitchDialog(SongDocument& doc, VocalLoadCopies& loads, bool german, bool songLoaded,
                                     std::function<void(const QString&)> message, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_loads(loads), m_german(german), m_songLoaded(songLoaded), m_message(std::move(message))
{
    setObjectName(QStringLiteral("VocalHarmonyAutoSwitchForm"));
    if (const EffectModelDescriptor* d = EffectDescriptor(loads.ModelCode)) m_plainKeys = vdPlainKeys(d->Row->Prefix);
    setWindowTitle(QStringLiteral("VH Auto Switch"));
    setFixedSize(191, 220);
    m_grid = new QTableWidget(kRows, 2, this);
    m_grid->setObjectName(QStringLiteral("SwitchOnOffGrid"));
    m_grid->setGeometry(10, 10, 171, 170);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Position"), QStringLiteral("Switch")});
    // Only the two columns and the scroll bar: no row numbers.
    m_grid->setColumnWidth(0, 90);
    m_grid->setColumnWidth(1, 60);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setFixedHeight(20);
    m_filling = true;
    for (int r = 0; r < kRows; ++r) {
        setCell(r + 1, 0, QString());
        auto* box = new QComboBox(m_grid);
        box->addItems({QString(), QStringLiteral("Off"), QStringLiteral("On")});
        // The blank item only shows a row without a switch; the list offers "Off" and "On".
        if (auto* list = qobject_cast<QListView*>(box->view())) list->setRowHidden(0, true);
        box->setMaxVisibleItems(2);
        m_grid->setCellWidget(r, 1, box);
        // Every choice ends the switch cell's edit, the item it had included:
        // the list is then built anew.
        connect(box, &QComboBox::activated, this, [this, r](int i) {
            if (!m_filling && i > 0) EditSwitch(r + 1, i == 2);
        });
    }
    int row = 1;
    for (const SwitchRow& s : VocalSwitchRows(doc.song(), loads)) {
        if (row > kRows) break;
        setCell(row, 0, s.Position);
        static_cast<QComboBox*>(m_grid->cellWidget(row - 1, 1))->setCurrentIndex(s.On ? 2 : 1);
        ++row;
    }
    m_filling = false;
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (m_filling || it->column() != 0) return;
        m_editSeen = true;
        EditPosition(it->row() + 1, it->text());
    });
    // An edit that leaves the text as it was changes no item, but it ends
    // all the same: a position not in the song's own form is checked anew.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        const bool seen = m_editSeen;
        m_editSeen = false;
        const QTableWidgetItem* it = m_grid->currentItem();
        if (seen || m_filling || !it || it->column() != 0) return;
        EditPosition(it->row() + 1, it->text());
    });
    auto* cancel = new QPushButton(tr2(german, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    cancel->setGeometry(10, 190, 80, 25);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setGeometry(101, 190, 80, 25);
    // Enter outside a cell's editor is OK, as in every dialog but those
    // that take no keys of their own.
    ok->setDefault(!m_plainKeys);
    if (const EffectModelDescriptor* d = EffectDescriptor(loads.ModelCode)) {
        const VocalEditorBehaviour* b = VocalEditorOf(d->Row->Prefix, VocalEditor::Harmony);
        if (b && b->HandSwitchButtons) {
            ok->setCursor(Qt::PointingHandCursor);
            cancel->setCursor(Qt::PointingHandCursor);
        }
    }
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void VocalSwitchDialog::setCell(int row, int col, const QString& text)
{
    const bool was = m_filling;
    m_filling = true;
    if (col == 0) {
        QTableWidgetItem* it = m_grid->item(row - 1, 0);
        if (!it) m_grid->setItem(row - 1, 0, it = new QTableWidgetItem());
        it->setText(text);
        it->setData(Qt::UserRole, text);   // the text before the next edit
    } else if (auto* box = static_cast<QComboBox*>(m_grid->cellWidget(row - 1, 1))) {
        box->setCurrentIndex(text == QLatin1String("On") ? 2 : text == QLatin1String("Off") ? 1 : 0);
    }
    m_filling = was;
}

QString VocalSwitchDialog::position(int row) const
{
    const QTableWidgetItem* it = m_grid->item(row - 1, 0);
    return it ? it->text().trimmed() : QString();
}

QString VocalSwitchDialog::state(int row) const
{
    auto* box = static_cast<QComboBox*>(m_grid->cellWidget(row - 1, 1));
    return box ? box->currentText() : QString();
}

void VocalSwitchDialog::EditPosition(int row, const QString& typed)
{
    if (row < 1 || row > kRows) return;
    QTableWidgetItem* it = m_grid->item(row - 1, 0);
    const QString before = it->data(Qt::UserRole).toString();
    const QString text = typed.trimmed();
    // Only a text in the form the dialog writes (the ticks' digits + 7
    // characters) is taken as it stands; another one is checked again.
    if (text == before && text.size() == m_doc.song().MTB_Length + 7) return;
    if (text.isEmpty()) {
        // The row drops out of the list.
        setCell(row, 0, QString());
        m_changed = true;
        return;
    }
    if (!m_songLoaded) {
        // Without a song there are no measures to check against: the text
        // stays as typed, and the list is not built from it.
        setCell(row, 0, typed);
        return;
    }
    const Song& song = m_doc.song();
    const SwitchPositionCheck c = NormalizeSwitchPosition(song, text);
    if (c.R != SwitchPositionCheck::Result::Ok) {
        setCell(row, 0, before);
        if (m_message) m_message(SwitchPositionMessage(c, m_german));
        return;
    }
    // An entry goes up to the row below the nearest filled row above it.
    int above = row - 1;
    while (above >= 1 && position(above).isEmpty()) --above;
    const int target = above + 1;
    if (above >= 1) {
        const int64_t a = PackSwitchPosition(song, position(above)), b = PackSwitchPosition(song, c.Text);
        if (a < 0 || b < 0 || b <= a) {
            // In its own row a first position has given the switch its
            // "Off" already; a row moved up gives its new row back empty.
            if (target != row) {
                setCell(target, 0, QString());
                setCell(target, 1, QString());
            } else if (before.isEmpty()) {
                setCell(row, 1, QStringLiteral("Off"));
            }
            setCell(row, 0, before);
            if (m_message && a >= 0 && b >= 0) m_message(SwitchOrderMessage(position(above), m_german));
            return;
        }
    }
    if (target != row) setCell(row, 0, QString());
    setCell(target, 0, c.Text);
    if (before.isEmpty() || target != row) setCell(target, 1, QStringLiteral("Off"));
    m_changed = true;
}

void VocalSwitchDialog::keyPressEvent(QKeyEvent* e)
{
    if (!vdSwallow(m_plainKeys, e)) QDialog::keyPressEvent(e);
}

void VocalSwitchDialog::EditSwitch(int row, bool on)
{
    if (row < 1 || row > kRows) return;
    setCell(row, 1, on ? QStringLiteral("On") : QStringLiteral("Off"));
    m_changed = true;
}

std::vector<SwitchRow> VocalSwitchDialog::rows() const
{
    std::vector<SwitchRow> out;
    for (int r = 1; r <= kRows; ++r) {
        const QString p = position(r), s = state(r);
        if (!p.isEmpty() && !s.isEmpty()) out.push_back({p, s == QLatin1String("On")});
    }
    return out;
}

bool VocalSwitchDialog::Ok()
{
    if (!m_changed) {
        accept();
        return true;
    }
    QString why;
    if (!StoreVocalSwitchRows(m_doc, m_loads, rows(), m_german, &why)) {
        if (m_message) m_message(why);
        return false;
    }
    accept();
    return true;
}

}  // namespace vlx
