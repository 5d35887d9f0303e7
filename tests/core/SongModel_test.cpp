#include "core/Song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vlx;

TEST(SongModel, ListPrimitivesKeepLinksAndCounter)
{
    TMyTrack t;
    AppendEvent(t, NewAnchorEvent());
    PtrMidiEvent eot = NewEndOfTrackEvent(999);
    AppendEvent(t, eot);
    PtrMidiEvent a = NewChannelEvent(0x90, 60, 100, 10);
    PtrMidiEvent b = NewChannelEvent(0x80, 60, 0, 5);
    InsertEventSorted(t, a);
    InsertEventSorted(t, b);
    ASSERT_EQ(t.TrkEventCounter, 4);
    EXPECT_EQ(t.TrkFirstEvent->NextEvent, b);
    EXPECT_EQ(b->NextEvent, a);
    EXPECT_EQ(a->NextEvent, eot);
    EXPECT_EQ(eot->PrevEvent, a);
    // an event later than the end of track still goes before it
    PtrMidiEvent late = NewChannelEvent(0xB0, 7, 100, 5000);
    InsertEventSorted(t, late);
    EXPECT_EQ(t.TrkLastEvent, eot);
    EXPECT_EQ(eot->PrevEvent, late);
    DeleteEvent(t, b);
    EXPECT_EQ(t.TrkFirstEvent->NextEvent, a);
    EXPECT_EQ(a->PrevEvent, t.TrkFirstEvent);
    EXPECT_EQ(t.TrkEventCounter, 4);

    a->NoteOffEvent = late;  // any link: the copy must point into itself
    TMyTrack c = CopyTrack(t);
    ASSERT_EQ(c.TrkEventCounter, t.TrkEventCounter);
    PtrMidiEvent ca = c.TrkFirstEvent->NextEvent;
    EXPECT_NE(ca, a);
    EXPECT_EQ(ca->Value[0], 60);
    EXPECT_EQ(ca->NoteOffEvent, ca->NextEvent);
    FreeTrackEvents(c);
    FreeTrackEvents(t);
    EXPECT_EQ(t.TrkFirstEvent, nullptr);
}

TEST(SongModel, MoveFreesTheOverwrittenSongsEvents)
{
    Song a;
    a.MidiTrack.resize(1);
    AppendEvent(a.MidiTrack[0], NewAnchorEvent());
    Song b;
    b.MidiTrack.resize(2);
    AppendEvent(b.MidiTrack[1], NewAnchorEvent());
    a = std::move(b);  // ASan reports a leak if a's old events were not freed
    EXPECT_EQ(a.MidiTrack.size(), 2u);
    EXPECT_TRUE(b.MidiTrack.empty());
    Song c(std::move(a));
    EXPECT_EQ(c.MidiTrack.size(), 2u);
    EXPECT_EQ((*c.NRPNArray)[15][126][126], -1);
}

TEST(SongModel, AMovedFromTrackNamesNoEvents)
{
    // Tracks change places in the song's vector (inserting and deleting
    // tracks, undo and redo) and every track is freed once at the end. A
    // moved-from track that still named its events would free them twice.
    auto filled = [] {
        TMyTrack t;
        AppendEvent(t, NewAnchorEvent());
        AppendEvent(t, NewEndOfTrackEvent(10));
        t.TrkPlayEvent = t.TrkFirstEvent;
        t.TrkLoopStart = t.TrkLastEvent;
        return t;
    };
    TMyTrack a = filled();
    const PtrMidiEvent anchor = a.TrkFirstEvent;
    TMyTrack b(std::move(a));
    TMyTrack c;
    c = std::move(b);
    EXPECT_EQ(c.TrkFirstEvent, anchor);
    EXPECT_EQ(c.TrkEventCounter, 2);
    for (const TMyTrack* t : {&a, &b}) {
        EXPECT_EQ(t->TrkFirstEvent, nullptr);
        EXPECT_EQ(t->TrkLastEvent, nullptr);
        EXPECT_EQ(t->TrkPlayEvent, nullptr);
        EXPECT_EQ(t->TrkLoopStart, nullptr);
        EXPECT_EQ(t->TrkEventCounter, 0);
    }

    std::vector<TMyTrack> tracks;
    for (int i = 0; i < 3; ++i) tracks.push_back(filled());
    std::rotate(tracks.begin(), tracks.begin() + 1, tracks.end());
    std::swap(tracks[0], tracks[2]);
    // ASan: every list freed exactly once, none leaked.
    for (TMyTrack* t : {&a, &b, &c}) FreeTrackEvents(*t);
    for (TMyTrack& t : tracks) FreeTrackEvents(t);
}
