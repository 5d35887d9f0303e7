#pragma once
// Each channel's first program change and first control change per
// controller number: the strips' values at the start of the song, changed by
// writing into those very events.
#include "core/Song.h"

#include <cstdint>

namespace vlx {

// Finds the first values in the tracks as they stand (track order, then list
// order; ignored tracks left out), records them in FirstPatches and
// FirstControllers and makes them each strip's current values. The lyric
// prompter's remote-control command on channel 16 (bank select MSB 77 before
// tick 100, then within 20 ticks a bank select LSB and within 40 ticks a
// program change, all in one track) goes into KarvelRemoteCtrl00/32/Patch
// instead; a broken command clears those three. Links found earlier (by the
// load's search) stay while their events are still in the song.
void SetFirstValues(Song& song);

// Puts the recorded first values back into the strips' current program and
// controller values.
void ReadFirstValues(Song& song);

// The time in milliseconds of the channel's next note-on strictly after `now`
// over all tracks (ignored ones too); `songLength` when there is none.
int32_t GetNextNoteOnChannel(const Song& song, int midiChannel, int32_t now, int32_t songLength);

}  // namespace vlx
