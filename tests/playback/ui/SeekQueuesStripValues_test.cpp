// What PLAY sends first after the song position was moved by the position
// bar (its press, drag and release in the window) or by a command that sets
// the bar (a level meter's double click, a sound browser's "< >"). Once the
// song has been played from its start: the values the strips show that a
// switched-on event of the song carries, so that the keyboard plays the
// sound and level the strips read even where the strip showed them before
// the seek. Before that (from the open on): every value the strips show,
// the defaults the load added switched off included, since the keyboard
// still holds what the song before left there. The program plays into a
// recording port (held open while stopped, so the faders go out at once) or,
// in the Jack suite, into a real JACK port.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/SongDocument.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/StartSends.h"
#include "playback/ui/TransportControls.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"

#include "support/JackMainWindow.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/WindowTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace vlx;
using namespace testutil;

// Named: the tests of this folder build as one unit.
namespace seekvalues {

using Bytes = std::vector<QByteArray>;
using playertest::msg;

// 120 beats a minute, 480 ticks a beat (a beat: 500 ms), 40 s long.
// Channel 1 from the start: bank 0/0, program 5, volume 90, modulation 64,
// a note a beat (no count-in: the pitches vary); at 22 s volume 70 and modulation 30.
// Channel 2 has no event before 20 s; then bank 0/0, program 24, volume 40,
// pan 20 and modulation 50, and a note a beat from 20.25 s on.
QByteArray laterChannelSong()
{
    QByteArray one = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 5}) + ev(0, {0xB0, 7, 90}) +
                     ev(0, {0xB0, 1, 64});
    for (int beat = 0; beat < 80; ++beat) {
        uint32_t gap = beat == 0 ? 0 : 240;
        if (beat == 44) {
            one += ev(gap, {0xB0, 7, 70}) + ev(0, {0xB0, 1, 30});
            gap = 0;
        }
        one += ev(gap, {0x90, 60 + beat % 5, 90}) + ev(240, {0x80, 60 + beat % 5, 0});
    }
    QByteArray two = ev(19200, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, 24}) + ev(0, {0xB1, 7, 40}) +
                     ev(0, {0xB1, 10, 20}) + ev(0, {0xB1, 1, 50});
    for (int beat = 0; beat < 39; ++beat)
        two += ev(240, {0x91, 64 + beat % 3, 90}) + ev(240, {0x81, 64 + beat % 3, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(one + eot()) +
           chunk(two + eot());
}

std::string hex(const Bytes& list)
{
    std::string s;
    for (const QByteArray& b : list) s += b.toHex(' ').toStdString() + " | ";
    return s;
}

using playertest::onChannel;

// The bar pressed on its thumb, dragged pixel by pixel until it reaches
// `ms` (or the first value past it) and let go there; `beforeRelease` runs
// just before the release.
void dragBar(TCustomTrackBar* bar, int32_t ms, const std::function<void()>& beforeRelease = {},
             Qt::MouseButton button = Qt::LeftButton)
{
    QPoint at = bar->ThumbRect().center().toPoint();
    QTest::mousePress(bar, button, {}, at);
    while (bar->Value() < ms && at.x() < bar->width()) {
        at.rx() += 1;
        QTest::mouseMove(bar, at);
    }
    while (bar->Value() > ms + 200 && at.x() > 0) {
        at.rx() -= 1;
        QTest::mouseMove(bar, at);
    }
    if (beforeRelease) beforeRelease();
    QTest::mouseRelease(bar, button, {}, at);
}

// Channel 1 from the start: bank 0/0, program 5, volume 90 and a note a
// beat (no pan, expression, sound controllers, effect sends or modulation);
// volume 70 at 22 s. Channel 2 from 20 s: program 24 and a note a beat from
// 20.25 s. 120 beats a minute, 480 ticks a beat, 40 s long.
QByteArray songWithoutEffects()
{
    QByteArray one = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 5}) + ev(0, {0xB0, 7, 90});
    for (int beat = 0; beat < 80; ++beat) {
        uint32_t gap = beat == 0 ? 0 : 240;
        if (beat == 44) {
            one += ev(gap, {0xB0, 7, 70});
            gap = 0;
        }
        one += ev(gap, {0x90, 60 + beat % 5, 90}) + ev(240, {0x80, 60 + beat % 5, 0});
    }
    QByteArray two = ev(19200, {0xC1, 24});
    for (int beat = 0; beat < 39; ++beat)
        two += ev(240, {0x91, 64 + beat % 3, 90}) + ev(240, {0x81, 64 + beat % 3, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(one + eot()) +
           chunk(two + eot());
}

struct SeekProgram : windowtest::Program {
    TTransportControls& t() { return *form->Transport; }
    TCustomTrackBar* bar() { return form->Sliders.TrackBar; }
    bool open(int code, const QByteArray& song = laterChannelSong(), const char* name = "song.mid")
    {
        ctx->MidiRouting[0].InstrumValue = uint8_t(code);
        return form->OpenChosenFile(apptest::writeFile(dir.path() + "/" + name, song));
    }
    // PLAY: what goes out at once, before the song's events; then STOP.
    Bytes startSends() { return playertest::StartSends(t(), rec); }
    // The sound window on `strip` and its GM-ordered browser.
    TGmOrderedPatches* browser(int strip)
    {
        auto* sounds = qobject_cast<TPatchesForm*>(form->ensureWindow(QStringLiteral("TPatchesForm")));
        if (!sounds) return nullptr;
        sounds->L_Patch00DblClick(strip);
        return sounds->browserWindow(ctx->MidiRouting[0].InstrumValue);
    }
    // PLAY with the bar at the song start, STOP, and STOP again (back to the
    // start with the first values): the song has been played from its start.
    void playFromStart()
    {
        ASSERT_EQ(bar()->Value(), 0);
        startSends();
        t().StopButtonClick();
        ASSERT_EQ(t().player().TimePosition, 0);
    }
};

TEST(SeekQueuesStripValues, TheNextStartSendsWhatTheStripsShow)
{
    const Bytes two = {msg({0xC1, 24, 0}), msg({0xB1, 1, 50}), msg({0xB1, 7, 40}), msg({0xB1, 10, 20})};
    struct Case {
        const char* what;
        int code;
        // Moves the song position; sets `start` where the seek itself restarts playback.
        std::function<void(SeekProgram&, std::optional<Bytes>& start)> seek;
        Bytes channel1, channel2;  // what the start sends on each
    };
    const Case cases[] = {
        // The strips read channel 2's first values from the open on; the
        // song's own events carry them, its load-made reverb 40, chorus and
        // the others are switched off, and so is the bank pair the GM query
        // switched off. Modulation goes where the song carries it, as the
        // rest: the keyboard holds channel 2's reset value, not its 50.
        {"a drag past channel 2's first values", 0,
         [](SeekProgram& p, std::optional<Bytes>&) { dragBar(p.bar(), 25000); },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 30}), msg({0xB0, 7, 70})}, two},
        // The press stops playback, the release plays on with them.
        {"the same while playing", 0,
         [](SeekProgram& p, std::optional<Bytes>& start) {
             p.t().PlayButtonClick();
             dragBar(p.bar(), 25000, [&] { p.rec.clear(); });
             ASSERT_EQ(p.t().player().State, stPlaying);
             start.emplace();
             for (const playertest::Sent& s : p.rec.take())
                 if (!s.Due) start->push_back(s.Bytes);
             p.t().StopButtonClick();
         },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 30}), msg({0xB0, 7, 70})}, two},
        // The middle button drags the bar as well.
        {"a middle-button drag", 0,
         [](SeekProgram& p, std::optional<Bytes>&) {
             dragBar(p.bar(), 25000, {}, Qt::MiddleButton);
             ASSERT_GE(p.bar()->Value(), 25000);
         },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 30}), msg({0xB0, 7, 70})}, two},
        // Tyros 5 keeps the song's bank selects switched on: they go with the program.
        {"a drag on Tyros 5", 74,
         [](SeekProgram& p, std::optional<Bytes>&) { dragBar(p.bar(), 25000); },
         {msg({0xB0, 0, 0}), msg({0xB0, 32, 0}), msg({0xC0, 5, 0}), msg({0xB0, 1, 30}), msg({0xB0, 7, 70})},
         {msg({0xB1, 0, 0}), msg({0xB1, 32, 0}), msg({0xC1, 24, 0}), msg({0xB1, 1, 50}), msg({0xB1, 7, 40}),
          msg({0xB1, 10, 20})}},
        // After a rewind the strips read the first values again: volume 90
        // and modulation 64 go out although the keyboard last got 70 and 30.
        // Channel 2's first values come after 10 s: the keyboard, which got
        // them at the start before, gets the reset's back, as a play from
        // the song start leaves it there (its bank pair is switched off).
        {"a rewind, then a drag", 0,
         [](SeekProgram& p, std::optional<Bytes>&) {
             dragBar(p.bar(), 25000);
             p.startSends();
             p.t().StopButtonClick();  // stopped: back to the start
             ASSERT_EQ(p.ctx->song.MidiData[0].CtrlArray[7].CtrlValue, 90);
             dragBar(p.bar(), 10000);
         },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 64}), msg({0xB0, 7, 90})},
         {msg({0xC1, 0, 0}), msg({0xB1, 1, 0}), msg({0xB1, 7, 100}), msg({0xB1, 10, 64})}},
        // The fader went out at once; it is the song's value now.
        {"a fader moved before the press", 0,
         [](SeekProgram& p, std::optional<Bytes>&) {
             p.form->Mixer->VolumeMouseDown(1, Qt::LeftButton);
             p.rec.clear();
             p.form->Sliders.TB_Volume[1]->setValue(55);
             ASSERT_EQ(p.rec.bytes(), Bytes{msg({0xB1, 7, 55})});
             dragBar(p.bar(), 25000);
         },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 30}), msg({0xB0, 7, 70})},
         {msg({0xC1, 24, 0}), msg({0xB1, 1, 50}), msg({0xB1, 7, 55}), msg({0xB1, 10, 20})}},
        // The sound window shows strip 2 and has chosen nothing: the strip
        // goes as every other.
        {"the sound window on strip 2, nothing chosen", 0,
         [](SeekProgram& p, std::optional<Bytes>&) {
             ASSERT_NE(p.browser(1), nullptr);
             dragBar(p.bar(), 25000);
         },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 30}), msg({0xB0, 7, 70})}, two},
        // A value that is gone by the release takes back what was queued for it.
        {"a value gone between the press and the release", 0,
         [](SeekProgram& p, std::optional<Bytes>&) {
             dragBar(p.bar(), 25000);  // queues pan 20
             PtrMidiEvent pan = p.ctx->song.MidiData[1].CtrlArray[10].CtrlEvent;
             ASSERT_NE(pan, nullptr);
             TCustomTrackBar* b = p.bar();
             QPoint at = b->ThumbRect().center().toPoint();
             QTest::mousePress(b, Qt::LeftButton, {}, at);
             DeleteEvents(p.ctx->doc, 2, {pan});
             ASSERT_EQ(p.ctx->song.MidiData[1].CtrlArray[10].CtrlValue, 255);
             at.rx() += 3;
             QTest::mouseMove(b, at);
             QTest::mouseRelease(b, Qt::LeftButton, {}, at);
         },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 30}), msg({0xB0, 7, 70})},
         {msg({0xC1, 24, 0}), msg({0xB1, 1, 50}), msg({0xB1, 7, 40})}},
        // Strip 2's meter: to its first note at 20.25 s, before the change at 22 s.
        {"a double click on strip 2's meter", 0,
         [](SeekProgram& p, std::optional<Bytes>&) {
             QTest::mouseDClick(p.form->Mixer->Vol1Gauge[1], Qt::LeftButton);
             ASSERT_EQ(p.bar()->Value(), 20250);
         },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 64}), msg({0xB0, 7, 90})}, two},
        // The key editor's time line, clicked at 23.5 s while stopped.
        {"a click on the key editor's time line", 0,
         [](SeekProgram& p, std::optional<Bytes>&) {
             p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
             auto* ke = qobject_cast<TKeyEditorForm*>(p.form->window(QStringLiteral("TKeyEditorForm")));
             ASSERT_NE(ke, nullptr);
             ke->HorizScrollBar->setValue(11);  // 23.5 s in view
             const int x = ke->View.SongPosToPix(22560, 480);
             ASSERT_GT(x, 0);
             ASSERT_LT(x, ke->TimeLine->width());
             QTest::mousePress(ke->TimeLine, Qt::LeftButton, {}, QPoint(x, 10));
             QTest::mouseRelease(ke->TimeLine, Qt::LeftButton, {}, QPoint(x, 10));
             ASSERT_GT(p.bar()->Value(), 23000);
         },
         {msg({0xC0, 5, 0}), msg({0xB0, 1, 30}), msg({0xB0, 7, 70})}, two},
        // A sound tried in strip 2's browser and not confirmed stays (the
        // GEM browser writes only at OK); its "< >" moves to strip 2's first note.
        {"a browser's go-to-first-note after a sound tried", 13,
         [](SeekProgram& p, std::optional<Bytes>&) {
             TGmOrderedPatches* b = p.browser(1);
             ASSERT_NE(b, nullptr);
             ASSERT_NE(b->Btn_GoToFirstNote, nullptr);
             p.rec.clear();
             soundtest::clickRow(b->LB_Categories, 1);
             soundtest::clickRow(b->LB_CapitalTones, 2);
             ASSERT_FALSE(onChannel(p.rec.bytes(), 1).empty());
             ASSERT_EQ(p.ctx->song.MidiData[1].Patch, 24);
             QTest::mousePress(b->Btn_GoToFirstNote, Qt::LeftButton, {}, QPoint(4, 4));
             ASSERT_EQ(p.bar()->Value(), 20250);
         },
         // channel 1: the GEM query keeps its bank MSB and switches its LSB off
         {msg({0xB0, 0, 0}), msg({0xC0, 5, 0}), msg({0xB0, 1, 64}), msg({0xB0, 7, 90})},
         {msg({0xB1, 1, 50}), msg({0xB1, 7, 40}), msg({0xB1, 10, 20})}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SeekProgram p;
        ASSERT_TRUE(p.open(k.code)) << p.messages.join(" | ").toStdString();
        // These rows hold once the song has been played from its start; the
        // table below takes the seeks before that.
        p.playFromStart();
        if (HasFatalFailure()) return;
        std::optional<Bytes> resumed;
        k.seek(p, resumed);
        if (HasFatalFailure()) return;
        const Bytes start = resumed ? *resumed : p.startSends();
        EXPECT_EQ(onChannel(start, 1), k.channel2) << hex(start);
        EXPECT_EQ(onChannel(start, 0), k.channel1) << hex(start);
    }
}

// From the open until the song has been played from its start, a seek that
// saves the strips' values hands the next start every value the strips
// show, as a wind does, modulation with them: the keyboard has had neither
// the song's start nor its reset. A PLAY from the song's start ends that.
TEST(SeekQueuesStripValues, BeforeAPlayFromTheStartTheNextStartSendsEveryValueTheStripsShow)
{
    // Strip 1 as the strips show it: the song's bank, program and volume,
    // the load's defaults for the rest, modulation first as it goes out.
    auto everyValue = [](int volume) {
        Bytes b = {msg({0xB0, 0, 0}), msg({0xB0, 32, 0}), msg({0xC0, 5, 0}), msg({0xB0, 1, 0})};
        for (const auto& [c, v] : {std::pair{7, volume}, {10, 64}, {11, 127}, {71, 64}, {72, 64}, {73, 64}, {74, 64},
                                   {91, 40}, {93, 0}, {94, 0}})
            b.push_back(msg({0xB0, c, v}));
        return b;
    };
    // What the song's switched-on events carry at 25 s (the GM query
    // switched the bank pair off), as after a play from the start.
    const Bytes carried = {msg({0xC0, 5, 0}), msg({0xB0, 7, 70})};
    struct Case {
        const char* what;
        std::function<void(SeekProgram&)> seek;
        Bytes channel1;
    };
    const Case cases[] = {
        {"a drag after the open", [](SeekProgram& p) { dragBar(p.bar(), 25000); }, everyValue(70)},
        {"a middle-button drag after the open",
         [](SeekProgram& p) {
             dragBar(p.bar(), 25000, {}, Qt::MiddleButton);
             ASSERT_GE(p.bar()->Value(), 25000);
         },
         everyValue(70)},
        // Strip 2's meter moves the song to its first note, before the change at 22 s.
        {"a double click on strip 2's meter after the open",
         [](SeekProgram& p) {
             QTest::mouseDClick(p.form->Mixer->Vol1Gauge[1], Qt::LeftButton);
             ASSERT_EQ(p.bar()->Value(), 20250);
         },
         everyValue(90)},
        // A start in the middle sends neither the song's start nor its reset,
        // and the return to the start plays nothing.
        {"a PLAY from the middle, STOP, the return to the start, a drag",
         [](SeekProgram& p) {
             dragBar(p.bar(), 10000);
             p.startSends();
             p.t().StopButtonClick();
             ASSERT_EQ(p.bar()->Value(), 0);
             dragBar(p.bar(), 25000);
         },
         everyValue(70)},
        {"a PLAY from the start, STOP, a drag",
         [](SeekProgram& p) {
             p.playFromStart();
             dragBar(p.bar(), 25000);
         },
         carried},
        // Another song opened after the first was played from its start.
        {"a second song opened, a drag",
         [](SeekProgram& p) {
             p.playFromStart();
             ASSERT_TRUE(p.open(0, songWithoutEffects(), "second.mid"));
             dragBar(p.bar(), 25000);
         },
         everyValue(70)},
        // >> held to 25 s: the same.
        {"a held >> after the open",
         [](SeekProgram& p) {
             QTest::mousePress(p.t().ForwButton, Qt::LeftButton);
             ASSERT_TRUE(p.t().TransportTimer.isActive());
             while (p.bar()->Value() < 25000) p.t().TransportTimerTimer();
             QTest::mouseRelease(p.t().ForwButton, Qt::LeftButton);
         },
         everyValue(70)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SeekProgram p;
        ASSERT_TRUE(p.open(0, songWithoutEffects())) << p.messages.join(" | ").toStdString();
        k.seek(p);
        if (HasFatalFailure()) return;
        const Bytes start = p.startSends();
        EXPECT_EQ(onChannel(start, 0), k.channel1) << hex(start);
    }
}

// What a JACK port `synth` receives on channel `ch` (0..15) after a PLAY
// until that channel's first note, Local Control aside; false when no note
// came within 15 s. Stops playback afterwards.
bool beforeFirstNote(TTransportControls& t, TMidiInput& synth, int ch, Bytes& before)
{
    t.PlayButtonClick();
    EXPECT_EQ(t.player().State, stPlaying);
    bool noteSeen = false;
    const bool heard = QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain()) {
            if (noteSeen || (e.MidiMessage & 0x0F) != ch || e.MidiMessage >= 0xF0) continue;
            if ((e.MidiMessage & 0xF0) == 0x90 && e.Data2 > 0) noteSeen = true;
            else if ((e.MidiMessage & 0xF0) == 0xB0 && e.Data1 == 122) continue;  // Local Control, where set
            else if ((e.MidiMessage & 0xF0) == 0xC0) before.push_back(msg({int(e.MidiMessage), e.Data1}));
            else before.push_back(msg({int(e.MidiMessage), e.Data1, e.Data2}));
        }
        return noteSeen;
    }, 15000);
    t.StopButtonClick();
    return heard;
}

// PLAY from the song's start and STOP, until the port has every message the
// stop sent (its last: All Notes Off on channel 16); then STOP again, back
// to the start.
void playFromStartThroughJack(TTransportControls& t, TMidiInput& synth)
{
    ASSERT_EQ(t.player().TimePosition, 0);
    t.PlayButtonClick();
    ASSERT_EQ(t.player().State, stPlaying);
    t.StopButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain())
            if (e.MidiMessage == 0xBF && e.Data1 == 123) return true;
        return false;
    }, 15000));
    t.StopButtonClick();
}

// Through a real JACK port on Tyros 5: the song opened and played from its
// start, the bar dragged past channel 2's first values, PLAY: channel 2 gets
// its bank, program, the modulation the song carries there (50 from 20 s),
// volume and pan before its first note, and no reverb or chorus.
TEST(SeekQueuesStripValuesJack, ChannelTwosSoundBeforeItsFirstNote)
{
    VLX_REQUIRE_JACK();
    jacktest::JackMainWindow jw;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(jw, "vlxseek", 74, "Yamaha Tyros 5"));
    TMidiInput& synth = *jw.synth;
    TMainForm& form = *jw.form;
    TTransportControls& t = *form.Transport;
    ASSERT_TRUE(form.OpenChosenFile(apptest::writeFile(jw.dir.path() + "/song.mid", laterChannelSong())));
    ASSERT_NO_FATAL_FAILURE(playFromStartThroughJack(t, synth));
    dragBar(form.Sliders.TrackBar, 25000);
    ASSERT_GE(form.Sliders.TrackBar->Value(), 25000);
    synth.Drain();

    Bytes before;  // channel 2 before its first note
    ASSERT_TRUE(beforeFirstNote(t, synth, 1, before));
    const Bytes expected = {msg({0xB1, 0, 0}), msg({0xB1, 32, 0}), msg({0xC1, 24}), msg({0xB1, 1, 50}),
                            msg({0xB1, 7, 40}), msg({0xB1, 10, 20})};
    EXPECT_EQ(before, expected) << hex(before);
    jw.form.reset();
}

// Through a real JACK port on the Pa4X: song T, which ends channel 1 on
// expression 0 and pan 100, played to its end; File > Open song S, which
// sets neither; the bar dragged to 25 s; PLAY: channel 1 gets expression 127
// and pan 64, as its strip shows them, before its first note.
TEST(SeekQueuesStripValuesJack, AfterAnOpenTheFirstStartMidSongGivesTheDefaultsTheStripsShow)
{
    VLX_REQUIRE_JACK();
    jacktest::JackMainWindow jw;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(jw, "vlxfirst", 82, "Korg Pa4X Musikant"));
    TMidiInput& synth = *jw.synth;
    TMainForm& form = *jw.form;
    TTransportControls& t = *form.Transport;
    // T: one beat of a note, after expression 0 and pan 100.
    const QByteArray songT =
        header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) +
        chunk(ev(0, {0xC0, 0}) + ev(0, {0xB0, 11, 0}) + ev(0, {0xB0, 10, 100}) + ev(0, {0x90, 60, 90}) +
              ev(480, {0x80, 60, 0}) + eot());
    ASSERT_TRUE(form.OpenChosenFile(apptest::writeFile(jw.dir.path() + "/t.mid", songT)));
    QSignalSpy ended(&t, &TTransportControls::songEnded);
    t.PlayButtonClick();
    ASSERT_EQ(t.player().State, stPlaying);
    bool expressionOff = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain())
            if (e.MidiMessage == 0xB0 && e.Data1 == 11 && e.Data2 == 0) expressionOff = true;
        return !ended.isEmpty() && expressionOff;
    }, 15000));

    ASSERT_TRUE(form.OpenChosenFile(apptest::writeFile(jw.dir.path() + "/s.mid", songWithoutEffects())));
    dragBar(form.Sliders.TrackBar, 25000);
    ASSERT_GE(form.Sliders.TrackBar->Value(), 25000);
    synth.Drain();
    Bytes before;  // channel 1 before its first note
    ASSERT_TRUE(beforeFirstNote(t, synth, 0, before));
    auto has = [&](const QByteArray& m) { return std::find(before.begin(), before.end(), m) != before.end(); };
    EXPECT_TRUE(has(msg({0xB0, 11, 127}))) << hex(before);
    EXPECT_TRUE(has(msg({0xB0, 10, 64}))) << hex(before);
    jw.form.reset();
}

// Through a real JACK port on the Pa4X: strip 2's browser opened at the
// start (on the sound the strip shows from the open on), nothing chosen, its
// "< >" to the strip's first note at 20.25 s, PLAY: channel 2 gets the bank
// and program the strip and the browser name before its first note.
TEST(SeekQueuesStripValuesJack, ABrowserThatChoseNothingLeavesItsStripsSoundToTheStart)
{
    VLX_REQUIRE_JACK();
    jacktest::JackMainWindow jw;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(jw, "vlxvisit", 82, "Korg Pa4X Musikant"));
    TMidiInput& synth = *jw.synth;
    TMainForm& form = *jw.form;
    TTransportControls& t = *form.Transport;
    ASSERT_TRUE(form.OpenChosenFile(apptest::writeFile(jw.dir.path() + "/song.mid", laterChannelSong())));
    auto* sounds = qobject_cast<TPatchesForm*>(form.ensureWindow(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    form.Mixer->VolumeMouseDown(1, Qt::RightButton);
    BrowserWindowFrame* w = sounds->windowOf(82);
    ASSERT_TRUE(w && w->isVisible() && w->Btn_GoToFirstNote);
    ASSERT_EQ(sounds->DisplayedMidiIndex(), 1);
    synth.Drain();
    QTest::mousePress(w->Btn_GoToFirstNote, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(w->Btn_GoToFirstNote, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(form.Sliders.TrackBar->Value(), 20250);

    Bytes before;  // channel 2 before its first note
    ASSERT_TRUE(beforeFirstNote(t, synth, 1, before));
    Bytes sound;
    for (const QByteArray& m : before)
        if (uint8_t(m[0]) == 0xC1 || (m.size() > 1 && (m[1] == 0 || m[1] == 32))) sound.push_back(m);
    const Bytes expected = {msg({0xB1, 0, 0x79}), msg({0xB1, 32, 0}), msg({0xC1, 24})};
    EXPECT_EQ(sound, expected) << hex(before);
    jw.form.reset();
}

}  // namespace seekvalues
