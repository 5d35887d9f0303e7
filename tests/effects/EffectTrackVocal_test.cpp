// The default effect tracks of the PSR-S970 and PSR-SX900, checked against
// event lists written out here from the models' published layout (not from
// the data file the program reads): with and without the master EQ, the
// record links, the load copies and switch events outside the track.
#include "effects/EffectTrack.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

// One expected event of the track. In these lists a length of 0 marks a template that is present
// with its bytes but inactive; only the first event and the reset have a length above 0.
struct VocalExpected {
    int32_t tick;
    QByteArray hex;   // Meta as upper-case hex
    int32_t length;
};

// Always two digits with a leading zero, so 10 gives "0A". Upper case matters, because the lists
// are compared as text with toHex().toUpper().
QByteArray vtHex(int v) { return QString::asprintf("%02X", v).toLatin1(); }

// The whole default track of a model with `blocks` insertion blocks, by hand.
std::vector<VocalExpected> vocalHandTrack(int blocks, bool masterEq, bool upperEq, int32_t end)
{
    // The first event and the reset have fixed ticks and lengths of their own, so they are added
    // directly and not through the counter below.
    std::vector<VocalExpected> x;
    x.push_back({0, "00", 1});
    x.push_back({50, "43104C00007E00F7", 8});
    int32_t tick = 100;
    // Each call takes the next even tick from 100 on, so the order of the calls is the layout. A
    // row added or removed moves everything after it by 2 ticks, including the ticks written out
    // in the tests below.
    auto t = [&](const QByteArray& hex) {
        x.push_back({tick, hex, 0});
        tick += 2;
    };
    // Sixteen part rows fill ticks 100 to 130, which puts the next template at 132.
    for (int p = 0; p < 16; ++p) t("43104C08" + vtHex(p) + "0700F7");
    t("43104C0201000100F7");
    for (int a = 0x02; a <= 0x0B; ++a) t("43104C0201" + vtHex(a) + "00F7");
    for (int a = 0x10; a <= 0x15; ++a) t("43104C0201" + vtHex(a) + "00F7");
    t("43104C02010C40F7");
    t("43104C02010D40F7");
    t("43104C0201204100F7");
    for (int a = 0x22; a <= 0x2B; ++a) t("43104C0201" + vtHex(a) + "00F7");
    for (int a = 0x30; a <= 0x35; ++a) t("43104C0201" + vtHex(a) + "00F7");
    t("43104C02012C40F7");
    t("43104C02012D40F7");
    t("43104C02012E00F7");
    t("43104C0201400500F7");
    // These messages carry two data bytes each, so the address steps by 2: 42, 44 and so on to 54,
    // ten templates in all.
    for (int a = 0x42; a <= 0x54; a += 2) t("43104C0201" + vtHex(a) + "0000F7");
    for (int a = 0x70; a <= 0x75; ++a) t("43104C0201" + vtHex(a) + "00F7");
    for (const char* s : {"5640", "5740", "5800", "5900", "5A00", "5B7F", "5C40", "5D40", "5E40", "5F40", "6040"})
        t(QByteArray("43104C0201") + s + "F7");
    // One block is 1 + 10 + 6 + 6 = 23 templates, or 46 ticks. Block m therefore starts at 266 +
    // 46 * m, and what follows the blocks starts at 404 with three of them and at 542 with six.
    for (int m = 0; m < blocks; ++m) {
        const QByteArray head = "43104C03" + vtHex(m);
        t(head + "004000F7");
        for (int a = 0x02; a <= 0x0B; ++a) t(head + vtHex(a) + "00F7");
        for (int a = 0x20; a <= 0x25; ++a) t(head + vtHex(a) + "00F7");
        for (const char* s : {"0C7F", "0D40", "0E40", "0F40", "1040", "1140"}) t(head + s + "F7");
    }
    // Vocal harmony.
    t("43104C0400000C00F7");
    // With the type row before it, this section has 1 + 10 + 1 + 1 + 8 + 38 = 59 templates, the
    // number of vocal harmony load copies that a later test counts.
    for (int a = 0x02; a <= 0x0B; ++a) t("43104C0400" + vtHex(a) + "00F7");
    t("43104C04000C00F7");
    // The one template that does not begin with 43 10 4C. It takes its tick from the same counter
    // as its neighbours.
    t("43730111005010" "00F7");
    for (int a = 0x14; a <= 0x1B; ++a) t("43104C0400" + vtHex(a) + "00F7");
    for (int a = 0x20; a <= 0x45; ++a) t("43104C0400" + vtHex(a) + "00F7");
    // Microphone sends, vocal effect.
    t("43104C10001200F7");
    t("43104C1000130AF7");
    t("43104C0400601500F7");
    const char* ve[] = {"000A", "0050", "000A", "004E", "0040", "0000", "0000", "000A", "0000", "0000"};
    // Two data bytes per message again, so entry k goes to address 62 + 2 * k: entry 3 is 004E at
    // address 68.
    for (int k = 0; k < 10; ++k) t("43104C0400" + vtHex(0x62 + 2 * k) + ve[k] + "F7");
    t("43104C04007601F7");
    t("43104C04007764F7");
    const char* ve2[] = {"00", "00", "1C", "40", "2E", "40"};
    for (int k = 0; k < 6; ++k) t("43104C0400" + vtHex(0x7A + k) + ve2[k] + "F7");
    // The part number is the outer loop, so the four rows of a part stay together and a part takes
    // 8 ticks. With three blocks the first part starts at 564 and part 10 at 564 + 80 = 644.
    for (int p = 0; p < 16; ++p)
        for (const char* s : {"760C", "7240", "7736", "7340"}) t("43104C08" + vtHex(p) + s + "F7");
    // The master EQ comes last, so leaving it out shortens the track without moving another
    // template.
    if (masterEq) {
        const struct {
            int a;
            int v;
        } eq[] = {{0x00, 0x00}, {0x01, 0x40}, {0x02, 0x0C}, {0x03, 0x07}, {0x04, 0x00}, {0x05, 0x40}, {0x06, 0x1C},
                  {0x07, 0x07}, {0x09, 0x40}, {0x0A, 0x22}, {0x0B, 0x07}, {0x0D, 0x40}, {0x0E, 0x2E}, {0x0F, 0x07},
                  {0x11, 0x40}, {0x12, 0x34}, {0x13, 0x07}, {0x14, 0x00}, {0x20, 0x40}, {0x21, 0x2E}, {0x22, 0x07},
                  {0x24, 0x40}, {0x25, 0x2E}, {0x26, 0x07}, {0x28, 0x40}, {0x29, 0x2E}, {0x2A, 0x07}};
        // 27 rows: the type at address 00 and 26 parameters. The addresses have gaps (08, 0C and
        // 10 are missing, for example), which is why they are listed and not counted up.
        for (const auto& e : eq) t("43104C0240" + vtHex(e.a) + vtHex(e.v) + "F7");
        // Six further parameters, numbers 26 to 31 in the record, which only model 97 has.
        if (upperEq)
            for (const auto& e : {std::pair{0x2C, 0x40}, {0x2D, 0x2E}, {0x2E, 0x07}, {0x30, 0x40}, {0x31, 0x2E}, {0x32, 0x07}})
                t("43104C0240" + vtHex(e.first) + vtHex(e.second) + "F7");
    }
    // The end event takes the caller's position and not the running tick, so `end` has to lie past
    // the last template, which is at 894 at most. It has neither bytes nor length.
    x.push_back({end, QByteArray(), 0});
    return x;
}

const EffectModelDescriptor& vocalDescriptor(int code)
{
    const EffectModelDescriptor* d = EffectDescriptor(code);
    EXPECT_NE(d, nullptr) << code << ": " << EffectDescriptorsError().toStdString();
    return *d;
}

// One build's results kept together: the links in `rec` point at events of the track in `t`, while
// the events of `loads` belong to no track.
struct VocalBuilt {
    ScratchTrack t;
    ModelEffectRecords rec;
    VocalLoadCopies loads;
};

// Every option but the master EQ keeps its default, so two builds differ in that setting alone.
EffectTrackOptions withMasterEq(bool on)
{
    EffectTrackOptions o;
    o.MasterEQ = on;
    return o;
}

// A missing link becomes {-1, "null"}, which equals no row of the tables, so the comparison fails
// with a readable value instead of reading through a null pointer.
std::pair<int32_t, QByteArray> vtAt(const TypMidiEvent* e)
{
    return e ? std::make_pair(e->Position, e->Meta.toHex().toUpper()) : std::make_pair(-1, QByteArray("null"));
}

}  // namespace

TEST(VocalTrackBuild, BothModelsMatchTheHandBuiltListsWithAndWithoutMasterEq)
{
    // The totals include the first event, the reset and the end. Model 80 without master EQ has
    // 296 templates from 100 to 690, so 299 events. Three more blocks add 3 * 23 = 69 and give
    // 368; the master EQ adds 27 events on model 80 and 33 on model 97.
    const struct {
        int code;
        const char* name;
        int blocks;
        bool masterEq;
        size_t events;
        int32_t lastTick;
    } cases[] = {
        {80, "PSR-S970 DSP Sysexs", 3, false, 299, 690},  {80, "PSR-S970 DSP Sysexs", 3, true, 326, 744},
        {97, "PSR-SX900 DSP Sysexs", 6, false, 368, 828}, {97, "PSR-SX900 DSP Sysexs", 6, true, 401, 894},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.masterEq ? " with" : " without") << " master EQ");
        VocalBuilt b;
        BuildDefaultDspTrack(vocalDescriptor(c.code), b.t.trk, b.rec, 5000, false, {}, withMasterEq(c.masterEq), &b.loads);
        const std::vector<VocalExpected> want = vocalHandTrack(c.blocks, c.masterEq, c.code == 97, 5000);
        // Checks the hand-written list against the written totals first, so that a slip in the
        // list is not taken for a fault of the build.
        ASSERT_EQ(want.size(), c.events);
        EXPECT_EQ(vocalDescriptor(c.code).eventCount(withMasterEq(c.masterEq)), int(c.events));
        const TMyTrack& trk = b.t.trk;
        EXPECT_EQ(trk.TrkName, QString::fromLatin1(c.name));
        EXPECT_EQ(trk.TrkEventCounter, int32_t(c.events));
        EXPECT_EQ(trk.TrkPlayEvent, trk.TrkFirstEvent);
        size_t i = 0;
        int active = 0;
        PtrMidiEvent prev = nullptr;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; prev = e, e = e->NextEvent, ++i) {
            // Ends the test before `want` is read past its end when the track is too long. A track
            // that is too short shows in the count after the loop.
            ASSERT_LT(i, want.size());
            SCOPED_TRACE(i);
            // Compares the backward link with the event just visited, null for the first, so both
            // directions of the chain are checked in one pass.
            EXPECT_EQ(e->PrevEvent, prev);
            EXPECT_EQ(e->Position, want[i].tick);
            EXPECT_EQ(e->Meta.toHex().toUpper(), want[i].hex);
            EXPECT_EQ(e->DLength, want[i].length);
            // The first and last events are left out, since only the reset and the templates are
            // expected to be F0 events of type -1.
            if (i > 0 && i + 1 < want.size()) EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xF0, -1));
            active += e->DLength > 0;
        }
        EXPECT_EQ(i, want.size());
        EXPECT_EQ(prev, trk.TrkLastEvent);
        // Only the first event and the reset have a length; a fresh build leaves every template
        // inactive.
        EXPECT_EQ(active, 2);
        EXPECT_EQ(trk.TrkLastEvent->PrevEvent->Position, c.lastTick);
        // The master EQ links exist exactly with the master EQ.
        EXPECT_EQ(b.rec.MasterEQ.FxType != nullptr, c.masterEq);
        // Parameter 31 is the last of the six extra ones, so it is linked only on model 97 and
        // only with the master EQ.
        EXPECT_EQ(b.rec.MasterEQ.Parameter[31] != nullptr, c.masterEq && c.code == 97);
    }
}

TEST(VocalTrackBuild, TemplatesLinkIntoTheirRecords)
{
    VocalBuilt s970, sx900;
    BuildDefaultDspTrack(vocalDescriptor(80), s970.t.trk, s970.rec, 999, false, {}, withMasterEq(true), &s970.loads);
    BuildDefaultDspTrack(vocalDescriptor(97), sx900.t.trk, sx900.rec, 999, false, {}, withMasterEq(true), &sx900.loads);
    using P = std::pair<int32_t, QByteArray>;
    const ModelEffectRecords& a = s970.rec;
    const ModelEffectRecords& x = sx900.rec;
    // The ticks follow from the hand layout. Whatever lies behind the insertion blocks is 138
    // ticks later on model 97, for its three extra blocks of 46: 404 becomes 542, 520 becomes 658.
    // Array indexes count from 0, so Parameter[47] is the 48th.
    const struct {
        const TypMidiEvent* link;
        P want;
    } cases[] = {
        {a.VocalHarmony.FxType, {404, "43104C0400000C00F7"}},
        {x.VocalHarmony.FxType, {542, "43104C0400000C00F7"}},
        {a.VocalHarmony.PartNumber, {426, "43104C04000C00F7"}},
        {a.VocalHarmony.AdditionalParam, {428, "4373011100501000F7"}},
        {x.VocalHarmony.AdditionalParam, {566, "4373011100501000F7"}},
        {a.VocalHarmony.HarmonyVESendLevel, {444, "43104C04001B00F7"}},
        {a.VocalHarmony.Parameter[47], {520, "43104C04004500F7"}},
        {x.VocalHarmony.Parameter[47], {658, "43104C04004500F7"}},
        {a.Microphone.ChorusSend, {522, "43104C10001200F7"}},
        {x.Microphone.ChorusSend, {660, "43104C10001200F7"}},
        {a.Microphone.ReverbSend, {524, "43104C1000130AF7"}},
        {a.VocalEffect.FxType, {526, "43104C0400601500F7"}},
        {a.VocalEffect.Parameter[3], {534, "43104C040068004EF7"}},
        {a.VocalEffect.Switch, {548, "43104C04007601F7"}},
        {a.VocalEffect.OutputLevel, {550, "43104C04007764F7"}},
        {a.VocalEffect.Parameter[15], {562, "43104C04007F40F7"}},
        {x.VocalEffect.FxType, {664, "43104C0400601500F7"}},
        {a.MultiPart[10].EQBassFreq, {644, "43104C080A760CF7"}},
        {x.MultiPart[15].EQTrebleGain, {828, "43104C080F7340F7"}},
        {a.MasterEQ.FxType, {692, "43104C02400000F7"}},
        {a.MasterEQ.Parameter[25], {744, "43104C02402A07F7"}},
        {x.MasterEQ.Parameter[25], {882, "43104C02402A07F7"}},
        {x.MasterEQ.Parameter[26], {884, "43104C02402C40F7"}},
        {x.MasterEQ.Parameter[31], {894, "43104C02403207F7"}},
        // Insertion blocks: the PSR-S970's first is DSP 2, the PSR-SX900's DSP 1.
        {a.DSP[2].FxType, {266, "43104C0300004000F7"}},
        {a.DSP[4].AC2Insertion, {402, "43104C03021140F7"}},
        {x.DSP[4].FxType, {404, "43104C0303004000F7"}},
        {x.DSP[6].AC2Insertion, {540, "43104C03051140F7"}},
        {x.Variation.PartNumber, {254, "43104C02015B7FF7"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(vtAt(cases[i].link), cases[i].want) << i;
    EXPECT_EQ(a.MasterEQ.Parameter[26], nullptr);   // 26 parameters only
    EXPECT_EQ(a.DSP[5].FxType, nullptr);
    EXPECT_EQ(x.DSP[7].FxType, nullptr);

    // The first 85 events (head, part modes, reverb, chorus, variation) are the same.
    PtrMidiEvent p = s970.t.trk.TrkFirstEvent, q = sx900.t.trk.TrkFirstEvent;
    // 85 is the first event, the reset and the 83 templates from 100 to 264. The loop leaves p and
    // q on the event after them, at tick 266.
    for (int i = 0; i < 85; ++i, p = p->NextEvent, q = q->NextEvent) {
        ASSERT_TRUE(p && q);
        EXPECT_EQ(std::make_tuple(p->Position, p->Meta, p->DLength), std::make_tuple(q->Position, q->Meta, q->DLength)) << i;
    }
    EXPECT_EQ(vtAt(p), vtAt(q));   // the first insertion block's type in both
    // Every link names a distinct template.
    std::set<PtrMidiEvent> linked;
    int links = 0;
    s970.rec.forEachEventPointer([&](PtrMidiEvent& e) {
        if (!e) return;
        ++links;
        linked.insert(e);
    });
    // The 326 events of this build without the first event, the reset and the end. The set having
    // the same size shows that no two links share an event.
    EXPECT_EQ(links, 323);
    EXPECT_EQ(linked.size(), 323u);
}

// The copies live in the EffectState and not in a track, so they outlast each build. The test
// keeps their pointers, fills some, builds again and expects the same pointers in the same order.
TEST(VocalTrackBuild, LoadCopiesAndSwitchEventsAreMadeOnceAndEmptiedByEveryBuild)
{
    EffectState state;
    ModelEffectRecords& rec = state.of(EffectModelId::PSRS970);
    VocalLoadCopies& loads = state.loadsOf(EffectModelId::PSRS970);
    ScratchTrack first;
    BuildDefaultDspTrack(vocalDescriptor(80), first.trk, rec, 999, false, {}, withMasterEq(true), &loads);
    ASSERT_EQ(loads.Switches.size(), 21u);
    std::vector<PtrMidiEvent> copies;
    loads.forEachEvent([&](PtrMidiEvent& e) {
        if (e) copies.push_back(e);
    });
    // 59 vocal harmony, 19 vocal effect, 2 microphone copies and 21 switch events.
    ASSERT_EQ(copies.size(), 59u + 19u + 2u + 21u);
    // None of them is in the track.
    for (PtrMidiEvent e = first.trk.TrkFirstEvent; e; e = e->NextEvent)
        EXPECT_EQ(std::count(copies.begin(), copies.end(), e), 0);
    for (PtrMidiEvent e : copies) EXPECT_EQ(std::make_pair(e->DLength, e->Meta), std::make_pair(0, QByteArray()));
    // The two kinds start out differently: a load copy has no command yet, while a switch event is
    // already an F0 event of type -1.
    EXPECT_EQ(loads.Load.VocalHarmony.FxType->Command, 0);
    EXPECT_EQ(loads.Switches[20]->Command, 0xF0);
    EXPECT_EQ(loads.Switches[20]->MType, -1);

    // An import filled some; the next build gives the same events back, empty.
    loads.Load.VocalEffect.Switch->DLength = 8;
    loads.Load.VocalEffect.Switch->Meta = hexText("43104C04007600F7");
    loads.Switches[3]->DLength = 8;
    loads.Switches[3]->Meta = hexText("43104C04000C40F7");
    loads.Switches[3]->Position = 7777;
    loads.Switches[3]->TimePosition = 1234;
    loads.SwitchCount = 4;
    loads.SwitchIndex = 2;
    // The link has to exist before the second build, or finding it null afterwards would prove
    // nothing.
    const PtrMidiEvent oldMasterEq = rec.MasterEQ.FxType;
    ASSERT_NE(oldMasterEq, nullptr);
    ScratchTrack second;
    BuildDefaultDspTrack(vocalDescriptor(80), second.trk, rec, 999, false, {}, withMasterEq(false), &loads);
    std::vector<PtrMidiEvent> again;
    loads.forEachEvent([&](PtrMidiEvent& e) {
        if (e) again.push_back(e);
    });
    EXPECT_EQ(again, copies);
    for (PtrMidiEvent e : again) EXPECT_EQ(std::make_pair(e->DLength, e->Meta), std::make_pair(0, QByteArray()));
    EXPECT_EQ(loads.SwitchCount, 0);
    // Emptying covers the length, the bytes and SwitchCount. SwitchIndex and the positions of a
    // switch event keep their values from before the build.
    EXPECT_EQ(loads.SwitchIndex, 2);
    EXPECT_EQ(loads.Switches[3]->Position, 7777);
    EXPECT_EQ(loads.Switches[3]->TimePosition, 1234);
    // A build without the master EQ leaves no master EQ link into the old track.
    EXPECT_EQ(rec.MasterEQ.FxType, nullptr);
    for (PtrMidiEvent e : rec.MasterEQ.Parameter) EXPECT_EQ(e, nullptr);
    EXPECT_EQ(second.trk.TrkEventCounter, 299);

    // Building the other model leaves this one's records and copies alone.
    ModelEffectRecords before = rec;
    ScratchTrack other;
    BuildDefaultDspTrack(vocalDescriptor(97), other.trk, state.of(EffectModelId::PSRSX900), 999, false, {},
                         withMasterEq(true), &state.loadsOf(EffectModelId::PSRSX900));
    std::vector<PtrMidiEvent> mine, theirs;
    // Null links are collected too, so a link that appears, disappears or changes place makes the
    // lists differ.
    before.forEachEventPointer([&](PtrMidiEvent& e) { mine.push_back(e); });
    rec.forEachEventPointer([&](PtrMidiEvent& e) { theirs.push_back(e); });
    EXPECT_EQ(mine, theirs);
    std::vector<PtrMidiEvent> still;
    loads.forEachEvent([&](PtrMidiEvent& e) {
        if (e) still.push_back(e);
    });
    EXPECT_EQ(still, copies);
    EXPECT_EQ(loads.SwitchIndex, 2);
    EXPECT_EQ(state.loadsOf(EffectModelId::PSRSX900).Switches.size(), 21u);
    EXPECT_NE(state.loadsOf(EffectModelId::PSRSX900).Switches[0], loads.Switches[0]);
}

TEST(VocalTrackBuild, AFailedBuildKeepsWhatWasMade)
{
    // The 150th allocation fails: the load copies made before it stay made.
    VocalBuilt b;
    // Counts the calls of the allocation function given to the build. Calls 1 to 149 return an
    // event and call 150 throws the message it was handed.
    int n = 0;
    EXPECT_THROW(BuildDefaultDspTrack(vocalDescriptor(80), b.t.trk, b.rec, 999, true,
                                      [&](const QString& fail) {
                                          if (++n == 150) throw EMidiError(fail);
                                          return NewMidiEvent(fail);
                                      },
                                      withMasterEq(true), &b.loads),
                 EMidiError);
    // A failed build leaves no play position, yet the partly built chain can still be walked and
    // agrees with its counter.
    EXPECT_EQ(b.t.trk.TrkPlayEvent, nullptr);
    int inTrack = 0;
    for (PtrMidiEvent e = b.t.trk.TrkFirstEvent; e; e = e->NextEvent) ++inTrack;
    EXPECT_EQ(inTrack, b.t.trk.TrkEventCounter);
    int copies = 0;
    b.loads.forEachEvent([&](PtrMidiEvent& e) { copies += e != nullptr; });
    // Each of the 149 events made is found either in the track or among the copies, so none is
    // lost when the build breaks off.
    EXPECT_EQ(inTrack + copies, 149);
}

TEST(VocalTrackBuild, BlockKindKeysAndFlagsAreChecked)
{
    // Every case follows the same frame section, so only its block text decides between an empty
    // and a filled Error.
    const QByteArray frame = "[frame XG]\nheader = 43 10 4C\nreset = 50 : 00 F7\n";
    // Some rows form pairs: `if-off` and `drop` are accepted on the `also` rows and refused on the
    // plain rows, and a `-` address is accepted for one name but not for the range 1-2.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"[block a]\nrecord = vocal-harmony\nheader = 43 73\naddress =\nAdditionalParam = - : 00\n", true},
        {"[block a]\nrecord = master-eq\naddress = 02 40\nbuilt-with = master-eq\nimported-with = master-eq\n"
         "also Parameter 21-23 = 2C : : if-off\n",
         true},
        {"[block a]\nrecord = microphone\naddress = 10 00\nalso MicVolume = 0B : : drop\n", true},
        // Only the master EQ decides a build; unknown settings; flags only where they mean something.
        {"[block a]\nrecord = vocal-harmony\naddress = 04 00\nbuilt-with = vocal-harmony\nFxType = 00 : 0C 00\n", false},
        {"[block a]\nrecord = vocal-harmony\naddress = 04 00\nimported-with = drums\nFxType = 00 : 0C 00\n", false},
        {"[block a]\nrecord = master-eq\naddress = 02 40\nParameter 1 = 01 : 40 : if-off\n", false},
        {"[block a]\nrecord = microphone\naddress = 10 00\nChorusSend = 12 : 00 : drop\n", false},
        // A row without address stands alone and names one template.
        {"[block a]\nrecord = vocal-harmony\naddress =\nParameter 1-2 = - : 00\n", false},
        {"[block a]\nrecord = vocal-harmony\naddress =\nAdditionalParam = - : 00\nHarmonyChannel = 14 : 00\n", false},
        {"[block a]\nrecord = vocal-harmony\naddress = 04 00\nload = maybe\nFxType = 00 : 0C 00\n", false},
    };
    for (const auto& c : cases) {
        const EffectBlockKinds k = ParseEffectBlockKinds(frame + c.text, "blocks.txt");
        EXPECT_EQ(k.Error.isEmpty(), c.ok) << c.text << " -> " << k.Error.toStdString();
    }
}

TEST(VocalTrackBuild, TwoByteRulesPerModel)
{
    const EffectModelDesc& s970 = *vocalDescriptor(80).Row;
    const EffectModelDesc& sx900 = *vocalDescriptor(97).Row;
    // The rows sit on both sides of the limits: 95/31 is a two-byte type and 95/32 is not, on
    // either model. 104/31 is one on both, but 104/32 only on model 80, so the answer depends on
    // the model as well as on the two numbers.
    const struct {
        int msb, lsb;
        bool s970, sx900;
    } cases[] = {
        {5, 0, true, true},     {8, 99, true, true},    {9, 0, false, false},   {98, 40, true, true},
        {124, 64, true, true},  {95, 31, true, true},   {95, 32, false, false}, {97, 10, true, true},
        {104, 0, true, true},   {104, 31, true, true},  {104, 32, true, false}, {104, 40, true, false},
        {96, 40, false, false}, {0, 0, false, false},   {64, 0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s970.twoByteInsertionType(c.msb, c.lsb), c.s970) << c.msb << "/" << c.lsb;
        EXPECT_EQ(sx900.twoByteInsertionType(c.msb, c.lsb), c.sx900) << c.msb << "/" << c.lsb;
    }
}
