// Output routing of a strip: the popup's items, drum-bank defaults per model
// and what a route choice changes.
#include "mixer/MixerTestUtil.h"
#include "mixer/StripRouting.h"

#include "core/EventSwitch.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace mixertest;

namespace {

// Pins down what a strip's output route means for its drum bank, its track delay, the VST flags,
// the GS rhythm-part message and the popup. The first test reads the bank table alone, by model
// code. The ChooseRoute tests then share DrumRig, a song whose strip 9 is the active drum strip:
// they pick a route by index, for that strip or for all sixteen, and read the result back from the
// events, the strip's controller values and the tracks. The popup test needs no drum part and uses
// the plain rig.
TEST(DrumBankDefaults, ByModel)
{
    using D = TDrumBankDefaults;
    struct Case {
        int code;
        bool all;
        bool scMap;
        int msb, lsb;
        // Kept goes with a bank of 0/0 in these rows, so that 0 is no bank to write. Code 78 shows
        // the effect of the all flag: 120 with both events on for one strip, Kept for all.
        D::Switch msbSw, lsbSw;
    } const cases[] = {
        {1, false, false, 0, 0, D::On, D::On},    {83, false, true, 0, 3, D::On, D::On},
        {9, false, false, 127, 0, D::On, D::On},  {87, true, false, 127, 0, D::On, D::On},
        {13, false, false, 15, 0, D::On, D::On},  {42, false, false, 120, 0, D::On, D::On},
        {78, false, false, 120, 0, D::On, D::On}, {78, true, false, 0, 0, D::Kept, D::Kept},
        {22, false, false, 0, 4, D::On, D::On},   {25, false, false, 86, 64, D::On, D::On},
        {67, false, false, 0, 0, D::On, D::On},   {100, false, false, 0, 0, D::On, D::Off},
        {0, false, false, 0, 0, D::Kept, D::Kept}, {97, false, false, 0, 0, D::Kept, D::Kept},
        {200, false, false, 0, 0, D::Kept, D::Kept},
    };
    for (const Case& c : cases) {
        // The last argument, 3, is the same for each row, yet only the scMap row (code 83) returns
        // it as its LSB. The other rows show that it is ignored there.
        const D d = DrumBankDefaults(c.code, c.all, c.scMap, 3);
        EXPECT_EQ(d.Msb, c.msb) << c.code;
        EXPECT_EQ(d.Lsb, c.lsb) << c.code;
        EXPECT_EQ(d.MsbSwitch, c.msbSw) << c.code;
        EXPECT_EQ(d.LsbSwitch, c.lsbSw) << c.code;
    }
}

// Strip 9 gets a switched-off bank select MSB event (controller 0) and a live LSB event
// (controller 32, value 3), so a test can watch one being switched on and the other rewritten or
// switched off.
struct DrumRig : Rig {
    PtrMidiEvent msb = nullptr, lsb = nullptr;
    DrumRig()
    {
        ctx->settings.MultiMidi = true;
        load({0, 9});
        msb = add(song(), 2, NewInactiveControlChange(9, 0, 0, 10, 1, "x"));
        lsb = addChannel(song(), 2, 0xB9, 32, 3, 11);
        finish();
        TMidiChannelData& d = song().MidiData[9];
        // The switched-off event is entered in the strip's controller table by hand, after
        // finish(), so that ChooseRoute finds it there.
        d.CtrlArray[0] = {msb, 0, 255};
        d.DrumPart = 1;
        // With its last argument false, ChooseRoute takes no strip number and works on the active
        // one, so strip 9 has to be made active here.
        ctx->mixer.ActiveMidiIndex = 9;
        ctx->mixer.ActiveMidiChannel = 9;
    }
};

TEST(ChooseRoute, DrumStripGetsTheNewModelsBankAndTrackDelay)
{
    DrumRig rig;
    rig.ctx->MidiRouting[1].Delay = 25;
    ASSERT_TRUE(ChooseRoute(*rig.ctx, 1, false));  // a Tyros
    EXPECT_EQ(rig.rt(9).MidiOutIndex, 1);
    EXPECT_EQ(rig.ctx->RouteIndex[9], 1);
    EXPECT_EQ(rig.msb->Value[1], 127);
    // Value and ValueOrg are both rewritten, so the new bank also counts as the event's original
    // value.
    EXPECT_EQ(rig.msb->ValueOrg[1], 127);
    EXPECT_EQ(rig.msb->DLength, 3);  // switched on
    EXPECT_EQ(rig.msb->Command, 0xB9);
    EXPECT_EQ(rig.lsb->Value[1], 0);
    EXPECT_EQ(rig.song().MidiData[9].CtrlArray[0].CtrlValue, 127);
    // Track 2 holds channel 9's events, so the delay of route 1 lands there and track 1 keeps 0.
    EXPECT_EQ(rig.song().MidiTrack[2].TrkDelay, 25);
    EXPECT_EQ(rig.song().MidiTrack[1].TrkDelay, 0);
    EXPECT_TRUE(rig.ctx->AutoBackupChanged);
    EXPECT_TRUE(rig.rec.bytes().empty());  // a route choice sends nothing
    // The popup test counts three routes in the plain rig, so index 7 names none and the choice is
    // refused.
    EXPECT_FALSE(ChooseRoute(*rig.ctx, 7, false));
}

TEST(ChooseRoute, Code100SwitchesTheLsbEventOffAndAMissingEventIsNotCreated)
{
    DrumRig rig;
    rig.ctx->MidiRouting[1].InstrumValue = 100;
    rig.song().MidiData[9].CtrlArray[32].CtrlEvent = rig.lsb;
    // With no event and 255 as its value, the strip starts without a bank MSB. The choice still
    // sets the value to 0 below, while the track's event count shows that no event was inserted.
    rig.song().MidiData[9].CtrlArray[0] = {nullptr, 255, 255};  // no bank select MSB event
    const int before = rig.song().MidiTrack[2].TrkEventCounter;
    ASSERT_TRUE(ChooseRoute(*rig.ctx, 1, false));
    EXPECT_EQ(rig.lsb->DLength, 0);
    // A length of 0 switches the event off, but its channel status can still be read, which is
    // what allows it to be switched on again later.
    EXPECT_EQ(ChannelStatusOf(*rig.lsb), 0xB9);
    EXPECT_EQ(rig.song().MidiData[9].CtrlArray[0].CtrlValue, 0);
    EXPECT_EQ(rig.song().MidiTrack[2].TrkEventCounter, before);
}

TEST(ChooseRoute, AllStripsTakeTheRouteAndVstFlagsFollow)
{
    DrumRig rig;
    ASSERT_TRUE(ChooseRoute(*rig.ctx, 2, true));  // the VST instrument
    for (int s = 0; s < 16; ++s) EXPECT_EQ(rig.rt(s).MidiOutIndex, 2);
    EXPECT_TRUE(rig.ctx->VSTiInUse);
    EXPECT_TRUE(rig.ctx->VSTiOnly);
    for (const TMyTrack& t : rig.song().MidiTrack) EXPECT_EQ(t.TrkDelay, 0);
    ASSERT_TRUE(ChooseRoute(*rig.ctx, 0, false));
    EXPECT_TRUE(rig.ctx->VSTiInUse);
    // Strip 9 has gone back to route 0 while the other fifteen stay on the VST instrument: still
    // in use, but no longer the only output.
    EXPECT_FALSE(rig.ctx->VSTiOnly);
}

TEST(ChooseRoute, GsDrumPartMessageFollowsTheModel)
{
    DrumRig rig;
    rig.ctx->MidiRouting[0].InstrumValue = 1;  // Roland SC-88Pro main output
    // The GS rhythm-part message of part 11 (address 1A) and one of part 10 (address 10).
    PtrMidiEvent part = NewSysexEvent(testutil::bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x01, 0x10, 0xF7}), 0);
    add(rig.song(), 2, part);
    // The binding is indexed by strip (9), not by the part number in the message's address.
    rig.ctx->sysexBindings.RolandDrumSysexArray[9] = part;
    ASSERT_TRUE(ChooseRoute(*rig.ctx, 1, false));
    EXPECT_EQ(part->DLength, 0);
    ASSERT_TRUE(ChooseRoute(*rig.ctx, 0, false));  // from a Tyros back to route 0
    // 10 is the full byte count of the message built above, so switching it on restores its whole
    // length.
    EXPECT_EQ(part->DLength, 10);
    // Byte 5 is the address byte, 1A until now. The same route change that switched the message
    // off before must now leave it alone.
    part->Meta[5] = char(0x10);
    ASSERT_TRUE(ChooseRoute(*rig.ctx, 1, false));
    EXPECT_EQ(part->DLength, 10);  // the part at address 10 stays
}

TEST(RoutingPopup, ItemsAndLabels)
{
    Rig rig;
    rig.load({3});
    rig.finish();
    EXPECT_FALSE(RoutingPopupAvailable(*rig.ctx));
    rig.ctx->settings.MultiMidi = true;
    EXPECT_TRUE(RoutingPopupAvailable(*rig.ctx));
    rig.rt(3).MidiOutIndex = 1;
    rig.ctx->MidiRouting[1].Delay = 12;
    const std::vector<TRouteItem> items = RoutingPopupItems(*rig.ctx);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].Text, "\"Yamaha Tyros\" on MIDI output \"Port B\"");
    // The popup call takes no strip. The check mark follows the output index that strip 3 was
    // given above.
    EXPECT_TRUE(items[1].Checked);
    EXPECT_FALSE(items[0].Checked);
    EXPECT_EQ(items[1].Delay, 12);
    // Strips count from 0 and the title from 1, so strip 3 reads as channel 4.
    EXPECT_EQ(RoutingPopupTitle(false, 3), "Route MIDI channel 4 on ...");
    EXPECT_EQ(RoutingPopupTitle(true, 3), "Route Midikanal 4 auf ...");
    EXPECT_EQ(RoutingLabelText(*rig.ctx, 3), "Yamaha Tyros");
    rig.rt(3).MidiOutIndex = 2;
    EXPECT_EQ(RoutingLabelText(*rig.ctx, 3), "Kars");
}

}  // namespace
