// A new song plays: built as File > New builds it, the player sends its
// hi-hat click on channel 10 from the second measure at the chosen tempo to
// a JACK input of the test (scripts/test starts the server; without one the
// test is skipped).
#include "app/AppContext.h"
#include "core/FirstValues.h"
#include "core/NotePairing.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "tools/NewSong.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <thread>

using namespace vlx;
using namespace std::chrono_literals;

TEST(NewSongJack, TheClickArrivesOnChannelTenAtTheTempo)
{
    VLX_REQUIRE_JACK();
    TMidiInput in(TMidiApi::Jack, jacktest::clientName("vlxnew", "in"));
    ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/store.ini");
    TMidiPlayer player(ctx.song, ctx.MidiRouting, std::make_unique<jacktest::JackPortSystem>(QStringLiteral("vlxnew")));
    ctx.MidiRouting.clear();
    for (const TDeviceList& d : player.MidiOutDeviceList)
        if (d.Name == in.Name()) {
            TMidiRouting r;
            r.Instrument = QStringLiteral("GM Soundset");
            r.OutputName = d.Name;
            r.OutputDevID = uint8_t(d.DeviceID);
            ctx.MidiRouting.push_back(r);
        }
    ASSERT_EQ(ctx.MidiRouting.size(), 1u) << "the test's input is not among the output ports";
    player.RebuildOutputs();
    player.Options.GrabMidiDriver = false;
    player.Pause = [](int) {};

    // 240 beats a minute in 4/4: a measure lasts one second, a click step 250 ms.
    NewSongParams p;
    p.Tempo = 240;
    CreateMidiData(ctx.song, p);
    for (TMyTrack& t : ctx.song.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    SetFirstValues(ctx.song);
    ReadFirstValues(ctx.song);
    player.SongLength = playertest::finishSong(ctx.song);

    player.Play();
    std::vector<TMyMidiEvent> clicks;
    bool otherChannelNote = false;
    const auto until = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < until && clicks.size() < 6) {
        for (const TMyMidiEvent& m : in.Drain()) {
            if ((m.MidiMessage & 0xF0) != 0x90 || m.Data2 == 0) continue;
            if (m.MidiMessage == 0x99 && m.Data1 == 42) clicks.push_back(m);
            else otherChannelNote = true;
        }
        std::this_thread::sleep_for(5ms);
    }
    player.Stop();
    ASSERT_GE(clicks.size(), 6u) << "the click did not arrive";
    EXPECT_FALSE(otherChannelNote);
    // Accent on the first beat of each measure.
    std::vector<int> velocities;
    for (size_t i = 0; i < 6; ++i) velocities.push_back(clicks[i].Data2);
    EXPECT_EQ(velocities, (std::vector<int>{110, 80, 80, 80, 110, 80}));
    // The clicks the song holds lie 250 ms apart at the tempo; at the port's
    // clock five steps take about 1250 ms, a busy machine may send one a
    // little late, and only a wrong tempo or everything at once is a fault.
    std::vector<int32_t> songClicks;
    for (const TMyTrack& t : ctx.song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0x99 && e->Value[0] == 42 && e->Value[1] > 0) songClicks.push_back(e->TimePosition);
    std::sort(songClicks.begin(), songClicks.end());
    ASSERT_GE(songClicks.size(), 6u);
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(songClicks[i] - songClicks[i - 1], 250) << i;
    const double span = double(clicks[5].Time) - double(clicks[0].Time);
    EXPECT_GT(span, 625.0);
    EXPECT_LT(span, 2500.0);
}
