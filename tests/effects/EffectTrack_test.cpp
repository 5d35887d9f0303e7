// The default effect tracks of the PSR-S900, PSR-S910 and PSR-S950, checked
// against an event list written out here from the models' published layout
// (not from the data file the program reads), walked both ways; the record
// links; the resets; a build that runs out of memory part-way.
#include "effects/EffectTrack.h"

#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

// One expected event: tick, data bytes and active length. The length is kept apart from the byte
// count because the templates carry bytes but have length 0.
struct Expected {
    int32_t tick;
    QByteArray meta;
    int32_t length;
};

// The 219 events of the default track, by hand.
std::vector<Expected> handBuiltTrack(int32_t end)
{
    // Ticks are assigned in push order, so moving any line below shifts the expected position of
    // each later template.
    std::vector<Expected> x;
    // This entry holds one data byte, 00, so its length is 1. The walk below expects it as FF 21.
    x.push_back({0, hexText("00"), 1});
    // The length 8 counts the bytes in Meta including the closing F7. The leading F0 is not in
    // Meta, because the event keeps it in Command.
    x.push_back({50, hexText("43104C00007E00F7"), 8});
    int32_t tick = 100;
    // Adds one template at the current tick, then steps by 2, so template n sits at 100 + 2 * n.
    // The lambda captures tick and x by reference, which lets the loops below share one running
    // position.
    auto t = [&](const char* hex) {
        x.push_back({tick, hexText(hex), 0});
        tick += 2;
    };
    // Two upper-case digits with a leading zero, so 2 gives "02" and every address byte keeps its
    // full width in the joined hex text.
    auto h = [](int v) { return QString::asprintf("%02X", v).toLatin1(); };
    // Takes hex text joined at run time. The temporary byte array lives until the full call
    // expression ends, so the pointer handed to t stays valid while t reads it.
    auto tp = [&](const QByteArray& hex) { t(hex.constData()); };
    for (int p = 0; p < 16; ++p) tp("43104C08" + h(p) + "0700F7");
    // Template 16, tick 132. After address 00 come two data bytes, 01 00, where the parameters
    // that follow carry one.
    t("43104C0201000100F7");
    for (int a = 0x02; a <= 0x0B; ++a) tp("43104C0201" + h(a) + "00F7");
    // The addresses jump from 0B to 10. The first of these is template 27 at tick 100 + 54 = 154,
    // which the test looks up as Parameter[10].
    for (int a = 0x10; a <= 0x15; ++a) tp("43104C0201" + h(a) + "00F7");
    t("43104C02010C40F7");
    t("43104C02010D40F7");
    t("43104C0201204100F7");
    for (int a = 0x22; a <= 0x2B; ++a) tp("43104C0201" + h(a) + "00F7");
    for (int a = 0x30; a <= 0x35; ++a) tp("43104C0201" + h(a) + "00F7");
    t("43104C02012C40F7");
    t("43104C02012D40F7");
    t("43104C02012E00F7");
    t("43104C0201400500F7");
    // These ten parameters have two data bytes each, so the address advances by 2. Index 9 is 42 +
    // 2 * 9 = 54 in hex, template 65, tick 230.
    for (int a = 0x42; a <= 0x54; a += 2) tp("43104C0201" + h(a) + "0000F7");
    for (int a = 0x70; a <= 0x75; ++a) tp("43104C0201" + h(a) + "00F7");
    // Each four-digit text is an address byte followed by its value, so "5640" writes 40 to
    // address 56. The order is part of the expectation, since it sets the ticks.
    for (const char* s : {"5640", "5740", "5800", "5900", "5A00", "5B7F", "5C40", "5D40", "5E40", "5F40", "6040"})
        tp(QByteArray("43104C0201") + s + "F7");
    // Three insertion blocks of 1 + 10 + 6 + 6 = 23 templates. They begin at templates 83, 106 and
    // 129, which are ticks 266, 312 and 358. Block m on the wire corresponds to record DSP[m + 2].
    for (int m = 0; m < 3; ++m) {
        const QByteArray head = "43104C03" + h(m);
        tp(head + "004000F7");
        for (int a = 0x02; a <= 0x0B; ++a) tp(head + h(a) + "00F7");
        for (int a = 0x20; a <= 0x25; ++a) tp(head + h(a) + "00F7");
        for (const char* s : {"0C7F", "0D40", "0E40", "0F40", "1040", "1140"}) tp(head + s + "F7");
    }
    // Four templates per part, grouped by part and not by address. Part 15 starts at template 152
    // + 60 = 212, tick 524, and the last template, 215, lands on tick 530.
    for (int p = 0; p < 16; ++p)
        for (const char* s : {"760C", "7240", "7736", "7340"}) tp("43104C08" + h(p) + s + "F7");
    // The closing event has no data and takes the caller's tick. The total is 2 leading events +
    // 216 templates + 1 = 219.
    x.push_back({end, QByteArray(), 0});
    return x;
}

// Looks up a model by its numeric code. A failed lookup reports the code together with the
// descriptor loading error, so a faulty data file can be told from a missing model.
const EffectModelDescriptor& descriptor(int code)
{
    const EffectModelDescriptor* d = EffectDescriptor(code);
    EXPECT_NE(d, nullptr) << code << ": " << EffectDescriptorsError().toStdString();
    return *d;
}

// Keeps a track and the records that point into it together. Members are destroyed in reverse
// order, so the records go before the track whose events they refer to.
struct Built {
    ScratchTrack t;
    ModelEffectRecords rec;
};

}  // namespace

TEST(EffectTrackBuild, DefaultTracksMatchTheHandBuiltListBothWays)
{
    const struct {
        int code;
        const char* name;
    } models[] = {{41, "PSRS900 DSP Sysexs"}, {59, "PSRS910 DSP Sysexs"}, {70, "PSRS950 DSP Sysexs"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        Built b;
        BuildDefaultDspTrack(descriptor(m.code), b.t.trk, b.rec, 999, false);
        const std::vector<Expected> want = handBuiltTrack(999);
        // Checks the hand-built list itself first, so a slip in it is not mistaken for a builder
        // error.
        ASSERT_EQ(want.size(), 219u);
        const TMyTrack& trk = b.t.trk;
        EXPECT_EQ(trk.TrkName, QString::fromLatin1(m.name));
        EXPECT_EQ(trk.TrkEventCounter, 219);
        EXPECT_EQ(trk.TrkPlayEvent, trk.TrkFirstEvent);
        EXPECT_EQ(trk.TrkMidiIndex, -1);
        EXPECT_EQ(trk.TrkListIndex, -1);
        size_t i = 0;
        int active = 0;
        PtrMidiEvent prev = nullptr;
        // Moving prev along in the loop header lets each PrevEvent be compared with the node
        // really visited before it. When the loop ends, prev is the final node and must equal
        // TrkLastEvent.
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; prev = e, e = e->NextEvent, ++i) {
            // Must stop the test and not merely record a failure: a track that is too long or
            // cyclic would otherwise index past the end of want.
            ASSERT_LT(i, want.size());
            SCOPED_TRACE(i);
            EXPECT_EQ(e->PrevEvent, prev);
            EXPECT_EQ(e->Position, want[i].tick);
            EXPECT_EQ(e->Meta.toHex().toUpper(), want[i].meta.toHex().toUpper());
            EXPECT_EQ(e->DLength, want[i].length);
            EXPECT_EQ(e->DType, 2);
            // The OR is zero only when all four values are zero, so one check covers them.
            EXPECT_EQ(e->Value[0] | e->Value[1] | e->ValueOrg[0] | e->ValueOrg[1], 0);
            EXPECT_EQ(e->TimePosition, 0);
            // The first event is FF 21, the last FF 2F (the MIDI end of track), and everything
            // between is F0 with MType -1. The casts to int make both pairs the same type and
            // print as numbers.
            if (i == 0) EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xFF, 0x21));
            else if (i + 1 == want.size()) EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xFF, 0x2F));
            else EXPECT_EQ(std::make_pair(int(e->Command), int(e->MType)), std::make_pair(0xF0, -1));
            // Counts events with a positive length. The two expected are the leading ones at ticks
            // 0 and 50; templates and the end event have length 0.
            active += e->DLength > 0;
        }
        EXPECT_EQ(i, want.size());
        EXPECT_EQ(prev, trk.TrkLastEvent);
        EXPECT_EQ(active, 2);
        // Backwards the same events.
        size_t back = want.size();
        for (PtrMidiEvent e = trk.TrkLastEvent; e; e = e->PrevEvent) {
            // Checked before the decrement because back is unsigned: going below zero would wrap
            // to a huge index.
            ASSERT_GT(back, 0u);
            --back;
            EXPECT_EQ(e->Position, want[back].tick);
        }
        EXPECT_EQ(back, 0u);

        // The record links name the templates the block tables give them.
        auto at = [](PtrMidiEvent e) { return e ? std::make_pair(e->Position, e->Meta.toHex().toUpper()) : std::make_pair(-1, QByteArray()); };
        EXPECT_EQ(at(b.rec.Reverb.Parameter[10]), std::make_pair(154, QByteArray("43104C02011000F7")));
        // The space sets address 54 apart from its two value bytes for the reader and is removed
        // before comparing.
        EXPECT_EQ(at(b.rec.Variation.Parameter[9]), std::make_pair(230, QByteArray("43104C020154 0000F7").replace(" ", "")));
        // DSP[4] is wire block 2, which starts at tick 358. Address 0C is its 18th template, so
        // 358 + 2 * 17 = 392.
        EXPECT_EQ(at(b.rec.DSP[4].PartNumber), std::make_pair(392, QByteArray("43104C03020C7FF7")));
        EXPECT_EQ(at(b.rec.MultiPart[15].EQBassFreq), std::make_pair(524, QByteArray("43104C080F760CF7")));
        EXPECT_EQ(at(b.rec.MultiPart[3].PartMode), std::make_pair(106, QByteArray("43104C08030700F7")));
        EXPECT_EQ(at(b.rec.Chorus.SendToReverb), std::make_pair(208, QByteArray("43104C02012E00F7")));
        EXPECT_EQ(at(b.rec.Variation.AC2Variation), std::make_pair(264, QByteArray("43104C02016040F7")));
        EXPECT_EQ(at(b.rec.DSP[2].FxType), std::make_pair(266, QByteArray("43104C0300004000F7")));
        EXPECT_EQ(at(b.rec.DSP[3].Parameter[15]), std::make_pair(344, QByteArray("43104C03012500F7")));
        // Every link names a distinct template of this track; the other
        // insertion records stay unlinked.
        std::set<PtrMidiEvent> linked;
        int links = 0;
        b.rec.forEachEventPointer([&](PtrMidiEvent& p) {
            if (!p) return;
            ++links;
            linked.insert(p);
        });
        // All 216 templates are linked, while the two leading events and the end event are not.
        // The equal set size shows that no two fields share a template.
        EXPECT_EQ(links, 216);
        EXPECT_EQ(linked.size(), 216u);
        for (int dsp : {0, 1, 5, 6, 16}) EXPECT_EQ(b.rec.DSP[size_t(dsp)].FxType, nullptr) << dsp;
    }
}

TEST(EffectTrackBuild, EndOfTrackAtTheSongEnd)
{
    Built b;
    BuildDefaultDspTrack(descriptor(70), b.t.trk, b.rec, 123456, false);
    EXPECT_EQ(b.t.trk.TrkLastEvent->Position, 123456);
    // The end tick moves only the closing event; the last template stays at 100 + 2 * 215 = 530.
    EXPECT_EQ(b.t.trk.TrkLastEvent->PrevEvent->Position, 530);
}

TEST(EffectTrackBuild, AllocationFailureKeepsALinkedCountedTrack)
{
    for (bool german : {false, true}) {
        SCOPED_TRACE(german);
        Built b;
        // Links of an earlier build must not survive a failed one.
        TypMidiEvent stale;
        // Both fields belong to templates past the point of failure, so the build cannot clear
        // them merely by relinking. They come out null only if old links are dropped as well.
        b.rec.DSP[4].PartNumber = &stale;
        b.rec.MultiPart[15].EQTrebleGain = &stale;
        int made = 0;
        QString text;
        try {
            // Stands in for the event allocator. The builder passes the message text in its chosen
            // language, and the 100th call throws, so 99 events have been made by then.
            BuildDefaultDspTrack(descriptor(41), b.t.trk, b.rec, 999, german, [&](const QString& fail) {
                if (++made == 100) throw EMidiError(fail);
                return NewMidiEvent(fail);
            });
            FAIL() << "no error";
        } catch (const EMidiError& e) {
            text = e.Message;
        }
        EXPECT_EQ(text, german ? QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!")
                               : QStringLiteral("Error allocating memory!"));
        const TMyTrack& trk = b.t.trk;
        EXPECT_EQ(trk.TrkEventCounter, 99);
        // A completed build sets the play event to the first event; an interrupted one leaves it
        // null although events exist.
        EXPECT_EQ(trk.TrkPlayEvent, nullptr);
        int n = 0;
        PtrMidiEvent prev = nullptr;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; prev = e, e = e->NextEvent) {
            EXPECT_EQ(e->PrevEvent, prev);
            ++n;
        }
        EXPECT_EQ(n, 99);
        EXPECT_EQ(prev, trk.TrkLastEvent);
        EXPECT_EQ(trk.TrkLastEvent->Position, 100 + 2 * 96);  // template 96, the 99th event
        // Templates made are linked; the rest are null (no stale link).
        std::set<PtrMidiEvent> inTrack;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) inTrack.insert(e);
        int links = 0;
        b.rec.forEachEventPointer([&](PtrMidiEvent& p) {
            if (!p) return;
            ++links;
            EXPECT_TRUE(inTrack.count(p));
        });
        // 99 events less the two leading ones, which no record links to, leaves templates 0 to 96.
        EXPECT_EQ(links, 97);
        EXPECT_EQ(b.rec.DSP[4].PartNumber, nullptr);
        EXPECT_EQ(b.rec.MultiPart[15].EQTrebleGain, nullptr);
        EXPECT_NE(b.rec.DSP[2].FxType, nullptr);   // template 83, made before the failure
    }
    // A failure on the very first event leaves an empty track.
    Built b;
    // The lambda needs its explicit return type, because a body that only throws would be deduced
    // as returning void.
    EXPECT_THROW(BuildDefaultDspTrack(descriptor(41), b.t.trk, b.rec, 999, false,
                                      [](const QString& fail) -> PtrMidiEvent { throw EMidiError(fail); }),
                 EMidiError);
    EXPECT_EQ(b.t.trk.TrkFirstEvent, nullptr);
    EXPECT_EQ(b.t.trk.TrkLastEvent, nullptr);
    EXPECT_EQ(b.t.trk.TrkEventCounter, 0);
}

TEST(EffectTrackBuild, ResetsClearHeadsAndLinksButKeepTrackIndex)
{
    const EffectModelDescriptor& d = descriptor(59);
    Built b;
    BuildDefaultDspTrack(d, b.t.trk, b.rec, 999, false);
    b.rec.Reverb.MSB = 1;
    b.rec.Reverb.Name = "Hall1";
    b.rec.Reverb.TrackIndex = 7;
    b.rec.Chorus.LSB = 3;
    b.rec.Variation.TrackIndex = 5;
    b.rec.DSP[3].MSB = 64;
    b.rec.DSP[3].Name = "Thru";
    b.rec.DSP[3].TrackIndex = 9;
    // A copy of the second event's bytes, so a later change to the event would show up in the
    // comparison at the end.
    const QByteArray before = b.t.trk.TrkFirstEvent->NextEvent->Meta;
    ResetDspRecords(d, b.rec, nullptr);
    // Only the part entries keep their links (the next test).
    int links = 0;
    b.rec.forEachEventPointer([&](PtrMidiEvent& p) { links += p != nullptr; });
    // Five links for each of 16 parts: the part mode and the four EQ fields.
    EXPECT_EQ(links, 16 * 5);
    for (const auto& [msb, lsb] : {std::make_pair(b.rec.Reverb.MSB, b.rec.Reverb.LSB),
                                   std::make_pair(b.rec.Chorus.MSB, b.rec.Chorus.LSB),
                                   std::make_pair(b.rec.Variation.MSB, b.rec.Variation.LSB),
                                   std::make_pair(b.rec.DSP[2].MSB, b.rec.DSP[2].LSB),
                                   std::make_pair(b.rec.DSP[3].MSB, b.rec.DSP[3].LSB),
                                   std::make_pair(b.rec.DSP[4].MSB, b.rec.DSP[4].LSB)})
        EXPECT_EQ(std::make_pair(msb, lsb), std::make_pair(-1, -1));
    EXPECT_TRUE(b.rec.Reverb.Name.isEmpty());
    EXPECT_TRUE(b.rec.DSP[3].Name.isEmpty());
    EXPECT_EQ(b.rec.Reverb.TrackIndex, 7);
    EXPECT_EQ(b.rec.Variation.TrackIndex, 5);
    EXPECT_EQ(b.rec.DSP[3].TrackIndex, 9);
    // Block 5 is no block of this model: untouched.
    EXPECT_EQ(b.rec.DSP[5].MSB, 64);
    // The track itself is not the resets' business.
    EXPECT_EQ(b.t.trk.TrkEventCounter, 219);
    EXPECT_EQ(b.t.trk.TrkFirstEvent->NextEvent->Meta, before);
}

TEST(EffectTrackBuild, ResetsLeaveThePartMasterEqAndVocalLinksToTheBuilder)
{
    // The resets clear the reverb, chorus, variation and insertion records
    // only; the part entries (and on the PSR-S970 the master EQ, vocal and
    // microphone links) keep what they hold until the builder links them anew.
    const struct {
        int code;
        bool masterEq, vocal;
        // On model 80 this adds up to 80 + 27 + 59 + 19 + 2 = 187. The other two models have the
        // part links alone.
        int kept;   // links outside the four block kinds
    } cases[] = {{41, false, false, 16 * 5}, {70, false, false, 16 * 5}, {80, true, true, 16 * 5 + 27 + 59 + 19 + 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const EffectModelDescriptor& d = descriptor(c.code);
        EffectTrackOptions opts;
        opts.MasterEQ = c.masterEq;
        opts.VocalHarmony = c.vocal;
        Built b;
        // The empty braces fill the allocator's place, so events are made the builder's default
        // way and the options can follow.
        BuildDefaultDspTrack(d, b.t.trk, b.rec, 999, false, {}, opts);
        // The copy holds the same event pointers, so the comparisons below test identity: a link
        // to a different event with equal bytes would fail.
        const ModelEffectRecords before = b.rec;
        ResetDspRecords(d, b.rec, nullptr);
        for (int p = 0; p < 16; ++p) {
            SCOPED_TRACE(p);
            const TYamahaMultiPart& x = b.rec.MultiPart[size_t(p)];
            const TYamahaMultiPart& y = before.MultiPart[size_t(p)];
            // Without this, two null links would compare equal and the check would pass on records
            // that were never linked.
            ASSERT_NE(y.PartMode, nullptr);
            EXPECT_EQ(x.PartMode, y.PartMode);
            EXPECT_EQ(x.EQBassFreq, y.EQBassFreq);
            EXPECT_EQ(x.EQBassGain, y.EQBassGain);
            EXPECT_EQ(x.EQTrebleFreq, y.EQTrebleFreq);
            EXPECT_EQ(x.EQTrebleGain, y.EQTrebleGain);
        }
        // For models 41 and 70 these four comparisons are null against null; they carry weight on
        // model 80, where both options are on.
        EXPECT_EQ(b.rec.MasterEQ.FxType, before.MasterEQ.FxType);
        EXPECT_EQ(b.rec.VocalHarmony.AdditionalParam, before.VocalHarmony.AdditionalParam);
        EXPECT_EQ(b.rec.VocalEffect.Switch, before.VocalEffect.Switch);
        EXPECT_EQ(b.rec.Microphone.ReverbSend, before.Microphone.ReverbSend);
        int links = 0;
        b.rec.forEachEventPointer([&](PtrMidiEvent& p) { links += p != nullptr; });
        EXPECT_EQ(links, c.kept);
        EXPECT_EQ(b.rec.Reverb.FxType, nullptr);
        EXPECT_EQ(b.rec.Variation.PartNumber, nullptr);
        EXPECT_EQ(b.rec.DSP[4].AC2Insertion, nullptr);
        // The next build links every entry to its own new template.
        ScratchTrack again;
        // Builds into a second track while the first still exists, so its events cannot reuse old
        // addresses. A link left over from the first build would therefore be missing from the set
        // below.
        BuildDefaultDspTrack(d, again.trk, b.rec, 999, false, {}, opts);
        std::set<PtrMidiEvent> inTrack;
        for (PtrMidiEvent e = again.trk.TrkFirstEvent; e; e = e->NextEvent) inTrack.insert(e);
        b.rec.forEachEventPointer([&](PtrMidiEvent& p) {
            if (p) EXPECT_TRUE(inTrack.count(p));
        });
        EXPECT_EQ(b.rec.MultiPart[15].EQBassFreq->Meta.toHex().toUpper(), QByteArray("43104C080F760CF7"));
    }
}

TEST(EffectTrackBuild, DescriptorFileFaultsNameTheirLine)
{
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"[block a]\nrecord = reverb\naddress = 02 01\nFxTipe = 00 : 01 00\n", "line 4: unknown role"},
        {"[block a]\nrecord = reverb\naddress = 02 01\nParameter = 00 : 01\n", "line 4: Parameter and only"},
        {"[block a]\nrecord = reverb\naddress = 02 01\nFxType = 00 : 01 00 : loud\n", "line 4: unknown flag"},
        {"[block a]\nrecord = organ\n", "line 2: unknown record"},
        {"[block a]\nrecord = reverb\nFxType = 00 : 01 00\n", "block \"a\" needs record and address"},
        {"[frame XG]\nheader = 43 10 4C\ntemplates = 100\n", "line 3: templates is"},
        {"[block a]\nrecord = reverb\naddress = 02 1FF\n", "line 3: \"1FF\" is not a hex byte"},
    };
    for (const auto& c : cases) {
        const EffectBlockKinds k = ParseEffectBlockKinds(c.text, "blocks.txt");
        // Compares a fragment, so the rest of the message may change freely. A fault must also
        // leave Kinds empty, with no half-read blocks handed on.
        EXPECT_TRUE(k.Error.contains(QString::fromLatin1(c.fault))) << c.text << " -> " << k.Error.toStdString();
        EXPECT_TRUE(k.Kinds.empty());
    }
    // Two templates on one address of one message head are refused.
    EffectBlockKinds k = ParseEffectBlockKinds("[frame XG]\nheader = 43 10 4C\nreset = 50 : 43 F7\n"
                                               "[block a]\nrecord = reverb\naddress = 02 01\nFxType = 00 : 01 00\n"
                                               "[block b]\nrecord = chorus\naddress = 02 01\nFxType = 00 : 41 00\n",
                                               "blocks.txt");
    // Parsing accepts both blocks, since each is valid alone. The clash appears only when one
    // model's layout uses both: each puts FxType at address 00 under 02 01.
    ASSERT_TRUE(k.Error.isEmpty()) << k.Error.toStdString();
    EffectModelDesc row{EffectModelId::PSRS900};
    row.Name = "Test";
    row.Family = EffectHeaderFamily::XG;
    row.Layout = {{"a"}, {"b"}};
    QString error;
    EXPECT_EQ(ResolveEffectDescriptor(row, k, error), nullptr);
    EXPECT_TRUE(error.contains("taken twice")) << error.toStdString();
    // Dropping block b removes the clash, so the failure now comes from "c", a name the parsed
    // text does not define.
    row.Layout = {{"a"}, {"c"}};
    EXPECT_EQ(ResolveEffectDescriptor(row, k, error), nullptr);
    EXPECT_TRUE(error.contains("unknown block kind")) << error.toStdString();
}
