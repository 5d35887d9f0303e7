#pragma once
// The note operations of the key editor on one track: moving, lengthening,
// shortening and transposing selected notes, fixed length and quantizing,
// and the single-note results of mouse gestures (move, stretch, insert).
// They are plain list operations; the caller runs them inside a SongEdit
// (KeyEditSession does, with the undo copy). Every tick they produce stays
// inside the track (from 0 up to its end-of-track event) and every data byte
// inside 0..127.
#include "core/NoteKeys.h"
#include "core/SongDocument.h"
#include "core/MidiEvent.h"
#include "core/TickSpan.h"

#include <vector>

namespace vlx {

class Song;
struct TMyTrack;

// Step in ticks of a raster or note-length index at `tb` ticks per quarter.
// Index 0 (" ----- ") has no step of its own: the caller says what it means
// (an eighth for inserting and quantizing, one tick for the arrow keys).
int NoteStepTicks(int index, int tb, int zeroStep);

// The tick of the track's end (its end-of-track event), the song's end when
// the track has none.
int32_t TrackEndTick(const Song& song, const TMyTrack& trk);

inline bool IsNoteOnEvent(const TypMidiEvent& e) { return (e.Command & 0xF0) == 0x90 && e.DType == 1; }
inline bool IsNoteOffEvent(const TypMidiEvent& e) { return (e.Command & 0xF0) == 0x80 && e.DType == 1; }

// A note-off at the tick where a note of its channel and key starts goes
// ahead of that note-on (never ahead of its own, `off->NoteOnEvent`):
// behind it, it would end the new note the moment it begins.
void PutNoteOffAhead(TMyTrack& trk, PtrMidiEvent off);

// Moves one event to `tick` (clamped into the track), recomputing its song
// time, and puts it after every event already at that tick (a note-off ahead
// of a note-on of its key there, see PutNoteOffAhead).
void RelocateEvent(const Song& song, TMyTrack& trk, PtrMidiEvent ev, int32_t tick);

// Each returns the number of notes it changed. `notes` are note-ons of the
// track; each is handled once, with its paired note-off.
// Moves by `delta` ticks; refuses (0) when the first note would start before
// tick 0 or the last note-off would pass the track's end.
int MoveNotes(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t delta);
// Notes whose end would reach the track's end keep their length.
int LengthenNotes(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step);
// Notes not longer than the step stay; a note left shorter than 10 ticks is 10 long.
int ShortenNotes(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step);
// Transposes note-ons and their note-offs: each plays `delta` keys away and
// gets the key as loaded that the song transposition turns into that key
// (KeyToPlay); nothing changes when any key would leave 0..127. Where a
// transposed note meets a note of its new key at one tick, the note-off goes
// first (PutNoteOffAhead).
int TransposeNotes(const SongDocument& doc, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int delta);
int FixedLength(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step);
int QuantizeLength(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step);
int QuantizePosition(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step);

// A dragged note dropped at `key` (both bytes, see KeyToPlay), starting at `startPos`; keeps its length,
// ends 5 ticks before the track's end at the latest. The track is re-paired
// (the ticks of the notes paired anew added to `relinked`, when given).
bool MoveOneNote(const Song& song, TMyTrack& trk, PtrMidiEvent noteOn, NoteKey key, int32_t startPos,
                 TickSpan* relinked = nullptr);
// A note's end stretched to `endPos`: one tick before a note-length grid
// line when `gridStep` > 0, at least 10 ticks long, 5 ticks before the end.
bool StretchNoteEnd(const Song& song, TMyTrack& trk, PtrMidiEvent noteOn, int32_t endPos, int32_t gridStep);
// A new note of `length` ticks (one tick shorter when above 10) on `channel`, of key `key`;
// velocity 120 with Shift, else 90; its note-off velocity 64. Null when it
// would not fit before the track's end. The track is re-paired as by MoveOneNote.
PtrMidiEvent InsertNewNote(const Song& song, TMyTrack& trk, int channel, int32_t pos, NoteKey key, bool shift,
                           int32_t length, TickSpan* relinked = nullptr);

}  // namespace vlx
