#pragma once
// The one way events leave an event list. Before an event is freed, the notes
// paired with it let go of it and every reference to it that the caller can
// reach is cleared; the track's cursors move on to the next event. The song
// document runs it for DeleteEvents with every registered reference; the load
// passes run it on a song that no document holds yet, with the song's own
// links and whatever else they keep.
//
// Elsewhere events only move (DetachEvent, then an insert); they are never
// freed or unlinked for good outside the list-surgery files of core.
#include "core/MidiEvent.h"
#include "core/Song.h"
#include "core/Track.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace vlx {

using EventPointerVisitor = std::function<void(PtrMidiEvent&)>;
// Calls the visitor on each event pointer a holder keeps.
using ReferenceVisit = std::function<void(const EventPointerVisitor& fn)>;

// Takes the events of `events` that are in `trk` out of it and frees them:
// notes paired with them are unpaired, every pointer `references` visits
// (may be empty) and the track's range-copy marks are cleared when they name
// one of them, the play and loop cursors move to the next event. Events not
// in the track are left alone. Returns how many went.
int RemoveEventsFromList(TMyTrack& trk, const std::vector<PtrMidiEvent>& events, const ReferenceVisit& references);
// Every event of the track; the track stays, empty.
int RemoveAllEventsFromList(TMyTrack& trk, const ReferenceVisit& references);

// A song no document holds (a load pass): the song's own links
// (ForEachSongEventPointer) and every visitor of `extra` let go.
int RemoveSongEvents(Song& song, int track, const std::vector<PtrMidiEvent>& events,
                     std::initializer_list<ReferenceVisit> extra = {});
int RemoveAllSongTrackEvents(Song& song, int track, std::initializer_list<ReferenceVisit> extra = {});

// The references of a bare song and of `extra`, as one visitor.
ReferenceVisit SongReferences(Song& song, std::initializer_list<ReferenceVisit> extra = {});

}  // namespace vlx
