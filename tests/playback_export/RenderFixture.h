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
    std::unique_ptr<std::array<TRealtimeChannel, 17>> realtime = std::make_unique<std::array<TRealtimeChannel, 17>>();
    std::unique_ptr<std::array<TVelocityMap, 16>> velocities = std::make_unique<std::array<TVelocityMap, 16>>();
    std::unique_ptr<std::array<TDrumPartOut, 3>> drums = std::make_unique<std::array<TDrumPartOut, 3>>();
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
        for (int s = 0; s < 16; ++s) {
            (*realtime)[size_t(s)].MidiChannel = uint8_t(s);
            (*realtime)[size_t(s)].MidiOutIndex = 1;
        }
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
        RenderSources s;
        s.song = &song;
        s.routes = &routes;
        s.realtime = realtime.get();
        s.velocities = velocities.get();
        s.drums = drums.get();
        s.random = [](int range) { return range - 1; };
        s.songLength = songLength;
        return s;
    }
};

}  // namespace exporttest
