#pragma once
// The song's time map: the tempo and meter lists, the zone table merged from
// them (one zone per stretch of one tempo and one meter), and every event's
// time in milliseconds.
//
// The zone table holds TimeZoneElements + 1 entries: the zones, then two end
// entries at MaxSongPosition + 1 that repeat the last zone's tempo and meter.
// Walks over the table stop at the first end entry (TimeZoneElements - 1).
// The table is built aside and published whole, so a reader that took the
// shared pointer never sees a half-built table.
#include "core/Song.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vlx {

constexpr int32_t kDefaultTempoLongInt = 500000;  // microseconds per quarter: 120 beats per minute
constexpr uint16_t kDefaultTempo = 120;
constexpr int kFallbackTimeBase = 480;

// Ticks per quarter note the map counts with. A division of 0 would make every
// tick infinitely long and every beat 0 ticks, so it counts as 480.
int TimeBaseOf(const Song& song);

// Round to the nearest integer, halves to even; values outside the 32-bit
// range are held at its limits, NaN gives 0.
int32_t RoundToInt32(double v);

// Milliseconds per tick, as the zones keep it (single precision).
float TempoCompOf(int32_t tempoLongInt, int timeBase);

// The meter a zone is counted in. A zone with numerator or denominator 0, or
// whose beat would be shorter than one tick, counts as 4/4: such a meter can
// only come from a malformed event and would divide by zero.
struct ZoneMeter {
    int Numerator;
    int Denominator;
    int BeatLength;   // ticks of one beat: (4 x TB) div Denominator
    int TickCarry;    // ticks after which the beat advances: TB, TB div 2 for x/8
};
ZoneMeter MeterOfZone(const TTimeZone& zone, int timeBase);

// Measure, beat and tick of the position `ticks` after the start of `zone`,
// counted in the zone's meter; the beat advances each `tickCarry` ticks into
// a beat and the measure each numerator's worth of beats. Wide integers: the
// callers decide what to keep.
struct MeasureBeatTick {
    int64_t Measure;
    int64_t Beat;
    int64_t Ticks;
};
MeasureBeatTick PositionAfterZoneStart(const TTimeZone& zone, int64_t ticks, int timeBase, int tickCarry);

// Index of the zone that holds `tick`: the last of the zones up to the first
// end entry whose SongPosition <= tick, or the first end entry when none is
// (a negative tick). Of two zones that start at the same tick the later one
// governs. -1 for a table too short to hold a zone and its end entries.
int ZoneAtTick(const ATimeZone& zones, int64_t tick);
// The same on the zones' start times in milliseconds.
int ZoneAtTime(const ATimeZone& zones, int64_t ms);

// Milliseconds of `tick`: the zone's Time plus the ticks into the zone times
// its TempoComp, rounded halves to even. Empty when the table holds no zone.
std::optional<int32_t> TickToTime(const ATimeZone& zones, int32_t tick);

// The one conversion between ticks and song times; every caller uses these.
// Tick of a song time over the zones: the zone holding the time, then its
// first tick plus the milliseconds into it over its TempoComp (halves to
// even); 0 for a time below 1.
int32_t TickAtTime(const ATimeZone& zones, int32_t ms);
// Song time of a tick over the zones (the zone holding the tick).
int32_t TimeAtTick(const ATimeZone& zones, int32_t tick);

// The effect track of the main output's model, and its vocal-harmony
// auto-switch events, also get times; both are optional.
struct EffectTiming {
    TMyTrack* EffectTrack = nullptr;
    const std::vector<PtrMidiEvent>* VocalHarmonySwitch = nullptr;
};

// The tempo shift: every tempo of the song played a whole number of beats per
// minute faster or slower than the song's own tempos. The own tempos are the
// microseconds as read (or as typed, less the offset the song stood at), so
// a shift back to 0 gives every tempo back its own bytes.
constexpr int kMinShiftedTempo = 25;  // beats per minute, under a non-zero offset

// Microseconds per quarter note of a tempo event's data bytes (missing bytes
// read as 0, and 0 read as 500000).
int32_t TempoEventMicroseconds(const TypMidiEvent& e);

// The own tempo of a tempo event while the song's tempo events stand shifted
// by `offset`: what the shift kept on it when its bytes are still what the
// shift makes of it; else its bytes (a tempo typed or made while shifted)
// less the offset, in the three bytes a tempo event holds.
int32_t OwnTempoOf(const TypMidiEvent& e, int offset);

// The tempo an own tempo plays at under `offset`: the own microseconds at 0;
// else its whole beats per minute plus the offset, at least 25.
struct ShiftedTempo {
    int32_t Microseconds;
    uint16_t Bpm;
};
ShiftedTempo ShiftedTempoOf(int32_t ownMicroseconds, int offset);

// Rewrites a track's tempo events, which stand shifted by `from`, to stand
// shifted by `to` (each from its own tempo, as the song's shift does).
void ShiftTrackTempoEvents(TMyTrack& trk, int from, int to);

// Shifts the song to `offset` from its own tempos: the tempo entries, the
// zones, the tempo events' bytes (each from its own tempo), every event's
// and lyric syllable's time. Returns the song length in milliseconds.
int32_t ShiftSongTempos(Song& song, int offset, const EffectTiming& effects = {});

// Rebuilds SourceTempo and TimeSignature from the tempo and time-signature
// events of every track, in track order, then list order (entries are not
// sorted; the merge into zones takes them in tick order). Each tempo entry's
// OriginalTempoLongint is its event's own tempo under the song's offset.
void ReloadTempoTimeSign(Song& song);

// Merges the two lists into a new zone table and publishes it; sets the song
// end fields, CurrentTempo, MTB_Length and MTC_Length. Adds the 120 BPM and
// 4/4 entries at tick 0 when the lists lack them and stores x/2 meters as
// (2x)/4. MaxSongPosition is not changed.
void SetTimeZones(Song& song);

// Recomputes every entry's start time, measure, beat and tick (zone 0 and
// every tick, tempo and meter stay), and the song end, after entries moved.
void UpdateTimeZones(Song& song);

// Whether SetTimePositions times the effect track of the model with sound-set
// code `instrumValue` (the Motif models only with their effect editing on),
// and whether that model's vocal-harmony switch list is timed too.
bool EffectTrackIsTimed(uint8_t instrumValue, bool motifDSPsEnabled);
bool VocalHarmonySwitchIsTimed(uint8_t instrumValue);

// Gives every event of every track its TimePosition, and TimePositionOfFirstNote
// and each count-in record's FirstNoteTime; returns the song length in
// milliseconds (the largest time of the song's tracks, at least 0).
int32_t SetTimePositions(Song& song, const EffectTiming& effects = {});

// Zones, CurrentTimeZone and event times from the lists as they
// stand; the first end entry's Time becomes song length + 1. What a load does
// after reading (the reader filled the lists). Returns the song length in ms.
int32_t RebuildTimeMap(Song& song, const EffectTiming& effects = {});

// The whole chain after an edit: ReloadTempoTimeSign, then RebuildTimeMap.
int32_t UpdateTimeZoneData(Song& song, const EffectTiming& effects = {});

}  // namespace vlx
