// The main window's sound and effect panel in the running program: the GS
// delay sliders without a song and after a double-click on their value
// labels, the sound window's row of a strip whose sound changed, a sound name
// with "&" wherever a strip's name shows, the stored places of the effect
// model's insertion windows, the master EQ and vocal harmony as the effect
// buttons see them, and the buttons of Genos insertion blocks moved by a
// channel exchange.
#include "support/WindowTestUtil.h"

#include "mixer/ui/EffectFakes.h"
#include "sounds/SoundsTestUtil.h"
#include "support/SysexTemplates.h"
#include "support/TestUtil.h"

#include "app/FormPlaces.h"
#include "app/ui/EffectPanel.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "sounds/ui/PatchesForm.h"
#include "sysex/SysexOps.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <deque>
#include <map>

using namespace vlx;

namespace {

QString delayPanelSong() { return QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid"); }

QLabel* delayPanelLabel(TMainForm& form, TCustomTrackBar* slider)
{
    const auto it = form.ControllerValueLabels.find(slider->objectName());
    return it == form.ControllerValueLabels.end() ? nullptr : it->second;
}

// Remembers what each insertion window was asked with.
struct DelayPanelPlaceFactory : IEffectWindowFactory {
    std::map<std::pair<EffectModelId, int>, EffectWindowRequest> insertions;
    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& q) override
    {
        if (q.Kind == EffectWindowKind::Insertion) insertions[{q.Model->Id, q.Dsp}] = q;
        return nullptr;
    }
};

}  // namespace

// A GS route: the sliders show the song's delay, a move rewrites the label in
// the slider's unit, and a double-click on a label puts the slider back to
// the value the song was loaded with (the feedback to 80).
TEST(SoundNamesDelayPanel, DoubleClickOnADelayLabelPutsTheSliderBack)
{
    ASSERT_FALSE(soundtest::corpusSongs().isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 1;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Roland SC-88Pro");
    ASSERT_TRUE(p.form->OpenChosenFile(delayPanelSong()));
    TCustomTrackBar* time = p.form->Sliders.TB_DelayTimeSysex;
    TCustomTrackBar* feedback = p.form->Sliders.TB_DelayFeedbackSysex;
    ASSERT_TRUE(time && feedback);
    QLabel* timeLabel = delayPanelLabel(*p.form, time);
    QLabel* feedbackLabel = delayPanelLabel(*p.form, feedback);
    ASSERT_TRUE(timeLabel && feedbackLabel);
    const int loaded = time->Value();
    ASSERT_TRUE(time->isEnabled());
    EXPECT_EQ(timeLabel->text(), QString::number(sysex::GsDelayTimeMs(loaded)));

    struct Case {
        TCustomTrackBar* slider;
        QLabel* label;
        int moved;
        const char* movedText;  // milliseconds, or value - 64
        int back;
    };
    const int otherTime = loaded == 100 ? 90 : 100;
    const Case cases[] = {
        {time, timeLabel, otherTime, otherTime == 100 ? "400" : "200", loaded},
        {feedback, feedbackLabel, 100, "36", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider->objectName().toStdString());
        c.slider->setValue(c.moved);
        EXPECT_EQ(c.label->text(), QLatin1String(c.movedText));
        QTest::mouseDClick(c.label, Qt::LeftButton);
        EXPECT_EQ(c.slider->Value(), c.back);
        EXPECT_EQ(c.label->text(), c.slider == time ? QString::number(sysex::GsDelayTimeMs(c.back))
                                                    : QString::number(c.back - 64));
    }
    // The delay time's hint shows its value.
    EXPECT_EQ(time->TagString(), QString::number(loaded));
    EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("main_gs_delay_sliders"))));
}

// A song without delay messages gets them switched off at the values the
// sliders show. A double-click on a label with its slider already at the
// reset value changes nothing: the message stays off and unchanged, nothing
// goes out and nothing is kept for the start of playback.
TEST(SoundNamesDelayPanel, DoubleClickAtTheResetValueChangesNothing)
{
    ASSERT_FALSE(soundtest::corpusSongs().isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 1;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Roland SC-88Pro");
    ASSERT_TRUE(p.form->OpenChosenFile(delayPanelSong()));
    const SysexBindings& b = p.ctx->sysexBindings;
    struct Case {
        TCustomTrackBar* slider;
        PtrMidiEvent event;
        int address;
    };
    const Case cases[] = {{p.form->Sliders.TB_DelayFeedbackSysex, b.RolandDelayFeedbackSysexEvent, 0x59},
                          {p.form->Sliders.TB_DelayTimeSysex, b.RolandDelayTimeSysexEvent, 0x52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_TRUE(c.slider && c.event);
        ASSERT_EQ(c.event->DLength, 0) << "the song has no message of its own";
        QLabel* label = delayPanelLabel(*p.form, c.slider);
        ASSERT_NE(label, nullptr);
        const int value = c.slider->Value();
        ASSERT_EQ(value, c.address == 0x59 ? 80 : b.DelayTimeSlider.Tag) << "already at the reset value";
        const QByteArray before = c.event->Meta;
        p.ctx->SongChanged = false;
        p.rec.clear();
        ASSERT_NE(p.ctx->live.Player(), nullptr);
        p.ctx->live.Player()->RealtimeSysex.clear();
        QTest::mouseDClick(label, Qt::LeftButton);
        EXPECT_EQ(c.slider->Value(), value);
        EXPECT_EQ(c.event->DLength, 0);
        EXPECT_EQ(c.event->Meta.toHex(' '), before.toHex(' '));
        EXPECT_FALSE(p.ctx->SongChanged);
        const std::vector<QByteArray> sent = p.rec.bytes();
        const bool delaySent = std::any_of(sent.begin(), sent.end(), [&](const QByteArray& m) {
            return m.contains(testutil::bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x01, c.address}));
        });
        EXPECT_FALSE(delaySent);
        EXPECT_TRUE(p.ctx->live.Player()->RealtimeSysex.isEmpty());
    }
}

// A sound whose name holds "&" shows it once in the sound window, the
// controller overview, the strip's label and the volume slider's hover hint,
// after the song open and after the strip's sound changed.
TEST(SoundNamesDelayPanel, AmpersandInASoundNameShowsOnce)
{
    using namespace testutil;
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 19;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    // Channel 1: bank 0/0, program 87 ("Bass &Ld" in the XG set).
    const QByteArray t1 = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 87}) + ev(0, {0x90, 60, 100}) +
                          ev(480, {0x80, 60, 0});
    const QString path = p.dir.path() + "/amp.mid";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t1 + eot()));
    }
    ASSERT_TRUE(p.form->OpenChosenFile(path));
    auto* panel = p.form->findChild<TEffectPanel*>(QStringLiteral("EffectPanel"));
    ASSERT_NE(panel, nullptr);
    panel->Btn_SoundsClick();
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    TControllerForm* overview = p.form->Mixer->ControllerForm();
    ASSERT_NE(overview, nullptr);
    TCustomTrackBar* volume = p.form->Sliders.TB_Volume[0];
    auto expectSingle = [&] {
        EXPECT_EQ(sounds->L_Patch[0]->text(), QStringLiteral("Bass &Ld"));
        EXPECT_EQ(overview->L_MidiIndex[0]->text(), QStringLiteral("01 Bass &Ld"));
        EXPECT_EQ(p.form->Mixer->L_StripName[0]->text(), QStringLiteral("Bass &Ld"));
        EXPECT_EQ(volume->TagString(), QStringLiteral("Bass &Ld"));
        p.form->TB_HintMouseEnter(volume);
        EXPECT_EQ(p.form->L_VoiceNameHint->text(), QStringLiteral("Bass &Ld"));
        p.form->TB_HintMouseLeave();
    };
    {
        SCOPED_TRACE("after the open");
        expectSingle();
    }
    {
        SCOPED_TRACE("after the sound window reads its row again");
        sounds->RefreshRow(0);
        expectSingle();
    }
    {
        SCOPED_TRACE("after the sound changed");
        Song& song = p.ctx->doc.song();
        song.MidiData[0].Patch = 0;
        emit p.ctx->doc.notifier().channelStateChanged(0);
        ASSERT_NE(sounds->L_Patch[0]->text(), QStringLiteral("Bass &Ld"));
        song.MidiData[0].Patch = 87;
        emit p.ctx->doc.notifier().channelStateChanged(0);
        expectSingle();
    }
}

// Without a song a slider moved by the mouse goes back to 70 on release and
// its label stays as it was.
TEST(SoundNamesDelayPanel, DelaySlidersSnapBackWithoutASong)
{
    windowtest::Program p("en");
    for (TCustomTrackBar* slider : {p.form->Sliders.TB_DelayTimeSysex, p.form->Sliders.TB_DelayFeedbackSysex}) {
        ASSERT_NE(slider, nullptr);
        SCOPED_TRACE(slider->objectName().toStdString());
        QLabel* label = delayPanelLabel(*p.form, slider);
        ASSERT_NE(label, nullptr);
        const QString before = label->text();
        slider->setValue(100);
        QTest::mouseRelease(slider, Qt::LeftButton);
        EXPECT_EQ(slider->Value(), 70);
        EXPECT_EQ(label->text(), before);
    }
}

// One strip's sound changes: the sound window rewrites that row and asks no
// other strip for its name.
TEST(SoundNamesDelayPanel, SoundWindowRewritesOnlyTheChangedRow)
{
    ASSERT_FALSE(soundtest::corpusSongs().isEmpty());
    windowtest::Program p("en");
    ASSERT_TRUE(p.form->OpenChosenFile(delayPanelSong()));
    auto* panel = p.form->findChild<TEffectPanel*>(QStringLiteral("EffectPanel"));
    ASSERT_NE(panel, nullptr);
    panel->Btn_SoundsClick();
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    Song& song = p.ctx->doc.song();
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s)
        if (song.MidiData[size_t(s)].Active && song.MidiData[size_t(s)].Patch >= 0 && s != 9) strip = s;
    ASSERT_GE(strip, 0);
    auto* row = sounds->findChild<QLabel*>(QStringLiteral("L_Patch%1").arg(strip, 2, 10, QLatin1Char('0')));
    ASSERT_NE(row, nullptr);
    const QString before = row->text();

    std::map<int, int> asked;
    const auto name = sounds->env().StripName;
    sounds->env().StripName = [&asked, name](int s) {
        ++asked[s];
        return name(s);
    };
    TMidiChannelData& d = song.MidiData[size_t(strip)];
    d.Patch = int8_t((d.Patch + 1) % 128);
    emit p.ctx->doc.notifier().channelStateChanged(strip);
    EXPECT_NE(row->text(), before);
    EXPECT_EQ(asked, (std::map<int, int>{{strip, 1}}));
    sounds->env().StripName = name;
}

// Every insertion window of the effect models has a stored place, and the
// stored place reaches the window when the song open makes it.
TEST(SoundNamesDelayPanel, InsertionWindowsOpenAtTheirStoredPlaces)
{
    for (const EffectModelDesc& m : EffectModels())
        for (const EffectWindowSlot& w : m.Windows)
            if (w.Kind == EffectWindowKind::Insertion) {
                const auto [subkey, stem] = EffectInsertionPlaceName(m.Id, w.Dsp);
                EXPECT_GE(FormPlaceIndex(subkey, stem), 0) << m.Name.toStdString() << " " << w.Dsp;
            }
    EXPECT_EQ(EffectInsertionPlaceName(EffectModelId::Tyros3, 7),
              std::make_pair(QStringLiteral("Yamaha Tyros3"), QStringLiteral("DSP7Form")));
    EXPECT_EQ(EffectInsertionPlaceName(EffectModelId::MotifXF, 2 * 7 + 1),
              std::make_pair(QStringLiteral("Yamaha Motif-Rack XF"), QStringLiteral("InsertB07Form")));

    ASSERT_FALSE(soundtest::corpusSongs().isEmpty());
    windowtest::Program p("en");
    DelayPanelPlaceFactory factory;
    p.form->EffectWindowFactory = &factory;
    p.ctx->settings.MotifDSPsEnabled = true;
    FormPlace& tyros = p.ctx->settings.formPlace(QStringLiteral("Dsp7Form"), QStringLiteral("Yamaha Tyros3"));
    tyros.Left = 100;
    tyros.Top = 200;
    FormPlace& motif = p.ctx->settings.formPlace(QStringLiteral("InsertB07Form"), QStringLiteral("Yamaha Motif-Rack XF"));
    motif.Left = 300;
    motif.Top = -9999;
    for (uint8_t code : {54, 69}) {
        p.ctx->MidiRouting[0].InstrumValue = code;
        ASSERT_TRUE(p.form->OpenChosenFile(delayPanelSong()));
    }
    struct Case {
        EffectModelId model;
        int dsp;
        bool centred;
        int left, top;
    };
    const Case cases[] = {{EffectModelId::Tyros3, 7, false, 100, 200},
                          {EffectModelId::Tyros3, 6, true, -9999, -9999},
                          {EffectModelId::MotifXF, 15, true, 300, -9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsp);
        const auto it = factory.insertions.find({c.model, c.dsp});
        ASSERT_NE(it, factory.insertions.end());
        EXPECT_EQ(it->second.Centred, c.centred);
        EXPECT_EQ(std::make_pair(it->second.Left, it->second.Top), std::make_pair(c.left, c.top));
    }
    p.form->EffectWindowFactory = nullptr;
}

// The buttons go by the master EQ and vocal harmony settings the last song
// open took over (their windows exist exactly then), not by a setting changed
// since.
TEST(SoundNamesDelayPanel, EffectButtonsFollowTheSettingsTheSongWasOpenedWith)
{
    ASSERT_FALSE(soundtest::corpusSongs().isEmpty());
    windowtest::Program p("en");
    effectfake::Factory editors;
    p.form->EffectWindowFactory = &editors;
    p.ctx->MidiRouting[0].InstrumValue = 62;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 4");
    auto* panel = p.form->findChild<TEffectPanel*>(QStringLiteral("EffectPanel"));
    ASSERT_NE(panel, nullptr);
    const QString masterEqMessage = QStringLiteral("Please enabled \"Master Equalizer\", to gain access to the Master EQ.");
    const QString vocalMessage = QStringLiteral("Please enabled \"Vocal Harmony\", to gain access to the Vocal Harmony.");

    // Opened with both off, switched on since: still the messages.
    p.ctx->settings.YamahaMasterEQ = false;
    p.ctx->settings.YamahaVocalHarmony = false;
    ASSERT_TRUE(p.form->OpenChosenFile(delayPanelSong()));
    p.ctx->settings.YamahaMasterEQ = true;
    p.ctx->settings.YamahaVocalHarmony = true;
    panel->Btn_YamahaDSP1Click(kYamahaMasterEqTag);
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_EQ(p.messages.last(), masterEqMessage);
    panel->Btn_YamahaVocalClick(false);
    EXPECT_EQ(p.messages.last(), vocalMessage);

    // Opened with both on, switched off since: the windows open.
    ASSERT_TRUE(p.form->OpenChosenFile(delayPanelSong()));
    p.ctx->settings.YamahaMasterEQ = false;
    p.ctx->settings.YamahaVocalHarmony = false;
    p.messages.clear();
    panel->Btn_YamahaDSP1Click(kYamahaMasterEqTag);
    panel->Btn_YamahaVocalClick(false);
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('\n').toStdString();
    using effectfake::editor;
    EXPECT_TRUE(editor(*p.ctx->effectWindows, EffectModelId::Tyros4, EffectWindowKind::MasterEQ)->Shown);
    EXPECT_TRUE(editor(*p.ctx->effectWindows, EffectModelId::Tyros4, EffectWindowKind::VocalHarmony)->Shown);
    p.form->EffectWindowFactory = nullptr;
}

// A Genos insertion block of a strip moved onto an empty channel goes into
// that channel's block: its button lights with the effect's name and the
// strip's part, the old block's button goes off.
TEST(SoundNamesDelayPanel, MovedGenosBlockLightsTheButtonOfItsNewBlock)
{
    ASSERT_FALSE(soundtest::corpusSongs().isEmpty());
    std::deque<TypMidiEvent> templates;  // outlives the program, which points at them
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
    ASSERT_TRUE(p.form->OpenChosenFile(delayPanelSong()));
    Song& song = p.ctx->doc.song();
    ASSERT_TRUE(song.MidiData[2].Active);   // strip 3 on channel 3
    ASSERT_FALSE(song.MidiData[7].Active);  // channel 8 is free
    auto make = [&templates](int block, int address, std::initializer_list<int> value, bool on) {
        QByteArray meta = testutil::bytes({0x43, 0x10, 0x4C, 0x03, block, address});
        for (int v : value) meta.append(char(v));
        return testutil::sysexEvent(templates, meta + testutil::bytes({0xF7}), on);
    };
    ModelEffectRecords& rec = p.ctx->effects.of(EffectModelId::Genos);
    for (int i = 1; i <= 16; ++i) rec.DSP[size_t(i)].PartNumber = make(i, 0x0C, {i == 5 ? 2 : 127}, i == 5);
    rec.DSP[5].FxType = make(5, 0x00, {98, 3}, true);
    rec.DSP[8].FxType = make(8, 0x00, {64, 0}, false);
    rec.DSP[5].MSB = 98;
    rec.DSP[5].LSB = 3;
    rec.DSP[5].Name = QStringLiteral("Amp Sim");
    auto* panel = p.form->findChild<TEffectPanel*>(QStringLiteral("EffectPanel"));
    ASSERT_NE(panel, nullptr);
    panel->GenosButtons[4]->setState(QStringLiteral("Button on"));

    p.form->RedirectStripChannel(2, 7);
    EXPECT_EQ(song.MidiData[2].MidiChannel, 7);
    EXPECT_EQ(panel->GenosButtons[7]->State(), QStringLiteral("Button on"));
    EXPECT_TRUE(panel->GenosButtons[7]->toolTip().startsWith(QLatin1String("Amp Sim\nCh 8 - ")))
        << panel->GenosButtons[7]->toolTip().toStdString();
    EXPECT_EQ(panel->GenosButtons[4]->State(), QStringLiteral("Button off"));
    rec = ModelEffectRecords{};
}
