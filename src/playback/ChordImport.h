#pragma once
// Laying a song's XF chords into its lyrics: every lyric line gets a chord
// line above it with each chord name in the column of the syllable it sounds
// with; long instrumental gaps are filled with placeholder beats ("**** ",
// one per beat, one line per measure) so their chords have a place, and a
// lone chord in a long gap gets a placeholder of its own.
#include "core/Song.h"
#include "core/SongTime.h"
#include "playback/ChordNames.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vlx {

// Position rules of the lyric layout. The beat: a quarter in x/4 meters,
// else an eighth (never below one tick). The measure: the measure field of the
// position text (3 when it is no number). A first beat:
// within a sixteenth of a quarter whose position text has beat digit "1".
int32_t LyricBeatAtPos(const Song& song, int32_t tick);
int32_t LyricNumeratorAtPos(const Song& song, int32_t tick);
int32_t LyricMeasureAtPos(const Song& song, int32_t tick);
bool IsFirstBeatPos(const Song& song, int32_t tick);

// Every entry's TimePosition from its tick over the tempo map.
void SetHyphenTimes(const Song& song, AHyphens& entries);

// Rewrites HyphenArray, HyphenArrayElements and BackupHyphenArray from
// BackupHyphenArray and `chords` (each with Chord, SongPosition and Text
// "yyyy"; the Text marks are used while it runs). `chordsOffset` is the mean
// distance by which the chords lie before their beats. Needs syllables and
// chords; does nothing without.
void ImportChords(Song& song, std::vector<THyphenArr>& chords, int32_t chordsOffset, int32_t songLength,
                  const ChordContext& ctx);

}  // namespace vlx
