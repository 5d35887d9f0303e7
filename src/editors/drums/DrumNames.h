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

// What a drum editor window holds of its part's kit: the channel it was
// loaded for, the kit name it read then, and whether the song or the parts
// changed since without the window loading again (a closed window waits for
// its next opening to read the kit).
struct DrumEditorReading {
    int Channel = 16;
    QString KitName;
    bool Stale = true;
};

// The kit the drum part on `strip` plays, as its menu entries name it: the
// name its editor read, while that reading is of this strip and not stale;
// else the kit read afresh, as the editor reads it, from the strip's bank
// select and program on the model of `code` (the drum notes keep their
// names). Empty without a strip (outside 0..15).
QString DrumPartKitName(const Song& song, int strip, int code, const SoundNameProvider& names,
                        const DrumNameSettings& s, const DrumEditorReading* editor);

}  // namespace vlx
