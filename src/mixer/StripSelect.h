#pragma once
// The strip model around the active strip: making a strip the active one,
// the controller panel's height by the model of the strip's route, the
// strips' sound names, what the mixer resets when a song has been opened and
// what it keeps across a take.
#include <QString>

#include <array>

namespace vlx {

struct MixerContext;

// Makes strip `s` the active strip. False, and nothing changed, when the
// strip's slot is not in use or `s` is the active strip already (callers
// still re-aim the on-screen keyboard then, when the slot is in use).
bool SetMidiChannel(MixerContext& ctx, int s);

// After a take was taken into the song, or taken back by its undo. A take is
// no opening: the song transposition and the player's copy of it, the octave
// shifts, the intelligent mode, the velocity offsets and statistics, the
// drum parts, the routes and what waits to be sent stay as they stand, since
// the song's notes stay transposed by them. The take's notes and the first
// values were brought in by the import or the undo itself. Returns the strip
// to show active: the active strip while it is in use, else the lowest strip
// in use (-1: none).
int MixerAfterTake(const MixerContext& ctx);

// Height of the controller panel for sound-set code `code`: 99 (four rows),
// 200 (up to controller 74), 229 (up to controller 94) or, for the Roland GS
// family with automatic System Exclusive insertion, 277 (all eleven rows).
int ControllerPanelHeight(int code, bool autoSysex);
// The code of strip `s`'s route (0 when the route is unknown).
int StripRouteCode(const MixerContext& ctx, int s);
// The route index of strip `s`.
int StripRoute(const MixerContext& ctx, int s);

// The sound name of strip `s` as its route's model names it ("???" without a program).
QString StripSoundName(MixerContext& ctx, int s);
// The controller overview's row name: channel as two digits, a blank, the
// sound name with its first "&" doubled (digits and blank alone without sound).
QString StripRowName(MixerContext& ctx, int s);

// "Aktiver Midikanal: " / "Active midi channel: " and the channel number.
QString ActiveChannelCaption(bool german, int channel0);

// After a song has been opened: the player's records of the strips (route
// from the loaded routing tags, channel, no velocity offset, no pending
// volume), the drum editors' channel-10 switches for the player, the
// transposition and the velocity statistics. No strip is active afterwards;
// returns the lowest strip in use, which the caller makes active (-1: none).
int MixerAfterLoad(MixerContext& ctx);

}  // namespace vlx
