// The key editor's editing without a window: (track before, command) -> track
// after, event by event; undo and redo byte for byte through the writer.
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "core/WriterTestUtil.h"
#include "editors/keyedit/KeyEditSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace vlx;
using namespace songbuilder;

namespace {

constexpr int TB = 480;

// Format 1: track 0 conductor, track 1 on strip 0 (channel 1), track 2 on strip 1 (channel 2).
struct Fixture {
    SongDocument doc;
    KeyEditSession session{doc};

    explicit Fixture(int32_t end = 40 * 1920)
    {
        Song& s = doc.song();
        initSong(s, TB, end, 3);
        addMeter(s, 0, 0, 4, 2);
        addTempo(s, 0, 0, 500000);
        s.MidiFileFormat = 1;
        s.MidiFileOrgFormat = 1;
        s.MidiTrack[1].TrkMidiIndex = 0;
        s.MidiTrack[2].TrkMidiIndex = 1;
        s.MidiData[0].MidiChannel = 0;
        s.MidiData[1].MidiChannel = 1;
        s.MaxSongPositionMeasure = end / 1920;
    }
    PtrMidiEvent note(int key, int32_t on, int32_t off, int vel = 100, int track = 1, int ch = 0)
    {
        PtrMidiEvent e = addChannel(doc.song(), track, 0x90 | ch, key, vel, on);
        if (off >= 0) addChannel(doc.song(), track, 0x80 | ch, key, 0, off);
        return e;
    }
    void ready(int track = 1)
    {
        Song& s = doc.song();
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        SetTimePositions(s);
        for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
        s.MidiFileLoaded = true;
        session.Open(track);
    }
    TMyTrack& trk(int i = 1) { return doc.song().MidiTrack[size_t(i)]; }
    // Notes of a track as "key@on-off" in list order of their note-ons.
    std::vector<std::string> notes(int track = 1)
    {
        std::vector<std::string> out;
        for (PtrMidiEvent e = trk(track).TrkFirstEvent; e; e = e->NextEvent)
            if (IsNoteOnEvent(*e))
                out.push_back(std::to_string(e->Value[0]) + "@" + std::to_string(e->Position) + "-" +
                              (e->NoteOffEvent ? std::to_string(e->NoteOffEvent->Position) : std::string("open")));
        return out;
    }
    // The track's events as "status key value @tick" in list order.
    std::vector<std::string> events(int track = 1)
    {
        std::vector<std::string> out;
        for (PtrMidiEvent e = trk(track).TrkFirstEvent; e; e = e->NextEvent) {
            char b[64];
            std::snprintf(b, sizeof b, "%02X %d %d @%d", e->Command, e->Value[0], e->Value[1], e->Position);
            out.push_back(b);
        }
        return out;
    }
    // Whether the track holds both events and the first comes before the second.
    ::testing::AssertionResult listedBefore(const std::string& first, const std::string& second, int track = 1)
    {
        const std::vector<std::string> ev = events(track);
        const auto a = std::find(ev.begin(), ev.end(), first), b = std::find(ev.begin(), ev.end(), second);
        if (a == ev.end() || b == ev.end()) return ::testing::AssertionFailure() << "missing " << first << " or " << second;
        if (a > b) return ::testing::AssertionFailure() << second << " comes before " << first;
        return ::testing::AssertionSuccess();
    }
    void selectAll() { ASSERT_GT(session.SelectByRule(KeyEditSession::Rule::All, {}), 0); }
    bool ordered(int track = 1)
    {
        for (PtrMidiEvent e = trk(track).TrkFirstEvent; e && e->NextEvent; e = e->NextEvent)
            if (e->NextEvent->Position < e->Position) return false;
        return trk(track).TrkLastEvent->isMeta(0x2F);
    }
    QByteArray file()
    {
        WriterContext ctx;
        return testutil::encode1(doc.song(), ctx);
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST(KeyEditNotes, QuantizeFixedLengthAndPosition)
{
    // Quantize length with an eighth (240 at 480 per quarter).
    {
        Fixture f;
        for (int len : {100, 120, 360, 250, 480}) f.note(60, 1920 * (len % 7 + 1), 1920 * (len % 7 + 1) + len);
        f.ready();
        f.selectAll();
        EXPECT_EQ(f.session.QuantizeLengthSelected({}, NoteStepTicks(2, TB, TB / 2)), 4);
        EXPECT_EQ(f.notes(), (Strings{"60@3840-4080", "60@5760-6000", "60@7680-8160", "60@9600-10080", "60@11520-11760"}));
        EXPECT_TRUE(f.ordered());
    }
    // Quantize position with a sixteenth (120): 1030 -> 1080, 1010 -> 960, each after the events at its tick.
    {
        Fixture f;
        addChannel(f.doc.song(), 1, 0xB0, 7, 100, 1080);
        f.note(62, 1030, 1100);
        f.note(64, 1010, 1500);
        f.ready();
        f.selectAll();
        EXPECT_EQ(f.session.QuantizePositionSelected({}, NoteStepTicks(3, TB, TB / 2)), 2);
        EXPECT_EQ(f.notes(), (Strings{"64@960-1450", "62@1080-1150"}));
        const Strings ev = f.events();
        EXPECT_EQ(ev[2], "B0 7 100 @1080");
        EXPECT_EQ(ev[3], "90 62 100 @1080");
        EXPECT_TRUE(f.ordered());
    }
    // Fixed length with " ----- " is an eighth; notes of that length stay, others follow.
    {
        Fixture f;
        f.note(60, 0, 240);
        f.note(62, 480, 1400);
        f.ready();
        f.selectAll();
        EXPECT_EQ(f.session.FixedLengthSelected({}, NoteStepTicks(0, TB, TB / 2)), 1);
        EXPECT_EQ(f.notes(), (Strings{"60@0-240", "62@480-720"}));
    }
    // A note quantized later beyond the track's end stays where it is.
    {
        Fixture f(1920);
        f.note(60, 1870, 1915);
        f.ready();
        f.selectAll();
        EXPECT_EQ(f.session.QuantizePositionSelected({}, 120), 0);
        EXPECT_EQ(f.notes(), (Strings{"60@1870-1915"}));
        EXPECT_FALSE(f.session.CanUndo());
    }
}

TEST(KeyEditNotes, NoteOffMeetingTheNextNoteOfItsKeyGoesFirst)
{
    // Repeated notes of one key: when an edit ends a note exactly where the
    // next one of the same key starts, the note-off must come first at that
    // tick, or the player ends the new note at once.
    struct Case {
        const char* what;
        std::function<int(KeyEditSession&)> run;
    };
    const Case cases[] = {
        {"fixed length", [](KeyEditSession& s) { return s.FixedLengthSelected({}, 480); }},
        {"quantize length", [](KeyEditSession& s) { return s.QuantizeLengthSelected({}, 240); }},
        {"lengthen", [](KeyEditSession& s) { return s.LengthenSelected({}, 80); }},
        {"move", [](KeyEditSession& s) { return s.MoveSelected({}, 80); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        PtrMidiEvent a = f.note(60, 0, 400);
        f.note(60, 480, 1400);
        f.note(60, 1920, 2400);
        f.ready();
        if (std::string(c.what) == "move") {
            // Only the first note moves: it now ends where the second starts.
            f.session.SelectNote(a, false);
            f.session.ExtendedSelection = true;
        } else {
            f.selectAll();
        }
        EXPECT_GT(c.run(f.session), 0);
        EXPECT_TRUE(f.listedBefore("80 60 0 @480", "90 60 100 @480"));
        EXPECT_TRUE(f.ordered());
    }
    // A pasted note that ends where a note of its key starts.
    Fixture g;
    PtrMidiEvent a = g.note(60, 0, 480);
    g.note(60, 1920 + 480, 1920 + 900);
    g.ready();
    g.session.SelectNote(a, false);
    std::vector<TNoteMapRec> map = {{0, 10, 0, a, false, true}};
    ASSERT_EQ(g.session.Copy(map), 2);
    ASSERT_EQ(g.session.Paste(1920), 2);
    EXPECT_TRUE(g.listedBefore("80 60 0 @2400", "90 60 100 @2400"));
    EXPECT_EQ(g.notes(), (Strings{"60@0-480", "60@1920-2400", "60@2400-2820"}));

    // Transposing one note onto the key of a note that ends where it starts,
    // or starts where it ends: the note-off of that key comes first at the tick.
    struct Transpose {
        const char* what;
        int firstKey, secondKey;  // notes at 480-960 and 0-480, added in this order
        bool moveFirst;
        int delta;
        const char* off;
        const char* on;
        Strings after;
    };
    const Transpose transposes[] = {
        {"up onto a note ending there", 60, 61, true, 1, "80 61 0 @480", "90 61 100 @480", {"61@0-480", "61@480-960"}},
        {"up, its own end behind a note of the new key", 61, 60, false, 1, "80 61 0 @480", "90 61 100 @480",
         {"61@0-480", "61@480-960"}},
        {"down, its own end behind a note of the new key", 60, 61, false, -1, "80 60 0 @480", "90 60 100 @480",
         {"60@0-480", "60@480-960"}},
        {"an octave down onto a note ending there", 72, 60, true, -12, "80 60 0 @480", "90 60 100 @480",
         {"60@0-480", "60@480-960"}},
    };
    for (const Transpose& c : transposes) {
        SCOPED_TRACE(c.what);
        Fixture t;
        PtrMidiEvent first = t.note(c.firstKey, 480, 960);
        PtrMidiEvent second = t.note(c.secondKey, 0, 480);
        t.ready();
        t.session.SelectNote(c.moveFirst ? first : second, false);
        t.session.ExtendedSelection = true;
        ASSERT_EQ(t.session.TransposeSelected({}, c.delta), 1);
        EXPECT_TRUE(t.listedBefore(c.off, c.on));
        // Paired first in, first out, as a player or a reader pairs them.
        SetNoteOnOffPointers(t.trk().TrkFirstEvent);
        EXPECT_EQ(t.notes(), c.after);
        EXPECT_TRUE(t.ordered());
    }
}

TEST(KeyEditNotes, ArrowKeyMovesLengthsAndTransposition)
{
    struct Case {
        const char* what;
        std::function<int(KeyEditSession&)> run;
        int changed;
        Strings after;
    };
    const std::vector<Case> cases = {
        {"right by one tick", [](KeyEditSession& s) { return s.MoveSelected({}, NoteStepTicks(0, TB, 1)); }, 3,
         {"60@1-481", "64@1001-1486", "67@1921-2421"}},
        {"left before tick 0 is refused", [](KeyEditSession& s) { return s.MoveSelected({}, -1); }, 0,
         {"60@0-480", "64@1000-1485", "67@1920-2420"}},
        {"past the end is refused", [](KeyEditSession& s) { return s.MoveSelected({}, 3 * 1920); }, 0,
         {"60@0-480", "64@1000-1485", "67@1920-2420"}},
        // The last note-off must stay before the end of the song, as lengthening does.
        {"right onto the end is refused", [](KeyEditSession& s) { return s.MoveSelected({}, 1420); }, 0,
         {"60@0-480", "64@1000-1485", "67@1920-2420"}},
        {"right to a tick before the end", [](KeyEditSession& s) { return s.MoveSelected({}, 1419); }, 3,
         {"60@1419-1899", "64@2419-2904", "67@3339-3839"}},
        {"shorten by a quarter", [](KeyEditSession& s) { return s.ShortenSelected({}, TB); }, 2,
         {"60@0-480", "64@1000-1010", "67@1920-1940"}},
        {"lengthen: the note at the end keeps its length", [](KeyEditSession& s) { return s.LengthenSelected({}, 1500); }, 2,
         {"60@0-1980", "64@1000-2985", "67@1920-2420"}},
        {"up an octave", [](KeyEditSession& s) { return s.TransposeSelected({}, 12); }, 3,
         {"72@0-480", "76@1000-1485", "79@1920-2420"}},
        {"down below 0 changes nothing", [](KeyEditSession& s) { return s.TransposeSelected({}, -61); }, 0,
         {"60@0-480", "64@1000-1485", "67@1920-2420"}},
        // Steps no number can go beyond: refused, not wrapped round.
        {"right by the largest step", [](KeyEditSession& s) { return s.MoveSelected({}, std::numeric_limits<int32_t>::max()); }, 0,
         {"60@0-480", "64@1000-1485", "67@1920-2420"}},
        {"left by the largest step", [](KeyEditSession& s) { return s.MoveSelected({}, std::numeric_limits<int32_t>::min()); }, 0,
         {"60@0-480", "64@1000-1485", "67@1920-2420"}},
        {"up by the largest step", [](KeyEditSession& s) { return s.TransposeSelected({}, std::numeric_limits<int>::max()); }, 0,
         {"60@0-480", "64@1000-1485", "67@1920-2420"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(2 * 1920);  // the track ends at 3840
        f.note(60, 0, 480);
        f.note(64, 1000, 1485);
        f.note(67, 1920, 2420);
        f.ready();
        f.selectAll();
        EXPECT_EQ(c.run(f.session), c.changed);
        EXPECT_EQ(f.notes(), c.after);
        EXPECT_TRUE(f.ordered());
        EXPECT_EQ(f.session.CanUndo(), c.changed > 0);
        if (c.what == std::string("up an octave"))  // the note-offs and the loaded keys move along
            for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent)
                if (IsNoteOffEvent(*e)) EXPECT_EQ(e->ValueOrg[0], e->Value[0]);
    }
    // Up on a selection whose highest key is 127 changes nothing, not even the others.
    Fixture f;
    f.note(127, 0, 100);
    f.note(60, 200, 300);
    f.ready();
    f.selectAll();
    EXPECT_EQ(f.session.TransposeSelected({}, 1), 0);
    EXPECT_EQ(f.notes(), (Strings{"127@0-100", "60@200-300"}));
}

// A note-on without note-off moves along with the others, but a move that
// would take it to or past the track's end is refused as a whole: nothing
// may follow the End of Track.
TEST(KeyEditNotes, ArrowKeyMoveOfANoteWithoutNoteOffStopsAtTheEnd)
{
    struct Case {
        int32_t delta;
        int changed;
        Strings after;
    };
    for (const Case& c : {Case{1000, 2, {"60@1000-1480", "64@3000-open"}}, Case{1840, 0, {"60@0-480", "64@2000-open"}},
                          Case{1839, 2, {"60@1839-2319", "64@3839-open"}}}) {
        SCOPED_TRACE(c.delta);
        Fixture f(2 * 1920);  // the track ends at 3840
        f.note(60, 0, 480);
        f.note(64, 2000, -1);
        f.ready();
        f.selectAll();
        EXPECT_EQ(f.session.MoveSelected({}, c.delta), c.changed);
        EXPECT_EQ(f.notes(), c.after);
        EXPECT_TRUE(f.trk().TrkLastEvent->isMeta(0x2F));
        EXPECT_EQ(f.trk().TrkLastEvent->Position, 3840);
        EXPECT_TRUE(f.ordered());
    }
}

TEST(KeyEditNotes, GestureResults)
{
    Fixture f;
    PtrMidiEvent a = f.note(60, 0, 480);
    PtrMidiEvent b = f.note(62, 960, 1200);
    f.ready();
    // Moved two keys up and a beat on; the length stays.
    EXPECT_TRUE(f.session.NoteMoved(a, 62, 480));
    EXPECT_EQ(f.notes(), (Strings{"62@480-960", "62@960-1200"}));
    // Stretched onto a sixteenth line: one tick short; to 3 ticks: 10 long.
    EXPECT_TRUE(f.session.NoteEndChanged(b, 1440, 3));
    EXPECT_TRUE(f.session.NoteEndChanged(a, 483, 0));
    EXPECT_EQ(f.notes(), (Strings{"62@480-490", "62@960-1439"}));
    // Inserted with "Q 1/4": 479 long, velocity 90 (120 with Shift), note-off velocity 64.
    PtrMidiEvent n = f.session.NoteInserted(1920, 70, false, 1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Value[1], 90);
    ASSERT_NE(n->NoteOffEvent, nullptr);
    EXPECT_EQ(n->NoteOffEvent->Position - n->Position, 479);
    EXPECT_EQ(n->NoteOffEvent->Value[1], 64);
    EXPECT_EQ(n->NoteOffEvent->Command, 0x80);
    EXPECT_EQ(f.session.NoteInserted(2400, 71, true, 0)->Value[1], 120);
    EXPECT_EQ(f.notes().back(), "71@2400-2639");  // " -----": an eighth less a tick
    // Deleting takes the note-off too.
    EXPECT_TRUE(f.session.NoteDeleted(n));
    EXPECT_EQ(f.notes(), (Strings{"62@480-490", "62@960-1439", "71@2400-2639"}));
    EXPECT_TRUE(f.ordered());
    // A move that would reach the end ends 5 ticks before it.
    Fixture g(1920);
    PtrMidiEvent c = g.note(60, 0, 480);
    g.ready();
    EXPECT_TRUE(g.session.NoteMoved(c, 200, 1800));  // key kept inside 0..127
    EXPECT_EQ(g.notes(), (Strings{"127@1435-1915"}));
}

// A stretch takes the undo copy also when the note's end stays where it was:
// Undo then gives back the track as the stretch found it, not an older state.
TEST(KeyEditNotes, StretchLeavingTheEndInPlaceStillTakesTheUndoCopy)
{
    struct Case {
        const char* name;
        int32_t off;     // the stretched note 62 lasts from 960 to here
        int32_t endPos;  // where the edge is dropped
        int lengthIndex;
    };
    const Case cases[] = {
        {"onto its own end", 1200, 1200, 0},
        {"to 3 ticks, already 10 long", 970, 963, 0},
        {"onto a sixteenth line, already a tick before it", 1319, 1320, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        PtrMidiEvent a = f.note(60, 0, 480);
        PtrMidiEvent b = f.note(62, 960, c.off);
        f.ready();
        ASSERT_TRUE(f.session.NoteMoved(a, 64, 0));  // an earlier edit
        const Strings moved = f.notes();
        EXPECT_FALSE(f.session.NoteEndChanged(b, c.endPos, c.lengthIndex));
        EXPECT_EQ(f.notes(), moved);
        ASSERT_TRUE(f.session.CanUndo());
        ASSERT_TRUE(f.session.Undo());
        EXPECT_EQ(f.notes(), moved) << "undo went back past the stretch";
    }
}

// The lane's gestures and the undo copy: a line, a line of inserted events
// and a deleted range keep it also where they met no event; a click that
// inserts one event takes none and puts the event at the release point.
TEST(KeyEditLane, UndoCopiesOfTheLaneGestures)
{
    const LaneKind volume{3, 7};
    struct Case {
        const char* name;
        std::function<int(KeyEditSession&)> gesture;
        int changed;
        bool undo;
        Strings volumes;  // "tick:value" of the controller 7 events after it
    };
    const Case cases[] = {
        {"line over no event", [&](KeyEditSession& s) { return s.SetLaneValues(volume, 3000, 10, 3960, 90, 0); }, 0, true,
         {"480:50"}},
        {"range deleted where there is none", [&](KeyEditSession& s) { return s.DeleteLaneRange(volume, 3000, 3960); }, 0,
         true, {"480:50"}},
        {"line inserted past the track end", [&](KeyEditSession& s) { return s.InsertLaneLine(volume, 3900, 0, 3960, 90, 2); },
         0, true, {"480:50"}},
        {"line inserted", [&](KeyEditSession& s) { return s.InsertLaneLine(volume, 1000, 0, 1960, 96, 2); }, 5, true,
         {"480:50", "1200:20", "1440:44", "1680:68", "1920:92", "2160:116"}},
        {"click inserts one at the release point", [&](KeyEditSession& s) { return s.InsertLaneLine(volume, 1003, 77, 1000, 0, 2); },
         1, false, {"480:50", "1000:77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(2 * 1920);
        addChannel(f.doc.song(), 1, 0xB0, 7, 50, 480);
        f.note(60, 0, 100);
        f.ready();
        EXPECT_EQ(c.gesture(f.session), c.changed);
        EXPECT_EQ(f.session.CanUndo(), c.undo);
        Strings v;
        for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0xB0 && e->Value[0] == 7) v.push_back(std::to_string(e->Position) + ":" + std::to_string(e->Value[1]));
        EXPECT_EQ(v, c.volumes);
        EXPECT_TRUE(f.ordered());
    }
}

TEST(KeyEditUndo, UndoRestoresTheFileAndRedoReappliesIt)
{
    Fixture f;
    f.note(60, 0, 480);
    f.note(64, 480, 960);
    f.ready();
    const QByteArray before = f.file();
    f.selectAll();
    ASSERT_EQ(f.session.TransposeSelected({}, 2), 2);
    ASSERT_EQ(f.session.MoveSelected({}, 240), 2);
    const QByteArray changed = f.file();
    EXPECT_TRUE(f.session.Undo());  // the move goes
    const QByteArray afterTranspose = f.file();
    EXPECT_NE(afterTranspose, changed);
    EXPECT_TRUE(f.session.Undo());  // redo: the move is back
    EXPECT_EQ(f.file(), changed);
    EXPECT_TRUE(f.session.Undo());
    EXPECT_EQ(f.file(), afterTranspose);
    // Discarding everything brings back the file as it was opened.
    ASSERT_EQ(f.session.MoveSelected({}, 480), 2);
    EXPECT_TRUE(f.session.RestoreOriginal());
    EXPECT_EQ(f.file(), before);
    EXPECT_TRUE(f.session.RestoreDone);

    // After switching to another track no copy of the previous one comes back.
    Fixture g;
    g.note(60, 0, 480);
    g.note(50, 0, 480, 100, 2, 1);
    g.ready();
    g.selectAll();
    ASSERT_EQ(g.session.MoveSelected({}, 240), 1);
    ASSERT_TRUE(g.session.Undo());  // a redo copy of track 1 exists now
    g.session.Open(2);
    const QByteArray other = g.file();
    EXPECT_FALSE(g.session.Undo());
    EXPECT_EQ(g.file(), other);
}

TEST(KeyEditUndo, DiscardingPutsBackTheChangedFlagsOfTheOpening)
{
    // Flags as (SongChanged, AutoBackupChanged).
    struct Case {
        const char* what;
        bool changedAtOpen, autoAtOpen;
        std::function<void(Fixture&)> between;  // after the first change, before the discard
        bool changedAfter, autoAfter;
        bool discards = true;  // false: the opening copy is of a song state changed elsewhere since
    };
    const Case cases[] = {
        {"unchanged song: unchanged again", false, false, [](Fixture&) {}, false, false},
        {"another change, undone and redone", false, false,
         [](Fixture& f) {
             ASSERT_EQ(f.session.TransposeSelected({}, 1), 1);
             ASSERT_TRUE(f.session.Undo());
             ASSERT_TRUE(f.session.Undo());
         },
         false, false},
        {"a song changed before stays changed", true, true, [](Fixture&) {}, true, true},
        {"a save since: the song differs from the file", false, false, [](Fixture& f) { f.doc.SongChanged = false; },
         true, false},
        {"a backup since: the backup holds the changes", true, false,
         [](Fixture& f) { f.doc.AutoBackupChanged = false; }, true, true},
        {"a save between two changes", false, false,
         [](Fixture& f) {
             f.doc.SongChanged = false;
             ASSERT_EQ(f.session.MoveSelected({}, 10), 1);
         },
         true, false},
        {"another track changed meanwhile: nothing is put back", false, false,
         [](Fixture& f) {
             SongEdit edit(f.doc, SongEdit::Values, {2});
             f.trk(2).TrkFirstEvent->Value[1] = 90;
         },
         true, true, false},
        {"the song marked changed elsewhere", false, false, [](Fixture& f) { f.doc.markChanged(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.note(60, 0, 480);
        f.note(50, 0, 480, 100, 2, 1);
        f.ready();
        f.doc.SongChanged = c.changedAtOpen;
        f.doc.AutoBackupChanged = c.autoAtOpen;
        f.session.Open(1);
        const QByteArray before = f.file();
        f.selectAll();
        ASSERT_EQ(f.session.MoveSelected({}, 240), 1);
        EXPECT_TRUE(f.doc.SongChanged);
        c.between(f);
        ASSERT_EQ(f.session.RestoreOriginal(), c.discards);
        EXPECT_EQ(f.session.RestoreDone, c.discards);
        EXPECT_EQ(f.notes(), c.discards ? Strings{"60@0-480"} : Strings{"60@240-720"});
        EXPECT_EQ(f.doc.SongChanged, c.changedAfter);
        EXPECT_EQ(f.doc.AutoBackupChanged, c.autoAfter);
    }
    // A discard on a track opened later goes back to the flags of that opening.
    Fixture g;
    g.note(60, 0, 480);
    g.note(50, 0, 480, 100, 2, 1);
    g.ready();
    g.doc.SongChanged = g.doc.AutoBackupChanged = false;
    g.session.Open(1);
    g.selectAll();
    ASSERT_EQ(g.session.MoveSelected({}, 240), 1);
    g.session.Open(2);  // the first change is kept
    g.selectAll();
    ASSERT_EQ(g.session.MoveSelected({}, 240), 1);
    ASSERT_TRUE(g.session.RestoreOriginal());
    EXPECT_TRUE(g.doc.SongChanged);
    EXPECT_TRUE(g.doc.AutoBackupChanged);
}

TEST(KeyEditSelection, RulesVoicesAndStatistics)
{
    Fixture f;
    f.note(48, 0, 1900, 40);  // a held chord: C E G
    f.note(52, 0, 1900, 60);
    f.note(55, 0, 1900, 80);
    f.note(72, 1920, 2100, 90);  // a melody note alone
    f.note(60, 2400, 2600, 50, 1, 3);  // another channel on the same track
    f.ready();
    // Higher than one selected note in view: over the whole track, any channel.
    std::vector<TNoteMapRec> map(1);
    for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent)
        if (IsNoteOnEvent(*e) && e->Value[0] == 55) map[0] = {0, 10, 0, e, false, true};
    EXPECT_EQ(f.session.SelectByRule(KeyEditSession::Rule::Higher, map), 3);
    EXPECT_TRUE(f.session.ExtendedSelection);
    EXPECT_EQ(f.session.ExtendedSelNoteIdx, 55);
    // In the extended mode the pitch rules do nothing.
    EXPECT_EQ(f.session.SelectByRule(KeyEditSession::Rule::Same, map), 0);
    EXPECT_EQ(f.session.SelectInvert({}), 2);
    EXPECT_EQ(f.session.Stats.CurrMin, 40);
    EXPECT_EQ(f.session.Stats.CurrMax, 60);
    // Top voice: the top of the chord; the lone melody note never gains.
    EXPECT_EQ(f.session.SelectVoice(true, 2), 1);
    ASSERT_NE(f.session.FirstSelectedNoteOn, nullptr);
    EXPECT_EQ(f.session.FirstSelectedNoteOn->Value[0], 55);
    EXPECT_EQ(f.session.SelectVoice(false, 2), 1);
    EXPECT_EQ(f.session.FirstSelectedNoteOn->Value[0], 48);
    // A rectangle; corners in either order select the same notes.
    EXPECT_EQ(f.session.SelectRectangle(0, 50, 2000, 80), 3);
    EXPECT_EQ(f.session.SelectRectangle(2000, 80, 0, 50), 3);
    EXPECT_EQ(f.session.SelectRectangle(100, 0, 2000, 127), 1);  // note-ons left of it stay out
    EXPECT_FALSE(f.session.SelectRectangle(3000, 0, 4000, 127));
    // Ctrl+click on a key: exactly that pitch across the track, any channel,
    // whatever was selected before; a pitch the track lacks clears the selection.
    f.note(60, 3000, 3100, 70);
    f.ready();
    EXPECT_EQ(f.session.SelectRectangle(0, 0, 10, 127), 3);
    EXPECT_EQ(f.session.SelectKeyNotes(60), 2);
    EXPECT_TRUE(f.session.ExtendedSelection);
    EXPECT_EQ(f.session.ExtendedSelNoteIdx, 60);
    EXPECT_EQ(f.session.Stats.CurrMin, 50);
    EXPECT_EQ(f.session.Stats.CurrMax, 70);
    Strings picked;
    for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent)
        if (e->Selected) picked.push_back(std::to_string(e->Value[0]) + "@" + std::to_string(e->Position));
    EXPECT_EQ(picked, (Strings{"60@2400", "60@2600", "60@3000", "60@3100"}));
    EXPECT_EQ(f.session.SelectKeyNotes(61), 0);
    EXPECT_FALSE(f.session.ExtendedSelection);
    EXPECT_EQ(f.session.CountSelectedEvents(), 0);

    // Statistics and the range editor: three notes 40, 60, 80 spread to 100..120.
    EXPECT_EQ(f.session.SelectRectangle(0, 0, 10, 127), 3);
    const VelocityDisplay d = VelocityDisplayFor(f.session.Stats, false);
    EXPECT_EQ(d.kind, VelocityDisplay::Range);
    EXPECT_EQ(d.Min, 40);
    EXPECT_EQ(d.Max, 80);
    EXPECT_EQ(d.MarkerMax, 2 * 80 + 22);
    EXPECT_EQ(d.MarkerMin, 2 * 40 + 12);
    EXPECT_EQ(d.MarkerMean, 2 * 60 + 12);
    EXPECT_TRUE(d.MeanShown);
    EXPECT_EQ(VelocityDisplayFor(f.session.Stats, true).kind, VelocityDisplay::Hidden);
    EXPECT_EQ(f.session.RescaleVelocities(100, 120), 3);
    Strings vel;
    for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent)
        if (IsNoteOnEvent(*e) && e->Position == 0) vel.push_back(std::to_string(e->Value[1]));
    EXPECT_EQ(vel, (Strings{"100", "110", "120"}));
    // Loaded velocities all alike: random ones inside the range.
    VelocityStats same;
    TypMidiEvent e;
    e.Value[1] = e.ValueOrg[1] = 64;
    same.add(e);
    same.add(e);
    EXPECT_FALSE(VelocityDisplayFor(same, false).MeanShown);
    f.session.Stats = same;
    EXPECT_EQ(f.session.RescaleVelocities(30, 90), 3);
    for (PtrMidiEvent p = f.trk().TrkFirstEvent; p; p = p->NextEvent)
        if (IsNoteOnEvent(*p) && p->Position == 0) {
            EXPECT_GE(p->Value[1], 30);
            EXPECT_LT(p->Value[1], 90);
        }
}

TEST(KeyEditClipboard, CopyPasteBetweenBarsTracksAndChannels)
{
    // Copied in view from bar 5, pasted in bar 9: offsets from the bar start and pitch kept.
    Fixture f;
    PtrMidiEvent a = f.note(60, 4 * 1920 + 100, 4 * 1920 + 300);
    PtrMidiEvent b = f.note(120, 4 * 1920 + 500, 4 * 1920 + 700);
    f.ready();
    f.session.SelectNote(a, false);
    f.session.SelectNote(b, true);
    std::vector<TNoteMapRec> map = {{0, 10, 0, a, false, true}, {0, 10, 0, b, false, true}};
    EXPECT_EQ(f.session.Copy(map), 4);
    EXPECT_EQ(f.session.ClipboardRefTickPos, 4 * 1920);
    EXPECT_EQ(f.session.Paste(8 * 1920 + 999), 4);
    EXPECT_EQ(f.notes(), (Strings{"60@7780-7980", "120@8180-8380", "60@15460-15660", "120@15860-16060"}));
    // Pasted back into its own bar: an octave higher; 120 + 12 is past 127 and left out.
    EXPECT_EQ(f.session.Paste(4 * 1920), 2);
    EXPECT_EQ(f.notes(), (Strings{"60@7780-7980", "72@7780-7980", "120@8180-8380", "60@15460-15660", "120@15860-16060"}));
    EXPECT_TRUE(f.ordered());
    // Only the pasted notes are selected.
    EXPECT_EQ(f.session.CountSelectedEvents(), 2);

    // Extended: same channel one octave up at the same ticks; another channel keeps the key.
    Fixture g;
    g.note(60, 480, 960);
    addChannel(g.doc.song(), 1, 0xB0, 7, 90, 500);
    g.ready();
    g.selectAll();
    for (PtrMidiEvent e = g.trk().TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command == 0xB0 && e->Position == 500) e->Selected = true;
    EXPECT_EQ(g.session.Cut({}), 3);
    EXPECT_TRUE(g.notes().empty());
    EXPECT_EQ(g.session.Paste(0), 3);
    EXPECT_EQ(g.notes(), (Strings{"72@480-960"}));
    EXPECT_EQ(g.events()[2], "B0 7 90 @500");  // a controller keeps its number
    g.session.Open(2);
    EXPECT_EQ(g.session.Paste(0), 3);
    EXPECT_EQ(g.notes(2), (Strings{"60@480-960"}));
    EXPECT_EQ(g.events(2)[1], "91 60 100 @480");
    EXPECT_EQ(g.events(2)[2], "B1 7 90 @500");
    // Remove with nothing selected takes no undo copy.
    g.session.Open(1);
    g.session.ClearTrackSelection();
    EXPECT_EQ(g.session.Remove({}), 0);
    EXPECT_FALSE(g.session.CanUndo());
    // Cut keeps the track as it was first, also with nothing selected.
    EXPECT_EQ(g.session.Cut({}), 0);
    EXPECT_TRUE(g.session.CanUndo());
}

TEST(KeyEditClipboard, PastedNotesStayWhole)
{
    // Pasted into the last bar: notes that start before the track's end but
    // would end at or past it end at the track's end, never without a note-off.
    Fixture f;
    PtrMidiEvent a = f.note(60, 100, 2400);
    PtrMidiEvent b = f.note(62, 0, 1920);
    f.ready();
    f.session.SelectNote(a, false);
    f.session.SelectNote(b, true);
    std::vector<TNoteMapRec> map = {{0, 10, 0, b, false, true}, {0, 10, 0, a, false, true}};
    ASSERT_EQ(f.session.Copy(map), 4);
    const int32_t end = 40 * 1920, lastBar = 39 * 1920;
    EXPECT_EQ(f.session.Paste(lastBar + 5), 4);
    EXPECT_EQ(f.notes(), (Strings{"62@0-1920", "60@100-2400", "62@" + std::to_string(lastBar) + "-" + std::to_string(end),
                                  "60@" + std::to_string(lastBar + 100) + "-" + std::to_string(end)}));
    EXPECT_TRUE(f.ordered());

    // A note selected left of the view lies before the clipboard's bar; when
    // its start would fall before tick 0 the whole note stays out, so its
    // note-off cannot cut short a note already in the track.
    Fixture g;
    g.note(60, 0, 1000);
    PtrMidiEvent left = g.note(60, 7600, 7800);
    PtrMidiEvent shown = g.note(64, 7700, 7900);
    g.ready();
    g.session.SelectNote(left, false);
    g.session.SelectNote(shown, true);
    std::vector<TNoteMapRec> view = {{0, 10, 0, shown, false, true}};
    ASSERT_EQ(g.session.Copy(view), 4);
    EXPECT_EQ(g.session.ClipboardRefTickPos, 4 * 1920);
    EXPECT_EQ(g.session.Paste(0), 2);
    EXPECT_EQ(g.notes(), (Strings{"60@0-1000", "64@20-220", "60@7600-7800", "64@7700-7900"}));
    EXPECT_TRUE(g.ordered());
}

TEST(KeyEditLane, LinesClicksInsertsAndRanges)
{
    Fixture f;
    for (int i = 0; i <= 4; ++i) addChannel(f.doc.song(), 1, 0xB0, 7, 10, i * 240);
    addChannel(f.doc.song(), 1, 0xB0, 10, 10, 480);
    f.note(60, 0, 100, 50);
    f.ready();
    const LaneKind volume{3, 7}, pan{4, 10}, velocity{0, -1}, bend{128, -1};
    auto values = [&](int controller) {
        Strings v;
        for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0xB0 && e->Value[0] == controller) v.push_back(std::to_string(e->Value[1]));
        return v;
    };
    // A line 0..960 from 0 to 128 (clamped at 127); drawn right to left the same.
    EXPECT_EQ(f.session.SetLaneValues(volume, 0, 0, 960, 128, 0), 5);
    EXPECT_EQ(values(7), (Strings{"0", "32", "64", "96", "127"}));
    EXPECT_TRUE(f.session.CanUndo());
    // Drawn back from 960 to 0: its right end is one tick short of the last event.
    EXPECT_EQ(f.session.SetLaneValues(volume, 960, 128, 0, 0, 0), 4);
    EXPECT_EQ(values(7), (Strings{"0", "32", "64", "96", "127"}));
    // A click sets the events from the click position up to 4 ticks on.
    EXPECT_EQ(f.session.SetLaneValues(volume, 480, 77, 481, 0, 470), 1);
    EXPECT_EQ(values(7), (Strings{"0", "32", "77", "96", "127"}));
    EXPECT_EQ(values(10), (Strings{"10"}));
    // Velocities never reach 0 (that would end the note).
    EXPECT_EQ(f.session.SetLaneValues(velocity, 0, 0, 100, 0, 0), 1);
    EXPECT_EQ(f.events()[2], "90 60 1 @0");
    // Inserting along a line on the eighth raster: 5 events over 960 ticks.
    EXPECT_EQ(f.session.InsertLaneLine(bend, 100, 0, 1060, 96, 2), 5);
    Strings bends;
    for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command == 0xE0) bends.push_back(std::to_string(e->Position) + ":" + std::to_string(e->Value[1]));
    EXPECT_EQ(bends, (Strings{"240:14", "480:38", "720:62", "960:86", "1200:110"}));
    EXPECT_EQ(f.session.InsertLaneLine(velocity, 0, 0, 960, 96, 2), 0);
    // Deleting a range in the volume lane leaves the pan event.
    EXPECT_EQ(f.session.DeleteLaneRange(volume, 960, 200), 4);
    EXPECT_EQ(values(7), (Strings{"0"}));
    EXPECT_EQ(values(10), (Strings{"10"}));
    EXPECT_EQ(f.session.DeleteLaneRange(pan, 0, 100), 0);
    EXPECT_TRUE(f.ordered());
}

// A click in the lane sets the events from the click position (a little
// left of the pointer) up to the release point, and none to its right.
TEST(KeyEditLane, ClickReachesFromTheClickPositionToTheRelease)
{
    struct Case {
        const char* what;
        int32_t press, release, clickPos;
        Strings expected;  // values of the events at 472, 478, 480 and 483
    };
    const Case cases[] = {
        {"release on an event", 480, 480, 472, {"90", "90", "90", "10"}},
        {"release before an event", 478, 478, 470, {"90", "90", "10", "10"}},
        {"drifted left before the release", 480, 477, 469, {"90", "10", "10", "10"}},
        {"drifted right", 476, 480, 472, {"90", "90", "90", "10"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        for (int32_t at : {472, 478, 480, 483}) addChannel(f.doc.song(), 1, 0xB0, 7, 10, at);
        f.ready();
        f.session.SetLaneValues(LaneKind{3, 7}, c.press, 90, c.release, 0, c.clickPos);
        Strings v;
        for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0xB0) v.push_back(std::to_string(e->Value[1]));
        EXPECT_EQ(v, c.expected) << c.what;
    }
}
