#include "editors/keyedit/NoteReachIndex.h"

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
    const size_t expected = size_t(std::max(trk.TrkEventCounter, 0));
    m_events.reserve(expected);
    m_maxUpTo.reserve(expected);
    m_ends.clear();
    m_ends.reserve(m_notes.capacity());
    std::vector<int32_t>& ends = m_ends;
    int32_t highest = kNoNote;
    constexpr size_t kAhead = 16;
    const PtrMidiEvent* hint = m_previous.data();
    const size_t hints = m_previous.size();
    for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
        if (const size_t ahead = m_events.size() + kAhead; ahead < hints) ask(hint[ahead]);
        highest = std::max(highest, e->Position);
        if ((e->Command & 0xF0) == 0x90) {
            m_notePlace.push_back(m_events.size());
            m_notes.push_back(e);
            ends.push_back(e->NoteOffEvent ? e->NoteOffEvent->Position : kNoEnd);
        }
        m_events.push_back(e);
        m_maxUpTo.push_back(highest);
    }
    m_leaves = 1;
    while (m_leaves < ends.size()) m_leaves *= 2;
    m_endTree.assign(2 * m_leaves, kNoNote);
    std::copy(ends.begin(), ends.end(), m_endTree.begin() + std::ptrdiff_t(m_leaves));
    for (size_t n = m_leaves - 1; n >= 1; --n) m_endTree[n] = std::max(m_endTree[2 * n], m_endTree[2 * n + 1]);
    // The guide's memory is taken now, when the track is read anyway, rather
    // than at the first rebuild after an edit (where the swap above hands it
    // over as this list's).
    if (m_previous.size() < m_events.size()) m_previous.resize(m_events.size());
    m_built = true;
    m_edits = edits;
    m_first = trk.TrkFirstEvent;
    m_last = trk.TrkLastEvent;
    m_count = trk.TrkEventCounter;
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
