#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "core/NotePairing.h"
#include "core/SongTime.h"
#include "editors/keyedit/KeyEditorView.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace songbuilder;

namespace {

// A loaded format 1 song: track 0 conductor, track 1 on strip 0 (channel 1).
void makeSong(Song& s, int numerator = 4, int denominatorExp = 2, int32_t maxPos = 200000)
{
    initSong(s, 480, maxPos, 2);
    addMeter(s, 0, 0, numerator, denominatorExp);
    s.MidiFileFormat = 1;
    s.MidiTrack[1].TrkMidiIndex = 0;
    s.MidiData[0].MidiChannel = 0;
    s.MidiFileLoaded = true;
}

void finish(Song& s)
{
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
    for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
}

void note(Song& s, int key, int32_t on, int32_t off, int velocity = 100)
{
    addChannel(s, 1, 0x90, key, velocity, on);
    if (off >= 0) addChannel(s, 1, 0x80, key, 0, off);
}

KeyEditorView view(int width = 1000, int height = 400)
{
    KeyEditorView v;
    v.PanelWidth = width;
    v.PanelHeight = height;
    return v;
}

}  // namespace

TEST(KeyEditorView, BarMapOfFourFourAndAMeterChange)
{
    Song s;
    makeSong(s);
    finish(s);
    KeyEditorView v = view();
    v.BuildBarMap(s);
    ASSERT_EQ(v.fBarMap.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v.fBarMap[size_t(i)].PixX, 128 * i);
        EXPECT_EQ(v.fBarMap[size_t(i)].SongPos, 1920 * i);
    }
    EXPECT_EQ(v.fEndPosition, 17280);
    EXPECT_EQ(v.fLastFullBarPosition, 896);

    Song m;
    makeSong(m);
    addMeter(m, 0, 3840, 6, 3);  // 6/8 from bar 3
    finish(m);
    v.BuildBarMap(m);
    const TBarMapRec& b3 = v.fBarMap[2];
    EXPECT_EQ(b3.BeatKind, 3);
    EXPECT_EQ(b3.Beats, 6);
    EXPECT_EQ(b3.BeatWidth, 16);
    EXPECT_EQ(v.fBarMap[3].PixX - b3.PixX, 96);
    EXPECT_EQ(v.fBarMap[3].SongPos - b3.SongPos, 1440);
    // A tick at a bar start maps to that bar's pixel from both sides.
    EXPECT_EQ(v.SongPosToPix(3840, 480), 256);
    EXPECT_EQ(v.PixToSongPos(256, 480), 3840);
    EXPECT_EQ(v.SongPosToPix(3840 + 240, 480), 256 + 16);  // one eighth
    EXPECT_EQ(v.PixToSongPos(256 + 16, 480), 3840 + 240);
    EXPECT_EQ(v.PixToSongPos(-32, 480), -480);  // left of the panel: before the left edge
}

TEST(KeyEditorView, MeterWithoutBeatsCountsAsFourFourAndWideViewsAreWhole)
{
    Song s;
    makeSong(s, 0, 2);
    s.TimeZone = std::make_shared<ATimeZone>(ATimeZone{TTimeZone{1, 1, 0, 0, 4, 0}});  // numerator 0
    KeyEditorView v = view();
    v.BuildBarMap(s);
    ASSERT_EQ(v.fBarMap.size(), 8u);
    EXPECT_EQ(v.fBarMap[1].SongPos, 1920);
    // Eighth-note bars of 6 pixels across a very wide window: every bar is there.
    KeyEditorView wide = view(100000);
    wide.QNWidth = 12;
    Song e;
    makeSong(e, 1, 3);
    finish(e);
    wide.BuildBarMap(e);
    EXPECT_EQ(wide.fBarMap.size(), size_t(100000 / 6 + 1));
    EXPECT_EQ(wide.fBarMap.back().SongPos, int(100000 / 6) * 240);
}

TEST(KeyEditorView, LeftEdgeIsTheBarStartAndItsMeasure)
{
    struct Case {
        int numerator, denominatorExp, value, left, measure;
    };
    const Case cases[] = {{4, 2, 2000, 1920, 2}, {2, 1, 2000, 1920, 2}, {6, 3, 2000, 1440, 2}, {4, 2, 0, 0, 1},
                          {6, 3, 2880, 2880, 3}};
    for (const Case& c : cases) {
        Song s;
        makeSong(s, c.numerator, c.denominatorExp);
        finish(s);
        KeyEditorView v = view();
        v.fLeftPosition = -1;
        v.SetLeftPosition(s, c.value);
        EXPECT_EQ(v.fLeftPosition, c.left) << c.numerator << "/" << c.value;
        EXPECT_EQ(v.fLeftStartBar, c.measure);
        EXPECT_EQ(v.HorizScrollValue, c.measure - 1);
    }
}

// A tempo zone that begins inside a bar (a tempo change on beat 2, 3 or 4)
// leaves the bars where they were: the left edge is the start of the measure
// that the position texts name, and a measure scrolled to starts there.
TEST(KeyEditorView, LeftEdgeWhereATempoZoneBeginsInsideABar)
{
    struct Case {
        int numerator, denominatorExp;
        int32_t tempoAt;   // a tempo change off the bar line
        int32_t meterAt;   // 3/4 from here (-1: none)
        int value, left, measure;
    };
    const Case cases[] = {
        {4, 2, 480, -1, 3840, 3840, 3},   // tempo on 1.2: measure 3 starts at 3840
        {4, 2, 480, -1, 4500, 3840, 3},
        {4, 2, 480, -1, 1000, 0, 1},
        {4, 2, 1200, -1, 9000, 7680, 5},  // on 1.3.240
        {3, 2, 960, -1, 3000, 2880, 3},   // 3/4, on 1.3
        {6, 3, 720, -1, 1500, 1440, 2},   // 6/8, on the fourth eighth
        {2, 1, 960, -1, 4000, 3840, 3},   // 2/2, on the second half
        {4, 2, 480, 3840, 5300, 5280, 4}, // 3/4 from measure 3 after a tempo on 1.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numerator << " tempo at " << c.tempoAt << " value " << c.value);
        Song s;
        makeSong(s, c.numerator, c.denominatorExp);
        addTempo(s, 0, 0, 500000);
        addTempo(s, 0, c.tempoAt, 400000);
        if (c.meterAt >= 0) addMeter(s, 0, c.meterAt, 3, 2);
        finish(s);
        KeyEditorView v = view();
        v.fLeftPosition = -1;
        v.SetLeftPosition(s, c.value);
        EXPECT_EQ(v.fLeftPosition, c.left);
        EXPECT_EQ(v.fLeftStartBar, c.measure);
        EXPECT_EQ(v.HorizScrollValue, c.measure - 1);
        // The measure's own start is its left edge, and the position text agrees.
        EXPECT_EQ(MTCToSongPositionEx(s, c.measure, 1, 0), c.left);
        EXPECT_TRUE(SongPositionToMTC(s, c.left).startsWith(QStringLiteral("%1.01.").arg(c.measure, 3, 10, QLatin1Char('0'))))
            << SongPositionToMTC(s, c.left).toStdString();
    }
}

TEST(KeyEditorView, NoteAndControllerMaps)
{
    Song s;
    makeSong(s, 4, 2, 40000);
    note(s, 60, 1000, 2000);   // ends before the view
    note(s, 62, 1000, 1920);   // ends exactly at the left edge: not shown
    note(s, 64, 1800, 2400);   // starts before, sounds into the view
    note(s, 65, 2400, 2410);   // shorter than five pixels
    note(s, 67, 3000, -1);     // no note-off: reaches the song's end
    note(s, 69, 4000, 4100, 0);  // velocity 0 is no shown note
    addChannel(s, 1, 0x91, 70, 100, 2500);  // another channel
    addChannel(s, 1, 0xB0, 7, 90, 2600);
    addChannel(s, 1, 0xE0, 0, 70, 2700);
    finish(s);
    KeyEditorView v = view();
    v.fLeftPosition = 1920;
    v.BuildBarMap(s);
    v.BuildNoteMaps(s, EditedTrackOf(s, 1));
    std::vector<int> keys;
    for (const TNoteMapRec& r : v.fNoteMap) keys.push_back(r.NoteOnEvent->Value[0]);
    EXPECT_EQ(keys, (std::vector<int>{60, 64, 65, 67}));
    EXPECT_LT(v.fNoteMap[1].X1, 0);
    EXPECT_EQ(v.fNoteMap[2].X2, v.fNoteMap[2].X1 + 5);
    EXPECT_EQ(v.fNoteMap[3].X2, v.SongPosToPix(40000, 480));
    EXPECT_EQ(v.fNoteMap[1].Y, v.RowEdge(64));
    EXPECT_TRUE(v.fCtrlMap.empty());  // the lane shows velocities

    v.fControllerIndex = 3;
    v.fCtrlValue = 7;
    v.BuildNoteMaps(s, EditedTrackOf(s, 1));
    ASSERT_EQ(v.fCtrlMap.size(), 1u);
    EXPECT_EQ(v.fCtrlMap[0].DataValue, 90);
    v.fControllerIndex = 128;
    v.BuildNoteMaps(s, EditedTrackOf(s, 1));
    ASSERT_EQ(v.fCtrlMap.size(), 1u);
    EXPECT_EQ(v.fCtrlMap[0].DataValue, 70);
    EXPECT_EQ(v.fCtrlMap[0].X, v.SongPosToPix(2700, 480));
}

TEST(KeyEditorView, MostSelectedNoteAndManyNotes)
{
    Song s;
    makeSong(s, 4, 2, 400000);
    for (int i = 0; i < 3; ++i) note(s, 50, 100 * i, 100 * i + 50);
    for (int i = 0; i < 3; ++i) note(s, 48, 1000 + 100 * i, 1000 + 100 * i + 50);
    finish(s);
    for (PtrMidiEvent e = s.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90) e->Selected = true;
    KeyEditorView v = view();
    v.BuildBarMap(s);
    v.BuildNoteMaps(s, EditedTrackOf(s, 1));
    EXPECT_EQ(v.fSelectedNoteIdx, 48);  // equal counts: the lowest note

    // More notes in view than a fixed table would hold: all of them are in the map.
    Song big;
    makeSong(big, 4, 2, 400000);
    for (int i = 0; i < 25000; ++i) addChannel(big, 1, 0x90, 60, 100, i % 1000);
    finish(big);
    v.BuildBarMap(big);
    v.BuildNoteMaps(big, EditedTrackOf(big, 1));
    EXPECT_EQ(int(v.fNoteMap.size()), 25000);
}

TEST(KeyEditorView, KeyRowsAndNoteHits)
{
    KeyEditorView v = view(1000, 528);  // note area 400 pixels
    v.VertScrollValue = 4;
    v.BuildKeyRowMap();
    const int H = v.NoteAreaHeight();
    const int d = H - 25;
    EXPECT_EQ(v.RowEdge(48), H - 1);
    EXPECT_EQ(v.RowEdge(49), d + 10);  // C sharp above the lowest C
    EXPECT_EQ(v.RowEdge(50), d - 4);
    EXPECT_EQ(v.PixToNote(d + 10), 49);
    EXPECT_EQ(v.PixToNote(d - 3), 49);
    EXPECT_EQ(v.PixToNote(d + 11), 48);
    EXPECT_EQ(v.PixToNote(H + 50), 48);  // below every row: the lowest shown note
    for (int n = 0; n < 48; ++n) EXPECT_FALSE(v.RowShown(n));

    // The top of the keyboard: above the row of note 127 there is no note.
    KeyEditorView top = view(1000, 128 + 8 * 7 * 12);
    top.WhiteNoteHeight = 12;
    top.VertScrollValue = 4;
    top.BuildKeyRowMap();
    ASSERT_TRUE(top.RowShown(127));
    EXPECT_EQ(top.PixToNote(top.RowEdge(128) - 1), -1);
    EXPECT_EQ(top.PixToNote(top.RowEdge(127)), 127);
    int y = top.RowEdge(127) - 3;
    top.SnapToNoteRow(y);
    EXPECT_EQ(y, top.RowEdge(127));
}

TEST(KeyEditorView, SnappingZoomAndOctaves)
{
    Song s;
    makeSong(s);
    finish(s);
    KeyEditorView v = view();
    v.BuildBarMap(s);
    for (int index : {0, 1}) {
        v.fRasterIndex = index;
        int x = 20;  // 300 ticks: nearer the next quarter
        v.SnapToRaster(x, 480);
        EXPECT_EQ(x, 32);
        x = 14;  // 210 ticks
        v.SnapToRaster(x, 480);
        EXPECT_EQ(x, 0);
    }
    v.NoteLengthIndex = 7;  // a triplet eighth: 160 ticks
    int x = 12;  // 180 ticks
    v.SnapToNoteLength(x, 480);
    EXPECT_EQ(x, v.SongPosToPix(160, 480));

    int q = 20;
    for (int i = 0; i < 100; ++i) q = ZoomOutStep(q);
    EXPECT_EQ(q, 12);
    for (int i = 0; i < 200; ++i) q = ZoomInStep(q);
    EXPECT_EQ(q, 384);
    int h = 24;
    for (int i = 0; i < 10; ++i) h = ZoomVerticalStep(h, true);
    EXPECT_EQ(h, 36);
    for (int i = 0; i < 10; ++i) h = ZoomVerticalStep(h, false);
    EXPECT_EQ(h, 12);

    struct Case {
        int tenths, value, max;
    };
    for (const Case c : {Case{14, 5, 10}, Case{97, 1, 1}, Case{9, 1, 1}, Case{26, 4, 9}, Case{96, 1, 2}}) {
        const OctaveRange r = OctaveRangeFor(c.tenths);
        EXPECT_EQ(r.value, c.value) << c.tenths;
        EXPECT_EQ(r.max, c.max) << c.tenths;
    }
    KeyEditorView o = view(1000, 128 + 236);  // 236 / 168 = 1.4 octaves
    EXPECT_EQ(o.OctaveTenths(), 14);
}

// The strip's events keep the strip's index as their channel when the strip
// plays on another MIDI channel (its channel exchanged with another strip's):
// the editor finds them by the strip and names the channel it plays on.
TEST(KeyEditorView, EditedTrackOfBothFormats)
{
    Song s;
    makeSong(s);
    note(s, 60, 0, 480);
    s.MidiData[0].MidiChannel = 9;
    finish(s);
    EditedTrack e = EditedTrackOf(s, 1);
    EXPECT_EQ(e.trackIndex, 1);
    EXPECT_EQ(e.strip, 0);
    EXPECT_EQ(e.channel, 0);
    EXPECT_EQ(e.midiChannel, 9);
    KeyEditorView v = view();
    v.BuildBarMap(s);
    v.BuildNoteMaps(s, e);
    EXPECT_EQ(v.fNoteMap.size(), 1u);
    EXPECT_EQ(EditedTrackOf(s, 0).strip, -1);
    EXPECT_EQ(EditedTrackOf(s, 7).trackIndex, -1);
    s.MidiFileFormat = 0;
    s.MidiData[3].MidiChannel = 6;
    e = EditedTrackOf(s, 4);
    EXPECT_EQ(e.trackIndex, 0);
    EXPECT_EQ(e.strip, 3);
    EXPECT_EQ(e.channel, 3);
    EXPECT_EQ(e.midiChannel, 6);
}

TEST(KeyEditorView, BarStartsFollowTheMeterMapAtThreeZooms)
{
    Song s;
    makeSong(s, 4, 2, 400000);
    addMeter(s, 0, 2 * 1920, 3, 2);             // 3/4 from bar 3
    addMeter(s, 0, 2 * 1920 + 3 * 1440, 6, 3);  // 6/8 from bar 6
    addMeter(s, 0, 2 * 1920 + 3 * 1440 + 2 * 1440, 2, 1);  // 2/2 from bar 8
    addTempo(s, 0, 0, 500000);
    addTempo(s, 0, 3000, 400000);
    finish(s);
    for (int zoom : {12, 32, 200}) {
        KeyEditorView v = view(4000);
        v.QNWidth = zoom;
        v.BuildBarMap(s);
        ASSERT_GE(v.fBarMap.size(), 5u);
        for (size_t i = 0; i < v.fBarMap.size() && i < 20; ++i) {
            const int start = MTCToSongPositionEx(s, int(i) + 1, 1, 0);
            EXPECT_EQ(v.fBarMap[i].SongPos, start) << "zoom " << zoom << " bar " << i + 1;
            EXPECT_EQ(v.SongPosToPix(start, 480), v.fBarMap[i].PixX);
        }
        // Ticks to pixels and back lose at most the ticks of one pixel.
        const int ticksPerPixel = 480 / zoom + 1;
        for (int t = 0; t < 20000; t += 37) {
            const int back = v.PixToSongPos(v.SongPosToPix(t, 480), 480);
            EXPECT_LE(std::abs(back - t), ticksPerPixel) << "zoom " << zoom << " tick " << t;
        }
    }
}

TEST(KeyEditorView, WideWindowOnAThreeHourSong)
{
    // 4/4 at 120 beats per minute for three hours: 5400 bars.
    const int32_t end = 5400 * 1920;
    Song s;
    makeSong(s, 4, 2, end + 10);
    for (int32_t t = 0; t < end; t += 240) note(s, 36 + (t / 240) % 60, t, t + 200);
    finish(s);
    KeyEditorView v = view(4000, 800);
    v.QNWidth = 12;
    v.SetLeftPosition(s, end - 100000);
    v.BuildBarMap(s);
    v.BuildNoteMaps(s, EditedTrackOf(s, 1));
    EXPECT_EQ(v.fLeftStartBar, (end - 100000) / 1920 + 1);
    EXPECT_EQ(v.fBarMap.size(), size_t(4000 / 48 + 1));
    EXPECT_EQ(v.fBarMap.front().SongPos, v.fLeftPosition);
    // Every note from the left edge to the end of the view is in the map.
    const int shownTicks = v.fEndPosition - v.fLeftPosition;
    EXPECT_GE(int(v.fNoteMap.size()), std::min(shownTicks, end - v.fLeftPosition) / 240 - 1);
    EXPECT_GE(v.fNoteMap.back().X1, v.SongPosToPix(end - 240, 480));

    // At the widest zoom a tick near the end of the largest song lies billions
    // of pixels away: it stays far right of the panel and never wraps around.
    KeyEditorView wide = view(4000, 800);
    wide.QNWidth = 384;
    wide.BuildBarMap(s);
    for (const int tick : {end, 0x0FFFFFFF, 0x7FFFFFF0}) EXPECT_GT(wide.SongPosToPix(tick, 24), 4000) << tick;
}

// The octave the editor opens at: the notes' middle in the middle of what
// the note area shows, within the bar's range; no notes keep the value.
TEST(KeyEditorView, OpeningOctaveCentresTheNotes)
{
    const struct {
        int lowest, highest, shown, max, fallback, expected;
    } cases[] = {
        {28, 40, 1, 10, 5, 2},    // a bass line, one octave shown
        {28, 40, 3, 8, 4, 1},     // three octaves: E0..E1 in the middle one
        {60, 84, 2, 9, 4, 5},
        {0, 12, 4, 7, 3, 0},      // never below the lowest octave
        {120, 127, 1, 10, 5, 10}, // nor above the bar's maximum
        {-1, -1, 3, 8, 4, 4},     // no notes: as it was
        {-1, -1, 3, 8, 12, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpeningOctave(c.lowest, c.highest, c.shown, c.max, c.fallback), c.expected)
            << c.lowest << '-' << c.highest << " shown " << c.shown;
}
