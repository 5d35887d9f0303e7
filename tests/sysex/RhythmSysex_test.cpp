// Reset messages with a block of sixteen per-part rhythm messages, and the GS
// delay messages bound to the delay sliders.
#include "SysexTestUtil.h"

using namespace vlx;
using namespace sxt;

namespace {

// Lets one test body run for three models that differ only in the op, the device byte in the wire
// and the binding array the op fills.
struct GsType {
    SysexOp op;
    int device;
    // A pointer to member, so a row holds no events itself. It yields an array only when applied
    // to a pass's own bindings, as in p.b.*g.table.
    std::array<PtrMidiEvent, 16> SysexBindings::*table;
};
const GsType kGsTypes[] = {
    {SysexOp::InsertGS, 0x10, &SysexBindings::RolandDrumSysexArray},
    {SysexOp::InsertMBMusic, 0x00, &SysexBindings::MBMusicDrumSysexArray},
    {SysexOp::InsertMP11, 0x00, &SysexBindings::MP11DrumsSysexArray},
};

// Builds the expected wire text from F0 41, the device byte and the hex text in rest, which must
// bring its own checksum and F7. The device sits outside the checksum, so one rest string serves
// device 10 and device 00 alike.
std::string gsWire(int device, const char* rest)
{
    return hexOf(hx("F0 41") + QByteArray(1, char(device)) + hx(rest));
}

}  // namespace

TEST(RhythmSysex, GsTypeKeepsAFoundResetAndRebuildsTheRhythmBlock)
{
    for (const GsType& g : kGsTypes) {
        SCOPED_TRACE(int(g.op));
        Song s;
        makeSong(s, 4);
        const std::string reset = gsWire(g.device, "42 12 40 00 7F 00 41 F7");
        const std::string rhythm = gsWire(g.device, "42 12 40 11 15 02 18 F7");  // block 1 (part 1), map 2
        // mid(1) drops the F0: an event's Meta starts behind the status byte, while the wire
        // strings of these tests include it.
        addEvent(s, 2, NewSysexEvent(hx(reset.c_str()).mid(1), 0));
        PtrMidiEvent old = addEvent(s, 3, NewSysexEvent(hx(rhythm.c_str()).mid(1), 10));
        Pass p;
        p.op(s, g.op);
        EXPECT_EQ(s.SysexTrack, 2);
        EXPECT_EQ(s.RolandGSResetPosition, 0);
        // A taken message is not moved. Its event stays in track 3 with length 0, and its bytes
        // reappear in a slot in the reset's track.
        EXPECT_EQ(old->DLength, 0);
        // The block starts 50 ticks behind the reset and steps by 2, so with the reset at tick 0
        // slot 0 is at 50 and slot 15 at 80.
        std::vector<Sx> expected = {{2, 0, reset, true}, {2, 50, rhythm, true}};
        // Slots without a message of the song all carry the same bytes and are switched off. The
        // index in the table, not the content, tells which part such a slot belongs to.
        for (int k = 1; k < 16; ++k) expected.push_back({2, 50 + 2 * k, gsWire(g.device, "42 12 40 10 15 00 00 F7"), false});
        EXPECT_EQ(sysexOf(s, 2), expected);
        const auto& table = p.b.*g.table;
        for (int k = 0; k < 16; ++k) {
            ASSERT_NE(table[size_t(k)], nullptr);
            EXPECT_EQ(table[size_t(k)]->Position, 50 + 2 * k);
        }
        // DrumPart takes the value byte of the rhythm message, here 02 for part 1. A part that has
        // only a placeholder stays at 0.
        EXPECT_EQ(s.MidiData[0].DrumPart, 2);
        EXPECT_EQ(s.MidiData[1].DrumPart, 0);
    }
}

// With no reset in the song, the op creates one that is switched on and hangs the block on it.
// PelkoSpezial changes both the track and the tick, but the distances within the block stay the
// same.
TEST(RhythmSysex, GsTypeInsertsTheResetAtTwoOrForPelkoAtSixtyTwo)
{
    for (bool pelko : {false, true}) {
        for (const GsType& g : kGsTypes) {
            Song s;
            makeSong(s, 6);
            // TrkMidiIndex counts channels from 0, so 9 is channel 10. Without the option this
            // track plays no role and the reset goes to track 1.
            s.MidiTrack[3].TrkMidiIndex = 9;  // the first track of channel 10
            Pass p;
            p.opt.PelkoSpezial = pelko;
            p.op(s, g.op);
            const int track = pelko ? 3 : 1;
            const int32_t t0 = pelko ? 62 : 2;
            EXPECT_EQ(s.SysexTrack, track);
            EXPECT_EQ(s.RolandGSResetPosition, t0);
            const std::vector<Sx> got = sysexOf(s, track);
            // One reset and sixteen slots. The last slot is at t0 + 50 + 2 * 15 = t0 + 80, which
            // is tick 82 normally and 142 with the option.
            ASSERT_EQ(got.size(), 17u);
            EXPECT_EQ(got[0], (Sx{track, t0, gsWire(g.device, "42 12 40 00 7F 00 41 F7"), true}));
            EXPECT_EQ(got[1].tick, t0 + 50);
            EXPECT_EQ(got[16].tick, t0 + 80);
        }
    }
}

TEST(RhythmSysex, RhythmScanTakesOnlyItsOwnForm)
{
    struct Case {
        SysexOp op;
        const char* wire;
        int slot;  // -1: not taken
    };
    // The low digit of the block byte picks the slot: 0 is part 10 (slot 9), 1 to 9 are parts 1 to
    // 9 (slots 0 to 8), A to F are parts 11 to 16 (slots 10 to 15). The checksum does not decide:
    // 1A 15 01 is taken with 00, although its sum 40 + 1A + 15 + 01 = 70 would give 10.
    const Case cases[] = {
        {SysexOp::InsertMP11, "F0 41 00 42 12 40 2A 15 01 00 F7", 10},  // block byte 2A: block A, part 11
        {SysexOp::InsertMBMusic, "F0 41 00 42 12 40 2A 15 01 00 F7", -1},
        {SysexOp::InsertGS, "F0 41 10 42 12 40 2A 15 01 00 F7", -1},
        {SysexOp::InsertGS, "F0 41 10 42 12 40 1A 15 01 00 F7", 10},
        {SysexOp::InsertGS, "F0 41 10 42 12 40 10 15 01 0A F7", 9},   // block 0 is part 10
        {SysexOp::InsertGS, "F0 41 10 42 12 40 11 16 01 00 F7", -1},  // not Use for Rhythm Part
        {SysexOp::InsertGS, "F0 41 10 42 12 40 11 15 F7", -1},        // truncated
        {SysexOp::InsertGS, "F0 41 00 42 12 40 11 15 01 19 F7", -1},  // another device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        Song s;
        makeSong(s, 3);
        PtrMidiEvent src = addSx(s, 2, 0, c.wire);
        Pass p;
        p.op(s, c.op);
        // A taken message is switched off in its old place, and a refused one must stay on. Slot
        // -1 therefore expects a length other than 0.
        EXPECT_EQ(src->DLength != 0, c.slot < 0);
        for (const GsType& g : kGsTypes) {
            if (g.op != c.op) continue;
            const auto& table = p.b.*g.table;
            // At most one slot may be on. With slot -1 no k matches, so all sixteen must be
            // switched-off placeholders.
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(table[size_t(k)]->DLength != 0, k == c.slot) << "slot " << k;
            // The slot gets the song's bytes unchanged, checksum included, and the source keeps
            // its own bytes although it is off.
            if (c.slot >= 0) EXPECT_EQ(table[size_t(c.slot)]->Meta, src->Meta);
        }
    }
}

// The second message is later both by track and by tick, so this test does not settle which of the
// two orders counts. Both sources are switched off, also the one that loses.
TEST(RhythmSysex, LaterRhythmMessageForAPartWins)
{
    Song s;
    makeSong(s, 3);
    PtrMidiEvent a = addSx(s, 1, 10, "F0 41 10 42 12 40 10 15 01 1A F7");
    PtrMidiEvent b = addSx(s, 2, 20, "F0 41 10 42 12 40 10 15 02 19 F7");
    Pass p;
    p.op(s, SysexOp::InsertGS);
    EXPECT_EQ(a->DLength, 0);
    EXPECT_EQ(b->DLength, 0);
    EXPECT_EQ(hexOf(p.b.RolandDrumSysexArray[9]->Meta), "41 10 42 12 40 10 15 02 19 F7");
    // The length counts the bytes behind F0, including the closing F7.
    EXPECT_EQ(p.b.RolandDrumSysexArray[9]->DLength, 10);
    EXPECT_EQ(s.MidiData[9].DrumPart, 2);
}

TEST(RhythmSysex, KetronSD1000SetupAndDrumChannels)
{
    Song s;
    makeSong(s, 3);
    // Here the byte before the value is the channel counted from 0, so 03 goes straight to slot 3,
    // without the part 10 rule of the GS block byte.
    PtrMidiEvent drum = addSx(s, 2, 5, "F0 26 7B 0F 00 03 01 F7");
    PtrMidiEvent wild = addSx(s, 2, 6, "F0 26 7B 0F 00 7F 01 F7");  // channel byte above 15: no slot
    PtrMidiEvent shortOne = addSx(s, 2, 7, "F0 26 7B 0F 00 F7");
    Pass p;
    p.op(s, SysexOp::InsertKetronSD1000);
    EXPECT_EQ(drum->DLength, 0);
    EXPECT_EQ(hexOf(drum->Meta), "26 7B 0F 00 03 01 F7");
    // Messages that fit no slot keep their full length, 7 and 5 bytes behind F0, and so stay on in
    // track 2.
    EXPECT_EQ(wild->DLength, 7);
    EXPECT_EQ(shortOne->DLength, 5);
    std::vector<Sx> expected = {{1, 2, "F0 26 7B 0E 00 01 F7", true}};
    for (int k = 0; k < 16; ++k) {
        // Unlike the GS placeholders, each of these names its own channel k, with value 00 while
        // unused. QByteArray(1, char(k)) also gives a real byte for k = 0.
        const QByteArray m = hx("F0 26 7B 0F 00") + QByteArray(1, char(k)) + hx(k == 3 ? "01 F7" : "00 F7");
        expected.push_back({1, 52 + 2 * k, hexOf(m), k == 3});
        EXPECT_EQ(p.b.KetronDrumsSysexArray[size_t(k)]->Position, 52 + 2 * k);
    }
    EXPECT_EQ(sysexOf(s, 1), expected);
    // This op leaves DrumPart alone, even for channel byte 03, whose message was taken.
    for (const TMidiChannelData& d : s.MidiData) EXPECT_EQ(d.DrumPart, 0);
}

TEST(RhythmSysex, LimexPlaceholdersAndTakenMessages)
{
    Song s;
    makeSong(s, 3);
    PtrMidiEvent gm = addSx(s, 2, 4, "F0 7E 7F 09 01 F7");
    PtrMidiEvent part3 = addSx(s, 2, 5, "F0 41 00 42 12 40 13 15 02 F7");
    Pass p;
    p.op(s, SysexOp::InsertLimex);
    EXPECT_EQ(s.SysexTrack, 2);
    // No reset is created here: the block hangs on the song's own 7E 7F 09 01 message, which stays
    // on with its 5 bytes. The slots therefore start at 4 + 50 = 54 in track 2.
    EXPECT_EQ(gm->DLength, 5);
    EXPECT_EQ(part3->DLength, 0);
    // Here the taken message loses its bytes as well as its length, so it reads back as a bare F0
    // in the expected list below. The other ops leave the source's bytes in place.
    EXPECT_TRUE(part3->Meta.isEmpty());
    std::vector<Sx> expected = {{2, 4, "F0 7E 7F 09 01 F7", true}, {2, 5, "F0", false}};
    // Each placeholder names its own part, and part 10 in slot 9 has value 01 where the others
    // have 00. All are switched off, and these messages carry no checksum before F7.
    const char* placeholders[16] = {
        "11 15 00", "12 15 00", "41", "14 15 00", "15 15 00", "16 15 00", "17 15 00", "18 15 00",
        "19 15 00", "10 15 01", "1A 15 00", "1B 15 00", "1C 15 00", "1D 15 00", "1E 15 00", "1F 15 00"};
    for (int k = 0; k < 16; ++k) {
        const std::string m = k == 2 ? "F0 41 00 42 12 40 13 15 02 F7"
                                     : hexOf(hx("F0 41 00 42 12 40") + hx(placeholders[k]) + hx("F7"));
        expected.push_back({2, 54 + 2 * k, m, k == 2});
    }
    EXPECT_EQ(sysexOf(s, 2), expected);
    EXPECT_EQ(s.MidiData[2].DrumPart, 2);
}

TEST(RhythmSysex, DelayMessagesFollowTheTempoWhenMissing)
{
    struct Case {
        int bpm;
        int t;          // -1: no delay time message
        const char* label;
    };
    // The labels follow half a beat in milliseconds: 60000 / 100 / 2 = 300 and 60000 / 600 / 2 =
    // 50. Tempo 120 would give 250 and expects 240. Tempo 0 expects the same as 120, and at 30 the
    // half beat of 1000 gets no time message.
    const Case cases[] = {{120, 92, "240"}, {30, -1, ""}, {600, 70, "50"}, {0, 92, "240"}, {100, 95, "300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpm);
        Song s;
        makeSong(s, 2);
        s.SourceTempo[0].Tempo = uint16_t(c.bpm);
        Pass p;
        p.op(s, SysexOp::InsertGS);
        // The delay op runs after the reset op, and its messages land in the reset's track 1.
        p.op(s, SysexOp::InsertGSDelay);
        const SysexBindings& b = p.b;
        ASSERT_NE(b.RolandDelayFeedbackSysexEvent, nullptr);
        // The feedback does not depend on the tempo, so it is checked before the case without a
        // delay time leaves the loop. Its label is the value's distance from 64: 80 - 64 = 16.
        EXPECT_EQ(sxOf(1, b.RolandDelayFeedbackSysexEvent), (Sx{1, 90, "F0 41 10 42 12 40 01 59 50 16 F7", false}));
        EXPECT_EQ(b.DelayFeedbackSlider.Value, 80);
        EXPECT_EQ(b.DelayFeedbackSlider.Label, "16");
        EXPECT_TRUE(b.DelayFeedbackSlider.Enabled);
        EXPECT_EQ(b.RolandDelaySysexTrack, 1);
        if (c.t < 0) {
            EXPECT_EQ(b.RolandDelayTimeSysexEvent, nullptr);
            EXPECT_FALSE(b.DelayTimeSlider.Enabled);
            continue;
        }
        ASSERT_NE(b.RolandDelayTimeSysexEvent, nullptr);
        // For t = 92 the sum is 147 + 92 = 239, 239 % 128 = 111, and 128 - 111 = 17, hex 11. The
        // outer % 128 turns 128 into 0 when the sum is a multiple of 128, because a data byte must
        // stay below 80 hex.
        const uint8_t sum = uint8_t((128 - (0x40 + 0x01 + 0x52 + c.t) % 128) % 128);
        const QByteArray wire = hx("F0 41 10 42 12 40 01 52") + QByteArray(1, char(c.t)) + QByteArray(1, char(sum)) + hx("F7");
        EXPECT_EQ(sxOf(1, b.RolandDelayTimeSysexEvent), (Sx{1, 80, hexOf(wire), false}));
        EXPECT_EQ(b.DelayTimeSlider.Value, c.t);
        EXPECT_EQ(b.DelayTimeSlider.Tag, c.t);
        EXPECT_EQ(b.DelayTimeSlider.Label, c.label);
        EXPECT_TRUE(b.DelayTimeSlider.Enabled);
    }
}

TEST(RhythmSysex, BoundDelayMessagesSetTheSliders)
{
    struct Case {
        SysexOp reset, delay;
        const char* wire;
        bool feedback;
        // For the delay time, tag keeps the message's byte while value is the slider's position:
        // byte 10 hex gives tag 16 but value 70. For the feedback both hold the position, and a
        // byte below 64 is mirrored: 1E hex is 30, 127 - 30 = 97, label 97 - 64 = 33.
        int value, tag;
        const char* label;
    };
    const Case cases[] = {
        {SysexOp::InsertGS, SysexOp::InsertGSDelay, "F0 41 10 42 12 40 01 59 1E 48 F7", true, 97, 97, "33"},
        {SysexOp::InsertGS, SysexOp::InsertGSDelay, "F0 41 10 42 12 40 01 59 40 26 F7", true, 64, 64, "0"},
        {SysexOp::InsertMP11, SysexOp::InsertMP11Delay, "F0 41 00 42 12 40 01 59 50 16 F7", true, 80, 80, "16"},
        {SysexOp::InsertGS, SysexOp::InsertGSDelay, "F0 41 10 42 12 40 01 52 6D 00 F7", false, 109, 109, "700"},
        // A value outside the delay table: the slider takes its nearest value.
        {SysexOp::InsertGS, SysexOp::InsertGSDelay, "F0 41 10 42 12 40 01 52 10 5D F7", false, 70, 16, "50"},
        {SysexOp::InsertGS, SysexOp::InsertGSDelay, "F0 41 10 42 12 40 01 52 7F 6E F7", false, 115, 127, "999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        Song s;
        makeSong(s, 4);
        PtrMidiEvent bound = addSx(s, 3, 30, c.wire);
        Pass p;
        p.op(s, c.reset);
        p.op(s, c.delay);
        const SysexSliderState& slider = c.feedback ? p.b.DelayFeedbackSlider : p.b.DelayTimeSlider;
        // Compares pointers: the slider binds the song's own event, where the rhythm block would
        // take a copy and switch off the source. The event therefore keeps its length of 10 and
        // its place.
        EXPECT_EQ(c.feedback ? p.b.RolandDelayFeedbackSysexEvent : p.b.RolandDelayTimeSysexEvent, bound);
        EXPECT_EQ(bound->DLength, 10);
        // The bound message's track becomes the track for the created messages too, instead of the
        // default track 1.
        EXPECT_EQ(s.SysexTrack, 3);
        EXPECT_EQ(p.b.RolandDelaySysexTrack, 3);
        EXPECT_EQ(slider.Value, c.value);
        EXPECT_EQ(slider.Tag, c.tag);
        EXPECT_EQ(slider.Label, c.label);
        EXPECT_TRUE(slider.Enabled);
        // Only the first delay message found is bound; the other is created in its track.
        PtrMidiEvent other = c.feedback ? p.b.RolandDelayTimeSysexEvent : p.b.RolandDelayFeedbackSysexEvent;
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->Position, c.feedback ? 80 : 90);
        EXPECT_EQ(other->DLength, 0);
    }
}

// The sliders edit only messages the keyboard takes: the MP11 binds the delay
// messages of its own device byte 00, a GS model those of device 10. A
// message of the other device byte stays in the song as it is, and the
// slider gets a message of its own, switched off until it moves.
TEST(RhythmSysex, DelaySlidersBindOnlyTheModelsDeviceByte)
{
    struct Case {
        SysexOp reset, delay;
        const char *time, *feedback;          // the song's messages (another device's)
        const char *ownTime, *ownFeedback;    // what the sliders get at ticks 80 and 90
    };
    const Case cases[] = {
        {SysexOp::InsertMP11, SysexOp::InsertMP11Delay, "F0 41 10 42 12 40 01 52 6D 00 F7",
         "F0 41 10 42 12 40 01 59 66 00 F7", "F0 41 00 42 12 40 01 52 5C 11 F7", "F0 41 00 42 12 40 01 59 50 16 F7"},
        {SysexOp::InsertGS, SysexOp::InsertGSDelay, "F0 41 00 42 12 40 01 52 6D 00 F7",
         "F0 41 00 42 12 40 01 59 66 00 F7", "F0 41 10 42 12 40 01 52 5C 11 F7", "F0 41 10 42 12 40 01 59 50 16 F7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Song s;
        makeSong(s, 4);
        PtrMidiEvent time = addSx(s, 3, 30, c.time);
        PtrMidiEvent feedback = addSx(s, 3, 31, c.feedback);
        Pass p;
        p.op(s, c.reset);
        p.op(s, c.delay);
        const SysexBindings& b = p.b;
        ASSERT_NE(b.RolandDelayTimeSysexEvent, nullptr);
        ASSERT_NE(b.RolandDelayFeedbackSysexEvent, nullptr);
        // The pointers must differ, since equal content alone would not show whether a slider
        // holds the song's event and would edit it.
        EXPECT_NE(b.RolandDelayTimeSysexEvent, time);
        EXPECT_NE(b.RolandDelayFeedbackSysexEvent, feedback);
        // The song's own messages are left as they came.
        EXPECT_EQ(sxOf(3, time), (Sx{3, 30, c.time, true}));
        EXPECT_EQ(sxOf(3, feedback), (Sx{3, 31, c.feedback, true}));
        // The sliders' messages: the time from the tempo (120: 240 ms), the feedback at +16.
        EXPECT_EQ(sxOf(s.SysexTrack, b.RolandDelayTimeSysexEvent), (Sx{s.SysexTrack, 80, c.ownTime, false}));
        EXPECT_EQ(sxOf(s.SysexTrack, b.RolandDelayFeedbackSysexEvent), (Sx{s.SysexTrack, 90, c.ownFeedback, false}));
        EXPECT_EQ(b.RolandDelaySysexTrack, s.SysexTrack);
        // A message of the other device byte does not draw the block into its track either.
        EXPECT_NE(s.SysexTrack, 3);
        // The value comes from the tempo, not from the song's 6D, which would give 109 and the
        // label 700.
        EXPECT_EQ(b.DelayTimeSlider.Value, 92);
        EXPECT_EQ(b.DelayTimeSlider.Label, "240");
        EXPECT_EQ(b.DelayFeedbackSlider.Value, 80);
        EXPECT_EQ(b.DelayFeedbackSlider.Label, "16");
        EXPECT_TRUE(b.DelayTimeSlider.Enabled);
        EXPECT_TRUE(b.DelayFeedbackSlider.Enabled);
        expectSound(s, p.b);
    }
}

TEST(RhythmSysex, BlockWithoutRoomMovesTheSongsEndBehindTheSongsOwnMessage)
{
    struct Case {
        SysexOp op;
        const char* reset;   // the found message the block follows
        const char* rhythm;  // the song's own message for the first slot
        std::array<PtrMidiEvent, 16> SysexBindings::*table;
    };
    const Case cases[] = {
        {SysexOp::InsertGS, "F0 41 10 42 12 40 00 7F 00 41 F7", "F0 41 10 42 12 40 11 15 01 19 F7",
         &SysexBindings::RolandDrumSysexArray},
        {SysexOp::InsertMBMusic, "F0 41 00 42 12 40 00 7F 00 41 F7", "F0 41 00 42 12 40 11 15 01 19 F7",
         &SysexBindings::MBMusicDrumSysexArray},
        {SysexOp::InsertMP11, "F0 41 00 42 12 40 00 7F 00 41 F7", "F0 41 00 42 12 40 11 15 01 19 F7",
         &SysexBindings::MP11DrumsSysexArray},
        {SysexOp::InsertLimex, "F0 7E 7F 09 01 F7", "F0 41 00 42 12 40 11 15 01 F7", &SysexBindings::LimexDrumsSysexArray},
        {SysexOp::InsertKetronSD1000, "F0 26 7B 0E 00 01 F7", "F0 26 7B 0F 00 00 01 F7",
         &SysexBindings::KetronDrumsSysexArray},
    };
    // The song's end, the end of track 1 that takes the block, and the tick of the found message
    // there. The track may end before the song does.
    struct End {
        int32_t song, track, reset;
    };
    // A song without notes ends at 999: the song's own message at 1010 moves
    // its end to 1020, 10 ticks behind it, as a reader ends a song behind its
    // last event; a song ending at 1030 has room for the first ten slots; a
    // conductor track ending at tick 10 takes the whole block once its end
    // has moved to the song's end.
    const End ends[] = {{999, 999, 960}, {999, 980, 960}, {1030, 1030, 960}, {999, 10, 0}};
    for (const End& end : ends) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(c.op) << " track end " << end.track << " reset " << end.reset);
            Song s;
            makeSong(s, 3, 480, end.song);
            s.MidiTrack[1].TrkLastEvent->Position = end.track;
            addSx(s, 1, end.reset, c.reset);
            // The song's own message lies in another track and only 10 ticks behind the found one.
            // Its copy in slot 0 moves to 50 ticks behind, and that is what can pass the song's
            // end.
            PtrMidiEvent own = addSx(s, 2, end.reset + 10, c.rhythm);
            Pass p;
            p.op(s, c.op);
            EXPECT_EQ(s.SysexTrack, 1);
            EXPECT_EQ(own->DLength, 0);
            const auto& table = p.b.*c.table;
            // Slot 0 at reset + 50 plus 10 ticks gives reset + 60. With the reset at 960 this is
            // 1020, which beats 999 but not 1030; with the reset at 0 it is 60 and the song's 999
            // stands.
            const int32_t songEnd = std::max(end.song, end.reset + 60);
            // Slots up to the song's end keep their ticks; the switched-off
            // rest follow in order at the end, before the end event.
            PtrMidiEvent prev = nullptr;
            for (int k = 0; k < 16; ++k) {
                ASSERT_NE(table[size_t(k)], nullptr) << k;
                // With the end at 1020, slots 0 to 5 get 1010 to 1020 and slots 6 to 15 all get
                // 1020 as well.
                EXPECT_EQ(table[size_t(k)]->Position, std::min(end.reset + 50 + 2 * k, songEnd)) << k;
                // Several slots can share the end tick, so ticks no longer prove the order. The
                // links do: each slot must follow the one before it directly, with no other event
                // between them.
                if (prev) EXPECT_EQ(table[size_t(k)]->PrevEvent, prev) << k;
                prev = table[size_t(k)];
            }
            EXPECT_EQ(sxOf(1, table[0]), (Sx{1, end.reset + 50, c.rhythm, true}));
            // Slot 15 must link straight to the end event. An event behind the end event would lie
            // outside the track, even at the same tick.
            EXPECT_EQ(prev->NextEvent, s.MidiTrack[1].TrkLastEvent);
            EXPECT_EQ(s.MidiTrack[1].TrkLastEvent->Position, songEnd);
            // The track's end and the song's end must move together, also where the track ended
            // well before the song, as with 10 and 999.
            EXPECT_EQ(s.MaxSongPosition, songEnd);
            expectSound(s, p.b);
        }
    }
}
