#pragma once
// A bank select and program change for a strip that plays notes but has
// none of its own, so that its sound can then be chosen in the browsers.
#include "core/SongDocument.h"

#include <array>

namespace vlx {

class ISoundNameProvider;

struct InsertPatchResult {
    int Track = -1;  // the track that got the events; -1: nothing was inserted
    // Bank select MSB, LSB and the program change, as inserted.
    std::array<PtrMidiEvent, 3> Events{};
};

// Inserts bank select MSB 0 at P - 4, LSB 0 at P - 2 and program 0 at P, with
// P = `patchPosition` + 4 x `strip`, into the strip's track: track 0 of a
// format 0 song, else the first track holding the strip's events (none:
// nothing happens). Each event follows the events already on its tick; none
// goes before tick 0 or behind the track's end (a track ending earlier is
// lengthened to the program change). Where the strip's first note (in the
// order the keyboard gets the song) stands at P or earlier, the three go
// directly ahead of that note instead, at its tick and in its track, so
// that the note plays on the new sound. The events become the strip's current
// (and, where it had none, first) bank selects and program; their times are
// taken from the tempo map. One song edit: the song is marked changed and
// the player resyncs; nothing is sent. The strip's channel-state notice
// follows, so that every view naming its sound shows the new one.
InsertPatchResult InsertPatch(SongDocument& doc, int strip, int patchPosition);

// The strip menu's "Insert program change", as the sound window and smftool
// give it: InsertPatch, then the strip's name asked of the model `soundSetCode`
// (the strip's route's), as every view naming the strip asks it. That query
// writes the model's automatic bank repair into the new events where the
// converter is on: the Pa4X's General MIDI sounds at bank 121/0, General
// MIDI without bank selects (they stay in the song switched off).
InsertPatchResult InsertStripPatch(SongDocument& doc, ISoundNameProvider& names, int strip, int patchPosition,
                                   int soundSetCode);

}  // namespace vlx
