#include "core/TempoMap.h"

#include "core/SongTime.h"

#include "core/ReaderTestUtil.h"
#include "core/SongBuilder.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vlx;
using namespace songbuilder;

namespace {

int32_t tempoMapBuildMap(Song& s)
{
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    return SetTimePositions(s);
}

const ATimeZone& zones(const Song& s) { return *s.TimeZone; }

}  // namespace

TEST(TempoMap, SongWithoutTempoOrMeterPlays120In44)
{
    Song s;
    initSong(s, 480, 4000, 2);
    PtrMidiEvent n = addChannel(s, 1, 0x90, 60, 100, 960);
    EXPECT_EQ(tempoMapBuildMap(s), 4167);  // 4000 ticks at 500/480 ms

    ASSERT_EQ(s.SourceTempo.size(), 2u);
    EXPECT_EQ(s.SourceTempo[0].SongPosition, 0);
    EXPECT_EQ(s.SourceTempo[0].Tempo, 120);
    EXPECT_EQ(s.SourceTempo[0].TempoLongInt, 500000);
    EXPECT_EQ(s.SourceTempo[1].SongPosition, 4001);
    EXPECT_EQ(s.SourceTempo[1].TempoLongInt, 500000);
    ASSERT_EQ(s.TimeSignature.size(), 2u);
    EXPECT_EQ(s.TimeSignature[0].Numerator, 4);
    EXPECT_EQ(s.TimeSignature[0].Denominator, 4);
    EXPECT_EQ(s.TimeSignature[1].SongPosition, 4001);

    // one zone and the two end entries
    ASSERT_EQ(zones(s).size(), 3u);
    EXPECT_EQ(s.TimeZoneElements, 2);
    EXPECT_EQ(zones(s)[0].TempoComp, 1.04166663f);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(zones(s)[size_t(i)].SongPosition, 4001);
        EXPECT_EQ(zones(s)[size_t(i)].TempoLongInt, 500000);
        EXPECT_EQ(zones(s)[size_t(i)].TS_Numerator, 4);
    }
    EXPECT_EQ(n->TimePosition, 1000);
    EXPECT_EQ(s.CurrentTempo, 120);
}

TEST(TempoMap, TickToMillisecondsRoundsHalvesToEven)
{
    struct Case {
        int tb;
        int32_t usPerQuarter;
        int32_t tick;
        int32_t ms;
    };
    const Case cases[] = {
        {480, 500000, 960, 1000},  // single-precision 500/480 ms per tick
        {96, 600000, 1, 6},        // 6.25
        {96, 600000, 2, 12},       // 12.5, to even
        {96, 600000, 3, 19},       // 18.75
        {96, 600000, 6, 38},       // 37.5, to even
        {96, 600000, 10, 62},      // 62.5, to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "TB " << c.tb << " tick " << c.tick);
        Song s;
        initSong(s, c.tb, 5000, 2);
        addTempo(s, 0, 0, c.usPerQuarter);
        PtrMidiEvent n = addChannel(s, 1, 0x90, 60, 100, c.tick);
        tempoMapBuildMap(s);
        EXPECT_EQ(n->TimePosition, c.ms);
        EXPECT_EQ(TickToTime(zones(s), c.tick), c.ms);
    }
}

TEST(TempoMap, FirstTempoAfterTickZeroRunsAt120UpToIt)
{
    Song s;
    initSong(s, 480, 4000, 2);
    addTempo(s, 0, 960, 1000000);
    PtrMidiEvent a = addChannel(s, 1, 0x90, 60, 100, 960);
    PtrMidiEvent b = addChannel(s, 1, 0x80, 60, 0, 1440);
    tempoMapBuildMap(s);

    ASSERT_EQ(s.SourceTempo.size(), 3u);
    EXPECT_EQ(s.SourceTempoElements, 3);
    const TTempo& t0 = s.SourceTempo[0];
    EXPECT_EQ(t0.SongPosition, 0);
    EXPECT_EQ(t0.Tempo, 120);
    EXPECT_EQ(t0.TempoLongInt, 500000);
    EXPECT_EQ(t0.OriginalTempoLongint, 500000);
    EXPECT_EQ(t0.OldTempoLongInt, 500000);
    EXPECT_EQ(s.SourceTempo[1].Tempo, 60);
    EXPECT_EQ(a->TimePosition, 1000);
    EXPECT_EQ(b->TimePosition, 2000);

    // a second run adds nothing more
    SetTimeZones(s);
    EXPECT_EQ(s.SourceTempo.size(), 3u);
    EXPECT_EQ(s.TimeSignature.size(), 2u);
    EXPECT_EQ(zones(s).size(), 4u);
}

TEST(TempoMap, ChangesAtOneTickMakeOneZoneAndTheLaterTempoGoverns)
{
    Song s;
    initSong(s, 480, 4000, 2);
    addTempo(s, 0, 0, 500000);
    addMeter(s, 0, 0, 3, 2);
    addTempo(s, 0, 960, 250000);  // tempo and meter at one tick: one zone
    addMeter(s, 0, 960, 6, 3);
    addTempo(s, 0, 1920, 1000000);  // two tempi at one tick: two zones
    addTempo(s, 0, 1920, 750000);
    PtrMidiEvent at = addChannel(s, 1, 0x90, 60, 100, 1920);
    PtrMidiEvent after = addChannel(s, 1, 0x80, 60, 0, 2400);
    tempoMapBuildMap(s);

    const ATimeZone& z = zones(s);
    ASSERT_EQ(z.size(), 6u);
    EXPECT_EQ(s.TimeZoneElements, 5);
    EXPECT_EQ(z[1].SongPosition, 960);
    EXPECT_EQ(z[1].TempoLongInt, 250000);
    EXPECT_EQ(z[1].TS_Numerator, 6);
    EXPECT_EQ(z[1].TS_Denominator, 8);
    EXPECT_EQ(z[1].Time, 1000);
    EXPECT_EQ(z[1].Measure, 1);  // two beats into a 3/4 measure
    EXPECT_EQ(z[1].Beat, 3);
    EXPECT_EQ(z[2].SongPosition, 1920);
    EXPECT_EQ(z[3].SongPosition, 1920);
    EXPECT_EQ(z[3].TempoLongInt, 750000);
    EXPECT_EQ(z[3].TS_Numerator, 6);  // the meter in force carries on
    EXPECT_EQ(at->TimePosition, 1500);
    EXPECT_EQ(after->TimePosition, 2250);
}

TEST(TempoMap, ZoneTimesAreRoundedOnceOverTheWholeSum)
{
    Song s;
    initSong(s, 960, 4000, 1);
    for (int tick = 0; tick <= 2; ++tick) addTempo(s, 0, tick, 480000);  // 0.5 ms per tick
    tempoMapBuildMap(s);
    const ATimeZone& z = zones(s);
    ASSERT_GE(z.size(), 3u);
    EXPECT_EQ(z[0].Time, 0);
    EXPECT_EQ(z[1].Time, 0);  // 0.5, to even
    EXPECT_EQ(z[2].Time, 1);  // the sum 1.0, not 0 + 0
    EXPECT_EQ(z[3].Time, 2000);
}

TEST(TempoMap, HalfNoteMetersAreCountedInQuartersAndEighthsInHalfQuarters)
{
    Song s;
    initSong(s, 480, 20000, 1);
    addMeter(s, 0, 0, 3, 1);     // 3/2
    addMeter(s, 0, 2880, 2, 1);  // 2/2, one 3/2 measure later
    addMeter(s, 0, 4800, 6, 3);  // 6/8
    addMeter(s, 0, 6240, 4, 2);  // 4/4, one 6/8 measure later
    addMeter(s, 0, 6960, 6, 3);  // 6/8 a dotted quarter into the measure
    tempoMapBuildMap(s);

    ASSERT_EQ(s.TimeSignature.size(), 6u);
    EXPECT_EQ(s.TimeSignature[0].Numerator, 6);
    EXPECT_EQ(s.TimeSignature[0].Denominator, 4);
    EXPECT_EQ(s.TimeSignature[1].Numerator, 4);
    EXPECT_EQ(s.TimeSignature[1].Denominator, 4);
    EXPECT_EQ(s.TimeSignature[2].Denominator, 8);

    struct Start {
        int32_t measure, beat, ticks;
    };
    const Start want[] = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0},
                          // 1.5 beats of 4/4: the leftover eighth counts as a
                          // beat of the new 6/8 zone
                          {4, 3, 0}};
    const ATimeZone& z = zones(s);
    ASSERT_EQ(z.size(), 7u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(z[i].Measure, want[i].measure);
        EXPECT_EQ(z[i].Beat, want[i].beat);
        EXPECT_EQ(z[i].Ticks, want[i].ticks);
    }
    for (const TTimeZone& e : z) EXPECT_NE(e.TS_Denominator, 2);

    // A closing entry that repeats 3/2 is converted too.
    Song t;
    initSong(t, 480, 2000, 1);
    addMeter(t, 0, 0, 3, 1);
    tempoMapBuildMap(t);
    ASSERT_EQ(t.TimeSignature.size(), 2u);
    EXPECT_EQ(t.TimeSignature[1].Numerator, 6);
    EXPECT_EQ(t.TimeSignature[1].Denominator, 4);
}

TEST(TempoMap, SongEndFieldsAndPositionTextWidths)
{
    struct Case {
        int tb;
        int numerator, denominatorExp;
        int32_t maxPos;
        int32_t measure, beat, ticks;
        const char* key;
        int mtb, mtc;
    };
    const Case cases[] = {
        {480, 4, 2, 22125, 12, 3, 45, "1203045", 3, 10},
        {96, 12, 3, 3888, 7, 10, 0, "71000", 2, 9},            // 12/8: beat 10
        {480, 4, 2, 999 * 1920 - 1, 999, 4, 479, "99904479", 3, 10},  // last tick of measure 999
        {480, 4, 2, 999 * 1920, 1000, 1, 0, "100001000", 3, 11},      // measure 1000
        {9, 4, 2, 2000, 56, 3, 2, "56032", 1, 8},
        {1920, 4, 2, 2000, 1, 2, 80, "1020080", 4, 11},
        {10000, 4, 2, 2000, 1, 1, 2000, "10102000", 5, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Song s;
        initSong(s, c.tb, c.maxPos, 1);
        addMeter(s, 0, 0, c.numerator, c.denominatorExp);
        tempoMapBuildMap(s);
        EXPECT_EQ(s.MaxSongPositionMeasure, c.measure);
        EXPECT_EQ(s.MaxSongPositionBeat, c.beat);
        EXPECT_EQ(s.MaxSongPositionTicks, c.ticks);
        EXPECT_EQ(s.MaxSongPositionMTC, QString::fromLatin1(c.key));
        EXPECT_EQ(s.MTB_Length, c.mtb);
        EXPECT_EQ(s.MTC_Length, c.mtc);
    }

    Song s;
    initSong(s, 480, 22125, 1);
    tempoMapBuildMap(s);
    EXPECT_EQ(s.MaxSongPositionTime, 23047);  // 22125 * 500 / 480 = 23046.875
}

// Tempo events in a later track that lie before those of an earlier track:
// the lists keep the order of the events (the tempo controls pair them by
// index), the zones are in tick order, so the clock never runs backwards.
TEST(TempoMap, TempoEventsOutOfTickOrderAcrossTracksGiveAscendingZones)
{
    Song s;
    initSong(s, 480, 4000, 3);
    addTempo(s, 0, 1000, 1000000);
    addTempo(s, 1, 500, 250000);
    PtrMidiEvent n = addChannel(s, 2, 0x90, 60, 100, 1200);
    PtrMidiEvent m = addChannel(s, 2, 0x90, 60, 100, 700);
    tempoMapBuildMap(s);

    ASSERT_EQ(s.SourceTempo.size(), 4u);  // 120 at 0, then the events in track order, closing
    EXPECT_EQ(s.SourceTempo[1].SongPosition, 1000);
    EXPECT_EQ(s.SourceTempo[2].SongPosition, 500);
    const ATimeZone& z = zones(s);
    ASSERT_EQ(z.size(), 5u);
    EXPECT_EQ(z[1].SongPosition, 500);
    EXPECT_EQ(z[2].SongPosition, 1000);
    EXPECT_EQ(m->TimePosition, 625);   // (500 * 500000 + 200 * 250000) / 480000
    EXPECT_EQ(n->TimePosition, 1198);  // (500 * 500000 + 500 * 250000 + 200 * 1000000) / 480000 = 1197.9
}

TEST(TempoMap, EventAfterTheSongEndIsTimedByTheFirstEndEntry)
{
    Song s;
    initSong(s, 480, 999, 2);
    PtrMidiEvent late = addChannel(s, 1, 0xB0, 7, 100, 2000);
    EXPECT_EQ(tempoMapBuildMap(s), 2084);
    // the end entry starts at 1000 (1041.67 -> 1042 ms), then 1000 ticks more
    EXPECT_EQ(late->TimePosition, 2084);
}

TEST(TempoMap, SetTimePositionsTimesTracksFirstNotesAndEffectTrack)
{
    Song s;
    initSong(s, 480, 1919, 3);
    s.MidiTrack[2].TrkIgnore = true;  // ignored tracks are timed too
    PtrMidiEvent zero = addChannel(s, 1, 0xC0, 5, 0, 0);
    zero->TimePosition = 77;
    PtrMidiEvent ign = addChannel(s, 2, 0x91, 60, 100, 480);
    s.TickPositionOfFirstNote = 960;
    for (TCountInRec& r : s.CountInArray) r.FirstNotePos = s.MaxSongPosition;  // no notes
    s.CountInArray[1].FirstNotePos = 480;

    TMyTrack fx;
    AppendEvent(fx, NewAnchorEvent());
    PtrMidiEvent fxLate = NewSysexEvent(QByteArray("\x43\x10\xF7", 3), 3840);
    AppendEvent(fx, fxLate);
    PtrMidiEvent v1 = NewMetaEvent(0x01, "a", 480);
    PtrMidiEvent v2 = NewMetaEvent(0x01, "b", 960);
    const std::vector<PtrMidiEvent> oneSwitch{v1};
    const std::vector<PtrMidiEvent> twoSwitches{v1, v2};

    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    EXPECT_EQ(SetTimePositions(s, {&fx, &oneSwitch}), 1999);  // the end of track at 1919
    EXPECT_EQ(zero->TimePosition, 0);
    EXPECT_EQ(ign->TimePosition, 500);
    EXPECT_EQ(s.MidiTrack[0].TrkFirstEvent->TimePosition, 0);
    EXPECT_EQ(s.TimePositionOfFirstNote, 1000);
    EXPECT_EQ(s.CountInArray[1].FirstNoteTime, 500);
    // a channel without notes: the time of the song end, not -1
    EXPECT_EQ(s.CountInArray[0].FirstNoteTime, s.MaxSongPositionTime);
    EXPECT_EQ(s.CountInArray[0].FirstNoteTime, 1999);
    // the effect track is timed but does not lengthen the song
    EXPECT_EQ(fxLate->TimePosition, 4000);
    EXPECT_EQ(v1->TimePosition, 0);  // a single switch is not timed

    EXPECT_EQ(SetTimePositions(s, {nullptr, &twoSwitches}), 1999);
    EXPECT_EQ(v1->TimePosition, 500);
    EXPECT_EQ(v2->TimePosition, 1000);
    FreeMidiEvent(v1);
    FreeMidiEvent(v2);
    FreeTrackEvents(fx);
}

TEST(TempoMap, EffectTrackTimingFollowsTheMainOutputsModel)
{
    struct Case {
        int code;
        bool motifOn, track, vocal;
    };
    const Case cases[] = {
        {9, false, true, false},   {26, false, false, false}, {26, true, true, false}, {31, false, true, false},
        {41, false, true, false},  {51, false, false, false}, {51, true, true, false}, {54, false, true, false},
        {59, false, true, false},  {62, false, true, true},   {69, true, true, false}, {70, false, true, false},
        {74, false, true, true},   {80, false, true, true},   {87, false, true, true},  {97, false, true, true},
        {0, true, false, false},   {60, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EffectTrackIsTimed(uint8_t(c.code), c.motifOn), c.track);
        EXPECT_EQ(VocalHarmonySwitchIsTimed(uint8_t(c.code)), c.vocal);
    }
}

TEST(TempoMap, UpdateTimeZoneDataRunsTheWholeChainAfterAnEdit)
{
    Song s;
    initSong(s, 480, 3839, 2);
    PtrMidiEvent n = addChannel(s, 1, 0x90, 60, 100, 2880);
    EXPECT_EQ(UpdateTimeZoneData(s), 3999);
    EXPECT_EQ(n->TimePosition, 3000);

    // the edit: a tempo change in the second track halves the tempo at 1920
    addTempo(s, 1, 1920, 1000000);
    s.CurrentTimeZone = 3;
    EXPECT_EQ(UpdateTimeZoneData(s), 5998);
    EXPECT_EQ(n->TimePosition, 4000);
    // every entry's own tempo is the one its event holds (the song is not shifted)
    ASSERT_EQ(s.SourceTempo.size(), 3u);
    EXPECT_EQ(s.SourceTempo[0].OriginalTempoLongint, 500000);
    EXPECT_EQ(s.SourceTempo[1].OriginalTempoLongint, 1000000);
    EXPECT_EQ(s.SourceTempo[2].OriginalTempoLongint, 1000000);
    EXPECT_EQ(s.CurrentTimeZone, 0);
    const ATimeZone& z = zones(s);
    ASSERT_EQ(z.size(), 4u);
    EXPECT_EQ(z[2].Time, 5999);  // the first end entry: song length + 1
    EXPECT_EQ(z[3].Time, 6000);  // the second keeps its computed start
}

TEST(TempoMap, UpdateTimeZonesRecomputesStartsAfterEntriesMoved)
{
    Song s;
    initSong(s, 480, 1919, 1);
    addTempo(s, 0, 960, 1000000);
    tempoMapBuildMap(s);
    EXPECT_EQ(s.MaxSongPositionMTC, "104479");

    // lengthen by one measure: the entries after the old end move to the new end + 1
    ATimeZone moved = zones(s);
    for (TTimeZone& z : moved)
        if (z.SongPosition > s.MaxSongPosition) z.SongPosition = 3840;
    s.MaxSongPosition = 3839;
    s.TimeZone = std::make_shared<const ATimeZone>(moved);
    UpdateTimeZones(s);

    const ATimeZone& z = zones(s);
    EXPECT_EQ(z[1].Time, 1000);
    EXPECT_EQ(z[2].SongPosition, 3840);
    EXPECT_EQ(z[2].Time, 7000);
    EXPECT_EQ(z[2].Measure, 3);
    EXPECT_EQ(s.MaxSongPositionMeasure, 2);
    EXPECT_EQ(s.MaxSongPositionMTC, "204479");
    EXPECT_EQ(s.MaxSongPositionTime, 6998);
}

TEST(TempoMap, ReloadTakesEveryTracksEventsInOrderWithClosingEntries)
{
    Song s;
    initSong(s, 480, 9000, 3);
    s.MidiTrack[1].TrkIgnore = true;  // ignored tracks count too
    addTempo(s, 0, 0, 960000);    // 62.5 bpm: to even, 62
    addTempo(s, 1, 100, 320000);  // 187.5 bpm: to even, 188
    addTempo(s, 2, 200, 1);       // 60000000 bpm kept in 16 bits
    addTempo(s, 2, 300, 0);       // 0 counts as 500000
    addMeter(s, 0, 0, 3, 3);      // 3/8
    addMeter(s, 2, 400, 5, 9);    // exponent 9: denominator byte 0
    add(s, 2, NewMetaEvent(0x51, QByteArray("\x07", 1), 500));  // too short: missing bytes read as 0

    ReloadTempoTimeSign(s);
    ASSERT_EQ(s.SourceTempoElements, 6);
    ASSERT_EQ(s.SourceTempo.size(), 6u);
    const uint16_t tempi[] = {62, 188, uint16_t(60000000 % 65536), 120, 131};
    const int32_t ticks[] = {0, 100, 200, 300, 500};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.SourceTempo[i].SongPosition, ticks[i]);
        EXPECT_EQ(s.SourceTempo[i].Tempo, tempi[i]);
        EXPECT_EQ(s.SourceTempo[i].OriginalTempoLongint, s.SourceTempo[i].TempoLongInt);
        EXPECT_EQ(s.SourceTempo[i].OldTempoLongInt, s.SourceTempo[i].TempoLongInt);
    }
    EXPECT_EQ(s.SourceTempo[3].TempoLongInt, 500000);
    EXPECT_EQ(s.SourceTempo[4].TempoLongInt, 0x070000);
    EXPECT_EQ(s.SourceTempo[5].SongPosition, 9001);
    EXPECT_EQ(s.SourceTempo[5].TempoLongInt, 0x070000);

    ASSERT_EQ(s.TimeSignElements, 3);
    EXPECT_EQ(s.TimeSignature[0].Denominator, 8);
    EXPECT_EQ(s.TimeSignature[0].TicksInMClick, 24);
    EXPECT_EQ(s.TimeSignature[0]._32NotesInQNote, 8);
    EXPECT_EQ(s.TimeSignature[1].Numerator, 5);
    EXPECT_EQ(s.TimeSignature[1].Denominator, 0);
    EXPECT_EQ(s.TimeSignature[2].SongPosition, 9001);
    EXPECT_EQ(s.TimeSignature[2].Denominator, 0);
}

// Meters of numerator or denominator 0, a beat shorter than a tick, a tempo of
// 0 microseconds and a division of 0 never divide by zero: they count as 4/4,
// 120 beats per minute and 480 ticks.
TEST(TempoMap, MalformedMetersTemposAndDivisionAreSubstituted)
{
    struct Case {
        const char* name;
        int tb;
        int numerator, denominatorExp;
        bool zeroTempo;
        int32_t tick, ms;
    };
    const Case cases[] = {
        {"numerator 0", 480, 0, 2, false, 960, 1000},
        {"denominator 0", 480, 3, 9, false, 960, 1000},
        {"beat shorter than a tick", 16, 3, 7, false, 32, 1000},
        {"tempo 0", 480, 4, 2, true, 960, 1000},
        {"division 0", 0, 4, 2, false, 960, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Song s;
        initSong(s, c.tb, 100000, 2);
        addMeter(s, 0, 0, c.numerator, c.denominatorExp);
        addMeter(s, 0, 50000, c.numerator, c.denominatorExp);
        PtrMidiEvent n = addChannel(s, 1, 0x90, 60, 100, c.tick);
        ReloadTempoTimeSign(s);
        if (c.zeroTempo) s.SourceTempo[0].TempoLongInt = 0;  // as the tempo controls could leave it
        SetTimeZones(s);
        SetTimePositions(s);
        EXPECT_EQ(n->TimePosition, c.ms);
        for (const TTimeZone& z : zones(s)) {
            EXPECT_GT(z.TS_Numerator, 0);
            EXPECT_GT(z.TS_Denominator, 0);
            EXPECT_GT(z.TempoLongInt, 0);
        }
        EXPECT_GT(s.MaxSongPositionMeasure, 1);
    }
}

TEST(TempoMap, ThreeHourSongIsTimedWithoutOverflow)
{
    Song s;
    initSong(s, 480, 10368010, 2);
    PtrMidiEvent n = addChannel(s, 1, 0x90, 60, 100, 10368000);  // 3 h at 120 bpm
    EXPECT_EQ(tempoMapBuildMap(s), 10800010);
    EXPECT_EQ(n->TimePosition, 10800000);
    EXPECT_EQ(s.MaxSongPositionMeasure, 5401);
}

TEST(TempoMap, ReferenceSongLengthAgreesWithTheMap)
{
    using namespace testutil;
    // chunk 0: tempo changes (one past the end); chunk 1: notes, the last at 4000
    const QByteArray file = header(1, 2, 96) +
                            chunk(meta(0, 0x51, bytes({0x09, 0x27, 0xC0})) + meta(1000, 0x51, bytes({0x03, 0xD0, 0x90})) +
                                  meta(10000, 0x51, bytes({0x0F, 0x42, 0x40})) + eot()) +
                            chunk(ev(0, {0x90, 60, 100}) + ev(4000, {0x80, 60, 0}) + eot(50));
    const double reference = songbuilder::ReferenceSongLengthMs(file);
    EXPECT_NEAR(reference, (1000 * 600000.0 + 3010 * 250000.0) / 96000.0, 1e-6);

    Song s;
    initSong(s, 96, 4010, 2);
    addTempo(s, 0, 0, 600000);
    addTempo(s, 0, 1000, 250000);
    ReloadTempoTimeSign(s);
    // The reader keeps a tempo event past the end out of the track but lists it.
    TTempo past = s.SourceTempo[1];
    past.SongPosition = 11000;
    past.TempoLongInt = 1000000;
    s.SourceTempo.insert(s.SourceTempo.begin() + 2, past);
    SetTimeZones(s);
    EXPECT_LE(std::abs(SetTimePositions(s) - reference), 1.0);
}

// Values a damaged file can produce (ticks that wrapped below 0, an end tick
// at the 32-bit limit, extreme divisions and meters) keep every computation
// defined: the sanitizers watch this run.
TEST(TempoMap, ExtremeTicksAndDivisionsStayDefined)
{
    struct Case {
        int tb;
        int32_t maxPos;
        int32_t tempoTick, meterTick, eventTick;
        int numerator, denominatorExp;
        int32_t usPerQuarter;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const Case cases[] = {
        {1, 5000, 10, 20, 30, 6, 3, 1},
        {65535, 5000, 10, 20, 30, 255, 0, 0xFFFFFF},
        {480, kMax, 1000, kMax - 5, kMax, 7, 4, 0xFFFFFF},
        {480, 999, -50, -100, kMin, 3, 2, 1},
        {480, -10, 5, 5, -20, 4, 2, 500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "TB " << c.tb << " end " << c.maxPos);
        Song s;
        initSong(s, c.tb, c.maxPos, 2);
        addTempo(s, 0, c.tempoTick, c.usPerQuarter);
        addMeter(s, 0, c.meterTick, c.numerator, c.denominatorExp);
        PtrMidiEvent n = addChannel(s, 1, 0x90, 60, 100, c.eventTick);
        s.TickPositionOfFirstNote = c.eventTick;
        for (TCountInRec& r : s.CountInArray) r.FirstNotePos = c.maxPos;
        UpdateTimeZoneData(s);
        UpdateTimeZones(s);
        ASSERT_GE(zones(s).size(), 3u);
        EXPECT_EQ(zones(s)[0].Measure, 1);
        EXPECT_FALSE(s.MaxSongPositionMTC.isEmpty());
        for (int32_t at : {kMin, -1, 0, c.eventTick, n->TimePosition, kMax}) {
            int32_t m = 0, b = 0;
            EXPECT_FALSE(SongPositionToMTC(s, at).isEmpty());
            GetMeasureBeatFromSongPos(s, at, m, b);
            GetMeasureBeatFromTime(s, at, m, b);
            TicksInMeasureAtPos(s, at);
            MTCToSongPositionEx(s, kMax, kMax, 0);
            MTCToSongPosition(s, 1, kMax, c.tb);
        }
        std::vector<THyphenArr> chords(2);
        chords[0].SongPosition = kMin;
        chords[1].SongPosition = kMax;
        CalculateOffset(s, chords);
    }
}

// Real songs read by the reader: the song length of the map agrees within
// 1 ms with a sum over the tempo stretches computed straight from the bytes.
TEST(TempoMap, OpenMsxSongLengthsAgreeWithASumOverTempoStretches)
{
    const QString dir = QStringLiteral("/usr/share/games/openttd/baseset/openmsx");
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        testutil::Loaded l = testutil::decode(data);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const int32_t length = RebuildTimeMap(l.song);
        const double reference = songbuilder::ReferenceSongLengthMs(data);
        EXPECT_GT(reference, 10000);
        EXPECT_LE(std::abs(length - reference), 1.0) << length << " vs " << reference;
        EXPECT_EQ(length, l.song.MaxSongPositionTime);
    }
}
