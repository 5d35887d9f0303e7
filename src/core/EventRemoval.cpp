/*
 * Removal runs in a fixed order: pick the listed events that are in the track, cut note pairs that
 * cross the boundary, clear outside pointers, then free. The whole-track and song variants all end
 * in RemoveEventsFromList, the song ones with a visitor built by SongReferences.
 */
#include "core/EventRemoval.h"

#include <unordered_set>

namespace vlx {

int RemoveEventsFromList(TMyTrack& trk, const std::vector<PtrMidiEvent>& events, const ReferenceVisit& references)
{
    if (events.empty() || !trk.TrkFirstEvent) return 0;
    // These pointers are compared, not followed, so a null or an event of another track simply
    // matches nothing.
    const std::unordered_set<PtrMidiEvent> wanted(events.begin(), events.end());
    // Only events that really are in this track's list, in list order.
    std::vector<PtrMidiEvent> dead;
    std::unordered_set<PtrMidiEvent> deadSet;
    for (PtrMidiEvent p = trk.TrkFirstEvent; p; p = p->NextEvent)
        if (wanted.count(p) && deadSet.insert(p).second) dead.push_back(p);
    if (dead.empty()) return 0;
    for (PtrMidiEvent e : dead) {
        // A partner that stays must not point at a freed event. One that goes too is skipped, and
        // so is one already paired with another event.
        if (PtrMidiEvent off = e->NoteOffEvent; off && !deadSet.count(off) && off->NoteOnEvent == e)
            off->NoteOnEvent = nullptr;
        if (PtrMidiEvent on = e->NoteOnEvent; on && !deadSet.count(on) && on->NoteOffEvent == e)
            on->NoteOffEvent = nullptr;
    }
    const auto clear = [&](PtrMidiEvent& p) {
        if (p && deadSet.count(p)) p = nullptr;
    };
    // Visitors run while the events still exist; after the deletion below, a pointer left
    // uncleared would dangle.
    if (references) references(clear);
    for (PtrMidiEvent* p : {&trk.TrkCopyRDest, &trk.TrkCopyRFirst, &trk.TrkCopyRLast}) clear(*p);
    if (trk.TrkCopyRWork)
        for (auto* a : {&trk.TrkCopyRWork->TrkCopyRDestArr, &trk.TrkCopyRWork->TrkCopyRFirstArr,
                        &trk.TrkCopyRWork->TrkCopyRLastArr})
            for (PtrMidiEvent& p : *a) clear(p);
    // Unlinking moves the play and loop cursors on to the next event.
    for (PtrMidiEvent e : dead) DeleteEvent(trk, e);
    return int(dead.size());
}

int RemoveAllEventsFromList(TMyTrack& trk, const ReferenceVisit& references)
{
    std::vector<PtrMidiEvent> all;
    // The list is collected before anything is unlinked, so the walk never steps through a freed
    // event.
    for (PtrMidiEvent p = trk.TrkFirstEvent; p; p = p->NextEvent) all.push_back(p);
    return RemoveEventsFromList(trk, all, references);
}

ReferenceVisit SongReferences(Song& song, std::initializer_list<ReferenceVisit> extra)
{
    // The visitors are copied because an initializer_list's array does not outlive the call. The
    // song is captured by reference and must outlive the returned visitor.
    std::vector<ReferenceVisit> more(extra.begin(), extra.end());
    return [&song, more = std::move(more)](const EventPointerVisitor& fn) {
        ForEachSongEventPointer(song, fn);
        for (const ReferenceVisit& v : more)
            if (v) v(fn);
    };
}

int RemoveSongEvents(Song& song, int track, const std::vector<PtrMidiEvent>& events,
                     std::initializer_list<ReferenceVisit> extra)
{
    // An index outside the song's tracks removes nothing and returns 0.
    if (track < 0 || size_t(track) >= song.MidiTrack.size()) return 0;
    return RemoveEventsFromList(song.MidiTrack[size_t(track)], events, SongReferences(song, extra));
}

int RemoveAllSongTrackEvents(Song& song, int track, std::initializer_list<ReferenceVisit> extra)
{
    if (track < 0 || size_t(track) >= song.MidiTrack.size()) return 0;
    return RemoveAllEventsFromList(song.MidiTrack[size_t(track)], SongReferences(song, extra));
}

}  // namespace vlx
