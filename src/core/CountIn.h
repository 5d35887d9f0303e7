#pragma once
// Count-in detection: a run of equally spaced clicks of one note at the start
// of a channel, found while the reader builds the song.
#include "core/Song.h"

namespace vlx {

// Resets every channel's record once the song's end tick is known.
void ResetCountIns(Song& song);
// Offers a stored note-on (velocity above 0, tick 5 or later) of `channel`,
// stored into `track`.
void CollectCountInNote(Song& song, int channel, PtrMidiEvent ev, int track);
// Finds each channel's count-in and first note, the song's first note and the
// channel whose count-in counts.
void DetectCountIns(Song& song);

}  // namespace vlx
