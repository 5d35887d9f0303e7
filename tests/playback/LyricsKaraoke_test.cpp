#include "playback/LyricsKaraoke.h"

#include "core/EventSwitch.h"
#include "playback/Lyrics.h"

#include "playback/LyricsTestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace lyricstest;

namespace {

// A song whose HyphenArray holds `t` (one entry every `step` ms from `first`)
// with the terminator far behind.
Song songOf(const QStringList& t, int32_t first = 1000, int32_t step = 100)
{
    Song s;
    s.HyphenArray = entries(t, first, step);
    THyphens end;
    end.Text = QString(QChar(13));
    end.TimePosition = 999999;
    s.HyphenArray.push_back(end);
    s.HyphenArrayElements = int(t.size());
    return s;
}

// Runs ticks at `ms` until nothing more is due; returns how many passed.
int ticksAt(const Song& s, LyricsHighlight& hl, const LyricsMemoText& memo, int32_t ms, int32_t delay = 0)
{
    int n = 0;
    while (KaraokeStep(s, hl, memo, ms, delay, defaultChords()).Advanced) ++n;
    return n;
}

}  // namespace

TEST(LyricsKaraoke, OneSyllablePerTickWithTheLead)
{
    // Three syllables at the same time, then one more later.
    Song s = songOf({"Hel", "lo ", "you", "|n", "two"});
    for (int i = 0; i < 3; ++i) s.HyphenArray[size_t(i)].TimePosition = 10000;
    s.HyphenArray[3].TimePosition = 10500;
    s.HyphenArray[4].TimePosition = 11000;
    const LyricsMemoText memo = BuildLyricsMemo(s.HyphenArray, 5);
    LyricsHighlight hl;

    // With a delay of 200 ms a syllable at 10000 is due once the time passes 9700.
    EXPECT_FALSE(KaraokeStep(s, hl, memo, 9700, 200, defaultChords()).Advanced);
    EXPECT_EQ(hl.CurrentHyphen, -1);
    KaraokeTick t = KaraokeStep(s, hl, memo, 9701, 200, defaultChords());
    ASSERT_TRUE(t.Select);
    EXPECT_EQ(t.Selection, (MemoSelection{0, 0, 3}));
    // The others due at the same time follow one per tick.
    t = KaraokeStep(s, hl, memo, 9701, 200, defaultChords());
    EXPECT_EQ(t.Selection.Length, 6);
    t = KaraokeStep(s, hl, memo, 9701, 200, defaultChords());
    EXPECT_EQ(t.Selection.Length, 9);
    EXPECT_FALSE(KaraokeStep(s, hl, memo, 9701, 200, defaultChords()).Advanced);

    // The line break moves to the next line without a new selection.
    t = KaraokeStep(s, hl, memo, 10500, 0, defaultChords());
    EXPECT_TRUE(t.Advanced);
    EXPECT_FALSE(t.Select);
    EXPECT_EQ(hl.CurrentLine, 1);
    EXPECT_EQ(hl.StopCol, 0);
    t = KaraokeStep(s, hl, memo, 11000, 0, defaultChords());
    EXPECT_EQ(t.Selection, (MemoSelection{0, memo.LyricsLineLength[1], 3}));

    // The terminator lies far behind: nothing more.
    EXPECT_EQ(ticksAt(s, hl, memo, 20000), 0);
}

TEST(LyricsKaraoke, LineBreaksPassOverLinesThatAreNotSung)
{
    struct Case {
        QStringList lines;  // entries after "a" and its line break, then "b"
        int line;           // the memo line of "b"
    };
    const Case cases[] = {
        {{"b"}, 1},
        {{"|n", "b"}, 2},                          // an empty line
        {{"   ", "|n", "b"}, 2},                   // a blank line
        {{"C    G   Am", "|n", "b"}, 2},           // a chord line
        {{"Refrain:", "|n", "b"}, 2},              // a section label alone
        {{"Intro: C G | Am F :||", "|n", "b"}, 2}, // chords after a label
        {{"**** **** ", "|n", "b"}, 1},            // placeholder beats are shown
        {{"the sun", "|n", "b"}, 1},               // a sung line is shown
    };
    for (const Case& c : cases) {
        QStringList t = {"a", "|n"};
        t += c.lines;
        Song s = songOf(t);
        const LyricsMemoText memo = BuildLyricsMemo(s.HyphenArray, s.HyphenArrayElements);
        LyricsHighlight hl;
        ticksAt(s, hl, memo, 1000);   // "a"
        ticksAt(s, hl, memo, 1100);   // its line break and whatever it passes over
        EXPECT_EQ(hl.CurrentLine, c.line) << c.lines.join('|').toStdString();
        if (c.line == 2) EXPECT_EQ(hl.CurrentHyphen, int(t.size()) - 2) << c.lines.join('|').toStdString();
    }
}

TEST(LyricsKaraoke, TopLineAndLastLine)
{
    QStringList t;
    for (int i = 0; i < 6; ++i) t << QString("w%1").arg(i) << "|n";
    Song s = songOf(t);
    const LyricsMemoText memo = BuildLyricsMemo(s.HyphenArray, s.HyphenArrayElements);
    LyricsHighlight hl;
    ticksAt(s, hl, memo, 1000 + 100 * 7);  // up to the fourth line break
    EXPECT_EQ(hl.CurrentLine, 4);
    EXPECT_EQ(hl.FirstVisibleLine, 2);

    // A song without lyrics is never touched.
    Song none;
    LyricsHighlight h0;
    EXPECT_FALSE(KaraokeStep(none, h0, memo, 100000, 0, defaultChords()).Advanced);
    EXPECT_EQ(h0.CurrentHyphen, -1);

    // The line never runs past the memo's last line.
    Song many = songOf({"a", "|n", "|n", "|n", "b"});
    const LyricsMemoText small = MessageMemo("x");
    LyricsHighlight h1;
    ticksAt(many, h1, small, 5000);
    EXPECT_EQ(h1.CurrentLine, 0);
}

TEST(LyricsKaraoke, PlainTextPositionsAndNotedSelection)
{
    const LyricsMemoText memo = BuildLyricsMemo(entries({"Hel", "lo", "|n", "|n", "world ", "|n", "end"}), 7);
    // Lines "Hello", "", "world ", "end": memo starts 0, 7, 9, 17; plain 0, 6, 7, 14.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {5, 5}, {6, 5}, {7, 6}, {9, 7}, {12, 10},
                                         {15, 13}, {17, 14}, {20, 17}, {-4, 0}};
    for (const auto& [memoOffset, plain] : cases) EXPECT_EQ(PlainTextPosition(memo, memoOffset), plain) << memoOffset;
    EXPECT_EQ(PlainTextPosition(LyricsMemoText{}, 10), 0);

    EXPECT_EQ(NotedSelection(1, 3, 4, memo), (MemoSelection{1, 17, 4}));
    EXPECT_EQ(NotedSelection(0, 500, 2, memo), (MemoSelection{0, 0, 2}));
}

TEST(LyricsKaraoke, ClipboardTextDropsTheEmptyLinesAtTheEnd)
{
    const LyricsMemoText memo = BuildLyricsMemo(entries({"Hel", "lo", "|n", "|n", "world"}), 5);
    EXPECT_EQ(LyricsClipboardText(memo.Lines), "Hello\n\nworld");
    EXPECT_EQ(LyricsClipboardText({"a\r", "", ""}), "a");
    EXPECT_EQ(LyricsClipboardText({}), "");
}

TEST(LyricsReading, SwitchedOffChannelEventsAreNoText)
{
    // The loader leaves channel events for the mixer switched off: meta type
    // 1, length 0, the status kept. Reading the lyrics must neither count nor
    // remove them (the mixer holds them), with or without real lyrics.
    for (const bool withLyrics : {false, true}) {
        Song s;
        songbuilder::initSong(s, 480, 9000, 2);
        std::vector<PtrMidiEvent> off;
        for (int i = 0; i < 8; ++i) {
            PtrMidiEvent e = songbuilder::addChannel(s, 1, 0xB0, 7 + i, 100, 10 * i);
            SwitchEventOff(e, 1);
            off.push_back(e);
        }
        if (withLyrics)
            for (int i = 0; i < 6; ++i) addText(s, 1, 5, QByteArray("la "), 480 * (i + 1), 500 * (i + 1));
        const int counter = s.MidiTrack[1].TrkEventCounter;
        ReadHyphensOptions o;
        o.Chords = defaultChords();
        EXPECT_FALSE(ReadHyphens(s, o)) << withLyrics;
        EXPECT_EQ(s.MidiTrack[1].TrkEventCounter, counter) << withLyrics;
        int found = 0;
        for (PtrMidiEvent p = s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
            found += std::count(off.begin(), off.end(), p);
        EXPECT_EQ(found, 8) << withLyrics;
        EXPECT_EQ(s.HyphenArrayElements, withLyrics ? 6 : 0);
        EXPECT_EQ(s.LyricsMetaType, 5);
    }
}
