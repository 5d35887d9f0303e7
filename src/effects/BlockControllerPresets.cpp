// A block controller's presets: the places of the shown type, the preset
// event, and the values each place gives the sliders and references.
#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"

namespace vlx {

// ---- Presets ------------------------------------------------------------------------

PtrMidiEvent BlockController::presetEvent() const
{
    PtrMidiEvent* slot = RecordSlot(m_rec, m_record, m_dsp, EffectRole::Preset);
    return slot ? *slot : nullptr;
}

const EffectPreset* BlockController::presetInForce() const
{
    // Place 0 is what a type choice brings: the type's defaults.
    if (m_preset <= 0 || (m_block != EffectBlockId::Chorus && m_block != EffectBlockId::Reverb)) return nullptr;
    // A preset known by name and number judges by its stand-ins, as on the insertions.
    return m_view ? m_view->preset(m_row, m_preset) : nullptr;
}

bool BlockController::hasPresets() const
{
    if (!m_kind) return false;
    for (const EffectTemplateRow& r : m_kind->Rows)
        if (r.Role == EffectRole::Preset && !r.ImportOnly) return true;
    return false;
}

QString BlockController::presetName() const
{
    const EffectPreset* p = m_view ? m_view->preset(m_row, m_preset) : nullptr;
    return p ? p->Name : QStringLiteral("-");
}

void BlockController::presetOff()
{
    m_preset = 0;
    const PtrMidiEvent e = presetEvent();
    if (!e || SettingValues) return;
    // The keyboard takes the new type's first preset by itself: nothing to send.
    const QByteArray msg = TemplateMessage(e->Meta, m_edit.layout(), 0, false);
    if (!msg.isEmpty() && (msg != e->Meta || e->DLength != 0)) m_edit.write(e, msg, false);
}

void BlockController::applyPreset(const EffectPreset& p)
{
    const YamahaEffectType* t = shownType();
    // A preset known by name and number only leaves the sliders as they are:
    // nothing known to show instead.
    if (!t || !p.Known) return;
    for (int n = 1; n <= 16; ++n)
        if ((n != 10 || showsParameter10()) && t->Params[size_t(n - 1)].used() && m_controls[size_t(n)].Shown)
            apply(n, p.Values[size_t(n - 1)]);
}

int BlockController::heldPreset() const
{
    // Another type's message starts the keyboard at that type's place 0.
    return motifInsertion() && m_row >= 0 && m_row == m_voice.FxIndex ? m_voice.Preset : 0;
}

void BlockController::setReferences(int place)
{
    const YamahaEffectType* t = shownType();
    const EffectPreset* p = m_view ? m_view->preset(m_row, place) : nullptr;
    // The voice's own type and preset: the keyboard holds the voice's values.
    const bool own = m_row >= 0 && m_row == m_voice.FxIndex && place == m_voice.Preset;
    for (int n = 1; n <= 16; ++n) {
        int& r = m_reference[size_t(n)];
        if (own) r = m_voice.Values[size_t(n - 1)];
        else if (p) r = p->Values[size_t(n - 1)];
        else r = t ? TemplateEdit::bound(t->Params[size_t(n - 1)].Default, t->Params[size_t(n - 1)].Min,
                                         t->Params[size_t(n - 1)].Max)
                   : -1;
    }
}

int BlockController::reference(int n) const
{
    if (n < 1 || n > kMaxControl) return 0;
    if (motifInsertion() && n <= 16) return m_reference[size_t(n)];
    return m_controls[size_t(n)].Default;
}

bool BlockController::SetPreset(int place)
{
    const EffectPreset* p = m_view ? m_view->preset(m_row, place) : nullptr;
    if (!p) return false;
    TemplateEdit::Operation op(m_edit);
    m_preset = place;
    m_edit.Wrote = true;
    if (motifInsertion()) setReferences(place);
    applyPreset(*p);
    refreshButton();
    return true;
}

bool BlockController::ChoosePreset(int place)
{
    const EffectPreset* p = m_view ? m_view->preset(m_row, place) : nullptr;
    const PtrMidiEvent e = presetEvent();
    if (!p || !e || e->Meta.size() < 8) return false;
    if (SettingValues) return SetPreset(place);
    TemplateEdit::Operation op(m_edit);
    // The place the keyboard holds already is not kept, but the keyboard
    // hears it: place 0, which a type brings, or on a Motif insertion showing
    // the voice's own type the voice's preset.
    const QByteArray msg = TemplateMessage(e->Meta, m_edit.layout(), place, false);
    m_edit.write(e, msg, place != heldPreset());
    m_edit.send(msg);
    if (m_b->PresetPauseMs > 0 && m_edit.lastSent() && m_edit.output()) m_edit.output()->Pause(m_b->PresetPauseMs);
    m_preset = place;
    if (motifInsertion()) setReferences(place);
    applyPreset(*p);
    // The song keeps the type and the preset number, not the values.
    for (int n = 1; n <= 16; ++n)
        if (const PtrMidiEvent pe = event(n); TemplateOn(pe)) m_edit.write(pe, pe->Meta, false);
    refreshButton();
    // The master effect's button counts every event of the block, the type
    // too while a song keeps it on (its default type included), as after a
    // value edit.
    if (m_block == EffectBlockId::MasterEffect) m_button.On = m_button.On || TemplateOn(event(0));
    return true;
}

}  // namespace vlx
