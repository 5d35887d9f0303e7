/*
 * Keeps a track's events as a doubly linked list: linking, unlinking, sorting, freeing and copying
 * them, and working out which channels they use. The insert functions link an event the caller
 * already made, and the list ends, neighbour links and event count must change together. Unlinking
 * hands the event back to the caller, while deleting also frees it. The play and loop-start
 * pointers point into the same list, so unlinking, freeing and copying look after them too.
 */
#include "core/Track.h"

#include <utility>

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <vector>

namespace vlx {

TMyTrack::TMyTrack(TMyTrack&& other) noexcept { *this = std::move(other); }

// The events change hands by pointer, so those pointers and the count are emptied in `other`; two
// tracks would otherwise claim one list. Plain settings such as the delay are copied and stay in
// `other`.
TMyTrack& TMyTrack::operator=(TMyTrack&& other) noexcept
{
    if (this == &other)
        return *this;
    TrkCopyRDest = std::exchange(other.TrkCopyRDest, nullptr);
    TrkCopyRFirst = std::exchange(other.TrkCopyRFirst, nullptr);
    TrkCopyRLast = std::exchange(other.TrkCopyRLast, nullptr);
    TrkCopyRWork = std::move(other.TrkCopyRWork);
    TrkDelay = other.TrkDelay;
    TrkEventCounter = std::exchange(other.TrkEventCounter, 0);
    TrkFirstEvent = std::exchange(other.TrkFirstEvent, nullptr);
    TrkIgnore = other.TrkIgnore;
    TrkLastEvent = std::exchange(other.TrkLastEvent, nullptr);
    TrkListIndex = other.TrkListIndex;
    TrkLoopStart = std::exchange(other.TrkLoopStart, nullptr);
    TrkMidiIndex = other.TrkMidiIndex;
    TrkName = std::move(other.TrkName);
    TrkNoteOnCnt = other.TrkNoteOnCnt;
    TrkPatchNumber = other.TrkPatchNumber;
    TrkPlayEvent = std::exchange(other.TrkPlayEvent, nullptr);
    return *this;
}

// Made on first use. FreeTrackEvents destroys it, so don't keep the reference across that call.
TCopyRangeWork& TMyTrack::copyRangeWork()
{
    if (!TrkCopyRWork) TrkCopyRWork = std::make_unique<TCopyRangeWork>();
    return *TrkCopyRWork;
}

void InsertEventAfter(TMyTrack& trk, PtrMidiEvent after, PtrMidiEvent ev)
{
    // A null `after` means the front of the list, which also covers an empty track: the event then
    // becomes both first and last.
    if (!after) {
        ev->PrevEvent = nullptr;
        ev->NextEvent = trk.TrkFirstEvent;
        if (trk.TrkFirstEvent) trk.TrkFirstEvent->PrevEvent = ev;
        trk.TrkFirstEvent = ev;
        if (!trk.TrkLastEvent) trk.TrkLastEvent = ev;
    } else {
        ev->PrevEvent = after;
        ev->NextEvent = after->NextEvent;
        if (after->NextEvent) after->NextEvent->PrevEvent = ev;
        else trk.TrkLastEvent = ev;
        // Must come last: the lines above still read the old after->NextEvent.
        after->NextEvent = ev;
    }
    ++trk.TrkEventCounter;
}

void InsertEventBefore(TMyTrack& trk, PtrMidiEvent before, PtrMidiEvent ev)
{
    if (!before) {
        AppendEvent(trk, ev);
    } else {
        // Before the first event PrevEvent is null, which puts `ev` at the front.
        InsertEventAfter(trk, before->PrevEvent, ev);
    }
}

// Searches from the back and stops at the first event not later than `ev`, so equal positions keep
// insertion order: 10 put into 0, 10, 20 lands behind the existing 10.
void InsertEventSorted(TMyTrack& trk, PtrMidiEvent ev)
{
    PtrMidiEvent p = trk.TrkLastEvent;
    // Never behind the end of track.
    if (p && p->isMeta(0x2F)) p = p->PrevEvent;
    while (p && p->Position > ev->Position) p = p->PrevEvent;
    InsertEventAfter(trk, p, ev);
}

void UnlinkEvent(TMyTrack& trk, PtrMidiEvent ev)
{
    if (ev->PrevEvent) ev->PrevEvent->NextEvent = ev->NextEvent;
    else trk.TrkFirstEvent = ev->NextEvent;
    if (ev->NextEvent) ev->NextEvent->PrevEvent = ev->PrevEvent;
    else trk.TrkLastEvent = ev->PrevEvent;
    // Playback and loop start move on to the following event, or to null when `ev` was the last.
    // This has to happen before the links of `ev` are cleared.
    if (trk.TrkPlayEvent == ev) trk.TrkPlayEvent = ev->NextEvent;
    if (trk.TrkLoopStart == ev) trk.TrkLoopStart = ev->NextEvent;
    ev->NextEvent = ev->PrevEvent = nullptr;
    --trk.TrkEventCounter;
}

void DeleteEvent(TMyTrack& trk, PtrMidiEvent ev)
{
    UnlinkEvent(trk, ev);
    FreeMidiEvent(ev);
}

void FreeTrackEvents(TMyTrack& trk)
{
    PtrMidiEvent p = trk.TrkFirstEvent;
    while (p) {
        // Read before the event is freed, as its link is gone afterwards.
        PtrMidiEvent next = p->NextEvent;
        FreeMidiEvent(p);
        p = next;
    }
    trk.TrkFirstEvent = trk.TrkLastEvent = nullptr;
    trk.TrkPlayEvent = trk.TrkLoopStart = nullptr;
    trk.TrkCopyRDest = trk.TrkCopyRFirst = trk.TrkCopyRLast = nullptr;
    trk.TrkCopyRWork.reset();
    trk.TrkEventCounter = 0;
}

void SortTrackEvents(TMyTrack& trk)
{
    std::vector<PtrMidiEvent> evs;
    // A negative count would turn into a huge size_t, hence the floor of 0.
    evs.reserve(size_t(std::max(trk.TrkEventCounter, 0)));
    bool sorted = true;
    for (PtrMidiEvent p = trk.TrkFirstEvent; p; p = p->NextEvent) {
        if (!evs.empty() && evs.back()->Position > p->Position) sorted = false;
        evs.push_back(p);
    }
    if (sorted) return;
    // Stable, so events on the same tick keep their order. An unsorted list has at least two
    // events, so front() and back() below exist.
    std::stable_sort(evs.begin(), evs.end(),
                     [](PtrMidiEvent a, PtrMidiEvent b) { return a->Position < b->Position; });
    PtrMidiEvent prev = nullptr;
    for (PtrMidiEvent e : evs) {
        e->PrevEvent = prev;
        e->NextEvent = nullptr;
        if (prev) prev->NextEvent = e;
        prev = e;
    }
    trk.TrkFirstEvent = evs.front();
    trk.TrkLastEvent = evs.back();
}

// Bit n stands for channel n. The last event is left out of the walk, and so are `skip` and
// inactive events.
uint16_t TrackChannels(const TMyTrack& trk, const TypMidiEvent* skip)
{
    uint16_t set = 0;
    for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent; p = p->NextEvent)
        if (p != skip && p->isChannelMessage() && p->isActive()) set = uint16_t(set | (1u << p->channel()));
    return set;
}

// No channel gives -1, a single one its number, several 16: 0x0200 gives 9, 0x0003 gives 16.
int8_t TrackMidiIndexOf(uint16_t channels)
{
    if (channels == 0) return -1;
    return std::has_single_bit(channels) ? int8_t(std::countr_zero(channels)) : int8_t(16);
}

TMyTrack CopyTrack(const TMyTrack& src)
{
    TMyTrack dst;
    dst.TrkDelay = src.TrkDelay;
    dst.TrkIgnore = src.TrkIgnore;
    dst.TrkListIndex = src.TrkListIndex;
    dst.TrkMidiIndex = src.TrkMidiIndex;
    dst.TrkName = src.TrkName;
    dst.TrkNoteOnCnt = src.TrkNoteOnCnt;
    dst.TrkPatchNumber = src.TrkPatchNumber;
    // Source event to its copy, used to turn pointers into the old list into pointers into the new
    // one.
    std::unordered_map<const TypMidiEvent*, PtrMidiEvent> map;
    try {
        for (PtrMidiEvent p = src.TrkFirstEvent; p; p = p->NextEvent) {
            PtrMidiEvent c = CopyMidiEvent(*p);
            AppendEvent(dst, c);
            map.emplace(p, c);
        }
    } catch (...) {
        FreeTrackEvents(dst);
        throw;
    }
    auto mapped = [&](PtrMidiEvent e) -> PtrMidiEvent {
        if (!e) return nullptr;
        auto it = map.find(e);
        return it == map.end() ? nullptr : it->second;
    };
    // A second pass, because a note's partner may stand later in the list and have no copy yet
    // during the first. A partner outside this track becomes null.
    for (PtrMidiEvent p = src.TrkFirstEvent; p; p = p->NextEvent) {
        PtrMidiEvent c = map[p];
        c->NoteOnEvent = mapped(p->NoteOnEvent);
        c->NoteOffEvent = mapped(p->NoteOffEvent);
    }
    dst.TrkPlayEvent = mapped(src.TrkPlayEvent);
    dst.TrkLoopStart = mapped(src.TrkLoopStart);
    dst.TrkEventCounter = src.TrkEventCounter;
    return dst;
}

}  // namespace vlx
