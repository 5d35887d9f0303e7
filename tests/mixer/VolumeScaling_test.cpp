// Scaling all strip volumes from a snapshot: the master slider's drag and the
// keyboard's Ctrl+Up/Down, and moving between strips with Left and Right.
#include "mixer/MixerState.h"
#include "mixer/VolumeScaling.h"

#include "core/Song.h"

#include <gtest/gtest.h>

using namespace vlx;

namespace {

// Strips 0.. get the given volumes (-1: no volume value); the rest stay without one.
Song songWith(std::initializer_list<int> volumes)
{
    Song s;
    int i = 0;
    for (int v : volumes) s.MidiData[size_t(i++)].CtrlArray[7].CtrlValue = v < 0 ? 255 : uint8_t(v);
    return s;
}

TEST(MasterVolume, ScalesInProportionToTheLoudestStrip)
{
    struct Case {
        std::initializer_list<int> volumes;
        int delta;
        std::vector<int> expected;  // first strips; -1: left alone
    };
    const Case cases[] = {
        {{100, 50, 20}, 10, {110, 55, 22}},
        {{100, 50, 20}, -32, {68, 34, 13}},
        {{100, 50, 0}, 10, {110, 55, 1}},   // a strip at 0 rises to 1
        {{120, 60}, 32, {127, 76}},         // limited to 127
        {{100, -1, 50}, 10, {110, -1, 55}}, // a strip without a volume value is left alone
        {{0, 0, 0}, 10, {-1, -1, -1}},      // no loudest strip: nothing moves
    };
    for (const Case& c : cases) {
        const Song s = songWith(c.volumes);
        MixerState m;
        TakeVolumeSnapshot(s, m);
        const std::array<int, 16> out = ScaledVolumes(m, c.delta);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(out[i], c.expected[i]) << "strip " << i;
        // Strips without a volume value are never driven to 1.
        for (size_t i = c.volumes.size(); i < 16; ++i) EXPECT_EQ(out[i], -1);
    }
}

TEST(MasterVolume, LoudestStripIsTheLowestOnATie)
{
    const Song s = songWith({50, 90, 90, -1});
    MixerState m;
    TakeVolumeSnapshot(s, m);
    EXPECT_EQ(m.MasterVolumeMaxIdx, 1);
    EXPECT_EQ(m.SliderSnapshot[3], -1);
    const Song none = songWith({0, -1});
    TakeVolumeSnapshot(none, m);
    EXPECT_EQ(m.MasterVolumeMaxIdx, -1);
}

TEST(KeyboardScaling, StepsFromOneSnapshotUntilCtrlIsPressedAgain)
{
    Song s = songWith({100, 50, 0});
    MixerState m;
    auto apply = [&s](const std::array<int, 16>& v) {
        for (int i = 0; i < 16; ++i)
            if (v[size_t(i)] >= 0) s.MidiData[size_t(i)].CtrlArray[7].CtrlValue = uint8_t(v[size_t(i)]);
    };
    std::array<int, 16> v = KeyboardScaleStep(s, m, +1);
    EXPECT_EQ(v[0], 101);
    EXPECT_EQ(v[1], 50);
    EXPECT_EQ(v[2], 1);
    apply(v);
    v = KeyboardScaleStep(s, m, +1);  // the same snapshot, two steps
    EXPECT_EQ(v[0], 102);
    EXPECT_EQ(v[1], 51);
    EXPECT_EQ(v[2], 1);

    // A plain Up or Down ends the scaling; the next Ctrl+Down takes a new snapshot.
    s = songWith({100, 50, 0});
    m.SliderSnapshotTag = 0;
    v = KeyboardScaleStep(s, m, -1);
    EXPECT_EQ(v[0], 99);
    EXPECT_EQ(v[1], 49);
    EXPECT_EQ(v[2], 1);

    // From 120 seven presses reach 127; after ten, four presses down show 126.
    s = songWith({120});
    m.SliderSnapshotTag = 0;
    for (int i = 0; i < 7; ++i) v = KeyboardScaleStep(s, m, +1);
    EXPECT_EQ(v[0], 127);
    for (int i = 0; i < 3; ++i) v = KeyboardScaleStep(s, m, +1);
    EXPECT_EQ(v[0], 127);
    for (int i = 0; i < 3; ++i) v = KeyboardScaleStep(s, m, -1);
    EXPECT_EQ(v[0], 127);
    v = KeyboardScaleStep(s, m, -1);
    EXPECT_EQ(v[0], 126);

    // Every volume at 0: nothing changes.
    s = songWith({0, 0});
    m.SliderSnapshotTag = 0;
    v = KeyboardScaleStep(s, m, +1);
    EXPECT_EQ(v[0], -1);
}

TEST(KeyboardScaling, StripsWithoutAVolume)
{
    // Strip 0 at 100 and in use; strip 1 not in use; strip 2 in use without a volume.
    Song s = songWith({100, -1, -1});
    s.MidiData[0].Active = s.MidiData[2].Active = true;
    MixerState m;
    const std::array<int, 16> v = KeyboardScaleStep(s, m, +1);
    EXPECT_EQ(v[0], 101);
    EXPECT_EQ(v[1], 1);   // the slider moves; its handler ignores a strip not in use
    EXPECT_EQ(v[2], -1);  // no volume 1 is sent to a strip that has none
    EXPECT_EQ(v[15], 1);
}

TEST(KeyboardScaling, LeftAndRightSkipStripsNotInUse)
{
    Song s;
    s.MidiData[0].Active = s.MidiData[3].Active = s.MidiData[15].Active = true;
    EXPECT_EQ(NextActiveStrip(s, 3, -1), 0);
    EXPECT_EQ(NextActiveStrip(s, 0, -1), -1);
    EXPECT_EQ(NextActiveStrip(s, 3, +1), 15);
    EXPECT_EQ(NextActiveStrip(s, 15, +1), -1);
}

}  // namespace
