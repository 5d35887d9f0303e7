#include "effects/MotifVoiceInsertion.h"

#include "effects/BlockController.h"
#include "effects/EffectState.h"

namespace vlx {

namespace {

BlockController* partInsertion(EffectState& state, SongDocument& doc, int code, int part, int slot)
{
    if (part < 0 || part > 15 || slot < 0 || slot > 1) return nullptr;
    const EffectModelDescriptor* d = EffectDescriptor(code);
    if (!d || !d->Row || !d->Row->Motif) return nullptr;
    BlockController* c = state.blockController(doc, code, EffectBlockId::Insertion, 2 * part + slot);
    return c && c->motifInsertion() ? c : nullptr;
}

}  // namespace

bool ShowMotifVoiceInsertion(EffectState& state, SongDocument& doc, int code, int part, int slot,
                             const MotifVoiceInsertion& voice)
{
    BlockController* c = partInsertion(state, doc, code, part, slot);
    return c && c->ShowVoice(voice);
}

bool ChooseMotifPartVoice(ModelEffectRecords& rec, MotifInsertState& rack, SongDocument& doc,
                          const EffectModelDescriptor& d, int part, const MotifVoiceChoice& voice)
{
    if (part < 0 || part > 15 || !d.Row || !d.Row->Motif) return false;
    TMotifInsertRecord& first = rack.Inserts[size_t(2 * part)];
    // Before the rack's effect track is built its templates are not there.
    if (!first.DSPData.FxType) return false;
    BlockController& a = rec.blockController(doc, d, EffectBlockId::Insertion, 2 * part);
    BlockController& b = rec.blockController(doc, d, EffectBlockId::Insertion, 2 * part + 1);
    if (!a.motifInsertion() || !b.motifInsertion()) return false;
    TemplateEdit::Operation op(a.edit());
    const uint8_t c = uint8_t(voice.Connection);
    rack.Connection[size_t(2 * part)] = c;
    rack.Connection[size_t(2 * part + 1)] = c;
    // The part plays the voice's connection: its event goes off with the value kept.
    if (const PtrMidiEvent conn = first.ConnectType) {
        const QByteArray msg = TemplateMessage(conn->Meta, a.edit().layout(), c, false);
        if (!msg.isEmpty()) a.edit().write(conn, msg, false, TemplateOn(conn));
    }
    for (int slot = 0; slot < 2; ++slot) {
        BlockController& ctl = slot == 0 ? a : b;
        const MotifVoiceInsertion& v = slot == 0 ? voice.A : voice.B;
        TMotifXSInsertData& data = rack.Inserts[size_t(2 * part + slot)].DSPData;
        const EffectCatalogueView* types = ctl.view();
        const bool known = v.FxIndex >= 0 && v.FxIndex <= MotifVoiceInsertion::kThru && types;
        data.MSB = known ? types->GetFxMSB(v.FxIndex) : 0;
        data.LSB = known ? types->GetFxLSB(v.FxIndex) : 0;
        ctl.ShowVoice(v);
    }
    return true;
}

bool LoadMotifInsertionWithVoice(EffectState& state, SongDocument& doc, int code, int part, int slot,
                                 const MotifVoiceInsertion& voice)
{
    BlockController* c = partInsertion(state, doc, code, part, slot);
    return c && c->LoadWithVoice(voice);
}

}  // namespace vlx
