#pragma once
// The tempo controls' offset applied to the song, at the tick the player
// stands at. The caller holds the song's mutex.
#include "core/Song.h"
#include "core/TempoMap.h"

#include <QString>

#include <cstdint>

namespace vlx {

constexpr int kMinTempoOffset = -32;
constexpr int kMaxTempoOffset = 32;

struct TempoChangeResult {
    int32_t TimePosition = 0;  // the same tick's time over the new map
    int32_t SongLength = 0;    // ms
    uint16_t TempoToShow = 120;
};

// Shifts the song to `offset` from its own tempos (ShiftSongTempos) and keeps
// the song at the tick of `timePosition`; the tempo to show is the one played
// there.
TempoChangeResult ApplyTempoOffset(Song& song, int offset, int32_t timePosition);

// The position bar's hint for a time: "1:23.308", "5.250 s" or "250 ms".
QString TimeHintText(int32_t ms);

}  // namespace vlx
