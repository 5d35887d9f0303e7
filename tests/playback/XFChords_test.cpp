/*
 * Checks how root, type and bass bytes become a chord name, and how the chord events of a song are
 * read and put back. One test hands the bytes straight to XFChordName. The other fills
 * XF_ChordsArray with ReadXFChords, overwrites the events and expects ResetXFChords to restore
 * them from the values kept at reading, so the read has to come first.
 */
#include "playback/XFChords.h"

#include "core/SongBuilder.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using testutil::bytes;

TEST(XFChords, Naming)
{
    // In root and bass the high digit is the accidental (1 = bb, 2 = b, 3 = none, 4 = #, 6 = ###)
    // and the low digit the letter, 1 = C to 7 = B. So 0x27 is Bb, which German naming writes as
    // B, while 0x37 becomes H.
    struct Case { int root, type, bass, bassType; bool german; const char* name; };
    const Case cases[] = {
        {0x31, 0, 0x7F, 0x7F, false, "C"},        // bass byte without a letter
        {0x33, 8, 0x31, 0x7F, false, "Em/C"},
        {0x27, 19, 0x27, 19, false, "Bb7"},
        {0x27, 19, 0x27, 19, true, "B7"},
        {0x37, 10, 0x37, 10, true, "Hm7"},
        {0x46, 0, 0x46, 0, true, "B"},
        {0x31, 34, 0x35, 8, false, "cc"},         // no bass part after "cc"
        {0x15, 34, 0x15, 34, false, "cc"},
        {0x31, 127, 0x35, 0x7F, false, "/G"},
        {0x35, 8, 0x35, 8, false, "Gm"},          // bass equal to the chord: no slash part
        {0x31, 0, 0x33, 8, false, "C/Em"},
        {0x31, 0, 0x33, 34, false, "C/cc"},
        {0x31, 0, 0x33, 60, false, "C/???"},
        {0x31, 60, 0x31, 60, false, "C???"},
        {0x31, 0, 0x31, 127, false, "C/C"},       // same note, other type: the bass letter alone
        {0x11, 1, 0x7F, 0, false, "Cbb6"},
        {0x64, 2, 0x7F, 0, false, "F###M7"},
        {0x08, 0, 0x31, 0, false, ""},            // root without a letter: nothing at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(XFChordName(uint8_t(c.root), uint8_t(c.type), uint8_t(c.bass), uint8_t(c.bassType), c.german),
                  QString::fromUtf8(c.name))
            << std::hex << c.root << " " << c.type << " " << c.bass << " " << c.bassType;
}

namespace {

// Root sits at index 3, type at 4, bass at 5 and bass type at 6.
QByteArray chordData(int root, int type, int bass, int bassType)
{
    return bytes({0x43, 0x7B, 0x01, root, type, bass, bassType});
}

}  // namespace

TEST(XFChords, ReadAndReset)
{
    Song s;
    songbuilder::initSong(s, 480, 9600, 2);
    songbuilder::add(s, 1, NewMetaEvent(0x7F, chordData(0x31, 0, 0x7F, 0x7F), 0));
    songbuilder::add(s, 1, NewMetaEvent(0x7F, bytes({0x43, 0x7B, 0x01, 0x31, 0, 0x7F}), 240));  // too short
    songbuilder::add(s, 1, NewMetaEvent(0x7F, bytes({0x43, 0x7B, 0x02, 0x31, 0, 0x7F, 0x7F}), 300));  // not a chord
    songbuilder::add(s, 1, NewMetaEvent(0x7F, chordData(0x33, 8, 0x31, 0x7F), 480));
    songbuilder::add(s, 1, NewMetaEvent(0x7F, chordData(0x27, 19, 0x27, 19), 960));
    s.XF_Format = true;
    s.XF_Track = 1;
    // Set by hand because no loader runs here; the two rejected events are not counted.
    s.XF_ChordsArrayElements = 3;

    ReadXFChords(s, false);
    ASSERT_EQ(s.XF_ChordsArrayElements, 3);
    ASSERT_EQ(s.XF_ChordsArray.size(), 3u);
    EXPECT_EQ(s.XF_ChordsArray[0].ChordName, "C");
    EXPECT_EQ(s.XF_ChordsArray[1].ChordName, "Em/C");
    EXPECT_EQ(s.XF_ChordsArray[1].Position, 480);
    EXPECT_EQ(s.XF_ChordsArray[2].ChordName, "Bb7");
    EXPECT_EQ(s.XF_ChordsArray[2].BassOrgValue, 0x27);

    // Change roots and bass notes in the song as a transposition would.
    std::vector<PtrMidiEvent> evs;
    for (PtrMidiEvent p = s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (IsXFChordEvent(*p)) evs.push_back(p);
    ASSERT_EQ(evs.size(), 3u);
    // Only root and bass change, as the types stay the same when transposing.
    for (PtrMidiEvent p : evs) p->Meta[3] = p->Meta[5] = char(0x45);
    ResetXFChords(s);
    EXPECT_EQ(evs[0]->Meta, chordData(0x31, 0, 0x7F, 0x7F));
    EXPECT_EQ(evs[1]->Meta, chordData(0x33, 8, 0x31, 0x7F));
    EXPECT_EQ(evs[2]->Meta, chordData(0x27, 19, 0x27, 19));

    // No chord track: nothing happens.
    Song empty;
    // The count claims two chords although no events back it.
    empty.XF_ChordsArrayElements = 2;
    empty.XF_Track = 5;
    ReadXFChords(empty, false);
    ResetXFChords(empty);
    EXPECT_TRUE(empty.XF_ChordsArray.empty());
}
