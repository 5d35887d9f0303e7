#pragma once
// One track of the song: its event list and the per-track values of the
// player and the tools, with the few functions that change the list.
#include "core/MidiEvent.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

// Work lists of the copy-range tool. Allocated only when that tool runs, so a
// file that announces thousands of tracks does not cost memory for them.
struct TCopyRangeWork {
    std::array<PtrMidiEvent, 4096> TrkCopyRDestArr{};
    std::array<PtrMidiEvent, 4096> TrkCopyRFirstArr{};
    std::array<PtrMidiEvent, 4096> TrkCopyRLastArr{};
};

struct TMyTrack {
    PtrMidiEvent TrkCopyRDest = nullptr;
    PtrMidiEvent TrkCopyRFirst = nullptr;
    PtrMidiEvent TrkCopyRLast = nullptr;
    std::unique_ptr<TCopyRangeWork> TrkCopyRWork;  // see copyRangeWork()
    int32_t TrkDelay = 0;
    int32_t TrkEventCounter = 0;
    PtrMidiEvent TrkFirstEvent = nullptr;
    bool TrkIgnore = false;
    PtrMidiEvent TrkLastEvent = nullptr;
    int32_t TrkListIndex = 1;
    PtrMidiEvent TrkLoopStart = nullptr;
    int8_t TrkMidiIndex = -1;
    QString TrkName;
    int32_t TrkNoteOnCnt = 0;
    int8_t TrkPatchNumber = -1;
    PtrMidiEvent TrkPlayEvent = nullptr;

    TMyTrack() = default;
    // A moved-from track names no events: its list went with the move, so it
    // can be freed or reused without touching the events twice.
    TMyTrack(TMyTrack&& other) noexcept;
    TMyTrack& operator=(TMyTrack&& other) noexcept;
    TMyTrack(const TMyTrack&) = delete;
    TMyTrack& operator=(const TMyTrack&) = delete;

    TCopyRangeWork& copyRangeWork();
};

// List surgery. Each keeps TrkFirstEvent/TrkLastEvent and TrkEventCounter.
// Events leave a list for good only through RemoveEventsFromList
// (core/EventRemoval.h); UnlinkEvent, DeleteEvent and the frees below are for
// the few core files that do list surgery (a scan test keeps it so).
inline void AppendEvent(TMyTrack& trk, PtrMidiEvent ev)
{
    // Inline: a load appends every event.
    ev->NextEvent = nullptr;
    ev->PrevEvent = trk.TrkLastEvent;
    if (trk.TrkLastEvent) trk.TrkLastEvent->NextEvent = ev;
    trk.TrkLastEvent = ev;
    if (!trk.TrkFirstEvent) trk.TrkFirstEvent = ev;
    ++trk.TrkEventCounter;
}
void InsertEventAfter(TMyTrack& trk, PtrMidiEvent after, PtrMidiEvent ev);   // after null: at the head
void InsertEventBefore(TMyTrack& trk, PtrMidiEvent before, PtrMidiEvent ev); // before null: at the tail
// Inserts by Position: after the last event whose Position <= ev->Position,
// but never after the end of track.
void InsertEventSorted(TMyTrack& trk, PtrMidiEvent ev);
void UnlinkEvent(TMyTrack& trk, PtrMidiEvent ev);
void DeleteEvent(TMyTrack& trk, PtrMidiEvent ev);  // unlink and free
// Takes `ev` out of the list to move it: the caller puts it back at once with
// one of the inserts (into this track or another). Never a removal: the
// event's references stay, so it must come back.
inline void DetachEvent(TMyTrack& trk, PtrMidiEvent ev) { UnlinkEvent(trk, ev); }
// Frees every event of the track and empties it (per-track values stay).
void FreeTrackEvents(TMyTrack& trk);
// Puts the events in Position order, equal positions keeping their order.
void SortTrackEvents(TMyTrack& trk);

// The channels the track's active channel messages play (bit c: channel c),
// leaving out `skip`.
uint16_t TrackChannels(const TMyTrack& trk, const TypMidiEvent* skip = nullptr);
// The TrkMidiIndex of a track that plays `channels`: -1 where it plays
// none, the channel where it plays one, 16 where it plays several.
int8_t TrackMidiIndexOf(uint16_t channels);
// A deep copy of a track: new events with the same data and order; note
// pairing links are rebuilt to point into the copy.
TMyTrack CopyTrack(const TMyTrack& src);

// A track of the caller's own that never joins a song (a work copy): its
// events are freed when it goes.
struct ScratchTrack {
    TMyTrack trk;
    ScratchTrack() = default;
    ~ScratchTrack() { FreeTrackEvents(trk); }
    ScratchTrack(const ScratchTrack&) = delete;
    ScratchTrack& operator=(const ScratchTrack&) = delete;
};

// Events made but not yet put into a list: freed unless handed over (a
// failure half-way). Clear `list` once they are in the song.
struct DetachedEvents {
    std::vector<PtrMidiEvent> list;
    DetachedEvents() = default;
    ~DetachedEvents()
    {
        for (PtrMidiEvent e : list) FreeMidiEvent(e);
    }
    DetachedEvents(const DetachedEvents&) = delete;
    DetachedEvents& operator=(const DetachedEvents&) = delete;
};

}  // namespace vlx
