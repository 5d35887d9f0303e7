/*
 * Plays a song into an instrument bank without a clock and passes on the audio it returns.
 * RunRenderLoop() walks all tracks in steps of one millisecond: it sends the events due through
 * TreatRenderEvent(), then reads that step's frames, cleans them, mixes them down if asked and
 * gives them to the block callback. RenderSources only points at the song, routes and strip
 * tables, so their owner must outlive the render. The loop does not call BeginOfflineRender() or
 * EndOfflineRender() on the bank.
 */
#include "playback/export/RenderLoop.h"

#include "playback/export/WavWriter.h"

#include <algorithm>
#include <cmath>

namespace vlx {

RenderSources RenderSourcesOf(TMidiPlayer& player)
{
    // The tables are borrowed from the player and later changes to them are seen; the song length
    // is a copy taken now.
    RenderSources s;
    s.song = &player.song();
    s.routes = &player.routes();
    s.realtime = &player.Realtime;
    s.velocities = &player.NotesVelocities;
    s.drums = &player.DrumParts;
    s.random = player.RandomVelocity;
    s.songLength = player.SongLength;
    return s;
}

StandaloneStrips::StandaloneStrips(int route)
{
    // The table has 17 entries; the last keeps its defaults.
    for (int s = 0; s < 16; ++s) {
        (*realtime)[size_t(s)].MidiChannel = uint8_t(s);
        (*realtime)[size_t(s)].MidiOutIndex = uint8_t(route);
    }
}

RenderSources StandaloneStrips::sources(const Song& song, const std::vector<TMidiRouting>& routes, int32_t songLength) const
{
    // Borrows this object's tables, the song and the routes. `random` stays empty.
    RenderSources s;
    s.song = &song;
    s.routes = &routes;
    s.realtime = realtime.get();
    s.velocities = velocities.get();
    s.drums = drums.get();
    s.songLength = songLength;
    return s;
}

bool RendersAnyInstrument(const RenderSources& src)
{
    if (!src.routes || !src.realtime) return false;
    for (int s = 0; s < 16; ++s) {
        const size_t r = (*src.realtime)[size_t(s)].MidiOutIndex;
        if (r < src.routes->size() && (*src.routes)[r].VSTi) return true;
    }
    return false;
}

int64_t RenderFrameCount(int32_t songLength, int32_t startTime)
{
    int64_t n = 0;
    // Song length 0 from time 0 gives steps 0 to 3000: 3001 * 44 frames plus one more in each of
    // 301 tenth steps, 132345 in all. A negative start counts as 0, because the loop has no
    // earlier steps.
    for (int32_t j = std::max(startTime, 0); j <= RenderEndStep(songLength); ++j) n += RenderStepFrames(j);
    return n;
}

void TreatRenderEvent(const RenderSources& src, IInstrumentBank& bank, const TypMidiEvent& e)
{
    const Song& song = *src.song;
    const std::vector<TMidiRouting>& routes = *src.routes;
    const auto& realtime = *src.realtime;
    auto instrumentOf = [&](int route) -> const TMidiRouting* {
        // Null for an index outside the table as well as for a route without a VST instrument.
        return route >= 0 && size_t(route) < routes.size() && routes[size_t(route)].VSTi ? &routes[size_t(route)] : nullptr;
    };
    const uint8_t s = e.Command;
    // An instrument that throws loses that message; the render goes on.
    try {
        if (s == 0xF0 || s == 0xF7) {
            // A system exclusive message carries no channel, so it goes to the instrument of the
            // first strip. The status byte is put back in front because e.Meta is sent after it as
            // the rest of the message.
            if (e.DLength > 0 && !routes.empty() && !routes[0].MSWavetable)
                if (const TMidiRouting* r = instrumentOf(realtime[0].MidiOutIndex))
                    bank.SendSysex(r->VSTiHandle, QByteArray(1, char(s)) + e.Meta);
            return;
        }
        // Meta and other system events, stray data bytes and empty events are not for an
        // instrument.
        if (s >= 0xF0 || s < 0x80 || e.DLength <= 0) return;

        const int ch = s & 0x0F;
        const int kind = s & 0xF0;
        const TRealtimeChannel& R = realtime[size_t(ch)];
        const TMidiChannelData& md = song.MidiData[size_t(ch)];
        const TMidiRouting* route = instrumentOf(R.MidiOutIndex);
        if (!route) return;
        auto send = [&](uint8_t status, uint8_t d1, uint8_t d2) { bank.SendMidiData(route->VSTiHandle, status, d1, d2); };
        // An event 0x93 on a strip whose MidiChannel is 5 goes out as 0x95.
        const uint8_t stripStatus = uint8_t(kind | (R.MidiChannel & 0x0F));
        const uint8_t v0 = e.Value[0] & 0x7F, v1 = e.Value[1] & 0x7F;

        // The drum editor showing this channel: first, second, third, or none.
        int part = -1;
        for (int p = 0; p < 3 && part < 0; ++p)
            if ((*src.drums)[size_t(p)].DrumMidiChannel == ch) part = p;
        // The second and third drum parts may be played on channel 10 of an outside route.
        auto forcedTo = [&](uint8_t status) {
            const TDrumPartOut& d = (*src.drums)[size_t(part)];
            const int dc = d.DrumMidiChannel;
            return d.ForceToChannel10 && dc >= 0 && dc < 16 && realtime[size_t(dc)].MidiOutIndex != 0 ? status : s;
        };

        switch (kind) {
        case 0x80:
        case 0x90: {
            if (md.Mute) return;
            // A note-on of velocity 0 ends a note: no velocity rule may make it audible.
            const bool off = kind == 0x80 || v1 == 0;
            if (part >= 0) {
                const TDrumsRec& d = md.DrumArray[v0];
                if (d.Mute) return;
                // The note selects the drum record; the key that sounds comes from the song's
                // mapping and may differ.
                const uint8_t key = uint8_t(DrumNrpnLsb(song, ch, v0));
                const uint8_t status = part == 0 ? s : forcedTo(kind == 0x80 ? 0x89 : 0x99);
                // Velocity 100 with changes of +20 and +15 is held at 127. The lower limit is 1,
                // since 0 would turn the note-on into a note-off.
                const int v = off ? v1 : std::clamp(v1 + d.DeltaVelocity + R.Velocity, 1, 127);
                send(status, key, uint8_t(v));
            } else {
                const int v = off ? v1 : MelodicVelocity((*src.velocities)[size_t(ch)], v1, R.Velocity, src.random);
                send(stripStatus, v0, uint8_t(v));
            }
            return;
        }
        case 0xB0: send(part > 0 ? forcedTo(0xB9) : stripStatus, v0, v1); return;
        case 0xC0: send(part > 0 ? forcedTo(0xC9) : stripStatus, v0, v1); return;
        default: send(stripStatus, v0, v1); return;  // pressure and pitch bend
        }
    } catch (...) {
    }
}

int SilenceNonFiniteSamples(float* samples, int count)
{
    int bad = 0;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(samples[i])) {
            samples[i] = 0.0f;
            ++bad;
        }
    return bad;
}

RenderEnd RunRenderLoop(const RenderSources& src, IInstrumentBank& bank, int32_t startTime, int channels,
                        const RenderCallbacks& cb)
{
    const Song& song = *src.song;
    const int32_t end = RenderEndStep(src.songLength);
    const size_t tracks = size_t(std::clamp<int32_t>(song.NumberOfSourceTracks, 0, int32_t(song.MidiTrack.size())));
    std::vector<PtrMidiEvent> cursor(tracks);
    // One cursor per track; the event lists themselves stay untouched.
    for (size_t t = 0; t < tracks; ++t) cursor[t] = song.MidiTrack[t].TrkFirstEvent;
    float stereo[2 * 45];
    float mono[45];

    for (int32_t j = 0; j <= end; ++j) {
        if (cb.beforeStep && !cb.beforeStep()) return RenderEnd::Stopped;
        // Events go out before the step's audio is read, so they can sound in that same
        // millisecond. Tracks with events at the same time are served in track order.
        for (size_t t = 0; t < tracks; ++t) {
            if (song.MidiTrack[t].TrkIgnore) continue;
            PtrMidiEvent& c = cursor[t];
            // An event due earlier (a time the list should not hold) goes now
            // rather than holding up its track for good.
            while (c && c->TimePosition <= j) {
                TreatRenderEvent(src, bank, *c);
                c = c->NextEvent;
            }
        }
        if (j >= startTime) {
            const int expected = RenderStepFrames(j);
            int got = 0;
            try {
                // An error value of -1 becomes 0, and a count above the request is cut to what the
                // buffer holds.
                got = std::clamp(bank.Render(stereo, expected), 0, expected);
            } catch (...) {
                got = 0;
            }
            // A plug-in gone wrong must not turn into full-scale noise in the file.
            if (const int bad = SilenceNonFiniteSamples(stereo, 2 * got); bad > 0 && cb.nonFinite) cb.nonFinite(bad);
            const float* out = stereo;
            if (channels == 1) {
                DownmixToMono(stereo, mono, got);
                out = mono;
            }
            // Called even when nothing was delivered; `expected` lets the receiver see the gap.
            if (cb.block && !cb.block(out, got, expected, channels)) return RenderEnd::Stopped;
        }
        // Asked first after step 0, and then every tenth of a second of song time.
        if (j % 100 == 0 && cb.progress && !cb.progress(j, end)) return RenderEnd::Cancelled;
    }
    return RenderEnd::Completed;
}

}  // namespace vlx
