// Old Voice, Cancel and OK of the Yamaha arranger browsers against the block
// fixture and a fake clock: which blocks are cleared and restored by the
// flags, in what order and spacing, what the controllers and part EQ get
// back, and what OK labels.
#include "sounds/browser/YamahaRestore.h"

#include "sounds/GroupedSet.h"
#include "sounds/browser/StepFixtures.h"

#include <gtest/gtest.h>

namespace vlx {
namespace {

using namespace steptest;

// Drives the restore and OK code of one arranger model against recorded blocks, outputs and time,
// then compares logs. A test builds a rig for a model code, sets up blocks, takes the opening,
// usually changes the strip as clicks would, and calls run or confirm. Block and part EQ changes
// land in the Writes log during the call, while messages to the device land in Sent with their
// time, so tests let the clock run before they read Sent. The logs are compared as whole lists, so
// order, spacing and extra entries count as much as values.
const YamahaArrangerDesc& restoreArrangerRow(int code)
{
    const GroupedSetDesc* d = yamahaArrangerSetDesc(code);
    EXPECT_NE(d, nullptr) << code;
    return *d->Arranger;
}

// Members are built in declaration order and the order matters: the queue takes the clock, the
// blocks take log and queue, and the restore comes last because it is handed the document, blocks,
// output, pacer and hooks. The directory comes first, so it outlives the song opened from it.
struct RestoreRig {
    QTemporaryDir dir;
    const YamahaArrangerDesc& row;
    HeadlessSong h;
    HandClock clock;
    VoiceLog log;
    StepQueue q{&clock};
    VoiceBlocks fx;
    VoiceOutput out;
    // Index of the strip the mixer shows as active. With -1, or another strip than the restored
    // one, controllers go straight to the output; when it equals the restored strip they go
    // through the sliders.
    int active = -1;
    bool partEqWindow = true;  // the model's part EQ window was made
    // Slider position by controller number for the active strip; a controller without an entry
    // reads as -1.
    std::map<int, int> shown;
    std::vector<std::string> hooks;  // kit and list editor calls
    YamahaRestore restore;

    explicit RestoreRig(int code)
        : row(restoreArrangerRow(code)), h(code), fx(log, q, row.VoiceEffects.VariationNoEffect), out(log),
          restore(row.VoiceEffects, row.SixteenParams, h.doc, &fx, out, q.pacer(), restoreHooks())
    {
        log.Clock = &clock;
        // A pointer, not a copy, so a test can set the active strip after the rig is built and the
        // blocks see it.
        fx.Active = &active;
        EXPECT_TRUE(h.open(twoStripSong(dir))) << h.Loaded.Message.toStdString();
    }
    // The callbacks capture this and read the rig when they are called, so tests may change
    // active, shown or partEqWindow after construction.
    YamahaRestoreHooks restoreHooks()
    {
        YamahaRestoreHooks k;
        k.Active.ActiveStrip = [this] { return active; };
        k.Active.Shown = [this](int c) { return shown.count(c) ? shown[c] : -1; };
        // The mixer's controller edit: the slider, the strip's event and value.
        k.Active.Edit = [this](int c, int v) {
            shown[c] = v;
            TCtrlEntry& e = h.song.MidiData[size_t(active)].CtrlArray[size_t(c)];
            e.CtrlValue = uint8_t(v);
            // The value cached for the strip is set in any case, the event's byte only if the
            // strip has an event for that controller.
            if (e.CtrlEvent) e.CtrlEvent->Value[1] = uint8_t(v);
            log.sent("edit " + std::to_string(c) + "=" + std::to_string(v));
        };
        k.Active.PartEqWindow = [this] { return partEqWindow; };
        k.PatchName = [] { return QStringLiteral("Piano"); };
        k.KitRestored = [this](int ch, int msb, int lsb, int p) {
            hooks.push_back("kit " + std::to_string(ch) + " " + std::to_string(msb) + " " + std::to_string(lsb) + " " +
                            std::to_string(p));
        };
        k.ListEditorRefresh = [this] { hooks.push_back("list"); };
        // Logged among the sent messages, so a test can check that the preview follows the program
        // change.
        k.Preview = [this] { log.sent("preview"); };
        return k;
    }
    // Puts a block in place directly, without a log entry. The part is a zero-based strip, so 1 is
    // labelled "Ch 2"; 127 is Off and 128 is System.
    void block(int dsp, int type, int part) { fx.Blocks[dsp] = {type, part, QString(), {}}; }
    // The opening of strip `strip` as it stands, the part EQ 20/60/40/70.
    YamahaRestoreOpening opening(int strip)
    {
        // Must precede the snapshot, which gets these values through the blocks passed to it.
        // Block, effect and parameters of the opening keep their defaults unless the test fills
        // them in.
        fx.Eq[strip] = {20, 60, 40, 70};
        YamahaRestoreOpening o;
        o.Snapshot = StripSnapshot::take(h.song, strip, &fx);
        return o;
    }
    // What the clicks left: another program, other controllers and part EQ.
    void clicked(int strip)
    {
        // Call this after opening(); otherwise the snapshot would hold the clicked values and
        // there would be nothing to restore. Event and cached value are changed together, as both
        // have to come back.
        TMidiChannelData& d = h.song.MidiData[size_t(strip)];
        d.PatchEvent->Value[0] = 9;
        d.Patch = 9;
        for (int c : {71, 72, 73, 74, 91, 93, 94}) {
            d.CtrlArray[size_t(c)].CtrlValue = 64;
            d.CtrlArray[size_t(c)].CtrlEvent->Value[1] = 64;
        }
        fx.Eq[strip] = {16, 64, 47, 64};
        shown = {{71, 64}, {72, 64}, {73, 64}, {74, 64}, {91, 64}, {93, 64}, {94, 64}};
        // Leaves just the writes of the restore itself for the comparison.
        log.Writes.clear();
    }
    // Reads the byte in the song's event, not the cached controller value, to show that the song
    // itself was put back.
    int eventValue(int strip, int c) const
    {
        return h.song.MidiData[size_t(strip)].CtrlArray[size_t(c)].CtrlEvent->Value[1];
    }
};

// With all conditions of the gate open, the flags, the route and the voice decide the outcome in
// these tests.
constexpr VoiceEffectGate kRestoreGate{true, true, true};

std::vector<std::string> restoreList(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }
std::vector<std::string> restoreCat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Another strip's controllers and part EQ back at time 0 (the fixture song's 50s).
std::vector<std::string> otherBack(int ch)
{
    std::vector<std::string> out;
    // All at time 0: a strip that is not active gets its values without the 10 ms steps of the
    // sliders.
    for (int c : {71, 72, 73, 74, 91, 93, 94})
        out.push_back("0:cc" + std::to_string(ch) + " " + std::to_string(c) + "=50");
    for (const char* e : {"0:eq0=20", "0:eq1=60", "0:eq2=40", "0:eq3=70"}) out.push_back(e);
    return out;
}

TEST(YamahaRestore, TheVariationBlockIsClearedThenRestoredWithTheParametersThatWereOn)
{
    RestoreRig rig(41);
    rig.block(0, 7, 1);
    YamahaRestoreOpening o = rig.opening(1);
    // Block numbers in an opening count the variation as 1, which the log calls B0; 3 means
    // insertion block B3, and 0 means none.
    o.Block = 1;
    o.FxIndex = 7;
    // Parameters are indexed from zero, so entry 2 comes back as "p3=20". Entries left off send
    // nothing.
    o.Params[2] = 20;  // only parameter 3 was on
    rig.clicked(1);
    rig.fx.Blocks[0].Type = 5;  // a Panel voice's type
    // In order: variation, insertion, system, controllers. The run takes them by reference and
    // resets those it has dealt with.
    VoiceEffectFlags flags{true, false, false, true};
    // The arguments after the opening are the strip and the block the clicks used; the last one
    // asks for a preview, as Old Voice does and Cancel does not.
    rig.restore.run(o, 1, 1, flags, kRestoreGate, false);
    // Checked before the clock runs: the blocks already hold the final state while their messages
    // still wait in the queue. Clearing to 273 and Off comes before type 7 and part 1.
    EXPECT_EQ(rig.log.Writes, restoreList({"eq 1 20 60 40 70", "B0 type 273", "B0 part 127", "B0 label Off", "B0 type 7",
                                    "B0 part 1", "B0 label Ch 2 - Piano", "B0 p3=20"}));
    EXPECT_EQ(rig.eventValue(1, 71), 50);
    EXPECT_EQ(rig.h.song.MidiData[1].Patch, 5);
    rig.clock.run();
    // Type and part of the clearing take 20 ms each, so type 7 goes out at 40. Then 50 ms follow
    // the type and 50 the part, which puts the parameter at 140. Labels send no message.
    EXPECT_EQ(rig.log.Sent, restoreCat(restoreCat({"0:cc1 0=0", "0:cc1 32=0", "0:pc1 5"}, otherBack(1)), {"0:B0 type 273", "20:B0 part 127", "40:B0 type 7",
                                                               "90:B0 part 1", "140:B0 p3=20"}));
    EXPECT_FALSE(flags.Variation);
    EXPECT_FALSE(flags.Controllers);
    // The list editor is refreshed although no kit was involved.
    EXPECT_EQ(rig.hooks, restoreList({"list"}));
}

TEST(YamahaRestore, InsertionBlocksBackByTheFlags)
{
    struct Case {
        const char* what;
        int openedBlock;  // the block that served the strip at opening (0: none)
        // Decides what happens to a used block that no longer serves the strip: back to Through if
        // set, left alone if not.
        bool clearOnCancel;
        int partNow;      // the part of block 4, the one the clicks used
        std::vector<std::string> writes;
        // The flag stays set only in the last case, where no block was touched.
        bool insertionFlagAfter;
    };
    const Case cases[] = {
        {"used block serving the strip: Through and Off", 0, false, 1,
         {"B4 type 272", "B4 part 127", "B4 label Off"}, false},
        {"the opening block restored after the used one is cleared", 3, false, 1,
         {"B4 type 272", "B4 part 127", "B4 label Off", "B3 type 11", "B3 part 1", "B3 label Ch 2 - Piano", "B3 p10=64"},
         false},
        {"no block at opening, the used one released by a later voice: back to Through", 0, true, 127,
         {"B4 label Off", "B4 thru", "B4 part 127"}, false},
        {"no block at opening and no clear-on-cancel: left", 0, false, 127, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreRig rig(54);
        rig.block(0, 7, 127);
        rig.block(3, 11, 127);
        // Part 1 means block 4 still serves the restored strip and must be cleared; 127 means a
        // later voice already let it go.
        rig.block(4, 5, c.partNow);
        YamahaRestoreOpening o = rig.opening(1);
        o.Block = c.openedBlock;
        // Without a block at opening, -1 marks effect and parameter as absent, so nothing is
        // restored after the clearing.
        o.FxIndex = c.openedBlock ? 11 : -1;
        o.Params[9] = c.openedBlock ? 64 : -1;
        o.ClearOnCancel = c.clearOnCancel;
        rig.clicked(1);
        VoiceEffectFlags flags{false, true, false, true};
        rig.restore.run(o, 1, 4, flags, kRestoreGate, false);
        EXPECT_EQ(rig.log.Writes, restoreCat({"eq 1 20 60 40 70"}, c.writes));
        EXPECT_EQ(flags.Insertion, c.insertionFlagAfter);
    }
}

TEST(YamahaRestore, SpacingOfAnInsertionRestoreAndTheSystemUndo)
{
    RestoreRig rig(80);
    rig.block(0, 42, 128);  // a voice without data put the free variation on System
    rig.block(2, 9, 1);
    YamahaRestoreOpening o = rig.opening(1);
    o.Block = 3;
    o.FxIndex = 11;
    o.Params[0] = 1, o.Params[1] = 2;
    // Block 3 is free and holds another type by now, so the restore has to bring back type 11 as
    // well as the part.
    rig.block(3, 9, 127);
    rig.clicked(1);
    VoiceEffectFlags flags{false, true, true, true};
    rig.restore.run(o, 1, 2, flags, kRestoreGate, false);
    rig.clock.run();
    // The system undo goes first and sends the part before the type, 10 ms apart. Clearing block 2
    // starts at 30, block 3 follows at 70 with 20 ms steps after type and part, and its parameters
    // are 5 ms apart: 110 and 115.
    EXPECT_EQ(rig.log.Sent, restoreCat(restoreCat({"0:cc1 0=0", "0:cc1 32=0", "0:pc1 5"}, otherBack(1)),
                                {"0:B0 part 127", "10:B0 noeffect", "30:B2 type 318", "50:B2 part 127", "70:B3 type 11",
                                 "90:B3 part 1", "110:B3 p1=1", "115:B3 p2=2"}));
    EXPECT_TRUE(flags.System);  // stays until the next opening
}

TEST(YamahaRestore, TheActiveStripThroughItsSlidersAndAStoppedOtherStripKeepsItsValues)
{
    {
        RestoreRig rig(97);
        // The restored strip is the active one, so its controllers return as slider edits instead
        // of plain messages.
        rig.active = 0;
        YamahaRestoreOpening o = rig.opening(0);
        rig.clicked(0);
        // The clicks left 94 as it was: its slider shows it, nothing is sent
        // for it, yet its 10 ms pass before the part EQ as after every slider.
        rig.shown[94] = 50;
        rig.h.song.MidiData[0].CtrlArray[94].CtrlValue = 50;
        rig.h.song.MidiData[0].CtrlArray[94].CtrlEvent->Value[1] = 50;
        VoiceEffectFlags flags{false, false, false, true};  // neutral values without a block
        rig.restore.run(o, 0, 0, flags, kRestoreGate, false);
        rig.clock.run();
        // Seven sliders take 10 ms each, from 0 to 60. The slot of 94 at 60 stays empty, and the
        // part EQ still starts at 70.
        EXPECT_EQ(rig.log.Sent, restoreList({"0:cc0 0=0", "0:cc0 32=0", "0:pc0 5", "0:edit 71=50", "10:edit 72=50", "20:edit 73=50", "30:edit 74=50",
                                      "40:edit 91=50", "50:edit 93=50", "70:eq0=20", "80:eq1=60", "90:eq2=40",
                                      "100:eq3=70"}));
        // The exact put-back: the events hold the snapshot's bytes whatever the sliders did.
        EXPECT_EQ(rig.eventValue(0, 71), 50);
    }
    {
        // Without the part EQ window the sliders give the controllers back
        // and the part EQ is not touched: no message for it.
        RestoreRig rig(80);
        rig.active = 0;
        rig.partEqWindow = false;
        YamahaRestoreOpening o = rig.opening(0);
        rig.clicked(0);
        VoiceEffectFlags flags{false, false, false, true};
        rig.restore.run(o, 0, 0, flags, kRestoreGate, false);
        rig.clock.run();
        // Here 94 stands at 64, so its edit does appear in the slot at 60.
        EXPECT_EQ(rig.log.Sent, restoreList({"0:cc0 0=0", "0:cc0 32=0", "0:pc0 5", "0:edit 71=50", "10:edit 72=50",
                                             "20:edit 73=50", "30:edit 74=50", "40:edit 91=50", "50:edit 93=50",
                                             "60:edit 94=50"}));
        EXPECT_TRUE(rig.log.Writes.empty());
    }
    {
        RestoreRig rig(97);
        // Output and effects are both switched off: values go to Kept and into the song, and the
        // part EQ is still set in the blocks.
        rig.out.Live = false;
        rig.fx.Live = false;
        YamahaRestoreOpening o = rig.opening(1);
        rig.clicked(1);
        VoiceEffectFlags flags{false, false, false, true};
        rig.restore.run(o, 1, 0, flags, kRestoreGate, true);
        rig.clock.run();
        EXPECT_TRUE(rig.log.Sent.empty());  // no preview either: nothing went out live
        EXPECT_EQ(rig.log.Kept, restoreList({"0=0", "32=0", "program=5", "71=50", "72=50", "73=50", "74=50", "91=50", "93=50", "94=50"}));
        EXPECT_EQ(rig.fx.Eq[1], (std::array<int, 4>{20, 60, 40, 70}));
        EXPECT_EQ(rig.eventValue(1, 93), 50);
    }
}

TEST(YamahaRestore, WhatDecidesWhetherTheEffectsComeBack)
{
    struct Case {
        const char* what;
        int route;
        VoiceEffectFlags flags;
        int msbAtOpening;
        bool effectsBack;
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {"the voice equals the opening one but a flag is set", 0, {false, true, false, false}, 0, true, {"list"}},
        {"no flag", 0, {}, 0, false, {"list"}},
        {"another output", 1, {false, true, false, true}, 0, false, {"list"}},
        {"a kit at opening: its editors, then the effects", 0, {false, true, false, true}, 127, true,
         {"kit 1 127 0 5", "list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreRig rig(62);
        rig.block(4, 5, 1);
        rig.out.Route = c.route;
        // Set before the opening is taken, so the snapshot carries it; MSB 127 makes the opening
        // voice a kit, reported as strip, MSB, LSB and program.
        rig.h.song.MidiData[1].CtrlArray[0].CtrlEvent->Value[1] = uint8_t(c.msbAtOpening);
        rig.h.song.MidiData[1].CtrlArray[0].CtrlValue = uint8_t(c.msbAtOpening);
        YamahaRestoreOpening o = rig.opening(1);
        // This test skips clicked(), which otherwise empties the log. The voice therefore equals
        // the opening one, and the first case shows that a flag alone is enough to bring the
        // effects back.
        rig.log.Writes.clear();
        // A copy, because run changes the flags and the table is const.
        VoiceEffectFlags flags = c.flags;
        rig.restore.run(o, 1, 4, flags, kRestoreGate, false);
        // Type 285 written to block 4, which serves the strip, is the sign that the effects part
        // of the restore ran.
        const bool cleared = std::find(rig.log.Writes.begin(), rig.log.Writes.end(), "B4 type 285") != rig.log.Writes.end();
        EXPECT_EQ(cleared, c.effectsBack);
        EXPECT_EQ(rig.hooks, c.hooks);
    }
}

TEST(YamahaRestore, OldVoicePreviewsWhenLive)
{
    RestoreRig rig(74);
    YamahaRestoreOpening o = rig.opening(1);
    rig.clicked(1);
    VoiceEffectFlags flags;
    rig.restore.run(o, 1, 0, flags, kRestoreGate, true);
    rig.clock.run();
    // The clicked controllers and part EQ are not sent back, since no flag is set; bank, program
    // and preview remain.
    EXPECT_EQ(rig.log.Sent, restoreList({"0:cc1 0=0", "0:cc1 32=0", "0:pc1 5", "0:preview"}));
}

TEST(YamahaRestore, OkLabelsEachBlockOnItsOwnFlag)
{
    struct Case {
        const char* what;
        int code;
        int route;
        // Counted as in the opening: 1 is the variation, logged as B0, and 3 is insertion block
        // B3.
        int blockToUse;
        VoiceEffectFlags flags;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"the insertion flag labels the insertion block only", 80, 0, 3, {false, true, false, false},
         {"B3 label Ch 2 - Piano"}},
        {"the variation flag labels the variation", 80, 0, 3, {true, false, false, false}, {"B0 label Ch 2 - Piano"}},
        {"a strip on a second route labels nothing", 80, 1, 3, {true, true, false, false}, {}},
        // The Tyros 2 to 4: the block in use, on the insertion flag alone.
        {"Tyros 4: the variation flag labels nothing", 62, 0, 3, {true, false, false, false}, {}},
        {"Tyros 4: the insertion flag labels the insertion block in use", 62, 0, 3, {true, true, false, false},
         {"B3 label Ch 2 - Piano"}},
        {"Tyros 4: the variation in use, the variation flag: nothing", 62, 0, 1, {true, false, false, false}, {}},
        {"Tyros 4: the variation in use, the insertion flag labels it", 62, 0, 1, {false, true, false, false},
         {"B0 label Ch 2 - Piano"}},
        {"Tyros 3: the variation in use, the insertion flag labels it", 54, 0, 1, {false, true, false, false},
         {"B0 label Ch 2 - Piano"}},
        {"Tyros 5: the variation in use, the variation flag: nothing", 74, 0, 1, {true, false, false, false}, {}},
        {"Tyros 5: the insertion flag labels the insertion block in use", 74, 0, 3, {true, true, false, false},
         {"B3 label Ch 2 - Piano"}},
        {"Tyros 2: the variation flag labels nothing", 31, 0, 3, {true, false, false, false}, {}},
        {"Tyros 2: a second route labels nothing", 31, 1, 1, {false, true, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreRig rig(c.code);
        // Both blocks serve the strip, so a missing label comes from the flags, the route or the
        // block in use, not from a block that belongs to another strip.
        rig.block(0, 5, 1);
        rig.block(3, 5, 1);
        rig.out.Route = c.route;
        rig.restore.confirm(1, c.blockToUse, c.flags, kRestoreGate);
        EXPECT_EQ(rig.log.Writes, c.writes);
    }
}

TEST(YamahaRestore, OkRaisesTheUnsavedFlagForAnotherVoiceAndNeverClearsIt)
{
    RestoreRig rig(41);
    // Taken without blocks, since the comparison needs just bank and program.
    const StripSnapshot opening = StripSnapshot::take(rig.h.song, 1, nullptr);  // 0/0/5
    struct Case {
        bool before;
        int msb, lsb, program;
        bool after;
    };
    // Bank MSB, LSB and program each raise the flag when they alone differ: 0/0/6, 0/112/5 and
    // 8/0/5 against 0/0/5. The same voice returns the flag as it was, so true stays true.
    for (const Case c : {Case{false, 0, 0, 5, false}, Case{true, 0, 0, 5, true}, Case{false, 0, 0, 6, true},
                         Case{false, 0, 112, 5, true}, Case{false, 8, 0, 5, true}})
        EXPECT_EQ(confirmRaisesUnsaved(c.before, opening, c.msb, c.lsb, c.program), c.after)
            << c.before << " " << c.msb << "/" << c.lsb << "/" << c.program;
}

}  // namespace
}  // namespace vlx
