// Edit > Append empty measure on a song whose drum track is track 2: the
// saved song is the one `smftool edit ... longer` saves, and reopened it
// shows no strip in use that the song never played. Stopped in the middle of
// a song, the strips show after "longer" and "shorter" what they showed before.
#include "app/AppContext.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/SmfScan.h"
#include "core/TempoMap.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/StripsShown.h"
#include "support/WindowTestUtil.h"
#include "tools/PianoAndDrumsSong.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

using namespace vlx;
using namespace testutil;
using windowtest::stripsShown;

namespace {

// (track, status) of every Reset All Controllers in the file.
std::vector<std::pair<int, int>> resetsIn(const QByteArray& file)
{
    std::vector<std::pair<int, int>> found;
    for (const ScannedReset& r : resetsOf(scanSmf(file))) found.emplace_back(r.track, r.status);
    return found;
}

}  // namespace

TEST(EditMenuLonger, TheMenuSavesWhatSmftoolSavesAndStrip2StaysUnused)
{
    const std::vector<std::pair<int, int>> oneDrumMarker{{2, 0xB9}};
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "saved with the marker on channel 2" : "fresh song");
        windowtest::Program p;
        const QString in = p.dir.filePath("in.mid"), fromWindow = p.dir.filePath("window.mid"),
                      fromTool = p.dir.filePath("tool.mid"), again = p.dir.filePath("again.mid");
        ASSERT_TRUE(writeFileBytes(in, pianoAndDrums(earlier ? ev(9, {0xB1, 121, 0}) : QByteArray())));
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        QAction* longer = p.form->EditMenu->Item(EditTool::MidiLonger);
        ASSERT_TRUE(longer->isEnabled());
        longer->trigger();
        ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, fromWindow, 1).Ok);
        const ToolRun r = runSmftool({"edit", in, fromTool, "longer"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(readFileBytes(fromWindow).toHex().toStdString(), readFileBytes(fromTool).toHex().toStdString());
        EXPECT_EQ(resetsIn(readFileBytes(fromWindow)), oneDrumMarker);

        // Reopened: strip 2 is not in use, and one more measure keeps one marker.
        ASSERT_TRUE(p.form->OpenChosenFile(fromWindow));
        EXPECT_FALSE(p.ctx->song.MidiData[1].Active);
        EXPECT_TRUE(p.ctx->song.MidiData[0].Active);
        EXPECT_TRUE(p.ctx->song.MidiData[9].Active);
        EXPECT_EQ(p.ctx->song.MidiTrack[2].TrkMidiIndex, 9);
        if (earlier) ASSERT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("edit_menu_longer_reopened"))));
        p.form->EditMenu->Item(EditTool::MidiLonger)->trigger();
        ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, again, 1).Ok);
        EXPECT_EQ(resetsIn(readFileBytes(again)), oneDrumMarker);
    }
}

namespace {

// Channels 9, 14, 15 and 16 play from the start and set volume 80 and
// reverb 30 only in bar 5, each after a note of bar 4; channel 10 sets its
// volume 80 at the start; channel 2 starts at 100 and falls to 50 in bar 5.
// With `bars`, track 10 plays a hi-hat in the first and the last of that
// many bars, as a new song's click does through its 999.
QByteArray lateVolumes(int bars = 0)
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot();
    QByteArray song = chunk(t0);
    for (const int c : {8, 13, 14, 15}) {
        const auto st = [c](int kind) { return kind | c; };
        song += chunk(ev(0, {st(0xC0), 4}) + ev(0, {st(0x90), 60, 90}) + ev(480, {st(0x80), 60, 0}) +
                      ev(3 * kBar - 480, {st(0x90), 62, 90}) + ev(480, {st(0x80), 62, 0}) +
                      ev(kBar - 480, {st(0xB0), 7, 80}) + ev(0, {st(0xB0), 91, 30}) + ev(0, {st(0x90), 64, 90}) +
                      ev(480, {st(0x80), 64, 0}) + ev(5 * kBar, {st(0x90), 65, 90}) + ev(480, {st(0x80), 65, 0}) + eot());
    }
    song += chunk(ev(0, {0xB9, 7, 80}) + ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) +
                  ev(9 * kBar, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + eot());
    song += chunk(ev(0, {0xB1, 7, 100}) + ev(0, {0x91, 60, 90}) + ev(480, {0x81, 60, 0}) +
                  ev(4 * kBar - 480, {0xB1, 7, 50}) + ev(0, {0x91, 60, 90}) + ev(480, {0x81, 60, 0}) + eot());
    if (bars == 0) return header(1, 7, 480) + song;
    for (int t = 7; t < 10; ++t) song += chunk(eot());
    song += chunk(ev(0, {0x99, 42, 80}) + ev(240, {0x89, 42, 0}) + ev(uint32_t((bars - 1) * kBar - 240), {0x99, 42, 80}) +
                  ev(240, {0x89, 42, 0}) + eot());
    return header(1, 11, 480) + song;
}

}  // namespace

// Stopped in bar 3, before channels 9, 14, 15 and 16 set their volume, and in
// bar 7, after it: one measure more moves no strip and no controller row.
TEST(EditMenuLonger, TheStripsShowWhatTheyShowedBefore)
{
    for (const int bar : {3, 7}) {
        SCOPED_TRACE(bar);
        windowtest::Program p;
        ASSERT_EQ(p.ctx->MidiRouting[0].InstrumValue, 0);  // the GM set
        const QString in = p.dir.filePath("late.mid");
        ASSERT_TRUE(writeFileBytes(in, lateVolumes()));
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        p.form->Mixer->SetMidiChannel(8);
        ASSERT_EQ(p.ctx->mixer.ActiveMidiIndex, 8);
        const Song& song = p.ctx->song;
        p.form->Sliders.TrackBar->setValue(TimeAtTick(*song.TimeZone, (bar - 1) * kBar));
        ASSERT_EQ(p.form->Transport->player().State, stStopped);
        p.form->Transport->SlidersUpdateTimerTimer();  // the sliders follow the seek
        const QStringList before = stripsShown(*p.form);
        ASSERT_TRUE(before[8].startsWith(QStringLiteral("strip 9: 80 on"))) << before[8].toStdString();
        const int32_t end = song.MaxSongPosition;
        p.form->EditMenu->Item(EditTool::MidiLonger)->trigger();
        ASSERT_EQ(song.MaxSongPosition, end + kBar);
        p.form->Transport->SlidersUpdateTimerTimer();
        EXPECT_EQ(stripsShown(*p.form), before);
        for (const int s : {8, 9, 13, 14, 15})
            EXPECT_NE(song.MidiData[size_t(s)].CtrlArray[7].CtrlEvent, nullptr) << s;
    }
}

// "Shorter" on a new song's 999 bars, stopped before and after the late
// volumes: the song ends after its last bar of notes and no strip moves.
TEST(EditMenuShorter, TheStripsShowWhatTheyShowedBefore)
{
    for (const int bar : {3, 7}) {
        SCOPED_TRACE(bar);
        windowtest::Program p;
        const QString in = p.dir.filePath("long.mid");
        ASSERT_TRUE(writeFileBytes(in, lateVolumes(999)));
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        const Song& song = p.ctx->song;
        ASSERT_EQ(song.MaxSongPositionMeasure, 999);
        p.form->Mixer->SetMidiChannel(8);
        p.form->Sliders.TrackBar->setValue(TimeAtTick(*song.TimeZone, (bar - 1) * kBar));
        ASSERT_EQ(p.form->Transport->player().State, stStopped);
        p.form->Transport->SlidersUpdateTimerTimer();
        const QStringList before = stripsShown(*p.form);
        ASSERT_TRUE(before[8].startsWith(QStringLiteral("strip 9: 80 on"))) << before[8].toStdString();
        QAction* shorter = p.form->EditMenu->Item(EditTool::MidiShorter);
        ASSERT_TRUE(shorter->isEnabled());
        shorter->trigger();
        EXPECT_EQ(song.MaxSongPosition, 10 * kBar);
        p.form->Transport->SlidersUpdateTimerTimer();
        EXPECT_EQ(stripsShown(*p.form), before);
        for (const int s : {8, 9, 13, 14, 15})
            EXPECT_NE(song.MidiData[size_t(s)].CtrlArray[7].CtrlEvent, nullptr) << s;
    }
}
