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
#include <functional>
#include <unordered_set>
#include <vector>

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
// it and records the reset's place in the song (StartResetTick,
// StartResetTrack and StartResetEvent). `reset` is the song's reset event in track `track`, or
// null with `track` kResetAfterSongTracks (kResetBeforeSongTracks) for a
// reset sent after (ahead of) the song's events of tick `tick`. The lyrics prompter's remote-control sequence stays
// where it is. Returns the number of events moved. `touching`, when given,
// is told each track before the first event of it moves.
int MoveSetUpBehindReset(Song& song, int track, PtrMidiEvent reset, int32_t tick,
                         const std::function<void(int track)>& touching = {});

// What each channel has ahead of its first note, taken before an edit: its
// first note-on and every channel message but a note that comes before it
// (switched off ones too: the events the strips write into), in the order
// the keyboard gets them, each with its tick.
struct StartOrderMark {
    struct Entry {
        PtrMidiEvent Event = nullptr;  // null once the edit deleted it
        int32_t Tick = -1;             // -1: a channel without a note
        uint8_t Command = 0;
        uint8_t Value0 = 0;
        uint8_t Value1 = 0;
    };
    std::array<Entry, 16> FirstNote{};
    std::array<std::vector<Entry>, 16> SetUp;
    // With `followCopies`, every event of the song before the edit: an edit
    // that replaces events by copies of them (a range copy to an earlier
    // place copies the stretch it skips and deletes the originals) leaves
    // the set-up in the copies that moved on with a copy of the old first note.
    bool FollowCopies = false;
    std::unordered_set<const TypMidiEvent*> Before;
    // Every event the mark names, for a holder of references.
    void forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn);
};
StartOrderMark MarkStartOrder(const Song& song, bool followCopies = false);

// What the restore may change beside the song's tracks.
struct StartOrderAccess {
    // The effect track's reset where the song's start reset is the effect
    // track's (StartResetTrack kResetAfterSongTracks or
    // kResetBeforeSongTracks); null otherwise.
    PtrMidiEvent EffectReset = nullptr;
    // Told each song track before the restore first changes it.
    std::function<void(int track)> Touching;
};

// After an edit, the song's start in the order the load gives it: the reset
// first, then each channel's set-up and program, then its first note. A
// first note the edit put before the reset takes the reset ahead of it (the
// song's reset event to that note's tick, into the note's track where a
// lower track holds the note; the effect track's reset to that tick, ahead
// of the song's events there), and the set-up the reset would then follow
// goes behind it, as the load puts it. What the mark had ahead of a
// channel's first note and the edit left where it stood (or moved on with
// the old first note, as a range copy does) goes directly ahead of the
// channel's first note where that now comes first: at the note's tick, in
// its own track where that track hands it on behind the reset and ahead of
// the note, else in the note's track. A channel that had no note takes the
// channel messages of its first note's tick behind that note ahead of it.
// No note moves. Returns the tracks changed.
std::vector<int> RestoreStartOrder(Song& song, const StartOrderMark& before, const StartOrderAccess& access);

}  // namespace vlx
