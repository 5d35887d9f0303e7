// A JACK server that stops under the playing program: one message names the
// output port the song played to and the VST instruments' audio output,
// playback stops; Settings › OK says what could not come back while the
// server is away, and brings both back once it is there again.
#include "app/AppContext.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "platform/audio/AudioDevices.h"
#include "platform/midi/MidiInput.h"
#include "platform/midi/MidiOutput.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/RecordInput.h"
#include "playback/ui/TransportControls.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/VstiForm.h"
#include "platform_audio/AudioTestUtil.h"

#include "support/JackPorts.h"
#include "support/WindowTestUtil.h"
#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vlx;
using namespace std::chrono_literals;

namespace {

int noteOnsIn(const QList<TMyMidiEvent>& events)
{
    int n = 0;
    for (const TMyMidiEvent& e : events) n += (e.MidiMessage & 0xF0) == 0x90;
    return n;
}

// Ten seconds of notes every 20 ms on strip 1 (the port) and strip 2 (the instrument).
int32_t longSong(Song& song)
{
    songbuilder::initSong(song, 480, 480, 1);
    for (int i = 0; i < 500; ++i) {
        songbuilder::addChannel(song, 0, 0x90, 60 + i % 12, 100, i * 20);
        songbuilder::addChannel(song, 0, 0x91, 48 + i % 12, 90, i * 20);
        songbuilder::addChannel(song, 0, 0x80, 60 + i % 12, 0, i * 20 + 10);
        songbuilder::addChannel(song, 0, 0x81, 48 + i % 12, 0, i * 20 + 10);
    }
    return playertest::finishSong(song);
}

// The program on a JACK server of the test's own, its MIDI ports made under
// `client`, its messages collected.
struct JackProgram {
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QStringList messages;

    JackProgram(const QString& store, const QString& client)
    {
        ctx = std::make_unique<AppContext>(store);
        ctx->MidiPortsFactory = [client] { return std::make_unique<jacktest::JackPortSystem>(client); };
        UiPrompts prompts;
        prompts.ShowMessage = [this](const QString& m) { messages << m; };
        prompts.AskYesNo = [](const QString&) { return true; };
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, prompts);
        form->show();
        form->RunStartupWindows();
    }
    ~JackProgram() { form.reset(); }
};

}  // namespace

TEST(MainWindowJackServerStop, OneMessageNamesEveryLossAndSettingsOkBringsThemBack)
{
    if (!jacktest::PrivateServer::Installed()) GTEST_SKIP() << "jackd is not installed";
    VLX_REQUIRE_PLUGIN(audiotest::karsPath());
    jacktest::PrivateServer server(2);  // two audio outputs, as a sound card
    ASSERT_TRUE(server.Start()) << server.Output().toStdString();

    auto synth = std::make_unique<TMidiInput>(TMidiApi::Jack, jacktest::clientName("vlxloss", "synth"));
    ASSERT_TRUE(synth->OpenVirtual(QStringLiteral("in"))) << synth->LastError().toStdString();
    const QString synthPort = synth->Name();
    QTemporaryDir dir;
    const QString store = dir.path() + "/store.ini";
    {
        Settings s(store);
        s.WriteStrToUserRegistry("Lang", "en");
        s.WriteStrToUserRegistry("MidiOutput00", synthPort);
        s.WriteStrToUserRegistry("MidiInstrument00", "GM Soundset");
        s.WriteBoolToUserRegistry("MultiMidi", true);
    }
    JackProgram program(store, QStringLiteral("vlxloss"));
    AppContext& ctx = *program.ctx;
    QStringList& messages = program.messages;
    std::unique_ptr<TMainForm>& form = program.form;

    // Kars on the server's audio output: the second route.
    auto* vsti = qobject_cast<TVSTiForm*>(form->ensureWindow(QStringLiteral("TVSTiForm")));
    ASSERT_NE(vsti, nullptr);
    vsti->AudioOutDeviceList = EnumerateAudioOutputs();
    vsti->AudioOutDeviceIndex = ChooseAudioDevice(vsti->AudioOutDeviceList, QString());
    ASSERT_GE(vsti->AudioOutDeviceIndex, 0) << "the server offers no audio output";
    const QString device = vsti->AudioOutDeviceList[size_t(vsti->AudioOutDeviceIndex)].Name;
    vsti->vstHost().VSTiFileName[0] = audiotest::karsPath();
    QTest::mouseClick(vsti->Btn_VSTiEnabled, Qt::LeftButton);
    ASSERT_TRUE(vsti->vstHost().VSTiLoaded) << messages.join('|').toStdString();
    ASSERT_EQ(ctx.MidiRouting.size(), 2u);
    ASSERT_EQ(ctx.MidiRouting[0].OutputName, synthPort);
    ASSERT_TRUE(ctx.MidiRouting[1].VSTi);
    AudioEngine& engine = vsti->vstHost().engine;
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.BlocksPlayed > 2; }, 10000));

    TMidiPlayer& player = *ctx.Player;
    player.SongLength = longSong(ctx.song);
    ctx.RouteIndex[1] = 1;
    player.Realtime[1].MidiOutIndex = 1;
    player.Play();
    QList<TMyMidiEvent> got;
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteOnsIn(got += synth->Drain()) >= 5; }, 5000));
    messages.clear();

    server.Stop(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 10000));
    // The audio device's own watch is the last one that could tell of a loss:
    // once the host sees its device gone, a second box would already be queued.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vsti->vstHost().AudioDeviceLost(); }, 10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1) << messages.join("\n|\n").toStdString();
    EXPECT_TRUE(messages[0].startsWith("The connections to " + synthPort + " and the audio output \"" + device +
                                       "\" of the VST instruments are lost: the JACK server has stopped"))
        << messages[0].toStdString();
    EXPECT_EQ(player.State, stStopped);
    EXPECT_FALSE(ctx.IsPlaying());
    // As at the song's end: back at the start, not where the loss came.
    EXPECT_EQ(player.TimePosition, 0);

    // Settings › OK while the server is still away: it says what could not come back.
    messages.clear();
    form->MMS_ShowSettings->trigger();
    auto* settings = qobject_cast<TOptionsForm*>(form->window(QStringLiteral("TOptionsForm")));
    ASSERT_NE(settings, nullptr);
    settings->Btn_OK->click();
    ASSERT_EQ(messages.size(), 1) << messages.join("\n|\n").toStdString();
    EXPECT_TRUE(messages[0].startsWith("These MIDI outputs could not come back: " + synthPort + ".\rThe audio output \"" +
                                       device + "\" of the VST instruments could not come back"))
        << messages[0].toStdString();

    // The server back, the synth's port again: Settings › OK brings back the
    // route and the instruments' audio, without a word.
    ASSERT_TRUE(server.Start()) << server.Output().toStdString();
    synth = std::make_unique<TMidiInput>(TMidiApi::Jack, jacktest::clientName("vlxloss", "synth"));
    ASSERT_TRUE(synth->OpenVirtual(QStringLiteral("in"))) << synth->LastError().toStdString();
    ASSERT_EQ(synth->Name(), synthPort);
    vsti->AudioOutDeviceList = EnumerateAudioOutputs();
    messages.clear();
    form->MMS_ShowSettings->trigger();
    settings->Btn_OK->click();
    EXPECT_FALSE(settings->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_EQ(ctx.MidiRouting.size(), 2u);
    EXPECT_TRUE(ctx.MidiRouting[1].VSTi);
    EXPECT_TRUE(engine.AudioPlaying);
    EXPECT_FALSE(engine.DeviceLost());
    const uint64_t blocks = engine.BlocksPlayed;
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.BlocksPlayed > blocks + 2; }, 10000)) << "no audio after OK";

    player.Realtime[1].MidiOutIndex = 1;
    player.Play();
    got.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return noteOnsIn(got += synth->Drain()) >= 5; }, 5000)) << noteOnsIn(got);
    ctx.StopPlayback();
    form.reset();
}

// The recording input's server stops while a held note keeps the REC lamp
// lit: nothing can arrive any more, so the lamp goes out with the message;
// the strip stays armed.
TEST(MainWindowJackServerStop, TheRecLampGoesOutWithTheLostInput)
{
    if (!jacktest::PrivateServer::Installed()) GTEST_SKIP() << "jackd is not installed";
    jacktest::PrivateServer server(0);
    ASSERT_TRUE(server.Start()) << server.Output().toStdString();
    auto keyboard = std::make_unique<TMidiOutput>(TMidiApi::Jack, jacktest::clientName("vlxrec", "keys"));
    ASSERT_TRUE(keyboard->OpenVirtual(QStringLiteral("out"))) << keyboard->LastError().toStdString();
    QTemporaryDir dir;
    const QString store = dir.path() + "/store.ini";
    {
        Settings s(store);
        s.WriteStrToUserRegistry("Lang", "en");
        s.WriteStrToUserRegistry("MidiInputName", keyboard->Name());
    }
    JackProgram program(store, QStringLiteral("vlxrec"));
    AppContext& ctx = *program.ctx;
    QStringList& messages = program.messages;
    std::unique_ptr<TMainForm>& form = program.form;
    // One note held for twenty seconds on channel 1.
    const QByteArray song = QByteArray::fromHex("4d546864000000060001000101e0"
                                                "4d54726b0000000e"
                                                "00903c64"
                                                "819600803c00"  // delta 19200 (three bytes) and the note-off
                                                "00ff2f00");
    const QString path = dir.path() + "/held.mid";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(song);
    }
    ASSERT_TRUE(form->OpenChosenFile(path)) << messages.join('|').toStdString();
    TMidiPlayer& player = *ctx.Player;

    form->Mixer->RecMouseDown(0, Qt::LeftButton);
    TRecordInput& input = *form->Transport->Recording;
    ASSERT_TRUE(input.PortOpen()) << messages.join('|').toStdString();
    ASSERT_EQ(input.Options.RecMidiIndex, 0);
    auto* lamp = form->findChild<QLabel*>(QStringLiteral("L_Rec"));
    ASSERT_NE(lamp, nullptr);
    // A held note while playing: the lamp stays lit until a later message.
    player.Play();
    ASSERT_TRUE(keyboard->SendShort(0x90, 60, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return input.MidiInputMonitor && lamp->styleSheet().contains("FF0000"); }, 5000));
    messages.clear();

    server.Stop(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 10000));
    EXPECT_FALSE(lamp->styleSheet().contains("FF0000")) << lamp->styleSheet().toStdString();
    EXPECT_FALSE(input.MidiInputMonitor);
    EXPECT_EQ(input.Options.RecMidiIndex, 0);  // still armed
    EXPECT_EQ(form->Mixer->Btn_Rec[0]->State(), "LED red");
    EXPECT_TRUE(form->grab().save(windowtest::artifact("main_window_after_input_loss")));
    ctx.StopPlayback();
    form.reset();
}
