// The effect half of a voice click on the Yamaha arrangers, against a block
// fixture and a fake clock: what is written at once, what leaves when, what
// is kept for the next start, and which flags Cancel will find.
#include "sounds/browser/VoiceEffectSteps.h"

#include "app/SongIO.h"
#include "effects/IStripEffects.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/StepFixtures.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vlx {
namespace {

using namespace steptest;

const YamahaArrangerDesc& stepRowOf(int code)
{
    const GroupedSetDesc* d = yamahaArrangerSetDesc(code);
    EXPECT_NE(d, nullptr) << code;
    return *d->Arranger;
}

// One strip of one model in a browser with its effect box ticked.
struct VoiceRig {
    QTemporaryDir dir;
    int code;
    const YamahaArrangerDesc& row;
    HeadlessSong h;
    steptest::HandClock clock;
    VoiceLog log;
    steptest::StepQueue q{&clock};
    VoiceBlocks fx;
    VoiceOutput out;
    int active = -1;
    bool partEqWindow = true;  // the model's part EQ window was made
    std::map<int, int> shown;  // the controller panel's sliders of the active strip
    VoiceEffectSteps steps;

    explicit VoiceRig(int c)
        : code(c), row(stepRowOf(c)), h(c), fx(log, q, row.VoiceEffects.VariationNoEffect), out(log),
          steps(row.VoiceEffects, row.SixteenParams, h.doc, &fx, out, q.pacer(), hooks())
    {
        log.Clock = &clock;
        fx.Active = &active;
        EXPECT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
    }
    VoiceEffectHooks hooks()
    {
        VoiceEffectHooks k;
        k.ActiveStrip = [this] { return active; };
        k.Shown = [this](int c) { return shown.count(c) ? shown[c] : -1; };
        k.Edit = [this](int c, int v) {
            shown[c] = v;
            log.sent("edit " + std::to_string(c) + "=" + std::to_string(v));
        };
        k.PartEqWindow = [this] { return partEqWindow; };
        return k;
    }
    void block(int dsp, int type, int part) { fx.Blocks[dsp] = {type, part, QString(), {}}; }
    int eventValue(int strip, int c) const
    {
        const TCtrlEntry& e = h.song.MidiData[size_t(strip)].CtrlArray[size_t(c)];
        return e.CtrlEvent ? e.CtrlEvent->Value[1] : -1;
    }
    int stored(int strip, int c) const { return h.song.MidiData[size_t(strip)].CtrlArray[size_t(c)].CtrlValue; }
};

YamahaVoiceData panelVoice(int type = 5)
{
    YamahaVoiceData v;
    v.Ctrl71 = 10, v.Ctrl72 = 11, v.Ctrl73 = 12, v.Ctrl74 = 13, v.Ctrl91 = 50, v.Ctrl93 = 20;
    v.Type = type;
    v.Params[9] = 70;
    v.BassFreq = 20, v.BassGain = 60, v.TrebleFreq = 40, v.TrebleGain = 70;
    return v;
}

std::vector<std::string> stepStrings(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

// The controller sends of another strip at time t: the voice's values, 94, then the part EQ.
std::vector<std::string> otherStripSends(int t, int ch, std::array<int, 7> cc, std::array<int, 4> eq)
{
    std::vector<std::string> out;
    const int numbers[] = {71, 72, 73, 74, 91, 93, 94};
    for (size_t i = 0; i < 7; ++i)
        out.push_back(std::to_string(t) + ":cc" + std::to_string(ch) + " " + std::to_string(numbers[i]) + "=" +
                      std::to_string(cc[i]));
    for (size_t i = 0; i < 4; ++i) out.push_back(std::to_string(t) + ":eq" + std::to_string(i) + "=" + std::to_string(eq[i]));
    return out;
}

std::vector<std::string> stepJoined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(VoiceEffectSteps, PanelVoiceOnTheVariationOrAnInsertionBlockOfAnotherStrip)
{
    // The models whose block step is type, label, part, parameter 10.
    struct Case {
        int code, block, dsp;
    };
    for (const Case c : {Case{41, 1, 0}, Case{59, 4, 4}, Case{70, 2, 2}, Case{80, 3, 3}, Case{31, 6, 6},
                         Case{54, 7, 7}, Case{62, 1, 0}, Case{74, 5, 5}}) {
        SCOPED_TRACE(c.code);
        VoiceRig rig(c.code);
        rig.block(c.dsp, 0, 127);
        rig.steps.open(1, c.block);
        ASSERT_TRUE(rig.steps.gateOpen({true, true, true}, true));
        rig.steps.applyVoice(panelVoice());
        const std::string b = "B" + std::to_string(c.dsp);
        // Written at once, before any timer ran.
        EXPECT_EQ(rig.log.Writes, std::vector<std::string>({b + " type 5", b + " label Ch 2", b + " part 1", b + " p10=70",
                                                             "eq 1 20 60 40 70"}));
        EXPECT_EQ(rig.eventValue(1, 71), 10);
        EXPECT_EQ(rig.stored(1, 93), 20);
        EXPECT_EQ(rig.eventValue(1, 94), 0);
        EXPECT_EQ(rig.eventValue(0, 71), 50);  // the other strip is untouched
        rig.clock.run();
        EXPECT_EQ(rig.log.Sent, stepJoined({"0:" + b + " type 5", "50:" + b + " part 1", "100:" + b + " p10=70"},
                                       otherStripSends(110, 1, {10, 11, 12, 13, 50, 20, 0}, {20, 60, 40, 70})));
        EXPECT_EQ(rig.steps.flags(), (VoiceEffectFlags{c.dsp == 0, c.dsp != 0, false, true}));
    }
}

// The Tyros 3 and 4 confirm a block on the insertion flag alone: a Legacy
// voice sets it in whichever block it went into, so that OK names the
// variation block after it; a Panel voice there sets the variation flag only.
TEST(VoiceEffectSteps, ALegacyVoiceMarksTheInsertionFlagWhereOkReadsIt)
{
    struct Case {
        int code, block;
        bool legacy;
        VoiceEffectFlags flags;
    };
    const Case cases[] = {
        {62, 1, true, {true, true, false, true}},   {62, 1, false, {true, false, false, true}},
        {54, 1, true, {true, true, false, true}},   {54, 1, false, {true, false, false, true}},
        {62, 3, true, {false, true, false, true}},  {54, 3, false, {false, true, false, true}},
        // A model that confirms each block on its own flag keeps the block's flag.
        {74, 1, true, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " block " + std::to_string(c.block) + (c.legacy ? " legacy" : " panel"));
        VoiceRig rig(c.code);
        const int dsp = c.block == 1 ? 0 : c.block;
        rig.block(dsp, 0, 127);
        rig.steps.open(1, c.block);
        YamahaVoiceData v = panelVoice();
        ASSERT_TRUE(rig.steps.click({true, true, true}, &v, false, false, c.legacy));
        EXPECT_EQ(rig.steps.flags(), c.flags);
    }
}

TEST(VoiceEffectSteps, StoppedTheControllersWaitForTheStartAndThePartEqStaysInTheSong)
{
    VoiceRig rig(80);
    rig.block(2, 0, 127);
    rig.out.Live = false;
    rig.fx.Live = false;
    rig.steps.open(1, 2);
    rig.steps.applyVoice(panelVoice());
    rig.clock.run();
    EXPECT_EQ(rig.log.Sent, stepStrings({"0:B2 type 5", "50:B2 part 1", "100:B2 p10=70"}));
    EXPECT_EQ(rig.log.Kept, stepStrings({"71=10", "72=11", "73=12", "74=13", "91=50", "93=20", "94=0"}));
    EXPECT_EQ(rig.fx.Eq[1], (std::array<int, 4>{20, 60, 40, 70}));
}

TEST(VoiceEffectSteps, TheActiveStripGoesThroughItsSlidersTenMillisecondsApart)
{
    VoiceRig rig(80);
    rig.block(3, 0, 127);
    rig.active = 0;
    rig.shown[72] = 11;  // already shown: its slider sends nothing, the pause stays
    rig.steps.open(0, 3);
    rig.steps.applyVoice(panelVoice());
    EXPECT_EQ(rig.eventValue(0, 71), 50);  // the slider's edit writes when its turn comes
    rig.clock.run();
    EXPECT_EQ(rig.log.Sent, stepStrings({"0:B3 type 5", "50:B3 part 0", "100:B3 p10=70", "110:edit 71=10", "130:edit 73=12",
                                     "140:edit 74=13", "150:edit 91=50", "160:edit 93=20", "170:edit 94=0", "170:eq0=20",
                                     "180:eq1=60", "190:eq2=40", "200:eq3=70"}));
    EXPECT_TRUE(rig.log.Kept.empty());
}

TEST(VoiceEffectSteps, SixteenParametersAndThroughOnTheNewerModels)
{
    struct Case {
        const char* what;
        int code;
        bool kit;
        int type;
        std::array<int, 16> params;
        std::vector<std::string> writes;
    };
    const std::array<int, 16> none{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, 16> some = none;
    some[0] = 1, some[1] = 2, some[9] = 70;  // parameter 3 has no value and is left alone
    std::array<int, 16> tenOnly = none;
    tenOnly[9] = 70;
    const Case cases[] = {
        {"SX900 voice", 97, false, 5, some, {"B2 type 5", "B2 part 1", "B2 p1=1", "B2 p2=2", "B2 p10=70", "B2 label Ch 2"}},
        {"SX900 voice, only parameter 10", 97, false, 5, tenOnly, {"B2 type 5", "B2 part 1", "B2 p10=70", "B2 label Ch 2"}},
        {"SX900 Through voice", 97, false, 358, some, {"B2 type 358", "B2 part 127", "B2 label Ch 2"}},
        {"SX900 kit", 97, true, 5, some, {"B2 type 5", "B2 label Ch 2", "B2 part 1", "B2 p1=1", "B2 p2=2", "B2 p10=70"}},
        {"Genos Through voice", 87, false, 358, some, {"B2 type 358", "B2 part 127", "B2 label Off"}},
        {"Genos Through kit keeps the block", 87, true, 358, tenOnly,
         {"B2 type 358", "B2 label Ch 2", "B2 part 1", "B2 p10=70"}},
        {"Genos kit without parameters", 87, true, 9, none, {"B2 type 9", "B2 label Ch 2", "B2 part 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceRig rig(c.code);
        rig.block(2, 0, 127);
        rig.steps.open(1, 2);
        YamahaVoiceData v = panelVoice(c.type);
        v.Params = c.params;
        rig.steps.applyVoice(v, c.kit);
        std::vector<std::string> writes = c.writes;
        writes.push_back("eq 1 20 60 40 70");
        EXPECT_EQ(rig.log.Writes, writes);
        EXPECT_TRUE(rig.steps.flags().Insertion);
    }
    // The pacing of sixteen parameters: 3 ms after each, then 10 ms.
    VoiceRig rig(87);
    rig.block(2, 0, 127);
    rig.steps.open(1, 2);
    YamahaVoiceData v = panelVoice();
    v.Params = some;
    rig.steps.applyVoice(v);
    rig.clock.run();
    EXPECT_EQ(rig.log.Sent, stepJoined({"0:B2 type 5", "50:B2 part 1", "100:B2 p1=1", "103:B2 p2=2", "106:B2 p10=70"},
                                   otherStripSends(119, 1, {10, 11, 12, 13, 50, 20, 0}, {20, 60, 40, 70})));
}

TEST(VoiceEffectSteps, XgVoiceReleasesTheVariationPutsItOnSystemAndTheNextPanelVoiceUndoesIt)
{
    VoiceRig rig(70);
    rig.block(0, 7, 1);  // the variation serves strip 1
    rig.steps.open(1, 1);
    ASSERT_TRUE(rig.steps.gateOpen({true, true, true}, false));
    rig.steps.applyNeutral();
    EXPECT_EQ(rig.log.Writes, stepStrings({"B0 type 273", "B0 part 127", "B0 label Off", "B0 part 128", "B0 label System",
                                       "B0 type 42", "eq 1 16 64 47 64"}));
    EXPECT_EQ(rig.eventValue(1, 94), 20);
    EXPECT_EQ(rig.eventValue(1, 91), 28);
    rig.clock.run();
    EXPECT_EQ(rig.log.Sent, stepJoined({"0:B0 type 273", "20:B0 part 127", "40:B0 part 128", "60:B0 type 42"},
                                   otherStripSends(80, 1, {64, 64, 64, 64, 28, 0, 20}, {16, 64, 47, 64})));
    EXPECT_EQ(rig.steps.flags(), (VoiceEffectFlags{true, false, true, true}));

    // The next Panel voice: System undone first, then its own block step.
    rig.log.Writes.clear();
    rig.log.Sent.clear();
    rig.steps.applyVoice(panelVoice());
    EXPECT_EQ(rig.log.Writes, stepStrings({"B0 part 127", "B0 label Off", "B0 noeffect", "B0 type 5", "B0 label Ch 2",
                                       "B0 part 1", "B0 p10=70", "eq 1 20 60 40 70"}));
    rig.clock.run();
    EXPECT_EQ(rig.log.Sent, stepJoined({"80:B0 part 127", "90:B0 noeffect", "110:B0 type 5", "160:B0 part 1", "210:B0 p10=70"},
                                   otherStripSends(220, 1, {10, 11, 12, 13, 50, 20, 0}, {20, 60, 40, 70})));
    EXPECT_FALSE(rig.steps.flags().System);
}

TEST(VoiceEffectSteps, VoiceWithoutDataOnAnInsertionBlockAndOnTheActiveStrip)
{
    // Tyros 5: the insertion block serving the strip goes Through and Off; the
    // variation already on System with type 42 only sets the strip's send.
    VoiceRig rig(74);
    rig.block(3, 9, 0);
    rig.block(0, 42, 128);
    rig.active = 0;
    rig.steps.open(0, 3);
    rig.steps.applyNeutral();
    // The part EQ one slider after the other (the fixture's part starts at 0).
    EXPECT_EQ(rig.log.Writes, stepStrings({"B3 type 318", "B3 part 127", "B3 label Off", "eq 0 16 0 0 0", "eq 0 16 64 0 0",
                                       "eq 0 16 64 47 0", "eq 0 16 64 47 64"}));
    rig.clock.run();
    EXPECT_EQ(rig.log.Sent, stepStrings({"0:B3 type 318", "20:B3 part 127", "40:edit 94=20", "50:edit 71=64", "60:edit 72=64",
                                     "70:edit 73=64", "80:edit 74=64", "90:edit 91=28", "100:edit 93=0", "110:eq0=16",
                                     "120:eq1=64", "130:eq2=47", "140:eq3=64"}));
    EXPECT_EQ(rig.steps.flags(), (VoiceEffectFlags{false, true, false, true}));

    // The SX900 has no variation: Through, Off and its own neutral EQ.
    VoiceRig sx(97);
    sx.block(4, 9, 1);
    sx.steps.open(1, 4);
    sx.steps.applyNeutral();
    EXPECT_EQ(sx.log.Writes, stepStrings({"B4 type 358", "B4 part 127", "B4 label Off", "eq 1 12 64 54 64"}));
    // No system effect: the event keeps its value, and the keyboard gets
    // that value, not a send the strip does not show.
    EXPECT_EQ(sx.eventValue(1, 94), 50);
    sx.clock.run();
    std::vector<std::string> sends;
    for (const std::string& m : sx.log.Sent)
        if (m.find(":cc1 94=") != std::string::npos) sends.push_back(m.substr(m.find(':') + 1));
    EXPECT_EQ(sends, stepStrings({"cc1 94=50"}));
    // Kept for the next start where nothing is live, the same.
    VoiceRig kept(97);
    kept.out.Live = false;
    kept.block(4, 9, 1);
    kept.steps.open(1, 4);
    kept.steps.applyNeutral();
    kept.clock.run();
    EXPECT_NE(std::find(kept.log.Kept.begin(), kept.log.Kept.end(), "94=50"), kept.log.Kept.end());
}

TEST(VoiceEffectSteps, ABlockServingAnotherChannelIsLeftAlone)
{
    VoiceRig rig(41);
    rig.block(0, 7, 5);  // the variation serves strip 5
    rig.block(3, 9, 6);
    for (int block : {1, 3}) {
        rig.log.Writes.clear();
        rig.steps.open(1, block);
        rig.steps.applyNeutral();
        EXPECT_EQ(rig.log.Writes, stepStrings({"eq 1 16 64 47 64"})) << block;
        EXPECT_FALSE(rig.steps.flags().Variation || rig.steps.flags().Insertion || rig.steps.flags().System);
    }
}

TEST(VoiceEffectSteps, WithoutABlockToUseAPanelVoiceOnlyUndoesTheSystemSwitch)
{
    VoiceRig rig(59);
    rig.block(0, 7, 127);
    rig.steps.open(1, 0);
    rig.steps.applyNeutral();  // the free variation becomes the system effect
    EXPECT_TRUE(rig.steps.flags().System);
    rig.log.Writes.clear();
    rig.steps.applyVoice(panelVoice());
    EXPECT_EQ(rig.log.Writes, stepStrings({"B0 part 127", "B0 label Off", "B0 noeffect"}));
    EXPECT_FALSE(rig.steps.flags().System);
    EXPECT_EQ(rig.eventValue(1, 71), 64);  // the neutral value stays: the voice brings no controllers
}

TEST(VoiceEffectSteps, TheGate)
{
    struct Case {
        const char* what;
        int code, block, route;
        VoiceEffectGate gate;
        bool withData, open;
    };
    const Case cases[] = {
        {"all set", 41, 1, 0, {true, true, true}, true, true},
        {"box not ticked", 41, 1, 0, {false, true, true}, true, false},
        {"no automatic System Exclusive", 41, 1, 0, {true, false, true}, true, false},
        {"effect editing off", 41, 1, 0, {true, true, false}, true, false},
        {"another output", 41, 1, 1, {true, true, true}, true, false},
        {"PSR-S without a block", 41, 0, 0, {true, true, true}, true, true},
        {"SX900 without a block, voice with data", 97, 0, 0, {true, true, true}, true, false},
        {"SX900 without a block, voice without data", 97, 0, 0, {true, true, true}, false, true},
        {"Genos block 16", 87, 16, 0, {true, true, true}, true, true},
        {"Genos block 17", 87, 17, 0, {true, true, true}, true, false},
    };
    for (const Case& c : cases) {
        VoiceRig rig(c.code);
        rig.out.Route = c.route;
        rig.steps.open(1, c.block);
        EXPECT_EQ(rig.steps.gateOpen(c.gate, c.withData), c.open) << c.what;
    }
}

TEST(VoiceEffectSteps, ASecondClickQueuesBehindTheFirst)
{
    VoiceRig rig(80);
    rig.block(2, 0, 127);
    rig.steps.open(1, 2);
    rig.steps.applyVoice(panelVoice(5));
    rig.clock.Now = 30;  // the second click comes while the first still waits
    rig.steps.applyVoice(panelVoice(6));
    rig.clock.run();
    const auto first = stepJoined({"0:B2 type 5", "50:B2 part 1", "100:B2 p10=70"},
                              otherStripSends(110, 1, {10, 11, 12, 13, 50, 20, 0}, {20, 60, 40, 70}));
    // Its type, part and sends after the first click's last one; the parameter
    // shows the value already and sends nothing, its pause stays.
    const auto second = stepJoined({"110:B2 type 6", "160:B2 part 1"},
                               otherStripSends(220, 1, {10, 11, 12, 13, 50, 20, 0}, {20, 60, 40, 70}));
    EXPECT_EQ(rig.log.Sent, stepJoined(first, second));
}

TEST(VoiceEffectSteps, WithoutABlockTheBrowserTakesTheInsertionBlockOfferedForTheStrip)
{
    VoiceRig rig(54);
    rig.block(0, 7, 127);
    rig.block(3, 9, 127);
    rig.block(4, 9, 6);
    rig.block(5, 9, 6);
    rig.block(6, 9, 6);
    rig.steps.open(1, 0);
    EXPECT_FALSE(rig.steps.takeOffer(1, -1));   // the variation block is not taken
    EXPECT_FALSE(rig.steps.takeOffer(4, 6));    // given another strip
    EXPECT_FALSE(rig.steps.takeOffer(8, -1));   // not a block of the model
    EXPECT_TRUE(rig.steps.takeOffer(5, 1));     // given this strip
    EXPECT_EQ(rig.steps.blockToUse(), 5);
    EXPECT_FALSE(rig.steps.takeOffer(3, 127));  // it has one now
    // Through and Off are offers whatever part the block serves now.
    for (const int part : {-1, 127}) {
        rig.steps.open(1, 0);
        EXPECT_TRUE(rig.steps.takeOffer(6, part)) << part;
        EXPECT_EQ(rig.steps.blockToUse(), 6);
    }
}

TEST(VoiceEffectSteps, TheRowsOfTheTenModels)
{
    struct Case {
        int code, noEffect, thru, last;
        bool gate;
        std::array<int, 4> neutral;
        bool releases;
        const char* released;
    };
    const Case cases[] = {
        {41, 273, 272, 4, false, {16, 64, 47, 64}, false, ""}, {59, 273, 272, 4, false, {16, 64, 47, 64}, false, ""},
        {70, 273, 272, 4, false, {16, 64, 47, 64}, false, ""}, {80, 319, 318, 4, false, {16, 64, 47, 64}, false, ""},
        {97, -1, 358, 6, true, {12, 64, 54, 64}, true, ""},     {31, 273, 272, 6, false, {16, 64, 47, 64}, false, ""},
        {54, 273, 272, 7, false, {16, 64, 47, 64}, false, ""}, {62, 286, 285, 7, false, {16, 64, 47, 64}, false, ""},
        {74, 319, 318, 7, false, {16, 64, 47, 64}, false, ""}, {87, -1, 358, 16, true, {12, 64, 54, 64}, true, "Off"},
    };
    for (const Case& c : cases) {
        const ArrangerVoiceEffects& v = stepRowOf(c.code).VoiceEffects;
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(v.Present);
        EXPECT_EQ(v.VariationNoEffect, c.noEffect);
        EXPECT_EQ(v.SystemType, 42);
        EXPECT_EQ(v.Thru, c.thru);
        EXPECT_EQ(v.FirstBlock, 1);
        EXPECT_EQ(v.LastBlock, c.last);
        EXPECT_EQ(v.BlockGate, c.gate);
        EXPECT_EQ(v.Neutral, c.neutral);
        EXPECT_EQ(v.ThruReleases, c.releases);
        EXPECT_EQ(v.ReleasedLabel, QString::fromLatin1(c.released));
        EXPECT_EQ(v.LabelLast, c.gate);
    }
}

TEST(VoiceEffectSteps, ABadEffectLineIsRefused)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("rows.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[X]\ncode = 41\nclass = X\ncaption = X | X\nsubkey = X\nvoicefx = thru 272 | blocks 4-1\n");
    f.close();
    QString error;
    EXPECT_TRUE(readYamahaArrangerRows(f.fileName(), &error).empty());
    EXPECT_TRUE(error.contains(QStringLiteral("voicefx thru 272 | blocks 4-1"))) << error.toStdString();
}

}  // namespace
}  // namespace vlx
