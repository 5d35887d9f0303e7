// Whose a track copy is and which song state it belongs to: a window's copy
// stays good while only that window changes the song, and goes as soon as
// anyone else does.
#include "core/NotePairing.h"
#include "core/SongDocument.h"

#include "SongBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vlx;
using namespace songbuilder;

namespace {

// Two tracks with one note each.
struct StatesDoc {
    SongDocument doc;
    StatesDoc()
    {
        Song& s = doc.song();
        initSong(s, 96, 960, 3);
        for (int t : {1, 2}) {
            addChannel(s, t, 0x90, 60, 90, 96);
            addChannel(s, t, 0x80, 60, 0, 192);
            SetNoteOnOffPointers(s.MidiTrack[size_t(t)].TrkFirstEvent);
        }
        s.MidiFileLoaded = true;
    }
    // A change of track `track`'s first note velocity, for whoever edits now.
    void edit(int track, int owner = 0)
    {
        EditOwnerScope scope(doc, owner);
        SongEdit edit(doc, SongEdit::Values, {track});
        PtrMidiEvent on = doc.song().MidiTrack[size_t(track)].TrkFirstEvent->NextEvent;
        on->Value[1] = uint8_t(on->Value[1] + 1);
    }
};

}  // namespace

// Copies of windows A and B of track 1 taken at the same state, then the
// steps: whose copies hold afterwards.
TEST(SnapshotStates, AWindowsCopyHoldsWhileOnlyThatWindowChangesTheSong)
{
    struct Case {
        const char* what;
        std::function<void(StatesDoc&, int a, int b)> steps;
        bool aHolds, bHolds;
    };
    const Case cases[] = {
        {"nothing changed", [](StatesDoc&, int, int) {}, true, true},
        {"A's edits, of another track too", [](StatesDoc& d, int a, int) { d.edit(1, a), d.edit(2, a); }, true, false},
        {"A's edit with a deletion nested in it",
         [](StatesDoc& d, int a, int) {
             EditOwnerScope scope(d.doc, a);
             SongEdit edit(d.doc, SongEdit::ListSurgery, {2});
             TMyTrack& t = d.doc.song().MidiTrack[2];
             DeleteEvents(d.doc, 2, {t.TrkFirstEvent->NextEvent, t.TrkFirstEvent->NextEvent->NextEvent});
         },
         true, false},
        {"A's edit, then nobody's", [](StatesDoc& d, int a, int) { d.edit(1, a), d.edit(2); }, false, false},
        {"B's edit, then A's", [](StatesDoc& d, int a, int b) { d.edit(2, b), d.edit(1, a); }, false, false},
        {"nobody's edit of another track", [](StatesDoc& d, int, int) { d.edit(2); }, false, false},
        {"an edit that changed nothing",
         [](StatesDoc& d, int, int) {
             SongEdit edit(d.doc, SongEdit::ListSurgery, {1});
             edit.noChange();
         },
         true, true},
        {"an edit of the effect track alone",
         [](StatesDoc& d, int, int) { SongEdit edit(d.doc, SongEdit::Values, {}, SongEdit::EffectTrackOnly); }, true, true},
        {"an effect edit of an event of a song track",
         [](StatesDoc& d, int, int) { SongEdit edit(d.doc, SongEdit::Effects, {2}); }, false, false},
        {"a change the copies follow (a transposition)",
         [](StatesDoc& d, int, int) {
             SongEdit edit(d.doc, SongEdit::StopAndRestart);
             edit.keepsSnapshots();
         },
         true, true},
        {"an edit that put the change record back",
         [](StatesDoc& d, int, int) {
             const SongDocument::ChangeRecord r = d.doc.changeRecord();
             d.edit(2);
             d.doc.restoreChangeRecord(r);
         },
         true, true},
        {"another song",
         [](StatesDoc& d, int, int) {
             d.doc.beginSongReplace();
             d.doc.endSongReplace();
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatesDoc d;
        const int a = d.doc.newEditOwner(), b = d.doc.newEditOwner();
        ASSERT_NE(a, b);
        ASSERT_NE(a, 0);
        TrackSnapshot ca = TrackSnapshot::Take(d.doc.song(), 1), cb = TrackSnapshot::Take(d.doc.song(), 1);
        TrackSnapshot unstamped = TrackSnapshot::Take(d.doc.song(), 1);
        ca.stamp(d.doc, a);
        cb.stamp(d.doc, b);
        c.steps(d, a, b);
        EXPECT_EQ(ca.holds(d.doc), c.aHolds);
        EXPECT_EQ(cb.holds(d.doc), c.bHolds);
        // A copy nobody stamped (the song's own undo step) is never voided.
        EXPECT_TRUE(unstamped.holds(d.doc));
        // Moved, a copy keeps what it belongs to.
        TrackSnapshot moved = std::move(ca);
        EXPECT_EQ(moved.holds(d.doc), c.aHolds);
        EXPECT_FALSE(ca.holds(d.doc));
    }
}

// A copy swapped in by its window holds what it replaced, of the state the
// swap found: good for a second swap until someone else edits. A copy taken
// after someone else's edit is good again.
TEST(SnapshotStates, SwappedAndLaterCopiesBelongToTheStateTheyWereTakenFrom)
{
    StatesDoc d;
    const int a = d.doc.newEditOwner();
    d.edit(1, a);
    TrackSnapshot undo = TrackSnapshot::Take(d.doc.song(), 1);
    undo.stamp(d.doc, a);
    const int velocity = d.doc.song().MidiTrack[1].TrkFirstEvent->NextEvent->Value[1];
    d.edit(1, a);
    {
        EditOwnerScope scope(d.doc, a);
        undo.SwapInto(d.doc);
    }
    EXPECT_EQ(d.doc.song().MidiTrack[1].TrkFirstEvent->NextEvent->Value[1], velocity);
    EXPECT_TRUE(undo.holds(d.doc));  // the redo
    // Swapped back by nobody's edit: what it took out is of a state A did not make.
    undo.SwapInto(d.doc);
    EXPECT_EQ(d.doc.song().MidiTrack[1].TrkFirstEvent->NextEvent->Value[1], velocity + 1);
    EXPECT_FALSE(undo.holds(d.doc));

    TrackSnapshot later = TrackSnapshot::Take(d.doc.song(), 1);
    later.stamp(d.doc, a);
    d.edit(2, a);
    EXPECT_TRUE(later.holds(d.doc));
    EXPECT_FALSE(undo.holds(d.doc));
}
