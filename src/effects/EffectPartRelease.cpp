#include "effects/EffectPartRelease.h"

#include "effects/BlockController.h"

#include <algorithm>

namespace vlx {

namespace {

bool servesChannel(const TypMidiEvent* part, int channel)
{
    return TemplateOn(part) && TemplateByte(part, 6) == channel;
}

void hide(SongDocument& doc, const EffectModelDescriptor& d, EffectBlockId block, int index = 0)
{
    emit doc.notifier().effectBlockShown(EffectBlockRef{d.code(), block, index}, false);
}

}  // namespace

ReleasedEffectBlocks ReleaseEffectBlocksOfChannel(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                                  int channel, IEffectOutput* out)
{
    ReleasedEffectBlocks r;
    // The Motif models' part insertions belong to their parts, not to a strip's channel.
    if (channel < 0 || channel > 15 || !d.Row || d.Row->Family != EffectHeaderFamily::XG) return r;
    // A system effect serves every part, whichever strip it served before.
    const bool system = TemplateOn(rec.Variation.VarConnection) && TemplateByte(rec.Variation.VarConnection, 6) == 1;
    BlockController* variation =
        system || !rec.Variation.PartNumber ? nullptr : &rec.blockController(doc, d, EffectBlockId::Variation);
    // "No Effect" switches the part message off but keeps the strip the
    // block was given (its part byte): the block still goes with that strip.
    if (variation && (servesChannel(rec.Variation.PartNumber, channel) || variation->partByte() == channel)) {
        BlockController& c = *variation;
        ScopedEffectOutput scope(c.edit(), out);
        c.SetDSPPartNumber(BlockController::kPartOff);
        c.SetDSP(c.rowOfType(c.defaultMsb(), c.defaultLsb()));
        r.Variation = true;
    }
    for (int i = d.Row->InsFirst; i <= d.Row->InsLast && i < int(rec.DSP.size()); ++i) {
        if (i < 0 || !servesChannel(rec.DSP[size_t(i)].PartNumber, channel)) continue;
        BlockController& c = rec.blockController(doc, d, EffectBlockId::Insertion, i);
        ScopedEffectOutput scope(c.edit(), out);
        c.SetDSPPartNumber(BlockController::kPartOff);
        c.Thru();
        r.Insertions.push_back(i);
    }
    // Each editor has shown its block's new state (effectsChanged); now
    // every variation and insertion editor of the model closes, also those
    // whose blocks serve other channels and keep their part and type.
    hide(doc, d, EffectBlockId::Variation);
    for (int i = std::max(d.Row->InsFirst, 0); i <= d.Row->InsLast; ++i) hide(doc, d, EffectBlockId::Insertion, i);
    return r;
}

}  // namespace vlx
