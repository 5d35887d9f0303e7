// The settings window driven as a user would: opened from the menu, changed,
// confirmed; a restart on the same store shows what was stored. The JACK part
// routes a strip to a second real port.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "platform/midi/MidiInput.h"
#include "platform/midi/MidiOutput.h"
#include "playback/PlayerTestUtil.h"
#include "playback/Routes.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/LyricsMemo.h"
#include "playback/ui/LyricsView.h"
#include "playback/ui/TransportControls.h"
#include "support/TestUtil.h"

#include "support/JackPorts.h"
#include "support/WindowTestUtil.h"
#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace vlx;
using namespace std::chrono_literals;

namespace {

// The program with a player on the given port system.
struct OptionsProgram {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> main;
    QStringList messages;
    std::function<std::unique_ptr<IMidiPortSystem>()> ports;

    QString store() const { return dir.path() + "/store.ini"; }

    void start()
    {
        main.reset();
        ctx = std::make_unique<AppContext>(store());
        UiPrompts p;
        p.ShowMessage = [this](const QString& m) { messages << m; };
        p.AskYesNo = [](const QString&) { return true; };
        ctx->MidiPortsFactory = ports;
        main = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        main->show();
        main->RunStartupWindows();
    }
    void stop()
    {
        main.reset();
    }

    // Settings › Show, as the menu does it.
    TOptionsForm* openSettings()
    {
        EXPECT_TRUE(main->MMS_ShowSettings->isEnabled());
        main->MMS_ShowSettings->trigger();
        auto* f = qobject_cast<TOptionsForm*>(main->window(QStringLiteral("TOptionsForm")));
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(f && f->isVisible());
        return f;
    }

    QByteArray storeText() const
    {
        QFile f(store());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

template <class W>
W* child(QWidget* w, const char* name)
{
    W* c = w->findChild<W*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

using windowtest::choose;

int gridRow(TOptionsForm* f, const QString& port)
{
    for (int r = 0; r < f->ASG_MidiOutputs->rowCount(); ++r)
        if (f->ASG_MidiOutputs->item(r, 2)->text() == port) return r;
    return -1;
}

bool tabShown(TOptionsForm* f, const char* name)
{
    return f->TC_Settings->isTabVisible(f->TC_Settings->indexOf(f->findChild<QWidget*>(QLatin1String(name))));
}

}  // namespace

TEST(OptionsWindow, ChangesAreStoredAppliedAndShownAfterRestart)
{
    playertest::Recorder rec;
    OptionsProgram p;
    p.ports = [&rec] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A", "Synth B"}); };
    p.start();
    ASSERT_EQ(p.ctx->MidiRouting.size(), 1u);
    EXPECT_EQ(p.ctx->MidiRouting[0].OutputName, "Synth A");

    TOptionsForm* f = p.openSettings();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), " Options");  // the tests' system language is not German
    EXPECT_EQ(f->ASG_MidiOutputs->rowCount(), 2);
    EXPECT_FALSE(tabShown(f, "TI_MidiRouting"));

    // Language: back to German at the next start.
    child<QCheckBox>(f, "CB_SwitchToEnglish")->click();
    EXPECT_EQ(p.messages.takeLast(), "Please restart the Velmora to switch to german language.");
    // Main model, extended routing and a second route on the other port.
    choose(f->CB_Instrument, QStringLiteral("Yamaha Tyros 4"));
    EXPECT_TRUE(tabShown(f, "TI_YamahaDSPs"));
    child<QCheckBox>(f, "CB_MultiMidi")->click();
    EXPECT_TRUE(tabShown(f, "TI_MidiRouting"));
    const int b = gridRow(f, "Synth B");
    f->gridUse(b)->click();
    EXPECT_EQ(f->gridModel(b)->currentText(), "GM Soundset");
    choose(f->gridModel(b), QStringLiteral("Korg Pa800"));
    // The lyrics offset.
    QLineEdit* delay = child<QLineEdit>(f, "E_VirtualSynthDelay");
    delay->clear();
    QTest::keyClicks(delay, "-120");
    EXPECT_TRUE(p.messages.isEmpty());

    p.ctx->RouteIndex[2] = 0;
    f->Btn_OK->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();

    Settings& s = p.ctx->settings;
    EXPECT_EQ(s.ReadStrFromUserRegistry("Lang", ""), "de");
    EXPECT_EQ(s.ReadStrFromUserRegistry("MidiInstrument00", ""), "Yamaha Tyros 4");
    EXPECT_EQ(s.ReadStrFromUserRegistry("MidiOutput00", ""), "Synth A");
    EXPECT_EQ(s.ReadStrFromUserRegistry("MidiInstrument01", ""), "Korg Pa800");
    EXPECT_EQ(s.ReadStrFromUserRegistry("MidiOutput01", ""), "Synth B");
    EXPECT_TRUE(s.ReadBoolFromUserRegistry("MultiMidi", false));
    EXPECT_EQ(s.ReadIntFromUserRegistry("VirtualSynthDelay", 0), -120);
    // Routes and output objects rebuilt at once.
    ASSERT_EQ(p.ctx->MidiRouting.size(), 2u);
    EXPECT_EQ(p.ctx->MidiRouting[1].InstrumValue, 42);
    ASSERT_NE(p.ctx->Player->Output(1), nullptr);
    EXPECT_EQ(p.ctx->Player->Output(1)->PortName(), "Synth B");
    EXPECT_FALSE(p.ctx->settings.GermanLanguage);  // until the next start

    // A restart on the same store.
    p.start();
    ASSERT_EQ(p.ctx->MidiRouting.size(), 2u);
    EXPECT_EQ(p.ctx->MidiRouting[0].Instrument, "Yamaha Tyros 4");
    EXPECT_EQ(p.ctx->MidiRouting[1].OutputName, "Synth B");
    f = p.openSettings();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Einstellungen ");
    EXPECT_FALSE(child<QCheckBox>(f, "CB_SwitchToEnglish")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "CB_MultiMidi")->isChecked());
    EXPECT_EQ(child<QLineEdit>(f, "E_VirtualSynthDelay")->text(), "-120");
    EXPECT_EQ(f->CB_Instrument->currentText(), "Yamaha Tyros 4");
    EXPECT_EQ(f->CB_MidiOutput->currentText(), "Synth A");
    const int a = gridRow(f, "Synth A");
    EXPECT_TRUE(qobject_cast<QRadioButton*>(f->gridDefault(a))->isChecked());
    EXPECT_EQ(f->gridModel(a)->currentText(), "Yamaha Tyros 4");
    EXPECT_TRUE(f->gridUse(gridRow(f, "Synth B"))->isChecked());
    EXPECT_EQ(f->gridModel(gridRow(f, "Synth B"))->currentText(), "Korg Pa800");
    f->Btn_Cancel->click();
    EXPECT_FALSE(f->isVisible());
    p.stop();
}

TEST(OptionsWindow, InvalidDelayIsToldWhileTypedAndOkTakesTheLastValue)
{
    playertest::Recorder rec;
    OptionsProgram p;
    p.ports = [&rec] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A", "Synth B"}); };
    p.start();
    TOptionsForm* f = p.openSettings();
    ASSERT_NE(f, nullptr);

    QLineEdit* delay = child<QLineEdit>(f, "E_VirtualSynthDelay");
    delay->clear();
    QTest::keyClicks(delay, "1-2");
    // Each change that is no whole number says so; the value stays.
    EXPECT_EQ(p.messages, QStringList({"'1-' is not a valid integer value", "'1-2' is not a valid integer value"}));
    p.messages.clear();
    QTest::keyClicks(delay, "x");  // not a digit or minus sign: the text on entry comes back
    EXPECT_EQ(delay->text(), "0");
    QTest::keyClicks(delay, "-2");
    p.messages.clear();
    EXPECT_EQ(delay->text(), "0-2");
    child<QCheckBox>(f, "CB_ShowLyrics")->click();
    choose(f->CB_MidiOutput, QStringLiteral("Synth B"));

    f->Btn_OK->click();
    // OK checks the offset no more: it takes the last value the field read.
    EXPECT_TRUE(p.messages.isEmpty());
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(p.ctx->settings.ShowLyrics);
    EXPECT_EQ(p.ctx->MidiRouting[0].OutputName, "Synth B");
    EXPECT_EQ(p.ctx->settings.VirtualSynthDelay, 1);  // "1", before "1-", "x" and "0-2" were refused

    // A whole number is taken as typed.
    f = p.openSettings();
    ASSERT_NE(f, nullptr);
    child<QCheckBox>(f, "CB_ShowLyrics")->click();  // the offset field is enabled with the lyrics
    delay = child<QLineEdit>(f, "E_VirtualSynthDelay");
    delay->clear();
    QTest::keyClicks(delay, "12");
    f->Btn_OK->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(p.ctx->settings.ShowLyrics);
    EXPECT_EQ(p.ctx->settings.VirtualSynthDelay, 12);
    p.stop();
}

// A song with eight syllables on three lines and an XF chord B major at its start.
QByteArray lyricsWithXFChord()
{
    using namespace testutil;
    QByteArray t0 = meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 0x7F, bytes({0x43, 0x7B, 0x01, 0x37, 0x00, 0x7F, 0x00}));
    QByteArray t1 = ev(0, {0xC0, 0});
    uint32_t delta = 0;
    for (const char* syllable : {"One ", "two ", "three\r", "four ", "five ", "six\r", "seven ", "eight"}) {
        t1 += meta(delta, 0x05, QByteArray(syllable)) + ev(0, {0x90, 60, 100}) + ev(400, {0x80, 60, 0});
        delta = 80;
    }
    return header(1, 2, 480) + chunk(t0 + eot()) + chunk(t1 + eot());
}

// The lyrics option switched in the settings while lyrics are shown: they
// move between the lyrics window and the main window's panel at once; the
// German chord names are read into the shown lyrics at once.
TEST(OptionsWindow, LyricsWindowAndGermanChordsApplyAtOnce)
{
    playertest::Recorder rec;
    OptionsProgram p;
    p.ports = [&rec] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
    p.start();
    QTemporaryDir songs;
    const QString path = songs.filePath("lyrics.mid");
    ASSERT_TRUE(testutil::writeFileBytes(path, lyricsWithXFChord()));
    ASSERT_TRUE(p.main->OpenChosenFile(path));
    TLyricsView* v = p.main->Lyrics;
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->LyricsForm, nullptr);
    ASSERT_GT(p.ctx->song.HyphenArrayElements, 5);
    auto firstLine = [](const TLyricsMemo* m) { return m->toPlainText().section(u'\n', 0, 0).trimmed(); };
    EXPECT_EQ(firstLine(v->LyricsMemo), "B");
    if (!v->LyricsShown()) v->Btn_LyricsClick();
    ASSERT_TRUE(v->LyricsShown());
    EXPECT_TRUE(v->LyricsForm->isVisible());
    EXPECT_FALSE(v->DisplayPanel->isVisible());

    auto toggle = [&](const char* box) {
        TOptionsForm* f = p.openSettings();
        ASSERT_NE(f, nullptr);
        child<QCheckBox>(f, box)->click();
        f->Btn_OK->click();
        ASSERT_FALSE(f->isVisible());
    };
    toggle("CB_LyricsExtraWindow");
    EXPECT_FALSE(p.ctx->settings.LyricsExtraWindow);
    EXPECT_FALSE(v->LyricsForm->isVisible());
    EXPECT_TRUE(v->DisplayPanel->isVisible());
    EXPECT_TRUE(v->LyricsShown());  // the lyrics stay shown, now on the main window
    toggle("CB_LyricsExtraWindow");
    EXPECT_TRUE(v->LyricsForm->isVisible());
    EXPECT_FALSE(v->DisplayPanel->isVisible());
    EXPECT_TRUE(v->LyricsShown());

    toggle("CB_UseGermanChords");
    EXPECT_TRUE(p.ctx->settings.UseGermanChords);
    EXPECT_EQ(firstLine(v->LyricsMemo), "H");
    EXPECT_EQ(firstLine(v->LyricsForm->MyMemo), "H");
    EXPECT_EQ(v->LyricsMemo->toPlainText().section(u'\n', 1, 1).trimmed(), "One two three");
    p.stop();
}

TEST(OptionsWindow, EscCancelsAndNextOpeningStartsFromTheProgram)
{
    playertest::Recorder rec;
    OptionsProgram p;
    p.ports = [&rec] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
    p.start();
    TOptionsForm* f = p.openSettings();
    ASSERT_NE(f, nullptr);
    // One device: no extended routing.
    EXPECT_FALSE(child<QCheckBox>(f, "CB_MultiMidi")->isEnabled());
    child<QCheckBox>(f, "CB_AutoSysex")->click();
    EXPECT_FALSE(child<QCheckBox>(f, "CB_SysexsOnExtraTrack")->isEnabled());
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(p.ctx->settings.AutoSysex);
    f = p.openSettings();
    EXPECT_TRUE(child<QCheckBox>(f, "CB_AutoSysex")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "CB_SysexsOnExtraTrack")->isEnabled());
    f->Btn_Cancel->click();
    p.stop();
}

// While the song plays the output controls take no choice: the MIDI tab's
// output group and the routing grid are disabled, opened during playback.
// Playback stopping while the window stays open, by STOP or by the song's
// end, enables both, and a port then chosen is taken by OK.
TEST(OptionsWindow, OutputsAreDisabledWhilePlayingAndFreeWhenPlaybackStops)
{
    enum class Stop { Button, SongEnd };
    for (const Stop stop : {Stop::Button, Stop::SongEnd}) {
        SCOPED_TRACE(stop == Stop::Button ? "STOP" : "song end");
        playertest::Recorder rec;
        OptionsProgram p;
        p.ports = [&rec] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A", "Synth B"}); };
        p.start();
        ASSERT_TRUE(p.main->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::smallSong(60))));
        TTransportControls* t = p.main->Transport;
        QTest::mouseClick(t->PlayButton, Qt::LeftButton);
        ASSERT_EQ(t->player().State.load(), stPlaying);

        TOptionsForm* f = p.openSettings();
        ASSERT_NE(f, nullptr);
        auto* group = child<QGroupBox>(f, "GB_MIDIout");
        auto* multi = child<QCheckBox>(f, "CB_MultiMidi");
        ASSERT_TRUE(group && multi);
        const auto disabledOutputs = [&] {
            QStringList off;
            for (QWidget* w : std::initializer_list<QWidget*>{group, f->CB_MidiOutput, f->CB_Instrument, multi,
                                                              f->ASG_MidiOutputs, f->gridUse(1)})
                if (!w->isEnabled()) off << w->objectName();
            return off;
        };
        EXPECT_EQ(disabledOutputs().size(), 6) << disabledOutputs().join(' ').toStdString();
        // A click on a box of the group does nothing.
        QTest::mouseClick(multi, Qt::LeftButton);
        EXPECT_FALSE(multi->isChecked());

        if (stop == Stop::Button) {
            QTest::mousePress(t->StopButton, Qt::LeftButton);
            QTest::mouseRelease(t->StopButton, Qt::LeftButton);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([t] { return t->PlayButton->property("Tag").toInt() == 0; }, 60000));
        }
        ASSERT_EQ(t->player().State.load(), stStopped);
        ASSERT_TRUE(f->isVisible());
        EXPECT_TRUE(disabledOutputs().isEmpty()) << disabledOutputs().join(' ').toStdString();
        // The other port as the main output, taken by OK.
        choose(f->CB_MidiOutput, QStringLiteral("Synth B"));
        f->Btn_OK->click();
        EXPECT_FALSE(f->isVisible());
        ASSERT_FALSE(p.ctx->MidiRouting.empty());
        EXPECT_EQ(p.ctx->MidiRouting[0].OutputName, "Synth B");
        EXPECT_EQ(p.ctx->settings.ReadStrFromUserRegistry("MidiOutput00", ""), "Synth B");
        p.stop();
    }
}

// ---- Through a JACK server ---------------------------------------------------

namespace {


QString jackClient(const char* role) { return QStringLiteral("vlxopt-%1-%2").arg(getpid()).arg(QLatin1String(role)); }


QList<TMyMidiEvent> noteOns(TMidiInput& in, int want, int ms)
{
    QList<TMyMidiEvent> got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end && got.size() < want) {
        for (const TMyMidiEvent& e : in.Drain())
            if ((e.MidiMessage & 0xF0) == 0x90) got << e;
        std::this_thread::sleep_for(2ms);
    }
    return got;
}

}  // namespace

TEST(OptionsWindowJack, SecondRouteOnASecondJackPortGetsTheStripsNotes)
{
    VLX_REQUIRE_JACK();
    TMidiInput synthA{TMidiApi::Jack, jackClient("synth")};
    TMidiInput synthB{TMidiApi::Jack, jackClient("synth2")};
    ASSERT_TRUE(synthA.OpenVirtual(QStringLiteral("a"))) << synthA.LastError().toStdString();
    ASSERT_TRUE(synthB.OpenVirtual(QStringLiteral("b"))) << synthB.LastError().toStdString();
    const QString a = synthA.Name(), b = synthB.Name();

    OptionsProgram p;
    p.ports = [] { return std::make_unique<jacktest::JackPortSystem>(QStringLiteral("vlxopt")); };
    p.start();
    TOptionsForm* f = p.openSettings();
    ASSERT_NE(f, nullptr);
    const int rowA = gridRow(f, a), rowB = gridRow(f, b);
    ASSERT_GE(rowA, 0) << a.toStdString();
    ASSERT_GE(rowB, 0) << b.toStdString();
    EXPECT_GE(f->CB_MidiOutput->findText(a), 0);
    EXPECT_GE(f->CB_MidiOutput->findText(b), 0);

    // Port a the main output, port b a second route.
    choose(f->CB_MidiOutput, a);
    child<QCheckBox>(f, "CB_MultiMidi")->click();
    f->gridUse(rowB)->click();
    f->Btn_OK->click();
    ASSERT_FALSE(f->isVisible()) << p.messages.join('|').toStdString();
    ASSERT_EQ(p.ctx->MidiRouting.size(), 2u);
    EXPECT_EQ(p.ctx->MidiRouting[0].OutputName, a);
    EXPECT_EQ(p.ctx->MidiRouting[1].OutputName, b);

    // Strip 2 (channel 2) plays through the second route; strip 1 stays on the main output.
    p.ctx->RouteIndex[1] = 1;
    p.ctx->Player->Realtime[1].MidiOutIndex = 1;
    Song& song = p.ctx->song;
    songbuilder::initSong(song, 480, 480, 1);
    songbuilder::addChannel(song, 0, 0x90, 60, 100, 10);
    songbuilder::addChannel(song, 0, 0x91, 62, 90, 20);
    songbuilder::addChannel(song, 0, 0x80, 60, 0, 200);
    songbuilder::addChannel(song, 0, 0x81, 62, 0, 200);
    p.ctx->Player->SongLength = playertest::finishSong(song);
    p.ctx->Player->Play();

    const QList<TMyMidiEvent> onA = noteOns(synthA, 1, 3000);
    const QList<TMyMidiEvent> onB = noteOns(synthB, 1, 3000);
    p.ctx->Player->Stop();
    ASSERT_EQ(onA.size(), 1);
    ASSERT_EQ(onB.size(), 1);
    EXPECT_EQ(onA[0].MidiMessage, 0x90);
    EXPECT_EQ(onA[0].Data1, 60);
    EXPECT_EQ(onB[0].MidiMessage, 0x91);
    EXPECT_EQ(onB[0].Data1, 62);
    EXPECT_EQ(onB[0].Data2, 90);
    p.stop();
}
