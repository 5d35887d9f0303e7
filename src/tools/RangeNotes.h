#pragma once
// The notes of one track as the range tools see them: every note-on paired
// with the note-off that ends it, first-in first-out per channel and key, so
// that doubled notes (two note-ons of one key at one tick) and re-strikes of
// a key that still sounds are each one note of their own. A range tool
// decides per note what happens at a cut, a copy or a destination, and so
// never leaves a note-on without the note-off it had.
#include "core/MidiEvent.h"
#include "core/Track.h"

#include <unordered_map>

namespace vlx {

class TrackNotes {
public:
    // Pairs the notes of the track (its end of track not examined). A
    // note-on with velocity 0 ends a note.
    explicit TrackNotes(const TMyTrack& trk);

    // The note-off that ends the note-on `e`, or the note-on that the
    // note-off `e` ends; null for a note without its partner or any other event.
    PtrMidiEvent partner(PtrMidiEvent e) const;
    // The event's place in the list as it was paired (0 for the first event);
    // -1 for an event that was not in it.
    int order(PtrMidiEvent e) const;
    // Whether `a` came before `b` in the list (an unknown event comes last).
    bool before(PtrMidiEvent a, PtrMidiEvent b) const;

private:
    std::unordered_map<PtrMidiEvent, PtrMidiEvent> m_partner;
    std::unordered_map<PtrMidiEvent, int> m_order;
};

// A new note event of the note-on `on`'s channel and key with its values
// (the played and the original ones): a note-on (`noteOn`) or a note-off.
PtrMidiEvent NoteLike(const TypMidiEvent& on, bool noteOn, int32_t position);

}  // namespace vlx
