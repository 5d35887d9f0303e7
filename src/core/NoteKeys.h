#pragma once
// A note has two keys: the one it plays (Value[0]) and the one it had as
// loaded (ValueOrg[0]), from which the song transposition recomputes the
// played one at every change. Every edit that gives a note a key goes
// through SetNoteKey, which writes both bytes on the note-on and on its
// note-off, so the next change of the transposition keeps what the edit did.
#include "core/MidiEvent.h"
#include "core/Song.h"

#include <cstdint>
#include <vector>

namespace vlx {

class SongDocument;

// What knows how the song's channels are transposed (the mixer: the strips'
// sounds, models and octaves). The document hands it to the note-key writers.
class INoteTransposition {
public:
    virtual ~INoteTransposition() = default;
    // The key as loaded that plays as `played` (0..127) on `channel` of
    // `song` at the transposition the song's notes stand at.
    virtual int LoadedKey(const Song& song, int channel, int played) const = 0;
    // The key a note loaded as `loaded` plays on `channel` at that
    // transposition; -1 when such a note keeps the key it has.
    virtual int PlayedKey(const Song& song, int channel, int loaded) const = 0;
    // Recomputes the played keys of the notes of `tracks` (every track when
    // empty), their key signatures and, when the XF track is among them, the
    // XF chords, for the transposition the song's notes stand at
    // (Song::NotesTransposedAt).
    virtual void Recompute(Song& song, const std::vector<int>& tracks) const = 0;
};

struct NoteKey {
    uint8_t Played = 0;
    uint8_t Loaded = 0;
    bool operator==(const NoteKey&) const = default;
};

// The key of a note event as it stands.
inline NoteKey KeyOf(const TypMidiEvent& e) { return {e.Value[0], e.ValueOrg[0]}; }

// The key a note of `channel` gets that is to play as `played` now: its key
// as loaded is the one the song transposition turns into `played`. Without a
// transposition (none set, or the song never transposed) both are `played`.
NoteKey KeyToPlay(const SongDocument& doc, int channel, int played);

// The key of a note of `channel` whose key as loaded is `loaded` (a copy of
// a note on its own channel): it plays what the song transposition makes of
// that key now; `played` where the transposition leaves such a key as it is.
NoteKey KeyFromLoaded(const SongDocument& doc, int channel, int loaded, int played);

// Gives the note-on `on` and its note-off `off` (null: none) the key `key`,
// both bytes.
void SetNoteKey(TypMidiEvent& on, TypMidiEvent* off, NoteKey key);

// The notes of `tracks` (every track when empty) were put back from a copy
// taken under the transposition `takenAt`: their played keys are recomputed
// for the one the song stands at, when the two differ. Nothing changes when
// they are the same: a recomputation at an unchanged transposition would
// move the low bass notes of a song that was never transposed.
void FollowTransposition(const SongDocument& doc, Song& song, const TranspositionStamp& takenAt,
                         const std::vector<int>& tracks);

}  // namespace vlx
