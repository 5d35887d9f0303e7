// The variation editor's choices rule an open Yamaha arranger browser's
// "with effects" box through the document's notice: while the browser is
// shown with its GM2 or XG list, a type, "Through" / "No Effect" or part
// choice enables or disables the box; on any other list, hidden or closed,
// the box keeps its state. The choices run on the variation block's one
// controller, as the editor's menus run them; no window is involved.
#include "sounds/browser/YamahaEffectLink.h"

#include "../SoundsTestUtil.h"
#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"
#include "effects/RecordStripEffects.h"
#include "sounds/browser/StepFixtures.h"

#include <gtest/gtest.h>

namespace vlx {
namespace voiceboxtest {
namespace {

using namespace steptest;

constexpr int kS910 = 59, kS970 = 80, kTyros2 = 31, kTyros4 = 62, kGenos = 87;

// A browser of model `code` over the song's real blocks, opened for strip 2.
struct BoxRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d = nullptr;
    NoBrowserOutput out;
    std::unique_ptr<GroupedSet> set;
    std::unique_ptr<GroupedBrowser> b;
    std::unique_ptr<YamahaEffectLink> link;
    int followed = 0;

    explicit BoxRig(int code) : h(code)
    {
        EXPECT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
        d = EffectDescriptor(code);
        QStringList m;
        set = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), dir.path() + "/", false, {}, m);
        b = std::make_unique<GroupedBrowser>(*set, h.doc, out);
        YamahaEffectEnv env;
        env.AutoSysex = env.DspsEnabled = [] { return true; };
        env.MakeEffects = [this](IEffectOutput& o) -> std::unique_ptr<IStripEffects> {
            return std::make_unique<RecordStripEffects>(h.doc, h.EffectRecords.of(d->Row->Id), *d, &o);
        };
        link = std::make_unique<YamahaEffectLink>(*b, h.doc, out, env);
        link->Followed = [this] { ++followed; };
        OpenRequest r;
        r.Strip = 1;
        r.ChannelLabel = 2;
        link->open(r);
    }
    BlockController& variation()
    {
        return h.EffectRecords.of(d->Row->Id).blockController(h.doc, *d, EffectBlockId::Variation, 0);
    }
    // The list shown, as its radio shows it.
    bool show(YamahaGroup kind)
    {
        const int g = b->Yamaha->groupOfKind(kind);
        if (g < 0) return false;
        b->Yamaha->GroupPress(g);
        return b->Yamaha->ShownGroup == g;
    }
    bool& box() { return b->Yamaha->WithDsp.Enabled; }
};

enum class Box { On, Off, Kept };

// The editor's menu choices: a type row, its own "Through" / "No Effect"
// items (apart from the types where the editor sets them apart) and a part item.
void chooseRow(BlockController& c, int row) { ASSERT_TRUE(ChooseMenuRow(c, row)); }
void stepType(BlockController& c, int delta) { ASSERT_TRUE(BlockEditorKeys(c, false).StepType(delta)); }
void chooseApart(BlockController& c, int row)
{
    if (BlockEditorBehaviourOf(c).ThroughNoEffectApart) c.ChooseThroughOrNoEffect(row);
    else chooseRow(c, row);
}

TEST(YamahaVoiceBox, TheVariationEditorsChoicesRuleTheBox)
{
    using C = BlockController;
    struct Case {
        const char* name;
        int code;
        YamahaGroup list;
        std::function<void(C&)> before;  // the block's state before the choice
        std::function<void(C&)> choice;  // the choice watched
        Box box;
    };
    const Case cases[] = {
        {"Genos, XG, part Off: Tempo Cross", kGenos, YamahaGroup::Xg, [](C& c) { c.SetPartItem(C::kItemOff); },
         [](C& c) { chooseRow(c, 42); }, Box::On},
        {"Genos, XG, part Off: another type", kGenos, YamahaGroup::Xg, [](C& c) { c.SetPartItem(C::kItemOff); },
         [](C& c) { chooseRow(c, 41); }, Box::Off},
        {"Genos, XG, on strip 1: Tempo Cross", kGenos, YamahaGroup::Xg, [](C& c) { c.SetPartItem(0); },
         [](C& c) { chooseRow(c, 42); }, Box::Off},
        {"Genos, XG, Tempo Cross with Off: Ch 1", kGenos, YamahaGroup::Xg,
         [](C& c) { c.SetPartItem(C::kItemOff); chooseRow(c, 42); }, [](C& c) { c.SetPartItem(0); }, Box::Off},
        {"Genos, GM2, Delay LCR1 on strip 1: System", kGenos, YamahaGroup::Gm2,
         [](C& c) { c.SetPartItem(0); chooseRow(c, 33); }, [](C& c) { c.SetPartItem(C::kItemSystem); }, Box::On},
        {"Genos, GM2, Tempo Cross: Off", kGenos, YamahaGroup::Gm2, [](C& c) { chooseRow(c, 42); },
         [](C& c) { c.SetPartItem(C::kItemOff); }, Box::Off},
        {"Genos, XG, part Off: No Effect", kGenos, YamahaGroup::Xg, [](C& c) { c.SetPartItem(C::kItemOff); },
         [](C& c) { chooseApart(c, 359); }, Box::On},
        {"Genos, XG, on strip 1: Through", kGenos, YamahaGroup::Xg, [](C& c) { c.SetPartItem(0); },
         [](C& c) { chooseApart(c, 358); }, Box::Off},
        {"Genos, Panel list: Tempo Cross with Off", kGenos, YamahaGroup::Panel,
         [](C& c) { c.SetPartItem(C::kItemOff); }, [](C& c) { chooseRow(c, 42); }, Box::Kept},
        {"Genos, Legacy list: Ch 1", kGenos, YamahaGroup::Legacy, [](C& c) { chooseRow(c, 41); },
         [](C& c) { c.SetPartItem(0); }, Box::Kept},
        {"Tyros 4, XG, No Effect on strip 3: System", kTyros4, YamahaGroup::Xg,
         [](C& c) { c.SetPartItem(2); chooseApart(c, 286); }, [](C& c) { c.SetPartItem(C::kItemSystem); }, Box::On},
        {"Tyros 4, XG, part Off: Tempo Cross", kTyros4, YamahaGroup::Xg, [](C& c) { c.SetPartItem(C::kItemOff); },
         [](C& c) { chooseRow(c, 42); }, Box::On},
        // The models that test the part byte: System keeps strip 3's channel.
        {"Tyros 2, GM2, No Effect on strip 3: System", kTyros2, YamahaGroup::Gm2,
         [](C& c) { c.SetPartItem(2); chooseApart(c, 273); }, [](C& c) { c.SetPartItem(C::kItemSystem); }, Box::Off},
        {"Tyros 2, GM2, Tempo Cross: Off", kTyros2, YamahaGroup::Gm2, [](C& c) { chooseRow(c, 42); },
         [](C& c) { c.SetPartItem(C::kItemOff); }, Box::On},
        {"PSR-S910, XG, System after strip 3: Through", kS910, YamahaGroup::Xg,
         [](C& c) { c.SetPartItem(2); c.SetPartItem(C::kItemSystem); }, [](C& c) { chooseApart(c, 272); }, Box::Off},
        {"PSR-S910, XG, part Off: Through", kS910, YamahaGroup::Xg, [](C& c) { c.SetPartItem(C::kItemOff); },
         [](C& c) { chooseApart(c, 272); }, Box::On},
        // An editor without separate items: "No Effect" is a row of its menu.
        {"PSR-S970, XG, part Off: No Effect", kS970, YamahaGroup::Xg, [](C& c) { c.SetPartItem(C::kItemOff); },
         [](C& c) { chooseRow(c, 319); }, Box::On},
        // Ctrl+Up / Ctrl+Down choose a type as the menu does: onto Tempo
        // Cross, away from it, and onto "Through", which a step takes as a type.
        {"Genos, XG, part Off: step down onto Tempo Cross", kGenos, YamahaGroup::Xg,
         [](C& c) { c.SetPartItem(C::kItemOff); chooseRow(c, 41); }, [](C& c) { stepType(c, 1); }, Box::On},
        {"Genos, XG, part Off: step down from Tempo Cross", kGenos, YamahaGroup::Xg,
         [](C& c) { c.SetPartItem(C::kItemOff); chooseRow(c, 42); }, [](C& c) { stepType(c, 1); }, Box::Off},
        {"Genos, XG, part Off: step onto Through", kGenos, YamahaGroup::Xg,
         [](C& c) { c.SetPartItem(C::kItemOff); chooseRow(c, 357); }, [](C& c) { stepType(c, 1); }, Box::Off},
        {"Genos, GM2, on strip 1: step up onto Tempo Cross", kGenos, YamahaGroup::Gm2,
         [](C& c) { c.SetPartItem(0); chooseRow(c, 43); }, [](C& c) { stepType(c, -1); }, Box::Off},
        {"Genos, Panel list: step onto Tempo Cross", kGenos, YamahaGroup::Panel,
         [](C& c) { c.SetPartItem(C::kItemOff); chooseRow(c, 41); }, [](C& c) { stepType(c, 1); }, Box::Kept},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BoxRig rig(k.code);
        ASSERT_TRUE(rig.show(k.list));
        C& c = rig.variation();
        ASSERT_TRUE(c.hasTrack());
        k.before(c);
        // The box stands against the outcome, so that the choice shows
        // (a kept box stands enabled).
        const bool was = k.box != Box::On;
        rig.box() = was;
        rig.followed = 0;
        k.choice(c);
        EXPECT_EQ(rig.box(), k.box == Box::Kept ? was : k.box == Box::On);
        EXPECT_EQ(rig.followed, k.box == Box::Kept ? 0 : 1);
    }
}

// A browser hidden, closed or of another model keeps its box; only the
// variation editor's menu choices rule it, not the calls the browsers make.
TEST(YamahaVoiceBox, OnlyTheShownBrowserOfTheModelHearsTheEditor)
{
    {
        SCOPED_TRACE("hidden");
        BoxRig rig(kGenos);
        ASSERT_TRUE(rig.show(YamahaGroup::Xg));
        rig.link->Shown = [] { return false; };
        rig.variation().SetPartItem(BlockController::kItemOff);
        rig.box() = false;
        ASSERT_TRUE(ChooseMenuRow(rig.variation(), 42));
        EXPECT_FALSE(rig.box());
    }
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "after OK" : "after Cancel");
        BoxRig rig(kGenos);
        ASSERT_TRUE(rig.show(YamahaGroup::Xg));
        if (ok) rig.link->ok(false);
        else rig.link->cancel();
        rig.variation().SetPartItem(BlockController::kItemOff);
        rig.box() = false;
        ASSERT_TRUE(ChooseMenuRow(rig.variation(), 42));
        EXPECT_FALSE(rig.box());
    }
    {
        SCOPED_TRACE("another model's variation");
        BoxRig rig(kGenos);
        ASSERT_TRUE(rig.show(YamahaGroup::Xg));
        rig.box() = false;
        EXPECT_FALSE(rig.link->voiceEffectsAllowed({kTyros4, EffectBlockId::Variation, 0}, true));
        EXPECT_FALSE(rig.link->voiceEffectsAllowed({kGenos, EffectBlockId::Insertion, 2}, true));
        EXPECT_FALSE(rig.box());
        EXPECT_TRUE(rig.link->voiceEffectsAllowed({kGenos, EffectBlockId::Variation, 0}, true));
        EXPECT_TRUE(rig.box());
    }
    {
        SCOPED_TRACE("the browsers' own calls");
        BoxRig rig(kGenos);
        ASSERT_TRUE(rig.show(YamahaGroup::Xg));
        rig.box() = false;
        BlockController& c = rig.variation();
        c.SetDSPPartNumber(BlockController::kPartOff);
        c.SetDSP(42);
        EXPECT_FALSE(rig.box());
        EXPECT_EQ(rig.followed, 0);
    }
}

}  // namespace
}  // namespace voiceboxtest
}  // namespace vlx
