#include "playback/LyricTranspose.h"

#include "playback/LyricsTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace lyricstest;

TEST(LyricTranspose, LinesKeepTheirColumns)
{
    struct Case { const char* line; int semitones; bool german; const char* result; };
    const Case cases[] = {
        {"Am     F      C", 2, false, "Bm     G      D"},
        {"E  Am", 1, false, "F  Bbm"},          // the longer name takes a following blank
        {"C D", 1, false, "DbEb"},              // plain line: one blank overwritten
        {"| C | D |", 1, false, "| Db | Eb |"}, // bar line: the rest moves right
        {"C/E", 2, false, "D/Gb"},              // the bass E found in the flat half
        {"C#/F", 2, false, "D#/G"},
        {"C7/9", 2, false, "D7/9"},             // the 9 stays
        {"Bb/F", -1, false, "A/E"},
        {"C/E F", 1, false, "Db/F Gb"},         // a blank after the bass when needed
        {"H7", 1, true, "C7"},
        {"A", 1, true, "B"},
        {"Intro: C G", 2, false, "Intro: D A"},
        {"C# F#", 0, false, "Db Gb"},           // plain chords come out with flats
        {"C - / cc G", 5, false, "F - / cc C"},
        {"the sun goes down", 3, false, "the sun goes down"},
        {"C  Xyz  G", 12, false, "C  Xyz  G"},
        {"Am F", -14, false, "Gm Eb"},
    };
    const ChordContext ctx = defaultChords();
    for (const Case& c : cases) {
        const QString out = c.german ? HyphenTransposeDE(c.line, c.semitones, ctx) : HyphenTranspose(c.line, c.semitones, ctx);
        // Trailing blanks aside (three are appended; longer names may take some).
        QString trimmed = out;
        while (trimmed.endsWith(' ')) trimmed.chop(1);
        EXPECT_EQ(trimmed, QString::fromUtf8(c.result)) << c.line << " " << c.semitones;
        EXPECT_GE(out.size(), QString(c.line).size() + 2);
    }
}

// Lines written back into the song keep their names apart; the columns stay
// wherever a blank remains between two names.
TEST(LyricTranspose, NamesKeptApartForLinesWrittenBack)
{
    struct Case { const char* line; int semitones; bool german; const char* shown; const char* kept; };
    const Case cases[] = {
        {"C D", 1, false, "DbEb", "Db Eb"},
        {"C G Am", 1, false, "DbAbBbm", "Db Ab Bbm"},
        {"E  Am", 1, false, "F  Bbm", "F  Bbm"},           // a blank remains: columns kept
        {"C  D  E", 1, false, "Db Eb F", "Db Eb F"},
        {"C/E F", 1, false, "Db/F Gb", "Db/F Gb"},
        {"| C | D |", 1, false, "| Db | Eb |", "| Db | Eb |"},
        {"A H", 1, true, "B C", "B C"},               // German names of one letter
        {"Am     F      C", 2, false, "Bm     G      D", "Bm     G      D"},
    };
    const ChordContext ctx = defaultChords();
    auto trimmedEnd = [](QString t) {
        while (t.endsWith(' ')) t.chop(1);
        return t;
    };
    for (const Case& c : cases) {
        const auto run = [&](bool apart) {
            return trimmedEnd(c.german ? HyphenTransposeDE(c.line, c.semitones, ctx, apart)
                                       : HyphenTranspose(c.line, c.semitones, ctx, apart));
        };
        EXPECT_EQ(run(false), QString::fromUtf8(c.shown)) << c.line;
        EXPECT_EQ(run(true), QString::fromUtf8(c.kept)) << c.line;
        // Kept apart, the line moves back to where it came from.
        if (!c.german) EXPECT_EQ(trimmedEnd(HyphenTranspose(run(true), -c.semitones, ctx, true)).simplified(),
                                 QString::fromUtf8(c.line).simplified()) << c.line;
    }
}

TEST(LyricTranspose, TableIndexRule)
{
    EXPECT_EQ(TransposedChordIndex(ChordNameIndex("C#", false), 2, true), ChordNameIndex("Eb", false));
    EXPECT_EQ(TransposedChordIndex(ChordNameIndex("C#", false), 2, false), ChordNameIndex("D#", false));
    EXPECT_EQ(TransposedChordIndex(ChordNameIndex("B", false), 1, true), 0);
    EXPECT_EQ(TransposedChordIndex(-1, 1, true), -1);
}

TEST(LyricTranspose, TextTransposeChange)
{
    Song s;
    s.BackupHyphenArray = entries({"C# F#", "|n", "the ", "sun", "|n", "Intro: C G", "|n", "Verse1 Am F", "|n",
                                   "la la", "|n", "Am", "x", "|n"});
    s.HyphenArray = s.BackupHyphenArray;
    s.HyphenArrayElements = int(s.HyphenArray.size()) - 1;
    const ChordContext ctx = defaultChords();

    EXPECT_TRUE(TextTransposeChange(s, 2, ctx));
    EXPECT_EQ(s.HyphenArray[0].Text, "Eb Ab   ");
    EXPECT_EQ(s.HyphenArray[2].Text, "the ");
    EXPECT_EQ(s.HyphenArray[5].Text, "Intro: D A   ");
    EXPECT_EQ(s.HyphenArray[7].Text, "Verse1 Bm G   ");
    EXPECT_EQ(s.HyphenArray[9].Text, "la la");
    EXPECT_EQ(s.HyphenArray[11].Text, "Am");  // not a line of its own
    // Repeated changes start from the copy; 0 restores flat spelling.
    EXPECT_TRUE(TextTransposeChange(s, 0, ctx));
    EXPECT_EQ(s.HyphenArray[0].Text, "Db Gb   ");
    EXPECT_EQ(s.HyphenArray[5].Text, "Intro: C G   ");
    EXPECT_FALSE(TextTransposeChange(s, 0, ctx));  // nothing changes twice

    // No chord lines: nothing changes.
    Song plain;
    plain.BackupHyphenArray = entries({"la", "|n", "la la", "|n", "x"});
    plain.HyphenArray = plain.BackupHyphenArray;
    plain.HyphenArrayElements = 4;
    EXPECT_FALSE(TextTransposeChange(plain, 3, ctx));
}

TEST(LyricTranspose, HighlightPutBack)
{
    const LyricsMemoText memo = BuildLyricsMemo(entries({"ab", "|n", "cde", "|n", "f"}), 5);
    LyricsHighlight hl;
    hl.CurrentLine = 1;
    hl.StopCol = 2;
    hl.FirstVisibleLine = 0;
    EXPECT_EQ(RestoredSelection(hl, memo), (MemoSelection{0, 4, 2}));
    hl.StopCol = 0;
    EXPECT_EQ(RestoredSelection(hl, memo), (MemoSelection{0, 0, 0}));
    hl.CurrentLine = 2;
    EXPECT_EQ(RestoredSelection(hl, memo), (MemoSelection{0, 4, 0}));
    hl = LyricsHighlight{};
    EXPECT_EQ(RestoredSelection(hl, memo), MemoSelection{});
}

TEST(LyricTranspose, OddLinesStaySafe)
{
    const ChordContext ctx = defaultChords();
    const char* lines[] = {"", "|", "||||", ":||", "C/", "/C", "C//E", "C/E/G", "| C/E | Db/F# :||", "Am7/", "   "};
    for (const char* l : lines) {
        for (int h = -12; h <= 12; h += 5) {
            const QString out = HyphenTranspose(l, h, ctx);
            EXPECT_GE(out.size(), QString(l).size());
            HyphenTransposeDE(l, h, ctx);
        }
    }
    // Shorter names leave blanks behind them.
    EXPECT_EQ(HyphenTranspose("| C/E | Db/F# :||", 1, ctx).trimmed(), "| Db/F | D/G   :||");
}
