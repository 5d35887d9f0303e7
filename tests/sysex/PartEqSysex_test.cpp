// Integra-7 and Korg Pa part EQ recognition and rebuild, organ-flute binding,
// and the Motif insertion-switch message.
#include "SysexTestUtil.h"

using namespace vlx;
using namespace sxt;

namespace {

// Runs the searches and inserters for part EQ, organ-flute and Motif switch messages on small
// built songs, then compares the sysex events left in the tracks and the pointers left in the
// bindings. A Song holds tracks and reset positions, a Pass holds options and bindings, and run
// joins both into the context of one operation. Expected messages are built byte by byte, checksum
// included. Operations that place a set after a reset need that reset in the song first.
std::string integra(int a3, int a4, int data)
{
    // The checksum brings address and data to a multiple of 128. For 18 00 04 01 5A the sum is
    // 119, giving 9. The outer remainder turns 128 into 0 when the sum is already a multiple,
    // since a data byte must stay below 80 hex.
    const int sum = (128 - (0x18 + a3 + a4 + data) % 128) % 128;
    return hexOf(hx("F0 41 10 00 00 64 12 18 00") + QByteArray(1, char(a3)) + QByteArray(1, char(a4)) +
                 QByteArray(1, char(data)) + QByteArray(1, char(sum)) + hx("F7"));
}

// Indexed by the last address byte, not by the binding slot; a4OfSlot below translates between the
// two orders.
const int kNeutral[8] = {0x01, 0x01, 0x0F, 0x07, 0x0F, 0x00, 0x01, 0x0F};

// A song after the GS reset was placed at tick 2 of track 1.
void integraSong(Song& s)
{
    makeSong(s, 3);
    s.RolandGSResetPosition = 2;
    s.SysexTrack = 1;
}

// The context refers to the song and to the pass's options and bindings, so a second run with the
// same pair sees what the first one left there.
void run(Pass& p, Song& s, SysexOp op)
{
    SysexContext ctx{s, p.opt, p.b};
    RunSysexOp(op, ctx);
}

}  // namespace

TEST(PartEqSysex, Integra7SongWithoutMessagesGetsTheWholeSetSwitchedOff)
{
    Song s;
    integraSong(s);
    Pass p;
    // Without output assignment a part has eight messages and slot 8 stays null. The parts are
    // still 45 ticks apart, so the ninth place is left free.
    p.opt.RolandIntegra7OutputAssign = false;
    run(p, s, SysexOp::SearchRolandIntegra7PartEQ);
    std::vector<Sx> expected;
    for (int part = 0; part < 16; ++part)
        for (int a4 = 0; a4 < 8; ++a4)
            expected.push_back({1, 2 + 10 + 45 * part + 5 * (a4 + 1), integra(0x50 + part, a4, kNeutral[a4]), false});
    EXPECT_EQ(sysexOf(s, 1), expected);
    // Tick 727. The first message is at 2 + 10 + 5 = 17 and the first of part 2 at 17 + 45 = 62.
    EXPECT_EQ(expected.back().tick, 2 + 10 + 15 * 45 + 40);
    // Slots: high freq, high gain, low freq, low gain, mid freq, mid gain, mid Q, switch.
    const int a4OfSlot[8] = {6, 7, 1, 2, 3, 4, 5, 0};
    for (int part = 0; part < 16; ++part) {
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(hexOf(QByteArray(1, char(0xF0)) + p.b.RolandIntegra7PartEQ[size_t(part)][size_t(k)]->Meta),
                      integra(0x50 + part, a4OfSlot[k], kNeutral[a4OfSlot[k]]));
        EXPECT_EQ(p.b.RolandIntegra7PartEQ[size_t(part)][8], nullptr);
    }
}

TEST(PartEqSysex, Integra7LevelsAndOutputAssignAreRebuiltAndFoundOnesMoved)
{
    Song s;
    integraSong(s);
    PtrMidiEvent ownAssign = addSx(s, 2, 700, integra(0x22, 0x29, 0x03).c_str());  // part 3
    Pass p;
    p.opt.RolandIntegra7ReverbLevel = 90;
    p.opt.RolandIntegra7AutoRouting = true;
    p.opt.RolandIntegra7AudioRouting[0] = 5;
    run(p, s, SysexOp::SearchRolandIntegra7PartEQ);
    const std::vector<Sx> got = sysexOf(s, 1);
    // Two level messages, then nine for each of the 16 parts: eight EQ values and the output
    // assignment. The levels take ticks 17 and 22, which moves the part sets 10 ticks later than
    // in a song without them.
    ASSERT_EQ(got.size(), 2u + 16 * 9);
    EXPECT_EQ(got[0], (Sx{1, 17, integra(0x04, 0x01, 0x5A), true}));
    EXPECT_EQ(got[1], (Sx{1, 22, integra(0x06, 0x01, 0x5A), true}));
    EXPECT_EQ(got[2], (Sx{1, 27, integra(0x50, 0x00, 0x01), false}));  // part 1's switch at R + 25
    EXPECT_EQ(got[10], (Sx{1, 22 + 45, integra(0x20, 0x29, 0x00), false}));
    // The song's own assignment moves and stays on; the stored routing is not applied.
    EXPECT_EQ(got[2 + 2 * 9 + 8], (Sx{1, 22 + 3 * 45, integra(0x22, 0x29, 0x03), true}));
    // The found event is not removed from its track but emptied into a text meta event, so the
    // pointer held here can still be read. Its bytes live on in the new event at tick 157.
    EXPECT_EQ(ownAssign->Command, 0xFF);
    EXPECT_EQ(ownAssign->MType, 1);
    EXPECT_EQ(ownAssign->DLength, 0);
    EXPECT_TRUE(ownAssign->Meta.isEmpty());
}

TEST(PartEqSysex, Integra7CompleteSetStaysAndTakesTheStoredRouting)
{
    Song s;
    integraSong(s);
    // Nine messages for each part make the set complete, so nothing may be added on track 1 and
    // the bindings must point at these very events.
    std::vector<PtrMidiEvent> assigns;
    for (int part = 0; part < 16; ++part) {
        for (int a4 = 0; a4 < 8; ++a4) addSx(s, 2, 100 + part, integra(0x50 + part, a4, 0x0A).c_str());
        assigns.push_back(addSx(s, 2, 100 + part, integra(0x20 + part, 0x29, 0x01).c_str()));
    }
    Pass p;
    p.opt.RolandIntegra7AutoRouting = true;
    // With this option on as well, the stored routing replaces the assignments already in the
    // song, unlike in the rebuild test above.
    p.opt.RolandIntegra7AlwaysNewRouting = true;
    for (int part = 0; part < 16; ++part) p.opt.RolandIntegra7AudioRouting[size_t(part)] = part % 4;
    run(p, s, SysexOp::SearchRolandIntegra7PartEQ);
    EXPECT_TRUE(sysexOf(s, 1).empty());
    for (int part = 0; part < 16; ++part) {
        EXPECT_EQ(p.b.RolandIntegra7PartEQ[size_t(part)][8], assigns[size_t(part)]);
        // The assignment is rewritten in place with a new checksum. Routing 0 switches it off and
        // other values keep it active: index 6 gets 6 % 4 = 2 and is on, index 4 gets 0 and is
        // off.
        EXPECT_EQ(sxOf(2, assigns[size_t(part)]), (Sx{2, 100 + part, integra(0x20 + part, 0x29, part % 4), part % 4 != 0}));
    }
}

TEST(PartEqSysex, KorgPartEqIsRebuiltAfterTheGM2ResetWhenOneIsMissing)
{
    Song s;
    makeSong(s, 3);
    auto korg = [](int part, int last) {
        return hexOf(hx("F0 42 7F 60 00 01 00 10 00") + QByteArray(1, char(part)) +
                     hx("00 00 01 00 00 02 00 03 00 04 00 05 00") + QByteArray(1, char(last)) + hx("F7"));
    };
    std::vector<PtrMidiEvent> found;
    // Parts 1 to 15 are present and part 16 is missing, which is enough to have the whole set
    // rebuilt.
    for (int part = 0; part < 15; ++part) found.push_back(addSx(s, 2, 40, korg(part, 0x11).c_str()));
    PtrMidiEvent wild = addSx(s, 2, 41, korg(0x20, 0x11).c_str());  // part byte above 15
    Pass p;
    // Has to come before the Korg search, which places its messages relative to GM2ResetEvent.
    run(p, s, SysexOp::InsertGM2);
    run(p, s, SysexOp::SearchKorgPartEQ);
    ASSERT_EQ(s.GM2ResetEvent->Position, 2);
    std::vector<Sx> expected = {{1, 2, "F0 7E 7F 09 03 F7", true}};
    for (int part = 0; part < 16; ++part) {
        // Found parts keep their own last byte 11; only the missing part 16 gets the default
        // message ending in 5A. The ticks run from 12 to 162 in steps of 10.
        expected.push_back({1, 2 + 10 * (part + 1), korg(part, part < 15 ? 0x11 : 0x5A), true});
        EXPECT_EQ(p.b.KorgPaXXXPartEQ[size_t(part)]->Position, 2 + 10 * (part + 1));
    }
    EXPECT_EQ(sysexOf(s, 1), expected);
    for (PtrMidiEvent e : found) EXPECT_TRUE(e->isMeta(1) && e->DLength == 0);
    // 24 is the full length without F0: a message whose part byte names no part is left as it was.
    EXPECT_EQ(wild->DLength, 24);
}

TEST(PartEqSysex, KorgCompleteOrWithoutGM2ResetStaysInPlace)
{
    Song s;
    makeSong(s, 3);
    PtrMidiEvent one = addSx(s, 2, 40, "F0 42 7F 60 00 01 00 10 00 04 00 00 01 00 00 02 00 03 00 04 00 05 00 5A F7");
    Pass p;
    // With no reset to count from, the found message is bound where it stands and the 15 missing
    // parts are not added.
    run(p, s, SysexOp::SearchKorgPartEQ);  // no GM2 reset in this song
    EXPECT_EQ(p.b.KorgPaXXXPartEQ[4], one);
    EXPECT_EQ(allSysex(s).size(), 1u);
}

// The part EQ sets of a song without notes (the program's least end, tick
// 999): after a reset at the start every message has its tick; after a late
// reset the switched-off ones at or past the end go, in order, before the end
// event at the song's end, and the active ones keep their ticks, the song's
// end moving 10 ticks behind the last, where a reader puts it. Every part's
// events are there for the editor either way.
TEST(PartEqSysex, ShortSongsGetEveryPartEqMessage)
{
    constexpr int32_t kEnd = 999;
    // After the reset at 500, part index 10 reaches the end: its a4 6 message still fits at 995,
    // the next would be at 1000 and is held at 999. After the reset at 2 the last message is at
    // 732 and nothing is held back.
    for (const int32_t reset : {2, 500}) {
        SCOPED_TRACE(reset);
        Song s;
        makeSong(s, 3, 480, kEnd);
        s.RolandGSResetPosition = reset;
        s.SysexTrack = 1;
        Pass p;
        run(p, s, SysexOp::SearchRolandIntegra7PartEQ);
        std::vector<Sx> expected;
        for (int part = 0; part < 16; ++part) {
            for (int a4 = 0; a4 < 8; ++a4)
                expected.push_back({1, std::min(kEnd, reset + 10 + 45 * part + 5 * (a4 + 1)), integra(0x50 + part, a4, kNeutral[a4]), false});
            expected.push_back({1, std::min(kEnd, reset + 10 + 45 * (part + 1)), integra(0x20 + part, 0x29, 0x00), false});
        }
        EXPECT_EQ(sysexOf(s, 1), expected);
        // Counts empty slots over all nine of a part, as the output assignment is part of the set
        // here.
        int missing = 0;
        for (const auto& part : p.b.RolandIntegra7PartEQ)
            for (PtrMidiEvent e : part) missing += e == nullptr;
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(s.MaxSongPosition, kEnd);
        EXPECT_EQ(s.MidiTrack[1].TrkLastEvent->Position, kEnd);
        expectSound(s, p.b);
    }
    for (const int32_t reset : {2, 900}) {
        SCOPED_TRACE(reset);
        Song s;
        makeSong(s, 3, 480, kEnd);
        // InsertGM2 places its own reset at tick 2, so the later case needs one in the song
        // beforehand. Tick 900 lies within the first eight quarter notes (8 * 480 = 3840), where
        // the search finds it.
        if (reset != 2) addSx(s, 1, reset, "F0 7E 7F 09 03 F7");
        Pass p;
        run(p, s, SysexOp::InsertGM2);
        run(p, s, SysexOp::SearchKorgPartEQ);
        ASSERT_EQ(s.GM2ResetEvent->Position, reset);
        std::vector<Sx> expected = {{1, reset, "F0 7E 7F 09 03 F7", true}};
        for (int part = 0; part < 16; ++part)
            expected.push_back({1, reset + 10 * (part + 1),
                                hexOf(hx("F0 42 7F 60 00 01 00 10 00") + QByteArray(1, char(part)) +
                                      hx("00 00 01 00 00 02 00 03 00 04 00 05 00 5A F7")),
                                true});
        EXPECT_EQ(sysexOf(s, 1), expected);
        // The last Korg message is at reset + 160 and the end follows 10 ticks later: 1070 for the
        // reset at 900. For the reset at 2 that would be 172, so the end stays at 999.
        const int32_t end = std::max(kEnd, reset + 170);
        EXPECT_EQ(s.MaxSongPosition, end);
        EXPECT_EQ(s.MidiTrack[1].TrkLastEvent->Position, end);
        expectSound(s, p.b);
    }
}

TEST(PartEqSysex, OrganFlutesBindTheLastMessageOfEachPart)
{
    Song s;
    makeSong(s, 3);
    const QByteArray body = QByteArray(18, char(0x10)) + hx("F7");
    auto flute = [&](int part) { return NewSysexEvent(hx("43 73 01 06 0B 00 00 01 06") + QByteArray(1, char(part)) + body, 0); };
    PtrMidiEvent first = addEvent(s, 1, flute(2));
    // The earlier track's message gets the later tick, while the one on track 2 is made at tick 0.
    // The track 2 message still wins, so the order of the tracks decides and not the time.
    first->Position = 10;
    PtrMidiEvent later = addEvent(s, 2, flute(2));
    PtrMidiEvent wild = addEvent(s, 2, flute(16));
    PtrMidiEvent shortOne = addEvent(s, 2, NewSysexEvent(hx("43 73 01 06 0B 00 00 01 06 05 F7"), 0));
    Pass p;
    run(p, s, SysexOp::SearchOrganFlute);
    for (int part = 0; part < 16; ++part)
        EXPECT_EQ(p.b.TyrosOrganFluteSysexs[size_t(part)], part == 2 ? later : nullptr);
    // The search only binds. Messages it passes over, such as the one for part byte 16 and the
    // short one, stay active.
    for (PtrMidiEvent e : {first, later, wild, shortOne}) EXPECT_NE(e->DLength, 0);
}

TEST(PartEqSysex, OrganFlutesBindTheRegistrationsTheProgramWrites)
{
    // "EuroPops" on channel 3 as a registration click writes it: 33 bytes after F0.
    Song s;
    makeSong(s, 2);
    PtrMidiEvent euro = addEvent(
        s, 1, NewSysexEvent(hx("43 73 01 06 0B 00 00 01 06 02 02 04 06 00 00 00 00 00 08 00 08 00 08 00 00 02 09 00 00 00 00 51 F7"), 0));
    // Pins the longest form that must be bound. The 29-byte messages of the test above are bound
    // too, while the 34-byte one below is not, so its slot 4 stays null.
    ASSERT_EQ(euro->DLength, 33);
    PtrMidiEvent longer = addEvent(
        s, 1, NewSysexEvent(hx("43 73 01 06 0B 00 00 01 06 04 02 04 06 00 00 00 00 00 08 00 08 00 08 00 00 02 09 00 00 00 00 51 00 F7"), 0));
    Pass p;
    run(p, s, SysexOp::SearchOrganFlute);
    EXPECT_EQ(p.b.TyrosOrganFluteSysexs[2], euro);
    EXPECT_EQ(p.b.TyrosOrganFluteSysexs[4], nullptr);
}

TEST(MotifInserts, SongWithoutTheMessageGetsTheDefaultAtTick95)
{
    struct Case {
        SysexOp op;
        const char* wire;
    };
    const Case cases[] = {
        {SysexOp::InsertMotifESInserts, "F0 43 10 7F 00 36 00 60 00 00 01 7F F7"},
        {SysexOp::InsertMotifXSInserts, "F0 43 10 7F 03 36 00 4D 00 00 01 7F F7"},
        {SysexOp::InsertMotifXFInserts, "F0 43 10 7F 12 36 00 4D 00 00 01 7F F7"},
    };
    for (const Case& c : cases) {
        Song s;
        // The end at 5000 makes room for a message at 4000, past the search limit of 8 * 480 =
        // 3840 ticks.
        makeSong(s, 3, 480, 5000);
        addSx(s, 2, 4000, c.wire);  // after eight quarter notes: as if there were none
        Pass p;
        run(p, s, c.op);
        EXPECT_EQ(sysexOf(s, 1), (std::vector<Sx>{{1, 95, c.wire, true}}));
        EXPECT_EQ(p.b.MotifSysex->Position, 95);
        // The default mask 00 01 7F decodes to parts 1 to 8: seven bits from 7F and part 8 from
        // the 01.
        for (int part = 0; part < 16; ++part) EXPECT_EQ(p.b.MotifInsertsArray[size_t(part)], part < 8);
    }
}

TEST(MotifInserts, FoundMessageIsDecodedAndNamesTheTrack)
{
    struct Case {
        SysexOp op;
        const char* header;
        // Only the ES search leaves the track at 1; the XS and XF searches set it to track 3,
        // where the message was found.
        int sysexTrack;  // after the search
    };
    const Case cases[] = {
        {SysexOp::InsertMotifESInserts, "F0 43 10 7F 00 36 00 60", 1},
        {SysexOp::InsertMotifXSInserts, "F0 43 10 7F 03 36 00 4D", 3},
        {SysexOp::InsertMotifXFInserts, "F0 43 10 7F 12 36 00 4D", 3},
    };
    for (const Case& c : cases) {
        Song s;
        makeSong(s, 5);
        // The mask bytes 03 00 01 mean parts 15 and 16 from the 03 and part 1 from the 01. This
        // message wins over the one at tick 0 on track 4, because tracks are searched in order and
        // the first decodable message is taken.
        PtrMidiEvent first = addEvent(s, 3, NewSysexEvent(hx(c.header).mid(1) + hx("00 03 00 01 F7"), 20));
        addEvent(s, 3, NewSysexEvent(hx(c.header).mid(1) + hx("00 00 7F 7F F7"), 30));
        addEvent(s, 4, NewSysexEvent(hx(c.header).mid(1) + hx("00 00 7F 7F F7"), 0));
        addEvent(s, 2, NewSysexEvent(hx(c.header).mid(1) + hx("00 03 F7"), 0));  // too short to decode
        Pass p;
        run(p, s, c.op);
        EXPECT_EQ(p.b.MotifSysex, first);
        EXPECT_EQ(s.SysexTrack, c.sysexTrack);
        for (int part = 0; part < 16; ++part)
            EXPECT_EQ(p.b.MotifInsertsArray[size_t(part)], part == 0 || part == 14 || part == 15) << part;
        EXPECT_EQ(allSysex(s).size(), 4u);
        // Skips eight bytes of three characters each, leaving the mask and F7: decoding must not
        // rewrite the message.
        EXPECT_EQ(hexOf(first->Meta).substr(24), "03 00 01 F7");
    }
}

TEST(MotifInserts, SysexTrackOfFormat0AndFormat1Songs)
{
    Song split;
    makeSong(split, 17);
    split.MidiFileOrgFormat = 0;
    split.SysexFoundOnTrack = 10;
    Song f1;
    makeSong(f1, 4);
    f1.SysexFoundOnTrack = 2;
    // Neither song holds a Motif message, so one is inserted, and it must land on the track where
    // sysex was found earlier: 10 for the split format 0 song, 2 for the format 1 song.
    for (Song* s : {&split, &f1}) {
        Pass p;
        run(p, *s, SysexOp::InsertMotifESInserts);
        const int t = s == &split ? 10 : 2;
        EXPECT_EQ(s->SysexTrack, t);
        EXPECT_EQ(sysexOf(*s, t).size(), 1u);
    }
}
