#pragma once
// A strip's controller value written into the song: the channel record, the
// event the strip edits (switched on where it was switched off) and, where
// that event is the channel's first value and an earlier track plays a note
// on its tick ahead of it, the settings that note plays with, or a copy put
// ahead of a note that has none. The mixer's sliders and the sound
// browsers' voice settings write through this one function.
#include "core/Song.h"

#include <cstdint>

namespace vlx {

class SongDocument;

// When the copy ahead of an earlier track's note goes into the song: with
// the write, or only when the writer commits (a sound browser's OK), so that
// a visit ended without OK has no event to take out again.
enum class EarlierNoteCopy : uint8_t { WithTheWrite, AtCommit };

struct StripControllerWritten {
    PtrMidiEvent Event = nullptr;  // the strip's event of the controller (null: none, only the record changed)
    bool SwitchedOn = false;       // that event was switched off and is on now
};

// Strip `strip`, controller `c`, value `v` (0..127), as one song edit. Without
// an event of the controller the song is marked changed only with
// `marksWithoutEvent` (the volume fader).
StripControllerWritten WriteStripController(SongDocument& doc, int strip, int c, int v, EarlierNoteCopy copy,
                                            bool marksWithoutEvent = false);

}  // namespace vlx
