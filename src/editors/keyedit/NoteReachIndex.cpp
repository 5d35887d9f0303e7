#include "editors/keyedit/NoteReachIndex.h"

#include "core/SongDocument.h"
#include "core/Track.h"

#include <algorithm>
#include <limits>

namespace vlx {

namespace {

// A note without a note-off sounds to the song's end: it reaches every tick.
constexpr int32_t kNoEnd = std::numeric_limits<int32_t>::max();
constexpr int32_t kNoNote = std::numeric_limits<int32_t>::min();

// Asks for the memory of an event, every cache line of it (an event spans
// two or three). A hint that never reads the event: the address may be of
// an event freed since.
void ask(PtrMidiEvent e)
{
    const auto at = reinterpret_cast<uintptr_t>(e);
    static_assert(sizeof(TypMidiEvent) <= 128);
    __builtin_prefetch(reinterpret_cast<const void*>(at));
    __builtin_prefetch(reinterpret_cast<const void*>(at + 64));
    __builtin_prefetch(reinterpret_cast<const void*>(at + sizeof(TypMidiEvent) - 1));
}

}  // namespace

bool NoteReachIndex::CurrentFor(const TMyTrack& trk, uint64_t edits) const
{
    return m_built && m_edits == edits && m_first == trk.TrkFirstEvent && m_last == trk.TrkLastEvent &&
           m_count == trk.TrkEventCounter;
}

void NoteReachIndex::Build(const TMyTrack& trk, uint64_t edits)
{
    // The list as it stood at the last build guides the walk: after an edit
    // most events still follow one another as they did, so the events a few
    // steps ahead are asked for from memory while the walk reads this one,
    // instead of each waiting for the link of the one before it. Only a hint:
    // an event the edit freed is never read, and a list that changed much
    // costs no more than a walk without it.
    std::swap(m_events, m_previous);
    m_events.clear();
    m_maxUpTo.clear();
    m_notePlace.clear();
    m_notes.clear();
    // Room for the events later edits add, which a mend then puts in
    // without moving the whole index to new memory.
    const size_t expected = size_t(std::max(trk.TrkEventCounter, 0));
    m_events.reserve(expected + expected / 64 + 64);
    m_maxUpTo.reserve(expected + expected / 64 + 64);
    m_ends.clear();
    m_ends.reserve(m_notes.capacity());
    std::vector<int32_t>& ends = m_ends;
    int32_t highest = kNoNote;
    bool inOrder = true;
    constexpr size_t kAhead = 16;
    const PtrMidiEvent* hint = m_previous.data();
    const size_t hints = m_previous.size();
    for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
        if (const size_t ahead = m_events.size() + kAhead; ahead < hints) ask(hint[ahead]);
        if (e->Position < highest) inOrder = false;
        highest = std::max(highest, e->Position);
        if ((e->Command & 0xF0) == 0x90) {
            m_notePlace.push_back(m_events.size());
            m_notes.push_back(e);
            ends.push_back(e->NoteOffEvent ? e->NoteOffEvent->Position : kNoEnd);
        }
        m_events.push_back(e);
        m_maxUpTo.push_back(highest);
    }
    rebuildEndTree(ends);
    m_notes.reserve(m_notes.size() + m_notes.size() / 64 + 64);
    m_notePlace.reserve(m_notes.capacity());
    // The guide's memory is taken now, when the track is read anyway, rather
    // than at the first rebuild after an edit (where the swap above hands it
    // over as this list's).
    m_previous.reserve(m_events.capacity());
    if (m_previous.size() < m_events.size()) m_previous.resize(m_events.size());
    m_inOrder = inOrder;
    m_built = true;
    m_edits = edits;
    m_first = trk.TrkFirstEvent;
    m_last = trk.TrkLastEvent;
    m_count = trk.TrkEventCounter;
}

void NoteReachIndex::rebuildEndTree(const std::vector<int32_t>& ends)
{
    m_leaves = 1;
    while (m_leaves < ends.size()) m_leaves *= 2;
    m_endTree.assign(2 * m_leaves, kNoNote);
    std::copy(ends.begin(), ends.end(), m_endTree.begin() + std::ptrdiff_t(m_leaves));
    for (size_t n = m_leaves - 1; n >= 1; --n) m_endTree[n] = std::max(m_endTree[2 * n], m_endTree[2 * n + 1]);
}

namespace {

// Puts [from, to) in the place of `count` elements at `at`, moving the tail once.
template <typename T, typename It>
void splice(std::vector<T>& v, size_t at, size_t count, It from, It to)
{
    const size_t n = size_t(to - from);
    const auto place = v.begin() + std::ptrdiff_t(at);
    if (n <= count) {
        std::copy(from, to, place);
        v.erase(place + std::ptrdiff_t(n), place + std::ptrdiff_t(count));
    } else {
        std::copy(from, from + std::ptrdiff_t(count), place);
        v.insert(place + std::ptrdiff_t(count), from + std::ptrdiff_t(count), to);
    }
}

int32_t endOf(PtrMidiEvent on) { return on->NoteOffEvent ? on->NoteOffEvent->Position : kNoEnd; }

}  // namespace

bool NoteReachIndex::Mend(const TMyTrack& trk, uint64_t edits, const TickSpan& touched)
{
    if (!m_built || !m_inOrder) return false;
    if (touched.empty()) {
        if (m_first != trk.TrkFirstEvent || m_last != trk.TrkLastEvent || m_count != trk.TrkEventCounter)
            return false;
        m_edits = edits;
        return true;
    }
    const int32_t lo = touched.from, hi = touched.to;
    // In tick order the running maximum is each event's tick: the events
    // kept are those before `lo` and after `hi`, and the ones next to the
    // span on either side are still in the list, linked as they were to
    // what lies beyond them.
    const size_t n = m_events.size();
    const size_t i0 = size_t(std::lower_bound(m_maxUpTo.begin(), m_maxUpTo.end(), lo) - m_maxUpTo.begin());
    const size_t i1 = size_t(std::upper_bound(m_maxUpTo.begin(), m_maxUpTo.end(), hi) - m_maxUpTo.begin());
    const PtrMidiEvent before = i0 > 0 ? m_events[i0 - 1] : nullptr;
    const PtrMidiEvent after = i1 < n ? m_events[i1] : nullptr;
    if ((before && trk.TrkFirstEvent != m_first) || (after && trk.TrkLastEvent != m_last)) return false;
    const size_t kept = n - (i1 - i0);
    if (trk.TrkEventCounter < 0 || size_t(trk.TrkEventCounter) < kept) return false;
    const size_t room = size_t(trk.TrkEventCounter) - kept;
    // The events between them now, which must lie within the span in tick order.
    m_region.clear();
    PtrMidiEvent prev = before;
    int32_t tick = lo;
    for (PtrMidiEvent e = before ? before->NextEvent : trk.TrkFirstEvent; e != after; e = e->NextEvent) {
        if (!e || m_region.size() == room || e->PrevEvent != prev || e->Position < tick || e->Position > hi)
            return false;
        tick = e->Position;
        m_region.push_back(e);
        prev = e;
    }
    if (m_region.size() != room || (after ? after->PrevEvent != prev : trk.TrkLastEvent != prev)) return false;

    // The notes before the span whose end lay within or past it may end
    // elsewhere now (their note-off moved, went or was paired anew).
    const size_t k0 = size_t(std::lower_bound(m_notePlace.begin(), m_notePlace.end(), i0) - m_notePlace.begin());
    const size_t k1 = size_t(std::lower_bound(m_notePlace.begin(), m_notePlace.end(), i1) - m_notePlace.begin());
    m_stale.clear();
    if (k0 > 0) collectPlaces(1, 0, m_leaves, k0, lo == kNoNote ? lo : lo - 1, m_stale);

    // The span's events and notes in the place of the old ones.
    const size_t oldNotes = m_notes.size();
    m_ticks.clear();
    m_newNotes.clear();
    m_newPlaces.clear();
    m_newEnds.clear();
    for (size_t j = 0; j < m_region.size(); ++j) {
        const PtrMidiEvent e = m_region[j];
        m_ticks.push_back(e->Position);
        if ((e->Command & 0xF0) == 0x90) {
            m_newNotes.push_back(e);
            m_newPlaces.push_back(i0 + j);
            m_newEnds.push_back(endOf(e));
        }
    }
    splice(m_events, i0, i1 - i0, m_region.begin(), m_region.end());
    splice(m_maxUpTo, i0, i1 - i0, m_ticks.begin(), m_ticks.end());
    splice(m_notes, k0, k1 - k0, m_newNotes.begin(), m_newNotes.end());
    splice(m_notePlace, k0, k1 - k0, m_newPlaces.begin(), m_newPlaces.end());
    const std::vector<PtrMidiEvent>& newNotes = m_newNotes;
    const std::vector<int32_t>& newEnds = m_newEnds;
    const size_t k2 = k0 + newNotes.size();
    if (m_region.size() != i1 - i0)
        for (size_t k = k2; k < m_notePlace.size(); ++k) m_notePlace[k] = m_notePlace[k] + m_region.size() - (i1 - i0);

    if (newNotes.size() == k1 - k0) {
        // As many notes as before: the tree keeps its shape, the leaves that
        // changed carry their ends up.
        auto set = [this](size_t leaf, int32_t end) {
            size_t node = m_leaves + leaf;
            m_endTree[node] = end;
            for (node /= 2; node >= 1; node /= 2) {
                const int32_t top = std::max(m_endTree[2 * node], m_endTree[2 * node + 1]);
                if (m_endTree[node] == top) break;
                m_endTree[node] = top;
            }
        };
        for (size_t j = 0; j < newEnds.size(); ++j) set(k0 + j, newEnds[j]);
        for (size_t k : m_stale) set(k, endOf(m_notes[k]));
    } else {
        m_ends.assign(m_endTree.begin() + std::ptrdiff_t(m_leaves),
                      m_endTree.begin() + std::ptrdiff_t(m_leaves + oldNotes));
        splice(m_ends, k0, k1 - k0, newEnds.begin(), newEnds.end());
        for (size_t k : m_stale) m_ends[k] = endOf(m_notes[k]);
        rebuildEndTree(m_ends);
    }
    m_edits = edits;
    m_first = trk.TrkFirstEvent;
    m_last = trk.TrkLastEvent;
    m_count = trk.TrkEventCounter;
    return true;
}

void NoteReachIndex::Follow(const TMyTrack& trk, uint64_t edits, const SongDocument* doc, int track)
{
    if (CurrentFor(trk, edits)) return;
    if (doc && m_built)
        if (const std::optional<TickSpan> span = doc->trackEditSpan(track, m_edits))
            if (Mend(trk, edits, *span)) return;
    Build(trk, edits);
}

PtrMidiEvent NoteReachIndex::FirstFrom(int32_t tick) const
{
    // The running maximum first reaches `tick` at the first event that does.
    const auto it = std::lower_bound(m_maxUpTo.begin(), m_maxUpTo.end(), tick);
    return it == m_maxUpTo.end() ? nullptr : m_events[size_t(it - m_maxUpTo.begin())];
}

void NoteReachIndex::Reaching(int32_t tick, std::vector<PtrMidiEvent>& out) const
{
    if (m_notes.empty()) return;
    const size_t from = size_t(std::lower_bound(m_maxUpTo.begin(), m_maxUpTo.end(), tick) - m_maxUpTo.begin());
    // The note-ons before that event.
    const size_t stop = size_t(std::lower_bound(m_notePlace.begin(), m_notePlace.end(), from) - m_notePlace.begin());
    if (stop > 0) collect(1, 0, m_leaves, stop, tick, out);
}

void NoteReachIndex::collectPlaces(size_t node, size_t lo, size_t hi, size_t stop, int32_t tick,
                                   std::vector<size_t>& out) const
{
    if (lo >= stop || m_endTree[node] <= tick) return;
    if (hi - lo == 1) {
        out.push_back(lo);
        return;
    }
    const size_t mid = (lo + hi) / 2;
    collectPlaces(2 * node, lo, mid, stop, tick, out);
    collectPlaces(2 * node + 1, mid, hi, stop, tick, out);
}

void NoteReachIndex::collect(size_t node, size_t lo, size_t hi, size_t stop, int32_t tick,
                             std::vector<PtrMidiEvent>& out) const
{
    // Only subtrees that begin before `stop` and hold a note ending past the tick.
    if (lo >= stop || m_endTree[node] <= tick) return;
    if (hi - lo == 1) {
        out.push_back(m_notes[lo]);
        return;
    }
    const size_t mid = (lo + hi) / 2;
    collect(2 * node, lo, mid, stop, tick, out);
    collect(2 * node + 1, mid, hi, stop, tick, out);
}

}  // namespace vlx
