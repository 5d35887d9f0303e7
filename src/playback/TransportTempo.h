#pragma once
// The tempo offset: every tempo of the song shifted by whole beats per minute
// from the song's own tempos, with the zones, tempo events, event and lyric
// times and the song length following. The caller holds the song's mutex.
#include "core/Song.h"
#include "core/TempoMap.h"

#include <QString>

#include <cstdint>

namespace vlx {

constexpr int kMinTempoOffset = -32;
constexpr int kMaxTempoOffset = 32;
constexpr int kMinShiftedTempo = 25;

// Writes each tempo entry's microseconds into the tempo event it came from:
// the tempo events in track order, then list order, paired with the entries
// in order, the first entry left out when it is the 120 BPM entry the map
// adds at tick 0 (the first tempo event met does not lie at tick 0).
void WriteTempoEvents(Song& song);

struct TempoChangeResult {
    int32_t TimePosition = 0;  // the same tick's time over the new map
    int32_t SongLength = 0;    // ms
    uint16_t TempoToShow = 120;
};

// Applies `offset` to the song's own tempos (at least 25 BPM each) and keeps
// the song at the tick of `timePosition`.
TempoChangeResult ApplyTempoOffset(Song& song, int offset, int32_t timePosition);

// The position bar's hint for a time: "1:23.308", "5.250 s" or "250 ms".
QString TimeHintText(int32_t ms);

}  // namespace vlx
