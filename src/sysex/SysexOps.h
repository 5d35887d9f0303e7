#pragma once
// The operations of the System Exclusive pass and the few rules they share:
// which track receives inserted messages, how a message is searched for, and
// where a new one goes. Only the pass calls them; tests call them one by one.
#include "core/Song.h"
#include "sysex/SysexBindings.h"
#include "sysex/SysexPass.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vlx {

enum class SysexOp : uint8_t {
    // removers: switch messages off, never delete
    RemoveGM,
    RemoveGM2,
    RemoveRolandGS,
    RemoveRoland,
    RemoveRolandButDelay,  // RemoveRoland, leaving the GS delay time and feedback messages
    RemoveKetron,
    RemoveBigKetron,
    RemoveYamaha,
    RemoveYamahaDSP,
    // inserters of one fixed message
    InsertGM,
    InsertGM2,
    InsertXG,
    InsertKN6000,
    InsertKetron,
    InsertGSReverb,
    InsertSonicCellReverbLevel,
    // inserters with per-part rhythm or delay messages
    InsertGS,
    InsertMBMusic,
    InsertMP11,
    InsertLimex,
    InsertKetronSD1000,
    InsertGSDelay,
    InsertMP11Delay,
    // recognisers
    SearchRolandSCFXInsert,
    SearchKorgPartEQ,
    SearchRolandIntegra7PartEQ,
    SearchOrganFlute,
    InsertMotifESInserts,
    InsertMotifXSInserts,
    InsertMotifXFInserts,
};

struct SysexContext {
    Song& song;
    const SysexPassOptions& opt;
    SysexBindings& b;
    // The reset messages the inserters made present (bytes after F0), and
    // the reset tick of the effect track an import built (-1: none).
    std::vector<QByteArray> resets = {};
    int32_t effectReset = -1;
};

void RunSysexOp(SysexOp op, SysexContext& ctx);

// The Sound Canvas recogniser; True when the insertion-effect editor can be offered.
bool SearchRolandSCFXInsertSysex(SysexContext& ctx);

namespace sysex {

QByteArray Bytes(std::initializer_list<int> b);

// A System Exclusive event as the pass looks at it (F0, DType 2, MType -1).
bool IsSysexEvent(const TypMidiEvent* e);
bool MetaBegins(const TypMidiEvent* e, const QByteArray& prefix);
// Byte i of Meta, or -1 when Meta is shorter.
int MetaByte(const TypMidiEvent* e, int i);

// Number of tracks the pass may walk: NumberOfSourceTracks, never more than exist.
int SourceTracks(const Song& s);

// Rule T: the track that receives inserted messages.
int ChooseSysexTrack(const Song& s, const SysexPassOptions& opt, bool pelkoStep);

// How a search walks a track.
struct Walk {
    bool fromSecond = false;    // begin at the track's second event
    bool examineFinal = false;  // the event that ends the walk is examined too
    bool extendEnd = false;     // a last event before the song's end is moved to it
    bool limit = true;          // stop at the first event after eight quarter notes
    bool firstAlways = false;   // the first event is examined whatever its tick
};

// The latest tick at which the program places a start-of-song message of its
// own: the effect track's reset at 20, the rhythm block from 52, the Motif
// insertion switch at 95, the GS reverb at 100.
constexpr int64_t kOwnStartMessagesTick = 100;

// How far a search looks for a message that is already there: eight quarter
// notes, and at least up to the program's own messages, so that a song of a
// few ticks per quarter note does not get one more of them at every save.
inline int64_t SearchLimit(const Song& s)
{
    return std::max<int64_t>(8 * int64_t(s.SourceTimeBase), kOwnStartMessagesTick);
}

// Walks track `t` and returns the first event `match` accepts, or null.
template <class F>
PtrMidiEvent WalkTrack(Song& s, int t, const Walk& w, F&& match)
{
    TMyTrack& trk = s.MidiTrack[size_t(t)];
    const int64_t limit = w.limit ? SearchLimit(s) : INT64_MAX;
    PtrMidiEvent p = trk.TrkFirstEvent;
    if (w.fromSecond && p) p = p->NextEvent;
    bool first = true;
    while (p) {
        const bool last = p->NextEvent == nullptr;
        if (last && w.extendEnd && p->Position < s.MaxSongPosition) p->Position = s.MaxSongPosition;
        const bool final = last || (p->Position > limit && !(first && w.firstAlways));
        if ((!final || w.examineFinal) && match(p)) return p;
        if (final) return nullptr;
        p = p->NextEvent;
        first = false;
    }
    return nullptr;
}

// Every event of the first SourceTracks tracks not marked ignored, except
// each track's last event.
template <class F>
void ForEachScanned(Song& s, F&& fn)
{
    const int n = SourceTracks(s);
    for (int t = 0; t < n; ++t) {
        if (s.MidiTrack[size_t(t)].TrkIgnore) continue;
        for (PtrMidiEvent p = s.MidiTrack[size_t(t)].TrkFirstEvent; p && p->NextEvent; p = p->NextEvent) fn(t, p);
    }
}

// Rule P: the event after which a new event at `tick` goes in track `t`
// (after every event at or before the tick), or null when the track has no
// event after the tick; with `extendEnd` the track's last event is then moved
// to the song's end when it lies earlier.
PtrMidiEvent FindPlace(Song& s, int t, int32_t tick, bool extendEnd);

// Places a new System Exclusive event with `meta` at `tick` in track `t` by
// rule P. `active` gives DLength = Meta's length, else 0. Null when no place.
PtrMidiEvent PlaceSysex(SysexContext& ctx, int t, int32_t tick, const QByteArray& meta, bool active, bool extendEnd);

// PlaceSysex with the track's end moved to the song's end, for the messages an
// editor needs to exist and the song's own messages a load moves. An active
// message keeps its tick: the song's end moves behind it first (MakeRoomBehind).
// Where the tick of a switched-off one lies at or past the track's end, it goes
// before the track's last event, at the song's end at the latest, after the
// ones placed there before it. Null when the track has no two events to go
// between or starts after the tick.
PtrMidiEvent PlaceSysexBeforeEnd(SysexContext& ctx, int t, int32_t tick, const QByteArray& meta, bool active);

// A zero-filled event; raises EMidiError with the pass's allocation message.
PtrMidiEvent NewPassEvent(const SysexContext& ctx);

// Rule S then rule P for one message (bytes after F0). Sets SysexTrack (rule T
// first, the found track on a match). Returns the found or inserted event;
// `found` tells which.
struct FindOrInsert {
    QByteArray meta;
    int32_t tick = 2;
    bool extendEnd = true;
    bool gmWalk = false;     // walk from the second event, final event examined
    bool pelkoStep = false;  // rule T with its PelkoSpezial step
    // A reset: it goes ahead of a first note it would follow, and the
    // channels' set-up goes behind it at the end of the pass.
    bool reset = false;
};
PtrMidiEvent FindOrInsertSysex(SysexContext& ctx, const FindOrInsert& what, bool* found);

// Turns a found message into an empty text event, left where it is.
void LeaveEmptyText(PtrMidiEvent e);

// Delay time in milliseconds of GS delay time value t (70..115); -1 outside.
int GsDelayTimeMs(int t);

}  // namespace sysex
}  // namespace vlx
