#pragma once
// Inserting and deleting events in the list editor's track: a new event of a
// chosen kind just before the selected row's event with fixed start values
// (a program change with its bank select pair by the sound set of its
// output), and the events of one row or a block of rows, keeping the
// channels' first and current events, the key signatures and the time map in
// step. Both run as edits of the song document; deleting goes through
// DeleteEvents, so nothing keeps a pointer to a freed event.
#include "editors/listedit/CellEdit.h"

#include <optional>

namespace vlx {

class SongDocument;
struct SysexBindings;

// Whether a System Exclusive event is one the effect controls are bound to
// (the GS delay sliders, the insertion effect's messages): it must not be deleted.
bool IsBoundEffectSysex(const SysexBindings& bindings, PtrMidiEvent e);

// The kinds of the insert list, by what is inserted.
enum class InsertKind { Note, ProgramChange, Controller, KeyPressure, ChannelPressure, PitchBend, Sysex, Lyric, Tempo };

// The kind at index `index` of the insert list of the view `req` shows (none outside the list).
std::optional<InsertKind> InsertKindAt(const Song& song, const ListRequest& req, int index);
// The insert list's texts for the view (the kind texts of the list).
QStringList InsertListItems(const Song& song, const ListRequest& req, bool german);
// The filter that shows a kind.
int FilterOfKind(InsertKind kind);
// The status byte whose kind text names a kind in the insert list (FF for the meta kinds).
uint8_t InsertKindStatus(InsertKind kind);

// The bank select pair and program an inserted program change starts with,
// by the sound-set code of its output; -1 for a bank select that is created
// switched off (a template of data length 0).
struct ProgramDefaults {
    int Msb = -1;
    int Lsb = -1;
    int Program = 0;
};
ProgramDefaults ProgramChangeDefaults(int soundSetCode, bool drumChannel);

struct InsertOutcome {
    bool Inserted = false;
    QString Error;        // shown at once (no event at the row, no memory)
    bool ResetFilter = false;  // the filter hides the new kind: show all events
    // The row the grid shows for the new event at once, before the list is
    // built again from the song: track, position and time of the row it goes
    // in front of, the channel, the kind's text and the kind's start values.
    ListRow Row;
};
// Inserts before the event of row `row` (1-based; the empty list's row 1 is
// the track's first event). `soundSetCodes` gives each channel's output's
// sound-set code and `drumChannels` the drum editors' channels. Sets the session's trace
// position, refresh and replay wishes and its deferred message.
InsertOutcome InsertListEvent(CellEditSession& s, InsertKind kind, int row, const std::array<int, 16>& soundSetCodes,
                              const std::array<int, 3>& drumChannels);

// The question asked before deleting rows `top`..`bottom`; empty when there
// is nothing to delete. `refusal` gets the message of a protected System
// Exclusive row (then nothing may be deleted).
QString DeleteQuestion(CellEditSession& s, int top, int bottom, QString* refusal = nullptr);

struct DeleteOutcome {
    int Deleted = 0;          // events taken out of the song
    bool NotesDeleted = false;
    bool TempoChanged = false;
};
// Deletes the events of rows `top`..`bottom` of the listing (a note with its
// note-off). Events `isProtected` names stay, and in a block also port and
// end-of-track meta events. `doc.song()` is the session's song.
DeleteOutcome DeleteListRows(CellEditSession& s, SongDocument& doc, int top, int bottom,
                             const std::function<bool(PtrMidiEvent)>& isProtected = {});

}  // namespace vlx
