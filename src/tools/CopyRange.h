#pragma once
// Copy range: copies the song between two positions, in every track, and
// inserts the copy at a destination; everything from the destination on moves
// later by the range's length. Notes across the range's ends and across the
// destination are closed and reopened so every note stays whole; the channel
// state, tempo and meter are set at both ends of the inserted block.
#include "core/SongDocument.h"
#include "tools/DeleteRange.h"
#include "tools/ToolContext.h"

namespace vlx {

struct CopyRangeEntries {
    RangeEntry From, To, Dest;
};

// The whole command with its undo entry (code 1). A destination before or
// inside the range is reached by copying to the range's end and deleting the
// surplus; with equal beats the range ends up inserted at the destination.
// The entries are rewritten as the dialog's fields are (a destination left
// at the start measure means directly after the range).
ToolResult CopyRange(SongDocument& doc, CopyRangeEntries& entries, const ToolContext& ctx);

// One copy of [F, T) to Dst (F < T <= Dst < song end), without undo.
void CopyRangeOnce(SongDocument& doc, int32_t F, int32_t T, int32_t Dst, NoteWarnings& warnings);

}  // namespace vlx
