// playbench: plays a dense song (5000 events per second on 16 channels)
// through the player to a JACK capture client and prints how far each event
// lands from its due time, measured at the frame it arrives in. The player's
// port keeps a constant latency of one period and a margin of 1 ms, so the
// timing error is the lateness beyond that.
//
//   playbench [--frames 64,256] [--sync] [seconds=20] [events-per-second=5000]
//
// With --frames it starts a JACK server of its own (dummy driver, 48 kHz) for
// each period size in turn; without, it uses the running server.
#include "core/TempoMap.h"
#include "core/Track.h"
#include "playback/MidiPlayer.h"
#include "playback/MidiPlayerPorts.h"
#include "platform/midi/MidiBackend.h"
#include "platform/midi/MidiPorts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vlx;

namespace {

// One captured event: the JACK time of its frame and its first two bytes.
struct TCaptured {
    jack_time_t Time = 0;
    uint8_t Status = 0;
    uint8_t Data1 = 0;
};

// A plain libjack client with one MIDI input: its process callback stamps
// each event with the time of its frame.
class TCapture {
public:
    ~TCapture()
    {
        if (m_client != nullptr) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
        if (m_ring != nullptr) jack_ringbuffer_free(m_ring);
    }

    bool Open(const char* name)
    {
        m_client = jack_client_open(name, JackNoStartServer, nullptr);
        if (m_client == nullptr) return false;
        m_port = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        m_ring = jack_ringbuffer_create(size_t(1) << 24);
        if (m_port == nullptr || m_ring == nullptr) return false;
        jack_set_process_callback(m_client, &TCapture::process, this);
        return jack_activate(m_client) == 0;
    }

    QString PortName() const { return QString::fromUtf8(jack_port_name(m_port)); }
    jack_client_t* Client() const { return m_client; }
    size_t Overflows() const { return m_overflows; }

    void Drain(std::vector<TCaptured>& into)
    {
        TCaptured c;
        while (jack_ringbuffer_read_space(m_ring) >= sizeof(c)) {
            jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(&c), sizeof(c));
            into.push_back(c);
        }
    }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto* c = static_cast<TCapture*>(self);
        void* buffer = jack_port_get_buffer(c->m_port, frames);
        const jack_nframes_t start = jack_last_frame_time(c->m_client);
        const jack_nframes_t n = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < n; ++i) {
            jack_midi_event_t ev;
            if (jack_midi_event_get(&ev, buffer, i) != 0 || ev.size == 0) continue;
            TCaptured t;
            t.Time = jack_frames_to_time(c->m_client, start + ev.time);
            t.Status = ev.buffer[0];
            t.Data1 = ev.size > 1 ? ev.buffer[1] : 0;
            if (jack_ringbuffer_write_space(c->m_ring) < sizeof(t)) {
                ++c->m_overflows;
                continue;
            }
            jack_ringbuffer_write(c->m_ring, reinterpret_cast<const char*>(&t), sizeof(t));
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    jack_ringbuffer_t* m_ring = nullptr;
    size_t m_overflows = 0;
};

// The dense song: `count` note messages spread evenly, at 120 BPM and 480
// ticks per quarter (0.96 ticks per millisecond).
int32_t buildSong(Song& song, int64_t count, int perSecond)
{
    song.SourceTimeBase = 480;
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
    return length;
}

double percentile(const std::vector<double>& sorted, int p)
{
    return sorted[std::min(sorted.size() - 1, sorted.size() * size_t(p) / 100)];
}

// One run on the server now reachable; 0 when every event arrived in order.
int bench(int seconds, int perSecond)
{
    const QString id = QString::number(getpid());
    TCapture capture;
    if (!capture.Open(("playbench-capture-" + id).toUtf8().constData())) {
        std::fprintf(stderr, "playbench: cannot open the capture client\n");
        return 2;
    }
    const jack_nframes_t frames = jack_get_buffer_size(capture.Client());
    const jack_nframes_t rate = jack_get_sample_rate(capture.Client());
    const double periodUs = 1e6 * frames / rate;

    Song song;
    const int64_t count = int64_t(seconds) * perSecond;
    const int32_t length = buildSong(song, count, perSecond);
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, std::make_unique<TSystemMidiPorts>(TMidiApi::Jack, "playbench-" + id));
    for (const TDeviceList& d : player.MidiOutDeviceList)
        if (d.Name == capture.PortName()) {
            TMidiRouting r;
            r.OutputName = d.Name;
            r.OutputDevID = uint8_t(d.DeviceID);
            routes.push_back(r);
        }
    if (routes.size() != 1) {
        std::fprintf(stderr, "playbench: the capture port is not among the output ports\n");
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
    for (PtrMidiEvent e = song.MidiTrack[0].TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command >= 0x80 && e->Command < 0xF0) events.push_back(e);

    std::printf("playbench: %u frames at %u Hz (%.3f ms), %lld events in %d s...\n", frames, rate, periodUs / 1000,
                static_cast<long long>(count), seconds);
    std::fflush(stdout);
    player.Play();
    std::vector<TCaptured> got;
    got.reserve(events.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds + 5);
    while (got.size() < events.size() && std::chrono::steady_clock::now() < deadline) {
        capture.Drain(got);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    player.ParkThread();
    player.State = stStopped;
    capture.Drain(got);

    // The player's clock on JACK's clock (both run at the same rate).
    const auto steadyNow = std::chrono::steady_clock::now();
    const int64_t jackNow = int64_t(jack_get_time());
    auto jackTimeOf = [&](std::chrono::steady_clock::time_point t) {
        return double(jackNow) + std::chrono::duration<double, std::micro>(t - steadyNow).count();
    };

    // Each arrival against the next sent event it matches: a lost event is
    // skipped, not compared with the one after it.
    std::vector<double> error;
    size_t mismatched = 0;
    size_t next = 0;
    for (const TCaptured& c : got) {
        size_t k = next;
        while (k < events.size() && k < next + 64 && (c.Status != events[k]->Command || c.Data1 != events[k]->Value[0]))
            ++k;
        if (k >= events.size() || k >= next + 64) {
            ++mismatched;
            continue;
        }
        const double due = jackTimeOf(player.TimeOfSongMs(events[k]->TimePosition));
        error.push_back((double(c.Time) - due - periodUs - double(kJackSendMargin.count())) / 1000.0);
        next = k + 1;
    }
    const size_t n = error.size();
    if (error.empty()) {
        std::fprintf(stderr, "playbench: nothing arrived\n");
        return 1;
    }
    std::vector<double> sorted = error;
    std::sort(sorted.begin(), sorted.end());
    const size_t lost = events.size() - n;
    std::printf("received %zu of %zu events (%zu lost), %zu not matching what was sent, capture overflows %zu\n", n,
                events.size(), lost, mismatched, capture.Overflows());
    std::printf("timing error beyond one period and the margin: p50 %.3f ms, p99 %.3f ms, max %.3f ms (min %.3f ms)\n",
                percentile(sorted, 50), percentile(sorted, 99), sorted.back(), sorted.front());
    return lost == 0 && mismatched == 0 ? 0 : 1;
}

// A JACK server of playbench's own for one period size.
class TServer {
public:
    TServer(int frames, bool sync)
    {
        m_name = QStringLiteral("playbench_%1_%2").arg(getpid()).arg(frames);
        qputenv("JACK_DEFAULT_SERVER", m_name.toUtf8());
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        QStringList args;
        if (sync) args << QStringLiteral("-S");
        args << QStringLiteral("-n") << m_name << QStringLiteral("-d") << QStringLiteral("dummy") << QStringLiteral("-r")
             << QStringLiteral("48000") << QStringLiteral("-p") << QString::number(frames) << QStringLiteral("-C")
             << QStringLiteral("0") << QStringLiteral("-P") << QStringLiteral("0");
        // To a file: a pipe nobody reads fills and stops the server.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(QStringLiteral("/tmp/%1.log").arg(m_name));
        m_process.start(QStringLiteral("jackd"), args);
    }
    ~TServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool Up()
    {
        for (int i = 0; i < 100; ++i) {
            if (MidiApiAvailable(TMidiApi::Jack)) return true;
            if (m_process.state() == QProcess::NotRunning) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::fprintf(stderr, "playbench: jackd did not start; see /tmp/%s.log\n", qPrintable(m_name));
        return false;
    }

private:
    QString m_name;
    QProcess m_process;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setenv("JACK_NO_START_SERVER", "1", 1);
    std::vector<int> periods;
    bool sync = false;
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            for (const QString& f : QString::fromUtf8(argv[++i]).split(u',')) periods.push_back(std::max(16, f.toInt()));
        } else if (std::strcmp(argv[i], "--sync") == 0) {
            sync = true;
        } else {
            numbers.push_back(std::max(1, std::atoi(argv[i])));
        }
    }
    const int seconds = numbers.size() > 0 ? numbers[0] : 20;
    const int perSecond = numbers.size() > 1 ? numbers[1] : 5000;

    if (periods.empty()) {
        if (!MidiApiAvailable(TMidiApi::Jack)) {
            std::fprintf(stderr, "playbench: no JACK server reachable (or give --frames N to start one)\n");
            return 2;
        }
        return bench(seconds, perSecond);
    }
    int result = 0;
    for (const int frames : periods) {
        TServer server(frames, sync);
        if (!server.Up()) return 2;
        result = std::max(result, bench(seconds, perSecond));
    }
    return result;
}
