#pragma once
// Building the active routes with a player and the VST window's instruments.
#include "app/AppContext.h"

#include <array>
#include <cstdint>

namespace vlx {

// The whole build: the route table into ctx.MidiRouting, one output object
// per MIDI route, the player stopped and its pending values reset, every
// strip on route 0, MidiDriverReady set. Only on the user-interface thread.
void BuildActiveRoutes(AppContext& ctx, TMidiPlayer& player, std::array<TVSTiSlot, 5>* vstSlots = nullptr,
                       uint32_t audioTotalLatencyTime = 0);

}  // namespace vlx
