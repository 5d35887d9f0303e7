#pragma once
// A reset sets every channel of the keyboard back to its defaults, so what a
// song sets up on a channel before the reset never reaches the sound. These
// functions keep the song's start-up set-up (every channel message but a
// note that comes before the reset and before its channel's first note)
// directly behind the reset, in its own track and its own order, and keep
// the reset ahead of the notes it would otherwise follow.
//
// "Before" is the order in which the player and the writers hand the events
// to the keyboard: by tick, at one tick by track, in a track by its list.
#include "core/Song.h"

#include <array>
#include <climits>
#include <cstdint>

namespace vlx {

// The track number of a reset the keyboard gets after every song track's
// events of its tick (an effect track's own reset).
constexpr int32_t kResetAfterSongTracks = INT32_MAX;
// ... and of a reset it gets ahead of every song track's events of its tick
// (an effect track's reset brought ahead of the song's first note).
constexpr int32_t kResetBeforeSongTracks = -1;

// The tick of each channel's first note-on in any track that is not ignored;
// -1 for a channel without notes.
std::array<int32_t, 16> FirstNoteTicks(const Song& song);

// Each channel's first note-on in the order the keyboard gets the song, and
// the track it stands in; a null note and track -1 for a channel without
// notes.
struct FirstNoteEvent {
    PtrMidiEvent note = nullptr;
    int track = -1;
};
std::array<FirstNoteEvent, 16> FirstNoteEvents(const Song& song);

// The tick of the first note-on of `channel` at or after tick `from`; -1 none.
int32_t NextNoteTick(const Song& song, int channel, int32_t from);

// The tick one behind the reset the song's start-up set-up was moved behind,
// from which a channel message of any track follows it (also once the song
// is saved in one track and read again); -1 when there is none.
int32_t SetUpTickOfTrack(const Song& song, int track);

// A reset of track `track` that some channel's first note would come before
// goes to the tick of the earliest such note, ahead of it: directly ahead of
// it in its own track, else after its own track's events of that tick. A
// note of a lower track stays ahead of every place of the reset's own track;
// with `acrossTracks` the reset then goes into that note's track, directly
// ahead of it. Returns the track the reset stands in.
int BringResetAheadOfNotes(Song& song, int track, PtrMidiEvent reset, bool acrossTracks);

// Moves every channel's set-up that comes before the reset directly behind
// it and records the reset's place in the song (StartResetTick and
// StartResetTrack). `reset` is the song's reset event in track `track`, or
// null with `track` kResetAfterSongTracks (kResetBeforeSongTracks) for a
// reset sent after (ahead of) the song's events of tick `tick`. The lyrics prompter's remote-control sequence stays
// where it is. Returns the number of events moved.
int MoveSetUpBehindReset(Song& song, int track, PtrMidiEvent reset, int32_t tick);

}  // namespace vlx
