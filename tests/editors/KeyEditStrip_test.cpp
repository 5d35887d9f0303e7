// The key editor's M and S on the mixer's strips: the one mute/solo service,
// with muting refused during a solo, and the query of the drum editor that
// plays the edited strip's channel.
#include "editors/keyedit/KeyEditStrip.h"
#include "mixer/MixerTestUtil.h"
#include "mixer/SoloMute.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mixertest;

namespace {

// The strips that are muted, in order.
std::vector<int> mutedStrips(const Song& s)
{
    std::vector<int> v;
    for (int j = 0; j < 16; ++j)
        if (s.MidiData[size_t(j)].Mute) v.push_back(j);
    return v;
}

}  // namespace

TEST(KeyEditStrip, MuteSilencesTheStripAndIsRefusedDuringASolo)
{
    Rig rig;
    rig.load({3, 5, 12});
    rig.finish();
    rig.player->Output(0)->Open();  // a port left open from earlier playing
    // Muting sends All Sound Off, then All Notes Off, on the strip's channel,
    // also while the player is stopped; unmuting sends nothing.
    ASSERT_TRUE(KeyEditorMute(*rig.ctx, 3));
    EXPECT_EQ(rig.sent(), (std::vector<QByteArray>{msg({0xB3, 120, 0}), msg({0xB3, 123, 0})}));
    rig.rec.clear();
    ASSERT_TRUE(KeyEditorMute(*rig.ctx, 3));
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_TRUE(mutedStrips(rig.song()).empty());

    // An empty strip: nothing at all.
    EXPECT_FALSE(KeyEditorMute(*rig.ctx, 7));
    EXPECT_FALSE(KeyEditorSolo(*rig.ctx, 7));
    EXPECT_TRUE(mutedStrips(rig.song()).empty());

    // While strip 5 is soloed, M on strip 3 changes nothing and sends nothing.
    ASSERT_TRUE(KeyEditorSolo(*rig.ctx, 5));
    const std::vector<int> soloMutes = mutedStrips(rig.song());
    rig.rec.clear();
    EXPECT_FALSE(KeyEditorMute(*rig.ctx, 3));
    EXPECT_FALSE(KeyEditorMute(*rig.ctx, 5));
    EXPECT_EQ(mutedStrips(rig.song()), soloMutes);
    EXPECT_TRUE(rig.sent().empty());

    // The second drum part on strip 12, forced to channel 10: its muting pair goes out on channel 10.
    KeyEditorSolo(*rig.ctx, 5);
    rig.player->DrumParts[1].DrumMidiChannel = 12;
    rig.player->DrumParts[1].ForceToChannel10 = true;
    rig.rec.clear();
    ASSERT_TRUE(KeyEditorMute(*rig.ctx, 12));
    EXPECT_EQ(rig.sent(), (std::vector<QByteArray>{msg({0xB9, 120, 0}), msg({0xB9, 123, 0})}));
}

TEST(KeyEditStrip, TwoSolosKeepBothAudibleAndTheLastOneRestoresTheMutes)
{
    Rig rig;
    rig.load({1, 3, 5, 8});
    rig.finish();
    rig.song().MidiData[8].Mute = true;  // muted before the first solo
    ASSERT_TRUE(KeyEditorSolo(*rig.ctx, 3));
    ASSERT_TRUE(KeyEditorSolo(*rig.ctx, 5));
    std::vector<int> others;
    for (int j = 0; j < 16; ++j)
        if (j != 3 && j != 5) others.push_back(j);
    EXPECT_EQ(mutedStrips(rig.song()), others);
    EXPECT_TRUE(rig.song().MidiData[3].Solo && rig.song().MidiData[5].Solo);
    KeyEditorSolo(*rig.ctx, 3);
    KeyEditorSolo(*rig.ctx, 5);
    EXPECT_FALSE(AnySolo(*rig.ctx));
    EXPECT_EQ(mutedStrips(rig.song()), std::vector<int>{8});
}

TEST(KeyEditStrip, DrumPartOfTheStripsChannel)
{
    Rig rig;
    rig.load({2, 9});
    rig.finish();
    rig.rt(2).MidiChannel = 2;
    rig.rt(9).MidiChannel = 9;
    struct Case {
        const char* what;
        int main, second, third;  // the drum editors' channels (16: none)
        int strip, part;
    };
    const Case cases[] = {
        {"no drum editor plays", 16, 16, 16, 9, 0},
        {"the main drum editor", 9, 16, 16, 9, 1},
        {"the second", 16, 9, 16, 9, 2},
        {"the third wins over the main one", 9, 16, 9, 9, 3},
        {"another strip's channel", 9, 16, 16, 2, 0},
        {"no such strip", 9, 9, 9, 16, 0},
        {"a negative strip", 9, 9, 9, -1, 0},
    };
    for (const Case& c : cases) {
        rig.player->DrumParts[0].DrumMidiChannel = c.main;
        rig.player->DrumParts[1].DrumMidiChannel = c.second;
        rig.player->DrumParts[2].DrumMidiChannel = c.third;
        EXPECT_EQ(KeyEditorDrumPart(*rig.ctx, c.strip), c.part) << c.what;
    }
    // A strip whose messages leave on another channel is asked by that channel.
    rig.player->DrumParts[0].DrumMidiChannel = 9;
    rig.player->DrumParts[1].DrumMidiChannel = rig.player->DrumParts[2].DrumMidiChannel = 16;
    rig.rt(2).MidiChannel = 9;
    EXPECT_EQ(KeyEditorDrumPart(*rig.ctx, 2), 1);
    rig.ctx->Player = nullptr;
    EXPECT_EQ(KeyEditorDrumPart(*rig.ctx, 2), 0);
    rig.ctx->Player = rig.player.get();
}

// The muting pairs of the key editor's solo go out at once: a VST
// instrument at once, a port when it opens, also while the player is
// stopped; each strip on its own channel. Ending the phase silences every
// strip on the way before the mutes of its start come back.
TEST(KeyEditStrip, SoloSilencesTheOtherStripsAtOnce)
{
    Rig rig;
    rig.load({3, 5});
    rig.finish();
    for (int j = 0; j < 16; ++j) rig.rt(j).MidiChannel = uint8_t(j);
    rig.rt(5).MidiOutIndex = 2;  // strip 5 plays the VST instrument
    auto pairsOf = [](std::initializer_list<int> skip) {
        std::vector<QByteArray> v;
        for (int j = 0; j < 16; ++j)
            if (std::find(skip.begin(), skip.end(), j) == skip.end())
                for (int c : {120, 123}) v.push_back(msg({0xB0 + j, c, 0}));
        return v;
    };
    // Stopped, no port held open: the ports open, every muted strip hears its pair.
    ASSERT_TRUE(KeyEditorSolo(*rig.ctx, 3));
    EXPECT_EQ(rig.sent(), pairsOf({3}));
    rig.rec.clear();
    ASSERT_TRUE(KeyEditorSolo(*rig.ctx, 3));
    EXPECT_EQ(rig.sent(), pairsOf({}));
    EXPECT_TRUE(mutedStrips(rig.song()).empty());
    rig.rec.clear();

    // The port held open: every strip the solo mutes gets its pair.
    rig.grab(true);
    ASSERT_TRUE(KeyEditorSolo(*rig.ctx, 5));
    std::vector<QByteArray> want;
    for (int j = 0; j < 16; ++j)
        if (j != 5)
            for (int c : {120, 123}) want.push_back(msg({0xB0 + j, c, 0}));
    EXPECT_EQ(rig.sent(), want);
}
