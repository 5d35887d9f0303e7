#pragma once
// Delete range: removes the song between two positions in every track and
// closes the gap. Notes sounding into the range end one tick before it,
// notes sounding out of it start again at the cut, and the last bank,
// controller, program, pitch bend, tempo and meter of the removed part are
// set again at the cut.
#include "core/SongDocument.h"
#include "tools/RangeBoundary.h"
#include "tools/ToolContext.h"

namespace vlx {

// A position as the dialogs take it: measure and beat texts, 1-based.
struct RangeEntry {
    QString Measure;
    QString Beat;
};

// The whole command: checks, cut, note check, undo entry (code 2). The song
// is unchanged unless the result is Ok. A range its checks refuse (after the
// start at 1:1, which is refused first) still ends the run: the result is
// Ended, the notes are paired again and the views told, the undo step stays.
ToolResult DeleteRange(SongDocument& doc, const RangeEntry& from, const RangeEntry& to, const ToolContext& ctx);

// The checks and the cut without an undo entry; `guardLeadIn` refuses a start
// before the song's first note ("Do not delete the starting measures!"). The
// copy range removes its surplus with it.
ToolResult DeleteRangeEvents(SongDocument& doc, const RangeEntry& from, const RangeEntry& to, const ToolContext& ctx,
                             bool guardLeadIn = true);

// The cut itself between ticks F and T (F < T < song end) in every track.
void CutRange(SongDocument& doc, int32_t F, int32_t T, NoteWarnings& warnings);

// What follows a cut or a copy: the common finish of the song tools (time
// map, note pairs, note check, chords, lyrics); when the note check passes,
// a note-on that strikes a key still sounding ends the note before it (or,
// struck at the same tick, goes with one note-off), and the notes are paired
// again. Returns the note check's message, empty when it passed.
QString FinishRangeEdit(SongDocument& doc, const ToolContext& ctx);

}  // namespace vlx
