// Velocity offsets and the velocity editor's range rescale.
#include "mixer/MixerTestUtil.h"
#include "mixer/VelocityEdit.h"

#include <gtest/gtest.h>

using namespace mixertest;

namespace {

// Covers the two ways a strip's velocities are changed: an offset limited to -127..127, and a
// rescale of the notes from their loaded minimum and maximum to a new range. The offset test
// steps, sets and parses text. The range tests build on RangeRig, which enters the loaded range
// that SetVelocityRange works from, then compare the note events. The last test checks where the
// panel draws its marks for that range.
TEST(VelocityOffset, StepsAndTypedValuesStayWithinTheRange)
{
    Rig rig;
    EXPECT_EQ(StepVelocityOffset(*rig.ctx, 3, -1), -1);
    EXPECT_EQ(SetVelocityOffset(*rig.ctx, 3, 127), 127);
    EXPECT_EQ(StepVelocityOffset(*rig.ctx, 3, +1), 127);
    EXPECT_EQ(SetVelocityOffset(*rig.ctx, 3, -127), -127);
    EXPECT_EQ(StepVelocityOffset(*rig.ctx, 3, -1), -127);
    EXPECT_EQ(rig.rt(3).Velocity, -127);

    // Accepting a text while it is typed and reading its value are separate checks. "-" is
    // accepted as the start of a number but stores 0, "+4" is refused yet reads as 4, and twenty
    // digits end at the limit instead of overflowing.
    struct {
        const char* text;
        bool acceptable;
        int stored;
    } const texts[] = {
        {"12", true, 12},       {"12a", false, 0},     {"-", true, 0},       {"", true, 0},
        {"-5", true, -5},       {"300", true, 127},    {"-300", true, -127}, {"99999999999999999999", true, 127},
        {"-99999999999999999999", true, -127},         {"1-2", true, 0},     {"+4", false, 4},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(VelocityTextAcceptable(QString::fromLatin1(t.text)), t.acceptable) << t.text;
        EXPECT_EQ(VelocityOffsetFromText(QString::fromLatin1(t.text)), t.stored) << t.text;
    }
    EXPECT_EQ(VelocityOffsetFromEntry("7", 3), 7);
    // An unreadable entry falls back to the current offset passed in, where VelocityOffsetFromText
    // gives 0.
    EXPECT_EQ(VelocityOffsetFromEntry("x", 3), 3);
}

// The list must not be empty: its first element and its minimum and maximum are read without a
// check.
struct RangeRig : Rig {
    std::vector<PtrMidiEvent> notes;
    PtrMidiEvent inTrack0 = nullptr;
    RangeRig(std::initializer_list<int> velocities)
    {
        load({2});
        int tick = 100;
        for (int v : velocities) {
            notes.push_back(addChannel(song(), 1, 0x92, 60, v, tick));
            tick += 100;
        }
        inTrack0 = addChannel(song(), 0, 0x92, 64, velocities.begin()[0], 50);
        finish();
        // The loaded range is entered by hand. Org and New start out equal, which means no rescale
        // has been made yet.
        TNotesVelocity& nv = ctx->mixer.NotesVelocities[2];
        nv.NoteCount = int(velocities.size());
        nv.OrgMin = nv.NewMin = *std::min_element(velocities.begin(), velocities.end());
        nv.OrgMax = nv.NewMax = *std::max_element(velocities.begin(), velocities.end());
        nv.OrgRange = nv.NewRange = nv.OrgMax - nv.OrgMin;
    }
};

TEST(VelocityRange, RescalesFromTheLoadedVelocities)
{
    RangeRig rig({40, 70, 100});
    ASSERT_TRUE(SetVelocityRange(*rig.ctx, 2, 60, 90));
    EXPECT_EQ(rig.notes[0]->Value[1], 60);
    // 70 lies 30 above the old minimum, in a range of 60. The new range is 30 wide, so it becomes
    // 60 + 30 x 30 / 60 = 75.
    EXPECT_EQ(rig.notes[1]->Value[1], 75);
    EXPECT_EQ(rig.notes[2]->Value[1], 90);
    EXPECT_TRUE(rig.ctx->AutoBackupChanged);
    // Only tracks 1 onward: channel 2's note in track 0 stays.
    EXPECT_EQ(rig.inTrack0->Value[1], 40);
    // Back to the loaded range restores every velocity exactly.
    ASSERT_TRUE(SetVelocityRange(*rig.ctx, 2, 40, 100));
    EXPECT_EQ(rig.notes[0]->Value[1], 40);
    EXPECT_EQ(rig.notes[1]->Value[1], 70);
    EXPECT_EQ(rig.notes[2]->Value[1], 100);
    // The same range again rewrites nothing.
    EXPECT_FALSE(SetVelocityRange(*rig.ctx, 2, 40, 100));
}

TEST(VelocityRange, OneVelocityGivesRandomValuesWithinTheRange)
{
    RangeRig rig({64, 64, 64});
    int calls = 0;
    // Equal velocities have a range of 0 and cannot be scaled in proportion, so each note takes
    // the new minimum plus a drawn number. The draws here are 0, 4 and 8. The first note getting
    // 20 also shows that the note in track 0 uses up no draw.
    ASSERT_TRUE(SetVelocityRange(*rig.ctx, 2, 20, 30, [&calls](int range) {
        EXPECT_EQ(range, 10);
        return (calls++ * 4) % range;
    }));
    EXPECT_EQ(rig.notes[0]->Value[1], 20);
    EXPECT_EQ(rig.notes[1]->Value[1], 24);
    EXPECT_EQ(rig.notes[2]->Value[1], 28);
    // The loaded velocity stays in ValueOrg, so a later rescale can still start from it.
    for (PtrMidiEvent e : rig.notes) EXPECT_EQ(e->ValueOrg[1], 64);
}

TEST(VelocityRange, StripWithoutNotesOrWithoutSongChangesNoEvent)
{
    RangeRig rig({50});
    EXPECT_FALSE(SetVelocityRange(*rig.ctx, 5, 10, 20));
    rig.song().MidiFileLoaded = false;
    EXPECT_FALSE(SetVelocityRange(*rig.ctx, 2, 10, 20));
    // 50 lies outside 10..20, so a rewrite by either refused call would show here.
    EXPECT_EQ(rig.notes[0]->Value[1], 50);
}

TEST(VelocityRange, PanelMarks)
{
    Rig rig;
    TNotesVelocity& nv = rig.ctx->mixer.NotesVelocities[0];
    nv.OrgMin = 40;
    nv.OrgMax = 100;
    nv.MeanVelocity = 70;
    const TVelocityMarks m = VelocityMarks(*rig.ctx, 0);
    // 40 x 2.03 = 81.2, cut to 81, plus 40 gives 121. The mean works the same way: 142 + 40 = 182.
    // The maximum's 252 is 202 + 50, so its mark has a different offset.
    EXPECT_EQ(m.MinX, 121);
    EXPECT_EQ(m.MaxX, 252);  // 100 x 2.03 lies just below 203
    EXPECT_EQ(m.MeanX, 182);
    EXPECT_TRUE(m.MeanVisible);
    nv.OrgMax = 42;
    EXPECT_FALSE(VelocityMarks(*rig.ctx, 0).MeanVisible);
}

}  // namespace
