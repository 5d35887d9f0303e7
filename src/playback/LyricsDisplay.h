#pragma once
// What the lyric memos show and where the karaoke highlight stands, without
// the memos: the pipeline run on every song change (XF chords, syllables, a
// beat grid for chord songs without lyrics, the chord import), the memo
// lines, and the highlight moved syllable by syllable or set for a time.
#include "core/Song.h"
#include "core/SongTime.h"
#include "playback/ChordNames.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace vlx {

class SongDocument;

// The memo text as lines, and LyricsLineLength: the character offset of
// each line's start, counting two characters per line break (entry 0 is 0;
// one entry more than lines).
struct LyricsMemoText {
    QStringList Lines;
    std::vector<int32_t> LyricsLineLength;
};

// The karaoke highlight: the last entry passed, the memo line holding it,
// the memos' top line and the highlighted characters of that line.
struct LyricsHighlight {
    int32_t CurrentHyphen = -1;
    int32_t CurrentLine = 0;
    int32_t FirstVisibleLine = 0;
    int32_t StopCol = 0;
};

// A memo's selection and scroll position.
struct MemoSelection {
    int32_t TopLine = 0;
    int32_t Start = 0;
    int32_t Length = 0;
    bool operator==(const MemoSelection&) const = default;
};

// Entries 0 .. count-1 joined line by line (a line break ends a line), a
// non-empty rest as one more line, then 65 empty lines.
LyricsMemoText BuildLyricsMemo(const AHyphens& entries, int count);
// A single text (a message) as the memo.
LyricsMemoText MessageMemo(const QString& text);

// Moves the highlight over one entry: a syllable extends the highlighted
// part of the line (capped at the line's length), a line break goes to the
// next line (capped at the last one).
void ApplyHyphen(LyricsHighlight& hl, const THyphens& entry, const LyricsMemoText& memo);
MemoSelection SelectionOf(const LyricsHighlight& hl, const LyricsMemoText& memo);

// The highlight for the time `ms` (the position bar): every entry up to the
// one sounding at that time applied from the start.
MemoSelection ShowTBLyrics(const Song& song, LyricsHighlight& hl, const LyricsMemoText& memo, int32_t ms);

// The placeholder beat grid of a song with XF chords and no lyrics: the file
// name, two line breaks, then from measure 3 one line of "**** " per measure,
// one per beat. False (and no grid) when the song has no measure 3.
bool BuildBeatGrid(Song& song, const QString& fileName, int32_t songLength);

// Whether the lyrics are syllable-wise enough to take chords: 0 when not.
int ChordAttachScore(const AHyphens& entries, int count);

// One chord per XF chord with its downbeat offset; the mean offset.
std::vector<THyphenArr> ChordsFromXF(const Song& song, int32_t& chordsOffset);

struct LyricsDisplayOptions {
    bool ShowLyrics = true;
    bool ShowXFChords = true;
    bool LyricsInsertSpaceAtEOL = false;
    bool GermanLanguage = false;
    ChordContext Chords;       // UseGermanChords and ChordTextArray
    QString MidiFileName;
    int32_t SongLength = 0;    // the player's song length in milliseconds
};

struct LyricsDisplayResult {
    bool SongChanged = false;  // reading edited the song's lyric events
    bool Failed = false;       // a failure was caught; the memo shows the error
    bool ShowPanel = true;     // false: lyrics are off, panel and window hide
    LyricsMemoText Memo;
    LyricsHighlight Highlight; // at rest
};

// Rebuilds lyrics, chords, memo text and highlight for the loaded song.
LyricsDisplayResult ReadAndShowLyrics(Song& song, const LyricsDisplayOptions& opt);
// The same for the document's song: removing empty lyric events is an edit of
// the song with its change notice.
LyricsDisplayResult ReadAndShowLyrics(SongDocument& doc, const LyricsDisplayOptions& opt);

// What the lyrics button says instead of showing the lyrics; empty when it
// may toggle them.
QString LyricsButtonMessage(bool showLyrics, bool midiFileLoaded, int hyphenArrayElements, bool german);

}  // namespace vlx
