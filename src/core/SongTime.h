#pragma once
// Conversions between ticks, milliseconds and the measure.beat.ticks position
// text over the song's zone table, two meter-dependent tick lengths for the
// editors, and the chord-offset estimate of the lyrics reader.
//
// Position text: measure "." beat "." ticks, the ticks zero-padded to the
// digits of the resolution (MTB_Length), the beat to two digits, the measure
// until the text is MTC_Length long (three digits, four from 1000 measures).
// Failures are -1 or false, never a message.
#include "core/Song.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vlx {

// Ticks of one measure of the meter in force at `songPos`: 2/4 two beats, 3/4
// and 6/8 three quarters, every other meter four quarters.
int32_t TicksInMeasureAtPos(const Song& song, int32_t songPos);
// The largest gap the chord import accepts between two successive entries at
// `songPos`: two measures less one beat for 2/4, 3/4 and 6/8, else 7 quarters.
int32_t OM_TicksAtPos(const Song& song, int32_t songPos);

// The position text of `songPos`; a negative position gives the text of the
// end entry's start. Empty when no zone table exists.
QString SongPositionToMTC(const Song& song, int32_t songPos);
// The position text of a measure, beat (from 1) and ticks.
QString MeasureBeatTickText(const Song& song, int32_t measure, int32_t beat, int32_t ticks);

// Measure and beat of `songPos` (as in its position text), or of the time
// `timePos` in milliseconds. False with both 0 when they cannot be computed.
bool GetMeasureBeatFromSongPos(const Song& song, int32_t songPos, int32_t& measure, int32_t& beat);
bool GetMeasureBeatFromTime(const Song& song, int32_t timePos, int32_t& measure, int32_t& beat);

// The tick of measure, beat and ticks; -1 when the triple is invalid (measure
// or beat below 1, ticks outside 0..TB), the result negative, or not inside
// the song. The Ex form also answers past the song's end.
int32_t MTCToSongPosition(const Song& song, int32_t measure, int32_t beat, int32_t ticks);
int32_t MTCToSongPositionEx(const Song& song, int32_t measure, int32_t beat, int32_t ticks);

// One chord of the lyrics window's chord list.
struct THyphenArr {
    QString Chord;
    uint8_t ChordType = 0;
    int32_t Offset = 0;        // ticks by which the chord is moved onto its downbeat
    int32_t SongPosition = 0;  // ticks
    QString Text;
};

// Sets each chord's Offset: the ticks to the nearest quarter when the chord
// lies within a sixteenth of it and that quarter is on a beat ending in 1 (a
// downbeat), else 0. Returns the mean offset of those chords (ChordsOffset),
// 0 when no chord is near a downbeat.
int32_t CalculateOffset(const Song& song, std::vector<THyphenArr>& chords);

}  // namespace vlx
