// The reset button's passes: which strips, in what order, on which route,
// with which pauses between them.
#include "mixer/SoloMute.h"
#include "mixer/MixerTestUtil.h"

#include <gtest/gtest.h>

using namespace mixertest;

namespace {

// Each test loads a Rig with a list of strips, finishes it, then sets the play state, route or
// drum channels before calling the reset code. Planning is checked through the passes and steps
// returned, sending through the bytes the rig records. A strip's MidiOutIndex matters to both, as
// it changes the pause count and the message order. This helper keeps only the strip numbers, so
// order can be compared without PauseAfter.
std::vector<int> strips(const std::vector<TResetStep>& steps)
{
    std::vector<int> out;
    for (const TResetStep& s : steps) out.push_back(s.Strip);
    return out;
}

TEST(ChannelReset, PassesRunWhilePlayingAndWhileHeldOpen)
{
    Rig rig;
    rig.load({0, 2, 9});
    rig.finish();
    struct {
        bool playing, grab, a, b;
    } const cases[] = {{false, false, false, false}, {true, false, true, false}, {false, true, false, true},
                       {true, true, true, true}};
    for (const auto& c : cases) {
        rig.playing(c.playing);
        rig.grab(c.grab);
        const TResetPasses p = ResetPassesNow(*rig.ctx);
        EXPECT_EQ(p.WhilePlaying, c.a) << c.playing << c.grab;
        EXPECT_EQ(p.HeldOpen, c.b) << c.playing << c.grab;
    }
    // The last case left playing and grab both on, so only the unloaded song can turn the two
    // passes off.
    rig.song().MidiFileLoaded = false;
    EXPECT_FALSE(ResetPassesNow(*rig.ctx).WhilePlaying);
    EXPECT_FALSE(ResetPassesNow(*rig.ctx).HeldOpen);
}

TEST(ChannelReset, StripsInUseAndTheSecondPassLeavesTheDrumEditorsStripsOut)
{
    Rig rig;
    rig.load({0, 2, 5, 9});
    rig.finish();
    rig.player->DrumParts[0].DrumMidiChannel = 9;
    rig.player->DrumParts[2].DrumMidiChannel = 5;
    EXPECT_EQ(strips(ResetPassSteps(*rig.ctx, false)), (std::vector<int>{0, 2, 5, 9}));
    EXPECT_EQ(strips(ResetPassSteps(*rig.ctx, true)), (std::vector<int>{0, 2}));
}

TEST(ChannelReset, PauseAfterEveryFifthStripOnAPortFromTheSixth)
{
    Rig rig;
    rig.load({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    rig.finish();
    std::vector<int> pauses;
    for (const TResetStep& s : ResetPassSteps(*rig.ctx, false))
        if (s.PauseAfter) pauses.push_back(s.Strip);
    // Strip 0 counts as the first, so the sixth is strip 5, then every fifth: 10 and 15.
    EXPECT_EQ(pauses, (std::vector<int>{5, 10, 15}));
    // Strips on a VST instrument do not count.
    for (int s : {0, 1, 2}) rig.rt(s).MidiOutIndex = 2;
    pauses.clear();
    for (const TResetStep& s : ResetPassSteps(*rig.ctx, false))
        if (s.PauseAfter) pauses.push_back(s.Strip);
    // With 0 to 2 left out, counting starts at strip 3, making 8 the sixth and 13 the eleventh.
    EXPECT_EQ(pauses, (std::vector<int>{8, 13}));
}

TEST(ChannelReset, PortGetsTheBendCentreFirstAnInstrumentLast)
{
    Rig rig;
    rig.load({3, 4});
    rig.finish();
    rig.rt(4).MidiOutIndex = 2;
    rig.playing(true);
    SendStripReset(*rig.ctx, 3);
    SendStripReset(*rig.ctx, 4);
    // Bend data is low byte first: 0x40 * 128 + 0 = 8192, the centre.
    const std::vector<QByteArray> expected = {msg({0xE3, 0x00, 0x40}), msg({0xB3, 120, 0}), msg({0xB3, 123, 0}),
                                              msg({0xB4, 120, 0}),     msg({0xB4, 123, 0}), msg({0xE4, 0x00, 0x40})};
    EXPECT_EQ(rig.sent(), expected);
    // Stopped and not held open, a port hears nothing.
    rig.playing(false);
    // Without this the six messages above would still be recorded.
    rig.rec.clear();
    SendStripReset(*rig.ctx, 3);
    EXPECT_TRUE(rig.sent().empty());
}

}  // namespace
