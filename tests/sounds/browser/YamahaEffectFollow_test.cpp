// A Yamaha arranger browser open without a block to use takes the insertion
// block its editor offers through the document's notice: a block set
// through, or given the strip or Off in the part menu, becomes the block to
// use and the effect box is enabled; a part menu pick of another strip, any
// other change of a block, a hidden browser and a browser closed by OK or
// Cancel take nothing. No editor calls the browser.
#include "sounds/browser/YamahaEffectLink.h"

#include "../SoundsTestUtil.h"
#include "effects/BlockController.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"
#include "effects/RecordStripEffects.h"
#include "sounds/browser/StepFixtures.h"

#include <gtest/gtest.h>

namespace vlx {
namespace {

using namespace steptest;

// The codes of the arrangers whose browsers bring voice effects.
constexpr int kS900 = 41, kS910 = 59, kS950 = 70, kS970 = 80, kSX900 = 97, kTyros2 = 31, kTyros3 = 54,
              kTyros4 = 62, kTyros5 = 74, kGenos = 87;

// The block a notice names is the block number the browser's steps use:
// the variation block for block 1 where the row has one, else insertion
// block n for block n, and every such block is one of the song's blocks.
TEST(YamahaEffectFollow, ANoticeNamesTheBlockTheBrowserUses)
{
    for (const int code : {kS900, kS910, kS950, kS970, kSX900, kTyros2, kTyros3, kTyros4, kTyros5, kGenos}) {
        SCOPED_TRACE(code);
        QTemporaryDir dir;
        HeadlessSong h(code);
        ASSERT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
        const EffectModelDescriptor* d = EffectDescriptor(code);
        ASSERT_TRUE(d && d->Row);
        RecordStripEffects fx(h.doc, h.EffectRecords.of(d->Row->Id), *d, nullptr);
        const YamahaArrangerDesc& row = *yamahaArrangerSetDesc(code)->Arranger;
        NoBrowserOutput out;
        VoiceEffectSteps steps(row.VoiceEffects, row.SixteenParams, h.doc, &fx, out, {});
        ASSERT_TRUE(row.VoiceEffects.Present);
        for (int b = row.VoiceEffects.FirstBlock; b <= row.VoiceEffects.LastBlock; ++b) {
            SCOPED_TRACE(b);
            const int dsp = steps.dspOf(b);
            ASSERT_GE(dsp, 0);
            EXPECT_TRUE(fx.hasBlock(dsp));
            const EffectBlockId kind = dsp == 0 ? EffectBlockId::Variation : EffectBlockId::Insertion;
            // Every code of the model's row names the same blocks.
            for (const int c : d->Row->Codes) EXPECT_EQ(fx.blockOfNotice({c, kind, dsp == 0 ? 0 : b}), dsp) << c;
        }
        const int beyond = row.VoiceEffects.LastBlock + 1;
        EXPECT_EQ(fx.blockOfNotice({code, EffectBlockId::Insertion, beyond}), -1);
        EXPECT_EQ(fx.blockOfNotice({code, EffectBlockId::Chorus}), -1);
        EXPECT_EQ(fx.blockOfNotice({code, EffectBlockId::MasterEq}), -1);
        // The same block of another model is not these blocks.
        const int other = code == kTyros5 ? kTyros4 : kTyros5;
        EXPECT_EQ(fx.blockOfNotice({other, EffectBlockId::Insertion, 2}), -1);
    }
}

// A browser over the song's real blocks of a model (a PSR-S970 unless
// named: variation and insertion blocks 2 to 4), opened for strip 2 while
// the variation and every insertion block serve strip 1, so that it has no
// block to use.
struct FollowRig {
    int code;
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d = nullptr;
    NoBrowserOutput out;
    std::unique_ptr<GroupedSet> set;
    std::unique_ptr<GroupedBrowser> b;
    std::unique_ptr<YamahaEffectLink> link;

    explicit FollowRig(int model = kS970) : code(model), h(model)
    {
        EXPECT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
        d = EffectDescriptor(code);
        for (int dsp = firstInsertion(); dsp <= lastInsertion(); ++dsp) block(dsp).SetDSPPartNumber(0);
        h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, EffectBlockId::Variation).SetDSPPartNumber(0);
        QStringList m;
        set = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), dir.path() + "/", false, {}, m);
        b = std::make_unique<GroupedBrowser>(*set, h.doc, out);
        YamahaEffectEnv env;
        env.AutoSysex = env.DspsEnabled = [] { return true; };
        env.MakeEffects = [this](IEffectOutput& o) -> std::unique_ptr<IStripEffects> {
            return std::make_unique<RecordStripEffects>(h.doc, h.EffectRecords.of(d->Row->Id), *d, &o);
        };
        link = std::make_unique<YamahaEffectLink>(*b, h.doc, out, env);
    }
    // The block's one controller, as its editor uses it.
    BlockController& block(int dsp)
    {
        return h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, EffectBlockId::Insertion, dsp);
    }
    void open()
    {
        OpenRequest r;
        r.Strip = 1;
        r.ChannelLabel = 2;
        link->open(r);
    }
    // The insertion blocks the browser loads voices into.
    const ArrangerVoiceEffects& voiceEffects() const { return yamahaArrangerSetDesc(code)->Arranger->VoiceEffects; }
    int firstInsertion() const
    {
        const ArrangerVoiceEffects& v = voiceEffects();
        return v.VariationNoEffect >= 0 ? std::max(2, v.FirstBlock) : v.FirstBlock;
    }
    int lastInsertion() const { return voiceEffects().LastBlock; }
    int toUse() const { return b->Yamaha->Opening.DspxIndexToUse; }
    bool boxEnabled() const { return b->Yamaha->WithDsp.Enabled; }
};

TEST(YamahaEffectFollow, AnInsertionBlockSetThroughOrGivenTheStripOrOffBecomesTheBlockToUse)
{
    struct Case {
        const char* name;
        std::function<void(BlockController&)> edit;
        int follows;  // the block to use after the edit of block 3
    };
    const Case cases[] = {
        {"the part menu: the browser's strip", [](BlockController& c) { c.SetPartItem(1); }, 3},
        {"the part menu: Off", [](BlockController& c) { c.SetPartItem(BlockController::kItemOff); }, 3},
        {"the part menu: another strip", [](BlockController& c) { c.SetPartItem(5); }, 0},
        {"the part menu: Mic", [](BlockController& c) { c.SetPartItem(BlockController::kItemMic); }, 0},
        // Through frees the block whatever part it serves.
        {"Through on a block of another strip", [](BlockController& c) { c.Thru(); }, 3},
        // Only the two menu commands offer the block: the part written by
        // itself (as a browser releasing a block writes it), a type, or a
        // pick while a song is being shown take nothing.
        {"the part written Off", [](BlockController& c) { c.SetDSPPartNumber(BlockController::kPartOff); }, 0},
        {"a type of a block gone Off",
         [](BlockController& c) {
             c.SetDSPPartNumber(BlockController::kPartOff);
             c.ChooseType(5);
         },
         0},
        {"the part menu while a song is shown",
         [](BlockController& c) {
             c.SettingValues = true;
             c.SetPartItem(BlockController::kItemOff);
             c.SettingValues = false;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowRig rig;
        rig.open();
        ASSERT_EQ(rig.toUse(), 0);
        ASSERT_FALSE(rig.boxEnabled());
        int followed = 0;
        rig.link->Followed = [&followed] { ++followed; };
        c.edit(rig.block(3));
        EXPECT_EQ(rig.toUse(), c.follows);
        EXPECT_EQ(rig.boxEnabled(), c.follows != 0);
        EXPECT_EQ(followed, c.follows != 0 ? 1 : 0);
        // Once the strip has its block, another block taking it changes nothing.
        rig.block(4).SetPartItem(1);
        EXPECT_EQ(rig.toUse(), c.follows != 0 ? 3 : 4);
    }
}

// Every model's insertion editor offers its block the same way: Through of
// the last block (serving another strip) binds it, a part pick of another
// strip on the first block does not.
TEST(YamahaEffectFollow, EveryModelsInsertionEditorOffersItsBlock)
{
    for (const int code : {kS900, kS910, kS950, kS970, kSX900, kTyros2, kTyros3, kTyros4, kTyros5, kGenos}) {
        SCOPED_TRACE(code);
        FollowRig rig(code);
        rig.open();
        ASSERT_EQ(rig.toUse(), 0);
        const int first = rig.firstInsertion(), last = rig.lastInsertion();
        ASSERT_LT(first, last);
        rig.block(first).SetPartItem(5);
        EXPECT_EQ(rig.toUse(), 0);
        rig.block(last).Thru();
        EXPECT_EQ(rig.toUse(), last);
        EXPECT_TRUE(rig.boxEnabled());
    }
}

TEST(YamahaEffectFollow, AHiddenOrClosedBrowserFollowsNothing)
{
    {
        SCOPED_TRACE("hidden, then shown again");
        FollowRig rig;
        rig.open();
        bool shown = false;
        rig.link->Shown = [&shown] { return shown; };
        rig.block(4).SetPartItem(BlockController::kItemOff);
        EXPECT_EQ(rig.toUse(), 0);
        EXPECT_FALSE(rig.boxEnabled());
        // On screen again: the next change of that block (Thru) is heard.
        shown = true;
        rig.block(4).Thru();
        EXPECT_EQ(rig.toUse(), 4);
        EXPECT_TRUE(rig.boxEnabled());
    }
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "after OK" : "after Cancel");
        FollowRig rig;
        rig.open();
        if (ok) rig.link->ok(false);
        else rig.link->cancel();
        rig.block(3).SetPartItem(1);
        EXPECT_EQ(rig.toUse(), 0);
        // The next opening finds the block serving the strip itself.
        rig.open();
        EXPECT_EQ(rig.toUse(), 3);
    }
}

}  // namespace
}  // namespace vlx
