// The key and logical editors' copies of a track after someone else changed
// the song: no undo, redo or discard puts back a track of the song state
// before that change. The song is compared note by note, track by track.
#include "core/SongDocument.h"
#include "editors/ListEditFixture.h"
#include "editors/keyedit/KeyEditSession.h"
#include "editors/listedit/InsertDelete.h"
#include "editors/logical/LogicalSession.h"
#include "playback/Recording.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"
#include "tools/EditUndo.h"
#include "tools/FadeOut.h"
#include "tools/SongLength.h"
#include "tools/ToolTestUtil.h"
#include "tools/TransposeRange.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vlx;

namespace {

using TrackNotes = std::vector<std::vector<std::string>>;

// 4/4 at 480 ticks, 8 bars: track 1 on channel 1 plays 61 to 68, track 2 on
// channel 2 plays 71 to 78, one note at the start of each bar.
QByteArray copiesEightBars()
{
    using namespace tooltest;
    std::vector<Ev> t1, t2;
    for (int b = 0; b < 8; ++b) {
        t1.push_back(on(b * 1920, 0, 61 + b));
        t1.push_back(off(b * 1920 + 480, 0, 61 + b));
        t2.push_back(on(b * 1920 + 960, 1, 71 + b));
        t2.push_back(off(b * 1920 + 1440, 1, 71 + b));
    }
    t1.push_back(cc(8 * 1920 - 10, 0, 121, 0));
    return smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, t1, t2});
}

struct CopiesSong {
    QByteArray file = copiesEightBars();
    listfix::Editor list{file, 2};  // the list editor shows track 2
    SongDocument& doc = list.doc;
    KeyEditSession keys{doc};
    LogicalSession logical{doc};

    CopiesSong()
    {
        tooltest::load(doc, file);
        list.relist();
        keys.Open(1);
    }
    // Every track's notes as "key@on-off".
    TrackNotes notes()
    {
        TrackNotes out;
        for (const TMyTrack& t : doc.song().MidiTrack) {
            out.emplace_back();
            for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
                if (IsNoteOnEvent(*e))
                    out.back().push_back(std::to_string(e->Value[0]) + "@" + std::to_string(e->Position) + "-" +
                                         (e->NoteOffEvent ? std::to_string(e->NoteOffEvent->Position) : "open"));
        }
        return out;
    }
    // The key editor moves the notes of the key of the first note a beat later.
    void keyEdit()
    {
        PtrMidiEvent first = doc.song().MidiTrack[1].TrkFirstEvent;
        while (first && !IsNoteOnEvent(*first)) first = first->NextEvent;
        ASSERT_NE(first, nullptr);
        ASSERT_GT(keys.SelectKeyNotes(first->Value[0]), 0);
        ASSERT_GT(keys.MoveSelected({}, 480), 0);
    }
    // The logical editor, opened on track 1, raises every key of channel 1 by 3.
    void logicalPass()
    {
        logical.Open(1, LogicalSource{});
        LogicalEntries e;
        e.value1Change = ChangeOp::Plus;
        e.value1Amount = QStringLiteral("3");
        const LogicalSession::Outcome out = logical.Execute(e, QLocale(QLocale::C), false);
        ASSERT_TRUE(out.ran && out.result.counter > 0) << out.message.toStdString();
    }
    // The list editor deletes the first note of track 2.
    void listEdit()
    {
        list.relist();
        for (int row = 1; row <= list.listing.Count; ++row)
            if (PtrMidiEvent e = list.rowEvent(row); e && IsNoteOnEvent(*e)) {
                ASSERT_EQ(DeleteListRows(list.session, doc, row, row).Deleted, 2);
                return;
            }
        FAIL() << "no note listed";
    }
};

// An edit by someone else than the editor under test.
struct CopiesOtherEdit {
    const char* what;
    std::function<void(CopiesSong&)> run;
    const char* notBy = "";  // the editor this edit is made with: not tested against itself
};

const std::vector<CopiesOtherEdit>& copiesOtherEdits()
{
    static const std::vector<CopiesOtherEdit> edits = {
        {"range delete of bar 2", [](CopiesSong& s) { ASSERT_TRUE(DeleteRange(s.doc, {"2", "1"}, {"3", "1"}, ToolContext{}).Ok); }},
        {"range transpose +2",
         [](CopiesSong& s) { ASSERT_TRUE(TransposeRange(s.doc, {{"1", "1"}, {"9", "1"}, 2, -1}, {}, ToolContext{}).Ok); }},
        {"copy range of bar 2 to bar 6",
         [](CopiesSong& s) {
             CopyRangeEntries e{{"2", "1"}, {"3", "1"}, {"6", "1"}};
             ASSERT_TRUE(CopyRange(s.doc, e, ToolContext{}).Ok);
         }},
        {"a measure appended", [](CopiesSong& s) { ASSERT_TRUE(SongLonger(s.doc)); }},
        {"fade-out from bar 5", [](CopiesSong& s) {
             const ToolResult r = FadeOut(s.doc, {"5", "3", 16, 7}, ToolContext{});
             ASSERT_TRUE(r.Ok) << r.text().toStdString();
         }},
        {"a list-editor deletion on another track", [](CopiesSong& s) { s.listEdit(); }},
        {"a logical-editor pass", [](CopiesSong& s) { s.logicalPass(); }, "logical"},
        {"a key-editor edit", [](CopiesSong& s) { s.keyEdit(); }, "key"},
        {"range delete, then the main window's undo",
         [](CopiesSong& s) {
             ASSERT_TRUE(DeleteRange(s.doc, {"2", "1"}, {"3", "1"}, ToolContext{}).Ok);
             ASSERT_TRUE(ConfirmAndUndo(s.doc, false, [](const QString&) { return true; }));
         }},
        {"a take on track 2",
         [](CopiesSong& s) {
             TRecorder rec;
             rec.RecordMessages({{100, QByteArray("\x91\x45\x50", 3)}, {300, QByteArray("\x81\x45\x00", 3)}}, 1, 0,
                                s.doc.song());
             RecordingImportOptions opt;
             opt.RecMidiChannel = opt.RecMidiIndex = 1;
             ASSERT_TRUE(ImportRecordedEvents(s.doc, rec, opt));
         }},
        {"the same file opened again",
         [](CopiesSong& s) {
             s.doc.beginSongReplace();
             {
                 Song old;
                 s.doc.song().swap(old);
             }
             tooltest::load(s.doc, s.file);
             s.doc.endSongReplace();
         }},
    };
    return edits;
}

// The editor under test: its own change and its undo and discard.
struct CopyKeeper {
    const char* name;
    std::function<void(CopiesSong&)> edit;
    std::function<bool(CopiesSong&)> canUndo, canDiscard, undo, discard;
};

const CopyKeeper kCopyKeepers[] = {
    {"key", [](CopiesSong& s) { s.keyEdit(); }, [](CopiesSong& s) { return s.keys.CanUndo() || s.keys.CanRedo(); },
     [](CopiesSong& s) { return s.keys.CanDiscard(); }, [](CopiesSong& s) { return s.keys.Undo(); },
     [](CopiesSong& s) { return s.keys.RestoreOriginal(); }},
    {"logical", [](CopiesSong& s) { s.logicalPass(); }, [](CopiesSong& s) { return s.logical.CanUndo(); },
     [](CopiesSong& s) { return s.logical.CanDiscard(); }, [](CopiesSong& s) { return s.logical.Undo(); },
     [](CopiesSong& s) { return s.logical.DiscardAll(); }},
};

}  // namespace

// The editor's own change, then another edit: the editor's undo does
// nothing, as with no copy, and its discard has nothing to ask about; the
// song stays note for note as the other edit left it.
TEST(EditorCopiesAfterOtherEdits, NoUndoOrDiscardPutsBackATrackFromBeforeTheOtherEdit)
{
    for (const CopyKeeper& ed : kCopyKeepers)
        for (const CopiesOtherEdit& other : copiesOtherEdits()) {
            if (std::string(other.notBy) == ed.name) continue;
            SCOPED_TRACE(std::string(ed.name) + " editor, then " + other.what);
            CopiesSong s;
            ASSERT_NO_FATAL_FAILURE(ed.edit(s));
            ASSERT_TRUE(ed.canUndo(s));
            ASSERT_TRUE(ed.canDiscard(s));
            ASSERT_NO_FATAL_FAILURE(other.run(s));
            const TrackNotes after = s.notes();
            EXPECT_FALSE(ed.canUndo(s));
            EXPECT_FALSE(ed.canDiscard(s));
            EXPECT_FALSE(ed.undo(s));
            EXPECT_EQ(s.notes(), after);
            EXPECT_FALSE(ed.undo(s));  // nor a redo
            EXPECT_FALSE(ed.discard(s));
            EXPECT_EQ(s.notes(), after);
        }
}

// Without another edit the copies work as before: the undo takes the own
// change back, the next one brings it again, the discard goes back to the
// opening. A key-editor change made after another edit is undone on its own,
// while the opening copy, of the state before that edit, is not put back.
TEST(EditorCopiesAfterOtherEdits, CopiesTakenSinceTheOtherEditWorkAsBefore)
{
    for (const CopyKeeper& ed : kCopyKeepers) {
        SCOPED_TRACE(ed.name);
        CopiesSong s;
        const TrackNotes opened = s.notes();
        ASSERT_NO_FATAL_FAILURE(ed.edit(s));
        const TrackNotes changed = s.notes();
        ASSERT_NE(changed, opened);
        ASSERT_TRUE(ed.undo(s));
        EXPECT_EQ(s.notes(), opened);
        if (std::string(ed.name) == "key") {
            ASSERT_TRUE(ed.undo(s));  // the redo
            EXPECT_EQ(s.notes(), changed);
        } else {
            ASSERT_NO_FATAL_FAILURE(ed.edit(s));
        }
        ASSERT_TRUE(ed.discard(s));
        EXPECT_EQ(s.notes(), opened);
    }

    CopiesSong s;
    ASSERT_NO_FATAL_FAILURE(s.keyEdit());
    ASSERT_TRUE(DeleteRange(s.doc, {"2", "1"}, {"3", "1"}, ToolContext{}).Ok);
    const TrackNotes cut = s.notes();
    ASSERT_GT(s.keys.SelectKeyNotes(64), 0);  // bar 4, now bar 3
    ASSERT_EQ(s.keys.TransposeSelected({}, 1), 1);
    const TrackNotes transposed = s.notes();
    EXPECT_FALSE(s.keys.CanDiscard());
    ASSERT_TRUE(s.keys.Undo());
    EXPECT_EQ(s.notes(), cut);
    ASSERT_TRUE(s.keys.Undo());
    EXPECT_EQ(s.notes(), transposed);
    EXPECT_FALSE(s.keys.RestoreOriginal());
    EXPECT_EQ(s.notes(), transposed);
}
