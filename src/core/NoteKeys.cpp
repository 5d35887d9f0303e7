/*
 * Works out a note's played and loaded keys through the document's INoteTransposition and writes
 * the pair into events. KeyToPlay starts from the played key and KeyFromLoaded from the loaded
 * one; both only compute, and SetNoteKey stores the result. Without a transposition object, or
 * before one was applied to the song, the keys passed in are used after clamping.
 */
#include "core/NoteKeys.h"

#include "core/SongDocument.h"

#include <algorithm>

namespace vlx {

NoteKey KeyToPlay(const SongDocument& doc, int channel, int played)
{
    const uint8_t key = uint8_t(std::clamp(played, 0, 127));
    const Song& song = doc.song();
    const INoteTransposition* t = doc.noteTransposition();
    if (!t || !song.NotesTransposedAt.Applied) return {key, key};
    // Clamped before narrowing: an answer of -3 becomes 0 instead of wrapping to 253.
    return {key, uint8_t(std::clamp(t->LoadedKey(song, channel & 0x0F, key), 0, 127))};
}

NoteKey KeyFromLoaded(const SongDocument& doc, int channel, int loaded, int played)
{
    // A key as loaded may stand above the note range (a range transposition
    // keeps its octave there); the played key never does.
    const uint8_t org = uint8_t(std::clamp(loaded, 0, 255));
    const uint8_t now = uint8_t(std::clamp(played, 0, 127));
    const Song& song = doc.song();
    const INoteTransposition* t = doc.noteTransposition();
    if (!t || !song.NotesTransposedAt.Applied) return {now, org};
    const int n = t->PlayedKey(song, channel & 0x0F, org);
    // Both -1 and a result beyond the MIDI range, such as 130, fall back to the clamped `played`.
    return {n >= 0 && n <= 127 ? uint8_t(n) : now, org};
}

void SetNoteKey(TypMidiEvent& on, TypMidiEvent* off, NoteKey key)
{
    for (TypMidiEvent* e : {&on, off}) {
        if (!e) continue;
        e->Value[0] = key.Played;
        e->ValueOrg[0] = key.Loaded;
    }
}

void FollowTransposition(const SongDocument& doc, Song& song, const TranspositionStamp& takenAt,
                         const std::vector<int>& tracks)
{
    if (song.NotesTransposedAt == takenAt) return;
    if (const INoteTransposition* t = doc.noteTransposition()) t->Recompute(song, tracks);
}

}  // namespace vlx
