#include "effects/ui/BlockEditorWindow.h"

#include "controls/ui/CustomTrackBar.h"
#include "core/Lang.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace vlx {

bool BlockEditorAvailable(const EffectModelDescriptor& d, EffectBlockId block)
{
    // The controller finds its view the same way.
    return d.Row && TheEffectCatalogue(d.Row->Prefix).findView(d.Row->Prefix, EffectBlockName(block)) != nullptr;
}

BlockEditorWindow::BlockEditorWindow(BlockEditorSetup setup, QWidget* parent)
    : EffectEditorFrame(parent, setup.Place, setup.PassKey), m_s(std::move(setup))
{
    const bool insertion = m_s.Block == EffectBlockId::Insertion;
    m_c = &m_s.Records->blockController(*m_s.Doc, *m_s.Descriptor, m_s.Block, m_s.Dsp);
    m_c->setGerman(m_s.German);
    m_c->DepthsShown = m_s.ShowAllParams;
    // The window's edits go out through its output while it exists.
    m_otherOutput = m_c->edit().setOutput(m_s.Output);
    m_b = BlockEditorBehaviourOf(*m_c);
    if (m_b.NoRowAtStart) m_c->ActiveParameter = 0;
    setObjectName(QStringLiteral("BlockEditor_%1_%2%3")
                      .arg(m_s.Descriptor->Row->Prefix, m_c->blockName(), insertion ? QString::number(m_s.Dsp) : QString()));
    setWindowTitle(QString());
    buildPanels();
    buildPresetRow();
    buildRows();
    buildEffectMenu();
    buildPartMenu();
    buildUserMenu();
    // A new insertion window starts at "Through" with no part, as the block does.
    // It is made before the song is read: nothing of the block is touched
    // until BlockChanged shows what the song holds.
    m_blank = insertion;
    const EffectBlockRef id = m_c->blockRef();
    connect(&m_s.Doc->notifier(), &SongNotifier::effectsChanged, this, [this, id](const EffectBlockRef& block) {
        if (block == id) changed();
    });
    ShowController();

    moveToStart(m_s.Centred, m_s.Left, m_s.Top, m_s.Anchor);
}

BlockEditorWindow::~BlockEditorWindow()
{
    if (m_c && m_c->edit().output() == m_s.Output) m_c->edit().setOutput(m_otherOutput);
    if (m_c) m_c->DepthsShown = false;
}

QString BlockEditorWindow::text(const char* german, const char* english) const
{
    return tr2(m_s.German, QString::fromUtf8(german), QString::fromUtf8(english));
}

// ---- IEffectWindow -------------------------------------------------------------------

void BlockEditorWindow::ResetInsertion(int, bool, const QString& partLabel)
{
    m_blankPart = BlockController::kPartOff;
    if (m_c->motifInsertion() && m_partName && !partLabel.isEmpty()) m_partName->setText(partLabel);
    // The windows are reset before the next song is read, while the blocks
    // still belong to the song on screen (which stays when the open fails):
    // only the window shows "Through" with no part until BlockChanged shows
    // what the new song holds.
    m_c->ActiveParameter = 1;
    m_blank = true;
    m_collapsedAt = -1;
    ShowController();
}

void BlockEditorWindow::InsertionRecordsReset(int thruIndex, bool partOff, const QString& partLabel)
{
    const int part = m_blank ? m_blankPart : m_c->part();
    ResetInsertion(thruIndex, partOff, partLabel);
    m_blankPart = part < 0 ? int(BlockController::kPartOff) : part;
    // A Motif part insertion has no button of its own and serves no browser.
    if (m_s.Descriptor->Row->Family != EffectHeaderFamily::XG || m_c->block() != EffectBlockId::Insertion) return;
    if (m_s.ButtonReset) {
        const ResetButtonState b = InsertionResetButton(*m_c, m_blankPart);
        m_s.ButtonReset(m_c->blockRef(), b.On, b.Hint);
    }
    OfferResetInsertion(*m_c);
}

void BlockEditorWindow::PartChanged()
{
    m_blank = false;
    m_c->LoadFromTrack();
    keys().KeepActiveShown();
    ShowController();
}

void BlockEditorWindow::BlockChanged()
{
    m_blank = false;
    m_c->LoadFromTrack();
    m_c->ActiveParameter = 1;
    keys().KeepActiveShown();
    ShowController();
}

void BlockEditorWindow::SetShown(bool shown)
{
    showOrHide(shown);
}

// ---- IEffectPartMenu ---------------------------------------------------------------------

int BlockEditorWindow::PartMidiIndex() const { return m_c->part() < 0 ? BlockController::kPartOff : m_c->part(); }

void BlockEditorWindow::SetPartItemText(int strip, const QString& text)
{
    if (strip >= 0 && strip < 16 && m_partItems[size_t(strip)]) m_partItems[size_t(strip)]->setText(text);
}

void BlockEditorWindow::SetPartNumberText(const QString& text)
{
    if (m_partName) m_partName->setText(text);
    // The strip's new sound name replaces a label a browser gave the block,
    // so that the next look at the block does not bring back the old one.
    if (!m_c->motifInsertion() && !m_c->givenLabel().isEmpty()) m_c->SetLabel(text, false);
}

void BlockEditorWindow::PickPart(int part)
{
    if (part >= 0 && part < 16) ChoosePartItem(part);
    else if (part == BlockController::kPartOff) ChoosePartItem(BlockController::kItemOff);
    else if (part == BlockController::kPartMic) ChoosePartItem(BlockController::kItemMic);
    else if (part == BlockController::kPartSystem) ChoosePartItem(BlockController::kItemSystem);
}

void BlockEditorWindow::SetActiveParameter(int parameter)
{
    m_c->ActiveParameter = parameter;
    keys().KeepActiveShown();
}

// ---- Handlers --------------------------------------------------------------------------

void BlockEditorWindow::NameLabelPressed(int n)
{
    if (keys().shown(n) || designedRowShown(n)) m_c->ActiveParameter = n;
}

bool BlockEditorWindow::designedRowShown(int n) const
{
    return designed() && n >= 1 && n < kRows && m_sliders[size_t(n)] && !m_sliders[size_t(n)]->isHidden();
}

bool BlockEditorWindow::stepDesignedRow(int n, bool raise)
{
    // Before a type is shown the designed rows have no range of the type's:
    // the slider moves by one within its own, and its change handler does
    // what a drag would (a parameter row only reads its number).
    if (!designedRowShown(n)) return false;
    TCustomTrackBar* s = m_sliders[size_t(n)];
    if (raise ? s->Value() >= s->MaxValue() : s->Value() <= s->MinValue()) return false;
    s->setValue(s->Value() + (raise ? 1 : -1));
    return true;
}

void BlockEditorWindow::ValueDoubleClicked(int n)
{
    if (!keys().shown(n)) return;
    m_c->ResetToDefault(n);
    ShowController();
}

void BlockEditorWindow::CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    if (button != Qt::LeftButton || !(mods & Qt::AltModifier) || !m_c->canExport()) return;
    const BlockExportResult r = m_c->Export(m_s.SongPath ? m_s.SongPath() : QString());
    // A type with nothing to export writes nothing and says nothing.
    if (!r.Refused && !r.Message.isEmpty() && m_s.Message) m_s.Message(r.Message);
}

bool BlockEditorWindow::collapsed() const
{
    return !m_blank && m_collapsedAt >= 0 && m_collapsedAt == m_c->layoutCount();
}

void BlockEditorWindow::ChooseRow(int row)
{
    m_blank = false;
    // The menu's own top-level items ("Through", "No Effect").
    const bool top = std::find(m_topRows.begin(), m_topRows.end(), row) != m_topRows.end();
    const bool apart = top && m_b.ThroughNoEffectApart;
    const int active = m_c->ActiveParameter;
    if (apart) m_c->ChooseThroughOrNoEffect(row);
    else if (!ChooseMenuRow(*m_c, row)) return;
    // They keep only the type (and part) field in sight; the rows come back
    // with the next type the block shows.
    m_collapsedAt = m_b.NoEffectCollapses && top ? m_c->layoutCount() : -1;
    // Written apart from the types, they leave the keys on their row: a
    // parameter row gone with the type moves nothing, Down leads to the pan.
    if (apart) m_c->ActiveParameter = active;
    else keys().KeepActiveShown();
    ShowController();
}

void BlockEditorWindow::ChoosePartItem(int item)
{
    m_blank = false;
    m_c->SetPartItem(item);
    // The part field shows the item's text ("Ch 1 - Piano" once the mixer
    // named the strip); the block's button names the part the same way.
    if (item >= 0 && item < 16 && m_partItems[size_t(item)] && !m_c->motifInsertion() && m_c->part() == item) {
        const QString text = m_partItems[size_t(item)]->text();
        if (text != QStringLiteral("Ch %1").arg(item + 1)) m_c->SetLabel(text);
    }
    keys().KeepActiveShown();
    ShowController();
}

void BlockEditorWindow::SliderWheel(int n, int wheelDelta)
{
    if (!m_s.SongLoaded || !m_s.SongLoaded()) return;
    if (designed()) stepDesignedRow(n, m_b.WheelRaises ? wheelDelta >= 0 : wheelDelta <= 0);
    else keys().Wheel(n, wheelDelta, m_b.WheelRaises);
    ShowController();
}

void BlockEditorWindow::changed()
{
    // Whoever changed the block (this window, the load, the channel
    // exchange, a deleted track): the window shows it.
    m_blank = false;
    if (m_showing) return;
    keys().KeepActiveShown();
    ShowController();
}

// ---- Keys and place -----------------------------------------------------------------------

void BlockEditorWindow::keyPressEvent(QKeyEvent* e)
{
    BlockEditorKeys k = keys();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_b.EscCloses) hide();
        else passKey(e);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool raise = e->key() == Qt::Key_Right;
        if (designed()) stepDesignedRow(m_c->ActiveParameter, raise);
        else k.StepActive(raise ? +1 : -1);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int delta = e->key() == Qt::Key_Up ? -1 : +1;
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        // A type or a preset choice may hide the active row.
        if (steppedByModifier(delta, ctrl, shift)) keys().KeepActiveShown();
        else k.MoveActive(delta);
        break;
    }
    default: passKey(e); break;
    }
    e->accept();
    ShowController();
}

bool BlockEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (captionPress(watched, event)) return true;
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) return QWidget::eventFilter(watched, event);
    if ((watched == m_typePanel || watched == m_typeName) && t == QEvent::MouseButtonPress) {
        Panel_EffectsClick();
        return true;
    }
    if ((watched == m_partPanel || watched == m_partName) && t == QEvent::MouseButtonPress) {
        Panel_PartNumberClick();
        return true;
    }
    if ((watched == m_presetPanel || watched == m_presetName) && t == QEvent::MouseButtonPress) {
        Panel_PresetsClick();
        return true;
    }
    if (watched == m_user && t == QEvent::MouseButtonPress) {
        if (m_userMenu) m_userMenu->popup(m_user->mapToGlobal(QPoint(4, m_user->height())));
        return true;
    }
    const int n = watched->property("blockRow").toInt();
    if (n > 0) {
        const bool value = watched->property("blockValue").toBool();
        if (!value && t == QEvent::MouseButtonPress) NameLabelPressed(n);
        if (value && t == QEvent::MouseButtonDblClick) ValueDoubleClicked(n);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlx
