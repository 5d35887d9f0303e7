#include "app/MotifSyncSteps.h"

#include "effects/BlockController.h"
#include "effects/EffectState.h"
#include "effects/MotifVoiceInsertion.h"
#include "effects/TemplateEdit.h"

namespace vlx {

MotifPartVoice MotifLookupVoices::VoiceOf(int, int msb, int lsb, int program, bool drums)
{
    const MotifPartInserts in = m_lookup.voiceInserts(msb, lsb, program, drums);
    MotifPartVoice v;
    const MotifSlotSetting* slotOf[2] = {&in.A, &in.B};
    for (size_t k = 0; k < 2; ++k) {
        v.FxIndex[k] = slotOf[k]->Type;
        v.Preset[k] = slotOf[k]->Preset;
        v.Values[k] = slotOf[k]->Values;
    }
    v.Connection = in.Connection;
    v.HasProgram = true;
    return v;
}

std::pair<int, int> MotifInsertionEditors::TypeBytes(int fxIndex) const
{
    // Every part's editors share one table: part 0's A reads it.
    BlockController* c = m_state.blockController(m_doc, m_code, EffectBlockId::Insertion, 0);
    const YamahaEffectType* t = c && c->view() ? c->view()->row(fxIndex) : nullptr;
    return t ? std::pair<int, int>{t->MSB, t->LSB} : std::pair<int, int>{0, 0};
}

MotifInsertionShown MotifInsertionEditors::Load(int part, bool b, const MotifPartVoice& voice)
{
    MotifInsertionShown shown;
    BlockController* c = m_state.blockController(m_doc, m_code, EffectBlockId::Insertion, 2 * part + (b ? 1 : 0));
    if (!c || !c->motifInsertion()) return shown;
    const size_t k = b ? 1 : 0;
    MotifVoiceInsertion v;
    v.FxIndex = voice.FxIndex[k];
    v.Preset = voice.Preset[k];
    v.Values = voice.Values[k];
    ScopedEffectOutput silent(c->edit(), nullptr);
    if (!LoadMotifInsertionWithVoice(m_state, m_doc, m_code, part, b ? 1 : 0, v)) return shown;
    shown.Known = c->loadedKnownType();
    // A type the table lacks leaves the editor on the reset's "Thru".
    shown.Tag = c->rowName();
    return shown;
}

MotifMasterEffectShown MotifMasterEffectEditor::Load(bool applySlot, IEffectSlotStore* store)
{
    MotifMasterEffectShown shown;
    shown.Tag = QStringLiteral("Master FX");
    BlockController* c = m_state.blockController(m_doc, m_code, EffectBlockId::MasterEffect);
    if (!c || !c->view()) return shown;
    c->setGerman(m_german);
    IEffectOutput* const live = c->edit().output();
    ScopedEffectOutput silent(c->edit(), nullptr);
    const EffectModelDescriptor* d = EffectDescriptor(m_code);
    const TypMidiEvent* type = d && d->Row ? m_state.of(d->Row->Id).Motif.MasterFX.FxType : nullptr;
    const int msb = TemplateDataByte(type, c->layout());
    const int lsb = TemplateDataByte(type, c->layout(), 1);
    const bool known = msb >= 0 && lsb >= 0 && msb <= 0x7F && lsb <= 0x7F && c->view()->GetFxIndex(msb, lsb) >= 0;
    if (known) {
        c->LoadFromTrack();
    } else {
        // A type the table lacks: the window shows the multi-band
        // compressor switched off; the song keeps its events.
        TemplateEdit::Operation op(c->edit());
        const bool was = c->SettingValues;
        c->SettingValues = true;
        c->ActiveParameter = 1;
        // Its multi-band compressor: row 7 of the ES table, 3 of the XF and XS one.
        c->ShowRow(d && d->Row && d->Row->Rack == MotifRack::None ? 7 : 3);
        c->SettingValues = was;
        // The switch then goes off as a move of the user's would put it:
        // written off, so that the song does not go on switching on an
        // effect the window shows switched off. A switch that already
        // stands at off while the song's message switches it on is written
        // all the same. Being an edit, it goes to the keyboard when the
        // output is live, so that the keyboard turns the effect off too.
        const TypMidiEvent* onOff = d && d->Row ? m_state.of(d->Row->Id).Motif.MasterFX.FxOnOff : nullptr;
        const ScopedEffectOutput sends(c->edit(), live);
        if (!c->SetValue(17, 0) && TemplateOn(onOff) && TemplateDataByte(onOff, c->layout()) > 0) c->RewriteValue(17);
    }
    shown.On = known && c->button().On;
    if (!c->rowName().isEmpty()) shown.Tag = c->rowName();
    // Only a slot that is stored (the window's "set" item enabled) is applied.
    if (applySlot && store && c->hasUserSlot() &&
        !store->ReadStr(c->slotKey(), c->slotValueName(), QString()).isEmpty()) {
        // Without a question, and sent as a user's own recall is.
        const ScopedEffectOutput asUser(c->edit(), live);
        shown.SlotApplied = c->ApplySlot(*store, false).Applied;
        // A setting taken whole lights the button, also where it equals the
        // defaults. One refused part-way keeps the type, preset and switch it
        // brought in the events, yet the block counts as untouched: off.
        shown.On = shown.SlotApplied;
        if (!c->rowName().isEmpty()) shown.Tag = c->rowName();
    }
    return shown;
}

MotifSyncSteps::MotifSyncSteps(EffectState& state, SongDocument& doc, int code, bool german,
                               const QString& shippedDir, const QString& userDir)
    : Insertions(state, doc, code), MasterEffect(state, doc, code, german)
{
    if (const std::optional<MotifModel> m = motifModelOfCode(code)) {
        Lookup = MotifVoiceInserts::create(*m, shippedDir, userDir);
        if (Lookup) Voices = std::make_unique<MotifLookupVoices>(*Lookup);
    }
}

}  // namespace vlx
