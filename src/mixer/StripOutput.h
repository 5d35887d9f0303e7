#pragma once
// How a strip's live messages leave, as the mixer controls ask: the status
// byte on the strip's channel (or channel 10 for a drum part its editor
// forces there), the strip's route, and whether a message goes out now or
// waits for the next start. The live output decides; these are the mixer's
// short names for it.
#include "playback/LiveOutput.h"

#include <cstdint>

namespace vlx {

struct MixerContext;

// The status of a control change of strip `s`: 0xB0 + the strip's channel,
// or 0xB9 when the second or third drum editor works on the strip with its
// force-to-channel-10 switch on.
uint8_t StripControlStatus(const MixerContext& ctx, int s);
bool StripForcedToChannel10(const MixerContext& ctx, int s);
// The strip's route plays a VST instrument.
bool StripOnVstRoute(const MixerContext& ctx, int s);

// Silences strip `s`: All Sound Off, then All Notes Off, when `rule` lets it
// go now; the strip's meter falls to zero first. True when sent.
bool SendMutingPair(MixerContext& ctx, int s, TSendRule rule);

}  // namespace vlx
