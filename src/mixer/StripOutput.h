#pragma once
// How a strip's live messages leave: the status byte on the strip's channel
// (or channel 10 for a drum part its editor forces there), the strip's route,
// and whether a message goes out now or waits for the next start. Every
// mixer control sends through these; the player's output functions do the
// sending.
#include <cstdint>

namespace vlx {

class AppContext;

// The status of a control change of strip `s`: 0xB0 + the strip's channel,
// or 0xB9 when the second or third drum editor works on the strip with its
// force-to-channel-10 switch on.
uint8_t StripControlStatus(const AppContext& ctx, int s);
bool StripForcedToChannel10(const AppContext& ctx, int s);
// The strip's route plays a VST instrument.
bool StripOnVstRoute(const AppContext& ctx, int s);

// When a message of the strip may go out now.
enum class TSendRule : uint8_t {
    // While playing; stopped only through a MIDI port held open (GrabMidiDriver
    // and the port opens). A VST instrument hears it only while playing.
    LiveOrPending,
    // As LiveOrPending, but a VST instrument hears it at once, stopped or not.
    VstAtOnce,
    // Always: a VST instrument at once, a MIDI port whether or not it is open.
    Always,
};
bool StripCanSendNow(AppContext& ctx, int s, TSendRule rule);

// One control change of strip `s` through its route.
void SendStripControl(AppContext& ctx, int s, uint8_t controller, uint8_t value);

// Silences strip `s`: All Sound Off, then All Notes Off, when `rule` lets it
// go now; the strip's meter falls to zero first. True when sent.
bool SendMutingPair(AppContext& ctx, int s, TSendRule rule);

}  // namespace vlx
