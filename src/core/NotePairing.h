#pragma once
// Note pairing: links every note-off of an event list to the note-on it ends
// (NoteOnEvent) and that note-on to it (NoteOffEvent). Editors, tools and the
// checks find a note's end only through these links.
#include "core/MidiEvent.h"
#include "core/TickSpan.h"

namespace vlx {

// Pairs the notes of the list that starts at `FirstEvent`, per channel and key
// first-in first-out: the oldest open note-on is ended by the next note-off.
// The last event of the list (its end of track) is not examined. A note-off
// with no open note-on becomes an inert placeholder (status FF, meta type 1,
// data length 0), which is neither played nor saved. A note-on left open at
// the end has its NoteOffEvent cleared, so no link survives to an event that
// may have been freed.
//
// Any number of notes of one key may be open at once: the walk never stops
// half-way, so a long run of repeated note-ons is paired in full. Returns
// false only for an empty list.
//
// With `relinked` given, the ticks of every note-on whose note-off link
// changed (and of its new note-off) and of every note-off made a
// placeholder are added to it.
bool SetNoteOnOffPointers(PtrMidiEvent FirstEvent, TickSpan* relinked = nullptr);

// The same pairing without turning unmatched note-offs into placeholders:
// their NoteOnEvent is cleared instead. For repairs that must re-pair a list
// without changing its events.
void RepairNoteLinks(PtrMidiEvent FirstEvent);

}  // namespace vlx
