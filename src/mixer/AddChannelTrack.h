#pragma once
// Gives a strip whose channel is not in use a track with a fixed set of
// initial events (controller reset, bank and program, volume, panorama and
// the other controllers, pitch-bend centre), so that MIDI can be recorded on it.
#include <QString>

namespace vlx {

struct MixerContext;

struct TAddTrackResult {
    bool Ok = false;
    QString Message;  // why not
};

// Strip `s` (0..15). Stops playback first. A song loaded from a format-0
// file takes the events into the strip's own track, in tick order among the
// events that are there; any other song gets a new track appended. Refused
// (nothing changed) for a song with a track of several channels and for a
// channel that has a track already. Allocation failure raises EMidiError.
// Once added, the track is told with trackEntryChanged (the editors' lists).
TAddTrackResult AddChannelTrack(MixerContext& ctx, int s);

// "Dieser Midikanal ist bereits vorhanden ..." / "The midi channel is already available".
QString ChannelInUseMessage(bool german);

// The bank select MSB of the new track of strip `s` for the main output's code.
int NewTrackBankMsb(int mainCode, int s);

}  // namespace vlx
