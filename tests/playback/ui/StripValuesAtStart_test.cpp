// What PLAY sends first, before the song's own events: the values the strips
// hold for the next start. After a wind or a copy track the strips hold their
// values for the start; a strip control moved afterwards while its port is
// held open goes out at once and the start sends that value too, never the
// one held before. A song opened holds nothing for the start of the song
// before it. The program plays into a recording port (the port opens, so it
// is held open while stopped) or, in the Jack suite, into a real JACK port.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/StartSends.h"
#include "playback/ui/TransportControls.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"
#include "tools/ui/CopyTrackForm.h"

#include "support/JackMainWindow.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/WindowTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vlx;
using namespace testutil;

namespace {

using Bytes = std::vector<QByteArray>;

// A format-1 song at 120 beats a minute, 480 ticks a beat (a beat: 500 ms):
// one note a beat on `channel` (0..15) for `beats` beats, with bank 0/0,
// program `program`, and the controllers `first` at the start and `later`
// at beat 4 (2 s). Controller lists: {number, value} pairs.
QByteArray valuesSong(int channel, int program, const std::vector<std::pair<int, int>>& first,
                      const std::vector<std::pair<int, int>>& later, int beats = 16)
{
    const int cc = 0xB0 | channel;
    QByteArray t = ev(0, {cc, 0, 0}) + ev(0, {cc, 32, 0}) + ev(0, {0xC0 | channel, program});
    for (const auto& [c, v] : first) t += ev(0, {cc, c, v});
    for (int beat = 0; beat < beats; ++beat) {
        uint32_t gap = beat == 0 ? 0 : 240;
        if (beat == 4)
            for (const auto& [c, v] : later) {
                t += ev(gap, {cc, c, v});
                gap = 0;
            }
        t += ev(gap, {0x90 | channel, 60, 90}) + ev(240, {0x80 | channel, 60, 0});
    }
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(t + eot());
}

// Channel 9 with volume 100, pan 64, expression 127 and reverb 40 at the
// start, and 80, 30, 90 and 70 from 2 s on.
QByteArray laterValuesOnChannel9()
{
    return valuesSong(8, 5, {{7, 100}, {10, 64}, {11, 127}, {91, 40}}, {{7, 80}, {10, 30}, {11, 90}, {91, 70}});
}

// The song before: channels 8 and 9 with bank, program and volume changing
// at 2 s, and drums on channel 10.
QByteArray songBefore()
{
    auto part = [](int ch, int program) {
        const int cc = 0xB0 | ch;
        QByteArray t = ev(0, {cc, 0, 0}) + ev(0, {cc, 32, 0}) + ev(0, {0xC0 | ch, program}) + ev(0, {cc, 7, 100});
        for (int beat = 0; beat < 16; ++beat) {
            uint32_t gap = beat == 0 ? 0 : 240;
            if (beat == 4) {
                t += ev(gap, {cc, 0, 8}) + ev(0, {cc, 32, 0}) + ev(0, {0xC0 | ch, program + 1}) + ev(0, {cc, 7, 80});
                gap = 0;
            }
            t += ev(gap, {0x90 | ch, 60, 90}) + ev(240, {0x80 | ch, 60, 0});
        }
        return chunk(t + eot());
    };
    QByteArray drums = ev(0, {0xC9, 0}) + ev(0, {0xB9, 7, 100});
    for (int beat = 0; beat < 16; ++beat) drums += ev(beat == 0 ? 0 : 240, {0x99, 36, 90}) + ev(240, {0x89, 36, 0});
    return header(1, 4, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + part(7, 10) + part(8, 20) +
           chunk(drums + eot());
}

// The song after: channels 15 and 16 only.
QByteArray songOnChannels15And16()
{
    auto part = [](int ch) {
        QByteArray t = ev(0, {0xC0 | ch, 0}) + ev(0, {0xB0 | ch, 7, 100});
        for (int beat = 0; beat < 8; ++beat) t += ev(beat == 0 ? 0 : 240, {0x90 | ch, 64, 90}) + ev(240, {0x80 | ch, 64, 0});
        return chunk(t + eot());
    };
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + part(14) + part(15);
}

std::string hex(const Bytes& list)
{
    std::string s;
    for (const QByteArray& b : list) s += b.toHex(' ').toStdString() + " | ";
    return s;
}

// The values of controller `c` among `sent` on channel `ch` (0..15), in order.
std::vector<int> controllerValues(const Bytes& sent, int ch, int c)
{
    std::vector<int> v;
    for (const QByteArray& b : sent)
        if (b.size() == 3 && uint8_t(b[0]) == (0xB0 | ch) && uint8_t(b[1]) == c) v.push_back(uint8_t(b[2]));
    return v;
}

bool contains(const Bytes& sent, const QByteArray& m) { return std::find(sent.begin(), sent.end(), m) != sent.end(); }

using playertest::onChannel;

struct StartProgram : windowtest::Program {
    TTransportControls& t() { return *form->Transport; }
    bool open(const QString& name, const QByteArray& song)
    {
        return form->OpenChosenFile(apptest::writeFile(dir.path() + "/" + name, song));
    }
    // >> held for `steps` winding steps (300 ms each), then let go.
    void windForward(int steps)
    {
        t().WindPress(1);
        for (int i = 0; i < steps; ++i) t().TransportTimerTimer();
        t().WindRelease(1);
    }
    // The mixer control of controller `c` of the active strip; the volume
    // fader of `strip` for controller 7.
    TCustomTrackBar* slider(int strip, int c)
    {
        switch (c) {
        case 7: return form->Sliders.TB_Volume[size_t(strip)];
        case 10: return form->Sliders.TB_Panorama;
        case 11: return form->Sliders.TB_Expression;
        case 91: return form->Sliders.TB_Reverb;
        default: return nullptr;
        }
    }
    // PLAY: what goes out at once, before the song's events; then STOP.
    Bytes startSends() { return playertest::StartSends(t(), rec); }
    void copyTrack(int from, const QString& to)
    {
        modal = [from, to](QDialog& d) {
            auto* c = qobject_cast<TCopyTrackForm*>(&d);
            if (!c) return;
            const int i = c->CB_SourceMidiChannel->findText(QString::number(from + 1) + QStringLiteral(" - "),
                                                            Qt::MatchStartsWith);
            windowtest::choose(c->CB_SourceMidiChannel, c->CB_SourceMidiChannel->itemText(i));
            windowtest::choose(c->CB_DestMidiChannel, to);
            c->Btn_OkClick();
        };
        form->EditMenu->Item(EditTool::TrackCopy)->trigger();
        modal = [](QDialog&) {};
    }
};

using playertest::msg;

}  // namespace

TEST(StripValuesAtStart, AControlMovedLiveAfterAWindIsWhatTheStartSends)
{
    struct Case {
        const char* what;
        int controller;
        std::vector<int> moves;
        int windValue;  // what the wind left for the start
    };
    const Case cases[] = {
        {"volume fader", 7, {41}, 80},
        {"volume fader moved twice", 7, {30, 41}, 80},
        {"pan", 10, {20}, 30},
        {"expression", 11, {50}, 90},
        {"reverb send", 91, {15}, 70},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StartProgram p;
        ASSERT_TRUE(p.open("later.mid", laterValuesOnChannel9()));
        p.windForward(8);  // to 2.4 s, past the changes at 2 s
        ASSERT_EQ(p.form->Sliders.TrackBar->Value(), 2400);
        p.form->Mixer->VolumeMouseDown(8, Qt::LeftButton);  // strip 9 becomes the active strip
        ASSERT_EQ(p.ctx->mixer.ActiveMidiIndex, 8);
        TCustomTrackBar* s = p.slider(8, k.controller);
        ASSERT_TRUE(s);
        // The sliders follow the wind on the window's slider timer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s->Value() == k.windValue; }, 5000)) << s->Value();

        // The port is held open: every move goes out at once.
        p.rec.clear();
        Bytes live;
        for (int v : k.moves) {
            s->setValue(v);
            live.push_back(msg({0xB8, k.controller, v}));
        }
        EXPECT_EQ(p.rec.bytes(), live) << hex(p.rec.bytes());

        const Bytes start = p.startSends();
        EXPECT_EQ(controllerValues(start, 8, k.controller), std::vector<int>{k.moves.back()}) << hex(start);
        // The wind's other values still go out with it.
        EXPECT_TRUE(contains(start, msg({0xC8, 5, 0}))) << hex(start);
        if (k.controller != 10) EXPECT_EQ(controllerValues(start, 8, 10), std::vector<int>{30}) << hex(start);
    }
}

TEST(StripValuesAtStart, TheCopysFaderMovedLiveIsWhatTheStartSends)
{
    StartProgram p;
    ASSERT_TRUE(p.open("one.mid", valuesSong(0, 5, {{7, 100}, {10, 64}}, {})));
    p.copyTrack(0, QStringLiteral("9"));
    ASSERT_TRUE(p.ctx->song.MidiData[8].Active) << p.messages.join(" | ").toStdString();
    p.form->Mixer->VolumeMouseDown(8, Qt::LeftButton);
    p.rec.clear();
    p.form->Sliders.TB_Volume[8]->setValue(41);
    EXPECT_EQ(p.rec.bytes(), Bytes{msg({0xB8, 7, 41})});

    const Bytes start = p.startSends();
    EXPECT_EQ(controllerValues(start, 8, 7), std::vector<int>{41}) << hex(start);
    // The copy's sound and pan still go out first.
    EXPECT_TRUE(contains(start, msg({0xC8, 5, 0}))) << hex(start);
    EXPECT_EQ(controllerValues(start, 8, 10), std::vector<int>{64}) << hex(start);
}

TEST(StripValuesAtStart, ASoundChosenLiveAfterAWindIsWhatTheStartSends)
{
    StartProgram p;
    ASSERT_TRUE(p.open("later.mid", laterValuesOnChannel9()));
    p.windForward(8);
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->L_Patch00DblClick(8);
    TGmOrderedPatches* b = sounds->browserWindow(p.ctx->MidiRouting[0].InstrumValue);
    ASSERT_NE(b, nullptr);
    p.rec.clear();
    soundtest::clickRow(b->LB_Categories, 20 / 8);
    soundtest::clickRow(b->LB_CapitalTones, 20 % 8);
    EXPECT_TRUE(contains(p.rec.bytes(), msg({0xC8, 20, 0}))) << hex(p.rec.bytes());
    QTest::mouseClick(b->Btn_OK, Qt::LeftButton);
    ASSERT_EQ(p.ctx->song.MidiData[8].Patch, 20);

    const Bytes start = p.startSends();
    Bytes programs;
    for (const QByteArray& m : start)
        if (uint8_t(m[0]) == 0xC8) programs.push_back(m);
    EXPECT_EQ(programs, Bytes{msg({0xC8, 20, 0})}) << hex(start);
    EXPECT_EQ(controllerValues(start, 8, 7), std::vector<int>{80}) << hex(start);  // the wind's volume stays
}

TEST(StripValuesAtStart, ASongOpenedAfterAWindStartsWithNothingOfTheSongBefore)
{
    StartProgram p;
    ASSERT_TRUE(p.open("before.mid", songBefore()));
    p.windForward(8);
    ASSERT_TRUE(p.open("after.mid", songOnChannels15And16()));

    const Bytes start = p.startSends();
    Bytes foreign;  // the start's Local Control Off on every channel aside
    for (const QByteArray& b : start)
        if (uint8_t(b[0]) < 0xF0 && (uint8_t(b[0]) & 0x0F) < 14 && !((uint8_t(b[0]) & 0xF0) == 0xB0 && b[1] == 122))
            foreign.push_back(b);
    EXPECT_TRUE(foreign.empty()) << hex(foreign);
}

// Channel 1: bank 0/0, program 5, volume 100 and modulation 85 at the
// start, modulation 0 from 2 s and 90 from 4 s. Channel 2: program 24,
// volume 90 and no modulation. A note a beat on both, 120 beats a minute,
// 480 ticks a beat, 8 s long.
QByteArray modulationSong()
{
    QByteArray one = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 5}) + ev(0, {0xB0, 7, 100}) +
                     ev(0, {0xB0, 1, 85});
    QByteArray two = ev(0, {0xC1, 24}) + ev(0, {0xB1, 7, 90});
    for (int beat = 0; beat < 16; ++beat) {
        uint32_t gap = beat == 0 ? 0 : 240;
        if (beat == 4 || beat == 8) {
            one += ev(gap, {0xB0, 1, beat == 4 ? 0 : 90});
            gap = 0;
        }
        one += ev(gap, {0x90, 60, 90}) + ev(240, {0x80, 60, 0});
        two += ev(beat == 0 ? 0 : 240, {0x91, 64, 90}) + ev(240, {0x81, 64, 0});
    }
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(one + eot()) +
           chunk(two + eot());
}

// A held << or >> hands the next start the values the song carries at the
// new place, modulation among them: the keyboard does not keep the vibrato
// of another place, also where the value at the press was the same (a STOP
// back at the start sends none). Nothing here plays from the song start, so
// the keyboard may still hold what the song before left: a channel whose
// song sets no modulation gets the reset's 0, as the other controllers the
// load's stand-ins. Each row winds once to where it begins (PLAY and STOP
// there send what that wind left), then winds again.
TEST(StripValuesAtStart, AWindHandsOverTheModulationTheSongCarries)
{
    // What the start sends channel 1 after a wind, in order: the song's
    // bank, program and volume, modulation `mod` (-1: none), the load's
    // stand-ins for the rest.
    auto channel1 = [](int mod) {
        Bytes b = {msg({0xB0, 0, 0}), msg({0xB0, 32, 0}), msg({0xC0, 5, 0})};
        if (mod >= 0) b.push_back(msg({0xB0, 1, mod}));
        for (const auto& [c, v] : {std::pair{7, 100}, {10, 64}, {11, 127}, {71, 64}, {72, 64}, {73, 64}, {74, 64},
                                   {91, 40}, {93, 0}, {94, 0}})
            b.push_back(msg({0xB0, c, v}));
        return b;
    };
    // Channel 2: the bank selects the load gave its program, its program,
    // the reset's modulation, its volume and the stand-ins.
    const Bytes channel2 = {msg({0xB1, 0, 0}),   msg({0xB1, 32, 0}),  msg({0xC1, 24, 0}),  msg({0xB1, 1, 0}),
                            msg({0xB1, 7, 90}),
                            msg({0xB1, 10, 64}), msg({0xB1, 11, 127}), msg({0xB1, 71, 64}), msg({0xB1, 72, 64}),
                            msg({0xB1, 73, 64}), msg({0xB1, 74, 64}), msg({0xB1, 91, 40}), msg({0xB1, 93, 0}),
                            msg({0xB1, 94, 0})};
    struct Case {
        const char* what;
        int firstSteps;  // >> steps to where the row begins (0: it begins at the start)
        int direction, steps;
        int32_t to;
        int mod;
    };
    const Case cases[] = {
        {">> from the start across 2 s: 85 to 0", 0, 1, 8, 2400, 0},
        {"<< from 2.4 s across 2 s: 0 to 85", 8, -1, 4, 1200, 85},
        {">> within the stretch of 0: 0 again", 8, 1, 3, 3300, 0},
        {">> from 2.4 s across 4 s: 0 to 90", 8, 1, 6, 4200, 90},
        {"<< from 4.2 s back to the start: 90 to the first 85", 14, -1, 14, 0, 85},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StartProgram p;
        ASSERT_TRUE(p.open("modulation.mid", modulationSong()));
        TCustomTrackBar* bar = p.form->Sliders.TrackBar;
        auto wind = [&](int direction, int steps) {
            QPushButton* b = direction < 0 ? p.t().RewButton : p.t().ForwButton;
            QTest::mousePress(b, Qt::LeftButton);
            ASSERT_TRUE(p.t().TransportTimer.isActive());
            for (int i = 0; i < steps; ++i) p.t().TransportTimerTimer();
            QTest::mouseRelease(b, Qt::LeftButton);
        };
        if (k.firstSteps > 0) {
            ASSERT_NO_FATAL_FAILURE(wind(1, k.firstSteps));
            p.startSends();
        }
        ASSERT_NO_FATAL_FAILURE(wind(k.direction, k.steps));
        ASSERT_EQ(bar->Value(), k.to);
        const Bytes start = p.startSends();
        EXPECT_EQ(onChannel(start, 0), channel1(k.mod)) << hex(start);
        EXPECT_EQ(onChannel(start, 1), channel2) << hex(start);
    }
}

// The same through a real JACK port, on a song of the corpus: wound to the
// middle, the fader of every strip in use moved, PLAY: each channel's first
// volume heard is its fader's. Then a song on channels 15 and 16 opened:
// its first PLAY sends nothing on any other channel before its first note.
TEST(StripValuesAtStartJack, FadersMovedAfterAWindAndTheNextSongsStart)
{
    VLX_REQUIRE_JACK();
    const QStringList songs = apptest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    jacktest::JackMainWindow jw;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(jw, "vlxstart"));
    TMidiInput& synth = *jw.synth;
    TMainForm& form = *jw.form;
    TTransportControls& t = *form.Transport;
    AppContext& ctx = *jw.ctx;
    ASSERT_TRUE(form.OpenChosenFile(songs.first()));

    // Half way through the song by >> held.
    t.WindPress(1);
    while (form.Sliders.TrackBar->Value() < ctx.SongLength / 2) t.TransportTimerTimer();
    t.WindRelease(1);

    // Every strip with a volume fader: 41, or 42 where it stands at 41.
    std::vector<std::pair<int, int>> moved;  // channel, value
    for (int s = 0; s < 16; ++s) {
        TCustomTrackBar* f = form.Sliders.TB_Volume[size_t(s)];
        if (!f->isEnabled()) continue;
        form.Mixer->VolumeMouseDown(s, Qt::LeftButton);
        const int v = f->Value() == 41 ? 42 : 41;
        f->setValue(v);
        moved.push_back({ctx.song.MidiData[size_t(s)].MidiChannel & 15, v});
    }
    ASSERT_FALSE(moved.empty());
    // The live sends arrive; then nothing is left in the way.
    std::set<int> liveHeard;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain())
            if ((e.MidiMessage & 0xF0) == 0xB0 && e.Data1 == 7) liveHeard.insert(e.MidiMessage & 0x0F);
        return liveHeard.size() == moved.size();
    }, 10000));

    // PLAY: the first volume heard on each moved channel.
    t.PlayButtonClick();
    ASSERT_EQ(t.player().State, stPlaying);
    std::map<int, int> firstVolume;
    const bool all = QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain())
            if ((e.MidiMessage & 0xF0) == 0xB0 && e.Data1 == 7 && !firstVolume.count(e.MidiMessage & 0x0F))
                firstVolume[e.MidiMessage & 0x0F] = e.Data2;
        for (const auto& [ch, v] : moved)
            if (!firstVolume.count(ch)) return false;
        return true;
    }, 15000);
    t.StopButtonClick();
    ASSERT_TRUE(all);
    for (const auto& [ch, v] : moved) EXPECT_EQ(firstVolume[ch], v) << "channel " << ch + 1;
    // The stop's silence ends with All Notes Off on channel 16.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain())
            if (e.MidiMessage == 0xBF && e.Data1 == 123) return true;
        return false;
    }, 10000));

    // Wound again, then the next song.
    t.WindPress(1);
    for (int i = 0; i < 8; ++i) t.TransportTimerTimer();
    t.WindRelease(1);
    ASSERT_TRUE(form.OpenChosenFile(apptest::writeFile(jw.dir.path() + "/after.mid", songOnChannels15And16())));
    synth.Drain();
    t.PlayButtonClick();
    ASSERT_EQ(t.player().State, stPlaying);
    std::vector<std::array<int, 3>> foreign;
    bool noteSeen = false;
    const bool heardTheNote = QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain()) {
            if (noteSeen || e.MidiMessage == 0 || e.MidiMessage >= 0xF0) continue;
            const int ch = e.MidiMessage & 0x0F;
            if (ch >= 14 && (e.MidiMessage & 0xF0) == 0x90 && e.Data2 > 0) noteSeen = true;
            else if (ch < 14 && !((e.MidiMessage & 0xF0) == 0xB0 && e.Data1 == 122))  // Local Control Off aside
                foreign.push_back({e.MidiMessage, e.Data1, e.Data2});
        }
        return noteSeen;
    }, 15000);
    t.StopButtonClick();
    ASSERT_TRUE(heardTheNote);
    EXPECT_TRUE(foreign.empty()) << foreign.size() << " messages, the first " << std::hex << foreign.front()[0] << " "
                                 << foreign.front()[1] << " " << foreign.front()[2];
    jw.form.reset();
}
