// The effect blocks of a Yamaha arranger following an exchange of two strips'
// channels, on template messages built by hand.
#include "effects/EffectFollow.h"

#include "support/SysexTemplates.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <deque>

using namespace vlx;
using testutil::bytes;

namespace {

// Owns the template events of a test.
struct Templates {
    std::deque<TypMidiEvent> events;
    // An XG-style parameter message 43 10 4C hh mm ll <value bytes> F7, on or off.
    PtrMidiEvent make(int block, int address, std::initializer_list<int> value, bool on = true)
    {
        QByteArray meta = bytes({0x43, 0x10, 0x4C, 0x03, block, address});
        for (int v : value) meta.append(char(v));
        return testutil::sysexEvent(events, meta + bytes({0xF7}), on);
    }
};

struct FollowRig {
    SongDocument doc;
    ModelEffectRecords rec;
    Templates t;
    std::vector<QByteArray> sent;
    bool live = false;
    const EffectModelDesc* model = nullptr;

    explicit FollowRig(uint8_t code) : model(EffectModel(code))
    {
        for (int s = 0; s < 16; ++s) doc.song().MidiData[size_t(s)].MidiChannel = int8_t(s);
        for (int i = 1; i <= 16; ++i) rec.DSP[size_t(i)].PartNumber = t.make(i, 0x0C, {127}, false);
        rec.Variation.PartNumber = t.make(0x02, 0x0C, {127}, false);
    }
    void part(int dsp, int value) { setPart(rec.DSP[size_t(dsp)].PartNumber, value); }
    static void setPart(PtrMidiEvent e, int value)
    {
        e->Meta[6] = char(value);
        e->DLength = int32_t(e->Meta.size());
    }
    static int value(const TypMidiEvent* e) { return uint8_t(e->Meta[6]); }
    // Exchanges the channels of strips s and t as the redirection does, then follows.
    FollowResult exchange(int s, int t, FollowMode mode)
    {
        Song& song = doc.song();
        const uint8_t sc = uint8_t(song.MidiData[size_t(s)].MidiChannel);
        const uint8_t tc = uint8_t(song.MidiData[size_t(t)].MidiChannel);
        song.MidiData[size_t(s)].MidiChannel = int8_t(tc);
        song.MidiData[size_t(t)].MidiChannel = int8_t(sc);
        FollowContext c{doc, *model, rec, [this](const QByteArray& b) {
                            if (live) sent.push_back(b);
                            return live;
                        }};
        c.Source = s;
        c.Target = t;
        c.SourceChannel = sc;
        c.TargetChannel = tc;
        return FollowEffectAssignments(c, mode);
    }
};

TEST(EffectFollow, VariationBlockKeepsServingItsStrip)
{
    // Tyros 2, the variation on channel 5 (value 4).
    struct Case {
        const char* name;
        int s, t;
        FollowMode mode;
        bool system;
        int start, want;
    };
    const Case cases[] = {
        {"source strip 5 to channel 7", 4, 6, FollowMode::BothStrips, false, 4, 6},
        {"strip 7 to channel 5 (5 the target)", 6, 4, FollowMode::BothStrips, false, 4, 6},
        {"connected as a system effect", 4, 6, FollowMode::BothStrips, true, 4, 4},
        {"part Off", 4, 6, FollowMode::BothStrips, false, 127, 127},
        {"part Mic", 4, 6, FollowMode::BothStrips, false, 64, 64},
        {"empty target, block on the target channel", 4, 6, FollowMode::SourceOnly, false, 6, 6},
        {"empty target, block on the source channel", 4, 6, FollowMode::SourceOnly, false, 4, 6},
        {"another channel", 4, 6, FollowMode::BothStrips, false, 2, 2},
    };
    for (const Case& k : cases) {
        FollowRig r(31);
        FollowRig::setPart(r.rec.Variation.PartNumber, k.start);
        if (k.system) r.rec.Variation.VarConnection = r.t.make(0x02, 0x5A, {1});
        r.exchange(k.s, k.t, k.mode);
        EXPECT_EQ(FollowRig::value(r.rec.Variation.PartNumber), k.want) << k.name;
        EXPECT_EQ(r.rec.Variation.PartNumber->Meta, bytes({0x43, 0x10, 0x4C, 0x03, 0x02, 0x0C, k.want, 0xF7})) << k.name;
    }
}

TEST(EffectFollow, InsertionBlocksOnEitherChannelFollowAndAreSentWhenLive)
{
    FollowRig r(62);  // Tyros 4, blocks 2..7
    r.part(2, 3);
    r.part(3, 3);
    r.part(7, 8);
    r.part(5, 1);
    r.live = true;
    // The follow writes templates alone: it tells the blocks and the two
    // strips' new names, no track.
    std::vector<EffectBlockRef> blocks;
    std::vector<int> renamed;
    int trackNotices = 0;
    QObject::connect(&r.doc.notifier(), &SongNotifier::effectsChanged, [&](const EffectBlockRef& b) { blocks.push_back(b); });
    QObject::connect(&r.doc.notifier(), &SongNotifier::stripNameChanged, [&](int s) { renamed.push_back(s); });
    QObject::connect(&r.doc.notifier(), &SongNotifier::tracksChanged, [&](const QList<int>&) { ++trackNotices; });
    const FollowResult res = r.exchange(3, 8, FollowMode::BothStrips);
    EXPECT_EQ(trackNotices, 0);
    EXPECT_EQ(renamed, (std::vector<int>{3, 8}));
    EXPECT_EQ(blocks, (std::vector<EffectBlockRef>{{62, EffectBlockId::Insertion, 2},
                                                   {62, EffectBlockId::Insertion, 3},
                                                   {62, EffectBlockId::Insertion, 7}}));
    EXPECT_EQ(FollowRig::value(r.rec.DSP[2].PartNumber), 8);
    EXPECT_EQ(FollowRig::value(r.rec.DSP[3].PartNumber), 8);
    EXPECT_EQ(FollowRig::value(r.rec.DSP[7].PartNumber), 3);
    EXPECT_EQ(FollowRig::value(r.rec.DSP[5].PartNumber), 1);
    EXPECT_EQ(res.Reassigned, (std::vector<int>{2, 3, 7}));
    const std::vector<QByteArray> want = {bytes({0x43, 0x10, 0x4C, 0x03, 2, 0x0C, 8, 0xF7}),
                                          bytes({0x43, 0x10, 0x4C, 0x03, 3, 0x0C, 8, 0xF7}),
                                          bytes({0x43, 0x10, 0x4C, 0x03, 7, 0x0C, 3, 0xF7})};
    EXPECT_EQ(r.sent, want);
    EXPECT_TRUE(r.doc.SongChanged);
}

TEST(EffectFollow, NothingToFollowMarksNothingChanged)
{
    FollowRig r(74);
    r.part(4, 12);
    int notices = 0;
    QObject::connect(&r.doc.notifier(), &SongNotifier::stripNameChanged, [&](int) { ++notices; });
    const FollowResult res = r.exchange(3, 8, FollowMode::BothStrips);
    EXPECT_TRUE(res.Reassigned.empty());
    EXPECT_FALSE(r.doc.SongChanged);
    EXPECT_EQ(notices, 0);
}

TEST(EffectFollow, PartEqValuesChangePlacesAndAllEightGoOutWhenLive)
{
    for (bool live : {false, true}) {
        FollowRig r(31);
        TYamahaMultiPart& t = r.rec.MultiPart[6];
        TYamahaMultiPart& s = r.rec.MultiPart[4];
        // Part EQ: 43 10 4C 08 pp aa vv F7 (bass gain 0x77, bass freq 0x76, treble gain 0x79, treble freq 0x78).
        auto eq = [&](int part, int address, int v, bool on) {
            return testutil::sysexEvent(r.t.events, bytes({0x43, 0x10, 0x4C, 0x08, part, address, v, 0xF7}), on);
        };
        t.EQBassGain = eq(6, 0x77, 0x40, false);
        t.EQBassFreq = eq(6, 0x76, 0x0C, true);
        t.EQTrebleGain = eq(6, 0x79, 0x40, false);
        t.EQTrebleFreq = eq(6, 0x78, 0x36, false);
        s.EQBassGain = eq(4, 0x77, 0x50, true);
        s.EQBassFreq = eq(4, 0x76, 0x20, false);
        s.EQTrebleGain = eq(4, 0x79, 0x30, true);
        s.EQTrebleFreq = eq(4, 0x78, 0x36, false);
        r.live = live;
        const FollowResult res = r.exchange(4, 6, FollowMode::BothStrips);
        EXPECT_TRUE(res.PartEqExchanged);
        EXPECT_EQ(t.EQBassGain->Meta, bytes({0x43, 0x10, 0x4C, 0x08, 6, 0x77, 0x50, 0xF7}));
        EXPECT_EQ(t.EQBassGain->DLength, 8);
        EXPECT_EQ(s.EQBassGain->Meta, bytes({0x43, 0x10, 0x4C, 0x08, 4, 0x77, 0x40, 0xF7}));
        EXPECT_EQ(s.EQBassGain->DLength, 0);
        EXPECT_EQ(t.EQBassFreq->DLength, 0);
        EXPECT_EQ(s.EQBassFreq->DLength, 8);
        EXPECT_EQ(t.EQTrebleGain->Meta[6], char(0x30));
        ASSERT_EQ(r.sent.size(), live ? 8u : 0u);
        if (live) {
            EXPECT_EQ(r.sent[0], t.EQBassGain->Meta);   // T's four first, in the order gain, freq, gain, freq
            EXPECT_EQ(r.sent[4], s.EQBassGain->Meta);
            EXPECT_EQ(r.sent[7], s.EQTrebleFreq->Meta);
        }
    }
}

// Genos: a strip moved onto a channel with no events takes its insertion block along.
struct GenosRig : FollowRig {
    GenosRig() : FollowRig(87)
    {
        TYamahaDSPx& b = rec.DSP[5];
        part(5, 2);  // strip 3 (channel 3)
        b.FxType = t.make(5, 0x00, {98, 3});
        b.MSB = 98;
        b.LSB = 3;
        b.Name = QStringLiteral("Amp Sim");
        for (int k = 0; k < 16; ++k) b.Parameter[size_t(k)] = t.make(5, 0x42 + k, k < 10 ? std::initializer_list<int>{1, k} : std::initializer_list<int>{k}, k != 4);
        b.MWInsertion = t.make(5, 0x70, {90});
        b.BendInsertion = t.make(5, 0x71, {70}, false);
        for (int i : {8, 3}) {
            TYamahaDSPx& d = rec.DSP[size_t(i)];
            d.FxType = t.make(i, 0x00, {64, 0}, false);
            for (int k = 0; k < 16; ++k) d.Parameter[size_t(k)] = t.make(i, 0x42 + k, k < 10 ? std::initializer_list<int>{0, 0} : std::initializer_list<int>{0}, false);
            d.MWInsertion = t.make(i, 0x70, {64}, false);
            d.BendInsertion = t.make(i, 0x71, {64}, false);
        }
    }
};

TEST(EffectFollow, GenosBlockMovesIntoTheTargetChannelsBlock)
{
    GenosRig r;
    const FollowResult res = r.exchange(2, 7, FollowMode::SourceOnly);  // strip 3 to channel 8
    ASSERT_EQ(res.Moves.size(), 1u);
    EXPECT_EQ(res.Moves[0].From, 5);
    EXPECT_EQ(res.Moves[0].To, 8);
    const TYamahaDSPx& d = r.rec.DSP[8];
    const TYamahaDSPx& s = r.rec.DSP[5];
    // Block 8 carries the effect with its own address and serves strip 3 on channel 8.
    EXPECT_EQ(d.PartNumber->Meta, bytes({0x43, 0x10, 0x4C, 0x03, 8, 0x0C, 7, 0xF7}));
    EXPECT_GT(d.PartNumber->DLength, 0);
    EXPECT_EQ(d.FxType->Meta, bytes({0x43, 0x10, 0x4C, 0x03, 8, 0x00, 98, 3, 0xF7}));
    EXPECT_EQ(d.FxType->DLength, 9);
    EXPECT_EQ(d.Parameter[2]->Meta, bytes({0x43, 0x10, 0x4C, 0x03, 8, 0x44, 1, 2, 0xF7}));
    EXPECT_EQ(d.Parameter[4]->DLength, 0);
    EXPECT_EQ(d.MSB, 98);
    // The moved block's controller reads the block again: its name is the
    // catalogue's for the type it now holds (98/3), not the rig's stand-in.
    EXPECT_EQ(d.Name, "Vintage Distortion Soft + Delay");
    // The view: two-byte values for the first ten, 64 for a depth that is off.
    const InsertionBlockView& v = res.Moves[0].View;
    EXPECT_FALSE(v.Thru);
    EXPECT_EQ(v.Parameter[2], 128 + 2);
    EXPECT_EQ(v.Parameter[4], -1);
    EXPECT_EQ(v.Parameter[12], 12);
    EXPECT_EQ(v.Depth[0], 90);
    EXPECT_EQ(v.Depth[1], 64);
    // Block 5 is Through with part Off.
    EXPECT_EQ(s.PartNumber->Meta, bytes({0x43, 0x10, 0x4C, 0x03, 5, 0x0C, 127, 0xF7}));
    EXPECT_EQ(s.PartNumber->DLength, 0);
    EXPECT_EQ(s.FxType->Meta, bytes({0x43, 0x10, 0x4C, 0x03, 5, 0x00, 64, 0, 0xF7}));
    EXPECT_EQ(s.FxType->DLength, 0);
    for (const TypMidiEvent* p : s.Parameter) EXPECT_EQ(p->DLength, 0);
    EXPECT_EQ(s.MSB, 64);
}

TEST(EffectFollow, GenosBlockStaysWhereMovingWouldLoseAnEffect)
{
    struct Case {
        const char* name;
        int target;      // strip (= channel) the source strip 3 moves onto
        int busyBlock;   // a block already serving another part, 0 none
        int to;          // where the effect ends up
    };
    const Case cases[] = {
        {"target block already serves another strip", 7, 8, 5},
        {"target block is the block itself", 4, 0, 5},
        {"free target block", 7, 0, 8},
    };
    for (const Case& k : cases) {
        GenosRig r;
        if (k.busyBlock) r.part(k.busyBlock, 11);
        const FollowResult res = r.exchange(2, k.target, FollowMode::SourceOnly);
        ASSERT_EQ(res.Moves.size(), 1u) << k.name;
        EXPECT_EQ(res.Moves[0].To, k.to) << k.name;
        // Whichever block holds the effect serves strip 3 on its new channel.
        EXPECT_EQ(FollowRig::value(r.rec.DSP[size_t(k.to)].PartNumber), k.target) << k.name;
        EXPECT_EQ(r.rec.DSP[size_t(k.to)].MSB, 98) << k.name;
        if (k.busyBlock) EXPECT_EQ(FollowRig::value(r.rec.DSP[size_t(k.busyBlock)].PartNumber), 11) << k.name;
    }
}

TEST(EffectFollow, PsrSx900WithoutABlockForTheChannelKeepsTheBlockInPlace)
{
    FollowRig r(97);  // blocks 1..6
    r.part(2, 0);
    const FollowResult res = r.exchange(0, 10, FollowMode::SourceOnly);  // strip 1 to channel 11: no block 11
    ASSERT_EQ(res.Moves.size(), 1u);
    EXPECT_EQ(res.Moves[0].To, 2);
    EXPECT_EQ(FollowRig::value(r.rec.DSP[2].PartNumber), 10);
}

TEST(EffectFollow, OnlyTheFirstOfTwoBlocksMovesTheOtherFollowsInPlace)
{
    GenosRig r;
    r.part(3, 2);  // a second block on channel 3
    const FollowResult res = r.exchange(2, 7, FollowMode::SourceOnly);
    ASSERT_EQ(res.Moves.size(), 2u);
    EXPECT_EQ(res.Moves[0].From, 3);
    EXPECT_EQ(res.Moves[0].To, 8);
    EXPECT_EQ(res.Moves[1].From, 5);
    EXPECT_EQ(res.Moves[1].To, 5);   // block 8 is taken now: block 5 stays and follows
    EXPECT_EQ(FollowRig::value(r.rec.DSP[5].PartNumber), 7);
    EXPECT_EQ(r.rec.DSP[5].MSB, 98);
}

TEST(EffectFollow, TwoByteEffectTypes)
{
    for (int msb : {5, 6, 7, 8, 98, 124}) EXPECT_TRUE(TwoByteEffectType(msb, 40)) << msb;
    for (int msb : {95, 96, 97, 104}) {
        EXPECT_TRUE(TwoByteEffectType(msb, 31)) << msb;
        EXPECT_FALSE(TwoByteEffectType(msb, 32)) << msb;
    }
    for (int msb : {0, 4, 9, 64, 99}) EXPECT_FALSE(TwoByteEffectType(msb, 0)) << msb;
}

}  // namespace
