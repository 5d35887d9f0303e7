#pragma once
// A deleted strip gives up the effect blocks that served it: the variation
// block on its channel goes to part Off with its default type ("Delay
// LCR2"), an insertion block on its channel to part Off and "Through". Each
// change runs through the block's controller, as its menus would, so the
// messages go out live and the song is marked changed once per block. The
// model's variation and insertion editors all close, released or not.
#include "core/SongDocument.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"

#include <vector>

namespace vlx {

struct ReleasedEffectBlocks {
    bool Variation = false;
    std::vector<int> Insertions;   // block numbers
    bool any() const { return Variation || !Insertions.empty(); }
};

// The blocks of `d` in `rec` whose part is MIDI channel `channel` (0..15),
// the variation also after "No Effect" switched its part message off; a
// variation connected as a system effect serves no channel. Their editors
// show the new state (effectsChanged); then the editor of every variation
// and insertion block of the model is hidden (effectBlockShown). Only the
// Yamaha arranger models (the XG family) have such blocks: nothing for the others.
ReleasedEffectBlocks ReleaseEffectBlocksOfChannel(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                                  int channel, IEffectOutput* out);

}  // namespace vlx
