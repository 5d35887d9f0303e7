#pragma once
// The list editor's rows: one row of eight texts per listed event of a track
// (or, in a format 0 song, of the "Master" view or one channel's view), with
// note lengths from the note pairing, the filter by kind and the row number
// (ListPos) every event of the track points at. No window here: the window
// shows these rows, `smftool list` prints them.
#include "core/Song.h"
#include "editors/EventExplainer.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace vlx {

constexpr int kListColumns = 8;
using ListRow = std::array<QString, kListColumns>;

// The filters of the list, in the order of its choice box.
enum ListFilter : int {
    FilterNone = -1,
    FilterAll = 0,
    FilterNotes,
    FilterProgramChanges,
    FilterControllers,
    FilterKeyAfterTouch,
    FilterChannelAfterTouch,
    FilterPitchBend,
    FilterSysex,
    FilterMeta,
};
constexpr int kFilterCount = 9;

// What to list. In a format 1 song View is the track number; in a format 0
// song the events come from track 0 and View chooses 0 "Master" or 1..16 a
// channel. EffectTrack lists the main output model's effect track instead
// (every event of it, switched-off templates too, in either format).
struct ListRequest {
    int View = 0;
    bool EffectTrack = false;
    int Filter = FilterAll;
};

struct EventListing {
    bool Listed = false;        // false: no filter or no such track; nothing changed
    std::vector<ListRow> Rows;  // Rows[i] is row i + 1 of the list
    int Count = 0;              // listed events; 0 leaves one row with the filter's message
    QString ChannelLabel;       // "Ch: 3", "Ch: -", "Ch: All", "Sysexs"
};

// Column headings, the kind text of a status byte, the filter names and the
// empty-result message of a filter.
QString ListHeader(int column, bool german);
QString EventKindText(uint8_t status, bool german);
QString FilterName(int filter, bool german);
QString EmptyListMessage(int filter, bool german);
// The two kind-text sets the editing code compares type cells against.
enum class RowKind { Note, KeyAfterTouch, Controller, ProgramChange, ChannelAfterTouch, PitchBend, Sysex, Meta, Other };
RowKind RowKindOfText(const QString& typeText, bool german);

// The track text of column 0: the number with a blank in front for 0..8.
QString ListTrackText(int number);
// measure.beat.ticks of a tick over the song's zones (001.01.000).
QString TicksToStr(const Song& song, int32_t ticks);
// minutes:seconds.milliseconds (German with a comma): 001:01.234.
QString TimeToStr(int32_t ms, bool german);

// Whether an event belongs to the format 0 view `view` (0 Master, 1..16 a channel).
bool InFormat0View(const TypMidiEvent& ev, int view);
// Whether an event's status passes the filter (statuses of no kind pass every filter).
bool PassesFilter(uint8_t status, int filter);
// The full row rule of a listing: format 0 view, no note-offs, no inactive
// events (except on the effect track), the filter.
bool IsListedEvent(const Song& song, const TypMidiEvent& ev, const ListRequest& req);

// The track a request lists: the effect track, track 0 in format 0, or the
// numbered track; null when there is none.
TMyTrack* ListedTrack(Song& song, const ListRequest& req, TMyTrack* effectTrack);

// The progress of a long listing: the rows written so far and the rows it
// will have. A listing of more than 2000 rows calls it with 0 before its
// first row and then after every max(N / 10, 400) rows.
using ListProgress = std::function<void(int rows, int total)>;
constexpr int kListProgressRows = 2000;

// Builds the rows and writes every event's ListPos. `effectTrack` may be null.
EventListing BuildEventListing(Song& song, const ListRequest& req, const ExplainContext& ctx,
                               TMyTrack* effectTrack = nullptr, const ListProgress& progress = {});

// The track list: format 1 "Master" then one line per track, its entry
// (TrackListEntry) or, with `namesOnly`, its name, else "Track n"; the
// effect track's name last when there is one. Format 0: "Master" and the
// sixteen channels named by `stripName` (empty: "noteless").
QStringList TrackListItems(const Song& song, bool german, const TMyTrack* effectTrack,
                           const std::function<QString(int strip)>& stripName, bool namesOnly = false);
// A track-list index as a request's view (the effect track is the item after the tracks in format 1,
// after the sixteen channels in format 0).
ListRequest RequestForTrackListIndex(const Song& song, int index, bool hasEffectTrack, int filter);

// Row of the first event of the listed track at or after the time `ms`
// (the row the list shows for a play position); 1 when none.
int RowAtTime(const Song& song, const ListRequest& req, TMyTrack* effectTrack, int32_t ms);

}  // namespace vlx
