#pragma once
// Building the active output routes with a player and the VST window's
// instruments.
#include "core/Routing.h"
#include "playback/MidiPlayer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

// Where the active routes live: the stored table they are built from, the
// routes themselves (route 0 the main output), each strip's route, and the
// flag that says the routes exist.
struct ActiveRoutes {
    std::array<TMidiRouting, kMaxMidiRoutes>& MidiRouteLoad;
    std::vector<TMidiRouting>& MidiRouting;
    std::array<uint8_t, 16>& RouteIndex;
    bool& MidiDriverReady;
};

// The whole build: the route table into routes.MidiRouting, one output object
// per MIDI route, the player stopped and its pending values reset, every
// strip on route 0, MidiDriverReady set. Only on the user-interface thread.
void BuildActiveRoutes(const ActiveRoutes& routes, TMidiPlayer& player, std::array<TVSTiSlot, 5>* vstSlots = nullptr,
                       uint32_t audioTotalLatencyTime = 0);

// When VST instruments are switched off: every active route with an output
// goes back into the stored table at its own index, with its model and
// output and no delay (the instruments' latency leaves with them). The
// stored routes above the active ones stay.
void StoreActiveRoutes(const std::vector<TMidiRouting>& active, std::array<TMidiRouting, kMaxMidiRoutes>& stored);

}  // namespace vlx
