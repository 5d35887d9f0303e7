#pragma once
// Removes a detected count-in from a freshly read song: the clicks on the
// drum channel, optionally side-stick and closed hi-hat at the start, and the
// empty measures until the music starts in the second (or third) measure.
#include "core/Song.h"

#include <functional>

namespace vlx {

// `numerator` chooses the remover: 2, 3 and 4 share one spacing limit, 6 has
// its own. Returns false when the count-in was not removed because its clicks
// are too close together (the song is then untouched).
bool RemoveCountInMeasures(Song& song, int numerator, bool removeEmptyMeasure, bool radical);

struct CountInOptions {
    bool RemoveCountIn = false;
    bool RemoveCountInRadical = false;
    // Rebuilds the tempo and meter lists from the song's events after a removal.
    std::function<void(Song&)> ReloadTempoTimeSign;
};

// What the song-opening pipeline does with a detected count-in.
void HandleCountInOnLoad(Song& song, const CountInOptions& opt);

}  // namespace vlx
