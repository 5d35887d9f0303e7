/*
 * Builds the player's active routes from the stored table, and copies active routes back into it
 * for a later build.
 */
#include "playback/ActiveRoutes.h"

#include "playback/Routes.h"

namespace vlx {

void BuildActiveRoutes(const ActiveRoutes& routes, TMidiPlayer& player, std::array<TVSTiSlot, 5>* vstSlots,
                       uint32_t audioTotalLatencyTime)
{
    // Comes first, so that the routes and outputs replaced below don't change under a running
    // player thread.
    player.ParkThread();
    player.State = stStopped;
    if (vstSlots)
        for (TVSTiSlot& s : *vstSlots) s.MidiRoutingIdx = -1;
    RouteBuildInput in;
    in.MidiRouteLoad = &routes.MidiRouteLoad;
    in.Devices = &player.MidiOutDeviceList;
    in.VSTiArray = vstSlots;
    in.AudioTotalLatencyTime = audioTotalLatencyTime;
    routes.MidiRouting = BuildRouteTable(in);
    player.RebuildOutputs();
    player.TempoChanged = false;
    player.InitializeRealtimeData();
    // An old index could lie past the end of the new table.
    routes.RouteIndex.fill(0);
    routes.MidiDriverReady = true;
}

void StoreActiveRoutes(const std::vector<TMidiRouting>& active, std::array<TMidiRouting, kMaxMidiRoutes>& stored)
{
    for (size_t r = 0; r < active.size() && r < stored.size(); ++r) {
        // With route 1 unnamed, stored[1] keeps its old entry, delay included, and route 2 still
        // lands in stored[2].
        if (active[r].OutputName.isEmpty()) continue;
        stored[r].Delay = 0;
        stored[r].Instrument = active[r].Instrument;
        stored[r].OutputName = active[r].OutputName;
    }
}

}  // namespace vlx
