#pragma once
// Where a track's events meet a tick, found without walking the list from
// its start: the first event at or after the tick, and the note-ons before
// it whose note-off lies past it (the notes that reach into a view beginning
// there). A paint then costs the notes in view, not the track's length.
//
// The index holds pointers into the list it was built from. It is valid for
// one edit count of the track (SongDocument::trackEditCount); the list's
// ends and length are kept as well, so that a change made without an edit
// still forces a rebuild.
#include "core/MidiEvent.h"
#include "core/TickSpan.h"

#include <cstdint>
#include <vector>

namespace vlx {

struct TMyTrack;
class SongDocument;

class NoteReachIndex {
public:
    // True when built from this list at this edit count.
    bool CurrentFor(const TMyTrack& trk, uint64_t edits) const;
    void Build(const TMyTrack& trk, uint64_t edits);
    // Brings the index to the list at edit count `edits` when every change
    // since the count it holds lies within `touched`, in the sense of
    // SongDocument::trackEditSpan: only the events within those ticks are
    // read anew (and the notes before them still sounding there), the rest
    // is kept. False, changing nothing, where it cannot tell (never built,
    // a list out of tick order, a list that does not fit what it kept):
    // then Build.
    bool Mend(const TMyTrack& trk, uint64_t edits, const TickSpan& touched);
    // Current for `edits`: mended where `doc` tells what changed on track
    // `track` since the count it holds, else built anew.
    void Follow(const TMyTrack& trk, uint64_t edits, const SongDocument* doc, int track);

    // The first event in list order whose Position is `tick` or later; null
    // when there is none. Also right for a list out of order: every event
    // before it lies before `tick`.
    PtrMidiEvent FirstFrom(int32_t tick) const;
    // The events with a note-on command (any channel, any velocity) before
    // FirstFrom(tick), in list order, whose note-off lay past `tick` when the
    // index was built, or that had none. Appended to `out`.
    void Reaching(int32_t tick, std::vector<PtrMidiEvent>& out) const;

private:
    void rebuildEndTree(const std::vector<int32_t>& ends);
    void collectPlaces(size_t node, size_t lo, size_t hi, size_t stop, int32_t tick, std::vector<size_t>& out) const;
    void collect(size_t node, size_t lo, size_t hi, size_t stop, int32_t tick, std::vector<PtrMidiEvent>& out) const;

    // Every event in list order, and the largest Position up to each.
    std::vector<PtrMidiEvent> m_events;
    std::vector<int32_t> m_maxUpTo;
    // The note-ons in list order: their places in m_events, and a tree of the
    // largest note end below each node (leaves from m_leaves on).
    std::vector<size_t> m_notePlace;
    std::vector<PtrMidiEvent> m_notes;
    std::vector<int32_t> m_endTree;
    size_t m_leaves = 0;

    // The events of the build before, as a guide for the next walk (see Build);
    // never read through.
    std::vector<PtrMidiEvent> m_previous;
    std::vector<int32_t> m_ends;

    // The region a mend reads anew, and the notes it finds there.
    std::vector<PtrMidiEvent> m_region;
    std::vector<int32_t> m_ticks;
    std::vector<PtrMidiEvent> m_newNotes;
    std::vector<size_t> m_newPlaces;
    std::vector<int32_t> m_newEnds;
    std::vector<size_t> m_stale;

    // Every event at or after the tick of the one before it (then m_maxUpTo
    // holds each event's own tick, which a mend relies on).
    bool m_inOrder = false;
    bool m_built = false;
    uint64_t m_edits = 0;
    PtrMidiEvent m_first = nullptr, m_last = nullptr;
    int32_t m_count = 0;
};

}  // namespace vlx
