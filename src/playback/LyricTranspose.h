#pragma once
// Transposing the chord names shown in the lyrics, keeping each chord name
// in its column so that it stays above its syllable.
#include "core/Song.h"
#include "playback/ChordNames.h"
#include "playback/LyricsDisplay.h"

#include <QString>

#include <cstdint>

namespace vlx {

// A table name moved by `semitones` within its half and type; -1 for a name
// not in the table. Plain chords come out spelled with flats.
int TransposedChordIndex(int index, int semitones, bool plainChord);

// Every chord name of the line moved by `semitones` (English or German
// names). Three blanks are appended to the line and stay. A longer name
// overwrites what follows it, except in bar lines (with "|"), where the rest
// of the line moves right; a longer bass note always moves the rest.
// With `keepNamesApart` (lines written back into the song), a longer name
// that would leave no blank before the next name moves the rest right
// instead, so that the saved line still reads as chords ("C D" + 1 gives
// "Db Eb", not "DbEb").
QString HyphenTranspose(const QString& line, int semitones, const ChordContext& ctx, bool keepNamesApart = false);
QString HyphenTransposeDE(const QString& line, int semitones, const ChordContext& ctx, bool keepNamesApart = false);

// Rewrites the chord lines of HyphenArray from BackupHyphenArray moved by
// `amount` semitones, with the names the setting chooses. True when an entry
// changed: the memo is then rebuilt (BuildLyricsMemo) and the highlight put
// back with RestoredSelection.
bool TextTransposeChange(Song& song, int amount, const ChordContext& ctx);

// The selection that puts the highlight back after the memo was refilled.
MemoSelection RestoredSelection(const LyricsHighlight& hl, const LyricsMemoText& memo);

}  // namespace vlx
