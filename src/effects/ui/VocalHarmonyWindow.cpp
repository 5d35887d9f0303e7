#include "effects/ui/VocalHarmonyWindow.h"

#include "controls/ui/CustomTrackBar.h"
#include "core/Lang.h"
#include "effects/VocalExport.h"
#include "effects/ui/VocalDialogs.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace vlx {

VocalHarmonyWindow::VocalHarmonyWindow(VocalEditorSetup setup, QWidget* parent)
    : EffectEditorFrame(parent, setup.Place, setup.PassKey), m_s(std::move(setup))
{
    const QString model = m_s.Descriptor->Row->Prefix;
    if (const VocalEditorBehaviour* b = VocalEditorOf(model, VocalEditor::Harmony)) m_b = *b;
    setObjectName(QStringLiteral("VocalHarmony_") + model);
    buildPanels();
    buildPages();
    buildMenus();
    // Both vocal blocks' notices: the harmony drives the vocal effect too.
    const int code = m_s.Descriptor->code();
    connect(&m_s.Doc->notifier(), &SongNotifier::effectsChanged, this, [this, code](const EffectBlockRef& block) {
        if (block.model != code || (block.kind != EffectBlockId::VocalHarmony && block.kind != EffectBlockId::VocalEffect))
            return;
        if (controller().songsShown() != m_songsSeen) {
            // A song was read: the sync set the controllers; the setup shows first.
            m_songsSeen = controller().songsShown();
            if (controller().HarmonyIndex() >= 0) {
                m_view = View::Setup;
                m_chordalHeight = -1;
            }
            m_thruPage = false;
        }
        ShowController();
    });
    m_songsSeen = controller().songsShown();
    m_chordalSeen = controller().chordalChoices();
    ShowController();
    moveToStart(m_s.Centred, m_s.Left, m_s.Top, m_s.Anchor);
}

VocalHarmonyWindow::~VocalHarmonyWindow() = default;

QString VocalHarmonyWindow::text(const char* german, const char* english) const
{
    return tr2(m_s.German, QString::fromUtf8(german), QString::fromUtf8(english));
}

void VocalHarmonyWindow::BlockChanged()
{
    // A song was read: the sync set the controllers; the setup shows first.
    if (controller().HarmonyIndex() >= 0) {
        m_view = View::Setup;
        m_chordalHeight = -1;
    }
    m_thruPage = false;
    ShowController();
}

void VocalHarmonyWindow::SetShown(bool shown)
{
    showOrHide(shown);
}

void VocalHarmonyWindow::ShowController()
{
    if (m_showing) return;
    m_showing = true;
    const QString name = controller().rowName();
    m_typeName->setText(name.isEmpty() ? QStringLiteral("No Effect") : name);
    layoutView();
    showRows();
    if (m_s.Loads) {
        // Yellow while the song switches the harmony at set positions.
        vocalui::Colour(m_switchCaption, VocalSwitchRows(m_s.Doc->song(), *m_s.Loads).empty() ? vocalui::kSilver
                                                                                                 : vocalui::kYellow);
    }
    m_showing = false;
}

// ---- Handlers ---------------------------------------------------------------------------

void VocalHarmonyWindow::ChooseView(View v)
{
    m_view = v;
    m_chordalHeight = -1;
    // The Overview tab shows a harmony type's overview at its designed
    // height; the key rows reach below it and keep the room they need
    // (at the designed height the key type row would lie under the bottom
    // panel, out of reach).
    const VocalHarmonyPreset* p = controller().preset();
    if (v == View::Overview && p && p->K == VocalHarmonyPreset::Kind::Harmony &&
        controller().chordalRows() != VocalHarmonyController::ChordalRows::Keys)
        m_chordalHeight = 240;
    m_thruPage = true;
    ShowController();
}

void VocalHarmonyWindow::ChooseType(int row)
{
    const VocalHarmonyView* v = controller().view();
    const VocalHarmonyPreset* p = v ? v->row(row) : nullptr;
    if (!p) return;
    controller().ChooseType(row);
    m_thruPage = false;
    // A type's own defaults size the overview; on the setup the size a
    // chordal type gave stays.
    if (m_view != View::Setup) m_chordalHeight = -1;
    // The first type opens on its overview; then the page stays the same
    // kind (Overview, Details, Setup) across types, except that a synth
    // vocoder type has no "Part" page and shows its overview.
    if (m_view == View::None) m_view = View::Overview;
    ShowController();
}

void VocalHarmonyWindow::ChooseMode(int mode)
{
    controller().SetMode(mode);
    ShowController();
}

void VocalHarmonyWindow::ChooseChordalType(int c)
{
    controller().SetChordalType(c);
    ShowController();
}

void VocalHarmonyWindow::ChooseCarrier(int item)
{
    controller().SetCarrier(item);
    ShowController();
}

void VocalHarmonyWindow::CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    if (button != Qt::LeftButton || !(mods & Qt::AltModifier) || !m_b.Export) return;
    const VocalExportResult r =
        VocalExport(controller(), *m_s.Records, m_s.SongPath ? m_s.SongPath() : QString(), m_s.German);
    if (!r.Message.isEmpty() && m_s.Message) m_s.Message(r.Message);
}

void VocalHarmonyWindow::SwitchCaptionClicked()
{
    if (!m_s.Loads || !m_s.Doc) return;
    VocalSwitchDialog d(*m_s.Doc, *m_s.Loads, m_s.German, m_s.SongLoaded && m_s.SongLoaded(), m_s.Message, this);
    if (m_s.RunDialog) m_s.RunDialog(&d);
    else d.exec();
    ShowController();
}

void VocalHarmonyWindow::SaveSlotClicked()
{
    // Nothing to store without the model's effect track.
    if (!m_s.Slots || !controller().hasTrack()) return;
    const VocalEditorBehaviour* own = VocalEditorOf(m_s.Descriptor->Row->Prefix, VocalEditor::SlotDialog);
    VocalSlotDialog d(controller(), *m_s.Slots, m_s.German, m_s.Message, this, own ? own->Caption : QString());
    if (m_s.RunDialog) m_s.RunDialog(&d);
    else d.exec();
    refreshUserMenu();
}

void VocalHarmonyWindow::ApplySlotClicked(int slot)
{
    if (!m_s.Slots) return;
    const VocalSlotResult r = controller().ApplySlot(*m_s.Slots, slot, true, m_s.Ask);
    for (const QString& m : r.Messages)
        if (m_s.Message) m_s.Message(m);
    // An applied slot shows the setup, of a synth vocoder type too.
    if (r.Applied) {
        m_view = View::Setup;
        m_thruPage = false;
    }
    ShowController();
}

void VocalHarmonyWindow::SliderWheel(int row, int wheelDelta)
{
    if (!m_s.SongLoaded || !m_s.SongLoaded() || row < 0 || row >= int(m_rows.size())) return;
    const int n = m_rows[size_t(row)].Control;
    const EffectControlState& c = controller().control(n);
    if (c.Value == EffectControlState::kUnset || !m_rows[size_t(row)].Slider->isEnabled()) return;
    if (wheelDelta > 0 && c.Value >= c.Min + 1) controller().SetValue(n, c.Value - 1);
    if (wheelDelta <= 0 && c.Value <= c.Max - 1) controller().SetValue(n, c.Value + 1);
    ShowController();
}

// ---- Keys and place ------------------------------------------------------------------------

void VocalHarmonyWindow::keyPressEvent(QKeyEvent* e)
{
    // Esc closes; every other key belongs to the program's keyboard, the
    // arrows only where the model's editor hands them on.
    const bool arrow = e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up ||
                       e->key() == Qt::Key_Down;
    if (e->key() == Qt::Key_Escape) hide();
    else if (!arrow || m_b.PassArrows) passKey(e);
    e->accept();
}

// The field menus open at x (in the window) just under the field, wherever
// the window manager's title bar and border put the window.
QPoint VocalHarmonyWindow::menuPoint(const QWidget* field, int x) const
{
    return mapToGlobal(QPoint(x, field->mapTo(this, QPoint()).y() + field->height()));
}

// The x of a control of the type row as designed: inside the middle strip
// that starts right of the 20-pixel side panel.
int VocalHarmonyWindow::designedRowX(const QWidget* w) const { return w->mapTo(this, QPoint()).x() - 20; }

bool VocalHarmonyWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (captionPress(watched, event)) return true;
    if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return QWidget::eventFilter(watched, event);
    if (watched == m_typePanel || watched == m_typeName) {
        // The long type menu opens beside the field's right end.
        m_typeMenu->popup(menuPoint(m_typePanel, designedRowX(m_typePanel) + m_typePanel->width() + m_b.TypeMenuRight));
        return true;
    }
    if (watched == m_user && m_userMenu) {
        // The slot menu opens 4 pixels right of the label's designed x.
        m_userMenu->popup(menuPoint(m_user, designedRowX(m_user) + 4));
        return true;
    }
    if (watched == m_switchCaption) {
        SwitchCaptionClicked();
        return true;
    }
    static const View order[4] = {View::Setup, View::Overview, View::Part, View::Details};
    for (int i = 0; i < 4; ++i)
        if (watched == m_tabs[size_t(i)]) {
            ChooseView(order[i]);
            return true;
        }
    for (Selector& s : m_selectors)
        if (watched == s.Panel || watched == s.Text) {
            if (!s.Panel->isEnabled()) return true;
            // The chordal type menu opens beside the field's right end, as
            // the type menu; the mode menu 4 pixels into its field; the
            // carrier menu, whose field lies on the wide page strip, at the
            // type field's place.
            const int x = s.Menu == m_chordalMenu ? s.Panel->mapTo(this, QPoint()).x() + s.Panel->width() + m_b.ChordalMenuRight
                          : s.Menu == m_carrierMenu ? designedRowX(m_typePanel) + 21
                                                    : s.Panel->mapTo(this, QPoint()).x() + 4;
            if (s.Menu) s.Menu->popup(menuPoint(s.Panel, x));
            else if (s.Click) s.Click();
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlx
