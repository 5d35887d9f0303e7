#include "effects/EffectPartRelease.h"

#include "effects/BlockController.h"

namespace vlx {

namespace {

bool servesChannel(const TypMidiEvent* part, int channel)
{
    return TemplateOn(part) && TemplateByte(part, 6) == channel;
}

// The block's window has shown the change already (effectsChanged); a
// released block's editor closes.
void hide(SongDocument& doc, const BlockController& c)
{
    emit doc.notifier().effectBlockShown(c.blockRef(), false);
}

}  // namespace

ReleasedEffectBlocks ReleaseEffectBlocksOfChannel(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                                  int channel, IEffectOutput* out)
{
    ReleasedEffectBlocks r;
    if (channel < 0 || channel > 15) return r;
    const bool system = TemplateOn(rec.Variation.VarConnection) && TemplateByte(rec.Variation.VarConnection, 6) == 1;
    if (!system && servesChannel(rec.Variation.PartNumber, channel)) {
        BlockController& c = rec.blockController(doc, d, EffectBlockId::Variation);
        ScopedEffectOutput scope(c.edit(), out);
        c.SetDSPPartNumber(BlockController::kPartOff);
        c.SetDSP(c.rowOfType(c.defaultMsb(), c.defaultLsb()));
        r.Variation = true;
        hide(doc, c);
    }
    for (int i = d.Row->InsFirst; i <= d.Row->InsLast && i < int(rec.DSP.size()); ++i) {
        if (i < 0 || !servesChannel(rec.DSP[size_t(i)].PartNumber, channel)) continue;
        BlockController& c = rec.blockController(doc, d, EffectBlockId::Insertion, i);
        ScopedEffectOutput scope(c.edit(), out);
        c.SetDSPPartNumber(BlockController::kPartOff);
        c.Thru();
        r.Insertions.push_back(i);
        hide(doc, c);
    }
    return r;
}

}  // namespace vlx
