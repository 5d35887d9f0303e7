// The effect link of a Yamaha arranger browser: its opening reads the
// blocks through the song's effects, a block taking the strip while none is
// to use becomes the block to use, and a click's flags reach the opening
// and go down again with Cancel.
#include "sounds/browser/YamahaEffectLink.h"

#include "../SoundsTestUtil.h"
#include "sounds/browser/StepFixtures.h"

#include <gtest/gtest.h>

namespace vlx {
namespace {

using namespace steptest;

struct LinkRig {
    QTemporaryDir dir;
    HeadlessSong h;
    HandClock clock;
    VoiceLog log;
    StepQueue q{&clock};
    VoiceOutput out{log};
    std::unique_ptr<GroupedSet> set;
    std::unique_ptr<GroupedBrowser> b;
    VoiceBlocks* fx = nullptr;  // owned by the link
    std::map<int, VoiceBlocks::Block> blocks;
    std::unique_ptr<YamahaEffectLink> link;

    LinkRig(int code, std::map<int, VoiceBlocks::Block> start) : h(code), blocks(std::move(start))
    {
        log.Clock = &clock;
        EXPECT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
        QStringList m;
        set = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), dir.path() + "/", false, {}, m);
        b = std::make_unique<GroupedBrowser>(*set, h.doc, out);
        YamahaEffectEnv env;
        env.AutoSysex = env.DspsEnabled = [] { return true; };
        const int noEffect = set->desc().Arranger->VoiceEffects.VariationNoEffect;
        env.MakeEffects = [this, noEffect](IEffectOutput&) -> std::unique_ptr<IStripEffects> {
            auto v = std::make_unique<VoiceBlocks>(log, q, noEffect);
            v->Blocks = blocks;
            fx = v.get();
            return v;
        };
        link = std::make_unique<YamahaEffectLink>(*b, h.doc, out, env);
    }
    void open(int strip)
    {
        OpenRequest r;
        r.Strip = strip;
        r.ChannelLabel = strip + 1;
        link->open(r);
    }
    YamahaOpening& opening() { return b->Yamaha->Opening; }
};

VoiceBlocks::Block blockOn(int type, int part)
{
    VoiceBlocks::Block k;
    k.Type = type;
    k.Part = part;
    return k;
}

TEST(YamahaEffectLink, AnOfferedBlockBecomesTheBlockToUse)
{
    // Tyros 3: the variation and the insertion blocks 2 to 7 all serve channel 7.
    std::map<int, VoiceBlocks::Block> all;
    for (const int dsp : {0, 2, 3, 4, 5, 6, 7}) all[dsp] = blockOn(9, 6);
    LinkRig rig(54, all);
    rig.open(1);
    ASSERT_NE(rig.fx, nullptr);
    EXPECT_EQ(rig.opening().DspxIndexToUse, 0);
    EXPECT_FALSE(rig.link->blockOffered(5, 6));   // given another strip
    EXPECT_FALSE(rig.link->blockOffered(5, 64));  // given the microphone
    EXPECT_FALSE(rig.link->blockOffered(0, -1));  // the variation block is never offered
    EXPECT_FALSE(rig.b->Yamaha->WithDsp.Enabled);
    EXPECT_TRUE(rig.link->blockOffered(5, 1));  // given the browser's strip
    EXPECT_EQ(rig.opening().DspxIndexToUse, 5);
    EXPECT_TRUE(rig.b->Yamaha->WithDsp.Enabled);
    EXPECT_FALSE(rig.link->blockOffered(4, -1));  // the strip has its block
    EXPECT_EQ(rig.opening().DspxIndexToUse, 5);
}

TEST(YamahaEffectLink, AClickSetsTheOpeningsFlagsAndCancelTakesThemDown)
{
    // PSR-S970, strip 2 with the free insertion block 2; Panel voice
    // "Voice 0-121-022" carries type row 239.
    LinkRig rig(80, {{0, blockOn(5, 127)}, {2, blockOn(64, 127)}, {3, blockOn(64, 127)}, {4, blockOn(64, 127)}});
    rig.open(1);
    ASSERT_EQ(rig.opening().DspxIndexToUse, 2);
    GroupedBrowser& b = *rig.b;
    b.Yamaha->WithDsp.Checked = true;
    b.SwitchGroup(rig.set->groupIndex(QStringLiteral("panel")));
    b.LB_CategoriesClick(0);
    b.LB_SoundsClick(1);
    EXPECT_EQ(rig.fx->Blocks[2].Type, 239);
    EXPECT_EQ(rig.fx->Blocks[2].Part, 1);
    EXPECT_TRUE(rig.opening().DspxDataChanged);
    EXPECT_TRUE(rig.opening().ControllersChanged);
    EXPECT_FALSE(rig.opening().Dsp1DataChanged);

    // The box unticked: the next click leaves the blocks alone.
    b.Yamaha->WithDsp.Checked = false;
    b.LB_SoundsClick(0);
    EXPECT_EQ(rig.fx->Blocks[2].Type, 239);

    rig.link->cancel();
    rig.clock.run();
    EXPECT_FALSE(rig.opening().DspxDataChanged);
    EXPECT_FALSE(rig.opening().ControllersChanged);
    EXPECT_EQ(rig.fx->Blocks[2].Part, 127);  // the free block is free again
    EXPECT_EQ(b.Patch, b.BackupPatch);
}

}  // namespace
}  // namespace vlx
