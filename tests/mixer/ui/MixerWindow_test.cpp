// The mixer on the main window, driven through its real handlers; what the
// edits change is read back from the saved files' bytes.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/PlayerTestUtil.h"
#include "sounds/ui/PatchesForm.h"
#include "support/WindowTestUtil.h"
#include "tools/ui/CopyTrackForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace vlx;
using namespace apptest;
using namespace testutil;

namespace {

// A format-1 song at 480 ticks: a piano note on channel 1 and one on channel 4,
// each in a track of its own after an empty first track.
QByteArray twoPianos()
{
    return header(1, 3, 480) + chunk(eot()) + chunk(ev(0, {0xC0, 0}) + ev(10, {0x90, 60, 90}) + ev(240, {0x80, 60, 0}) + eot()) +
           chunk(ev(0, {0xC3, 0}) + ev(10, {0x93, 62, 90}) + ev(240, {0x83, 62, 0}) + eot());
}

struct Shell {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QString savePath;
    QStringList messages;
    playertest::Recorder rec;
    std::unique_ptr<TMidiPlayer> player;

    // `withPorts`: a player on recording ports instead of the window's own.
    explicit Shell(bool withPorts = false, bool intelligent = false)
    {
        ctx = std::make_unique<AppContext>(dir.path() + "/config/store.ini");
        ctx->settings.IntelligentTranspose = intelligent;
        if (withPorts) {
            TMidiRouting r;
            r.Instrument = "GM Soundset";
            r.OutputName = "Port A";
            ctx->MidiRouting = {r};
            player = std::make_unique<TMidiPlayer>(ctx->song, ctx->MidiRouting,
                                                   std::make_unique<playertest::FakePorts>(rec, QStringList{"Port A"}));
            player->RebuildOutputs();
            player->Options.GrabMidiDriver = false;
            ctx->Player = player.get();
        }
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        p.ShowMessage = [this](const QString& m) { messages << m; };
        p.ChooseOpenFile = [](const QString&, const QString&, const QString&) { return QString(); };
        p.ChooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) { return savePath; };
        p.OpenUrl = [](const QUrl&) { return true; };
        p.ShowModal = [](QDialog&) {};
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->show();
        form->RunStartupWindows();
        if (player) {
            // Start-up built the routes from the settings: route 0 plays on the recording port.
            ctx->MidiRouting[0].OutputName = "Port A";
            ctx->MidiRouting[0].OutputDevID = 0;
            player->RebuildOutputs();
            ctx->Player = player.get();
        }
    }
    ~Shell()
    {
        form.reset();
        if (player) ctx->Player = nullptr;
        player.reset();
    }

    TMixerPanel& mixer() { return *form->Mixer; }

    bool open(const QByteArray& bytes)
    {
        const QString path = writeFile(dir.path() + "/song.mid", bytes);
        return form->OpenChosenFile(path);
    }
    QByteArray save()
    {
        savePath = dir.path() + "/saved.mid";
        QFile::remove(savePath);
        form->MMF_SaveFileAsFormat1Click();
        QFile f(savePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A tempo track and one piano track on channel 1 with a panorama of 30 and
// notes of the given velocities.
QByteArray songWithNotes(std::initializer_list<int> velocities, int note = 60)
{
    QByteArray t = meta(0, 0x03, "Piano") + ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(0, {0xB0, 10, 30});
    for (int v : velocities) t += ev(240, {0x90, note, v}) + ev(240, {0x80, note, 0});
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t + eot());
}

struct Msg {
    int status, d1, d2;
    bool operator==(const Msg& o) const { return status == o.status && d1 == o.d1 && d2 == o.d2; }
};

// The channel messages of a Standard MIDI File, read from its bytes.
std::vector<Msg> channelMessages(const QByteArray& file)
{
    std::vector<Msg> out;
    const auto* b = reinterpret_cast<const uint8_t*>(file.constData());
    const int n = int(file.size());
    int pos = 14;
    auto vlqAt = [&](int& p) {
        uint32_t v = 0;
        while (p < n) {
            const uint8_t c = b[p++];
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) break;
        }
        return v;
    };
    while (pos + 8 <= n && file.mid(pos, 4) == "MTrk") {
        const int len = (b[pos + 4] << 24) | (b[pos + 5] << 16) | (b[pos + 6] << 8) | b[pos + 7];
        int p = pos + 8;
        const int end = std::min(n, p + len);
        int running = 0;
        while (p < end) {
            vlqAt(p);
            int status = b[p];
            if (status < 0x80) status = running;
            else ++p;
            if (status == 0xFF) {
                p += 1;
                const int l = int(vlqAt(p));
                p += l;
            } else if (status == 0xF0 || status == 0xF7) {
                const int l = int(vlqAt(p));
                p += l;
            } else {
                running = status;
                const int kind = status & 0xF0;
                const int d1 = b[p++];
                const int d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : b[p++];
                out.push_back({status, d1, d2});
            }
        }
        pos = end;
    }
    return out;
}

std::vector<int> noteOnVelocities(const QByteArray& file)
{
    std::vector<int> v;
    for (const Msg& m : channelMessages(file))
        if ((m.status & 0xF0) == 0x90 && m.d2 > 0) v.push_back(m.d2);
    return v;
}

std::vector<int> noteOnKeys(const QByteArray& file)
{
    std::vector<int> v;
    for (const Msg& m : channelMessages(file))
        if ((m.status & 0xF0) == 0x90 && m.d2 > 0) v.push_back(m.d1);
    return v;
}

bool hasMessage(const QByteArray& file, Msg m)
{
    const auto all = channelMessages(file);
    return std::find(all.begin(), all.end(), m) != all.end();
}

void wheelOver(QWidget* w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// After a load every strip's mute, solo and record button names its channel
// in the program's language.
TEST(MixerWindow, StripButtonsNameTheirChannelAfterALoad)
{
    for (const bool german : {false, true}) {
        Shell s;
        s.ctx->settings.GermanLanguage = german;
        ASSERT_TRUE(s.open(songWithNotes({90})));
        for (int n : {0, 9, 15}) {
            SCOPED_TRACE(testing::Message() << german << " strip " << n);
            const QString hint = (german ? QStringLiteral("Midikanal ") : QStringLiteral("midi channel ")) +
                                 QString::number(n + 1);
            EXPECT_EQ(s.mixer().Btn_Mute[size_t(n)]->toolTip(), hint);
            EXPECT_EQ(s.mixer().Btn_Solo[size_t(n)]->toolTip(), hint);
            EXPECT_EQ(s.mixer().Btn_Rec[size_t(n)]->toolTip(), hint);
        }
    }
}

TEST(MixerWindow, WheelStepsOneValueOnlyWithASong)
{
    Shell s;
    TMainSliders& sl = s.form->Sliders;
    // No song: the sliders keep their defaults.
    wheelOver(sl.TB_Reverb, -120);
    wheelOver(sl.TB_Volume[3], 120);
    EXPECT_EQ(sl.TB_Reverb->Value(), 40);
    EXPECT_EQ(sl.TB_Volume[3]->Value(), 100);

    ASSERT_TRUE(s.open(songWithNotes({90})));
    // Turning towards the user raises by one, away lowers by one, whatever the size of the turn.
    wheelOver(sl.TB_Panorama, -360);
    EXPECT_EQ(sl.TB_Panorama->Value(), 31);
    wheelOver(sl.TB_Panorama, 120);
    wheelOver(sl.TB_Panorama, 120);
    EXPECT_EQ(sl.TB_Panorama->Value(), 29);
    wheelOver(sl.TB_Volume[0], -120);
    EXPECT_EQ(sl.TB_Volume[0]->Value(), 101);
    const QByteArray saved = s.save();
    EXPECT_TRUE(hasMessage(saved, {0xB0, 10, 29}));
    EXPECT_TRUE(hasMessage(saved, {0xB0, 7, 101}));
}

TEST(MixerWindow, MeterDoubleClickGoesToTheStripsFirstNote)
{
    Shell s;
    TMixerPanel& m = s.mixer();
    TCustomTrackBar* bar = s.form->Sliders.TrackBar;
    QTest::mouseDClick(m.Vol1Gauge[0], Qt::LeftButton);
    EXPECT_EQ(bar->Value(), 0);  // no song
    ASSERT_TRUE(s.open(songWithNotes({90})));
    // 120 beats per minute, 480 ticks a quarter: the first note at tick 240 is at 250 ms.
    QTest::mouseDClick(m.Vol1Gauge[0], Qt::LeftButton);
    EXPECT_EQ(bar->Value(), 250);
    EXPECT_EQ(s.ctx->mixer.ActiveMidiIndex, 0);
    // A strip without notes: the song's end, tick 999 (at least 999), 1040.625 ms.
    QTest::mouseDClick(m.Vol1Gauge[5], Qt::LeftButton);
    EXPECT_EQ(bar->Value(), 1041);
}

TEST(MixerWindow, StripRecordRightClickChoosesTheRecordingTranspose)
{
    Shell s;
    ASSERT_TRUE(s.open(songWithNotes({90})));
    TMixerPanel& m = s.mixer();
    s.ctx->settings.MidiInputName = QStringLiteral("Keys");  // an input is chosen
    m.RecMouseDown(0, Qt::RightButton);
    QMenu* menu = m.PopupMenu_RecTranspose;
    ASSERT_TRUE(menu->isVisible());
    QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0]->text(), "Ch 1, Transpose: 0");
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[4]->text(), "+12");
    items[4]->trigger();
    menu->hide();
    EXPECT_EQ(s.form->Transport->Recording->Options.RecTranspose[0], 12);
    EXPECT_FALSE(s.ctx->song.MidiData[0].Rec);  // the right button arms nothing
    m.RecMouseDown(0, Qt::RightButton);
    items = menu->actions();
    EXPECT_EQ(items[0]->text(), "Ch 1, Transpose: +12");
    EXPECT_TRUE(items[4]->isChecked());
    items[1]->trigger();
    menu->hide();
    EXPECT_EQ(s.form->Transport->Recording->Options.RecTranspose[0], -24);
    // A strip not in use: no menu.
    m.RecMouseDown(6, Qt::RightButton);
    EXPECT_FALSE(menu->isVisible());
}

// The strip's record switch and the record button decide alike whether an
// input is missing: by the input ports the player found at start and the
// input chosen in the settings, not by what the system lists at the click.
TEST(MixerWindow, RecordButtonsTellAMissingInputAlike)
{
    const QString none = "You have no MIDI interface with inputs for the recording.";
    const QString choose = "In the settigns please select the MIDI input to be used for recording.";
    struct Case {
        int ports;
        QString chosen;
        QString text;  // the message of each button; empty: none of the two
    };
    const Case cases[] = {
        {0, "", none},
        {3, "", choose},
        {0, "Keys", ""},
        {3, "Keys", ""},
    };
    Shell s;
    ASSERT_TRUE(s.open(songWithNotes({90})));
    TMixerPanel& m = s.mixer();
    TTransportControls& t = *s.form->Transport;
    ASSERT_EQ(s.ctx->Player, &t.player());  // the strips and the button ask the one player
    auto said = [&](const std::function<void()>& click) {
        s.messages.clear();
        click();
        s.form->PopupMenu_RecMode->hide();
        m.PopupMenu_RecTranspose->hide();
        return s.messages;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ports) + " ports, chosen '" + c.chosen.toStdString() + "'");
        t.player().MidiInDeviceListElm = c.ports;
        s.ctx->settings.MidiInputName = c.chosen;
        const QStringList expected = c.text.isEmpty() ? QStringList() : QStringList{c.text};
        // The right buttons open their menus once an input is chosen, and open no port.
        EXPECT_EQ(said([&] { m.RecMouseDown(0, Qt::RightButton); }), expected);
        EXPECT_EQ(said([&] { t.RecButtonMouseDown(Qt::RightButton); }), expected);
        if (c.text.isEmpty()) {
            // Past the input: the record button wants an armed strip.
            EXPECT_EQ(said([&] { t.RecButtonMouseDown(Qt::LeftButton); }),
                      QStringList{"Please activate the recording on the desired midi channel."});
        } else {
            EXPECT_EQ(said([&] { m.RecMouseDown(0, Qt::LeftButton); }), expected);
            EXPECT_EQ(said([&] { t.RecButtonMouseDown(Qt::LeftButton); }), expected);
            EXPECT_FALSE(s.ctx->song.MidiData[0].Rec);
            EXPECT_FALSE(t.Recording->PortOpen());
        }
    }
}

TEST(MixerWindow, ResetButtonCentresBendAndSilencesEveryStripInUse)
{
    Shell s(true);
    ASSERT_TRUE(s.open(twoPianos()));
    TMixerPanel& m = s.mixer();
    // Stopped and not held open: nothing.
    m.ResetButtonClick();
    EXPECT_FALSE(m.ResetRunning());
    EXPECT_EQ(m.Btn_Reset->State(), "LED off");
    s.rec.clear();
    s.player->Options.GrabMidiDriver = true;
    m.ResetButtonClick();
    EXPECT_TRUE(m.ResetRunning());
    EXPECT_EQ(m.Btn_Reset->State(), "LED orange");
    m.ResetButtonClick();  // a second click while it runs does nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.ResetRunning(); }, 10000));
    EXPECT_EQ(m.Btn_Reset->State(), "LED off");
    const std::vector<QByteArray> expected = {bytes({0xE0, 0x00, 0x40}), bytes({0xB0, 120, 0}), bytes({0xB0, 123, 0}),
                                              bytes({0xE3, 0x00, 0x40}), bytes({0xB3, 120, 0}), bytes({0xB3, 123, 0})};
    EXPECT_EQ(s.rec.bytes(), expected);
}

TEST(MixerWindow, TheSoundWindowShowsTheActiveStripsRowInYellow)
{
    Shell s;
    ASSERT_TRUE(s.open(twoPianos()));
    auto* sounds = qobject_cast<TPatchesForm*>(s.form->ensureWindow("TPatchesForm"));
    ASSERT_NE(sounds, nullptr);
    sounds->RefreshRows();
    auto yellow = [&](int row) {
        return sounds->L_Patch[size_t(row)]->styleSheet().contains("FFFF00") &&
               sounds->L_MidiChannel[size_t(row)]->styleSheet().contains("FFFF00");
    };
    EXPECT_TRUE(yellow(0));
    EXPECT_FALSE(yellow(3));
    s.mixer().SetMidiChannel(3);
    EXPECT_TRUE(yellow(3));
    EXPECT_FALSE(yellow(0));
    EXPECT_TRUE(sounds->L_Patch[0]->styleSheet().isEmpty());
}

// The routing box names the model of the active strip's output, also for an
// output that plays a VST instrument; the caption names the strip's channel.
TEST(MixerWindow, ActivatingAStripNamesTheModelOfItsOutput)
{
    Shell s;
    TMidiRouting vst = s.ctx->MidiRouting[0];
    vst.Instrument = QStringLiteral("GM Soundset");
    vst.OutputName = QStringLiteral("Some Synth");
    vst.VSTi = true;
    s.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG");
    s.ctx->MidiRouting[0].InstrumValue = 19;
    s.ctx->MidiRouting.push_back(vst);
    s.ctx->settings.MultiMidi = true;
    ASSERT_TRUE(s.open(twoPianos()));
    s.ctx->RouteIndex[3] = 1;
    if (s.ctx->Player) s.ctx->Player->Realtime[3].MidiOutIndex = 1;
    TMixerPanel& m = s.mixer();
    m.SetMidiChannel(3);
    EXPECT_EQ(m.L_MidiRouting->text(), QStringLiteral("GM Soundset"));
    EXPECT_FALSE(m.Panel_MidiRouting->isHidden());
    EXPECT_TRUE(m.L3_ActiveInstrument->isHidden());
    EXPECT_EQ(m.L3_ActiveMidiIndex->text(), QStringLiteral("Active midi channel: 4"));
    m.SetMidiChannel(0);
    EXPECT_EQ(m.L_MidiRouting->text(), QStringLiteral("Yamaha XG"));
}

TEST(MixerWindow, MuteCaptionSwitchesThePanelsLookAndBack)
{
    Shell s;
    ASSERT_TRUE(s.open(songWithNotes({90})));
    QWidget* strips = s.form->Panel_Sliders;
    // The band at the top, the song display and the strips change together.
    const std::vector<QWidget*> panels = {s.form->findChild<QWidget*>("Panel_Top"), s.form->DisplayPanel, strips};
    auto lookOf = [](QWidget* w) {
        return w->autoFillBackground() ? w->palette().color(QPalette::Window) : QColor();
    };
    const QColor own = strips->palette().color(QPalette::Window);
    for (QWidget* w : panels) EXPECT_EQ(lookOf(w), own) << w->objectName().toStdString();
    EXPECT_TRUE(s.form->grab().save(windowtest::artifact("mixer_own_look")));
    QTest::mousePress(s.mixer().L_MuteLeft, Qt::LeftButton);
    const QColor standard = strips->palette().color(QPalette::Window);
    EXPECT_NE(standard, own);
    EXPECT_GT(standard.lightness(), own.lightness());
    for (QWidget* w : panels) EXPECT_EQ(lookOf(w), standard) << w->objectName().toStdString();
    EXPECT_TRUE(s.form->grab().save(windowtest::artifact("mixer_standard_look")));
    QTest::mousePress(s.mixer().L_MuteLeft, Qt::LeftButton);
    for (QWidget* w : panels) EXPECT_EQ(lookOf(w), own) << w->objectName().toStdString();
}

TEST(MixerWindow, PanSliderMoveChangesTheSavedController10)
{
    Shell s;
    ASSERT_TRUE(s.open(songWithNotes({90})));
    EXPECT_EQ(s.ctx->mixer.ActiveMidiIndex, 0);
    EXPECT_EQ(s.form->Sliders.TB_Panorama->Value(), 30);
    EXPECT_EQ(s.form->ControllerValueLabels.at("TB_Panorama")->text(), "-34");
    // Showing the song edits nothing.
    EXPECT_EQ(s.ctx->song.MidiData[0].CtrlArray[10].CtrlEvent->Value[1], 30);
    for (int n = 0; n < 16; ++n) EXPECT_FALSE(s.ctx->Player->Realtime[size_t(n)].HasPending()) << n;
    s.ctx->AutoBackupChanged = false;

    s.form->Sliders.TB_Panorama->setValue(20);
    EXPECT_EQ(s.form->ControllerValueLabels.at("TB_Panorama")->text(), "-44");
    EXPECT_TRUE(s.ctx->AutoBackupChanged);
    const QByteArray saved = s.save();
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(hasMessage(saved, {0xB0, 10, 20}));
    EXPECT_FALSE(hasMessage(saved, {0xB0, 10, 30}));

    // A strip without an expression event: the switched-off default goes into the file once moved.
    EXPECT_FALSE(hasMessage(saved, {0xB0, 11, 100}));
    s.form->Sliders.TB_Expression->setValue(100);
    EXPECT_TRUE(hasMessage(s.save(), {0xB0, 11, 100}));
}

TEST(MixerWindow, TypedVelocityOffsetRaisesTheSavedVelocities)
{
    Shell s;
    ASSERT_TRUE(s.open(songWithNotes({100, 115})));
    TMixerPanel& m = s.mixer();
    m.VelocityDblClick(0);
    ASSERT_TRUE(m.E_Velocity->isVisible());
    EXPECT_EQ(m.E_Velocity->text(), "0");
    m.E_Velocity->setFocus();
    QTest::keyClicks(m.E_Velocity, "2x0");  // the letter is refused while typing
    EXPECT_EQ(m.E_Velocity->text(), "20");
    QTest::keyClick(m.E_Velocity, Qt::Key_Return);
    EXPECT_FALSE(m.E_Velocity->isVisible());
    EXPECT_EQ(s.form->L_Velocity[0]->text(), "20");
    EXPECT_EQ(noteOnVelocities(s.save()), (std::vector<int>{120, 127}));
    // The song keeps its own values.
    EXPECT_EQ(noteOnVelocities(s.save()), (std::vector<int>{120, 127}));

    // A typed 300 is limited to 127; Esc keeps the offset.
    m.VelocityDblClick(0);
    m.E_Velocity->setText("300");
    m.VelocityKey(Qt::Key_Return);
    EXPECT_EQ(s.form->L_Velocity[0]->text(), "127");
    m.VelocityDblClick(0);
    m.E_Velocity->setText("-5");
    m.VelocityKey(Qt::Key_Escape);
    EXPECT_EQ(s.form->L_Velocity[0]->text(), "127");
}

TEST(MixerWindow, VelocityRangeMapsTheSavedNotes)
{
    Shell s;
    ASSERT_TRUE(s.open(songWithNotes({40, 70, 100})));
    TMixerPanel& m = s.mixer();
    m.VelocityMouseDown(0, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(s.form->VelocityEditor->isVisible());
    EXPECT_EQ(m.L_VelocityEditorMidiCh->text(), "1");
    TRangeSlider* rs = s.form->Sliders.VelocityRangeSlider;
    EXPECT_EQ(rs->MinValue(), 40);
    EXPECT_EQ(rs->MaxValue(), 100);
    EXPECT_TRUE(noteOnVelocities(s.save()) == (std::vector<int>{40, 70, 100}));  // opening rewrote nothing
    rs->setMinValue(60);
    rs->setMaxValue(90);
    EXPECT_EQ(noteOnVelocities(s.save()), (std::vector<int>{60, 75, 90}));
    m.CloseVelocityEditor();
    EXPECT_FALSE(s.form->VelocityEditor->isVisible());
}

TEST(MixerWindow, SongTransposeChangesTheSavedNotes)
{
    {
        Shell s;  // intelligent transposition off: seven semitones up
        ASSERT_TRUE(s.open(songWithNotes({90, 90}, 60)));
        for (int i = 0; i < 7; ++i) s.mixer().SongTransposeClick(+1);
        EXPECT_EQ(s.mixer().TransposeDisplay->text(), "7");
        EXPECT_EQ(s.mixer().Transpose_Plus->State(), "Button on");
        EXPECT_EQ(noteOnKeys(s.save()), (std::vector<int>{67, 67}));
        s.mixer().SongTransposeClick(0);
        EXPECT_EQ(noteOnKeys(s.save()), (std::vector<int>{60, 60}));
    }
    {
        Shell s(false, true);  // on: +7 lies beyond every channel's limit and folds down an octave
        ASSERT_TRUE(s.open(songWithNotes({90}, 60)));
        for (int i = 0; i < 7; ++i) s.mixer().SongTransposeClick(+1);
        EXPECT_EQ(s.mixer().IT_Mode[0]->State(), "Button on");
        EXPECT_EQ(noteOnKeys(s.save()), (std::vector<int>{55}));
        // A strip's octave adds up with it.
        s.mixer().TransposeMouseDown(0, +1);
        s.mixer().TransposeMouseUp(0);
        EXPECT_EQ(s.mixer().TransposePlus[0]->State(), "TransposePlusOn");
        EXPECT_EQ(noteOnKeys(s.save()), (std::vector<int>{67}));
    }
}

TEST(MixerWindow, OverviewEditOfTheActiveStripRunsThePanelEditToo)
{
    Shell s(true);
    ASSERT_TRUE(s.open(songWithNotes({90})));
    s.player->Output(0)->Open();
    s.player->State = stPlaying;
    s.mixer().ControllerOverviewClick();
    auto* f = qobject_cast<TControllerForm*>(s.form->window("TControllerForm"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->L_MidiIndexValue[0]->text(), "-34");
    EXPECT_FALSE(f->MidiCh_CtrlValue[1]->isEnabled());
    s.rec.clear();
    f->MidiCh_CtrlValue[0]->setValue(35);
    // The panel's slider moves, so its own edit sends the value too.
    EXPECT_EQ(s.rec.bytes(), (std::vector<QByteArray>{playertest::msg({0xB0, 10, 35}), playertest::msg({0xB0, 10, 35})}));
    EXPECT_EQ(s.form->Sliders.TB_Panorama->Value(), 35);
    EXPECT_EQ(s.form->ControllerValueLabels.at("TB_Panorama")->text(), "-29");

    // The controller panel's edit moves the overview's row, whose own edit
    // sends the value once more; the panel's slider already stands there.
    s.rec.clear();
    s.form->Sliders.TB_Panorama->setValue(50);
    EXPECT_EQ(s.rec.bytes(), (std::vector<QByteArray>{playertest::msg({0xB0, 10, 50}), playertest::msg({0xB0, 10, 50})}));
    EXPECT_EQ(f->MidiCh_CtrlValue[0]->Value(), 50);
    EXPECT_EQ(f->L_MidiIndexValue[0]->text(), "-14");

    // Hidden, the overview is not followed; shown again it keeps its rows. A
    // row moved to the value the panel already shows runs no panel edit.
    s.mixer().ControllerOverviewClick();
    EXPECT_FALSE(f->isVisible());
    s.form->Sliders.TB_Panorama->setValue(60);
    s.mixer().ControllerOverviewClick();
    EXPECT_EQ(f->MidiCh_CtrlValue[0]->Value(), 50);
    s.rec.clear();
    f->MidiCh_CtrlValue[0]->setValue(60);
    EXPECT_EQ(s.rec.bytes(), (std::vector<QByteArray>{playertest::msg({0xB0, 10, 60})}));
    EXPECT_EQ(f->L_MidiIndexValue[0]->text(), "-4");
    EXPECT_EQ(s.form->ControllerValueLabels.at("TB_Panorama")->text(), "-4");
    s.player->State = stStopped;
    s.mixer().ControllerOverviewClick();
    EXPECT_FALSE(f->isVisible());
}

TEST(MixerWindow, OverviewArrowKeysWithoutASongMoveOnlyTheThumb)
{
    Shell s(true);
    TControllerForm* f = s.mixer().ControllerForm();
    ASSERT_NE(f, nullptr);
    f->show();
    s.rec.clear();
    struct Case {
        Qt::Key key;
        int value;
    };
    for (const Case c : {Case{Qt::Key_Right, 65}, Case{Qt::Key_Right, 66}, Case{Qt::Key_Left, 65}}) {
        QTest::keyClick(f, c.key);
        EXPECT_EQ(f->MidiCh_CtrlValue[0]->Value(), c.value);
    }
    EXPECT_EQ(f->L_MidiIndexValue[0]->text(), "0");
    EXPECT_EQ(f->MidiCh_CtrlValue[1]->Value(), 64);
    EXPECT_TRUE(s.rec.bytes().empty());
    EXPECT_FALSE(s.ctx->AutoBackupChanged);
    f->hide();
}

TEST(MixerWindow, KeysMuteSoloAndMasterVolume)
{
    Shell s(true);
    // Channels 1 and 3 in use.
    QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(10, {0x90, 60, 90}) + ev(240, {0x80, 60, 0});
    QByteArray t2 = ev(0, {0xC2, 0}) + ev(0, {0xB2, 7, 50}) + ev(10, {0x92, 62, 90}) + ev(240, {0x82, 62, 0});
    ASSERT_TRUE(s.open(header(1, 3, 480) + chunk(eot()) + chunk(t1 + eot()) + chunk(t2 + eot())));
    TMixerPanel& m = s.mixer();
    EXPECT_TRUE(m.L_MChannel[0]->isVisibleTo(m.Vol1Gauge[0]));
    QTest::keyClick(s.form.get(), Qt::Key_Right);
    EXPECT_EQ(s.ctx->mixer.ActiveMidiIndex, 2);
    EXPECT_EQ(m.L_MidiChannelBig->text(), "3");
    QTest::keyClick(s.form.get(), Qt::Key_Down);
    EXPECT_EQ(s.form->Sliders.TB_Volume[2]->Value(), 49);
    QTest::keyPress(s.form.get(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(s.form.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(s.form->Sliders.TB_Volume[0]->Value(), 101);
    EXPECT_EQ(s.form->L_VolumeValue[0]->text(), "101");
    EXPECT_EQ(s.form->Sliders.TB_Volume[2]->Value(), 49);
    // A strip not in use: its slider goes to the lowest step, its label and song stay.
    EXPECT_EQ(s.form->Sliders.TB_Volume[5]->Value(), 1);
    EXPECT_EQ(s.form->L_VolumeValue[5]->text(), "");
    EXPECT_EQ(s.ctx->song.MidiData[5].CtrlArray[7].CtrlValue, 255);

    // Master slider: press, drag, release.
    m.MasterVolMouseDown();
    s.form->Sliders.TB_MasterVol->setValue(-51);  // limited to -32
    EXPECT_EQ(s.form->Sliders.TB_Volume[0]->Value(), 69);
    EXPECT_EQ(s.form->Sliders.TB_Volume[2]->Value(), 33);
    m.MasterVolMouseUp();
    EXPECT_EQ(s.form->Sliders.TB_MasterVol->Value(), 0);
    EXPECT_EQ(s.form->Sliders.TB_Volume[0]->Value(), 69);

    s.rec.clear();
    m.SoloMouseDown(0, {});
    EXPECT_EQ(m.Btn_Solo[0]->State(), "LED orange");
    EXPECT_EQ(m.Btn_Mute[2]->State(), "LED red");
    EXPECT_FALSE(m.Btn_Mute[0]->isEnabled());
    EXPECT_TRUE(s.rec.bytes().empty());  // stopped, no port held open
    m.SoloMouseDown(0, Qt::ControlModifier);
    EXPECT_EQ(m.Btn_Mute[2]->State(), "LED off");
    EXPECT_TRUE(m.Btn_Mute[0]->isEnabled());
    s.player->Output(0)->Open();
    m.MuteMouseDown(2, Qt::LeftButton, {});
    EXPECT_EQ(m.Btn_Mute[2]->State(), "LED red");
    EXPECT_EQ(s.rec.bytes(), (std::vector<QByteArray>{playertest::msg({0xB2, 120, 0}), playertest::msg({0xB2, 123, 0})}));

    // Without a song the buttons only ask for one.
    Shell empty;
    empty.mixer().MuteMouseDown(0, Qt::LeftButton, {});
    EXPECT_EQ(empty.messages, QStringList{"Please open a midi file."});
}

TEST(MixerWindow, RecordButtonOfAnEmptyStripAddsItsTrack)
{
    Shell s;
    s.ctx->settings.MidiInputName = "Keyboard";
    ASSERT_TRUE(s.open(songWithNotes({90})));
    const size_t tracks = s.ctx->song.MidiTrack.size();
    s.mixer().RecMouseDown(4, Qt::LeftButton);
    EXPECT_EQ(s.ctx->song.MidiTrack.size(), tracks + 1);
    EXPECT_TRUE(s.ctx->song.MidiData[4].Active);
    EXPECT_EQ(s.ctx->mixer.ActiveMidiIndex, 4);
    EXPECT_EQ(s.form->Sliders.TB_Volume[4]->Value(), 100);
    EXPECT_TRUE(s.form->Sliders.TB_Volume[4]->isEnabled());
    EXPECT_EQ(s.mixer().Btn_Rec[4]->State(), "LED red");
    EXPECT_TRUE(hasMessage(s.save(), {0xB4, 121, 0}));
}

// Strips in use whose song has no volume event show 100 on a disabled slider
// after the opening, and keep showing it when another strip is armed and
// when a track is copied: neither changes their channels. A copied strip
// shows what its source shows.
TEST(MixerWindow, StripsWithoutAVolumeEventKeepShowing100)
{
    windowtest::Program p("en");
    p.ctx->settings.MidiInputName = "Keyboard";
    // Channels 1 to 6 choose a program, no controller at all; channels 1 to
    // 3 play one short note each. The notes get the opening's switched-off
    // default controllers ahead of them; at 960 ticks a quarter the song
    // ends before those defaults' own ticks reach the later strips, which
    // play nothing and have no volume event then.
    QByteArray tracks = chunk(eot());
    for (uint8_t c = 0; c < 6; ++c)
        tracks += chunk(ev(0, {uint8_t(0xC0 | c), 0}) +
                        (c < 3 ? ev(10, {uint8_t(0x90 | c), 60, 90}) + ev(40, {uint8_t(0x80 | c), 60, 0}) : QByteArray()) +
                        eot(c < 3 ? 0 : 50));
    ASSERT_TRUE(p.form->OpenChosenFile(writeFile(p.dir.path() + "/six.mid", header(1, 7, 960) + tracks)));
    std::vector<int> bare;
    for (int n = 0; n < 6; ++n)
        if (!p.ctx->song.MidiData[size_t(n)].CtrlArray[7].CtrlEvent) bare.push_back(n);
    ASSERT_GE(bare.size(), 2u);
    auto volumeEventsOn = [&] {
        int on = 0;
        for (const TMyTrack& t : p.ctx->song.MidiTrack)
            for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
                on += e->kind() == 0xB0 && e->DType == 1 && e->Value[0] == 7 && e->DLength > 0;
        return on;
    };
    auto expectShown = [&](const std::vector<int>& strips, const char* after) {
        for (int n : strips) {
            SCOPED_TRACE(std::string(after) + ", strip " + std::to_string(n + 1));
            EXPECT_EQ(p.form->Sliders.TB_Volume[size_t(n)]->Value(), 100);
            EXPECT_EQ(p.form->L_VolumeValue[size_t(n)]->text(), "100");
            EXPECT_FALSE(p.form->Sliders.TB_Volume[size_t(n)]->isEnabled());
        }
    };
    expectShown(bare, "opening");

    p.form->Mixer->RecMouseDown(12, Qt::LeftButton);  // channel 13 was free
    ASSERT_TRUE(p.ctx->song.MidiData[12].Active);
    expectShown(bare, "arming a free strip");

    // A copy is shown as its source: strip 1 has the opening's switched-off
    // default volume, and so has its copy on strip 8, whose fader moves; a
    // copy of a strip without any volume event has none either.
    ASSERT_EQ(std::find(bare.begin(), bare.end(), 0), bare.end());
    auto copyTrack = [&](int from, const char* to) {
        p.modal = [&, from, to](QDialog& d) {
            auto* c = qobject_cast<TCopyTrackForm*>(&d);
            if (!c) return;
            const QString source = QString::number(from + 1) + QStringLiteral(" - ");
            windowtest::choose(c->CB_SourceMidiChannel, c->CB_SourceMidiChannel->itemText(
                                                            c->CB_SourceMidiChannel->findText(source, Qt::MatchStartsWith)));
            windowtest::choose(c->CB_DestMidiChannel, to);
            c->Btn_OkClick();
        };
        p.form->EditMenu->Item(EditTool::TrackCopy)->trigger();
    };
    copyTrack(0, "8");
    ASSERT_TRUE(p.ctx->song.MidiData[7].Active) << p.messages.join(" | ").toStdString();
    EXPECT_EQ(p.form->Sliders.TB_Volume[7]->Value(), 100);
    EXPECT_EQ(p.form->L_VolumeValue[7]->text(), "100");
    EXPECT_TRUE(p.form->Sliders.TB_Volume[7]->isEnabled());
    copyTrack(bare.back(), "11");
    ASSERT_TRUE(p.ctx->song.MidiData[10].Active) << p.messages.join(" | ").toStdString();
    std::vector<int> copied = bare;
    copied.push_back(10);
    expectShown(copied, "copying a track");
    EXPECT_EQ(volumeEventsOn(), 1);  // the armed strip's own, nothing else
    // A strip out of use names no volume.
    EXPECT_EQ(p.form->L_VolumeValue[15]->text(), "");
    EXPECT_FALSE(p.form->Sliders.TB_Volume[15]->isEnabled());
    EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("mixer_strips_without_volume_events"))));
}

// The REC label: slate grey, red while MIDI arrives, slate grey again.
TEST(MixerWindow, RecLabelIsSlateGreyUntilMidiArrives)
{
    Shell s;
    QLabel* rec = s.mixer().L_Rec;
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->styleSheet().contains("4C5761", Qt::CaseInsensitive)) << rec->styleSheet().toStdString();
    s.mixer().ShowRecLamp(true);
    EXPECT_TRUE(rec->styleSheet().contains("FF0000"));
    s.mixer().ShowRecLamp(false);
    EXPECT_TRUE(rec->styleSheet().contains("4C5761", Qt::CaseInsensitive));
}

// A chosen input that does not open is named in a message when a strip is
// armed; the strip stays armed.
TEST(MixerWindow, ArmingWithAnInputThatDoesNotOpenSaysSo)
{
    const std::pair<const char*, const char*> cases[] = {
        {"en", "ERROR while opening No Such Keyboard 4711\r"},
        {"de", "FEHLER beim \u00D6ffnen von No Such Keyboard 4711\r"},
    };
    for (const auto& [lang, lead] : cases) {
        SCOPED_TRACE(lang);
        Shell s;
        s.ctx->settings.GermanLanguage = QLatin1String(lang) == QLatin1String("de");
        s.ctx->settings.MidiInputName = QStringLiteral("No Such Keyboard 4711");
        ASSERT_TRUE(s.open(songWithNotes({90})));
        s.messages.clear();
        s.mixer().RecMouseDown(0, Qt::LeftButton);
        ASSERT_EQ(s.messages.size(), 1);
        EXPECT_TRUE(s.messages.front().startsWith(QString::fromUtf8(lead))) << s.messages.front().toStdString();
        EXPECT_TRUE(s.ctx->song.MidiData[0].Rec);
        EXPECT_EQ(s.mixer().Btn_Rec[0]->State(), "LED red");
    }
}

// The controller overview and the main window with its velocity editor open,
// in both languages, as pictures named after the screen size.
TEST(MixerWindow, ControllerOverviewAndVelocityEditorInBothLanguages)
{
    const QStringList songs = corpusSongs();
    if (songs.isEmpty())
        GTEST_SKIP() << "no corpus songs installed";
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    for (const char* lang : {"en", "de"}) {
        SCOPED_TRACE(lang);
        windowtest::Program p(lang);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        TMixerPanel& m = *p.form->Mixer;
        m.ControllerOverviewClick();
        auto* f = qobject_cast<TControllerForm*>(p.form->window("TControllerForm"));
        ASSERT_TRUE(f && f->isVisible());
        const bool de = QLatin1String(lang) == QLatin1String("de");
        auto* title = f->findChild<QLabel*>(QStringLiteral("L_ControllerOverview"));
        auto* list = f->findChild<QLabel*>(QStringLiteral("L_ControllerList"));
        ASSERT_TRUE(title && list);
        EXPECT_EQ(title->text(), de ? "Controller Übersicht" : "Controller overview");
        EXPECT_EQ(list->text(), de ? "Controller Liste" : "Controller list");
        for (int n = 0; n < 16; ++n) {
            const bool active = p.ctx->song.MidiData[size_t(n)].Active;
            EXPECT_EQ(f->MidiCh_CtrlValue[size_t(n)]->isEnabled(), active) << n;
            if (active) EXPECT_TRUE(f->L_MidiIndex[size_t(n)]->text().startsWith(QStringLiteral("%1 ").arg(n + 1, 2, 10, QLatin1Char('0'))));
        }
        EXPECT_TRUE(f->grab().save(windowtest::artifact(QStringLiteral("controller_overview_%1_%2").arg(lang, size))));
        m.ControllerOverviewClick();
        EXPECT_FALSE(f->isVisible());
        // The velocity editor of the first strip in use.
        const int s = p.ctx->mixer.ActiveMidiIndex;
        ASSERT_GE(s, 0);
        if (p.ctx->song.MidiData[size_t(s)].DrumPart == 0) {
            m.VelocityMouseDown(s, Qt::LeftButton, Qt::ControlModifier);
            EXPECT_EQ(p.ctx->mixer.VelocityEditorStrip, s);
        }
        EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("mixer_main_%1_%2").arg(lang, size))));
    }
}

TEST(MixerWindow, ScreenshotOfTheStripsWithACorpusSong)
{
    const QStringList songs = corpusSongs();
    if (songs.isEmpty())
        GTEST_SKIP() << "no corpus songs installed";
    Shell s;
    ASSERT_TRUE(s.form->OpenChosenFile(songs.first()));
    TMixerPanel& m = s.mixer();
    int named = 0;
    for (int n = 0; n < 16; ++n) {
        const bool active = s.ctx->song.MidiData[size_t(n)].Active;
        if (active && s.ctx->song.MidiData[size_t(n)].Patch != -1) {
            EXPECT_FALSE(m.L_StripName[size_t(n)]->text().isEmpty()) << n;
            ++named;
        }
        m.DisplayVolume(n, active ? 40 + 5 * n : 0);
    }
    EXPECT_GT(named, 0);
    const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(artifacts);
    EXPECT_TRUE(s.form->grab().save(artifacts + "/mixer_strips.png"));
}

TEST(MixerWindow, ChannelPopupMovesAStripToAnotherChannelAndBack)
{
    Shell s;
    ASSERT_TRUE(s.open(songWithNotes({90, 80})));
    TMixerPanel& m = s.mixer();
    s.ctx->AutoBackupChanged = false;
    m.ChannelLabelClick(0);
    m.ChannelItemClick(4);  // channel 5, whose strip has no events: no question
    EXPECT_EQ(m.L_MidiChannel[0]->text(), "5");
    EXPECT_TRUE(m.L_MidiChannel[0]->styleSheet().contains("FF0000"));
    EXPECT_EQ(m.L_MidiChannel[4]->text(), "1");
    EXPECT_TRUE(s.ctx->AutoBackupChanged);
    EXPECT_TRUE(s.messages.isEmpty());
    const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(artifacts);
    EXPECT_TRUE(s.form->grab().save(artifacts + "/mixer_redirected_strip.png"));
    // Every channel message of the strip is saved on channel 5.
    const auto moved = channelMessages(s.save());
    ASSERT_FALSE(moved.empty());
    for (const Msg& x : moved) EXPECT_EQ(x.status & 0x0F, 4) << x.status;

    m.ChannelLabelClick(0);
    m.ChannelItemClick(0);
    EXPECT_EQ(m.L_MidiChannel[0]->text(), "1");
    EXPECT_FALSE(m.L_MidiChannel[0]->styleSheet().contains("FF0000"));
    for (const Msg& x : channelMessages(s.save())) EXPECT_EQ(x.status & 0x0F, 0) << x.status;
}

TEST(MixerWindow, TheActiveStripsMarkerAndItsTopSegmentsAreBothVisibleAtEverySize)
{
    Shell s(true);
    QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(10, {0x90, 60, 90}) + ev(240, {0x80, 60, 0});
    ASSERT_TRUE(s.open(header(1, 2, 480) + chunk(eot()) + chunk(t1 + eot())));
    TMixerPanel& m = s.mixer();
    TLevelMeter* meter = m.Vol1Gauge[0];
    QLabel* marker = m.L_MChannel[0];
    ASSERT_TRUE(marker->isVisibleTo(meter));
    m.DisplayVolume(0, 127);
    const QSize built = meter->size();
    for (const QSize size : {built, QSize(10, 48), QSize(14, 40), QSize(20, 120), QSize(28, 200)}) {
        meter->resize(size);
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // The marker's text is whole and inside the meter ...
        const QRect mr = marker->geometry();
        EXPECT_TRUE(meter->rect().contains(mr));
        EXPECT_LE(marker->fontMetrics().horizontalAdvance("16"), mr.width());
        EXPECT_LE(marker->fontMetrics().height(), mr.height() + 1);
        // ... and covers no segment: the top ones, red at full level, show whole.
        for (int i = 0; i < TLevelMeter::kSegments; ++i) {
            const QRectF seg = meter->SegmentRect(i);
            EXPECT_FALSE(QRectF(mr).intersects(seg)) << i;
            EXPECT_GT(seg.height(), 0.0) << i;
        }
        const QImage shot = meter->grab().toImage();
        const QRectF top = meter->SegmentRect(TLevelMeter::kSegments - 1);
        int red = 0;
        for (int y = int(top.top()); y <= int(top.bottom()); ++y) {
            const QColor c = shot.pixelColor(int(top.center().x()), y);
            if (c.green() < 80) red = std::max(red, c.red());
        }
        EXPECT_GT(red, 200);
        // The marker paints its aqua number in its band.
        bool aqua = false;
        for (int y = mr.top(); y <= mr.bottom() && !aqua; ++y)
            for (int x = mr.left(); x <= mr.right() && !aqua; ++x) {
                const QColor c = shot.pixelColor(x, y);
                aqua = c.green() > 120 && c.blue() > 120 && c.red() < 100;
            }
        EXPECT_TRUE(aqua);
    }
    meter->resize(built);
    EXPECT_TRUE(meter->grab().scaled(built * 4).save(windowtest::artifact("mixer_meter_marker")));
}

}  // namespace

namespace {

// The labels of a channel exchange: the moved strip shows its new channel in
// the redirect colours (red on the strip, aqua in the sound window); the
// strip it took the channel from shows its new channel in the normal colours
// when it has no music, in the redirect colours when it has.
TEST(MixerWindow, ChannelExchangeColoursTheLabelsOfBothStrips)
{
    struct Case {
        const char* what;
        int target;       // the channel item chosen for strip 1
        bool targetRed;   // the target strip's labels in the redirect colours
    };
    for (const Case k : {Case{"empty target strip", 4, false}, Case{"target strip with music", 3, true}}) {
        SCOPED_TRACE(k.what);
        Shell s;
        ASSERT_TRUE(s.open(twoPianos()));
        auto* sounds = qobject_cast<TPatchesForm*>(s.form->ensureWindow("TPatchesForm"));
        ASSERT_NE(sounds, nullptr);
        TMixerPanel& m = s.mixer();
        m.ChannelLabelClick(0);
        m.ChannelItemClick(k.target);
        sounds->RefreshRows();
        EXPECT_EQ(m.L_MidiChannel[size_t(k.target)]->text(), "1");
        EXPECT_TRUE(m.L_MidiChannel[0]->styleSheet().contains("FF0000"));
        EXPECT_EQ(m.L_MidiChannel[size_t(k.target)]->styleSheet().contains("FF0000"), k.targetRed);
        EXPECT_EQ(sounds->L_MidiChannel[size_t(k.target)]->styleSheet().contains("00FFFF"), k.targetRed);
    }
}

}  // namespace

namespace {

// Strip 1 that comes back to channel 1 by taking it from the strip with music
// that played there shows its label in grey; given back to it by the other
// strip it shows the normal colour. The next choice of a strip colours the
// labels anew: normal for every strip on its own channel.
TEST(MixerWindow, FirstStripBackOnItsOwnChannelByTakingItIsGrey)
{
    struct Case {
        const char* what;
        int clicked;   // the strip whose label chooses channel `channel` second
        int channel;
        bool grey;
    };
    for (const Case k : {Case{"strip 4 takes channel 4 back", 3, 3, true},
                         Case{"strip 1 takes channel 1 back", 0, 0, false}}) {
        SCOPED_TRACE(k.what);
        Shell s;
        ASSERT_TRUE(s.open(twoPianos()));
        TMixerPanel& m = s.mixer();
        m.ChannelLabelClick(0);
        m.ChannelItemClick(3);  // strip 1 to channel 4, strip 4 to channel 1
        ASSERT_EQ(m.L_MidiChannel[0]->text(), "4");
        m.ChannelLabelClick(k.clicked);
        m.ChannelItemClick(k.channel);
        ASSERT_EQ(m.L_MidiChannel[0]->text(), "1");
        ASSERT_EQ(m.L_MidiChannel[3]->text(), "4");
        EXPECT_EQ(m.L_MidiChannel[0]->styleSheet().contains("808080"), k.grey);
        EXPECT_FALSE(m.L_MidiChannel[0]->styleSheet().contains("FF0000"));
        EXPECT_TRUE(m.L_MidiChannel[3]->styleSheet().isEmpty());
        if (k.grey) EXPECT_TRUE(s.form->grab().save(windowtest::artifact("mixer_first_strip_grey")));
        m.SetMidiChannel(s.ctx->mixer.ActiveMidiIndex == 3 ? 0 : 3);
        EXPECT_TRUE(m.L_MidiChannel[0]->styleSheet().isEmpty());
    }
}

}  // namespace

// The strips first shown after a load name each sound as the load's own name
// query answered it: a Tyros 5 drum strip on an unknown kit of bank 127 reads
// the query's own text, though the load moved it to program 0, whose table
// name the next showing gives.
TEST(MixerWindow, StripsFirstShowTheNamesTheLoadGave)
{
    // One track: channel 1 piano, channel 10 on bank 127/0 program 47.
    const QByteArray events = QByteArray::fromHex("00B00000" "00C000" "00B9007F" "00B92000" "00C92F"
                                                  "00903C64" "00992464" "6080" "3C00" "00892400" "00FF2F00");
    QByteArray bytes = QByteArray::fromHex("4D546864000000060000000100604D54726B");
    const quint32 n = quint32(events.size());
    bytes.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    bytes.append(events);
    for (const bool autoProg : {true, false}) {
        SCOPED_TRACE(autoProg);
        Shell s;
        s.ctx->MidiRouting[0].InstrumValue = 74;
        s.ctx->settings.AutoProgChange = autoProg;
        ASSERT_TRUE(s.open(bytes));
        TMixerPanel& m = s.mixer();
        EXPECT_EQ(m.L_StripName[9]->text(), autoProg ? QStringLiteral("Standard Kit 1 (Live!Drum)")
                                                     : QStringLiteral("Unknown Drum Kit"));
        m.ShowStripNames();
        EXPECT_EQ(m.L_StripName[9]->text(), autoProg ? QStringLiteral("Standard Kit (Live!)")
                                                     : QStringLiteral("Unknown Drum Kit"));
    }
}
