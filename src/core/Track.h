#pragma once
// One track of the song: its event list and the per-track values of the
// player and the tools, with the few functions that change the list.
#include "core/MidiEvent.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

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
void AppendEvent(TMyTrack& trk, PtrMidiEvent ev);
void InsertEventAfter(TMyTrack& trk, PtrMidiEvent after, PtrMidiEvent ev);   // after null: at the head
void InsertEventBefore(TMyTrack& trk, PtrMidiEvent before, PtrMidiEvent ev); // before null: at the tail
// Inserts by Position: after the last event whose Position <= ev->Position,
// but never after the end of track.
void InsertEventSorted(TMyTrack& trk, PtrMidiEvent ev);
void UnlinkEvent(TMyTrack& trk, PtrMidiEvent ev);
void DeleteEvent(TMyTrack& trk, PtrMidiEvent ev);  // unlink and free
// Frees every event of the track and empties it (per-track values stay).
void FreeTrackEvents(TMyTrack& trk);
// Puts the events in Position order, equal positions keeping their order.
void SortTrackEvents(TMyTrack& trk);
// A deep copy of a track: new events with the same data and order; note
// pairing links are rebuilt to point into the copy.
TMyTrack CopyTrack(const TMyTrack& src);

}  // namespace vlx
