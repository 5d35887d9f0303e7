// A take recorded while the song stands transposed, ended by STOP and taken
// back by Edit > Undo: the song transposition, its display and lights, the
// strips' octave shifts, the intelligent mode, the active strip and the
// velocity offsets stay as they were. The take's notes play the keys they
// were played with and go back with the song: "0" (and the octave button
// back) brings every note of the song to its key as loaded and the take's
// notes as far below what was played as the transposition raised them.
// The song (8 bars of 4/4 at 120 BPM, 480 ticks per quarter): a piano on
// channel 1 (C4 and E4 in every bar), strings on channel 2 (G4 in every
// bar), drums on channel 10.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/TempoMap.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/RecordInput.h"
#include "playback/ui/TransportControls.h"
#include "support/StripsShown.h"
#include "support/WindowTestUtil.h"
#include "tools/ToolTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace vlx;
using namespace tooltest;

namespace taketest {

constexpr int takeBar(int n) { return (n - 1) * 1920; }

// A note of a take: the key played, from `onMs` to `offMs` of song time.
struct Played {
    int key, onMs, offMs;
};
// 1 ms of song time is 0.96 ticks at 120 BPM: the take lies at ticks 1200-1320 and 2040-2160.
const std::vector<Played> kTake = {{72, 1250, 1375}, {76, 2125, 2250}};
constexpr int kTakeTicks[2][2] = {{1200, 1320}, {2040, 2160}};

// The song as the program holds it after opening it on General MIDI (so
// that a save without changes writes it again as it is), with `extra`
// events on track `extraTrack` (the take as the song should hold it): each
// track starts with its port and ends at the song's end, the General MIDI
// reset (ahead of the first note, at that note's tick) and the programs
// stand where the opening puts them, channel 10 has its kit.
constexpr int kSongEnd = takeBar(8) + 1440 + 10;  // 10 ticks after the last event
QByteArray songBytes(int extraTrack = -1, const std::vector<Ev>& extra = {},
                     const std::vector<std::pair<int, Ev>>& more = {})
{
    const Ev port{0, bytes({0xFF, 0x21, 1, 0})};
    std::vector<std::vector<Ev>> tracks{
        {port, tempo(0, 500000), meter(0, 4, 2)},
        {port, {0, bytes({0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7})}, program(377, 0, 0)},
        {port, program(381, 1, 48)},
        {port, program(422, 9, 0)}};
    for (int b = 1; b <= 8; ++b) {
        tracks[1].push_back(on(takeBar(b), 0, 60));
        tracks[1].push_back(off(takeBar(b) + 480, 0, 60));
        tracks[1].push_back(on(takeBar(b) + 960, 0, 64));
        tracks[1].push_back(off(takeBar(b) + 1440, 0, 64));
        tracks[2].push_back(on(takeBar(b) + 480, 1, 67));
        tracks[2].push_back(off(takeBar(b) + 960, 1, 67));
        tracks[3].push_back(on(takeBar(b), 9, 36));
        tracks[3].push_back(off(takeBar(b) + 240, 9, 36));
    }
    if (extraTrack >= 0)
        for (const Ev& e : extra) tracks[size_t(extraTrack)].push_back(e);
    for (const auto& [t, e] : more) tracks[size_t(t)].push_back(e);
    QByteArray f = testutil::header(1, int(tracks.size()), 480);
    for (std::vector<Ev>& t : tracks) {
        std::stable_sort(t.begin(), t.end(), [](const Ev& a, const Ev& b) { return a.tick < b.tick; });
        QByteArray body;
        int at = 0;
        for (const Ev& e : t) {
            body += vlq(uint32_t(e.tick - at)) + e.bytes;
            at = e.tick;
        }
        f += testutil::chunk(body + testutil::eot(uint32_t(kSongEnd - at)));
    }
    return f;
}

// The program on keyboard model `code` (0: General MIDI) with the song open.
struct Fix {
    windowtest::Program p{"en"};
    Song& song = p.ctx->song;
    TMainForm& main = *p.form;
    TMixerPanel& mixer = *p.form->Mixer;
    TTransportControls& transport = *p.form->Transport;
    QString file;

    explicit Fix(int code)
    {
        if (code != 0) {
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
            p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 5");
        }
        p.ctx->settings.MidiInputName = QStringLiteral("Keyboard");
        p.ctx->settings.RecMidiMode = 1;  // mix
        p.ctx->settings.RecQuantize = 0;
        p.ctx->settings.RecLatency = 0;
        file = apptest::writeFile(p.dir.path() + "/take.mid", songBytes());
        p.form->OpenChosenFile(file);
    }

    // Arms strip `s` with its record switch; an empty strip is brought into use.
    void arm(int s)
    {
        mixer.RecMouseDown(s, Qt::LeftButton);
        ASSERT_TRUE(song.MidiData[size_t(s)].Rec);
        ASSERT_EQ(transport.Recording->Options.RecMidiIndex, s);
    }
    // Starts the take and playback as REC does with the keyboard's input
    // open, plays `notes` from the keyboard (on its channel 4) and ends the
    // take with STOP, or with PLAY (playback goes on) and then STOP.
    void take(const std::vector<Played>& notes, bool byPlay)
    {
        TRecordInput& in = *transport.Recording;
        ASSERT_TRUE(in.StartRecording());
        transport.PlayButtonClick();
        ASSERT_EQ(transport.player().State, stPlaying);
        int32_t at = 0;
        in.SongTimeAt = [&at](std::chrono::steady_clock::time_point) { return at; };
        for (const Played& n : notes) {
            at = n.onMs;
            in.HandleMessages({TMyMidiEvent{0x93, uint8_t(n.key), 100, 0, {}, std::chrono::steady_clock::now()}});
            at = n.offMs;
            in.HandleMessages({TMyMidiEvent{0x83, uint8_t(n.key), 0, 0, {}, std::chrono::steady_clock::now()}});
        }
        at = 2500;
        if (byPlay) {
            transport.PlayButtonClick();
            ASSERT_FALSE(in.RecordingMidi());
            ASSERT_EQ(transport.player().State, stPlaying);
        }
        transport.StopButtonClick();
        in.SongTimeAt = {};
        ASSERT_FALSE(in.RecordingMidi());
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // What the transposition controls and the strips around the take show,
    // with the transposition the mixer and the player hold.
    QStringList shown() const
    {
        QStringList out;
        out << "display " + mixer.TransposeDisplay->text() << "- " + mixer.Transpose_Minus->State()
            << "+ " + mixer.Transpose_Plus->State();
        for (int m = 0; m < 4; ++m) out << QStringLiteral("mode %1 ").arg(m + 1) + mixer.IT_Mode[size_t(m)]->State();
        for (int s = 0; s < 16; ++s)
            out << QStringLiteral("strip %1 octave %2 %3 velocity \"%4\" offset %5")
                       .arg(s + 1)
                       .arg(mixer.TransposeMinus[size_t(s)]->State(), mixer.TransposePlus[size_t(s)]->State(),
                            main.L_Velocity[size_t(s)]->text())
                       .arg(int(transport.player().Realtime[size_t(s)].Velocity));
        out << QStringLiteral("active strip %1 channel %2").arg(p.ctx->mixer.ActiveMidiIndex).arg(mixer.L_MidiChannelBig->text());
        out << windowtest::stripsShown(main);
        out << QStringLiteral("song %1, player %2").arg(p.ctx->mixer.SongTranspose).arg(int(transport.player().TransposeNew));
        return out;
    }

    // The keys the notes of track `t` at the take's ticks play (no note of the song lies there).
    std::vector<int> takeKeys(int t) const
    {
        std::vector<int> keys;
        for (PtrMidiEvent e = song.MidiTrack[size_t(t)].TrkFirstEvent; e; e = e->NextEvent)
            for (const auto& span : kTakeTicks)
                if ((e->Command & 0xE0) == 0x80 && e->DType == 1 && (e->Position == span[0] || e->Position == span[1]))
                    keys.push_back(e->Value[0]);
        return keys;
    }

    // Every note of the song plays its key as loaded.
    void expectAsLoaded() const
    {
        int wrong = 0;
        for (size_t t = 0; t < song.MidiTrack.size(); ++t)
            for (PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent)
                if ((e->Command & 0xE0) == 0x80 && e->DType == 1 && e->Value[0] != e->ValueOrg[0] && ++wrong <= 5)
                    ADD_FAILURE() << "track " << t << " tick " << e->Position << ": plays " << int(e->Value[0])
                                  << ", loaded as " << int(e->ValueOrg[0]);
    }

    // The key the first note-on of track `t` loaded as `loaded` plays.
    int playing(int t, int loaded) const
    {
        for (PtrMidiEvent e = song.MidiTrack[size_t(t)].TrkFirstEvent; e; e = e->NextEvent)
            if ((e->Command & 0xF0) == 0x90 && e->DType == 1 && e->ValueOrg[0] == loaded) return e->Value[0];
        return -1;
    }

    QByteArray saved()
    {
        main.MMF_SaveMidifileClick();
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

std::vector<int> shifted(int by)
{
    std::vector<int> keys;
    for (const Played& n : kTake) keys.insert(keys.end(), {n.key + by, n.key + by});
    return keys;
}

}  // namespace taketest

using namespace taketest;

// STOP ends the take, then Edit > Undo takes it back; after each the
// controls show what they showed before, "0" and the octave button back
// bring the notes to their keys as loaded, and a save holds the song with
// the take as far below what was played as the song stood raised.
TEST(TakeUnderTransposition, TheTransposedSongStaysTransposedAcrossTheTakeAndItsUndo)
{
    struct Case {
        const char* name;
        int code;      // keyboard model, 0 General MIDI
        int strip;     // the strip recorded on
        int track;     // its track
        int octave;    // the strip an octave up, -1 none
        int mode;      // the intelligent mode chosen after the "+" presses, 0 none
        int up;        // "+" presses
        int raisedBy;  // what the transposition adds to the recorded strip's keys
        bool byPlay = false;  // PLAY ends the take
    };
    const Case cases[] = {
        {"+2, take on the strings, GM", 0, 1, 2, -1, 0, 2, 2},
        {"+2, take on the strings, Tyros 5, ended by PLAY", 74, 1, 2, -1, 0, 2, 2, true},
        {"+2 in intelligent mode 3, take on the strings, GM", 0, 1, 2, -1, 3, 2, 2},
        {"+2, the piano an octave up, take on the strings, GM", 0, 1, 2, 0, 0, 2, 2},
        {"+2, the strings an octave up, take on them, Tyros 5", 74, 1, 2, 1, 0, 2, 14},
        // At +7 the piano (its limit 6 in mode 1) plays 5 down.
        {"+7, take on the piano, GM", 0, 0, 1, -1, 0, 7, -5},
        {"+2, take on the empty strip 5, GM", 0, 4, 4, -1, 0, 2, 2},
    };
    for (const Case& c : cases) {
        for (const bool undo : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (undo ? ", undone" : ""));
            Fix f(c.code);
            ASSERT_TRUE(f.song.MidiFileLoaded);
            if (c.octave >= 0) {
                f.mixer.TransposeMouseDown(c.octave, 1);
                f.mixer.TransposeMouseUp(c.octave);
            }
            for (int i = 0; i < c.up; ++i) f.mixer.SongTransposeClick(1);
            if (c.mode) f.mixer.ITModeClick(c.mode);
            f.mixer.VelocityWheel(2, 1);  // a velocity offset on strip 3
            f.mixer.VelocityWheel(2, 1);
            ASSERT_EQ(f.mixer.TransposeDisplay->text(), QString::number(c.up));
            // What the transposition makes of the recorded strip's keys, on its notes as loaded.
            if (c.strip != 4) ASSERT_EQ(f.playing(c.track, c.strip == 0 ? 60 : 67), (c.strip == 0 ? 60 : 67) + c.raisedBy);
            ASSERT_NO_FATAL_FAILURE(f.arm(c.strip));
            // The record switch made the recorded strip the active one.
            ASSERT_EQ(f.p.ctx->mixer.ActiveMidiIndex, c.strip);
            const QStringList before = f.shown();

            ASSERT_NO_FATAL_FAILURE(f.take(kTake, c.byPlay));
            EXPECT_EQ(f.takeKeys(c.track), shifted(0)) << "the take plays the keys played";
            EXPECT_EQ(f.shown(), before);
            if (undo) {
                QAction* u = f.main.EditMenu->Item(EditTool::Undo);
                ASSERT_TRUE(u->isEnabled());
                u->trigger();
                for (int i = 0; i < 3; ++i) QApplication::processEvents();
                EXPECT_TRUE(f.takeKeys(c.track).empty());
                EXPECT_EQ(f.shown(), before);
            }

            f.mixer.SongTransposeClick(0);
            EXPECT_EQ(f.mixer.TransposeDisplay->text(), "0");
            EXPECT_EQ(f.p.ctx->mixer.SongTranspose, 0);
            if (c.octave >= 0) {
                f.mixer.TransposeMouseDown(c.octave, -1);
                f.mixer.TransposeMouseUp(c.octave);
            }
            f.expectAsLoaded();
            EXPECT_EQ(f.takeKeys(c.track), undo ? std::vector<int>{} : shifted(-c.raisedBy));

            // The bytes as the song stands on General MIDI; the new strip's
            // track holds the events every new strip starts with.
            if (c.code != 0 || c.strip == 4) continue;
            std::vector<Ev> takeEvents;
            if (!undo)
                for (size_t i = 0; i < kTake.size(); ++i) {
                    takeEvents.push_back(on(kTakeTicks[i][0], c.strip, kTake[i].key - c.raisedBy));
                    takeEvents.push_back({kTakeTicks[i][1], bytes({0x80 | c.strip, kTake[i].key - c.raisedBy, 0})});
                }
            const QByteArray want = songBytes(c.track, takeEvents);
            const QByteArray got = f.saved();
            EXPECT_EQ(got.toHex(' ').toStdString(), want.toHex(' ').toStdString());
        }
    }
}


// The take's undo is no return to the song start either: wound past the
// song's later values (the piano's volume and the strings' pan change at
// 1 s), a take on the strings and its undo leave the piano's fader and the
// strings' pan at the values in effect, and moving them then changes those
// later events, not the song's first ones.
TEST(TakeUnderTransposition, TheUndoLeavesTheStripsAtTheValuesInEffect)
{
    for (const bool byPlay : {false, true}) {
        SCOPED_TRACE(byPlay ? "ended by PLAY" : "ended by STOP");
        Fix f(0);
        const QByteArray later = songBytes(-1, {}, {{1, cc(0, 0, 7, 100)}, {1, cc(960, 0, 7, 50)},
                                                    {2, cc(0, 1, 10, 64)}, {2, cc(960, 1, 10, 20)}});
        ASSERT_TRUE(f.main.OpenChosenFile(apptest::writeFile(f.p.dir.path() + "/later.mid", later)));
        // >> held to 1.5 s.
        f.transport.WindPress(1);
        for (int i = 0; i < 5; ++i) f.transport.TransportTimerTimer();
        f.transport.WindRelease(1);
        ASSERT_EQ(f.main.Sliders.TrackBar->Value(), 1500);
        TCustomTrackBar* fader = f.main.Sliders.TB_Volume[0];
        TCustomTrackBar* pan = f.main.Sliders.TB_Panorama;
        ASSERT_TRUE(QTest::qWaitFor([&] { return fader->Value() == 50; }, 5000)) << fader->Value();
        ASSERT_NO_FATAL_FAILURE(f.arm(1));  // the strings become the active strip
        ASSERT_TRUE(QTest::qWaitFor([&] { return pan->Value() == 20; }, 5000)) << pan->Value();

        ASSERT_NO_FATAL_FAILURE(f.take(kTake, byPlay));
        QAction* u = f.main.EditMenu->Item(EditTool::Undo);
        ASSERT_TRUE(u->isEnabled());
        u->trigger();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        ASSERT_TRUE(f.takeKeys(2).empty());
        EXPECT_EQ(fader->Value(), 50);
        EXPECT_EQ(f.main.L_VolumeValue[0]->text(), "50");
        EXPECT_EQ(pan->Value(), 20);

        fader->setValue(77);
        pan->setValue(30);
        // The values of the song's controller `c` events on channel `ch`, by tick.
        auto values = [&f](int track, int ch, int c) {
            std::vector<std::pair<int, int>> out;
            for (PtrMidiEvent e = f.song.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
                if (e->DType == 1 && e->DLength == 3 && e->Command == 0xB0 + ch && e->Value[0] == c)
                    out.push_back({e->Position, e->Value[1]});
            return out;
        };
        EXPECT_EQ(values(1, 0, 7), (std::vector<std::pair<int, int>>{{0, 100}, {960, 77}}));
        // The strings' start pan stands one tick behind the reset at tick 0.
        EXPECT_EQ(values(2, 1, 10), (std::vector<std::pair<int, int>>{{1, 64}, {960, 30}}));
    }
}
