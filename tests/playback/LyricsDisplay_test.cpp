#include "playback/LyricsDisplay.h"

#include "controls/CursorService.h"
#include "core/TempoMap.h"
#include "playback/ChordImport.h"
#include "playback/LyricsTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace lyricstest;
using testutil::bytes;

namespace {

using testutil::kBar;

void timeMap(Song& s)
{
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
}

void addChord(Song& s, int track, int32_t tick, int root, int type)
{
    songbuilder::add(s, track, NewMetaEvent(0x7F, bytes({0x43, 0x7B, 0x01, root, type, root, type}), tick));
    s.XF_Format = true;
    s.XF_Track = track;
    s.XF_ChordsArrayElements += 1;
}

LyricsDisplayOptions displayOptions()
{
    LyricsDisplayOptions o;
    o.Chords = defaultChords();
    o.MidiFileName = "/songs/My Song.mid";
    o.SongLength = 30000;
    return o;
}

}  // namespace

TEST(LyricsDisplay, MemoLinesAndLineStarts)
{
    const AHyphens h = entries({"Hel", "lo", "|n", "|n", "world ", "|n", "end"});
    const LyricsMemoText m = BuildLyricsMemo(h, int(h.size()));
    ASSERT_EQ(m.Lines.size(), 4 + 65);
    EXPECT_EQ(m.Lines.mid(0, 4), QStringList({"Hello", "", "world ", "end"}));
    for (int i = 4; i < m.Lines.size(); ++i) EXPECT_TRUE(m.Lines[i].isEmpty());
    ASSERT_EQ(m.LyricsLineLength.size(), size_t(m.Lines.size()) + 1);
    EXPECT_EQ(m.LyricsLineLength[0], 0);
    EXPECT_EQ(m.LyricsLineLength[1], 7);
    EXPECT_EQ(m.LyricsLineLength[2], 9);
    EXPECT_EQ(m.LyricsLineLength[3], 17);
}

TEST(LyricsDisplay, HighlightFollowsThePositionBar)
{
    Song s;
    // Lines: "a b", "c", "d", "Hel lo world"; entries 100 ms apart.
    s.HyphenArray = entries({"a ", "b", "|n", "c", "|n", "d", "|n", "Hel", "lo ", "world", "|n"}, 1000, 100);
    THyphens end;
    end.Text = QString(QChar(13));
    end.TimePosition = 99999;
    s.HyphenArray.push_back(end);
    s.HyphenArrayElements = 11;
    const LyricsMemoText memo = BuildLyricsMemo(s.HyphenArray, 11);
    LyricsHighlight hl;

    // Before the first syllable: nothing highlighted.
    EXPECT_EQ(ShowTBLyrics(s, hl, memo, 500), MemoSelection{});
    EXPECT_EQ(hl.CurrentHyphen, -1);
    EXPECT_EQ(ShowTBLyrics(s, hl, memo, 1000), MemoSelection{});

    // Between "lo " and "world" of line 3: "Hello " highlighted, line 1 on top.
    const MemoSelection sel = ShowTBLyrics(s, hl, memo, 1850);
    EXPECT_EQ(sel.TopLine, 1);
    EXPECT_EQ(sel.Start, memo.LyricsLineLength[3]);
    EXPECT_EQ(sel.Length, 6);
    EXPECT_EQ(hl.CurrentHyphen, 8);
    EXPECT_EQ(hl.CurrentLine, 3);

    // Just after a line break the line before stays highlighted.
    const MemoSelection atBreak = ShowTBLyrics(s, hl, memo, 1250);
    EXPECT_EQ(atBreak.Start, 0);
    EXPECT_EQ(atBreak.Length, 3);
    EXPECT_EQ(hl.CurrentHyphen, 2);
    EXPECT_EQ(hl.CurrentLine, 1);

    // Past the end: the walk stops at the last entry.
    ShowTBLyrics(s, hl, memo, 50000);
    EXPECT_EQ(hl.CurrentHyphen, 10);
    EXPECT_EQ(hl.CurrentLine, 4);

    // Stepping: the highlight never runs past its line or the memo.
    LyricsHighlight step;
    THyphens longText;
    longText.Text = "much too long for the line";
    ApplyHyphen(step, longText, memo);
    EXPECT_EQ(step.StopCol, 3);
    const LyricsMemoText tiny = MessageMemo("x");
    THyphens br;
    br.Text = QString(QChar(13));
    for (int i = 0; i < 5; ++i) ApplyHyphen(step, br, tiny);
    EXPECT_EQ(step.CurrentLine, 0);
}

TEST(LyricsDisplay, AttachScore)
{
    // One event per line of more than five characters: no chords.
    AHyphens lines = entries({"Yesterday all", "|n", "my troubles seemed", "|n", "so far away", "|n", "now", "|n"});
    lines.push_back(lines.back());
    EXPECT_EQ(ChordAttachScore(lines, 8), 0);
    // Syllable-wise lyrics take chords.
    AHyphens syl = entries({"Yes", "ter", "day ", "all", "|n", "my ", "trou", "bles ", "seemed", "|n"});
    syl.push_back(syl.back());
    EXPECT_GT(ChordAttachScore(syl, 10), 0);
    EXPECT_EQ(ChordAttachScore(syl, 3), 0);
}

TEST(LyricsDisplay, BeatGridForChordSongWithoutLyrics)
{
    Song s;
    songbuilder::initSong(s, 480, 7 * kBar, 2);
    addChord(s, 1, 2 * kBar, 0x31, 0);
    timeMap(s);
    ASSERT_TRUE(BuildBeatGrid(s, "/songs/My Song.mid", 14000));
    const AHyphens& h = s.HyphenArray;
    const int n = s.HyphenArrayElements;
    ASSERT_GE(n, 8);
    EXPECT_EQ(h[0].Text, "My Song");
    EXPECT_EQ(h[0].TickPosition, 4);
    EXPECT_EQ(h[0].MTC, "001:01.004");
    EXPECT_EQ(h[1].Text, QString(QChar(13)));
    EXPECT_EQ(h[2].TickPosition, 16);
    // From measure 3: four beats a line, one quarter apart, a break after each measure.
    int32_t expected = 2 * kBar;
    int inLine = 0;
    for (int i = 3; i < n; ++i) {
        if (h[size_t(i)].Text == QString(QChar(13))) {
            EXPECT_EQ(inLine, 4) << i;
            EXPECT_EQ(h[size_t(i)].TickPosition, expected - 480 + 4) << i;
            inLine = 0;
            continue;
        }
        EXPECT_EQ(h[size_t(i)].Text, "**** ") << i;
        EXPECT_EQ(h[size_t(i)].TickPosition, expected) << i;
        expected += 480;
        ++inLine;
    }
    EXPECT_EQ(h[3].MTC, "003:01.000");
    EXPECT_EQ(h[3].TimePosition, 4000);  // 3840 ticks at 120 BPM
    EXPECT_EQ(h[size_t(n)].TickPosition, 7 * kBar + 100000);
    EXPECT_EQ(h[size_t(n)].TimePosition, 114000);
    EXPECT_EQ(s.BackupHyphenArray.size(), size_t(n) + 1);

    // A song too short for measure 3 gets no grid.
    Song shortSong;
    songbuilder::initSong(shortSong, 480, kBar, 1);
    timeMap(shortSong);
    EXPECT_FALSE(BuildBeatGrid(shortSong, "x.mid", 1000));
    EXPECT_EQ(shortSong.HyphenArrayElements, 0);
}

TEST(LyricsDisplay, ReadAndShowLyricsPaths)
{
    auto chordSong = [](Song& s) {
        songbuilder::initSong(s, 480, 7 * kBar, 2);
        addChord(s, 1, 2 * kBar, 0x31, 0);
        addChord(s, 1, 3 * kBar, 0x35, 0);
        timeMap(s);
    };
    // XF chords, no lyrics: the grid with the chords above it.
    {
        Song s;
        chordSong(s);
        const LyricsDisplayResult r = ReadAndShowLyrics(s, displayOptions());
        EXPECT_FALSE(r.Failed);
        EXPECT_GT(s.HyphenArrayElements, 0);
        // The title line within the first four entries gets an empty chord line.
        EXPECT_EQ(r.Memo.Lines.mid(0, 2), QStringList({"", "My Song"}));
        EXPECT_TRUE(r.Memo.Lines.contains("C                   "));
        EXPECT_TRUE(r.Memo.Lines.contains("G                   "));
        EXPECT_EQ(r.Highlight.CurrentHyphen, -1);
        EXPECT_EQ(s.XF_ChordsArray.size(), 2u);
    }
    // The same with ShowXFChords off: no lyrics.
    {
        Song s;
        chordSong(s);
        LyricsDisplayOptions o = displayOptions();
        o.ShowXFChords = false;
        const LyricsDisplayResult r = ReadAndShowLyrics(s, o);
        EXPECT_EQ(s.HyphenArrayElements, 0);
        EXPECT_EQ(r.Memo.Lines, QStringList({"No lyrics found ..."}));
        o.GermanLanguage = true;
        EXPECT_EQ(ReadAndShowLyrics(s, o).Memo.Lines, QStringList({"Keine Lyrics gefunden ..."}));
    }
    // Lyrics that carry their own chord lines: the XF chords stay out.
    {
        Song s;
        chordSong(s);
        const char* ev[] = {"C G\r", "la la la\r", "Am F\r", "la la la\r", "x"};
        for (int i = 0; i < 5; ++i) addText(s, 0, 5, ev[i], 2 * kBar + i * 480, 0);
        timeMap(s);
        const LyricsDisplayResult r = ReadAndShowLyrics(s, displayOptions());
        EXPECT_TRUE(s.ChordsFoundInLyrics);
        EXPECT_EQ(r.Memo.Lines.mid(0, 5), QStringList({"C G", "la la la", "Am F", "la la la", "x"}));
    }
    // Lyrics off: nothing read, the panel hides, the chords are still read.
    {
        Song s;
        chordSong(s);
        LyricsDisplayOptions o = displayOptions();
        o.ShowLyrics = false;
        const LyricsDisplayResult r = ReadAndShowLyrics(s, o);
        EXPECT_FALSE(r.ShowPanel);
        EXPECT_EQ(s.HyphenArrayElements, 0);
        EXPECT_EQ(s.XF_ChordsArray.size(), 2u);
    }
    // Reading that removes an empty lyric event reports the change.
    {
        Song s;
        songbuilder::initSong(s, 480, 7 * kBar, 1);
        addText(s, 0, 5, "", 10, 0);
        for (int i = 0; i < 5; ++i) addText(s, 0, 5, "la ", 480 * (i + 1), 0);
        timeMap(s);
        EXPECT_TRUE(ReadAndShowLyrics(s, displayOptions()).SongChanged);
        EXPECT_FALSE(ReadAndShowLyrics(s, displayOptions()).SongChanged);
    }
}

namespace {
struct ShownCursors : ICursorPlatform {
    std::vector<TCursor> shown;
    void SetCursor(TCursor c) override { shown.push_back(c); }
    TCursor GetCursor() const override { return shown.empty() ? crDefault : shown.back(); }
};
}  // namespace

TEST(LyricsDisplay, HourGlassWhileTheChordsAreLaidIn)
{
    ShownCursors platform;
    InstallCursorService(&platform);
    struct Case { const char* what; bool chords; bool syllables; std::vector<TCursor> shown; };
    const Case cases[] = {
        {"syllables and XF chords", true, true, {crHourGlass, crDefault}},
        {"XF chords only (beat grid)", true, false, {crHourGlass, crDefault}},
        {"syllables only", false, true, {}},
    };
    for (const Case& c : cases) {
        platform.shown.clear();
        Song s;
        songbuilder::initSong(s, 480, 7 * kBar, 2);
        if (c.chords) addChord(s, 1, 2 * kBar, 0x31, 0);
        if (c.syllables)
            for (int i = 0; i < 6; ++i) addText(s, 0, 5, i == 3 ? "la/" : "la ", 2 * kBar + i * 480, 0);
        timeMap(s);
        ReadAndShowLyrics(s, displayOptions());
        EXPECT_EQ(platform.shown, c.shown) << c.what;
    }
    InstallCursorService(nullptr);
}

TEST(LyricsDisplay, KaraokeFixtureLinesInTheMemo)
{
    Song s;
    songbuilder::initSong(s, 480, 20 * kBar, 2);
    const char* ev[] = {"@KMIDI KARAOKE FILE", "@TMy Song", "\\Hel", "lo ", "world", "/How ", "are ", "you", "\\Fine"};
    int32_t tick = kBar;
    for (const char* e : ev) {
        addText(s, 1, 1, e, tick, 0);
        tick += 480;
    }
    timeMap(s);
    const LyricsDisplayResult r = ReadAndShowLyrics(s, displayOptions());
    EXPECT_EQ(r.Memo.Lines.mid(0, 4), QStringList({"My Song", "Hello world", "How are you", "Fine"}));
    LyricsHighlight hl;
    // Just after "are ": "How are " highlighted on line 2.
    ASSERT_EQ(s.HyphenArray[size_t(s.HyphenArrayElements - 4)].Text, "are ");
    const int32_t areTime = s.HyphenArray[size_t(s.HyphenArrayElements - 4)].TimePosition;
    const MemoSelection sel = ShowTBLyrics(s, hl, r.Memo, areTime + 10);
    EXPECT_EQ(sel.Start, r.Memo.LyricsLineLength[2]);
    EXPECT_EQ(sel.Length, 8);
    EXPECT_EQ(sel.TopLine, 0);
}

TEST(LyricsDisplay, LyricsButtonMessages)
{
    EXPECT_EQ(LyricsButtonMessage(false, true, 10, false), "\"Lyrics Import\" is not enabled.");
    EXPECT_EQ(LyricsButtonMessage(false, true, 10, true), "\"Lyrics Import\" ist abgeschaltet.");
    EXPECT_EQ(LyricsButtonMessage(true, false, 10, false), "Please open a midi file.");
    EXPECT_EQ(LyricsButtonMessage(true, false, 10, true), QString::fromUtf8("Bitte \u00f6ffnen Sie ein Midifile."));
    EXPECT_EQ(LyricsButtonMessage(true, true, 0, false), "No lyrics found.");
    EXPECT_EQ(LyricsButtonMessage(true, true, 0, true), "In diesem Midifile wurden keine Lyrics gefunden.");
    EXPECT_TRUE(LyricsButtonMessage(true, true, 3, false).isEmpty());
}
