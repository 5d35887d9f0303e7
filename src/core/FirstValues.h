#pragma once
// Each channel's first program change and first control change per
// controller number: the strips' values at the start of the song, changed by
// writing into those very events.
#include "core/Song.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

// Finds the first values in the tracks as they stand (track order, then list
// order; ignored tracks left out), records them in FirstPatches and
// FirstControllers and makes them each strip's current values. The lyric
// prompter's remote-control command on channel 16 (bank select MSB 77 before
// tick 100, then within 20 ticks a bank select LSB and within 40 ticks a
// program change, all in one track) goes into KarvelRemoteCtrl00/32/Patch
// instead; a broken command clears those three. Links found earlier (by the
// load's search) stay while their events are still in the song.
void SetFirstValues(Song& song);

// SetFirstValues after an edit: a first value that the song gave in a
// switched-off event (the load's default controllers and bank placeholders,
// which the walk does not take) stays the first value while that event is
// what it was (one that left the song was let go by its removal) and no
// event the walk takes comes before it (track order, then list order).
// Without this a strip whose value the load completed would lose it, and its
// fader its event, at the first edit, and a later program change's own bank
// select would become the one the first program change is named and repaired by.
void RecollectFirstValues(Song& song);

// An event and the track it stands in.
struct TrackEvent {
    int Track = -1;
    PtrMidiEvent Event = nullptr;
};

// A channel that a later track also gives a program change on the tick of
// its first one plays that track's sound (the last of them): the strip's
// sound becomes that program change. With `Played` its bank selects become
// the ones the keyboard holds when it arrives (the last ones played before
// it, in any track, at whatever tick the load put them; where none plays,
// that track's own switched-off ones); with `OnTheProgramsTick` only that
// track's switched-on ones of the program change's own tick, the links the
// open's converter repairs by, as every open before has repaired a song.
// The open applies it after its repairs, which keep working on the first
// track's events; RecollectFirstValues applies it with `Played`. Returns,
// per channel, the program change followed (null: none).
enum class LaterTrackBanks { Played, OnTheProgramsTick };
using FollowedSounds = std::array<TrackEvent, 16>;
FollowedSounds FollowLaterTracksSounds(Song& song, LaterTrackBanks banks = LaterTrackBanks::Played);

// The bank selects that play with each program change `followed` (by
// FollowLaterTracksSounds) become the strip's, where it still is the strip's.
void FollowPlayedBankSelects(Song& song, const FollowedSounds& followed);

// A strip's first program change or control change `setting` may come on
// its tick behind a note of its channel that an earlier track plays there:
// that note plays with the setting of the same kind (and controller) before
// it on that tick. A write into `setting` has to reach those too (Settings,
// in playing order; switched-off ones included, which the write switches
// on). Where the first such note has none ahead of it on that tick, a copy
// of the setting goes into the note's track ahead of it (Before: the note,
// or for a bank select the program change of that tick the note plays
// with). Nothing where `setting` is not the strip's first value or no note
// comes ahead of it.
struct FirstNoteReach {
    std::vector<TrackEvent> Settings;
    TrackEvent Before;
};
FirstNoteReach ReachOfFirstValue(const Song& song, const TypMidiEvent* setting);

// Links a copy of `setting` (a playing channel event, with its bytes as they
// are now) directly ahead of `reach.Before` in its track, at its tick.
// Returns the copy; null when no copy is wanted or `setting` does not play.
PtrMidiEvent CopySettingAhead(Song& song, const FirstNoteReach& reach, const TypMidiEvent& setting);

// As RecollectFirstValues, but the strips keep their current values: the first
// values are recorded afresh for a later return to the song start, while the
// strips go on showing what the keyboard has now.
void FindFirstValues(Song& song);

// Puts the recorded first values back into the strips' current program and
// controller values.
void ReadFirstValues(Song& song);

// A strip's current controller entry, and the channel's first controller,
// keeps its event only while that event is a control change of the strip's
// channel and of the entry's number (on or switched off), its program only
// while the event is a program change of that channel: an edit may turn an
// event into another controller or channel in place. Any other current entry
// holds no value afterwards (255, Patch -1), any other first value none.
// (An event that leaves the song is let go by its removal.)
void DropStaleChannelEntries(Song& song);

// The time in milliseconds of the channel's next note-on strictly after `now`
// over all tracks (ignored ones too); `songLength` when there is none.
int32_t GetNextNoteOnChannel(const Song& song, int midiChannel, int32_t now, int32_t songLength);

}  // namespace vlx
