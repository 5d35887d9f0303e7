// The drum block: the events written from the records and tables, byte by
// byte as the format gives them, and the reading and removing of a song's
// drum NRPN and RPN settings.
#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "editors/drums/DrumBlock.h"
#include "editors/DrumTestUtil.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace vlx;
using namespace songbuilder;
using namespace drumtest;

namespace {

void song120(Song& s, int tracks, int format = 1)
{
    initSong(s, 480, 40000, tracks);
    s.MidiFileFormat = uint8_t(format);
    addTempo(s, 0, 0, 500000);
    RebuildTimeMap(s);
}

}  // namespace

TEST(DrumBlock, ChannelTenBlockFromTheRecords)
{
    Song s;
    song120(s, 2);
    TDrumsRec* d = s.MidiData[9].DrumArray.data();
    d[36].Pitch = 66;
    d[38].Level = 100;
    InsertDrumsNRPNsRPNs(s, 9, 1);
    EXPECT_EQ(events(s, 1, 0xB9), QStringList({"960 B9 63 18", "962 B9 62 24", "964 B9 06 42", "966 B9 63 1A",
                                               "968 B9 62 26", "970 B9 06 64", "972 B9 65 7F", "974 B9 64 7F"}));
    ASSERT_TRUE(d[36].PitchEvent);
    EXPECT_EQ(d[36].PitchEvent->Position, 964);
    EXPECT_EQ(d[36].PitchEvent->Value[1], 66);
    ASSERT_TRUE(d[38].LevelEvent);
    EXPECT_EQ(d[38].LevelEvent->Position, 970);
    EXPECT_EQ(d[38].LevelEvent->TimePosition, 1010);  // 970 ticks at 120 BPM, 480 per quarter
    EXPECT_EQ(d[38].LevelEvent->DLength, 3);
    EXPECT_EQ(d[38].LevelEvent->MType, -1);
    EXPECT_EQ(d[38].LevelEvent->ValueOrg[0], 0);
    EXPECT_EQ(d[36].ReverbEvent, nullptr);
    EXPECT_EQ(events(s, 0, 0xB9), QStringList());
    expectOrdered(s, 1);
}

TEST(DrumBlock, SecondPartBlockWithRemapTablesAndFirstProgram)
{
    Song s;
    song120(s, 3);
    const int c = 10;  // MIDI channel 11
    addChannel(s, 2, 0xCA, 0, 0, 1000);  // first program change at 1000: the block starts at 1010
    addChannel(s, 2, 0xB0, 7, 90, 1012);  // a song event at a block tick comes first
    RebuildTimeMap(s);
    s.FirstPatches[c] = s.MidiTrack[2].TrkFirstEvent->NextEvent;
    TDrumsRec* d = s.MidiData[c].DrumArray.data();
    d[36].Transpose = 2;  // played as note 38
    d[36].Pitch = 70;
    d[40].Pitch = 0;      // 0 is a value
    d[36].Level = 127;
    (*s.NRPNArray)[c][1][8] = 5;
    (*s.RPNArray)[c][0][0] = 2;
    (*s.NRPNArray)[9][1][8] = 9;  // another channel's table row stays out
    InsertDrumsNRPNsRPNs(s, c, 2);
    EXPECT_EQ(events(s, 2, 0xBA),
              QStringList({"1010 BA 63 18", "1012 BA 62 26", "1014 BA 06 46",   // pitch of 36, played as 38
                           "1016 BA 63 18", "1018 BA 62 28", "1020 BA 06 00",   // pitch of 40
                           "1022 BA 63 1A", "1024 BA 62 26", "1026 BA 06 7F",   // level of 36
                           "1028 BA 63 01", "1030 BA 62 08", "1032 BA 06 05",   // NRPN table
                           "1034 BA 65 00", "1036 BA 64 00", "1038 BA 06 02",   // RPN table
                           "1040 BA 65 7F", "1042 BA 64 7F"}));
    PtrMidiEvent cc7 = s.MidiTrack[2].TrkFirstEvent;
    while (cc7 && cc7->Command != 0xB0) cc7 = cc7->NextEvent;
    ASSERT_TRUE(cc7 && cc7->Position == 1012 && cc7->PrevEvent->Command == 0xBA && cc7->PrevEvent->Position == 1010);
    EXPECT_EQ(cc7->NextEvent->Command, 0xBA);
    expectOrdered(s, 2);

    // Read back, the remapped value lands on the note that sounded.
    ReadAndRemoveDrumsNRPNsRPNs(s, c);
    EXPECT_EQ(events(s, 2, 0xBA), QStringList());
    EXPECT_EQ(d[38].Pitch, 70);
    EXPECT_EQ(d[40].Pitch, 0);
    EXPECT_EQ(d[38].Level, 127);
    EXPECT_EQ(d[36].PitchEvent, nullptr);  // its event is gone
    EXPECT_EQ((*s.NRPNArray)[c][1][8], 5);
    EXPECT_EQ((*s.RPNArray)[c][0][0], 2);
}

TEST(DrumBlock, TargetTrackAndEmptyBlock)
{
    Song s;
    song120(s, 4);
    s.MidiData[9].DrumArray[42].Reverb = 10;
    InsertDrumsNRPNsRPNs(s, 9, 3);
    EXPECT_EQ(events(s, 3, 0xB9).size(), 5);
    RemoveDrumsAllNRPNsRPNs(s, 9);
    EXPECT_EQ(events(s, 3, 0xB9).size(), 0);
    EXPECT_EQ(s.MidiData[9].DrumArray[42].Reverb, 10);  // values stay

    InsertDrumsNRPNsRPNs(s, 9, -1);  // no track chosen: track 0
    EXPECT_EQ(events(s, 0, 0xB9).size(), 5);
    RemoveDrumsAllNRPNsRPNs(s, 9);
    InsertDrumsNRPNsRPNs(s, 9, 17);  // no such track: track 0
    EXPECT_EQ(events(s, 0, 0xB9).size(), 5);
    RemoveDrumsAllNRPNsRPNs(s, 9);
    s.MidiFileFormat = 0;
    InsertDrumsNRPNsRPNs(s, 9, 3);
    EXPECT_EQ(events(s, 0, 0xB9).size(), 5);
    RemoveDrumsAllNRPNsRPNs(s, 9);

    // nothing set: not even the RPN null
    s.MidiData[9].DrumArray[42].Reverb = -1;
    const int before = s.MidiTrack[0].TrkEventCounter;
    InsertDrumsNRPNsRPNs(s, 9, 0);
    EXPECT_EQ(s.MidiTrack[0].TrkEventCounter, before);

    // "no part" is never an index
    s.MidiData[9].DrumArray[42].Reverb = 10;
    InsertDrumsNRPNsRPNs(s, 16, 0);
    ReadAndRemoveDrumsNRPNsRPNs(s, 16);
    RemoveDrumsAllNRPNsRPNs(s, -1);
    LoadDrumBlock(s, 16, 0, true, false);
    EXPECT_EQ(s.MidiTrack[0].TrkEventCounter, before);
}

TEST(DrumBlock, TwoPartsOnTheSameTicksInterleave)
{
    Song s;
    song120(s, 1, 0);
    s.SourceTimeBase = 96;
    s.MidiData[9].DrumArray[36].Pitch = 60;
    s.MidiData[11].DrumArray[36].Pitch = 61;
    InsertDrumsNRPNsRPNs(s, 9, 0);
    InsertDrumsNRPNsRPNs(s, 11, 0);
    QStringList both;
    for (PtrMidiEvent e = s.MidiTrack[0].TrkFirstEvent; e; e = e->NextEvent)
        if (e->DType == 1) both << QStringLiteral("%1 %2").arg(e->Position).arg(e->Command, 0, 16);
    EXPECT_EQ(both, QStringList({"192 b9", "192 bb", "194 b9", "194 bb", "196 b9", "196 bb", "198 b9", "198 bb",
                                 "200 b9", "200 bb"}));
}

TEST(DrumBlock, ABlockPastTheEndMovesTheEndOfTrack)
{
    // The song ends at tick 100, its block runs from 960 to 968: the song
    // then ends 10 ticks behind the block, as a reader ends it behind its
    // last event, and so does every track, whose end the writers take from
    // the song's.
    Song s;
    initSong(s, 480, 100, 2);
    s.MidiFileFormat = 1;
    addTempo(s, 0, 0, 500000);
    RebuildTimeMap(s);
    s.MidiData[9].DrumArray[36].Pitch = 1;
    InsertDrumsNRPNsRPNs(s, 9, 1);
    EXPECT_EQ(events(s, 1, 0xB9).size(), 5);
    EXPECT_EQ(s.MaxSongPosition, 978);
    for (int t : {0, 1}) {
        EXPECT_EQ(s.MidiTrack[size_t(t)].TrkLastEvent->Position, 978) << t;
        expectOrdered(s, t);
    }
    EXPECT_EQ(s.MidiData[9].DrumArray[36].PitchEvent->TimePosition, 1004);  // tick 964 at 120 bpm
    // A block that ends well inside the song leaves its end alone.
    Song longer;
    initSong(longer, 480, 4000, 1);
    longer.MidiData[9].DrumArray[36].Pitch = 1;
    InsertDrumsNRPNsRPNs(longer, 9, 0);
    EXPECT_EQ(longer.MaxSongPosition, 4000);
    EXPECT_EQ(longer.MidiTrack[0].TrkLastEvent->Position, 4000);
}

// Settings spread over several tracks and the middle of the song: the last
// value of each parameter is kept, their events are gone, everything the
// rules leave alone stays.
TEST(DrumBlock, ReadAndRemoveCollectsTheLastValueFromEveryTrack)
{
    Song s;
    song120(s, 4);
    auto cc = [&](int track, int tick, int c, int v, int status = 0xB9) { return addChannel(s, track, status, c, v, tick); };
    // track 1: a pitch at bar 1, a reverb mid-song, an RPN null of its own
    cc(1, 0, 99, 24);
    cc(1, 2, 98, 36);
    cc(1, 4, 6, 70);
    cc(1, 9000, 99, 29);
    cc(1, 9002, 98, 42);
    cc(1, 9004, 6, 100);
    cc(1, 9010, 101, 127);
    // track 2: the same pitch again later, a pitch-bend range, an RPN and an
    // NRPN completed by one data entry
    cc(2, 19200, 99, 24);
    cc(2, 19202, 98, 36);
    cc(2, 19204, 6, 80);
    cc(2, 20000, 101, 0);
    cc(2, 20002, 100, 0);
    cc(2, 20004, 6, 2);
    cc(2, 21000, 101, 0);
    cc(2, 21001, 100, 1);
    cc(2, 21002, 99, 24);
    cc(2, 21003, 98, 44);
    cc(2, 21004, 6, 33);
    // track 3: what stays: a lone 98, a lone data entry, a data-entry LSB,
    // a selection without data entry, a second data entry after a complete
    // setting, a 98 replaced by a later one, the NRPN null and other channels
    cc(3, 100, 98, 5);
    const PtrMidiEvent loneData = cc(3, 110, 6, 1);
    cc(3, 120, 38, 3);
    cc(3, 200, 99, 1);
    cc(3, 202, 98, 2);
    cc(3, 204, 6, 3);
    cc(3, 206, 6, 4);
    cc(3, 300, 99, 24);
    cc(3, 302, 98, 35);
    cc(3, 304, 98, 37);
    cc(3, 306, 6, 64);
    cc(3, 400, 99, 127);
    cc(3, 402, 98, 127);
    cc(3, 404, 6, 0);
    cc(3, 500, 99, 24, 0xB8);
    cc(3, 502, 98, 36, 0xB8);
    cc(3, 504, 6, 1, 0xB8);
    cc(3, 600, 100, 127, 0xB8);
    cc(3, 700, 99, 20);
    const PtrMidiEvent pending98 = cc(3, 702, 98, 50);
    s.MidiData[9].CtrlArray[6] = {loneData, 1};
    s.FirstControllers[9][6] = loneData;
    const PtrMidiEvent lastData = s.MidiTrack[2].TrkLastEvent->PrevEvent;
    s.MidiData[9].CtrlArray[98] = {pending98, 50};
    s.MidiTrack[2].TrkPlayEvent = lastData;
    s.MidiTrack[2].TrkLoopStart = lastData;
    // a reference held elsewhere in the song to an event that goes
    s.MidiData[9].CtrlArray[6] = {lastData, 33};

    ReadAndRemoveDrumsNRPNsRPNs(s, 9);

    const TDrumsRec* d = s.MidiData[9].DrumArray.data();
    EXPECT_EQ(d[36].Pitch, 80);   // the later of the two
    EXPECT_EQ(d[42].Reverb, 100);
    EXPECT_EQ(d[44].Pitch, 33);
    EXPECT_EQ(d[37].Pitch, 64);   // the later 98 names the note
    EXPECT_EQ(d[35].Pitch, -1);
    EXPECT_EQ(d[50].LowPass, -1);
    EXPECT_EQ((*s.RPNArray)[9][0][0], 2);
    EXPECT_EQ((*s.RPNArray)[9][0][1], 33);  // the data entry served both selections
    EXPECT_EQ((*s.NRPNArray)[9][1][2], 3);
    EXPECT_EQ((*s.NRPNArray)[8][24][36], -1);
    EXPECT_EQ(events(s, 1, 0xB9), QStringList());
    EXPECT_EQ(events(s, 2, 0xB9), QStringList());
    EXPECT_EQ(events(s, 3, 0xB9),
              QStringList({"100 B9 62 05", "110 B9 06 01", "120 B9 26 03", "206 B9 06 04", "302 B9 62 23",
                           "400 B9 63 7F", "402 B9 62 7F", "404 B9 06 00", "700 B9 63 14", "702 B9 62 32"}));
    EXPECT_EQ(events(s, 3, 0xB8).size(), 4);
    // references to removed events are cleared, others kept
    EXPECT_EQ(s.MidiData[9].CtrlArray[6].CtrlEvent, nullptr);
    EXPECT_EQ(s.MidiData[9].CtrlArray[6].CtrlValue, 255);
    EXPECT_EQ(s.FirstControllers[9][6], loneData);
    EXPECT_EQ(s.MidiData[9].CtrlArray[98].CtrlEvent, pending98);
    EXPECT_EQ(s.MidiTrack[2].TrkPlayEvent, s.MidiTrack[2].TrkLastEvent);
    EXPECT_EQ(s.MidiTrack[2].TrkLoopStart, s.MidiTrack[2].TrkLastEvent);
    for (int t = 0; t < 4; ++t) expectOrdered(s, t);

    // Written back: one block in the drum track, nothing of the channel elsewhere.
    InsertDrumsNRPNsRPNs(s, 9, 1);
    // pitches of 36, 37, 44, the reverb of 42, NRPN 1/2, RPNs 0/0 and 0/1, the null
    EXPECT_EQ(events(s, 1, 0xB9).size(), 7 * 3 + 2);
    EXPECT_EQ(events(s, 2, 0xB9), QStringList());

    // Removing takes every complete setting and RPN null of the channel.
    RemoveDrumsAllNRPNsRPNs(s, 9);
    EXPECT_EQ(events(s, 1, 0xB9), QStringList());
    EXPECT_EQ(d[36].Pitch, 80);
}

// A switched-off event of the channel is one of its settings all the same:
// a block item whose selection the user switched off goes whole, rather than
// leaving its data entry behind to change whatever parameter is selected.
TEST(DrumBlock, SwitchedOffSettingsGoWithTheirItems)
{
    Song s;
    song120(s, 2);
    auto cc = [&](int tick, int c, int v) { return addChannel(s, 1, 0xB9, c, v, tick); };
    cc(960, 99, 24)->DLength = 0;
    cc(962, 98, 36);
    cc(964, 6, 66);
    cc(966, 101, 0);
    cc(968, 100, 0);
    cc(970, 6, 2)->DLength = 0;
    cc(972, 101, 127)->DLength = 0;
    RemoveDrumsAllNRPNsRPNs(s, 9);
    EXPECT_EQ(events(s, 1, 0xB9), QStringList());
    expectOrdered(s, 1);
}

TEST(DrumBlock, LoadStepResetsTheBassDrumReverbOfPlayedNotes)
{
    Song s;
    song120(s, 2);
    addChannel(s, 1, 0xB9, 99, 29, 100);
    addChannel(s, 1, 0xB9, 98, 36, 102);
    addChannel(s, 1, 0xB9, 6, 90, 104);
    addChannel(s, 1, 0xB9, 99, 29, 106);
    addChannel(s, 1, 0xB9, 98, 35, 108);
    addChannel(s, 1, 0xB9, 6, 90, 110);
    s.MidiData[9].DrumArray[36].Active = true;
    LoadDrumBlock(s, 9, 1, true, false);
    EXPECT_EQ(s.MidiData[9].DrumArray[36].Reverb, 0);
    EXPECT_EQ(s.MidiData[9].DrumArray[35].Reverb, 90);  // not played
    EXPECT_EQ(events(s, 1, 0xB9), QStringList({"960 B9 63 1D", "962 B9 62 23", "964 B9 06 5A", "966 B9 63 1D",
                                               "968 B9 62 24", "970 B9 06 00", "972 B9 65 7F", "974 B9 64 7F"}));
}
