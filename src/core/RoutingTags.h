#pragma once
// Routing tags: instrument-name texts at tick 0 that keep, inside a saved
// song, which strip plays on which output route, which strips are drum parts
// and which drum editors play on channel 10; and the "vlx_ignore" mark.
#include "core/Routing.h"
#include "core/Song.h"

#include <QString>

#include <array>
#include <vector>

namespace vlx {

struct RoutingTagContext {
    const std::vector<TMidiRouting>* Routes = nullptr;  // the routes in use
    std::array<uint8_t, 16>* RouteIndex = nullptr;      // per strip, set by found tags
    uint8_t MidiFileFormat = 1;  // as the reader holds it: 0 while a format-0 file is split
    bool SplitLayout = false;    // the song is being split into channel tracks
};

// Applies the tag or ignore mark in the instrument-name event `ev`, which the
// reader stored into track `track`.
void ApplyRoutingTag(Song& song, PtrMidiEvent ev, int track, const RoutingTagContext& ctx);

// Tag texts as the writers emit them. `channel` is 1..16.
QString RouteTagText(int channel, const TMidiRouting& route, bool drums);
QString DrumEditorTagText(int editor);  // editor 2 or 3

}  // namespace vlx
