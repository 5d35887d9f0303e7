// The mixer's live edits through real JACK MIDI ports: a JACK input of the
// test's own receives what the player sends. scripts/test starts a JACK
// server with the dummy driver; without one these tests are skipped.
#include "mixer/ChannelRedirect.h"
#include "mixer/MixerTestUtil.h"
#include "mixer/SoloMute.h"
#include "mixer/StripEdit.h"

#include "platform/midi/MidiInput.h"
#include "platform/midi/MidiOutput.h"

#include "support/JackPorts.h"
#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace mixertest;
using namespace std::chrono_literals;

namespace {


// Runs mixer edits against a real player and checks the MIDI messages that come back over JACK.
// SetUp opens a virtual input under a client name that carries the process id, so runs side by
// side don't clash, and makes it the player's single route. Each test then builds the two-strip
// song, plays it, makes its edit before or during playback and polls receiveUntil, which gathers
// arrivals in a shared list. Tests clear that list when only later events should count, and stop
// the player before judging it.
QString client(const char* role) { return QStringLiteral("vlxmix-%1-%2").arg(getpid()).arg(QLatin1String(role)); }


class MixerJack : public ::testing::Test {
protected:
    void SetUp() override
    {
        VLX_REQUIRE_JACK();
        ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
        ctx = std::make_unique<AppContext>(dir.path() + "/store.ini");
        player = std::make_unique<TMidiPlayer>(ctx->song, ctx->MidiRouting, std::make_unique<jacktest::JackPortSystem>(QStringLiteral("vlxmix")));
        ctx->MidiRouting.clear();
        // The list is searched right after the player is built, so the input has to be open by
        // then for its port to appear here.
        for (const TDeviceList& d : player->MidiOutDeviceList)
            if (d.Name == in.Name()) {
                TMidiRouting r;
                r.Instrument = QStringLiteral("GM Soundset");
                r.OutputName = d.Name;
                r.OutputDevID = uint8_t(d.DeviceID);
                ctx->MidiRouting.push_back(r);
            }
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_EQ(ctx->MidiRouting.size(), 1u) << "the test's input is not among the output ports";
        player->RebuildOutputs();
        // With the driver not grabbed, an edit made while stopped is kept for the next start,
        // which the first test relies on.
        player->Options.GrabMidiDriver = false;
        player->Pause = [](int) {};
        ctx->Player = player.get();
    }
    void TearDown() override
    {
        // The context may not exist if SetUp was skipped or failed early. Its player pointer is
        // cleared first so that it never points to a destroyed player.
        if (ctx) ctx->Player = nullptr;
        player.reset();
    }

    // Two strips: channel 0 with a panorama event and a note every 40 ms,
    // channel 1 with a note every 40 ms, for two seconds.
    void buildSong()
    {
        Song& s = ctx->song;
        initSong(s, 480, 2000, 3);
        s.MidiFileFormat = s.MidiFileOrgFormat = 1;
        for (int ch = 0; ch < 2; ++ch) {
            s.MidiTrack[size_t(ch + 1)].TrkMidiIndex = int8_t(ch);
            s.MidiData[size_t(ch)].Active = true;
            // Ticks 40 to 1880 give 47 notes per channel, each released 20 ticks later. Channel 0
            // plays key 60 and channel 1 key 61, so the key tells the strips apart even after a
            // redirection.
            for (int tick = 40; tick < 1900; tick += 40) {
                addChannel(s, ch + 1, 0x90 + ch, 60 + ch, 90, tick);
                addChannel(s, ch + 1, 0x80 + ch, 60 + ch, 0, tick + 20);
            }
        }
        // The song's own panorama value is 64, while the tests edit to 20 and 100, so a received
        // edit can't be mistaken for this event.
        addChannel(s, 1, 0xB0, 10, 64, 0);
        // First values are taken from the song's events, so this follows the last addChannel.
        SetFirstValues(s);
        ReadFirstValues(s);
        player->SongLength = finishSong(s);
        ctx->mixer.ActiveMidiIndex = 0;
    }

    // Polls every 2 ms and tests the predicate on everything gathered since the list was last
    // cleared, not just on the newest events. A timeout is not a failure here: the list is
    // returned as it is, and the caller has to check it.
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

    static bool is(const TMyMidiEvent& e, int s, int a, int b) { return e.MidiMessage == s && e.Data1 == a && e.Data2 == b; }

    QTemporaryDir dir;
    TMidiInput in{TMidiApi::Jack, client("in")};
    // Declared before the player, which is built on this context's song and routing, so that it is
    // destroyed after it.
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMidiPlayer> player;
    QList<TMyMidiEvent> got;
};

TEST_F(MixerJack, StoppedEditIsPendingAndGoesOutFirstAtTheStart)
{
    buildSong();
    const TStripEditResult r = StripControllerEdit(*ctx, 0, 10, 20, TEditSource::ControllerSlider);
    EXPECT_TRUE(r.Pending);
    // Gives a message sent by mistake time to arrive before the input is checked for silence.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(in.Drain().isEmpty());  // nothing while stopped and not grabbing
    EXPECT_EQ(player->Realtime[0].Ctrl[10], 20);

    player->Play();
    receiveUntil([](const QList<TMyMidiEvent>& g) { return g.size() >= 3; }, 3000);
    player->Stop();
    ASSERT_FALSE(got.isEmpty());
    EXPECT_TRUE(is(got.first(), 0xB0, 10, 20)) << int(got.first().MidiMessage) << " " << int(got.first().Data1);
    // The slot held 20 while the edit waited; -1 means that nothing is pending any more.
    EXPECT_EQ(player->Realtime[0].Ctrl[10], -1);
}

TEST_F(MixerJack, EditWhilePlayingIsSentAtOnce)
{
    buildSong();
    player->Play();
    // Two received events show that playback is really running before the edit is made.
    receiveUntil([](const QList<TMyMidiEvent>& g) { return g.size() >= 2; }, 3000);
    got.clear();
    const auto before = std::chrono::steady_clock::now();
    const TStripEditResult r = StripControllerEdit(*ctx, 0, 10, 100, TEditSource::ControllerSlider);
    EXPECT_TRUE(r.Sent);
    receiveUntil([](const QList<TMyMidiEvent>& g) {
        return std::any_of(g.begin(), g.end(), [](const TMyMidiEvent& e) { return is(e, 0xB0, 10, 100); });
    }, 2000);
    player->Stop();
    // It went out while playing (a value kept for the next start would come
    // only after a stop), after the edit, and nothing was kept.
    auto it = std::find_if(got.begin(), got.end(), [](const TMyMidiEvent& e) { return is(e, 0xB0, 10, 100); });
    ASSERT_NE(it, got.end());
    // Arrival is on the same steady clock as the time taken just before the edit, so the two can
    // be compared.
    EXPECT_GE(it->Arrival, before);
    EXPECT_EQ(player->Realtime[0].Ctrl[10], -1);
}

TEST_F(MixerJack, MuteSilencesTheStripsNotes)
{
    buildSong();
    player->Play();
    receiveUntil([](const QList<TMyMidiEvent>& g) {
        return std::count_if(g.begin(), g.end(), [](const TMyMidiEvent& e) { return e.MidiMessage == 0x90; }) >= 3;
    }, 3000);
    ASSERT_TRUE(MuteClick(*ctx, 0, false));
    // Notes sent before the mute may still arrive after this clear, which is why the counting
    // below starts at the muting pair and not at the start of the list.
    got.clear();
    receiveUntil([](const QList<TMyMidiEvent>& g) {
        return std::count_if(g.begin(), g.end(), [](const TMyMidiEvent& e) { return e.MidiMessage == 0x91; }) >= 6;
    }, 3000);
    player->Stop();
    // The muting pair, then channel 1 goes on alone.
    const auto pair = std::find_if(got.begin(), got.end(), [](const TMyMidiEvent& e) { return is(e, 0xB0, 120, 0); });
    ASSERT_NE(pair, got.end());
    // Makes sure there is a second message before it is read.
    ASSERT_NE(pair + 1, got.end());
    EXPECT_TRUE(is(*(pair + 1), 0xB0, 123, 0));
    int ch0Notes = 0, ch1Notes = 0;
    for (auto it = pair; it != got.end(); ++it) {
        // A note-on with velocity 0 is a release in MIDI, so it doesn't count as a note.
        ch0Notes += it->MidiMessage == 0x90 && it->Data2 > 0;
        ch1Notes += it->MidiMessage == 0x91 && it->Data2 > 0;
    }
    EXPECT_EQ(ch0Notes, 0);
    EXPECT_GE(ch1Notes, 6);
}

TEST_F(MixerJack, RedirectedStripsNotesArriveOnTheNewChannel)
{
    buildSong();
    // Strip 2 (channel 2) to channel 5, whose strip has no events.
    PlayerRedirectOutput out(*player, ctx->live);
    RedirectContext c{ctx->doc, ctx->mixer, out};
    // Strip and channel numbers count from 0 here: 1 to 4 turns status 0x91 into 0x94. The
    // exchange is made before Play, so no note of this run should go out on the old channel.
    ASSERT_EQ(RedirectMidiChannel(c, 1, 4, {}).Outcome, RedirectOutcome::Exchanged);
    player->Play();
    auto notesOn = [](const QList<TMyMidiEvent>& g, int status) {
        return std::count_if(g.begin(), g.end(), [&](const TMyMidiEvent& e) { return e.MidiMessage == status && e.Data2 > 0; });
    };
    receiveUntil([&](const QList<TMyMidiEvent>& g) { return notesOn(g, 0x94) >= 4; }, 3000);
    player->Stop();
    EXPECT_GE(notesOn(got, 0x94), 4);
    EXPECT_EQ(notesOn(got, 0x91), 0);
    EXPECT_GE(notesOn(got, 0x90), 1);  // strip 1 stays on channel 1
    // Key 61 belongs to the redirected strip; a 60 here would mean that the other strip's notes
    // had moved too.
    for (const TMyMidiEvent& e : got)
        if (e.MidiMessage == 0x94 && e.Data2 > 0) EXPECT_EQ(e.Data1, 61);
}

}  // namespace
