// Reset and setup messages: the shared Roland helpers, the removers, and the
// inserters of one fixed message with their track, search and placement rules.
#include "SysexTestUtil.h"
#include "sysex/RolandSysex.h"

using namespace vlx;
using namespace sxt;

TEST(RolandHelpers, ChecksumAndGsPartAddressing)
{
    struct Case {
        std::initializer_list<uint8_t> bytes;
        uint8_t sum;
    };
    const Case cases[] = {
        {{0x40, 0x00, 0x7F, 0x00}, 0x41},        // GS reset
        {{0x40, 0x01, 0x34, 0x5D}, 0x2E},        // GS reverb time 5D
        {{0x40, 0x01, 0x59, 0x50}, 0x16},        // delay feedback 50
        {{0x40, 0x41, 0x22, 0x01}, 0x5C},        // insertion effect on, part 1
        {{0x40, 0x01, 0x52, 0x6D}, 0x00},        // sum a multiple of 128
        {{0x18, 0x00, 0x04, 0x01, 0x5A}, 0x09},  // Integra-7 chorus level 90
    };
    for (const Case& c : cases) EXPECT_EQ(RolandChecksum(c.bytes), c.sum);
    // The QByteArray form reads only the range it is given.
    EXPECT_EQ(RolandChecksum(hx("41 10 42 12 40 00 7F 00 41 F7"), 4, 4), 0x41);
    EXPECT_EQ(RolandChecksum(hx("41 10"), 1, 5), 0);

    const int partOfBlock[16] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    for (int block = 0; block < 16; ++block) {
        EXPECT_EQ(GsBlockToPartIndex(block), partOfBlock[block]) << block;
        EXPECT_EQ(GsPartIndexToBlock(partOfBlock[block]), block) << block;
    }
    EXPECT_EQ(GsBlockToPartIndex(0x1A), 10);  // middle address byte 1A: part 11
}

TEST(ResetSysex, RemoversSwitchOffExactlyTheirMessages)
{
    const QByteArray ketron40 = hx("F0 26") + QByteArray(38, char(1)) + hx("F7");  // DLength 40
    const QByteArray ketron41 = hx("F0 26") + QByteArray(39, char(1)) + hx("F7");  // DLength 41
    const std::vector<QByteArray> messages = {
        hx("F0 7E 7F 09 01 F7"),              // 0 GM System On
        hx("F0 7E 7F 09 03 F7"),              // 1 GM2 System On
        hx("F0 41 10 42 12 40 00 7F 00 41 F7"),  // 2 GS reset
        hx("F0 41 10 42 12 40 01 30 00 0F F7"),  // 3 other GS data set
        hx("F0 41 10 45 12 10 00 00 00 70 F7"),  // 4 data set to model 45
        hx("F0 41 10 45 11 10 00 00 00 70 F7"),  // 5 request to model 45
        hx("F0 41 00 42 12 40 00 7F 00 41 F7"),  // 6 GS reset, device 00
        hx("F0 26 7B 0E 00 01 F7"),              // 7 Ketron
        ketron40,                                // 8
        ketron41,                                // 9
        hx("F0 43 10 4C 00 00 7E 00 F7"),        // 10 XG System On
        hx("F0 43 10 4C 02 01 00 01 F7"),        // 11 XG parameter change
        hx("F0 43 73 01 06 0B F7"),              // 12 other Yamaha
        hx("F0 43 10 4C F7"),                    // 13 XG header, DLength 4
        hx("F0 41 10 42 12 40 01 52 6D 00 F7"),  // 14 GS delay time 109
        hx("F0 41 10 42 12 40 01 59 64 02 F7"),  // 15 GS delay feedback 100
        hx("F0 41 10 42 12 40 01 52 6D F7"),     // 16 delay time without its checksum
    };
    struct Case {
        SysexOp op;
        std::vector<int> off;
    };
    const Case cases[] = {
        {SysexOp::RemoveGM, {0}},
        {SysexOp::RemoveGM2, {1}},
        {SysexOp::RemoveRolandGS, {2}},
        {SysexOp::RemoveRoland, {2, 3, 4, 14, 15, 16}},
        {SysexOp::RemoveRolandButDelay, {2, 3, 4, 16}},
        {SysexOp::RemoveKetron, {7, 8, 9}},
        {SysexOp::RemoveBigKetron, {9}},
        {SysexOp::RemoveYamaha, {10, 11, 12, 13}},
        {SysexOp::RemoveYamahaDSP, {10, 11, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.op));
        Song s;
        makeSong(s, 3);
        std::vector<PtrMidiEvent> evs, ignored;
        for (size_t i = 0; i < messages.size(); ++i) {
            evs.push_back(addEvent(s, 1, NewSysexEvent(messages[i].mid(1), int32_t(10 * i))));
            ignored.push_back(addEvent(s, 2, NewSysexEvent(messages[i].mid(1), int32_t(10 * i))));
        }
        s.MidiTrack[2].TrkIgnore = true;
        Pass p;
        p.op(s, c.op);
        for (size_t i = 0; i < messages.size(); ++i) {
            const bool off = std::find(c.off.begin(), c.off.end(), int(i)) != c.off.end();
            EXPECT_EQ(evs[i]->DLength, off ? 0 : messages[i].size() - 1) << "message " << i;
            EXPECT_EQ(evs[i]->Meta, messages[i].mid(1)) << "bytes are kept";
            EXPECT_NE(ignored[i]->DLength, 0) << "ignored track, message " << i;
        }
    }
}

TEST(ResetSysex, RemoverNeverExaminesATracksLastEvent)
{
    Song s;
    makeSong(s, 2);
    // A track whose list ends with a message instead of its end event.
    PtrMidiEvent gm = NewSysexEvent(hx("7E 7F 09 01 F7"), 1920);
    AppendEvent(s.MidiTrack[1], gm);
    Pass p;
    p.op(s, SysexOp::RemoveGM);
    EXPECT_EQ(gm->DLength, 5);
}

namespace {
struct FixedCase {
    SysexOp op;
    const char* wire;
    int32_t tick;
    bool extends;  // a walk moves a track's early end to the song's end
    PtrMidiEvent SongData::*result;
};
const FixedCase kFixed[] = {
    {SysexOp::InsertGM, "F0 7E 7F 09 01 F7", 2, true, nullptr},
    {SysexOp::InsertGM2, "F0 7E 7F 09 03 F7", 2, true, &SongData::GM2ResetEvent},
    {SysexOp::InsertXG, "F0 43 10 4C 00 00 7E 00 F7", 2, true, &SongData::XGResetEvent},
    {SysexOp::InsertKN6000, "F0 50 2C 20 7E 1F 00 00 7F 00 F7", 2, true, nullptr},
    {SysexOp::InsertGSReverb, "F0 41 10 42 12 40 01 34 5D 2E F7", 100, true, nullptr},
    {SysexOp::InsertSonicCellReverbLevel, "F0 41 10 00 00 25 12 10 00 06 01 7F 7A F7", 50, true, nullptr},
    {SysexOp::InsertKetron, "F0 26 7B 0E 00 01 F7", 2, false, nullptr},
};
}  // namespace

TEST(ResetSysex, FixedInsertersInsertAfterEverythingAtOrBeforeTheirTick)
{
    for (const FixedCase& c : kFixed) {
        SCOPED_TRACE(c.wire);
        Song s;
        makeSong(s, 3);
        addEvent(s, 1, NewMetaEvent(0x03, "Piano", 0));
        PtrMidiEvent note = addEvent(s, 1, NewChannelEvent(0x90, 60, 100, 480));
        Pass p;
        p.op(s, c.op);
        EXPECT_EQ(s.SysexTrack, 1);  // format 1, no message read: track 1
        ASSERT_EQ(sysexOf(s, 1), (std::vector<Sx>{{1, c.tick, c.wire, true}}));
        PtrMidiEvent e = note->PrevEvent;
        EXPECT_TRUE(e->isSysex());
        EXPECT_TRUE(e->PrevEvent->isMeta(0x03));
        EXPECT_EQ(e->MType, -1);
        EXPECT_EQ(s.MidiTrack[1].TrkEventCounter, 5);
        if (c.result) EXPECT_EQ(s.*c.result, e);
        EXPECT_TRUE(sysexOf(s, 0).empty());
        EXPECT_TRUE(sysexOf(s, 2).empty());
    }
}

TEST(ResetSysex, FixedInsertersFindAnActiveMessageInTheFirstEightBeats)
{
    for (const FixedCase& c : kFixed) {
        SCOPED_TRACE(c.wire);
        Song s;
        makeSong(s, 4);
        PtrMidiEvent there = addSx(s, 3, 0, c.wire);
        Pass p;
        p.op(s, c.op);
        EXPECT_EQ(s.SysexTrack, 3);
        EXPECT_EQ(allSysex(s), (std::vector<Sx>{{3, 0, c.wire, true}}));
        if (c.result) EXPECT_EQ(s.*c.result, there);

        // Switched off, or later than eight quarter notes: not found, a new one at the tick.
        Song late;
        makeSong(late, 3, 480, 5000);
        addSx(late, 2, 0, c.wire, false);
        addEvent(late, 2, NewChannelEvent(0x90, 60, 100, 3841));
        addSx(late, 2, 3842, c.wire);
        p.op(late, c.op);
        EXPECT_EQ(sysexOf(late, 1), (std::vector<Sx>{{1, c.tick, c.wire, true}}));
    }
}

TEST(ResetSysex, GMSearchAlsoExaminesTheEventThatEndsTheWalk)
{
    // The GM walk starts at the second event and still looks at the first event
    // after eight quarter notes; the other inserters do not.
    Song s;
    makeSong(s, 3, 480, 5000);
    addSx(s, 2, 3841, "F0 7E 7F 09 01 F7");
    addSx(s, 2, 3841, "F0 43 10 4C 00 00 7E 00 F7");
    Pass p;
    p.op(s, SysexOp::InsertGM);
    p.op(s, SysexOp::InsertXG);
    EXPECT_EQ(allSysex(s), (std::vector<Sx>{{1, 2, "F0 43 10 4C 00 00 7E 00 F7", true},
                                            {2, 3841, "F0 7E 7F 09 01 F7", true},
                                            {2, 3841, "F0 43 10 4C 00 00 7E 00 F7", true}}));
}

TEST(ResetSysex, EndOfTrackExtensionOnlyForMembersThatHaveIt)
{
    for (const FixedCase& c : kFixed) {
        SCOPED_TRACE(c.wire);
        Song s;
        makeSong(s, 2);
        s.MidiTrack[1].TrkLastEvent->Position = 0;
        Pass p;
        p.op(s, c.op);
        EXPECT_EQ(s.MidiTrack[1].TrkLastEvent->Position, c.extends ? 1920 : 0);
        // Without the extension the track has no event after the tick: nothing goes in.
        EXPECT_EQ(sysexOf(s, 1).size(), c.extends ? 1u : 0u);
    }
}

TEST(ResetSysex, ReceivingTrackRule)
{
    struct Case {
        const char* name;
        int tracks;
        int orgFormat;
        int foundOn;
        bool pelko;
        int expected;
    };
    const Case cases[] = {
        {"one track", 1, 1, -1, false, 0},
        {"format 0 split", 17, 0, 10, false, 10},
        {"found on track 2", 4, 1, 2, false, 2},
        {"none found: the format", 4, 1, -1, false, 1},
        {"index of an earlier song", 4, 1, 40, false, 1},
        {"Pelko: first track of channel 10", 6, 1, 2, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Song s;
        makeSong(s, c.tracks);
        for (TMyTrack& t : s.MidiTrack) t.TrkMidiIndex = 0;
        if (c.tracks > 4) s.MidiTrack[4].TrkMidiIndex = 9;
        s.MidiFileOrgFormat = uint8_t(c.orgFormat);
        s.SysexFoundOnTrack = c.foundOn;
        Pass p;
        p.opt.PelkoSpezial = c.pelko;
        p.op(s, SysexOp::InsertGM);
        EXPECT_EQ(s.SysexTrack, c.expected);
        EXPECT_EQ(sysexOf(s, c.expected).size(), 1u);
        // The Pelko step belongs to the GM and GS-type inserters only.
        p.op(s, SysexOp::InsertXG);
        if (c.pelko) EXPECT_EQ(s.SysexTrack, 2);
    }
}
