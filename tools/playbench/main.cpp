// playbench: plays a dense song (5000 events per second, 16 channels) through
// the player to a JACK MIDI input of its own and prints how late the events
// arrived. Needs a running JACK server (e.g. `jackd -d dummy -p 48`).
//
//   playbench [seconds=20] [events-per-second=5000]
#include "core/TempoMap.h"
#include "core/Track.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/MidiPlayerPorts.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace vlx;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int perSecond = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5000;
    setenv("JACK_NO_START_SERVER", "1", 1);
    if (!MidiApiAvailable(TMidiApi::Jack)) {
        std::fprintf(stderr, "playbench: no JACK server reachable\n");
        return 2;
    }
    const QString id = QString::number(getpid());
    TMidiInput in(TMidiApi::Jack, QStringLiteral("playbench-in-") + id);
    if (!in.OpenVirtual(QStringLiteral("in"))) {
        std::fprintf(stderr, "playbench: cannot open the input: %s\n", qPrintable(in.LastError()));
        return 2;
    }

    // 480 ticks per quarter at 120 BPM: 0.96 ticks per millisecond.
    Song song;
    song.SourceTimeBase = 480;
    const int64_t count = int64_t(seconds) * perSecond;
    const int32_t endTick = int32_t(count * 96 * 1000 / (100LL * perSecond)) + 10;
    song.MaxSongPosition = endTick;
    song.MidiTrack.resize(1);
    song.NumberOfSourceTracks = 1;
    TMyTrack& trk = song.MidiTrack[0];
    AppendEvent(trk, NewAnchorEvent());
    for (int64_t k = 0; k < count; ++k) {
        const int32_t tick = int32_t(k * 96 * 1000 / (100LL * perSecond));
        const int ch = int(k % 16);
        const int note = 36 + int((k / 16) % 48);
        const bool on = (k / 16) % 2 == 0;
        AppendEvent(trk, NewChannelEvent(uint8_t((on ? 0x90 : 0x80) | ch), uint8_t(note), on ? 100 : 0, tick));
    }
    AppendEvent(trk, NewEndOfTrackEvent(endTick));
    ReloadTempoTimeSign(song);
    const int32_t length = RebuildTimeMap(song);
    song.MidiFileLoaded = true;
    trk.TrkPlayEvent = trk.TrkFirstEvent;

    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, std::make_unique<TSystemMidiPorts>(TMidiApi::Jack, QStringLiteral("playbench-") + id));
    for (const TDeviceList& d : player.MidiOutDeviceList)
        if (d.Name == in.Name()) {
            TMidiRouting r;
            r.OutputName = d.Name;
            r.OutputDevID = uint8_t(d.DeviceID);
            routes.push_back(r);
        }
    if (routes.size() != 1) {
        std::fprintf(stderr, "playbench: the input is not among the output ports\n");
        return 2;
    }
    player.RebuildOutputs();
    player.SongLength = length;
    // The connection is opened ahead, so the first events do not meet a port still connecting.
    if (IMidiOutPort* o = player.Output(0); !o || !o->Open()) {
        std::fprintf(stderr, "playbench: cannot open the player's port\n");
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    std::vector<PtrMidiEvent> events;
    events.reserve(size_t(count));
    for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command >= 0x80 && e->Command < 0xF0) events.push_back(e);

    std::printf("playbench: %lld events in %d s through JACK...\n", static_cast<long long>(count), seconds);
    std::fflush(stdout);
    player.Play();
    QList<TMyMidiEvent> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds + 5);
    while (got.size() < qsizetype(events.size()) && std::chrono::steady_clock::now() < deadline) {
        got += in.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    player.ParkThread();
    player.State = stStopped;

    std::vector<double> late;
    size_t mismatched = 0;
    const size_t n = std::min(events.size(), size_t(got.size()));
    for (size_t i = 0; i < n; ++i) {
        const PtrMidiEvent e = events[i];
        const TMyMidiEvent& r = got[qsizetype(i)];
        if (r.MidiMessage != e->Command || r.Data1 != e->Value[0]) {
            if (mismatched == 0 && std::getenv("PLAYBENCH_DEBUG"))
                std::printf("first difference at event %zu (%d ms)\n", i, e->TimePosition);
            ++mismatched;
        }
        late.push_back(std::chrono::duration<double, std::milli>(r.Arrival - player.TimeOfSongMs(e->TimePosition)).count());
    }
    if (late.empty()) {
        std::fprintf(stderr, "playbench: nothing arrived\n");
        return 1;
    }
    std::sort(late.begin(), late.end());
    std::printf("received %zu of %zu events, %zu out of order\n", n, events.size(), mismatched);
    std::printf("lateness: p50 %.3f ms, p99 %.3f ms, max %.3f ms (min %.3f ms)\n", late[late.size() / 2],
                late[late.size() * 99 / 100], late.back(), late.front());
    return n == events.size() && mismatched == 0 ? 0 : 1;
}
