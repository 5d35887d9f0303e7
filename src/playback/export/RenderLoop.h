#pragma once
// The offline render: the song's events are handed to the VST instruments
// millisecond by millisecond straight from the event lists, and after each
// millisecond exactly one millisecond of their audio is read (45 frames in
// every tenth step, 44 in the others: 44100 per second). Only strips routed
// to a VST instrument are heard. The song is not changed.
#include "core/Routing.h"
#include "core/Song.h"
#include "playback/MidiPlayer.h"
#include "playback/export/InstrumentBank.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vlx {

// What the render reads besides the song: the route table, the strips'
// records (route, channel, velocity offset), the velocity ranges, the three
// drum editors' channels, the random source of the velocity range, and the
// song's length in milliseconds.
struct RenderSources {
    const Song* song = nullptr;
    const std::vector<TMidiRouting>* routes = nullptr;
    const std::array<TRealtimeChannel, 17>* realtime = nullptr;
    const std::array<TVelocityMap, 16>* velocities = nullptr;
    const std::array<TDrumPartOut, 3>* drums = nullptr;
    std::function<int(int range)> random;
    int32_t songLength = 0;
};

RenderSources RenderSourcesOf(TMidiPlayer& player);

// Strip records of an export without a player (smftool, tests): every strip
// on its own channel through `route`, no velocity offset or range, no drum
// editor unless set.
struct StandaloneStrips {
    std::unique_ptr<std::array<TRealtimeChannel, 17>> realtime = std::make_unique<std::array<TRealtimeChannel, 17>>();
    std::unique_ptr<std::array<TVelocityMap, 16>> velocities = std::make_unique<std::array<TVelocityMap, 16>>();
    std::unique_ptr<std::array<TDrumPartOut, 3>> drums = std::make_unique<std::array<TDrumPartOut, 3>>();

    explicit StandaloneStrips(int route);
    RenderSources sources(const Song& song, const std::vector<TMidiRouting>& routes, int32_t songLength) const;
};

// Whether some strip plays through a VST instrument, so that a render holds
// anything of the song.
bool RendersAnyInstrument(const RenderSources& src);

// Frames of render step `step`.
inline int RenderStepFrames(int32_t step) { return step % 10 == 0 ? 45 : 44; }
// The last step: three seconds after the song's end, so that sounds decay.
inline int32_t RenderEndStep(int32_t songLength) { return songLength + 3000; }
// Frames a render from `startTime` produces when every read delivers.
int64_t RenderFrameCount(int32_t songLength, int32_t startTime);

// Hands one event to the instrument of its strip's route, with the drum
// editors' key remap, mute and velocity change, the strip's channel and
// velocity offset, or its velocity range.
void TreatRenderEvent(const RenderSources& src, IInstrumentBank& bank, const TypMidiEvent& e);

struct RenderCallbacks {
    // At the start of every step; false stops the render (the encoder ended).
    std::function<bool()> beforeStep;
    // The audio of one step: `delivered` of `expected` frames, `channels` interleaved.
    // False stops the render (a write failed).
    std::function<bool(const float* samples, int delivered, int expected, int channels)> block;
    // Every 100 steps; false cancels.
    std::function<bool(int32_t step, int32_t endStep)> progress;
    // A step whose audio held `count` samples that were no number or
    // infinite; they reach `block` as silence.
    std::function<void(int count)> nonFinite;
};

// Sets every sample that is no number or infinite to 0; returns how many.
int SilenceNonFiniteSamples(float* samples, int count);

enum class RenderEnd : uint8_t { Completed, Stopped, Cancelled };

// Steps 0 .. RenderEndStep(songLength); audio is read from `startTime` on,
// the events before it are still sent so that sounds and controllers are set.
// `channels` 1 mixes both sides into one.
RenderEnd RunRenderLoop(const RenderSources& src, IInstrumentBank& bank, int32_t startTime, int channels,
                        const RenderCallbacks& cb);

}  // namespace vlx
