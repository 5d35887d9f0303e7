#pragma once
// The drum block: a drum part's per-note settings (pitch, reverb send,
// low-pass cut-off, level) and the channel's other NRPN and RPN values, kept
// in the song as one run of control changes on the part's channel near the
// song's start, so that a keyboard playing the saved file applies them.
//
// Every drum part (channel 10 and the second and third parts) uses these same
// functions with its own channel. A channel outside 0..15 (16 is "no part")
// makes each of them do nothing.
//
// Block format, c the channel, S = B0 + c, F the start tick: item k is three
// control changes at F + 6k, F + 6k + 2, F + 6k + 4: an NRPN item is 99 MSB,
// 98 LSB, 6 value; an RPN item 101 MSB, 100 LSB, 6 value. The items are the
// set pitches (NRPN 24), reverb sends (29), low-pass cut-offs (20) and levels
// (26) of notes 0..127, each addressing the note that sounds (note +
// Transpose), then the channel's NRPN table and RPN table entries, MSB then
// LSB. A block of N >= 1 items ends with the RPN null, 101/127 at F + 6N and
// 100/127 at F + 6N + 2; an empty block has no event at all.
#include "core/Song.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace vlx {

// NRPN parameter MSBs of the drum-note settings.
constexpr uint8_t kDrumNrpnPitch = 24;
constexpr uint8_t kDrumNrpnReverb = 29;
constexpr uint8_t kDrumNrpnLowPass = 20;
constexpr uint8_t kDrumNrpnLevel = 26;

// The block's first tick: 10 ticks after the channel's first program change
// when that lies at two quarter notes or later, else two quarter notes.
int32_t DrumBlockStartTick(const Song& song, int channel);

// The track that receives a block: track 0 in a format 0 song, for a track
// number of -1 and for one the song does not have.
int DrumBlockTrack(const Song& song, int drumTrackNumber);

// Writes the channel's block from its drum-note records and table rows into
// its track, each event after every event already at its tick, and points
// the records' event fields at their data entry events. The song must hold no
// block of the channel (read or remove it first). Raises EMidiError ("Error
// allocating memory!", German when asked) when an event cannot be had; what
// was linked before stays, the list stays whole. A block that runs past the
// song's end moves the end 10 ticks behind it; with `keepShort` the song's end
// stays and the events that do not fit lie 10 ticks before it, in order.
void InsertDrumsNRPNsRPNs(Song& song, int channel, int drumTrackNumber, bool german = false, bool keepShort = false);

// Collects the channel's NRPN and RPN values from every track into its
// drum-note records and table rows (the last value of a parameter in track
// order, then list order, wins) and takes their events and every RPN null of
// the channel out of the song. A selection that no data entry completes, a
// data entry without a complete selection and every other event stay.
void ReadAndRemoveDrumsNRPNsRPNs(Song& song, int channel);

// Takes the same events out of the song without reading them; records and
// tables keep their values.
void RemoveDrumsAllNRPNsRPNs(Song& song, int channel);

// The same three operations on the loaded song, as edits of its document:
// the events leave through DeleteEvents (the player, the open views and the
// other holders let go of them first) and the player is resynced, so a
// rewrite while the song plays is safe. The Song forms above are for the
// load, which owns the song it builds alone.
class SongDocument;
void InsertDrumsNRPNsRPNs(SongDocument& doc, int channel, int drumTrackNumber, bool german = false);
void RemoveDrumsAllNRPNsRPNs(SongDocument& doc, int channel);
// Remove, then insert, as one edit: after every added, removed or remapped value.
void RewriteDrumBlock(SongDocument& doc, int channel, int drumTrackNumber, bool german = false);

// The load's step for one drum part: read and remove, clear the reverb of the
// played notes 35 and 36 when asked, write the block afresh. `keepShort`: as
// InsertDrumsNRPNsRPNs.
void LoadDrumBlock(Song& song, int channel, int drumTrackNumber, bool resetBassDrumReverb, bool german,
                   bool keepShort = false);

// The same as the load pipeline's drum-editor hook: (song, channel, editor
// 1..3, track). With `autoProgChange` a short song whose program changes the
// load left at its start stays short.
std::function<void(Song&, int, int, int)> DrumBlockLoadHook(bool resetBassDrumReverb, bool german,
                                                            bool autoProgChange = false);

}  // namespace vlx
