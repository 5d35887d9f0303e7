#pragma once
// A drum part's kit and note names from the sound set of its route.
#include "core/Song.h"
#include "sounds/DrumKits.h"

namespace vlx {

class SoundNameProvider;

// Names the 128 drum notes of `channel` after the kit its bank select and
// program choose on the model of `code` (`Name` of each drum-note record) and
// returns the kit's name, or the not-found text. A channel outside 0..15
// changes nothing and gives the not-found text.
QString ReadChannelDrumNames(Song& song, int channel, int code, const SoundNameProvider& names,
                             const DrumNameSettings& s);

}  // namespace vlx
