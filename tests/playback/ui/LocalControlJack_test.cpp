// The keyboard's own sound (local control, controller 122) at PLAY, while the
// song plays and at its end: off only while the keys come back through the
// program from an armed strip whose input did open, on again only where the
// program switched it off. The outputs are recorded; the input is a real
// JACK port of the test's own, so an arming opens it as it would a keyboard.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "mixer/ui/MixerPanel.h"
#include "platform/midi/MidiOutput.h"
#include "playback/PlayerTestUtil.h"
#include "playback/RecordInput.h"
#include "playback/ui/TransportControls.h"

#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using namespace apptest;

namespace {

enum class KeysInput { None, Opens, Fails };
enum class SongStop { Stop, SongEnd };

// The program on recorded outputs (one port, every strip on it), with the
// chosen input and the MIDI-Thru setting as given.
struct LocalProgram {
    QTemporaryDir dir;
    playertest::Recorder rec;
    AppContext ctx{dir.path() + "/config/store.ini"};
    UiPrompts prompts;
    QStringList messages;
    std::unique_ptr<TMainForm> form;

    LocalProgram(const QString& inputName, bool thru)
    {
        ctx.MidiPortsFactory = [this] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
        ctx.settings.MidiInputName = inputName;
        ctx.settings.RecMidiThru = thru;
        prompts.AskYesNo = [](const QString&) { return true; };
        prompts.AskSaveDiscardCancel = [](const QString&) { return 1; };
        prompts.ShowMessage = [this](const QString& m) { messages << m; };
        prompts.ShowModal = [](QDialog&) {};
    }
    void start()
    {
        form = std::make_unique<TMainForm>(ctx, QStringList{"velmora"}, prompts);
        form->RunStartupWindows();
        using namespace testutil;
        // Strip 1 plays; the song lasts far longer than any case takes.
        const QByteArray t1 = ev(0, {0xC0, 0}) + ev(240, {0x90, 60, 90}) + ev(200000, {0x80, 60, 0});
        ASSERT_TRUE(form->OpenChosenFile(
            writeFile(dir.path() + "/song.mid", header(1, 2, 480) + chunk(eot()) + chunk(t1 + eot()))));
    }
};

// The local-control messages among what went out, in their order.
std::vector<QByteArray> localControl(const std::vector<playertest::Sent>& sent)
{
    std::vector<QByteArray> out;
    for (const playertest::Sent& s : sent)
        if (s.Bytes.size() == 3 && (uint8_t(s.Bytes[0]) & 0xF0) == 0xB0 && s.Bytes[1] == 122) out.push_back(s.Bytes);
    return out;
}

// Local control `value` on every channel, in channel order; none for -1.
std::vector<QByteArray> everyChannel(int value)
{
    std::vector<QByteArray> out;
    if (value >= 0)
        for (int i = 0; i < 16; ++i) out.push_back(playertest::msg({0xB0 + i, 122, value}));
    return out;
}

bool silencesEveryChannel(const std::vector<playertest::Sent>& sent)
{
    for (int i = 0; i < 16; ++i)
        for (int c : {120, 123}) {
            const QByteArray m = playertest::msg({0xB0 + i, c, 0});
            if (std::none_of(sent.begin(), sent.end(), [&m](const playertest::Sent& s) { return s.Bytes == m; }))
                return false;
        }
    return true;
}
}  // namespace

TEST(LocalControlJack, OffOnlyWhileTheKeysComeBackAndOnOnlyAfterItsOff)
{
    VLX_REQUIRE_JACK();
    // The keyboard: a port of the test's own that the program's input opens.
    TMidiOutput keys(TMidiApi::Jack, jacktest::clientName("vlxlocal", "out"));
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();

    constexpr int kOff = 0, kOn = 127, kNone = -1;
    struct Case {
        const char* name;
        KeysInput input;
        bool thru;
        bool armBefore;  // the record switch of strip 1 pressed before PLAY
        bool pressMid;   // and pressed while the song plays
        int atPlay, midSong, atEnd;
        bool reopen = false;  // the song opened again after the arming, before PLAY
    };
    const Case cases[] = {
        {"no input port", KeysInput::None, true, true, false, kNone, kNone, kNone},
        {"an input chosen, no strip armed", KeysInput::Opens, true, false, false, kNone, kNone, kNone},
        {"armed, the input fails to open", KeysInput::Fails, true, true, false, kNone, kNone, kNone},
        {"armed", KeysInput::Opens, true, true, false, kOff, kNone, kOn},
        {"armed, MIDI-Thru off", KeysInput::Opens, false, true, false, kNone, kNone, kNone},
        {"armed, disarmed mid-song", KeysInput::Opens, true, true, true, kOff, kOn, kNone},
        {"armed mid-song", KeysInput::Opens, true, false, true, kNone, kOff, kOn},
        // The song opened again comes with no strip armed: the input is closed.
        {"armed, then the song opened again", KeysInput::Opens, true, true, false, kNone, kNone, kNone, true},
    };
    for (const Case& k : cases)
        for (SongStop end : {SongStop::Stop, SongStop::SongEnd}) {
            SCOPED_TRACE(testing::Message() << k.name << (end == SongStop::Stop ? ", STOP" : ", song end"));
            const QString name = k.input == KeysInput::Opens ? keys.Name()
                                 : k.input == KeysInput::Fails ? QStringLiteral("vlxlocal-no-such-port")
                                                           : QString();
            LocalProgram prog(name, k.thru);
            ASSERT_NO_FATAL_FAILURE(prog.start());
            TMainForm& form = *prog.form;
            TTransportControls& t = *form.Transport;
            TMidiPlayer& p = t.player();

            if (k.armBefore) form.Mixer->RecMouseDown(0, Qt::LeftButton);
            // The arming does what the case says of it.
            EXPECT_EQ(prog.ctx.song.MidiData[0].Rec, k.armBefore && k.input != KeysInput::None);
            EXPECT_EQ(t.Recording->PortOpen(), k.armBefore && k.input == KeysInput::Opens);
            if (k.reopen) {
                ASSERT_TRUE(form.OpenChosenFile(prog.ctx.song.MidiFileName));
                EXPECT_FALSE(prog.ctx.song.MidiData[0].Rec);
                EXPECT_FALSE(t.Recording->PortOpen());
            }
            prog.rec.clear();

            t.PlayButtonClick();
            ASSERT_EQ(p.State, stPlaying);
            EXPECT_EQ(localControl(prog.rec.take()), everyChannel(k.atPlay)) << "at PLAY";

            if (k.pressMid) form.Mixer->RecMouseDown(0, Qt::LeftButton);
            ASSERT_EQ(p.State, stPlaying);
            EXPECT_EQ(localControl(prog.rec.take()), everyChannel(k.midSong)) << "while playing";

            if (end == SongStop::Stop) {
                t.StopButtonClick();
            } else {
                // The clock put past the song's end: the player stops there by
                // itself, and the display timer brings the song back to its start.
                p.StartTime = p.ElapsedMs() - (p.SongLength + 4000);
                ASSERT_TRUE(QTest::qWaitFor([&] { return p.State == stStopped && !t.DisplayTimer.isActive(); }, 30000));
            }
            ASSERT_EQ(p.State, stStopped);
            const std::vector<playertest::Sent> atEnd = prog.rec.take();
            EXPECT_EQ(localControl(atEnd), everyChannel(k.atEnd)) << "at the end";
            EXPECT_TRUE(silencesEveryChannel(atEnd));
        }
    keys.Close();
}
