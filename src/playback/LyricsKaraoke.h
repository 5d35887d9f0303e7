#pragma once
// The karaoke highlight while the song plays: each display tick passes at
// most one syllable that has become due, and a line break passes over the
// empty lines, blank lines and chord lines that follow it, so the highlight
// only ever stands on sung lines. Also where the memo positions of the
// highlight fall in a plain text whose lines end with one character.
#include "core/Song.h"
#include "playback/ChordNames.h"
#include "playback/LyricsDisplay.h"

#include <cstdint>

namespace vlx {

// A syllable is shown this long before its time, on top of the output delay
// of the virtual instruments.
constexpr int32_t kKaraokeLeadMs = 100;

struct KaraokeTick {
    bool Advanced = false;   // an entry was passed
    bool Select = false;     // the memos take `Selection`
    MemoSelection Selection;
};

// One display tick at the player's time `timePosition`: when the next entry
// is due (before timePosition + virtualSynthDelay + 100 ms) it is passed. A
// syllable extends the highlight; a line break moves to the next line and the
// selection stays until the next syllable.
KaraokeTick KaraokeStep(const Song& song, LyricsHighlight& hl, const LyricsMemoText& memo, int32_t timePosition,
                        int32_t virtualSynthDelay, const ChordContext& ctx);

// The highlight the play loop placed at a loop jump: top line, the line and
// the highlighted length it noted.
MemoSelection NotedSelection(int32_t firstVisibleLine, int32_t line, int32_t stopCol, const LyricsMemoText& memo);

// The memo offsets count two characters per line break; a plain text widget
// counts one. The character position in such a text of memo offset `offset`
// (within the line that holds it, at most at that line's end).
int32_t PlainTextPosition(const LyricsMemoText& memo, int32_t offset);

}  // namespace vlx

namespace vlx {

// The lyrics window's copy: the memo's lines, one per line, without the empty
// lines at the end.
QString LyricsClipboardText(const QStringList& lines);

}  // namespace vlx
