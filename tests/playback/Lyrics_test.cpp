#include "playback/Lyrics.h"

#include "core/SongDocument.h"
#include "playback/LyricsDisplay.h"

#include "playback/LyricsTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vlx;
using namespace lyricstest;

namespace {

const QString kCR(QChar(13));

ReadHyphensOptions options(int32_t songLength = 20000)
{
    ReadHyphensOptions o;
    o.SongLength = songLength;
    o.Chords = defaultChords();
    return o;
}

}  // namespace

TEST(ReadHyphens, KaraokeTextTrackWithTags)
{
    Song s;
    songbuilder::initSong(s, 480, 9600, 2);
    const char* events[] = {"@KMIDI KARAOKE FILE", "@V0100", "@TSong", "@TArtist", "\\Hel", "lo", "/world"};
    int32_t tick = 100;
    for (const char* e : events) {
        addText(s, 1, 1, QByteArray(e), tick, tick);
        tick += 20;
    }
    EXPECT_FALSE(ReadHyphens(s, options()));
    EXPECT_EQ(s.LyricsMetaType, 1);
    EXPECT_EQ(s.LyricsTrack, 1);
    ASSERT_EQ(s.HyphenArrayElements, 8);
    EXPECT_EQ(texts(s.HyphenArray, 8), QStringList({"Song", "|n", "Artist", "|n", "Hel", "lo", "|n", "world"}));
    // Inserted line breaks: no event, the next event's tick and time minus 4.
    const int32_t ticks[] = {140, 156, 160, 176, 180, 200, 216, 220};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.HyphenArray[size_t(i)].TickPosition, ticks[i]) << i;
        EXPECT_EQ(s.HyphenArray[size_t(i)].TimePosition, ticks[i]) << i;
    }
    EXPECT_EQ(s.HyphenArray[1].MidiEvent, nullptr);
    EXPECT_NE(s.HyphenArray[0].MidiEvent, nullptr);
    // The terminator and the untransposed copy.
    ASSERT_EQ(s.HyphenArray.size(), 9u);
    EXPECT_EQ(s.HyphenArray[8].Text, kCR);
    EXPECT_EQ(s.HyphenArray[8].TickPosition, 9600 + 50000);
    EXPECT_EQ(s.HyphenArray[8].TimePosition, 20000 + 50000);
    EXPECT_EQ(texts(s.BackupHyphenArray, 9), texts(s.HyphenArray, 9));
    EXPECT_FALSE(s.ChordsFoundInLyrics);
}

TEST(ReadHyphens, KaraokeBlanksMoveToWordEnds)
{
    Song s;
    songbuilder::initSong(s, 480, 9600, 1);
    const char* events[] = {"\\The", " sun", " goes", "/down", " now", "/a"};
    int32_t t = 0;
    for (const char* e : events) addText(s, 0, 1, QByteArray(e), t += 30, t);
    ReadHyphens(s, options());
    // The first pair of entries is not looked at: " sun" keeps its blank.
    EXPECT_EQ(texts(s.HyphenArray, s.HyphenArrayElements),
              QStringList({"The", " sun ", "goes", "|n", "down ", "now", "|n", "a"}));
}

TEST(ReadHyphens, SourceChoice)
{
    // Four lyric and four text events: no lyrics.
    {
        Song s;
        songbuilder::initSong(s, 480, 9600, 3);
        for (int i = 0; i < 4; ++i) {
            addText(s, 1, 5, "a", i * 10, i * 10);
            addText(s, 2, 1, "b", i * 10, i * 10);
        }
        s.LyricsTrack = 2;
        s.LyricsMetaType = 1;
        s.ChordsFoundInLyrics = true;
        ReadHyphens(s, options());
        EXPECT_EQ(s.HyphenArrayElements, 0);
        EXPECT_EQ(s.LyricsMetaType, 5);
        EXPECT_EQ(s.LyricsTrack, 0);
        // Nothing of an earlier song's reading is left.
        EXPECT_FALSE(s.ChordsFoundInLyrics);
        EXPECT_TRUE(s.BackupHyphenArray.empty());
    }
    // Five lyric events win over 200 text events; of two equal lyric tracks the lower.
    {
        Song s;
        songbuilder::initSong(s, 480, 99999, 4);
        for (int i = 0; i < 200; ++i) addText(s, 1, 1, "text", i * 10, i * 10);
        for (int i = 0; i < 5; ++i) {
            addText(s, 3, 5, "x" + QByteArray::number(i), i * 100, i * 100);
            addText(s, 2, 5, "y" + QByteArray::number(i), i * 100, i * 100);
        }
        ReadHyphens(s, options());
        EXPECT_EQ(s.LyricsMetaType, 5);
        EXPECT_EQ(s.LyricsTrack, 2);
        EXPECT_EQ(texts(s.HyphenArray, s.HyphenArrayElements), QStringList({"y0", "y1", "y2", "y3", "y4"}));
    }
}

TEST(ReadHyphens, LineMarksOfLyricEvents)
{
    // A carriage return anywhere makes it the line mark.
    {
        Song s;
        songbuilder::initSong(s, 480, 9600, 1);
        const char* ev[] = {"Hel", "lo\r", "a/b", "x", "y"};
        for (int i = 0; i < 5; ++i) addText(s, 0, 5, ev[i], i * 100, i * 100);
        ReadHyphens(s, options());
        EXPECT_EQ(texts(s.HyphenArray, s.HyphenArrayElements), QStringList({"Hel", "lo", "|n", "a/b", "x", "y"}));
        EXPECT_EQ(s.HyphenArray[2].MidiEvent, nullptr);
    }
    // No carriage return but a slash: the slash is the mark; line feeds are breaks too.
    {
        Song s;
        songbuilder::initSong(s, 480, 9600, 1);
        const char* ev[] = {"a/b", "c", "/d", "e/", "/", "f\ng"};
        for (int i = 0; i < 6; ++i) addText(s, 0, 5, ev[i], i * 100, i * 100);
        ReadHyphens(s, options());
        EXPECT_EQ(texts(s.HyphenArray, s.HyphenArrayElements),
                  QStringList({"a", "|n", "b", "c", "|n", "d", "e", "|n", "|n", "f\rg"}));
    }
}

TEST(ReadHyphens, EmptyAndBlankEventsAreRemoved)
{
    Song s;
    songbuilder::initSong(s, 480, 9600, 1);
    addText(s, 0, 5, "", 10, 10);
    addText(s, 0, 5, "   ", 20, 20);
    addText(s, 0, 5, QByteArray("\0abc", 4), 25, 25);
    const char* ev[] = {"one", "two", "three", "four", "five"};
    for (int i = 0; i < 5; ++i) addText(s, 0, 5, ev[i], 100 + i * 100, 100 + i * 100);
    const int before = s.MidiTrack[0].TrkEventCounter;
    EXPECT_TRUE(ReadHyphens(s, options()));
    EXPECT_EQ(s.MidiTrack[0].TrkEventCounter, before - 3);
    EXPECT_EQ(s.HyphenArrayElements, 5);
    int lyrics = 0;
    for (PtrMidiEvent p = s.MidiTrack[0].TrkFirstEvent; p; p = p->NextEvent) {
        if (p->NextEvent) EXPECT_EQ(p->NextEvent->PrevEvent, p);
        if (p->isMeta(5)) ++lyrics;
    }
    EXPECT_EQ(lyrics, 5);

    // The counter never drops below 2.
    TMyTrack t;
    AppendEvent(t, NewAnchorEvent());
    PtrMidiEvent e = NewMetaEvent(5, "", 0);
    AppendEvent(t, e);
    AppendEvent(t, NewEndOfTrackEvent(10));
    t.TrkEventCounter = 2;
    RemoveLyricEvent(t, e);
    EXPECT_EQ(t.TrkEventCounter, 2);
    FreeTrackEvents(t);
}

TEST(ReadHyphens, FewerThanFiveSyllables)
{
    Song s;
    songbuilder::initSong(s, 480, 9600, 1);
    const char* ev[] = {"a", "b", "", "c", "d"};
    for (int i = 0; i < 5; ++i) addText(s, 0, 5, ev[i], i * 100, i * 100);
    EXPECT_TRUE(ReadHyphens(s, options()));  // the empty event went
    EXPECT_EQ(s.HyphenArrayElements, 0);
}

TEST(ReadHyphens, Times)
{
    Song s;
    songbuilder::initSong(s, 480, 9600, 1);
    // Three syllables at one millisecond; a line break 500 ms after its
    // syllable; one exactly 60 ms after.
    addText(s, 0, 5, "a", 100, 1000);
    addText(s, 0, 5, "b", 100, 1000);
    addText(s, 0, 5, "c", 100, 1000);
    addText(s, 0, 5, "\r", 200, 1500);
    addText(s, 0, 5, "d", 300, 2000);
    addText(s, 0, 5, "e", 400, 2100);
    addText(s, 0, 5, "\r", 500, 2160);
    addText(s, 0, 5, "f", 600, 2200);
    ReadHyphens(s, options());
    ASSERT_EQ(s.HyphenArrayElements, 8);
    const int32_t times[] = {1000, 1004, 1008, 1440, 1970, 2100, 2160, 2200};
    const int32_t ticks[] = {100, 104, 108, 200, 300, 400, 500, 600};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.HyphenArray[size_t(i)].TimePosition, times[i]) << i;
        EXPECT_EQ(s.HyphenArray[size_t(i)].TickPosition, ticks[i]) << i;
    }
}

TEST(ReadHyphens, BlankAtLineEnd)
{
    auto build = [](Song& s) {
        songbuilder::initSong(s, 480, 9600, 1);
        addText(s, 0, 5, "good", 0, 0);
        addText(s, 0, 5, "night", 100, 100);
        addText(s, 0, 5, "\r", 120, 120);
        addText(s, 0, 5, "sleep ", 200, 200);
        addText(s, 0, 5, "\r", 220, 220);
        return s.HyphenArray.size();
    };
    {
        Song s;
        build(s);
        ReadHyphensOptions o = options();
        o.LyricsInsertSpaceAtEOL = true;
        EXPECT_TRUE(ReadHyphens(s, o));
        EXPECT_EQ(texts(s.HyphenArray, s.HyphenArrayElements), QStringList({"good", "night ", "|n", "sleep ", "|n"}));
        EXPECT_EQ(s.HyphenArray[1].MidiEvent->Meta, QByteArray("night "));
        EXPECT_EQ(s.HyphenArray[1].MidiEvent->DLength, 6);
        EXPECT_EQ(s.HyphenArray[3].MidiEvent->DLength, 6);  // had its blank already
    }
    {
        Song s;
        build(s);
        EXPECT_FALSE(ReadHyphens(s, options()));
        EXPECT_EQ(texts(s.HyphenArray, s.HyphenArrayElements), QStringList({"good", "night", "|n", "sleep", "|n"}));
        EXPECT_EQ(s.HyphenArray[3].MidiEvent->Meta, QByteArray("sleep "));  // the list only
    }
}

TEST(ReadHyphens, ChordLinesFound)
{
    const ChordContext ctx = defaultChords();
    auto lines = [](int total, const QStringList& chordLines) {
        QStringList t;
        for (int i = 0; i < total; ++i) {
            t << (i < chordLines.size() ? chordLines[i] : QString("la la la")) << "|n";
        }
        return entries(t);
    };
    const QStringList three = {"C G Am F", "Intro: C G", "Verse1 Am F"};
    AHyphens twelve = lines(12, three);
    EXPECT_TRUE(ChordLinesFound(twelve, int(twelve.size()), ctx));   // 3 > 12 div 5
    AHyphens fifteen = lines(15, three);
    EXPECT_FALSE(ChordLinesFound(fifteen, int(fifteen.size()), ctx));  // 3 > 15 div 5 fails
    // One line among four: found exactly when that line is a chord line.
    struct Case { const char* line; bool chordLine; };
    const Case cases[] = {
        {"Intro: C G", true},      // the whole line
        {"Bridge C G", true},      // after a head word of four or more characters
        {"abc C G", true},         // first blank at the fourth character
        {"ab C G", false},         // first blank too early
        {"Solo:Am -", true},       // the rest is "-", but without the section word it passes
        {"Refrain:", false},       // a label alone
        {"C G and more", false},
        {"-", false},
        {"la la", false},
    };
    for (const Case& c : cases) {
        AHyphens e = lines(4, {c.line});
        EXPECT_EQ(ChordLinesFound(e, int(e.size()), ctx), c.chordLine) << c.line;
    }
    // A line split over several entries is joined before it is tested; the
    // text after the last line break is not tested.
    AHyphens split = entries({"C ", "G ", "Am", "|n", "x", "|n", "C G"});
    EXPECT_TRUE(ChordLinesFound(split, int(split.size()), ctx));
    AHyphens tail = entries({"x", "|n", "C G"});
    EXPECT_FALSE(ChordLinesFound(tail, int(tail.size()), ctx));
}

TEST(DeleteLyrics, RemovesLyricEventsOnly)
{
    Song s;
    songbuilder::initSong(s, 480, 9600, 2);
    for (int i = 0; i < 5; ++i) addText(s, 1, 5, "x", i * 10, i * 10);
    addText(s, 1, 1, "text", 15, 15);
    s.LyricsTrack = 1;
    EXPECT_TRUE(DeleteLyrics(s));
    const TMyTrack& t = s.MidiTrack[1];
    EXPECT_EQ(t.TrkEventCounter, 3);
    int n = 0;
    for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent, ++n)
        if (p->NextEvent) EXPECT_EQ(p->NextEvent->PrevEvent, p);
    EXPECT_EQ(n, 3);
    s.LyricsTrack = 7;
    EXPECT_FALSE(DeleteLyrics(s));
}

TEST(ReadHyphens, DamagedTextsAndPositions)
{
    // Odd bytes, karaoke tags without text, events at the end of the tick
    // range: read without harm.
    Song s;
    songbuilder::initSong(s, 480, INT32_MAX, 1);
    const QByteArray ev[] = {QByteArray("\xff\xfe\x00", 3), "@T", "@T   ", "<", "\\", "/ x", QByteArray(300, 'z'),
                             "%comment", "@Lde", "a\n\nb"};
    int32_t tick = INT32_MAX - 20;
    for (const QByteArray& e : ev) addText(s, 0, 1, e, tick++, INT32_MAX - 3);
    ReadHyphens(s, options(INT32_MAX));
    EXPECT_GT(s.HyphenArrayElements, 0);
    ASSERT_EQ(s.HyphenArray.size(), size_t(s.HyphenArrayElements) + 1);
    EXPECT_EQ(s.HyphenArray.back().TickPosition, INT32_MAX);
    for (int i = 0; i < s.HyphenArrayElements; ++i) EXPECT_FALSE(s.HyphenArray[size_t(i)].Text.isEmpty());
}

// Reading the lyrics of the document's song removes the empty lyric events
// as one edit: one change notice, the song marked changed, and no reference
// held outside the lists keeps pointing at a freed event. Read again, nothing
// changes and nothing is announced.
TEST(ReadHyphens, DocumentReadingIsOneEdit)
{
    struct Reader {
        const char* name;
        std::function<bool(SongDocument&)> read;
    };
    const Reader readers[] = {
        {"ReadHyphens", [](SongDocument& d) { return ReadHyphens(d, options()); }},
        {"ReadAndShowLyrics",
         [](SongDocument& d) {
             LyricsDisplayOptions o;
             o.Chords = defaultChords();
             o.SongLength = 20000;
             return ReadAndShowLyrics(d, o).SongChanged;
         }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        SongDocument doc;
        Song& s = doc.song();
        songbuilder::initSong(s, 480, 9600, 1);
        PtrMidiEvent blank = addText(s, 0, 5, "", 10, 10);
        const char* words[] = {"one", "two", "three", "four", "five"};
        for (int i = 0; i < 5; ++i) addText(s, 0, 5, words[i], 100 + i * 100, 100 + i * 100);
        PtrMidiEvent held = blank;
        ReferenceRegistration reg(doc, [&held](const EventPointerVisitor& fn) { fn(held); });
        int notices = 0;
        QObject::connect(&doc.notifier(), &SongNotifier::tracksChanged, [&notices] { ++notices; });

        EXPECT_TRUE(r.read(doc));
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(doc.SongChanged);
        EXPECT_EQ(held, nullptr);
        EXPECT_EQ(s.HyphenArrayElements, 5);

        doc.SongChanged = false;
        EXPECT_FALSE(r.read(doc));
        EXPECT_EQ(notices, 1);
        EXPECT_FALSE(doc.SongChanged);
    }
}
