/*
 * Passes the mixer's questions about a strip on to `ctx.live`; only the control-change status is
 * assembled here, so channel index 9 gives 0xB9.
 */
#include "mixer/StripOutput.h"

#include "mixer/MixerContext.h"

namespace vlx {

bool StripForcedToChannel10(const MixerContext& ctx, int s) { return ctx.live.ForcedToChannel10(s); }

uint8_t StripControlStatus(const MixerContext& ctx, int s) { return uint8_t(0xB0 | ctx.live.Channel(s)); }

bool StripOnVstRoute(const MixerContext& ctx, int s) { return ctx.live.OnVstRoute(s); }

bool SendMutingPair(MixerContext& ctx, int s, TSendRule rule) { return ctx.live.SendMutingPair(s, rule); }

}  // namespace vlx
