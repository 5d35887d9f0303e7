#pragma once
// The active routes of the application's context, built with a player and the
// VST window's instruments.
#include "app/AppContext.h"
#include "playback/ActiveRoutes.h"

#include <array>
#include <cstdint>

namespace vlx {

// The context's stored routing table, routes, strip routes and ready flag.
inline ActiveRoutes ActiveRoutesOf(AppContext& ctx)
{
    return ActiveRoutes{ctx.settings.MidiRouteLoad, ctx.MidiRouting, ctx.RouteIndex, ctx.MidiDriverReady};
}

// The whole build on the context's routes (see the playback function).
inline void BuildActiveRoutes(AppContext& ctx, TMidiPlayer& player, std::array<TVSTiSlot, 5>* vstSlots = nullptr,
                              uint32_t audioTotalLatencyTime = 0)
{
    BuildActiveRoutes(ActiveRoutesOf(ctx), player, vstSlots, audioTotalLatencyTime);
}

}  // namespace vlx
