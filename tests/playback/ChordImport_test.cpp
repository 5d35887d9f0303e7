#include "playback/ChordImport.h"

#include "core/TempoMap.h"
#include "playback/LyricsDisplay.h"
#include "playback/LyricsTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace lyricstest;

namespace {

using testutil::kBar;

// A song of 40 measures at 120 BPM (4/4, or quarters/4) whose lyrics are the
// given entries ("|n" a line break) at the given ticks.
struct LyricSong {
    Song s;
    LyricSong(const QStringList& t, const std::vector<int32_t>& ticks, int quarters = 4)
    {
        songbuilder::initSong(s, 480, 40 * kBar, 1);
        if (quarters != 4) songbuilder::addMeter(s, 0, 0, quarters, 2);
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        SetTimePositions(s);
        AHyphens h;
        for (size_t i = 0; i < ticks.size(); ++i) {
            THyphens e;
            e.Text = t[int(i)] == "|n" ? QString(QChar(13)) : t[int(i)];
            e.TickPosition = ticks[i];
            h.push_back(e);
        }
        THyphens end;
        end.Text = QString(QChar(13));
        end.TickPosition = s.MaxSongPosition + 50000;
        h.push_back(end);
        SetHyphenTimes(s, h);
        s.HyphenArray = h;
        s.BackupHyphenArray = h;
        s.HyphenArrayElements = int(ticks.size());
    }

    QStringList import(std::vector<THyphenArr> chords, int32_t offset = 0)
    {
        ImportChords(s, chords, offset, 80000, defaultChords());
        QStringList lines = BuildLyricsMemo(s.HyphenArray, s.HyphenArrayElements).Lines;
        while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }
};

THyphenArr chord(const QString& name, int32_t tick)
{
    THyphenArr c;
    c.Chord = name;
    c.SongPosition = tick;
    c.Text = "yyyy";
    return c;
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

const int32_t m3 = 2 * kBar;  // measure 3, beat 1

}  // namespace

TEST(ChordImport, ChordsStandInTheColumnsOfTheirSyllables)
{
    struct Case {
        std::vector<THyphenArr> chords;
        QStringList lines;
    };
    const Case cases[] = {
        // Chords on the first and third syllable.
        {{chord("C", m3), chord("Am7", m3 + 960)}, {"C     Am7      ", "Hello my friend"}},
        // A chord longer than its word-final syllable pushes the rest of the line.
        {{chord("C", m3), chord("Cmaj7", m3 + 960)}, {"C     Cmaj7       ", "Hello my    friend"}},
        // Two chords on one syllable.
        {{chord("C", m3), chord("G", m3 + 60)}, {"C G            ", "Hello my friend"}},
        // Chords slightly before their beat, with the mean offset.
        {{chord("F", m3 - 20), chord("G", m3 + 1420)}, {"F        G     ", "Hello my friend"}},
    };
    for (const Case& c : cases) {
        LyricSong song({"Hel", "lo ", "my ", "friend", "|n"}, {m3, m3 + 480, m3 + 960, m3 + 1440, m3 + 1600});
        const int32_t offset = c.chords[0].SongPosition < m3 ? 20 : 0;
        EXPECT_EQ(song.import(c.chords, offset), c.lines) << c.lines[0].toStdString();
        // Every entry has its time; the terminator lies 100000 beyond the end.
        const Song& s = song.s;
        ASSERT_EQ(s.HyphenArray.size(), size_t(s.HyphenArrayElements) + 1);
        EXPECT_EQ(s.HyphenArray.back().TickPosition, s.MaxSongPosition + 100000);
        EXPECT_EQ(s.HyphenArray.back().TimePosition, 180000);
        EXPECT_EQ(s.BackupHyphenArray.size(), s.HyphenArray.size());
    }
}

TEST(ChordImport, LinesWithoutChords)
{
    // The first line lies within the first four entries: an empty chord line.
    // A later line without chords gets a chord line of blanks.
    LyricSong song({"Title", "|n", "la ", "la", "|n", "Sing ", "now", "|n"},
                   {4, 8, m3, m3 + 480, m3 + 600, m3 + kBar, m3 + kBar + 480, m3 + kBar + 600});
    EXPECT_EQ(song.import({chord("D", m3 + kBar)}),
              QStringList({"", "Title", blanks(5), "la la", "D       ", "Sing now"}));
}

TEST(ChordImport, InstrumentalGapIsFilledWithBeats)
{
    // Four chords in a gap of five measures after a line break.
    LyricSong song({"one ", "two", "|n", "three", "|n"}, {m3, m3 + 480, m3 + 560, 8 * kBar, 8 * kBar + 500});
    const QString stars = "**** **** **** **** ";
    const QStringList lines = song.import({chord("C", 4 * kBar), chord("G", 5 * kBar + 960),
                                           chord("Am", 6 * kBar), chord("F", 7 * kBar + 480)});
    EXPECT_EQ(lines, QStringList({"", "one two",                       // measure 3
                                  blanks(20), stars,                   // measure 4, no chord
                                  "C" + blanks(19), stars,             // measure 5
                                  blanks(10) + "G" + blanks(9), stars, // measure 6, third beat
                                  "Am" + blanks(18), stars,            // measure 7
                                  blanks(5) + "F" + blanks(14), stars, // measure 8, second beat
                                  blanks(5), "three"}));
    // The beats lie one quarter apart from measure 4 on, each line at a measure start.
    const Song& s = song.s;
    std::vector<int32_t> starTicks;
    for (int i = 0; i < s.HyphenArrayElements; ++i)
        if (s.HyphenArray[size_t(i)].Text == "**** ") starTicks.push_back(s.HyphenArray[size_t(i)].TickPosition);
    ASSERT_EQ(starTicks.size(), 20u);
    for (size_t i = 0; i < starTicks.size(); ++i) EXPECT_EQ(starTicks[i], 3 * kBar + int32_t(i) * 480) << i;
}

TEST(ChordImport, ShortGapGetsItsOneBeat)
{
    // 2/4: a gap of three beats and a little after a break at the start of
    // measure 4. Its fillers begin with measure 5 and end half a beat before
    // the next syllable: one beat, then the line's break.
    const int32_t bar = 960, m4 = 3 * bar, m5 = 4 * bar;
    LyricSong song({"one ", "two", "|n", "three", "|n"}, {2 * bar, 2 * bar + 480, m4, m4 + 1540, m4 + 1720}, 2);
    EXPECT_EQ(song.import({chord("C", m5), chord("G", m5 + 480)}),
              QStringList({"", "one two", "C    ", "**** ", "G    ", "three"}));
}

TEST(ChordImport, LoneChordInALongGap)
{
    LyricSong song({"one ", "two", "|n", "three", "|n"}, {m3, m3 + 480, m3 + 560, 8 * kBar, 8 * kBar + 500});
    EXPECT_EQ(song.import({chord("Dm7", 5 * kBar)}),
              QStringList({"        Dm7  ", "one two **** ", blanks(5), "three"}));
    // A longer chord gets more stars.
    LyricSong longer({"one ", "two", "|n", "three", "|n"}, {m3, m3 + 480, m3 + 560, 8 * kBar, 8 * kBar + 500});
    EXPECT_EQ(longer.import({chord("Cmaj7/9", 5 * kBar + 240)}),
              QStringList({"        Cmaj7/9 ", "one two ******* ", blanks(5), "three"}));
}

TEST(ChordImport, NothingWithoutSyllablesOrChords)
{
    LyricSong song({"a", "b"}, {m3, m3 + 480});
    song.s.HyphenArrayElements = 0;
    std::vector<THyphenArr> chords = {chord("C", m3)};
    ImportChords(song.s, chords, 0, 1000, defaultChords());
    EXPECT_EQ(song.s.HyphenArrayElements, 0);
    LyricSong none({"a", "b"}, {m3, m3 + 480});
    std::vector<THyphenArr> noChords;
    ImportChords(none.s, noChords, 0, 1000, defaultChords());
    EXPECT_EQ(none.s.HyphenArrayElements, 2);
}

TEST(ChordImport, PositionRules)
{
    Song s;
    songbuilder::initSong(s, 480, 40 * kBar, 1);
    songbuilder::addMeter(s, 0, 10 * kBar, 6, 3);  // 6/8 from measure 11
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    struct Case { int32_t tick; int32_t beat; int32_t measure; bool firstBeat; };
    const Case cases[] = {
        {0, 480, 1, true},
        {100, 480, 1, true},          // within a sixteenth of the downbeat
        {130, 480, 1, false},
        {kBar - 100, 480, 1, true},  // just before measure 2
        {480, 480, 1, false},
        {10 * kBar, 240, 11, true},
        {10 * kBar + 1440, 240, 12, true},
        {10 * kBar + 480, 240, 11, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LyricBeatAtPos(s, c.tick), c.beat) << c.tick;
        EXPECT_EQ(LyricMeasureAtPos(s, c.tick), c.measure) << c.tick;
        EXPECT_EQ(IsFirstBeatPos(s, c.tick), c.firstBeat) << c.tick;
    }
}

TEST(ChordImport, ExtremePositionsStaySafe)
{
    // Syllables and chords at the ends of the 32-bit range, and chords before
    // and after every syllable: nothing overflows, every entry keeps its text.
    LyricSong song({"a", "|n", "b ", "c", "|n", "d"}, {0, 4, m3, INT32_MAX - 10, INT32_MAX - 5, INT32_MAX});
    const QStringList lines = song.import({chord("C", -100000), chord("G", m3), chord("F", INT32_MAX),
                                           chord("Am", INT32_MIN), chord("Dm", INT32_MAX - 7)});
    const QString all = lines.join('\n');
    for (const char* t : {"a", "b", "c", "d"}) EXPECT_TRUE(all.contains(t)) << t;
    for (int i = 0; i < song.s.HyphenArrayElements; ++i) EXPECT_GE(song.s.HyphenArray[size_t(i)].TickPosition, 0);
}
