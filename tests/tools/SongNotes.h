#pragma once
// Every track's notes as "track:key@on-off", in track and list order: what
// tests compare to see that no track moved against the others.
#include "core/Song.h"
#include "tools/RangeBoundary.h"

#include <string>
#include <vector>

namespace tooltest {

inline std::vector<std::string> SongNotes(const vlx::Song& s)
{
    std::vector<std::string> out;
    for (size_t t = 0; t < s.MidiTrack.size(); ++t)
        for (vlx::PtrMidiEvent e = s.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent)
            if (vlx::IsNoteOnEvent(*e) && e->NoteOffEvent)
                out.push_back(std::to_string(t) + ":" + std::to_string(e->Value[0]) + "@" + std::to_string(e->Position) +
                              "-" + std::to_string(e->NoteOffEvent->Position));
    return out;
}

}  // namespace tooltest
