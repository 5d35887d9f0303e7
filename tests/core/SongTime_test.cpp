/*
 * Checks the conversions between ticks, measure/beat/tick triples and milliseconds, plus measure
 * lengths and chord offsets. Most tests fill a Song with meter and tempo events first and then
 * call buildMap, because the conversions read the zone table built from those events. Where a test
 * loops over a table, each row gets its expected values worked out by hand, and SCOPED_TRACE names
 * the failing row. The last test leaves the zone table out, then installs a hand-made one.
 */
#include "core/SongTime.h"

#include "core/SongBuilder.h"
#include "core/TempoMap.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace songbuilder;

namespace {

// A song of one meter (the file's exponent form) and an optional tempo change.
void makeSong(Song& s, int tb, int numerator, int denominatorExp, int32_t maxPos)
{
    initSong(s, tb, maxPos, 1);
    // The denominator is a power of two: 2 stands for quarters, 3 for eighths.
    addMeter(s, 0, 0, numerator, denominatorExp);
}

// Must run after the last meter or tempo event is added: an event added later would not be in the
// tables. Note times such as TimePosition may be read only after this.
void buildMap(Song& s)
{
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
}

}  // namespace

TEST(SongTime, PositionTextsAndTheirTicks)
{
    struct Case {
        int tb, numerator, denominatorExp;
        // maxPos matters even where tick stays the same: it sets the width of the measure number.
        // 2000000 ticks at 1920 per measure is over 1000 measures, so tick 0 reads 0001 instead of
        // 001.
        int32_t maxPos, tick;
        const char* text;
        int32_t measure, beat, ticks;
    };
    // The tick field is as wide as the timebase has digits: one for 9, two for 96, three for 480,
    // four for 1920. In the 12/8 row a beat is 48 ticks, so 432 is nine beats in, which is beat
    // 10.
    const Case cases[] = {
        {480, 4, 2, 100000, 0, "001.01.000", 1, 1, 0},
        {480, 4, 2, 100000, 480, "001.02.000", 1, 2, 0},
        {480, 4, 2, 100000, 1920, "002.01.000", 2, 1, 0},
        {480, 4, 2, 100000, 1921, "002.01.001", 2, 1, 1},
        {480, 6, 3, 100000, 240, "001.02.000", 1, 2, 0},  // 6/8: a beat is 240 ticks
        {480, 6, 3, 100000, 250, "001.02.010", 1, 2, 10},
        {480, 6, 3, 100000, 1440, "002.01.000", 2, 1, 0},
        {480, 3, 1, 100000, 2880, "002.01.000", 2, 1, 0},  // 3/2 counted as 6/4
        {96, 4, 2, 100000, 0, "001.01.00", 1, 1, 0},
        {96, 4, 2, 100000, 97, "001.02.01", 1, 2, 1},
        {96, 12, 3, 100000, 432, "001.10.00", 1, 10, 0},  // 12/8: beat 10
        {1920, 4, 2, 100000, 0, "001.01.0000", 1, 1, 0},
        {9, 4, 2, 20000, 40, "002.01.4", 2, 1, 4},
        {480, 4, 2, 2000000, 0, "0001.01.000", 1, 1, 0},  // a song of 1000 measures or more
        {480, 4, 2, 2000000, 1918080, "1000.01.000", 1000, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Song s;
        makeSong(s, c.tb, c.numerator, c.denominatorExp, c.maxPos);
        buildMap(s);
        EXPECT_EQ(SongPositionToMTC(s, c.tick), QString::fromLatin1(c.text));
        // Start values that no row expects, so a call that leaves them unwritten fails.
        int32_t m = -1, b = -1;
        EXPECT_TRUE(GetMeasureBeatFromSongPos(s, c.tick, m, b));
        EXPECT_EQ(m, c.measure);
        EXPECT_EQ(b, c.beat);
        EXPECT_EQ(MTCToSongPosition(s, c.measure, c.beat, c.ticks), c.tick);
    }
}

TEST(SongTime, TripleToTicksRejectsInvalidAndOutsideTheSong)
{
    Song s;
    // 3840 ticks are exactly two 4/4 measures, so triples of measure 3 and later test the song's
    // end.
    makeSong(s, 480, 4, 2, 3840);
    buildMap(s);
    struct Case {
        // inSong is the answer of MTCToSongPosition, pastEnd that of MTCToSongPositionEx. They
        // differ only for well-formed triples from the end tick on: 10.1.0 gives -1 from the first
        // and 9 x 1920 = 17280 from the second.
        int32_t measure, beat, ticks, inSong, pastEnd;
    };
    const Case cases[] = {
        {2, 1, 1, 1921, 1921},
        {1, 1, 481, -1, -1},   // more ticks than a quarter
        {1, 1, 480, 480, 480},  // a whole quarter is accepted
        {0, 1, 0, -1, -1},
        {1, 0, 0, -1, -1},
        {1, 1, -1, -1, -1},
        {1, 5, 0, 1920, 1920},    // beat 5 of 4/4 is beat 1 of the next measure
        {2, 4, 479, 3839, 3839},  // the last tick of the song
        {3, 1, 0, -1, 3840},      // the song's end tick
        {3, 1, 1, -1, 3841},      // past the end: in the end entry
        {10, 1, 0, -1, 17280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.measure << "." << c.beat << "." << c.ticks);
        EXPECT_EQ(MTCToSongPosition(s, c.measure, c.beat, c.ticks), c.inSong);
        EXPECT_EQ(MTCToSongPositionEx(s, c.measure, c.beat, c.ticks), c.pastEnd);
    }
}

TEST(SongTime, MeasureLengthsByMeter)
{
    struct Case {
        int tb, numerator, denominatorExp;
        int32_t measure, gap;
    };
    // In these rows the gap is two reported measures less one beat, where a beat is an eighth for
    // 6/8 and a quarter otherwise. For 6/8 at 480 that is 2 x 1440 - 240 = 2640. The 3/8 and 12/8
    // rows expect four quarters, as 5/4 does.
    const Case cases[] = {
        {480, 2, 2, 960, 1440},  {480, 3, 2, 1440, 2400}, {480, 6, 3, 1440, 2640},
        {480, 5, 2, 1920, 3360},  // a 5/4 measure has 2400 ticks, yet 4 quarters are reported
        {480, 4, 2, 1920, 3360},  {480, 3, 3, 1920, 3360}, {480, 12, 3, 1920, 3360},
        {97, 6, 3, 291, 533},  // 5.5 quarters rounded down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numerator << "/" << (1 << c.denominatorExp) << " TB " << c.tb);
        Song s;
        makeSong(s, c.tb, c.numerator, c.denominatorExp, 100000);
        buildMap(s);
        EXPECT_EQ(TicksInMeasureAtPos(s, 5000), c.measure);
        EXPECT_EQ(OM_TicksAtPos(s, 5000), c.gap);
    }
}

// A tempo change on beat 3 of measure 5 starts a zone in the middle of the
// measure; positions after it continue that measure's count.
TEST(SongTime, ZoneStartingMidMeasureByTicksAndByTime)
{
    Song s;
    makeSong(s, 480, 4, 2, 100000);
    // 8640 = 4 x 1920 + 960. From here a quarter lasts 1000 ms instead of 500.
    addTempo(s, 0, 8640, 1000000);
    PtrMidiEvent n = addChannel(s, 0, 0x90, 60, 100, 9600);
    buildMap(s);
    // 18 quarters of 500 ms reach the tempo change at 9000 ms, and two of 1000 ms reach the note.
    ASSERT_EQ(n->TimePosition, 11000);

    EXPECT_EQ(SongPositionToMTC(s, 8640), "005.03.000");
    EXPECT_EQ(SongPositionToMTC(s, 9600), "006.01.000");
    EXPECT_EQ(MTCToSongPosition(s, 6, 1, 0), 9600);
    EXPECT_EQ(MTCToSongPosition(s, 5, 4, 240), 9360);

    struct Case {
        int32_t ms, measure, beat;
    };
    // Rows one millisecond apart pin the edges: 8999 is still beat 2 in the old zone, 9000 is the
    // new zone's first beat.
    const Case byTime[] = {
        {0, 1, 1}, {1000, 1, 3}, {8999, 5, 2}, {9000, 5, 3}, {10999, 5, 4}, {11000, 6, 1}, {15000, 7, 1},
    };
    for (const Case& c : byTime) {
        SCOPED_TRACE(c.ms);
        int32_t m = -1, b = -1;
        EXPECT_TRUE(GetMeasureBeatFromTime(s, c.ms, m, b));
        EXPECT_EQ(m, c.measure);
        EXPECT_EQ(b, c.beat);
    }
}

TEST(SongTime, TimeInAZoneThatStartsInsideABeat)
{
    Song s;
    makeSong(s, 480, 4, 2, 100000);
    addTempo(s, 0, 720, 500000);  // same tempo, half a beat into beat 2
    buildMap(s);
    ASSERT_EQ(s.TimeZone->at(1).Beat, 2);
    ASSERT_EQ(s.TimeZone->at(1).Ticks, 240);
    int32_t m = 0, b = 0;
    ASSERT_TRUE(GetMeasureBeatFromTime(s, 750, m, b));
    EXPECT_EQ(b, 2);
    // 250 ms after the zone start are 240 ticks. With the zone's own 240 they fill beat 2, giving
    // beat 3; without them the answer would stay at beat 2.
    ASSERT_TRUE(GetMeasureBeatFromTime(s, 1000, m, b));  // the half beat before the zone counts
    EXPECT_EQ(m, 1);
    EXPECT_EQ(b, 3);
}

TEST(SongTime, NegativePositionFallsIntoTheEndEntry)
{
    Song s;
    makeSong(s, 480, 4, 2, 3359);
    // Measure 2 becomes 3/4 and ends at 1920 + 1440 = 3360, one tick after the song's last
    // position.
    addMeter(s, 0, 1920, 3, 2);
    buildMap(s);
    EXPECT_EQ(SongPositionToMTC(s, -5), "003.01.000");  // the end entry's start, tick 3360
    EXPECT_EQ(TicksInMeasureAtPos(s, -5), 1440);        // the last meter
    EXPECT_EQ(TicksInMeasureAtPos(s, 0), 1920);
    EXPECT_EQ(OM_TicksAtPos(s, -5), 2400);
}

// Positions deep into a long song: the key of a triple passes 32 bits from
// measure 21475 on, and (time - zone time) x 1000 from 35.8 minutes on.
TEST(SongTime, LongSongsConvertWithoutOverflow)
{
    Song s;
    makeSong(s, 480, 4, 2, 30001 * 1920);
    buildMap(s);
    EXPECT_EQ(MTCToSongPosition(s, 30000, 1, 0), 29999 * 1920);
    EXPECT_EQ(MTCToSongPosition(s, 30000, 3, 240), 29999 * 1920 + 1200);
    EXPECT_EQ(SongPositionToMTC(s, 29999 * 1920), "30000.01.000");
    struct Case {
        int32_t ms, measure, beat;
    };
    // 2147484 is the first millisecond count whose product with 1000 exceeds a signed 32-bit
    // integer. A measure lasts 2000 ms, so it lies 1073 full measures and 1484 ms in: measure
    // 1074, beat 3.
    const Case cases[] = {
        {2147484, 1074, 3},     // 35.8 minutes
        {10800000, 5401, 1},    // 3 hours
        {10800500, 5401, 2},
        {60000000, 30001, 1},   // near the song's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        int32_t m = 0, b = 0;
        EXPECT_TRUE(GetMeasureBeatFromTime(s, c.ms, m, b));
        EXPECT_EQ(m, c.measure);
        EXPECT_EQ(b, c.beat);
    }
}

TEST(SongTime, ChordOffsetsTowardsDownbeats)
{
    struct Case {
        const char* name;
        std::vector<int32_t> positions;
        std::vector<int32_t> offsets;
        int32_t chordsOffset;
    };
    // An offset is the downbeat minus the chord's position, so early chords are positive: 1920 -
    // 1910 = 10, 1920 - 1945 = -25. The last number averages only the chords near a downbeat: 10
    // and 0 give 5, but a chord near beat 2 is left out and the result stays 10.
    const Case cases[] = {
        {"none near a downbeat", {680, 2600}, {0, 0}, 0},
        {"10 ticks early on measures 2 and 3", {1910, 3830}, {10, 10}, 10},
        {"on a downbeat counts with 0", {1910, 3840}, {10, 0}, 5},
        {"late after a downbeat", {1945, 3845}, {-25, -5}, -15},
        {"near beat 2 does not count", {950, 1910}, {0, 10}, 10},
        {"200 ticks after a quarter", {680, 1910}, {0, 10}, 10},
    };
    Song s;
    makeSong(s, 480, 4, 2, 100000);
    buildMap(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<THyphenArr> chords(c.positions.size());
        for (size_t i = 0; i < chords.size(); ++i) {
            chords[i].SongPosition = c.positions[i];
            // A leftover value, so chords that do not count must have their offset set to 0.
            chords[i].Offset = 99;
        }
        EXPECT_EQ(CalculateOffset(s, chords), c.chordsOffset);
        for (size_t i = 0; i < chords.size(); ++i) EXPECT_EQ(chords[i].Offset, c.offsets[i]) << i;
    }
}

TEST(SongTime, MissingOrMalformedZoneTablesFailQuietly)
{
    Song s;
    initSong(s, 480, 5000, 1);  // no zone table built
    // Nonzero on purpose: a failing call must set both to 0, not leave them alone.
    int32_t m = 7, b = 7;
    EXPECT_EQ(SongPositionToMTC(s, 100), QString());
    EXPECT_FALSE(GetMeasureBeatFromSongPos(s, 100, m, b));
    EXPECT_EQ(m, 0);
    EXPECT_EQ(b, 0);
    m = b = 7;
    EXPECT_FALSE(GetMeasureBeatFromTime(s, 100, m, b));
    EXPECT_EQ(m, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(MTCToSongPosition(s, 1, 1, 0), -1);
    EXPECT_EQ(MTCToSongPositionEx(s, 1, 1, 0), -1);
    // With no table the length falls back to four quarters, 4 x 480.
    EXPECT_EQ(TicksInMeasureAtPos(s, 100), 1920);
    std::vector<THyphenArr> chords(1);
    chords[0].SongPosition = 1910;
    // With a 4/4 table this chord would give 10.
    EXPECT_EQ(CalculateOffset(s, chords), 0);

    // A table given zones of meter 0/0 and tempo 0: counted as 4/4 at 120.
    ATimeZone z(3);
    z[0].Measure = 1;
    z[0].Beat = 1;
    // One tick past the last position, 5000.
    z[1].SongPosition = z[2].SongPosition = 5001;
    s.TimeZone = std::make_shared<const ATimeZone>(z);
    s.TimeZoneElements = 2;
    // Runs after the table and its count are in place, since it works on both.
    UpdateTimeZones(s);
    // Position 5000 without the dots: 2 x 1920 + 2 x 480 + 200 is measure 3, beat 03, tick 200.
    EXPECT_EQ(s.MaxSongPositionMTC, "303200");
    EXPECT_EQ(SongPositionToMTC(s, 1921), "002.01.001");
    EXPECT_TRUE(GetMeasureBeatFromTime(s, 1000, m, b));
    EXPECT_EQ(MTCToSongPosition(s, 2, 1, 1), 1921);
}
