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

bool LoadMotifInsertionWithVoice(EffectState& state, SongDocument& doc, int code, int part, int slot,
                                 const MotifVoiceInsertion& voice)
{
    BlockController* c = partInsertion(state, doc, code, part, slot);
    return c && c->LoadWithVoice(voice);
}

}  // namespace vlx
