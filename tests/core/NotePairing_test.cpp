#include "core/EventRemoval.h"
#include "core/NotePairing.h"
#include "core/WriterTestUtil.h"

using namespace vlx;
using namespace testutil;

TEST(NotePairing, OverlappingNotesOfOneKeyPairFirstInFirstOut)
{
    HandSong h(1);
    PtrMidiEvent on1 = h.ch(0, 0, 0x90, 60, 100);
    PtrMidiEvent on2 = h.ch(0, 10, 0x90, 60, 100);
    PtrMidiEvent otherKey = h.ch(0, 10, 0x90, 61, 100);
    PtrMidiEvent otherCh = h.ch(0, 10, 0x91, 60, 100);
    PtrMidiEvent off1 = h.ch(0, 20, 0x80, 60, 0);
    PtrMidiEvent off2 = h.ch(0, 30, 0x80, 60, 0);
    PtrMidiEvent offCh = h.ch(0, 30, 0x81, 60, 0);
    PtrMidiEvent offKey = h.ch(0, 30, 0x80, 61, 0);
    Song& s = h.done();
    EXPECT_TRUE(SetNoteOnOffPointers(s.MidiTrack[0].TrkFirstEvent));
    EXPECT_EQ(on1->NoteOffEvent, off1);
    EXPECT_EQ(off1->NoteOnEvent, on1);
    EXPECT_EQ(on2->NoteOffEvent, off2);
    EXPECT_EQ(off2->NoteOnEvent, on2);
    EXPECT_EQ(otherKey->NoteOffEvent, offKey);
    EXPECT_EQ(otherCh->NoteOffEvent, offCh);
}

TEST(NotePairing, OrphanNoteOffBecomesAnInertPlaceholder)
{
    HandSong h(1);
    PtrMidiEvent orphan = h.ch(0, 5, 0x83, 40, 64);
    // The note it once ended, moved past it.
    PtrMidiEvent moved = h.ch(0, 7, 0x93, 40, 100);
    orphan->NoteOnEvent = moved;
    PtrMidiEvent on = h.ch(0, 10, 0x90, 60, 100);
    on->NoteOffEvent = orphan;  // a stale link from an earlier pairing
    Song& s = h.done();
    // A note-off as the list's last event is not examined.
    PtrMidiEvent lastOff = NewChannelEvent(0x80, 70, 0, 999);
    AppendEvent(s.MidiTrack[0], lastOff);
    EXPECT_TRUE(SetNoteOnOffPointers(s.MidiTrack[0].TrkFirstEvent));
    EXPECT_EQ(orphan->Command, 0xFF);
    EXPECT_EQ(orphan->MType, 1);
    EXPECT_EQ(orphan->DLength, 0);
    EXPECT_TRUE(orphan->Meta.isEmpty());
    EXPECT_EQ(orphan->DType, 1);
    EXPECT_EQ(orphan->Position, 5);
    EXPECT_EQ(orphan->Value[0], 40);
    EXPECT_EQ(s.MidiTrack[0].TrkFirstEvent->NextEvent, orphan);  // still in its place
    // It ends no note: the note-on deleted first, then the placeholder,
    // never reads the freed note-on.
    EXPECT_EQ(orphan->NoteOnEvent, nullptr);
    EXPECT_EQ(moved->NoteOffEvent, nullptr);
    EXPECT_EQ(RemoveEventsFromList(s.MidiTrack[0], {moved}, {}), 1);
    EXPECT_EQ(RemoveEventsFromList(s.MidiTrack[0], {orphan}, {}), 1);
    // An open note-on keeps no link to anything.
    EXPECT_EQ(on->NoteOffEvent, nullptr);
    EXPECT_EQ(lastOff->Command, 0x80);
    // A list of only its end of track, or none at all.
    TMyTrack t;
    AppendEvent(t, NewEndOfTrackEvent(0));
    EXPECT_TRUE(SetNoteOnOffPointers(t.TrkFirstEvent));
    EXPECT_FALSE(SetNoteOnOffPointers(nullptr));
    FreeTrackEvents(t);
}

TEST(NotePairing, ManyOpenNotesOfOneKeyArePairedInFull)
{
    // Forty repeated note-ons before their note-offs: every one is paired,
    // and the notes after them too.
    HandSong h(1, 1, 480, 9999);
    std::vector<PtrMidiEvent> ons, offs;
    for (int i = 0; i < 40; ++i) ons.push_back(h.ch(0, i, 0x90, 60, 100));
    for (int i = 0; i < 40; ++i) offs.push_back(h.ch(0, 100 + i, 0x80, 60, 0));
    PtrMidiEvent later = h.ch(0, 500, 0x90, 62, 100);
    PtrMidiEvent laterOff = h.ch(0, 600, 0x80, 62, 0);
    Song& s = h.done();
    EXPECT_TRUE(SetNoteOnOffPointers(s.MidiTrack[0].TrkFirstEvent));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(ons[size_t(i)]->NoteOffEvent, offs[size_t(i)]) << i;
        EXPECT_EQ(offs[size_t(i)]->NoteOnEvent, ons[size_t(i)]) << i;
        EXPECT_EQ(offs[size_t(i)]->Command, 0x80);
    }
    EXPECT_EQ(later->NoteOffEvent, laterOff);
}
