/*
 * Builds small MIDI songs from raw bytes, decodes them and runs the steps that prepare the mixer
 * strips: velocity statistics, drum kit repair by model code, drum parts, drum statistics and
 * default volumes. Channels are counted from 0, so MIDI channel 10 is index 9 throughout. A strip
 * holds a copy of each controller or program value beside a pointer to the event it came from, and
 * the repair tests check that the two still agree. An event's DLength tells whether it is on: 3
 * for a controller, 2 for a program change, 0 when switched off.
 */
#include "core/EventSwitch.h"
#include "core/LoadPreparation.h"
#include "core/MixerReset.h"
#include "core/ReaderTestUtil.h"

using namespace vlx;
using namespace testutil;

namespace {

// A song whose channel 10 has the given bank and program (or none: -1), with
// the first values copied into the strip as the load does.
Loaded drums(int msb, int lsb, int prog, QByteArray notes = ev(0, {0x99, 36, 100}) + ev(100, {0x89, 36, 0}))
{
    // The bank selects and the program go in with delta 0 ahead of the notes, so they apply from
    // the first note on. A negative argument adds no event at all, which differs from an event
    // with value 0.
    QByteArray b;
    if (msb >= 0) b += ev(0, {0xB9, 0, msb});
    if (lsb >= 0) b += ev(0, {0xB9, 32, lsb});
    if (prog >= 0) b += ev(0, {0xC9, prog});
    Loaded l = decode(header(1, 2, 480) + chunk(eot()) + chunk(b + notes + eot()));
    TMidiChannelData& d = l.song.MidiData[9];
    for (int x : {0, 32}) {
        PtrMidiEvent e = l.song.FirstControllers[9][x];
        // 255 marks a strip without an event; it lies outside the MIDI data range 0 to 127, so it
        // can't be mistaken for a real bank.
        d.CtrlArray[x] = {e, e ? e->Value[1] : uint8_t(255)};
    }
    d.PatchEvent = l.song.FirstPatches[9];
    // The strip's program is signed so that -1 can mean none; real programs, 0 to 127, fit in the
    // same type.
    d.Patch = d.PatchEvent ? int8_t(d.PatchEvent->Value[0]) : int8_t(-1);
    d.Active = true;
    return l;
}

}  // namespace

TEST(MixerReset, VelocityStatistics)
{
    QByteArray b = ev(0, {0x90, 60, 100});
    // The 200 notes form the peak, and the counts are expected scaled so that the peak becomes
    // 100. Five notes give 5 * 100 / 200 = 2.5 and seven give 3.5, two exact halves that show
    // rounding goes to the even neighbour.
    for (int i = 0; i < 200; ++i) b += ev(1, {0x91, 60, 50});
    for (int i = 0; i < 5; ++i) b += ev(1, {0x91, 61, 60});
    for (int i = 0; i < 7; ++i) b += ev(1, {0x91, 62, 70});
    b += ev(1, {0x82, 60, 0});  // a channel with only a note-off
    Loaded l = decode(header(0, 1, 480) + chunk(b + eot()));
    TNotesVelocities nv;
    auto tags = ComputeVelocityStatistics(l.song, nv);
    EXPECT_EQ(nv[0].NoteCount, 1);
    EXPECT_EQ(nv[0].MeanVelocity, 100);
    EXPECT_EQ(nv[0].OrgMax, 100);
    EXPECT_EQ(nv[0].OrgMin, 100);
    EXPECT_EQ(nv[0].OrgRange, 0);
    EXPECT_EQ(tags[0], "100");
    EXPECT_EQ(nv[1].VelocityCount[50], 100);
    EXPECT_EQ(nv[1].VelocityCount[60], 2);  // 2.5 -> 2
    EXPECT_EQ(nv[1].VelocityCount[70], 4);  // 3.5 -> 4
    // The mean uses the real note counts, not the scaled ones, and drops the fraction: 10790 / 212
    // is about 50.9 and gives 50.
    EXPECT_EQ(nv[1].MeanVelocity, (200 * 50 + 5 * 60 + 7 * 70) / 212);
    EXPECT_EQ(tags[2], "");
    // Without a note-on the minimum stays at the top of the range, so 127 here means that nothing
    // was measured.
    EXPECT_EQ(nv[2].OrgMin, 127);
}

TEST(MixerReset, DrumChannelRepairByModel)
{
    // Each row gives the kit as loaded, then the kit expected after the repair. Several rows come
    // in pairs that pin down a condition: with code 26 and MSB 63, LSB 40 is kept but 35 becomes
    // 32; with code 13, MSB 0 turns program 25 into 15/0/92, while MSB 3 leaves the kit alone.
    struct Case {
        const char* name;
        int code, msb, lsb, prog;
        bool xg;
        int wantMsb, wantLsb, wantProg;
    };
    const Case cases[] = {
        {"A XG", 19, 0, 5, 0, false, 127, 0, 0},
        {"A keeps 126", 19, 126, 5, 0, false, 126, 0, 0},
        {"B Motif 63/40", 26, 63, 40, 0, false, 63, 40, 0},
        {"B Motif 63/35", 26, 63, 35, 0, false, 63, 32, 0},
        {"C Tyros", 9, 0, 3, 0, false, 127, 0, 0},
        {"C keeps 120", 62, 120, 3, 0, false, 120, 0, 0},
        {"D S90", 33, 63, 12, 0, false, 63, 0, 0},
        {"F i30", 24, 5, 0, 0, false, 0, 4, 0},
        {"G GEM", 13, 0, 0, 25, false, 15, 0, 92},
        {"G GEM other msb", 13, 3, 0, 25, false, 3, 0, 25},
        {"H Pa1X list", 14, 0, 0, 76, false, 120, 0, 5},
        {"H Pa1X user bank", 14, 0, 68, 70, false, 120, 68, 0},
        {"I Pa80 list", 36, 0, 0, 51, false, 120, 0, 116},
        {"J Pa800", 42, 0, 0, 91, false, 120, 0, 3},
        {"L Pa500", 52, 0, 0, 47, false, 120, 0, 40},
        {"P Pa3X XG", 64, 0, 0, 29, true, 127, 0, 0},
        {"Q then X", 94, 5, 5, 3, false, 63, 0, 79},
        {"T Tyros 5", 74, 3, 9, 0, false, 127, 0, 0},
        {"U Pa4X 99/126", 82, 99, 3, 126, false, 99, 3, 126},
        {"V Genos 127/8", 87, 127, 8, 0, false, 127, 8, 0},
        {"V Genos 127/9", 87, 127, 9, 0, false, 127, 0, 0},
        {"Y M-Live", 98, 4, 9, 15, false, 0, 0, 0},
        {"Z MB Music", 100, 1, 9, 0, false, 0, 0, 0},
        {"GM untouched", 0, 5, 9, 3, false, 5, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l = drums(c.msb, c.lsb, c.prog);
        // No kit lookup is passed here, so the rules alone decide the result.
        RepairDrumChannel(l.song, c.code, c.xg);
        const TMidiChannelData& d = l.song.MidiData[9];
        EXPECT_EQ(d.CtrlArray[0].CtrlValue, c.wantMsb);
        // The strip and its event must change together; if one were missed, the mixer would show a
        // different bank from the one in the song.
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], c.wantMsb);
        EXPECT_EQ(d.CtrlArray[32].CtrlValue, c.wantLsb);
        EXPECT_EQ(d.Patch, c.wantProg);
        EXPECT_EQ(d.PatchEvent->Value[0], c.wantProg);
        EXPECT_EQ(d.PatchEvent->DLength, 2);
    }
    // "off" takes the event out of the saved song
    Loaded y = drums(4, 9, 15);
    // The same input as the Y row above, whose values end as 0: the value is cleared and the event
    // is switched off as well.
    RepairDrumChannel(y.song, 98, false);
    EXPECT_EQ(y.song.MidiData[9].CtrlArray[0].CtrlEvent->DLength, 0);
}

// A kit the model lists keeps its bank select and program: no rule changes a
// value or switches an event off, but what a rule sets is switched on, as a
// bank select the load inserted switched off.
TEST(MixerReset, AListedKitKeepsItsValuesAndTheRulesOnlySwitchOn)
{
    // Rows with equal input and a different listed flag show what the lookup changes. For code 74
    // and 126/1/7, a listed kit keeps LSB 1, while an unlisted one gets LSB 0. The two lengths
    // tell on from off even where the value is 0 either way, as in the placeholder rows: code 65
    // switches both bank selects on, code 100 just the MSB.
    struct Case {
        const char* name;
        int code, msb, lsb, prog;
        bool banksOff;  // the load inserted both bank selects switched off
        bool listed;
        int wantMsb, wantLsb, wantProg;
        int msbLength, lsbLength;
    };
    const Case cases[] = {
        {"T second SFX bank", 74, 126, 1, 7, false, true, 126, 1, 7, 3, 3},
        {"T unlisted", 74, 126, 1, 7, false, false, 126, 0, 7, 3, 3},
        {"U XG kit", 82, 127, 0, 16, false, true, 127, 0, 16, 3, 3},
        {"U unlisted", 82, 127, 0, 16, false, false, 120, 0, 16, 3, 3},
        {"Z LSB 1", 100, 0, 1, 25, false, true, 0, 1, 25, 3, 3},
        {"Z LSB 0 stays on", 100, 0, 0, 25, false, true, 0, 0, 25, 3, 3},
        {"Z unlisted", 100, 0, 1, 25, false, false, 0, 0, 25, 3, 0},
        {"Z placeholders", 100, 0, 0, 0, true, true, 0, 0, 0, 3, 0},
        {"Q placeholders", 65, 0, 0, 0, true, true, 0, 0, 0, 3, 3},
        {"Q then X program", 94, 63, 0, 3, false, true, 63, 0, 3, 3, 3},
        {"G unlisted", 13, 0, 0, 25, false, false, 15, 0, 92, 3, 3},
        {"Y MSB kept", 99, 1, 0, 3, false, true, 1, 0, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l = drums(c.msb, c.lsb, c.prog);
        TMidiChannelData& d = l.song.MidiData[9];
        // Done after the strip has copied its values, so the strip still holds bank 0/0 and the
        // lookup is asked for 0/0/0 although both events are off.
        if (c.banksOff) {
            SwitchEventOff(d.CtrlArray[0].CtrlEvent, 1);
            SwitchEventOff(d.CtrlArray[32].CtrlEvent, 0);
        }
        // -2 is neither a MIDI value nor the -1 for none, so the check below also fails if the
        // lookup is never called.
        std::array<int, 3> asked{-2, -2, -2};
        RepairDrumChannel(l.song, c.code, false, [&](int msb, int lsb, int prog) {
            // Each call overwrites the last, so a further lookup made with already changed values
            // would show up too.
            asked = {msb, lsb, prog};
            return c.listed;
        });
        // The kit is asked for with the values as loaded, before any rule.
        EXPECT_EQ(asked, (std::array<int, 3>{c.msb, c.lsb, c.prog}));
        EXPECT_EQ(d.CtrlArray[0].CtrlValue, c.wantMsb);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->Value[1], c.wantMsb);
        EXPECT_EQ(d.CtrlArray[32].CtrlValue, c.wantLsb);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->Value[1], c.wantLsb);
        EXPECT_EQ(d.CtrlArray[0].CtrlEvent->DLength, c.msbLength);
        EXPECT_EQ(d.CtrlArray[32].CtrlEvent->DLength, c.lsbLength);
        EXPECT_EQ(d.Patch, c.wantProg);
        EXPECT_EQ(d.PatchEvent->Value[0], c.wantProg);
        EXPECT_EQ(d.PatchEvent->DLength, 2);
    }
}

TEST(MixerReset, DrumPartsAndDrumStatistics)
{
    Loaded l = drums(127, 0, 0);
    std::array<uint8_t, 16> codes{};
    codes[9] = 87;
    TNotesVelocities nv;
    // Fills nv, which SetDrumPartsFromBanks takes below, so it has to run first.
    ComputeVelocityStatistics(l.song, nv);
    // Cleared so that the 2 expected below must come from the bank 127/0 and the model code, not
    // from an earlier step.
    l.song.MidiData[9].DrumPart = 0;
    SetDrumPartsFromBanks(l.song, codes, nv);
    EXPECT_EQ(l.song.MidiData[9].DrumPart, 2);
    ComputeDrumStatistics(l.song);
    EXPECT_EQ(l.song.MidiData[9].ActiveNotes, 1);
    EXPECT_EQ(l.song.MidiData[9].DrumArray[36].NotesCnt, 1);
    EXPECT_EQ(l.song.MidiData[9].DrumArray[36].MeanVelocity, 100);
    // The channel has a note, so the statistics leave its drum part as it was.
    EXPECT_EQ(l.song.MidiData[9].DrumPart, 2);

    // a kit bank without a note loses its drum part
    Loaded silent = drums(127, 0, 0, ev(0, {0x89, 36, 0}));
    // Set by hand to a nonzero part, so that the 0 below proves the statistics cleared it.
    silent.song.MidiData[9].DrumPart = 1;
    ComputeDrumStatistics(silent.song);
    EXPECT_EQ(silent.song.MidiData[9].ActiveNotes, 0);
    EXPECT_EQ(silent.song.MidiData[9].DrumPart, 0);

    // an active strip without volume event shows 100
    l.song.MidiData[3].Active = true;
    ApplyDefaultVolumes(l.song);
    EXPECT_EQ(l.song.MidiData[3].CtrlArray[7].CtrlValue, 100);
    // The default is a displayed value alone: no volume event is linked to the strip, so code that
    // reads CtrlEvent must allow for null even when CtrlValue looks valid.
    EXPECT_EQ(l.song.MidiData[3].CtrlArray[7].CtrlEvent, nullptr);
}
