// The player through real JACK MIDI ports: a JACK input of the test's own
// receives what the player sends. scripts/test starts a JACK server with the
// dummy driver; without one these tests are skipped.
#include "playback/MidiPlayer.h"
#include "playback/MidiPlayerPorts.h"

#include "platform/midi/MidiInput.h"
#include "playback/PlayerTestUtil.h"

#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <cstdlib>
#include <unistd.h>

using namespace vlx;
using namespace playertest;
using namespace songbuilder;
using namespace std::chrono_literals;

namespace {


QString playerPortsClient(const char* role) { return jacktest::clientName("vlxplay", role); }


}  // namespace

class PlayerJack : public ::testing::Test {
protected:
    void SetUp() override
    {
        VLX_REQUIRE_JACK();
        ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
        player = std::make_unique<TMidiPlayer>(song, routes, std::make_unique<TSystemMidiPorts>(TMidiApi::Jack, playerPortsClient("player")));
        // Our input among the ports the player lists becomes route 0.
        for (const TDeviceList& d : player->MidiOutDeviceList)
            if (d.Name == in.Name()) {
                TMidiRouting r;
                r.OutputName = d.Name;
                r.OutputDevID = uint8_t(d.DeviceID);
                routes.push_back(r);
            }
        ASSERT_EQ(routes.size(), 1u) << "the test's input is not among the output ports";
        player->RebuildOutputs();
    }
    void TearDown() override { player.reset(); }

    // Everything received until `pred` holds for it or `ms` pass.
    template <class P>
    QList<TMyMidiEvent> receiveUntil(P pred, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            got += in.Drain();
            if (pred(got)) break;
            std::this_thread::sleep_for(2ms);
        }
        return got;
    }

    static QByteArray bytesOf(const TMyMidiEvent& e)
    {
        if (!e.Sysex.isEmpty()) return e.Sysex;
        QByteArray b;
        b.append(char(e.MidiMessage)).append(char(e.Data1));
        if (ShortLength(e.MidiMessage) == 3) b.append(char(e.Data2));
        return b;
    }
    static int ShortLength(uint8_t s) { return (s & 0xF0) == 0xC0 || (s & 0xF0) == 0xD0 ? 2 : 3; }

    TMidiInput in{TMidiApi::Jack, playerPortsClient("in")};
    Song song;
    std::vector<TMidiRouting> routes;
    std::unique_ptr<TMidiPlayer> player;
    QList<TMyMidiEvent> got;
};

namespace {

std::vector<PtrMidiEvent> channelEvents(const TMyTrack& t)
{
    std::vector<PtrMidiEvent> v;
    for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command >= 0x80 && e->Command < 0xF0) v.push_back(e);
    return v;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

TEST_F(PlayerJack, PendingValuesThenEveryEventOnTimeThenStopSilences)
{
    initSong(song, 480, 48000, 1);
    // A note every 10 ms for a second, on two channels.
    for (int i = 0; i < 100; ++i) {
        const int tick = 48 + i * 48 / 5;  // 50 ms + i x 10 ms
        addChannel(song, 0, 0x90 + (i & 1), 60 + i % 12, 100, tick);
        addChannel(song, 0, 0x80 + (i & 1), 60 + i % 12, 0, tick + 4);
    }
    player->SongLength = finishSong(song);
    TRealtimeChannel& rt = player->Realtime[1];
    rt.Patch = 5;
    rt.Ctrl[10] = 64;
    rt.Volume = 100;

    player->Play();
    const std::vector<PtrMidiEvent> events = channelEvents(song.MidiTrack[0]);
    const size_t want = 3 + events.size();
    receiveUntil([&](const QList<TMyMidiEvent>& g) { return size_t(g.size()) >= want; }, 5000);
    ASSERT_EQ(size_t(got.size()), want);

    // The pending values first, in their order.
    EXPECT_EQ(bytesOf(got[0]), msg({0xC1, 5}));
    EXPECT_EQ(bytesOf(got[1]), msg({0xB1, 10, 64}));
    EXPECT_EQ(bytesOf(got[2]), msg({0xB1, 7, 100}));

    // Every event in order and never early. How late is the machine's load:
    // the spread is printed, and only a second late counts as a fault
    // (playbench measures the timing).
    std::vector<double> late;
    for (size_t i = 0; i < events.size(); ++i) {
        const TMyMidiEvent& r = got[qsizetype(3 + i)];
        const PtrMidiEvent e = events[i];
        ASSERT_EQ(bytesOf(r), msg({e->Command, e->Value[0], e->Value[1]})) << i;
        late.push_back(ms(r.Arrival - player->TimeOfSongMs(e->TimePosition)));
    }
    std::sort(late.begin(), late.end());
    const double p50 = late[late.size() / 2], p99 = late[late.size() * 99 / 100], mx = late.back();
    std::printf("lateness over JACK: p50 %.3f ms, p99 %.3f ms, max %.3f ms (min %.3f ms)\n", p50, p99, mx, late.front());
    EXPECT_GE(late.front(), -0.5);  // never early (JACK's clock maps frames to times to a few frames)
    EXPECT_LE(mx, 1000.0);

    // Stop: All Sound Off and All Notes Off on every channel.
    got.clear();
    player->Stop();
    receiveUntil([](const QList<TMyMidiEvent>& g) { return g.size() >= 32; }, 2000);
    std::this_thread::sleep_for(50ms);
    got += in.Drain();
    ASSERT_EQ(got.size(), 32);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bytesOf(got[2 * i]), msg({0xB0 + i, 120, 0}));
        EXPECT_EQ(bytesOf(got[2 * i + 1]), msg({0xB0 + i, 123, 0}));
    }
}

TEST_F(PlayerJack, LoopJumpAndSongEnd)
{
    initSong(song, 480, 288, 1);
    addChannel(song, 0, 0x90, 50, 100, 0);
    PtrMidiEvent loopStart = addChannel(song, 0, 0x90, 60, 100, 96);  // 100 ms
    addChannel(song, 0, 0x90, 70, 100, 288);  // 300 ms: the last event
    player->SongLength = finishSong(song);
    ASSERT_EQ(player->SongLength, 300);
    song.MidiTrack[0].TrkLoopStart = loopStart;
    player->Loop.LoopStart = 97;
    player->Loop.LoopEnd = 200;
    player->Loop.Looping = true;

    const auto started = std::chrono::steady_clock::now();
    player->Play();
    // First pass, the silence at the loop end, the loop start again.
    receiveUntil([](const QList<TMyMidiEvent>& g) { return g.size() >= 35; }, 10000);
    ASSERT_GE(got.size(), 35);
    EXPECT_EQ(bytesOf(got[0]), msg({0x90, 50, 100}));
    EXPECT_EQ(bytesOf(got[1]), msg({0x90, 60, 100}));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bytesOf(got[2 + 2 * i]), msg({0xB0 + i, 120, 0}));
        EXPECT_EQ(bytesOf(got[3 + 2 * i]), msg({0xB0 + i, 123, 0}));
    }
    EXPECT_EQ(bytesOf(got[34]), msg({0x90, 60, 100}));
    // The silence never comes before the song time passes LoopEnd - 10 (190
    // ms after the start); the event after the jump never before the silence.
    // (The due times themselves are the play loop's tests' business.)
    EXPECT_GE(ms(got[2].Arrival - started), 190.0);
    EXPECT_GE(got[34].Arrival, got[33].Arrival);

    // Without the loop the song runs out 3300 ms after its last event.
    player->Loop.Looping = false;
    got.clear();
    auto lastNote = [](const QList<TMyMidiEvent>& g) {
        return std::find_if(g.begin(), g.end(), [](const TMyMidiEvent& e) { return e.Data1 == 70; }) != g.end();
    };
    // Generous bounds: on a busy machine the player thread may get its turn late.
    receiveUntil([&](const QList<TMyMidiEvent>& g) { return lastNote(g) && g.size() >= 33; }, 15000);
    ASSERT_TRUE(waitFor([&] { return player->State == stStopped; }, 10000));
    got += in.Drain();
    const auto last = std::find_if(got.begin(), got.end(), [](const TMyMidiEvent& e) { return e.Data1 == 70; });
    ASSERT_NE(last, got.end());
    ASSERT_EQ(got.end() - last, 33);
    EXPECT_EQ(bytesOf(*(last + 1)), msg({0xB0, 120, 0}));
    // Never before 3300 ms after the last event was due (on the clock the
    // last loop jump set, which no jump changed since).
    EXPECT_GE(ms((last + 1)->Arrival - player->TimeOfSongMs(300)), 3300.0);
}

TEST(PlayerJackServerStop, PlayingGoesOnSilentlyTheUserIsToldAndRebuiltOutputsPlayAgain)
{
    if (!jacktest::PrivateServer::Installed()) GTEST_SKIP() << "jackd is not installed";
    jacktest::PrivateServer server;
    ASSERT_TRUE(server.Start()) << server.Output().toStdString();
    jacktest::LostReports reports;

    TMidiInput in{TMidiApi::Jack, playerPortsClient("stop-in")};
    ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
    Song song;
    initSong(song, 480, 48000, 1);
    for (int i = 0; i < 1000; ++i) addChannel(song, 0, 0x90, 60 + i % 12, 100, 48 + i * 48 / 5);  // every 10 ms
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, std::make_unique<TSystemMidiPorts>(TMidiApi::Jack, playerPortsClient("stop-player")));
    // Our input becomes route 0, as the settings' OK makes it.
    auto routeToInput = [&] {
        player.EnumeratePorts();
        routes.clear();
        for (const TDeviceList& d : player.MidiOutDeviceList)
            if (d.Name == in.Name()) {
                TMidiRouting r;
                r.OutputName = d.Name;
                r.OutputDevID = uint8_t(d.DeviceID);
                routes.push_back(r);
            }
        player.RebuildOutputs();
        return routes.size() == 1;
    };
    ASSERT_TRUE(routeToInput());
    player.SongLength = finishSong(song);
    player.Play();
    QList<TMyMidiEvent> got;
    ASSERT_TRUE(waitFor([&] { return (got += in.Drain()).size() >= 20; }, 5000));

    server.Stop(false);
    ASSERT_TRUE(waitFor([&] { return !player.Output(0)->IsOpen(); }, 10000));
    ASSERT_TRUE(waitFor([&] { return reports.Told().size() >= 2; }, 5000));
    {
        for (const QString& t : reports.Told()) {
            EXPECT_TRUE(t.startsWith(in.Name() + QStringLiteral(" | "))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("JACK server has stopped"))) << t.toStdString();
        }
    }
    EXPECT_EQ(in.State(), TMidiPortState::Lost);
    // The player goes on in time, sending into nothing, and stops as ever.
    const int32_t at = player.TimePosition;
    EXPECT_TRUE(waitFor([&] { return player.TimePosition - at > 150; }, 10000));
    EXPECT_EQ(player.State, stPlaying);
    const auto stopping = std::chrono::steady_clock::now();
    player.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
    EXPECT_EQ(player.State, stStopped);

    // The server back: the ports listed again and the outputs rebuilt, the song plays.
    ASSERT_TRUE(server.Start()) << server.Output().toStdString();
    ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
    ASSERT_TRUE(routeToInput());
    player.Play();
    got.clear();
    ASSERT_TRUE(waitFor([&] { return (got += in.Drain()).size() >= 5; }, 5000)) << got.size();
    EXPECT_EQ(got[0].MidiMessage, 0x90);
    player.Stop();
}
