// The VST host's slots with real plug-ins: compact loading and names, sends
// through the player's routes, the player thread's feed and switching off
// while it runs.
#include "platform_audio/AudioTestUtil.h"
#include "playback/PlayerTestUtil.h"

#include "platform/vst/VstPlugin.h"
#include "playback/Routes.h"
#include "playback/vst/VstHost.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace vlx;
using namespace audiotest;

namespace {

// Waits until the player thread has fed the engine past `bytes` (true), or
// `seconds` have gone by: the feed's pace is the other thread's, never a
// figure the test depends on.
bool fedPast(const VstHost& host, uint32_t bytes, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (host.engine.PutBytesCounter <= bytes && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return host.engine.PutBytesCounter > bytes;
}

}  // namespace

TEST(VstHostSlots, LoadingFillsCompactSlotsAndNamesRepeats)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    QTemporaryDir dir;
    const QString junk = dir.path() + "/junk.so";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("junk");
    }
    VstHost host;
    host.VSTiFileName = {junk, dir.path() + "/missing.so", karsPath(), freeverbPath(), karsPath()};
    host.VSTFileName = {karsPath(), freeverbPath()};
    VstHost::LoadReport r;
    ASSERT_TRUE(host.SwitchOnOffline(false, &r));
    const TVstSlots& t = host.table;
    // File 1 does not load (named), 2 is missing (silent), 3 and 5 are Kars,
    // 4 is an effect in an instrument row (silent).
    ASSERT_EQ(t.VSTiArrayElm, 2);
    EXPECT_EQ(t.VSTiArray[0].Slot, 3);
    EXPECT_EQ(t.VSTiArray[1].Slot, 5);
    EXPECT_EQ(t.VSTiArray[0].Name, "Kars (VSTi)");
    EXPECT_EQ(t.VSTiArray[1].Name, "Kars #2 (VSTi)");
    EXPECT_NE(t.VSTiArray[0].Handle, t.VSTiArray[1].Handle);
    EXPECT_EQ(t.VSTiArray[2].Handle, 0u);
    EXPECT_EQ(t.VSTiArray[2].MidiRoutingIdx, -1);
    EXPECT_EQ(r.InstrumentLabels, (std::array<QString, 5>{"1.", "2.", "Kars (VSTi)", "4.", "Kars #2 (VSTi)"}));
    ASSERT_EQ(r.Messages.size(), 1);
    EXPECT_EQ(r.Messages[0], "VSTi1: \"BASS_VST_ChannelCreate\": Error BASS_ERROR_FILEOPEN");
    // The instrument in effect row 1 is skipped; the reverb of row 2 sits in record 0.
    ASSERT_EQ(t.VSTArrayElm, 1);
    EXPECT_EQ(t.VSTArray[0].Slot, 2);
    EXPECT_EQ(t.VSTArray[0].Name, "MaFreeverb");
    EXPECT_EQ(r.EffectLabels, (std::array<QString, 2>{"1.", "MaFreeverb"}));

    // Three copies: X, X #2, X #3.
    host.VSTiFileName = {karsPath(), karsPath(), karsPath(), QString(), QString()};
    ASSERT_TRUE(host.SwitchOnOffline(false, &r));
    EXPECT_EQ(host.table.VSTiArray[2].Name, "Kars #3 (VSTi)");

    // Switching off leaves nothing behind.
    host.SwitchOff();
    EXPECT_EQ(host.table.VSTiArrayElm, 0);
    EXPECT_FALSE(host.table.VSTiArray[0].Plugin);
    EXPECT_FALSE(host.VSTiLoaded);
}

TEST(VstHostSlots, PlayerRoutesReachTheInstrument)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    Song song;
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, nullptr);
    VstHost host;
    host.VSTiFileName = {karsPath(), {}, {}, {}, {}};
    ASSERT_TRUE(host.SwitchOnOffline(false, nullptr));
    host.AttachToPlayer(player);
    host.ListInstruments(player);
    ASSERT_EQ(player.MidiOutDeviceListElm, player.MidiRealOutputDevNum + 1);
    EXPECT_EQ(player.MidiOutDeviceList.back().Name, "Kars (VSTi)");

    std::array<TVSTiSlot, 5> rs = host.RouteSlots();
    RouteBuildInput in;
    in.Devices = &player.MidiOutDeviceList;
    in.VSTiArray = &rs;
    routes = BuildRouteTable(in);
    host.TakeRouteIndexes(rs);
    ASSERT_EQ(host.table.VSTiArray[0].MidiRoutingIdx, 0);
    ASSERT_TRUE(routes[0].VSTi);

    // Output blocks count the player's delayed song start down.
    host.engine.startWithoutDevice(AudioEngine::kRate);
    player.DelayStart = 2;
    float block[64];
    host.engine.pullOutput(block, 32);
    EXPECT_FALSE(player.SwitchToMidiPlayThread);
    host.engine.pullOutput(block, 32);
    EXPECT_TRUE(player.SwitchToMidiPlayThread);
    host.engine.pullOutput(block, 32);
    EXPECT_EQ(player.DelayStart, 0);
    host.engine.stop();

    player.SendMidiData(0, 0x90, 60, 100);
    std::vector<float> l(4410), r(4410);
    host.engine.renderBlock(l.data(), r.data(), 4410);
    EXPECT_GT(peak(l), 0.01) << "the note sent on the VST route did not sound";
    // A handle nobody has is ignored.
    host.SendMidiData(9999, 0x90, 60, 100);
    host.DetachFromPlayer(player);
}

TEST(VstHostSlots, ResetsSparedOnlyByTheSoundCanvas)
{
    EXPECT_TRUE(VstHost::IsScvaSparedReset(QByteArray::fromHex("F07E7F0901F7")));
    EXPECT_TRUE(VstHost::IsScvaSparedReset(QByteArray::fromHex("F07E7F0903F7")));
    EXPECT_TRUE(VstHost::IsScvaSparedReset(QByteArray::fromHex("F04110421240007F0041F7")));
    EXPECT_FALSE(VstHost::IsScvaSparedReset(QByteArray::fromHex("F07E7F0902F7")));  // GM System Off
}

TEST(VstHostSlots, FeedFollowsThePlayerClockAndStopsCleanly)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VstHost host;
    host.VSTiFileName = {karsPath(), {}, {}, {}, {}};
    ASSERT_TRUE(host.SwitchOnOffline(false, nullptr));
    host.engine.startWithoutDevice(AudioEngine::kRate);
    // One push per millisecond; 441 frames per 10 ms; a gap is skipped.
    host.Pump(100);
    host.Pump(110);
    EXPECT_EQ(host.engine.PutBytesCounter, 441u * 8);
    host.Pump(400);
    EXPECT_EQ(host.engine.PutBytesCounter, 441u * 8);
    host.Pump(401);
    EXPECT_EQ(host.engine.PutBytesCounter, 441u * 8 + 352);

    // The real player thread drives the feed; switching off waits for it.
    Song song;
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, nullptr);
    host.AttachToPlayer(player);
    const uint32_t before = host.engine.PutBytesCounter;
    ASSERT_TRUE(fedPast(host, before + 3527, 20)) << "the player thread fed nothing";
    host.SwitchOff();
    const uint32_t after = host.engine.PutBytesCounter;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(host.engine.PutBytesCounter, after);
    host.DetachFromPlayer(player);
}

TEST(VstHostSlots, AStartDropsTheQueuedAudioAndPushesTheLatencysSilenceFirst)
{
    VstHost host;
    host.engine.AudioLatencyTime = 50;  // ms: 17640 bytes, 2205 frames at 44100 Hz
    host.engine.startWithoutDevice(AudioEngine::kRate);
    ASSERT_EQ(host.engine.AudioLatencyBytes, 17640u);
    const size_t opened = host.engine.queuedFrames();
    host.Pump(100);
    host.Pump(110);
    ASSERT_EQ(host.engine.queuedFrames(), opened + 441);

    // What is queued is dropped by the output's next block, which plays silence.
    host.EmptyQueue();
    std::vector<float> out(20, 1.f);
    host.engine.pullOutput(out.data(), 10);
    EXPECT_EQ(host.engine.queuedFrames(), 0u);
    EXPECT_EQ(out, std::vector<float>(20, 0.f));

    // The song's first push is the latency's silence, not counted as mixed
    // audio; the milliseconds after it follow as before.
    host.RestartPush();
    host.Pump(111);
    EXPECT_EQ(host.engine.queuedFrames(), 2205u);
    EXPECT_EQ(host.engine.PutBytesCounter, 441u * 8);
    host.Pump(112);
    EXPECT_EQ(host.engine.queuedFrames(), 2205u + 44);
    host.engine.stop();
}

TEST(VstHostSlots, ASongThroughTheInstrumentStartsAfterTheOutputsBlock)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    Song song;
    songbuilder::initSong(song, 480, 4800, 1);
    songbuilder::addChannel(song, 0, 0x90, 60, 100, 0);
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, nullptr);
    player.SongLength = playertest::finishSong(song);
    player.Pause = [](int) {};
    VstHost host;
    host.VSTiFileName = {karsPath(), {}, {}, {}, {}};
    ASSERT_TRUE(host.SwitchOnOffline(false, nullptr));
    host.AttachToPlayer(player);
    host.ListInstruments(player);
    std::array<TVSTiSlot, 5> rs = host.RouteSlots();
    RouteBuildInput in;
    in.Devices = &player.MidiOutDeviceList;
    in.VSTiArray = &rs;
    routes = BuildRouteTable(in);
    ASSERT_TRUE(routes[0].VSTi);
    player.RebuildOutputs();
    std::atomic<int> notes{0};
    player.VstSendMidiData = [&](uint32_t h, uint8_t s, uint8_t d1, uint8_t d2) {
        if (s == 0x90) ++notes;
        host.SendMidiData(h, s, d1, d2);
    };
    host.engine.AudioLatencyTime = 50;
    host.engine.startWithoutDevice(AudioEngine::kRate);

    player.Play();
    // The thread feeds the instrument and holds the song until the output mixes a block.
    const uint32_t fed = host.engine.PutBytesCounter;
    ASSERT_TRUE(fedPast(host, fed + 3527, 20));
    EXPECT_EQ(notes, 0);
    EXPECT_EQ(player.State, stPlaying);
    std::vector<float> block(64);
    host.engine.pullOutput(block.data(), 32);
    EXPECT_TRUE(playertest::waitFor([&] { return notes == 1; }, 5000)) << "the song did not start";
    player.Stop();
    host.SwitchOff();
    host.DetachFromPlayer(player);
}

// A GTK editor runs the toolkit's loop inside its idle call; the host's own
// timers and queued calls then reach the plug-in again from within that call
// on the same thread. They go through instead of waiting for the call that
// runs them.
TEST(VstPluginCalls, EditorLoopCallingBackInDoesNotDeadlock)
{
    const QString path = QCoreApplication::applicationDirPath() + "/velmora_test_nested_vst.so";
    QString error;
    std::unique_ptr<VstPlugin> p = VstPlugin::Load(path, 48000, 256, &error);
    ASSERT_TRUE(p) << qPrintable(error);
    ASSERT_TRUE(p->openEditor(1));
    int nested = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++nested;
        p->setProgram(nested % 4);
        p->idle();  // the editor's idle timer firing inside the idle call
    });
    tick.start(0);
    for (int i = 0; i < 5; ++i) p->idle();
    tick.stop();
    EXPECT_GT(nested, 0);
    EXPECT_GE(p->program(), 0);
    p->closeEditor();
}

// An export started from the window thread while a GTK-like editor runs its
// loop inside its idle call (a click on Export lands there): the player
// thread is meanwhile feeding the live audio. Taking the instruments off the
// live feed for the export must not wait for a render that waits in turn for
// the editor's call to end.
TEST(VstHostSlots, ExportFromWithinTheEditorsLoopDoesNotWaitForThePlayer)
{
    const QString path = QCoreApplication::applicationDirPath() + "/velmora_test_nested_vst.so";
    VstHost host;
    host.VSTiFileName = {path, {}, {}, {}, {}};
    ASSERT_TRUE(host.SwitchOnOffline(false, nullptr));
    VstPlugin* p = host.instrument(0);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->openEditor(1));
    host.engine.startWithoutDevice(AudioEngine::kRate);
    Song song;
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, nullptr);
    host.AttachToPlayer(player);
    // The feed renders the instruments once its first second (silence) is through.
    ASSERT_TRUE(fedPast(host, AudioEngine::kBytesPerSecond + 3528, 30)) << "the player thread fed nothing";
    // A circle of waits never ends: the watchdog ends the run with a word.
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(doneMutex);
        if (!doneSignal.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
            std::fputs("the export waited for the player thread, which waited for the editor's call\n", stderr);
            std::abort();
        }
    });
    int exports = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // The player goes on feeding while the editor's loop runs.
        EXPECT_TRUE(fedPast(host, host.engine.PutBytesCounter, 5));
        IInstrumentBank& bank = host.exportBank();
        bank.BeginOfflineRender();
        std::vector<float> out(2 * 441);
        EXPECT_EQ(bank.Render(out.data(), 441), 441);
        bank.EndOfflineRender();
        ++exports;
    });
    tick.start(0);
    for (int i = 0; i < 20 && exports < 3; ++i) p->idle();
    tick.stop();
    {
        std::lock_guard lock(doneMutex);
        done = true;
    }
    doneSignal.notify_one();
    watchdog.join();
    EXPECT_GE(exports, 3);
    host.DetachFromPlayer(player);
    p->closeEditor();
    host.SwitchOff();
}

// A device that does not start is reported with the one English text,
// whatever the language, and nothing is loaded.
TEST(VstHostSlots, ADeviceThatDoesNotStartIsReportedInEnglish)
{
    for (const bool german : {true, false}) {
        VstHost host;
        host.VSTiFileName = {karsPath(), QString(), QString(), QString(), QString()};
        TAudioDevice none;  // no device number
        VstHost::LoadReport r;
        EXPECT_FALSE(host.SwitchOn(none, german, &r));
        EXPECT_EQ(r.Messages, QStringList{"Failed to init selected audio device: Error BASS_ERROR_DEVICE"}) << german;
        EXPECT_FALSE(host.VSTiLoaded);
    }
}

// A plug-in whose editor cannot be shown is freed again with a message naming
// its record (instruments) or silently (effects); the next file takes the
// record and is named as if the first had never loaded.
TEST(VstHostSlots, AnEditorThatCannotBeShownFreesItsPlugin)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    const struct {
        bool german;
        const char* message;
    } cases[] = {{false, "Error BASS_VST_EmbedEditor for VSTi1"}, {true, "Fehler beim BASS_VST_EmbedEditor von VSTi1"}};
    for (const auto& k : cases) {
        VstHost host;
        host.VSTiFileName = {karsPath(), karsPath(), QString(), QString(), QString()};
        host.VSTFileName = {freeverbPath(), freeverbPath()};
        int instrumentCalls = 0, effectCalls = 0;
        host.EmbedEditor = [&](bool effect, int index) {
            EXPECT_EQ(index, 0);
            // The first of each kind fails.
            return effect ? effectCalls++ > 0 : instrumentCalls++ > 0;
        };
        VstHost::LoadReport r;
        ASSERT_TRUE(host.SwitchOnOffline(k.german, &r));
        EXPECT_EQ(r.Messages, QStringList{k.message});
        const TVstSlots& t = host.table;
        ASSERT_EQ(t.VSTiArrayElm, 1);
        EXPECT_EQ(t.VSTiArray[0].Slot, 2);
        EXPECT_EQ(t.VSTiArray[0].Name, "Kars (VSTi)");
        EXPECT_TRUE(t.VSTiArray[0].isOK);
        EXPECT_EQ(t.VSTiArray[1].Handle, 0u);
        EXPECT_FALSE(t.VSTiArray[1].Plugin);
        ASSERT_EQ(t.VSTArrayElm, 1);
        EXPECT_EQ(t.VSTArray[0].Slot, 2);
        EXPECT_FALSE(t.VSTArray[1].Plugin);
    }
}
