#pragma once
// The status texts of the key editor's top bar: what lies under the pointer
// on the note panel, the focused note and the focused lane event.
#include "core/MidiEvent.h"

#include <QString>

namespace vlx {

class Song;

struct PointerStatusTexts {
    QString Note;      // key name, "-" for none
    QString NoteIdx;   // "(key)", "(-)" for none
    QString Position;  // "Pos " / "On  " and a position text
    QString VeloVal;   // the lane value under the pointer, "-" over the notes
};

// The pointer over the note area at key `key` (-1: no key row there), or over
// the lane (`inLane`) at `laneValue`. The position is the focused note's start
// when a note is focused over the notes, else the pointer's bar, beat (from 0)
// and tick.
PointerStatusTexts PointerStatus(const Song& song, bool inLane, int key, const TypMidiEvent* focusedOn,
                                 bool showNoteLength, bool germanChords, int bar, int beat0, int tick,
                                 int laneValue);

struct FocusedNoteTexts {
    QString Note, NoteIdx, Focused;
};
// The focused note (its note-on; null or unpaired: none): its name, "(key)"
// and its length ("Length 480 Ticks") or its end's position text.
FocusedNoteTexts FocusedNoteStatus(const Song& song, const TypMidiEvent* focusedOn, bool showNoteLength, bool german,
                                   bool germanChords);

// The key a dragged note has reached (outside 0..127: none): its name and
// "(key)", or "-" and "(-)". Name and number always tell the same key.
struct KeyTexts {
    QString Note, NoteIdx;
};
KeyTexts KeyStatus(int key, bool germanChords);

// The focused lane event's text: "Value n" of its first data byte, "..." for none.
QString FocusedCtrlStatus(const TypMidiEvent* event, bool german);

}  // namespace vlx
