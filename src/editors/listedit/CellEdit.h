#pragma once
// Editing the list editor's cells: the pending edits (one per editable
// quantity: the row whose cell is open and the text it had), the one commit
// handler that walks them in a fixed order and runs each one's commit, and
// the steps the commits share: from a row to the song's events, from a
// measure.beat.ticks position to its zone, hexadecimal text to bytes, note
// names to numbers, re-linking a moved event.
//
// No window here. The window keeps the rows it shows (the listing) and hands
// them in; the commits change the song through the session's edit runner,
// which holds the song lock and marks the song changed.
#include "editors/listedit/EventListRows.h"
#include "core/NoteKeys.h"
#include "core/SongDocument.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace vlx {

// The song events behind a row. Nothing is owned.
struct TRowEvents {
    PtrMidiEvent FoundEvent = nullptr;       // the row's event when neither a note-on nor a program change
    PtrMidiEvent FoundProgChange = nullptr;  // the row's program change, or the last one on the traced channel before it
    PtrMidiEvent FoundNoteOn = nullptr;
    PtrMidiEvent FoundNoteOff = nullptr;     // the note-off that ends FoundNoteOn
    PtrMidiEvent FoundBankMsb = nullptr;     // the last controller 0 / 32 on the traced channel up to the row
    PtrMidiEvent FoundBankLsb = nullptr;
};

// Row `row` (1 = the first row) of the listing `req` counted as the list
// counts. `bankTraceChannel` 0..15 also traces that channel's bank select
// and program change; -1 none. `eventCounter` is what the list's counter
// shows: 0 answers the track's first event as FoundEvent.
TRowEvents FindRowEvent(Song& song, const ListRequest& req, int row, int bankTraceChannel, int eventCounter,
                        TMyTrack* effectTrack = nullptr);

// The note-off that ends the note-on `on` (its pairing link, else the first
// later note-off of its channel and key before the track's end); null when none.
PtrMidiEvent FindNoteOff(PtrMidiEvent on);

// The zone of a measure, beat and ticks: the last zone whose own position is
// at or before it (keys compared in 64 bits), the last zone when none follows.
int FindTimeZoneIndex(const Song& song, int64_t measure, int64_t beat, int64_t ticks);

// Hexadecimal text to bytes. The text is cut into two-character items (blanks
// and line breaks separate; a lone character gets a 0 in front; a longer run
// is cut every two characters) and rewritten as the items joined by blanks.
// Sysex form: F0 is put first and F7 last when missing, and the bytes after
// F0 are returned. A text with no item (empty or only blanks) gives no bytes
// and `ok` false; the text is left as it was.
enum class HexForm { Plain, Sysex };
QByteArray HexTextToBytes(QString& text, HexForm form, bool* ok = nullptr);
uint8_t HexPairToByte(QChar first, QChar second);

// The note number of a list note name ("C3" 60; German "B3" 70, "H3" 71), -1 when none.
int NoteNameIndex(const QString& name, bool useGermanChords);

// The millisecond position of an event from the zone table (unchanged when it cannot be computed).
void UpdateEventTimePosition(const Song& song, TypMidiEvent& ev);
// Puts an unlinked event back into its track by Position after every event
// of the same tick, starting at `from` (the track's head when null), and gives
// it the row number of its successor. False (and the event left out) when
// no place lies before the track's last event.
bool RelinkEvent(TMyTrack& trk, PtrMidiEvent ev, PtrMidiEvent from = nullptr);

class CellEditSession;
// Links the unlinked note-off `off` of the note-on `on` after `on` by its
// Position; an equal note-on of the channel that starts after `on` and not
// after `off` ends the note one tick before it, which row `row` (column 6)
// and a deferred message tell.
void PlaceNoteOff(CellEditSession& s, TMyTrack& trk, PtrMidiEvent on, PtrMidiEvent off, int row);

// The pending edits, in the order the commit handler examines them.
enum class EditField {
    Position,
    MidiChannel,
    Controller,
    ProgChange,
    MetaEvent,
    Note,
    NoteLength,
    PitchBend,
    CtrlValue,
    MetaValue,
    NoteValue,
    SysexValue,
};
constexpr int kEditFieldCount = 12;

struct PendingEdit {
    int Row = -1;   // 0 or below: nothing pending
    QString Prev;   // the cell's text when editing began
};

// Which pending edit a cell of a row opens, by its column and the row's kind
// (the type cell, compared in the list's language); none for a cell that
// cannot be edited. In a format 0 song the channel is the view's.
std::optional<EditField> CellEditField(const Song& song, const ListRow& row, int column, bool german);

// The entries of a cell's drop-down list, in list order; empty for a cell
// typed as text. `view` is the track-list index, `drumChannels` the drum
// editors' channels (a drum channel's notes are offered by drum name).
QStringList CellEditorItems(const Song& song, const ListRow& row, int column, int view, bool german,
                            bool useGermanChords, const std::array<int, 3>& drumChannels);

// The part of a text that a cell editor opens with selected.
struct TextSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;
    bool operator==(const TextSpan&) const = default;
};
// The word of a lyric's text: what lies between the separators at its start
// and at its end, that is blanks and the line marks "***_NP_***" and
// "***_NL_***", in any order. A text of separators only (or an empty one)
// has an empty word at its start, so that a word typed there goes in front
// of them.
TextSpan LyricWordSpan(const QString& text);
// What a cell's editor opens with selected, so that typing replaces it: a
// lyric's word, leaving the separators that join the syllables into lines
// as they are; none (the whole text) for every other cell.
std::optional<TextSpan> CellEditorSelection(const Song& song, const ListRow& row, int column, bool german);

// The entry of a drop-down list that a typed text names: the entry equal to
// it, else the first that begins with it (a drum note by its number), both
// without regard to case and to blanks around the text; -1 for none.
int TypedListEntry(const QStringList& items, const QString& typed);
// The smallest and largest number of a list whose entries are all whole
// numbers (what a number typed into it may be); none for another list.
std::optional<std::pair<int, int>> ListNumberRange(const QStringList& items);

// The warning shown once per run when a cell editor opens on a part of a
// channel's sound selection (position or channel of a program change or of
// a bank select, the program, a bank select's number or value); empty for
// every other cell.
QString SoundSelectionWarning(EditField field, const ListRow& row, bool german);

class CellEditSession;
enum class CommitFlow { Next, EndHandler };
using CommitFn = CommitFlow (*)(CellEditSession&, int row);

// One row of the dispatch table: a pending edit, the column its commit
// reads, and its commit (null: not editable yet, the pair is only cleared).
struct CommitEntry {
    EditField Field;
    int Column;
    CommitFn Commit;
};
const std::array<CommitEntry, kEditFieldCount>& CommitTable();

// Everything a run of the commit handler works on.
class CellEditSession {
public:
    CellEditSession(Song& song, std::vector<ListRow>& rows) : song(song), rows(rows) {}

    Song& song;
    std::vector<ListRow>& rows;   // rows[r - 1] is row r of the list
    // The document of the song: a note's key as typed plays under the song
    // transposition (KeyToPlay). Null: notes take the key as typed.
    const SongDocument* doc = nullptr;
    NoteKey noteKey(int channel, int played) const
    {
        return doc ? KeyToPlay(*doc, channel, played) : NoteKey{uint8_t(played), uint8_t(played)};
    }
    ListRequest request;          // what the list shows
    TMyTrack* effectTrack = nullptr;
    int eventCounter = 0;         // the list's counter
    bool german = false;
    int32_t playerTimePosition = 0;   // ms

    // What the value commits read of the program around them.
    ExplainContext explain;           // for the texts they write back (SysEx explanation, XF chord)
    bool useGermanChords = false;     // note names with B and H
    bool autoProgChange = false;      // the sound-selection warning is wanted
    bool showMsbLsbPcMessage = true;  // the warning was not shown yet in this run of the program
    int activeMidiIndex = 0;          // the strip whose sound controls the mixer shows
    int32_t sliderTime = 0;           // the song position slider (ms): the zone of the tempo display

    // A mixer control that shows controller `controller` of `channel` is
    // set to `value` (the core has decided that the control shows that
    // channel); `enable` also enables it. The controller overview is
    // redrawn when it shows `controller`. Both may be empty.
    std::function<void(int channel, int controller, int value, bool enable)> setMixerControl;
    std::function<void(int controller)> refreshOverview;
    // The System Exclusive events that must stay (bound to effect controls); may be empty.
    std::function<bool(PtrMidiEvent)> isProtected;

    // Runs one change of the song: holds the song lock, marks the song
    // changed and tells the views. `moves` says that events change their
    // place in the lists (the player follows up); otherwise only bytes change
    // in place. Set by whoever owns the song.
    std::function<void(bool moves, const std::function<void()>& change)> edit;
    // Marks the song changed without changing it: a commit that counts as
    // an edit once it has found its event, even when the text it then reads
    // is refused. May be empty.
    std::function<void()> markChanged;
    // A search failure, shown at once.
    std::function<void(const QString&)> showNow;

    std::array<PendingEdit, kEditFieldCount> pending{};

    // Outcomes of the last run, read by the window after the handler.
    QString message;              // the deferred message (one slot: a later one replaces it)
    QString tracePosition;        // the position text to select after the refresh
    bool notesChanged = false;
    bool refreshWanted = false;   // the deferred refresh
    bool replayWanted = false;    // the channel-state replay (a program change moved before the play position)
    bool timeMapChanged = false;  // a tempo or meter event moved
    bool meterChanged = false;    // a meter event got new data: the position display follows too
    bool lyricsChanged = false;   // lyrics or XF chords changed: the lyrics display reads them again
    bool trackIgnored = false;    // an instrument name marked the shown track ignored

    // Starts editing a cell: records the pending pair of `field`.
    void begin(EditField field, int row);
    PendingEdit& pair(EditField f) { return pending[size_t(f)]; }
    QString& cell(int row, int column) { return rows[size_t(row - 1)][size_t(column)]; }
    int rowCount() const { return int(rows.size()) + 1; }  // with the heading row, as the grid counts

    // The commit handler: walks the pending pairs in table order.
    void commitPending();

    // Shared steps.
    // The events behind a row of the listing (no trace channel).
    TRowEvents rowEvents(int row) { return FindRowEvent(song, request, row, -1, eventCounter, effectTrack); }
    void restore(EditField f);
    // A commit's ends: the pair cleared and the handler going on; a refused
    // text put back with its reason as the deferred message; no event behind
    // the row, said at once.
    CommitFlow finish(EditField f);
    CommitFlow refuse(EditField f, const QString& message);
    CommitFlow searchFailure(EditField f, const char* german, const char* english);
    // The list is rebuilt after the commit and row `row`'s position selected again.
    void traceAndRefresh(int row);
    // After a tempo or meter change, inside the edit: the time map and every
    // event's time rebuilt, the current zone and tempo those of `sliderTime`.
    void followTimeMap();
    // The song track the list shows (track 0 of a format 0 song).
    int shownTrackIndex() const { return song.MidiFileFormat == 0 ? 0 : request.View; }
    void defer(const QString& text) { message = text; }
};

// A session's `edit` for a song that `doc` holds: the change as one edit of
// the document. Where events change their place, the song's start keeps the
// order the load gives it (an event put before a channel's set-up or before
// the reset gets them ahead of it again).
void RunListEdit(SongDocument& doc, bool moves, const std::function<void()>& change);

// A cell text as a whole number (blanks around it allowed); false otherwise.
bool CellNumber(const QString& text, int64_t& value);
// "<what> not valid: "<text>" is not a number. Please enter again!"
QString NotANumberMessage(bool german, const QString& what, const QString& text);
// "<what> not valid: only <low> to <high>. Please enter again!"
QString RangeMessage(bool german, const QString& whatDe, const QString& whatEn, int low, int high);

// The channel state at a play position after an edit before it: controllers
// and program changes of every track up to `timePosition` (the first event
// at or after it on each track included) are taken into the channel records.
// The lyrics prompter's remote events change nothing. `onController` and
// `onProgram` tell the player's copies; may be empty.
struct ChannelReplayHooks {
    std::function<void(int channel, int controller, uint8_t value)> onController;
    std::function<void(int channel, uint8_t program)> onProgram;
    // The channels of the first, second and third drum editor (-1 or 16: none).
    std::array<int, 3> drumChannels{-1, -1, -1};
};
// Which displays are to be refreshed: the sliders (a controller was taken),
// the sound names (a program change) and each drum editor whose channel got a
// program change.
struct ChannelReplayResult {
    bool UpdateSliders = false;
    bool UpdatePatches = false;
    std::array<bool, 3> UpdateDrums{};
};
ChannelReplayResult ReplayChannelState(Song& song, int32_t timePosition, const ChannelReplayHooks& hooks = {});

// The position and channel commits (the first two entries of the table).
CommitFlow CommitPosition(CellEditSession& s, int row);
CommitFlow CommitMidiChannel(CellEditSession& s, int row);

}  // namespace vlx
