// The active strip, the controller panel's height, the controller overview's
// rows, the channel and record-mode popups, and transposition.
#include "mixer/ControllerOverview.h"
#include "mixer/MixerTestUtil.h"
#include "mixer/StripMenus.h"
#include "mixer/StripSelect.h"
#include "mixer/Transposition.h"

#include <gtest/gtest.h>

using namespace mixertest;

namespace {

// Checks the mixer's functions without a window or real MIDI ports, by their return values and by
// the state they leave in the context, the player and the settings store. Each test that needs a
// song loads strips into a Rig, adds extra events if it wants them, and calls finish, which
// computes the first values and makes the lowest strip in use active. Playing is only a state of
// the rig's player, and a recorder keeps the bytes it would send.
TEST(ActiveStrip, OnlyStripsInUseAndNotTwice)
{
    Rig rig;
    rig.load({2, 5});
    rig.finish();
    EXPECT_EQ(rig.ctx->mixer.ActiveMidiIndex, 2);
    EXPECT_FALSE(SetMidiChannel(*rig.ctx, 3));
    EXPECT_FALSE(SetMidiChannel(*rig.ctx, 2));
    // Strip index and channel now differ, so the checks below show that strips are chosen by index
    // while the active channel is read from the strip's data: strip 5 gives channel 7, captioned
    // as 8.
    rig.song().MidiData[5].MidiChannel = 7;  // after an exchange
    EXPECT_TRUE(SetMidiChannel(*rig.ctx, 5));
    EXPECT_EQ(rig.ctx->mixer.ActiveMidiIndex, 5);
    EXPECT_EQ(rig.ctx->mixer.ActiveMidiChannel, 7);
    EXPECT_EQ(ActiveChannelCaption(false, 7), "Active midi channel: 8");
    EXPECT_EQ(ActiveChannelCaption(true, 0), "Aktiver Midikanal: 1");
}

// The height depends on the model code and, for code 15, on the automatic sysex flag too: 277 with
// it and 229 without.
TEST(ActiveStrip, ControllerPanelHeightByModel)
{
    struct {
        int code;
        bool autoSysex;
        int height;
    } const cases[] = {{0, true, 99}, {50, true, 99}, {15, true, 277}, {15, false, 229}, {83, true, 277},
                       {26, true, 200}, {105, true, 200}, {9, true, 229}, {42, true, 229}, {106, true, 229}};
    for (const auto& c : cases) EXPECT_EQ(ControllerPanelHeight(c.code, c.autoSysex), c.height) << c.code;
}

TEST(ActiveStrip, AfterLoadResetsTheStripsAndNamesTheFirstInUse)
{
    Rig rig;
    rig.load({4, 6});
    rig.finish();
    // These values are set after finish so that each differs from what the call should leave. The
    // route and the drum editor entry are inputs that must reach the player; the rest must be
    // reset.
    rig.ctx->RouteIndex[6] = 1;
    rig.rt(4).Velocity = 9;
    rig.rt(4).Volume = 30;
    rig.ctx->mixer.ManualTransposeArray[4] = 1;
    rig.ctx->mixer.SongTranspose = 3;
    rig.ctx->LastLoad.DrumEditors[1].Strip = 6;
    rig.ctx->LastLoad.DrumEditors[1].ForceToChannel10 = true;
    EXPECT_EQ(MixerAfterLoad(*rig.ctx), 4);
    // Strip 4 is returned but not made active. Were it still active from finish, SetMidiChannel
    // would return false for it, as for an already active strip.
    EXPECT_EQ(rig.ctx->mixer.ActiveMidiIndex, -1);
    EXPECT_EQ(rig.rt(6).MidiOutIndex, 1);
    EXPECT_EQ(rig.rt(4).Velocity, 0);
    // A volume of 0 is a real setting, so the neutral value is -1, unlike the velocity offset's 0.
    EXPECT_EQ(rig.rt(4).Volume, -1);
    EXPECT_EQ(rig.ctx->mixer.ManualTransposeArray[4], 0);
    EXPECT_EQ(rig.ctx->mixer.SongTranspose, 0);
    EXPECT_EQ(rig.player->DrumParts[1].DrumMidiChannel, 6);
    EXPECT_TRUE(rig.player->DrumParts[1].ForceToChannel10);
}

TEST(ControllerOverview, RowsForTheChosenController)
{
    Rig rig;
    rig.load({0, 1});
    // Track 1 holds channel 0. The event's value 0 must count as present and not fall back to the
    // reset value 64; the label is centred, so 0 shows as -64.
    addChannel(rig.song(), 1, 0xB0, 10, 0, 0);
    rig.finish();
    std::array<TOverviewRow, 16> rows = OverviewRows(*rig.ctx, 10);
    EXPECT_TRUE(rows[0].Enabled);
    EXPECT_EQ(rows[0].Value, 0);
    EXPECT_EQ(rows[0].Label, "-64");
    EXPECT_EQ(rows[1].Value, 64);  // in use without an event: the reset value
    EXPECT_EQ(rows[1].Label, "0");
    EXPECT_FALSE(rows[2].Enabled);
    EXPECT_EQ(rows[2].Value, 64);
    EXPECT_EQ(rows[2].Label, "0");
    // For this controller the strips without an event differ: one in use shows the reset value 40,
    // one not in use shows 0. With controller 10 both gave 64.
    rows = OverviewRows(*rig.ctx, 91);
    EXPECT_EQ(rows[1].Value, 40);
    EXPECT_EQ(rows[2].Value, 0);
    EXPECT_EQ(OverviewControllers().size(), 10u);
    EXPECT_EQ(FindOverviewController(72)->Text, std::string("Controller 72 - Release Time"));
    EXPECT_EQ(FindOverviewController(7), nullptr);
}

TEST(StripMenus, ChannelPopupAndRedirection)
{
    Rig rig;
    rig.load({0, 3, 9});
    rig.finish();
    rig.song().MidiData[9].DrumPart = 1;
    EXPECT_FALSE(ChannelPopupFor(*rig.ctx, 9).Open);  // a drum part
    EXPECT_FALSE(ChannelPopupFor(*rig.ctx, 5).Open);  // not in use
    // The popup's tag follows the channel and not the strip index, so strip 3 yields tag 9.
    rig.song().MidiData[3].MidiChannel = 9;           // the strip on channel 10
    const TChannelPopup p = ChannelPopupFor(*rig.ctx, 3);
    ASSERT_TRUE(p.Open);
    EXPECT_EQ(p.Tag, 9);
    std::vector<std::pair<int, int>> calls;
    auto redirect = [&calls](uint8_t a, uint8_t b) { calls.emplace_back(a, b); };
    EXPECT_TRUE(ChannelItemChosen(p, 4, redirect));
    EXPECT_FALSE(ChannelItemChosen(p, 9, redirect));  // no item for channel 10
    const TChannelPopup q = ChannelPopupFor(*rig.ctx, 0);
    EXPECT_FALSE(ChannelItemChosen(q, 0, redirect));  // the checked item
    // The one recorded call passes the channel 9 as source, not strip 3, and proves that the two
    // refused choices never reached the callback.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{9, 4}}));
}

TEST(StripMenus, RecordModeIsStoredAtOnce)
{
    Rig rig;
    EXPECT_EQ(rig.ctx->settings.RecMidiMode, 1);  // merge without a stored value
    SetRecMidiMode(*rig.ctx, 0);
    // A new Settings object reads the file back, so the value must already be on disk. The default
    // -5 is no mode, so a missing entry can't pass for a stored one.
    EXPECT_EQ(Settings(rig.dir.path() + "/store.ini").ReadIntFromUserRegistry("RecMidiMode", -5), 0);
    SetRecMidiMode(*rig.ctx, 1);
    EXPECT_EQ(Settings(rig.dir.path() + "/store.ini").ReadIntFromUserRegistry("RecMidiMode", -5), 1);
}

TEST(StripMenus, RecordTransposeTitleSignsOnlyAnUpwardShift)
{
    EXPECT_EQ(RecTransposeTitle(0, 12), "Ch 1, Transpose: +12");
    EXPECT_EQ(RecTransposeTitle(2, -24), "Ch 3, Transpose: -24");
    EXPECT_EQ(RecTransposeTitle(15, 0), "Ch 16, Transpose: 0");
}

TEST(Transposition, StripOctavesAndSongStepsAddUp)
{
    Rig rig;
    // Plain transposition is wanted here, so that the key moves by exact semitones.
    rig.ctx->settings.IntelligentTranspose = false;
    rig.load({0, 1});
    rig.finish();
    // The note is the second event of the track; the two assertions below confirm it before its
    // key is followed.
    PtrMidiEvent note = rig.song().MidiTrack[1].TrkFirstEvent->NextEvent;
    ASSERT_EQ(note->Command, 0x90);
    ASSERT_EQ(note->Value[0], 60);

    EXPECT_TRUE(StripOctaveStep(*rig.ctx, 0, +1));
    EXPECT_EQ(note->Value[0], 72);
    EXPECT_TRUE(rig.ctx->AutoBackupChanged);
    for (int s = 0; s < 16; ++s) EXPECT_EQ(rig.rt(s).SoundOff, 1);  // stopped: a request each
    EXPECT_TRUE(rig.rec.bytes().empty());
    // Cleared so that the next step has to set the flag again, although the key stays at 72.
    rig.ctx->AutoBackupChanged = false;
    EXPECT_TRUE(StripOctaveStep(*rig.ctx, 0, +1));  // at the limit: marked, nothing moves
    EXPECT_TRUE(rig.ctx->AutoBackupChanged);
    EXPECT_EQ(note->Value[0], 72);
    EXPECT_FALSE(StripOctaveStep(*rig.ctx, 5, +1));

    EXPECT_TRUE(SongTransposeStep(*rig.ctx, -1));
    EXPECT_TRUE(SongTransposeStep(*rig.ctx, -1));
    EXPECT_EQ(note->Value[0], 70);  // an octave up and two semitones down
    EXPECT_EQ(rig.player->TransposeNew, -2);
    // A step of 0 takes back the song's shift alone: 70 returns to 72, so the strip's octave
    // stays. Repeating it returns false because the shift is already 0.
    EXPECT_TRUE(SongTransposeStep(*rig.ctx, 0));
    EXPECT_EQ(note->Value[0], 72);
    EXPECT_FALSE(SongTransposeStep(*rig.ctx, 0));
    // Nine steps up from 0 succeed and the tenth is refused, which leaves the shift at its limit
    // of 9.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(SongTransposeStep(*rig.ctx, +1));
    EXPECT_FALSE(SongTransposeStep(*rig.ctx, +1));
    EXPECT_EQ(rig.ctx->mixer.SongTranspose, 9);
}

TEST(Transposition, DuringPlaybackStripShiftSilencesEveryStripAndSongStepRestarts)
{
    Rig rig;
    rig.load({0});
    rig.finish();
    rig.playing(true);
    ASSERT_TRUE(StripOctaveStep(*rig.ctx, 0, -1));
    // Two messages for each of 16 strips make 32, though only strip 0 is in use.
    EXPECT_EQ(rig.rec.bytes().size(), 32u);  // the pair on all sixteen strips
    PlaybackSpy spy;
    // The spy reads and changes the state through this pointer, so it is set before the document
    // gets the spy.
    spy.player = rig.player.get();
    rig.ctx->doc.setPlayback(&spy);
    rig.rec.clear();
    ASSERT_TRUE(SongTransposeStep(*rig.ctx, +1));
    EXPECT_EQ(spy.stops, 1);
    EXPECT_EQ(spy.starts, 1);
    // The spy is destroyed before the rig, so the document has to let go of it first.
    rig.ctx->doc.setPlayback(nullptr);
    EXPECT_TRUE(rig.rec.bytes().empty());  // stopped for the change: requests instead
    // Strip 3 has no events and still gets its request. The spy's start only changes the state, so
    // nothing uses the request up before this check.
    EXPECT_EQ(rig.rt(3).SoundOff, 1);
}

TEST(Transposition, ModeButtons)
{
    Rig rig;
    rig.load({0});
    rig.finish();
    // With no shift in effect the mode can't be changed, so the step below comes before the other
    // two calls.
    EXPECT_FALSE(SetTransposeMode(*rig.ctx, 2));  // no transposition
    SongTransposeStep(*rig.ctx, +1);
    EXPECT_FALSE(SetTransposeMode(*rig.ctx, 1));  // already the mode
    EXPECT_TRUE(SetTransposeMode(*rig.ctx, 3));
    EXPECT_EQ(Settings(rig.dir.path() + "/store.ini").ReadIntFromUserRegistry("IntelligentTransposeMode", -5), 3);
}

}  // namespace
