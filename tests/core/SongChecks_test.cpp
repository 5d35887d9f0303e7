#include "core/NotePairing.h"
#include "core/ReaderTestUtil.h"
#include "core/SongChecks.h"
#include "core/SongTime.h"
#include "core/TempoMap.h"
#include "core/WriterTestUtil.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <string>

using namespace vlx;
using namespace testutil;

namespace {

CheckContext withPositions()
{
    CheckContext ctx;
    ctx.TicksToStr = [](int32_t t) { return QStringLiteral("<%1>").arg(t); };
    return ctx;
}

std::vector<int> positions(const TMyTrack& t)
{
    std::vector<int> p;
    for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) p.push_back(e->Position);
    return p;
}

}  // namespace

TEST(SongChecks, NoteCheckReportsTheFirstTrackWithASurplus)
{
    QTemporaryDir data;
    CheckContext ctx = withPositions();
    ctx.DataPath = data.path();
    const QString report = data.filePath("_NoteOnOff.txt");

    HandSong h(5);
    h.ch(1, 0, 0x90, 60, 100);
    h.ch(1, 10, 0x80, 60, 0);
    h.ch(2, 0, 0x95, 10, 100);  // ignored track: not looked at
    h.ch(3, 0, 0x90, 60, 100);
    h.ch(3, 100, 0x80, 60, 0);
    h.ch(3, 200, 0x80, 60, 0);  // a second note-off for one note-on
    h.ch(3, 300, 0x92, 64, 90); // and a note-on without note-off: not reported
    Song& s = h.done();
    s.MidiTrack[2].TrkIgnore = true;
    s.MidiFileName = "/songs/a.mid";
    QString msg;
    EXPECT_FALSE(CheckForNoteOnsNoteOffs(s, ctx, msg));
    EXPECT_EQ(msg, "Found 1 Note-Offs without Note-Ons,\r\nCh.01, Pos. <200>, Note C3(60)");
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "/songs/a.mid\r\n\r\n" + msg + "\r\n");
    f.close();

    // A surplus note-on in an earlier track is reported instead, with the
    // position of the last note-on of that key.
    h.s.MidiTrack[1].TrkLastEvent->PrevEvent->Command = 0x90;
    h.s.MidiTrack[1].TrkLastEvent->PrevEvent->Position = 10;
    ctx.GermanLanguage = true;
    EXPECT_FALSE(CheckForNoteOnsNoteOffs(s, ctx, msg));
    EXPECT_EQ(msg, "Es wurden 1 Note-Ons ohne Note-Offs gefunden,\r\nCh.01, Pos. <10>, Note C3(60)");
}

TEST(SongChecks, NoteCheckOfASoundSongWritesNoReport)
{
    QTemporaryDir data;
    CheckContext ctx;
    ctx.DataPath = data.path();
    HandSong h(2);
    h.ch(1, 0, 0x9F, 127, 100);
    PtrMidiEvent off127 = h.ch(1, 10, 0x8F, 127, 0);
    h.ch(1, 20, 0x90, 0, 100);
    PtrMidiEvent off0 = h.ch(1, 30, 0x80, 0, 0);
    Song& s = h.done();
    QString msg = "stale";
    EXPECT_TRUE(CheckForNoteOnsNoteOffs(s, ctx, msg));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(QFile::exists(data.filePath("_NoteOnOff.txt")));
    // Lines in channel order; without a zone table the tick number is shown.
    off127->Command = 0x9F;
    off0->Command = 0x90;
    EXPECT_FALSE(CheckForNoteOnsNoteOffs(s, ctx, msg));
    EXPECT_EQ(msg, "Found 2 Note-Ons without Note-Offs,\r\nCh.01, Pos. 30, Note C-2(0)\r\nCh.16, Pos. 10, Note G8(127)");
}

TEST(SongChecks, NoteCheckShowsPositionsAsTheSongCountsThem)
{
    QByteArray b = ev(0, {0x90, 60, 100}) + ev(960, {0x80, 60, 0}) + ev(0, {0x80, 60, 0}) + eot();
    Loaded l = decode(header(1, 2, 480) + chunk(eot()) + chunk(b));
    ASSERT_TRUE(l.ok);
    RebuildTimeMap(l.song);
    const QString at960 = SongPositionToMTC(l.song, 960);
    ASSERT_FALSE(at960.isEmpty());
    QString msg;
    EXPECT_FALSE(CheckForNoteOnsNoteOffs(l.song, CheckContext{}, msg));
    EXPECT_EQ(msg, "Found 1 Note-Offs without Note-Ons,\r\nCh.01, Pos. " + at960 + ", Note C3(60)");
}

TEST(SongChecks, ZeroLengthNotesAreLengthenedOnAFreshlyLoadedSong)
{
    // Straight from a file: no note links exist before the check.
    QByteArray b;
    b += ev(0, {0x90, 60, 100});
    b += ev(5, {0x80, 60, 64});   // 5 ticks long
    b += ev(7, {0xB0, 7, 100});   // lies between the old and the new end
    b += ev(8, {0xB0, 10, 64});   // at the new end, tick 20
    b += ev(0, {0xB0, 11, 64});
    b += ev(10, {0xB0, 1, 0});    // tick 30
    b += ev(960, {0x90, 62, 100});
    b += ev(3, {0x80, 62, 64});   // its full length reaches past the song's end
    b += eot();
    Loaded l = decode(header(1, 2, 480) + chunk(eot()) + chunk(b));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    Song& s = l.song;
    ASSERT_EQ(s.MaxSongPosition, 1003);  // last tick + 10
    CheckForZeroLength(s, 20);
    expectWellFormed(s);
    const auto e = body(s.MidiTrack[1]);
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[1]->Command, 0xB0);  // the controller at 12 now comes first
    EXPECT_EQ(e[4]->Command, 0x80);  // the note-off behind every event at tick 20
    EXPECT_EQ(e[4]->Position, 20);
    EXPECT_EQ(e[5]->Position, 30);
    // The last note gets its full length and the song's end moves 10 ticks
    // behind it, as the reader would place it, so a saved song reads back the same.
    EXPECT_EQ(e[7]->Command, 0x80);
    EXPECT_EQ(e[7]->Position, 1010);
    EXPECT_EQ(s.MaxSongPosition, 1020);
    EXPECT_EQ(s.MidiTrack[0].TrkLastEvent->Position, 1020);
    EXPECT_EQ(e[0]->NoteOffEvent, e[4]);
    // Everything that stood at the old end moves with it: the closing entries
    // of the tempo and meter lists (one tick after the end) and the count-in
    // values of channels without notes. The time map then has no zone inside
    // the song.
    for (size_t k = 1; k < s.SourceTempo.size(); ++k) EXPECT_EQ(s.SourceTempo[k].SongPosition, 1021);
    for (size_t k = 1; k < s.TimeSignature.size(); ++k) EXPECT_EQ(s.TimeSignature[k].SongPosition, 1021);
    EXPECT_EQ(s.CountInArray[5].FirstNotePos, 1020);
    RebuildTimeMap(s);
    ASSERT_GE(s.TimeZone->size(), 2u);
    for (size_t z = 1; z < s.TimeZone->size(); ++z) EXPECT_EQ((*s.TimeZone)[z].SongPosition, 1021) << "zone " << z;

    // MinNoteLength 0 and ignored tracks change nothing.
    const std::vector<int> before = positions(s.MidiTrack[1]);
    CheckForZeroLength(s, 0);
    EXPECT_EQ(positions(s.MidiTrack[1]), before);
}

// A new end at least 10 ticks before the song's end goes before the end of
// track and the song keeps its length; a later one moves the song's end to 10
// ticks behind it, where reading the saved song puts it.
TEST(SongChecks, ZeroLengthKeepsTheSongsEndTenTicksBehindTheNote)
{
    struct Case {
        int on;           // the 3-tick note starts here
        int off;          // its note-off after the repair
        int songEnd;      // MaxSongPosition after the repair
    };
    const Case cases[] = {
        {960, 980, 1003},   // 23 ticks before the end
        {973, 993, 1003},   // 10 ticks before the end
        {975, 995, 1005},   // 8 ticks before the end
        {982, 1002, 1012},  // 1 tick before the end
        {983, 1003, 1013},  // at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        QByteArray b;
        b += ev(uint32_t(c.on), {0x90, 62, 100});
        b += ev(3, {0x80, 62, 64});
        b += ev(uint32_t(993 - c.on - 3), {0xB0, 1, 0});  // the last event, tick 993
        b += eot();
        Loaded l = decode(header(1, 2, 480) + chunk(eot()) + chunk(b));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(l.song.MaxSongPosition, 1003);
        CheckForZeroLength(l.song, 20);
        expectWellFormed(l.song);
        const auto e = body(l.song.MidiTrack[1]);
        ASSERT_EQ(e.size(), 3u);
        const PtrMidiEvent off = e[0]->NoteOffEvent;
        ASSERT_NE(off, nullptr);
        EXPECT_EQ(off->Position, c.off);
        EXPECT_EQ(l.song.MaxSongPosition, c.songEnd);
        EXPECT_EQ(l.song.MidiTrack[0].TrkLastEvent->Position, c.songEnd);
    }
}

// A song whose events end early enough for the reader to give it its
// shortest end (999), asked to stay short, keeps that end: a note near it is
// lengthened only as far as a saved copy still reads back with that end.
// Not asked, the note gets its full length and the song's end moves behind it.
TEST(SongChecks, ZeroLengthKeepsAShortSongShortWhenAsked)
{
    struct Case {
        int on;         // the note starts here
        int len;        // and is this long in the file
        int offShort;   // its note-off after the repair, the song kept short
        int offFull;    // its note-off after the repair otherwise
    };
    const Case cases[] = {
        {960, 3, 980, 980},  // its full length ends well before the end
        {969, 3, 989, 989},  // its full length reaches the last tick a short song holds
        {970, 3, 989, 990},  // one tick more would make the song longer
        {975, 2, 989, 995},
        {987, 2, 989, 1007},  // no room: the note keeps its length
        {989, 0, 989, 1009},
    };
    for (const Case& c : cases) {
        for (bool keepShort : {true, false}) {
            SCOPED_TRACE(std::to_string(c.on) + (keepShort ? " kept short" : ""));
            QByteArray b;
            b += ev(uint32_t(c.on), {0x90, 62, 100});
            b += ev(uint32_t(c.len), {0x80, 62, 64});
            b += eot();
            Loaded l = decode(header(1, 2, 480) + chunk(eot()) + chunk(b));
            ASSERT_TRUE(l.ok) << l.error.toStdString();
            ASSERT_EQ(l.song.MaxSongPosition, 999);
            CheckForZeroLength(l.song, 20, keepShort);
            expectWellFormed(l.song);
            const auto e = body(l.song.MidiTrack[1]);
            ASSERT_EQ(e.size(), 2u);
            ASSERT_EQ(e[0]->NoteOffEvent, e[1]);
            const int off = keepShort ? c.offShort : c.offFull;
            const int end = std::max(999, off + 10);
            EXPECT_EQ(e[1]->Position, off);
            EXPECT_EQ(l.song.MaxSongPosition, end);
            EXPECT_EQ(l.song.MidiTrack[0].TrkLastEvent->Position, end);
            EXPECT_EQ(l.song.MidiTrack[1].TrkLastEvent->Position, end);
        }
    }
}

TEST(SongChecks, ZeroLengthRepairStopsAtTheNextStrikeOfTheKey)
{
    // A short note followed closely by a strike of the same channel and key
    // is lengthened at most to that strike, its note-off in front of it, so
    // that the next note keeps its whole length.
    struct Case {
        const char* what;
        int nextKey, nextChannel, nextOn;  // the second note, 80 ticks long
        int end;                            // the short note's end after the repair
        bool offBeforeNext;                 // its note-off lies before the second note-on
    };
    const Case cases[] = {
        {"a strike at its end", 60, 0, 1730, 1730, true},  // 2 ticks at 1728, the next at 1730
        {"a strike within reach", 60, 0, 1740, 1740, true},
        {"a strike at full length", 60, 0, 1748, 1748, true},
        {"a strike beyond reach", 60, 0, 1760, 1748, true},
        {"another key", 61, 0, 1730, 1748, false},
        {"another channel", 60, 1, 1730, 1748, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray b;
        b += ev(1728, {0x90, 60, 100});
        b += ev(2, {0x80, 60, 64});
        b += ev(uint32_t(c.nextOn - 1730), {0x90 | c.nextChannel, c.nextKey, 100});
        b += ev(80, {0x80 | c.nextChannel, c.nextKey, 64});
        b += ev(2000, {0xB0, 121, 0});
        b += eot();
        Loaded l = decode(header(1, 2, 384) + chunk(eot()) + chunk(b));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        CheckForZeroLength(l.song, 20);
        expectWellFormed(l.song);
        const auto e = body(l.song.MidiTrack[1]);
        ASSERT_EQ(e.size(), 5u);
        PtrMidiEvent first = e[0], second = nullptr, shortOff = nullptr;
        size_t offAt = 0, secondAt = 0;
        for (size_t i = 1; i < e.size(); ++i) {
            if (e[i]->Command == (0x90 | c.nextChannel)) second = e[i], secondAt = i;
            if (e[i]->Command == 0x80 && e[i]->NoteOnEvent == first) shortOff = e[i], offAt = i;
        }
        ASSERT_TRUE(second && shortOff);
        EXPECT_EQ(shortOff->Position, c.end);
        EXPECT_EQ(offAt < secondAt, c.offBeforeNext);
        // The second note still ends 80 ticks after it starts.
        ASSERT_NE(second->NoteOffEvent, nullptr);
        EXPECT_EQ(second->NoteOffEvent->Position - second->Position, 80);
    }
}

TEST(SongChecks, ZeroLengthLeavesIgnoredTracks)
{
    HandSong h(2);
    h.ch(1, 0, 0x90, 60, 100);
    h.ch(1, 1, 0x80, 60, 0);
    Song& s = h.done();
    s.MidiTrack[1].TrkIgnore = true;
    CheckForZeroLength(s, 20);
    EXPECT_EQ(s.MidiTrack[1].TrkLastEvent->PrevEvent->Position, 1);
}

TEST(SongChecks, OverlapRepairRemovesDoubleNotesAndKeepsPairing)
{
    HandSong h(2);
    PtrMidiEvent on1 = h.ch(1, 0, 0x90, 60, 100);
    PtrMidiEvent on2 = h.ch(1, 1, 0x90, 60, 100);
    h.ch(1, 50, 0x80, 60, 0);
    PtrMidiEvent off2 = h.ch(1, 60, 0x80, 60, 0);
    Song& s = h.done();
    SetNoteOnOffPointers(s.MidiTrack[1].TrkFirstEvent);
    s.CountInArray[0].NoteEvents[1] = on2;
    RemoveNoteOverlaps(s, CheckContext{});
    expectWellFormed(s);
    const auto e = body(s.MidiTrack[1]);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0], on1);
    EXPECT_EQ(e[1], off2);
    EXPECT_EQ(on1->NoteOffEvent, off2);
    EXPECT_EQ(off2->NoteOnEvent, on1);
    EXPECT_EQ(s.CountInArray[0].NoteEvents[1], nullptr);
}

// Two notes that play one key only because the song is transposed (a bass
// doubled in octaves, 25 and 37 at +2: 27 is raised to 39) are two notes:
// the repair after a range tool keeps both. Of two with the same key as
// loaded it still keeps the first.
TEST(SongChecks, OverlapRepairKeepsNotesTheTranspositionPutOnOneKey)
{
    for (const int secondLoaded : {37, 25}) {
        SCOPED_TRACE(secondLoaded);
        HandSong h(2);
        PtrMidiEvent on1 = h.ch(1, 0, 0x91, 39, 100);
        PtrMidiEvent on2 = h.ch(1, 0, 0x91, 39, 100);
        PtrMidiEvent off1 = h.ch(1, 50, 0x81, 39, 0);
        PtrMidiEvent off2 = h.ch(1, 50, 0x81, 39, 0);
        on1->ValueOrg[0] = off1->ValueOrg[0] = 25;
        on2->ValueOrg[0] = off2->ValueOrg[0] = uint8_t(secondLoaded);
        Song& s = h.done();
        SetNoteOnOffPointers(s.MidiTrack[1].TrkFirstEvent);
        RemoveNoteOverlaps(s, CheckContext{});
        expectWellFormed(s);
        const auto e = body(s.MidiTrack[1]);
        if (secondLoaded == 37) {
            ASSERT_EQ(e.size(), 4u);
        } else {
            ASSERT_EQ(e.size(), 2u);
            EXPECT_EQ(e[0], on1);
        }
    }
}

TEST(SongChecks, OverlapRepairEndsTheSoundingNoteBeforeTheNextOne)
{
    HandSong h(2);
    PtrMidiEvent on1 = h.ch(1, 0, 0x90, 60, 100);
    PtrMidiEvent cc = h.ch(1, 9, 0xB0, 7, 100);
    PtrMidiEvent on2 = h.ch(1, 10, 0x90, 60, 100);
    PtrMidiEvent off1 = h.ch(1, 50, 0x80, 60, 0);
    PtrMidiEvent off2 = h.ch(1, 60, 0x80, 60, 0);
    Song& s = h.done();
    on2->TimePosition = 21;
    RemoveNoteOverlaps(s, CheckContext{});
    expectWellFormed(s);
    const auto e = body(s.MidiTrack[1]);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[1], off1);  // before the other event at tick 9
    EXPECT_EQ(e[2], cc);
    EXPECT_EQ(off1->Position, 9);
    EXPECT_EQ(off1->TimePosition, 20);
    EXPECT_EQ(on1->NoteOffEvent, off1);
    EXPECT_EQ(on2->NoteOffEvent, off2);
}

TEST(SongChecks, OverlapRepairAsksAboutDoubleNoteOffsUntilYes)
{
    HandSong h(2);
    h.ch(1, 0, 0x80, 60, 64);
    h.ch(1, 10, 0x90, 60, 100);
    Song& s = h.done();
    CheckContext ctx;
    int asked = 0;
    std::vector<RangeToolSwitch> disabled;
    QString question;
    ctx.AskYesNo = [&](const QString& q) {
        question = q;
        return ++asked == 3;
    };
    ctx.DisableRangeTools = [&](RangeToolSwitch w) { disabled.push_back(w); };
    RemoveNoteOverlaps(s, ctx);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(question, "Found double note off!\rCopy and delete range are disabled.\r\rAbort search for \"Double notes\"?");
    ASSERT_FALSE(disabled.empty());
    EXPECT_EQ(disabled[0], RangeToolSwitch::AllRangeTools);
    ctx.GermanLanguage = true;
    asked = 2;
    RemoveNoteOverlaps(s, ctx);
    EXPECT_EQ(question,
              "Doppelte Note-Off entdeckt: Spur 1, Midikanal 1\rNote 60 / C3, mit Wert 64, bei Position 0, Time 0\r"
              "Die Funktionen \"Bereich kopieren\" und \"löschen\" wurden deaktiviert.\r\r"
              "Soll die Überprüfung abgebrochen werden?");
}

TEST(SongChecks, OverlapRepairFailuresEndTheRun)
{
    struct Case {
        int second;  // tick of the second note-on; no note-off follows it
        const char* message;
        bool startPositionsOff;
    } cases[] = {{10, "Position for note off movement not found!", false},
                 {1, "Position for note off after \"double note on\" not found!", true}};
    for (const Case& c : cases) {
        HandSong h(3);
        h.ch(1, 0, 0x90, 60, 100);
        h.ch(1, c.second, 0x90, 60, 100);
        h.ch(2, 0, 0x90, 61, 100);
        h.ch(2, 1, 0x90, 61, 100);
        h.ch(2, 5, 0x80, 61, 0);
        h.ch(2, 6, 0x80, 61, 0);
        Song& s = h.done();
        CheckContext ctx;
        QStringList shown;
        bool startOff = false;
        ctx.ShowMessage = [&](const QString& m) { shown << m; };
        ctx.DisableRangeTools = [&](RangeToolSwitch w) { startOff = startOff || w == RangeToolSwitch::StartPositions; };
        RemoveNoteOverlaps(s, ctx);
        EXPECT_EQ(shown, QStringList{c.message});
        EXPECT_EQ(startOff, c.startPositionsOff);
        EXPECT_EQ(s.MidiTrack[2].TrkEventCounter, 6);  // the run ended before track 2
        expectWellFormed(s);
    }
    // A note-on that never ends, alone: the run finishes.
    HandSong h(2);
    h.ch(1, 0, 0x90, 60, 100);
    Song& s = h.done();
    RemoveNoteOverlaps(s, CheckContext{});
    EXPECT_EQ(s.MidiTrack[1].TrkEventCounter, 3);
}

TEST(SongChecks, LoadCheck)
{
    QByteArray b = ev(0, {0x90, 60, 100}) + ev(10, {0x80, 60, 0}) + eot();
    Loaded l = decode(header(1, 2, 480) + chunk(eot()) + chunk(b));
    ASSERT_TRUE(l.ok);
    CheckContext ctx;
    QStringList shown;
    ctx.ShowMessage = [&](const QString& m) { shown << m; };
    ctx.SupportAddress = "help@example.org";
    EXPECT_TRUE(CheckLoadedTracks(l.song, ctx));
    EXPECT_TRUE(shown.isEmpty());

    HandSong h(2);
    h.ch(1, 0, 0x90, 60, 100);
    h.ch(1, 5, 0xB0, 7, 100);
    h.ch(1, 6, 0xB0, 8, 100);
    PtrMidiEvent fifth = h.ch(1, 7, 0xB0, 9, 100);
    Song& s = h.done();
    fifth->Value[1] = 128;
    fifth->TimePosition = 77;
    EXPECT_FALSE(CheckLoadedTracks(s, ctx));
    EXPECT_EQ(shown, QStringList{"Midi-Value-2 greater than 127 at 77ms!\rPlease send this midifile to "
                                 "\"help@example.org\" stating Pointer-Error."});
    fifth->Value[1] = 0;
    fifth->Position = 2;  // backwards
    ctx.GermanLanguage = true;
    shown.clear();
    EXPECT_FALSE(CheckLoadedTracks(s, ctx));
    EXPECT_EQ(shown, QStringList{"Position-Fehler beim Laden des Midifiles:\rSpur: 1 Midikanal: 1 Position: 6 / 0\r"
                                 "Bitte schicken Sie dieses Midifiles an \"help@example.org\" mit einer kurzen Beschreibung"});
    fifth->Position = 7;
    PtrMidiEvent saved = fifth->PrevEvent;
    fifth->PrevEvent = nullptr;  // a broken back link
    shown.clear();
    EXPECT_FALSE(CheckLoadedTracks(s, ctx));
    EXPECT_TRUE(shown.value(0).startsWith("Pointer-Fehler auf Spur 1 bei Position 6 / 0\r"));
    fifth->PrevEvent = saved;
}
