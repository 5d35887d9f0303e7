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
// The same for a kit given by its bank select and program, which need not be
// the channel's own yet (a kit a browser auditions before OK).
QString ReadKitDrumNames(Song& song, int channel, int code, const SoundNameProvider& names,
                         const DrumNameSettings& s, int8_t msb, int8_t lsb, int8_t program);

}  // namespace vlx
