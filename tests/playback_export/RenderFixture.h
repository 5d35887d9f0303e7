#pragma once
// A song and the player-side records the render reads, built by hand.
#include "core/Song.h"
#include "playback/MidiPlayer.h"
#include "playback/export/RenderLoop.h"

#include "core/SongBuilder.h"

#include <memory>
#include <vector>

namespace exporttest {

using namespace vlx;

struct RenderFixture {
    Song song;
    std::vector<TMidiRouting> routes;
    StandaloneStrips strips{1};
    std::array<TRealtimeChannel, 17>* realtime = strips.realtime.get();
    std::array<TVelocityMap, 16>* velocities = strips.velocities.get();
    std::array<TDrumPartOut, 3>* drums = strips.drums.get();
    int32_t songLength = 1000;

    // Route 0 a MIDI port, route 1 the instrument of handle 11, route 2 that of handle 22.
    explicit RenderFixture(int tracks = 2)
    {
        songbuilder::initSong(song, 480, 480 * 4, tracks);
        routes.resize(3);
        routes[1].VSTi = true;
        routes[1].VSTiHandle = 11;
        routes[2].VSTi = true;
        routes[2].VSTiHandle = 22;
    }

    // A channel event at `ms` on `track` (times straight, no tempo map).
    PtrMidiEvent at(int track, int32_t ms, int command, int v1, int v2)
    {
        PtrMidiEvent e = NewChannelEvent(uint8_t(command), uint8_t(v1), uint8_t(v2), ms);
        e->TimePosition = ms;
        InsertEventBefore(song.MidiTrack[size_t(track)], song.MidiTrack[size_t(track)].TrkLastEvent, e);
        return e;
    }

    RenderSources sources()
    {
        // The end of track comes after everything else.
        for (TMyTrack& t : song.MidiTrack) t.TrkLastEvent->TimePosition = songLength;
        RenderSources s = strips.sources(song, routes, songLength);
        s.random = [](int range) { return range - 1; };
        return s;
    }
};

}  // namespace exporttest
