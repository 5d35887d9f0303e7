#pragma once
// Song longer and shorter: one empty measure appended after the song end,
// or the song cut back to the measure after its last event (the master
// track and the click track 10 not counted), as a new song is meant to be
// once the material is in.
#include "core/SongDocument.h"

namespace vlx {

// One measure more; the end marker (Reset All Controllers one tick before
// the end on the drum channel's track, else track 1, on the channel that
// track plays) keeps the song that long when saved; a second run moves the
// marker, also one an earlier build put on another channel. False when
// nothing changed.
bool SongLonger(SongDocument& doc);
// Cut at the start of the measure after the last event of tracks 1 on
// (track 10 aside); track 10's events from there on go, and track 0's
// events from there on move to the new end. False when there is nothing to cut.
bool SongShorter(SongDocument& doc);

}  // namespace vlx
