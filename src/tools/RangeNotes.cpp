#include "tools/RangeNotes.h"

#include "tools/RangeBoundary.h"
#include "core/NoteKeys.h"

#include <array>
#include <deque>
#include <limits>

namespace vlx {

TrackNotes::TrackNotes(const TMyTrack& trk)
{
    std::array<std::deque<PtrMidiEvent>, 16 * 128> open;
    int i = 0;
    for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent, ++i) {
        m_order.emplace(e, i);
        if (!e->NextEvent) break;  // the end of track
        if (IsNoteOnEvent(*e)) {
            open[size_t(NoteIndex(*e))].push_back(e);
        } else if (IsNoteOffEvent(*e)) {
            std::deque<PtrMidiEvent>& q = open[size_t(NoteIndex(*e))];
            if (q.empty()) continue;
            m_partner.emplace(q.front(), e);
            m_partner.emplace(e, q.front());
            q.pop_front();
        }
    }
}

PtrMidiEvent TrackNotes::partner(PtrMidiEvent e) const
{
    const auto it = m_partner.find(e);
    return it == m_partner.end() ? nullptr : it->second;
}

int TrackNotes::order(PtrMidiEvent e) const
{
    const auto it = m_order.find(e);
    return it == m_order.end() ? -1 : it->second;
}

bool TrackNotes::before(PtrMidiEvent a, PtrMidiEvent b) const
{
    const auto rank = [this](PtrMidiEvent e) {
        const int o = order(e);
        return o < 0 ? std::numeric_limits<int>::max() : o;
    };
    return rank(a) < rank(b);
}

PtrMidiEvent NoteLike(const TypMidiEvent& on, bool noteOn, int32_t position)
{
    const uint8_t channel = on.Command & 0x0F;
    PtrMidiEvent e = NewChannelEvent(uint8_t((noteOn ? 0x90 : 0x80) | channel), on.Value[0], on.Value[1], position);
    SetNoteKey(*e, nullptr, KeyOf(on));
    e->ValueOrg[1] = on.ValueOrg[1];
    return e;
}

}  // namespace vlx
