// The variation and insertion blocks of the block controller: parts, the
// system connection, "Through" and "No Effect", the one- and two-byte
// parameter layouts and the one-block file, compared with messages written
// out here by hand; the calls a sound browser makes, replayed by a fake one.
#include "effects/BlockController.h"

#include "app/SongIO.h"
#include "effects/BlockEditorRules.h"
#include "effects/EffectPartRelease.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

// Every message the controller let out (names of this file's own: the
// tests are compiled in unity batches).
using DspSentList = effecttest::SentSysex;

QString dspSongPath(const QTemporaryDir& dir)
{
    QByteArray t1;
    for (int ch = 0; ch < 16; ++ch) t1 += testutil::ev(0, {0x90 | ch, 60, 100});
    t1 += testutil::ev(480, {0x80, 60, 0});
    for (int ch = 1; ch < 16; ++ch) t1 += testutil::ev(0, {0x80 | ch, 60, 0});
    t1 += testutil::eot(1440);
    return effecttest::writeOneTrackSong(dir, t1);
}

struct DspRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    DspSentList out;
    explicit DspRig(int code) : h(code), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        EXPECT_TRUE(h.open(dspSongPath(dir))) << h.Loaded.Message.toStdString();
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    std::unique_ptr<BlockController> make(EffectBlockId b, int dsp = 0)
    {
        auto c = std::make_unique<BlockController>(h.doc, rec(), *d, b, dsp, &out, false);
        EXPECT_NE(c->view(), nullptr);
        EXPECT_TRUE(c->LoadFromTrack());
        out.Sent.clear();
        h.doc.SongChanged = false;
        return c;
    }
};

// "43 10 4C 03 bb" and the rest in hex: an insertion message of the block
// whose address byte is `bb`.
QByteArray ins(int bb, const char* rest)
{
    return hexText("43104C03") + QByteArray(1, char(bb)) + hexText(rest);
}

int dspRowNamed(const BlockController& c, const char* name)
{
    for (int i = 0; i < c.view()->rowCount(); ++i)
        if (c.view()->Rows[size_t(i)].Name == QLatin1String(name)) return i;
    ADD_FAILURE() << name;
    return -1;
}

}  // namespace

// Tyros 5 insertion: type 95/16 is a two-byte type, its parameters 1..10
// live at 30, 32, .., 42 with two data bytes; 95/32 is not, and a type
// change moves them back to 02..0B with one.
TEST(BlockControllerDsp, InsertionParametersMoveBetweenTheOneAndTwoByteLayouts)
{
    DspRig rig(74);
    auto c = rig.make(EffectBlockId::Insertion, 2);
    TYamahaDSPx& b = rig.rec().DSP[2];
    const int bb = uint8_t(b.FxType->Meta[4]);
    const int two = c->rowOfType(95, 16);
    ASSERT_GE(two, 0);
    c->ChooseType(two);
    EXPECT_EQ(b.FxType->Meta, ins(bb, "005F10F7"));
    EXPECT_TRUE(c->twoByteParameters());
    const std::pair<int, const char*> layout[] = {{0, "3000"}, {1, "3200"}, {4, "3800"}, {9, "4200"}};
    for (const auto& [k, head] : layout) {
        SCOPED_TRACE(k);
        EXPECT_EQ(b.Parameter[size_t(k)]->Meta.left(6), ins(bb, "").append(hexText(head).left(1)));
        EXPECT_EQ(b.Parameter[size_t(k)]->Meta.size(), 9);
    }
    // A value away from the default: 300 = 02 2C, nine bytes on.
    int n = 1;
    while (n <= 10 && !c->control(n).Shown) ++n;
    ASSERT_LE(n, 10);
    const int v = c->control(n).Default == c->control(n).Max ? c->control(n).Min : c->control(n).Max;
    rig.out.Sent.clear();
    ASSERT_TRUE(c->SetValue(n, v));
    QByteArray want = ins(bb, "");
    want.append(char(0x30 + 2 * (n - 1)));
    want.append(char(v / 128));
    want.append(char(v % 128));
    want.append(char(0xF7));
    EXPECT_EQ(b.Parameter[size_t(n - 1)]->Meta, want);
    EXPECT_EQ(b.Parameter[size_t(n - 1)]->DLength, 9);
    EXPECT_EQ(rig.out.Sent, std::vector<QByteArray>{want});

    // Row 299 is 95/32: one byte at 02..0B, every parameter off.
    ASSERT_EQ(c->view()->Rows[299].MSB, 95);
    ASSERT_EQ(c->view()->Rows[299].LSB, 32);
    c->ChooseType(299);
    EXPECT_FALSE(c->twoByteParameters());
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(b.Parameter[size_t(k)]->Meta.left(6), ins(bb, "").append(char(0x02 + k)));
        EXPECT_EQ(b.Parameter[size_t(k)]->Meta.size(), 8);
        EXPECT_EQ(b.Parameter[size_t(k)]->DLength, 0);
    }

    // A one-byte message left in a two-byte slot reads as its one value.
    c->ChooseType(two);
    WriteTemplate(rig.h.doc, c->blockRef(), b.Parameter[size_t(n - 1)],
                  ins(bb, "").append(char(0x30 + 2 * (n - 1))).append(hexText("05F7")), true);
    c->LoadFromTrack();
    EXPECT_EQ(c->control(n).Value, std::clamp(5, c->control(n).Min, c->control(n).Max));
}

// The variation's part menu: a strip writes its channel, System connects
// the block as a system effect (5A 01 on, the part off, parameter 10 off).
TEST(BlockControllerDsp, VariationPartAndSystemConnection)
{
    for (int code : {80, 74, 31}) {
        SCOPED_TRACE(code);
        DspRig rig(code);
        rig.h.song.MidiData[4].MidiChannel = 9;
        auto c = rig.make(EffectBlockId::Variation);
        TYamahaVariation& v = rig.rec().Variation;
        c->SetPartItem(4);   // "Ch 5"
        EXPECT_EQ(v.PartNumber->Meta, hexText("43104C02015B09F7"));
        EXPECT_EQ(v.PartNumber->DLength, 8);
        EXPECT_EQ(c->part(), 4);
        EXPECT_TRUE(c->button().On);
        // The connection goes out first, off (data 0), though it was never on.
        const std::vector<QByteArray> partSent = {hexText("43104C02015A00F7"), hexText("43104C02015B09F7")};
        EXPECT_EQ(rig.out.Sent, partSent);

        WriteTemplate(rig.h.doc, c->blockRef(), v.Parameter[9], hexText("43104C020154000AF7"), true);
        rig.out.Sent.clear();
        c->SetPartItem(BlockController::kItemSystem);
        EXPECT_EQ(v.VarConnection->Meta, hexText("43104C02015A01F7"));
        EXPECT_EQ(v.VarConnection->DLength, 8);
        EXPECT_EQ(v.PartNumber->Meta, hexText("43104C02015B7FF7"));
        EXPECT_EQ(v.PartNumber->DLength, 0);
        EXPECT_EQ(v.Parameter[9]->DLength, 0);
        EXPECT_FALSE(c->control(10).Shown);
        EXPECT_EQ(c->part(), BlockController::kPartSystem);
        // The type is laid out again between the two (the connection
        // changed).
        ASSERT_GT(rig.out.Sent.size(), 2u);
        EXPECT_EQ(rig.out.Sent.front(), hexText("43104C02015A01F7"));
        EXPECT_EQ(rig.out.Sent.back(), hexText("43104C02015B7FF7"));
        // The reload reads the connection back.
        c->LoadFromTrack();
        EXPECT_EQ(c->part(), BlockController::kPartSystem);

        // A strip again: the connection goes off.
        c->SetDSPPartNumber(0);
        EXPECT_EQ(v.VarConnection->Meta, hexText("43104C02015A00F7"));
        EXPECT_EQ(v.VarConnection->DLength, 0);
        EXPECT_EQ(v.PartNumber->DLength, 8);
    }
}

// The variation of the PSR-S900 to SX900, the Tyros 1 to 5 and the Genos: a
// part choice that changes the connection byte lays the type out again (parameters, pan, return and
// sends back to their defaults, their messages off), between the
// connection message and the part message; a choice that keeps the byte
// (one strip to another, the same strip again, Off) lays nothing out.
TEST(BlockControllerDsp, ConnectionChangeLaysTheVariationOutAgain)
{
    for (int code : {41, 59, 70, 80, 97, 9, 31, 54, 62, 74, 87}) {
        SCOPED_TRACE(code);
        DspRig rig(code);
        auto c = rig.make(EffectBlockId::Variation);
        const TYamahaVariation& v = rig.rec().Variation;
        c->ChooseType(0);   // "Hall 1": parameters 1-5, 10-15
        c->SetPartItem(0);
        // Reverb Time 18 -> 30, Dry/Wet 40 -> 90, pan 64 -> 20: all on.
        const auto edit = [&] {
            ASSERT_TRUE(c->SetValue(1, 30));
            ASSERT_TRUE(c->SetValue(10, 90));
            ASSERT_TRUE(c->SetValue(17, 20));
            ASSERT_EQ(v.Parameter[0]->DLength, 9);
            ASSERT_EQ(v.Parameter[9]->DLength, 9);
            ASSERT_EQ(v.VariationPanorama->DLength, 8);
        };
        edit();
        const int layouts = c->layoutCount();

        // The same strip again, another strip, Off: the byte stays 00.
        for (int item : {0, 3, int(BlockController::kItemOff), 0}) {
            SCOPED_TRACE(item);
            c->SetPartItem(item);
            EXPECT_EQ(c->layoutCount(), layouts);
            EXPECT_EQ(v.Parameter[0]->Meta, hexText("43104C020142001EF7"));
            EXPECT_EQ(v.Parameter[0]->DLength, 9);
            EXPECT_EQ(v.VariationPanorama->Meta, hexText("43104C02015714F7"));
            EXPECT_EQ(v.VariationPanorama->DLength, 8);
        }

        struct Step {
            int item;
            const char* conn;   // the connection message, first out
            const char* part;   // the part message, last out
            bool dryWet;        // parameter 10 shown
        };
        const Step steps[] = {
            {BlockController::kItemSystem, "43104C02015A01F7", "43104C02015B7FF7", false},
            {2, "43104C02015A00F7", "43104C02015B02F7", true},
        };
        for (const Step& k : steps) {
            SCOPED_TRACE(k.item);
            rig.out.Sent.clear();
            c->SetPartItem(k.item);
            EXPECT_EQ(c->layoutCount(), layouts + (&k - steps) + 1);
            ASSERT_GE(rig.out.Sent.size(), 3u);
            EXPECT_EQ(rig.out.Sent.front(), hexText(k.conn));
            EXPECT_EQ(rig.out.Sent.back(), hexText(k.part));
            // Reverb Time back at 18 (00 12), off; pan at 64, off.
            EXPECT_EQ(c->control(1).Value, 18);
            EXPECT_EQ(v.Parameter[0]->Meta, hexText("43104C0201420012F7"));
            EXPECT_EQ(v.Parameter[0]->DLength, 0);
            EXPECT_EQ(c->control(17).Value, 64);
            EXPECT_EQ(v.VariationPanorama->Meta, hexText("43104C02015740F7"));
            EXPECT_EQ(v.VariationPanorama->DLength, 0);
            EXPECT_EQ(c->control(10).Shown, k.dryWet);
            EXPECT_EQ(v.Parameter[9]->DLength, 0);
            if (k.dryWet) EXPECT_EQ(c->control(10).Value, 40);
            if (k.item == BlockController::kItemSystem) {
                // Edited under System: parameter 10 is hidden, so only 1 and pan.
                ASSERT_TRUE(c->SetValue(1, 30));
                ASSERT_TRUE(c->SetValue(17, 20));
            }
        }
    }
}

// The PSR-S900, S910 and S950 variation menu's "Through" names itself
// "Through" in the type field and on the button, also on the PSR-S910,
// whose table calls the row "Thru"; a layout of the row (a song, a type
// chosen by its row) shows the table's name.
TEST(BlockControllerDsp, VariationMenuThroughNamesItselfThrough)
{
    struct Case {
        int code;
        const char* rowName;
    };
    const Case cases[] = {{41, "Through"}, {59, "Thru"}, {70, "Through"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        DspRig rig(k.code);
        auto c = rig.make(EffectBlockId::Variation);
        const int through = ApartMenuRow(*c, true);
        ASSERT_EQ(through, c->rowOfType(0x40, 0));
        c->ChooseThroughOrNoEffect(through);
        EXPECT_EQ(rig.rec().Variation.FxType->Meta, hexText("43104C0201404000F7"));
        EXPECT_EQ(c->typeText(), QStringLiteral("Through"));
        EXPECT_EQ(c->buttonTag(), QStringLiteral("Through\rOff"));
        EXPECT_TRUE(c->button().On);
        c->SetDSP(through);
        EXPECT_EQ(c->typeText(), QString::fromUtf8(k.rowName));
        c->ChooseThroughOrNoEffect(through);
        c->LoadFromTrack();
        EXPECT_EQ(c->typeText(), QString::fromUtf8(k.rowName));
    }
}

// The PSR-S900, S910 and S950, Tyros 1 to 5 and Genos variation: while the
// editor shows the depth rows, a type layout sets them back to 64 (their
// messages sent, then off); while it hides them they keep their values, and
// a song shown keeps its depths either way.
TEST(BlockControllerDsp, ShownDepthRowsGoBackToTheCentreWithEveryType)
{
    for (int code : {41, 59, 70, 9, 31, 54, 62, 74, 87}) {
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(testing::Message() << code << (shown ? " depths shown" : " depths hidden"));
            DspRig rig(code);
            auto c = rig.make(EffectBlockId::Variation);
            c->DepthsShown = shown;
            const TYamahaVariation& v = rig.rec().Variation;
            ASSERT_TRUE(c->SetValue(21, 10));   // MW depth -54
            ASSERT_TRUE(c->SetValue(25, 100));  // AC2 depth +36
            rig.out.Sent.clear();
            c->ChooseType(0);   // "Hall 1"
            const auto sent = [&](const char* hex) {
                return std::count(rig.out.Sent.begin(), rig.out.Sent.end(), hexText(hex));
            };
            // Shown: both depths back at 64, sent and off; hidden: as they were.
            EXPECT_EQ(c->control(21).Value, shown ? 64 : 10);
            EXPECT_EQ(v.MWVariation->Meta, hexText(shown ? "43104C02015C40F7" : "43104C02015C0AF7"));
            EXPECT_EQ(v.MWVariation->DLength, shown ? 0 : 8);
            EXPECT_EQ(v.AC2Variation->Meta, hexText(shown ? "43104C02016040F7" : "43104C02016064F7"));
            EXPECT_EQ(v.AC2Variation->DLength, shown ? 0 : 8);
            EXPECT_EQ(sent("43104C02015C40F7"), shown ? 1 : 0);
            if (shown) EXPECT_EQ(sent("43104C02016040F7"), 1);
            // A song's depth is shown as the song holds it.
            WriteTemplate(rig.h.doc, c->blockRef(), v.MWVariation, hexText("43104C02015C0AF7"), true);
            c->LoadFromTrack();
            EXPECT_EQ(c->control(21).Value, 10);
            EXPECT_EQ(v.MWVariation->DLength, 8);
        }
    }
}

// Every part choice but System tells the keyboard the variation is no
// system effect (43 10 4C 02 01 5A 00, sent before the part message), also
// when the song never connected it: a keyboard that an earlier song left
// with a system variation would keep it. The connection event stays off.
TEST(BlockControllerDsp, EveryPartChoiceButSystemSendsTheConnectionOff)
{
    struct Case {
        int code;
        int item;              // the part menu's item
        const char* part;      // the part message, written out by hand
    };
    const Case cases[] = {
        {9, 2, "43104C02015B02F7"},                            // Tyros 1, "Ch 3"
        {31, BlockController::kItemOff, "43104C02015B7FF7"},   // Tyros 2, "Off"
        {31, 15, "43104C02015B0FF7"},                          // Tyros 2, "Ch 16"
        {62, 0, "43104C02015B00F7"},                           // Tyros 4
        {87, BlockController::kItemOff, "43104C02015B7FF7"},   // Genos
        {80, 4, "43104C02015B04F7"},                           // PSR-S970
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " item " << k.item);
        DspRig rig(k.code);
        auto c = rig.make(EffectBlockId::Variation);
        const TYamahaVariation& v = rig.rec().Variation;
        ASSERT_EQ(v.VarConnection->DLength, 0);
        c->SetPartItem(k.item);
        const std::vector<QByteArray> sent = {hexText("43104C02015A00F7"), hexText(k.part)};
        EXPECT_EQ(rig.out.Sent, sent);
        EXPECT_EQ(v.VarConnection->Meta, hexText("43104C02015A00F7"));
        EXPECT_EQ(v.VarConnection->DLength, 0);
        // System, then a strip again: the same message once more.
        c->SetPartItem(BlockController::kItemSystem);
        rig.out.Sent.clear();
        c->SetPartItem(k.item);
        // The connection first; the part message follows, after the type
        // laid out again where the editor does that on a connection change.
        ASSERT_GE(rig.out.Sent.size(), 2u);
        EXPECT_EQ(rig.out.Sent.front(), sent.front());
        EXPECT_NE(std::find(rig.out.Sent.begin(), rig.out.Sent.end(), sent.back()), rig.out.Sent.end());
    }
}

// The menu's "No Effect" on the variation switches the part event off and
// keeps its channel byte, so the window still names the part; "Through"
// leaves the part event as it is.
TEST(BlockControllerDsp, NoEffectSwitchesThePartOffAndKeepsItsByte)
{
    for (const int code : {9, 31, 54, 74, 87}) {
        for (const bool through : {false, true}) {
            SCOPED_TRACE(testing::Message() << code << (through ? " Through" : " No Effect"));
            DspRig rig(code);
            rig.h.song.MidiData[2].MidiChannel = 5;
            auto c = rig.make(EffectBlockId::Variation);
            const TYamahaVariation& v = rig.rec().Variation;
            c->SetPartItem(2);
            ASSERT_EQ(v.PartNumber->Meta, hexText("43104C02015B05F7"));
            const QString label = c->label();
            const int row = ApartMenuRow(*c, through);
            ASSERT_GE(row, 0);
            rig.out.Sent.clear();
            c->ChooseThroughOrNoEffect(row);
            EXPECT_EQ(v.FxType->Meta, hexText(through ? "43104C0201404000F7" : "43104C0201400000F7"));
            EXPECT_EQ(v.FxType->DLength, 9);
            EXPECT_EQ(v.PartNumber->Meta, hexText("43104C02015B05F7"));
            EXPECT_EQ(v.PartNumber->DLength, through ? 8 : 0);
            EXPECT_EQ(c->label(), label);
            EXPECT_TRUE(c->button().On);
        }
    }
}

// "Through": the type event off holding 40 00, sent live, parameters off,
// the depths back to 64; the button goes off only with the part Off.
TEST(BlockControllerDsp, ThruSwitchesTheInsertionBlockOff)
{
    DspRig rig(62);
    auto c = rig.make(EffectBlockId::Insertion, 3);
    TYamahaDSPx& b = rig.rec().DSP[3];
    const int bb = uint8_t(b.FxType->Meta[4]);
    c->SetDSPPartNumber(2);
    c->ChooseType(dspRowNamed(*c, "Hall 1"));
    ASSERT_TRUE(c->SetValue(BlockController::kDepthFirst, 100));
    EXPECT_EQ(b.MWInsertion->Meta, ins(bb, "0D64F7"));
    EXPECT_EQ(b.MWInsertion->DLength, 8);
    rig.out.Sent.clear();
    c->Thru();
    EXPECT_EQ(b.FxType->Meta, ins(bb, "004000F7"));
    EXPECT_EQ(b.FxType->DLength, 0);
    EXPECT_EQ(rig.out.Sent.front(), ins(bb, "004000F7"));
    for (const TypMidiEvent* p : b.Parameter) EXPECT_EQ(p->DLength, 0);
    EXPECT_EQ(b.MWInsertion->DLength, 0);
    EXPECT_EQ(c->control(BlockController::kDepthFirst).Value, 64);
    EXPECT_EQ(b.MSB, 64);
    EXPECT_TRUE(c->button().On);   // still serving channel 3
    c->SetPartItem(BlockController::kItemOff);
    EXPECT_EQ(b.PartNumber->Meta, ins(bb, "0C7FF7"));
    EXPECT_EQ(b.PartNumber->DLength, 0);
    EXPECT_EQ(rig.out.Sent.back(), ins(bb, "0C7FF7"));
    EXPECT_FALSE(c->button().On);
}

// "Through" reached by its row (a browser freeing the block, a type step,
// an index past the table) is saved switched on, so the keyboard is set
// through whatever its panel held; the menu's "Through" leaves it off and
// out of the song. Both are sent.
TEST(BlockControllerDsp, ThroughByRowIsSavedTheMenusThroughIsNot)
{
    struct Case {
        int code;
        int dsp;
        int index;          // what the caller passes
        const char* type;   // the type message, written out by hand
    };
    const Case cases[] = {
        {70, 3, 273, "43104C0301004000F7"},    // PSR-S950 block 3: a voice without effect data
        {41, 2, 1000, "43104C0300004000F7"},   // PSR-S900 block 2: past the table
        {87, 16, -1, "43104C030F004000F7"},    // Genos block 16: the "Through" row itself
        {97, 6, -1, "43104C0305004000F7"},     // PSR-SX900 block 6
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " block " << k.dsp);
        DspRig rig(k.code);
        auto c = rig.make(EffectBlockId::Insertion, k.dsp);
        const TYamahaDSPx& b = rig.rec().DSP[size_t(k.dsp)];
        const QByteArray type = hexText(k.type);
        const QByteArray saved = hexText("F009") + type;   // as the song file carries it
        auto savedSong = [&] {
            const QString path = rig.dir.filePath("saved.mid");
            EXPECT_TRUE(rig.h.save(1, path).ok());
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return f.readAll();
        };
        c->ChooseType(dspRowNamed(*c, "Hall 1"));
        c->SetDSPPartNumber(2);
        rig.out.Sent.clear();

        c->SetDSP(k.index < 0 ? c->thruRow() : k.index);
        EXPECT_EQ(c->row(), c->thruRow());
        EXPECT_EQ(b.FxType->Meta, type);
        EXPECT_EQ(b.FxType->DLength, 9);
        EXPECT_EQ(rig.out.Sent.front(), type);
        for (const TypMidiEvent* p : b.Parameter) EXPECT_EQ(p->DLength, 0);
        c->SetDSPPartNumber(BlockController::kPartOff);
        EXPECT_FALSE(c->button().On);   // "Through" with no part does nothing
        EXPECT_TRUE(savedSong().contains(saved));

        // The menu's "Through": the same bytes, sent, but off.
        rig.out.Sent.clear();
        ASSERT_TRUE(ChooseMenuRow(*c, c->thruRow()));
        EXPECT_EQ(b.FxType->Meta, type);
        EXPECT_EQ(b.FxType->DLength, 0);
        EXPECT_EQ(rig.out.Sent.front(), type);
        EXPECT_FALSE(savedSong().contains(saved));

        // A type step onto it writes it on again.
        ASSERT_TRUE(ChooseTypeRow(*c, c->thruRow()));
        EXPECT_EQ(b.FxType->DLength, 9);
    }
}

// The menu's "Through" names the type by its menu item, "Through"; the same
// row reached as a row (a type step, a browser freeing the block) shows the
// table's name, and the next type its own.
TEST(BlockControllerDsp, TheMenusThroughIsNamedThrough)
{
    const struct {
        int code;
        int dsp;
        const char* byRow;   // the table's name of the row
    } cases[] = {
        {9, 2, "Thru"},  {31, 4, "Thru"}, {41, 2, "Thru"},    {59, 3, "Thru"},    {70, 2, "Thru"},
        {54, 5, "Thru"}, {62, 3, "Thru"}, {74, 2, "Through"}, {80, 2, "Through"}, {87, 16, "Through"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " block " << k.dsp);
        DspRig rig(k.code);
        auto c = rig.make(EffectBlockId::Insertion, k.dsp);
        c->ChooseType(dspRowNamed(*c, "Hall 1"));
        c->Thru();
        EXPECT_EQ(c->typeText(), QStringLiteral("Through"));
        EXPECT_EQ(c->button().Tag, QStringLiteral("Through"));
        EXPECT_EQ(c->throughCaption(), QStringLiteral("Through"));
        ASSERT_TRUE(ChooseTypeRow(*c, c->thruRow()));
        EXPECT_EQ(c->typeText(), QLatin1String(k.byRow));
        ASSERT_TRUE(ChooseMenuRow(*c, c->thruRow()));
        EXPECT_EQ(c->typeText(), QStringLiteral("Through"));
        c->ChooseType(dspRowNamed(*c, "Hall 1"));
        EXPECT_EQ(c->typeText(), QStringLiteral("Hall 1"));
    }
}

// A choice from the part menu puts the keys back on row 1 first: the next
// Right raises parameter 1, not the row the keys had reached.
TEST(BlockControllerDsp, APartChoiceMakesRowOneActive)
{
    const struct {
        int code;
        EffectBlockId block;
        int dsp;
    } cases[] = {
        {9, EffectBlockId::Insertion, 2},  {31, EffectBlockId::Insertion, 3}, {54, EffectBlockId::Insertion, 4},
        {62, EffectBlockId::Insertion, 5}, {74, EffectBlockId::Insertion, 7}, {41, EffectBlockId::Insertion, 2},
        {87, EffectBlockId::Insertion, 9}, {62, EffectBlockId::Variation, 0}, {97, EffectBlockId::Variation, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " block " << int(k.block) << " " << k.dsp);
        DspRig rig(k.code);
        auto c = rig.make(k.block, k.dsp);
        c->ChooseType(dspRowNamed(*c, "Hall 1"));
        BlockEditorKeys keys(*c, true);
        ASSERT_TRUE(keys.MoveActive(+1));
        ASSERT_TRUE(keys.MoveActive(+1));
        ASSERT_EQ(c->ActiveParameter, 3);
        const int first = c->control(1).Value, third = c->control(3).Value;
        c->SetPartItem(2);
        EXPECT_EQ(c->ActiveParameter, 1);
        ASSERT_TRUE(keys.StepActive(c->control(1).Value < c->control(1).Max ? +1 : -1));
        EXPECT_NE(c->control(1).Value, first);
        EXPECT_EQ(c->control(3).Value, third);
    }
}

// "Compr. + Overdrive + Delay 1" (row 137) has a Delay Time default of
// 30000 in 1..16383: the slider stops at 16383, which is not the default,
// so the type choice, a double click and a hand edit all leave 16383 (two
// data bytes 7F 7F) on in the song, as the window shows and the keyboard
// was sent.
TEST(BlockControllerDsp, ADefaultPastTheRangeIsNotTheEndOfTheRange)
{
    const struct {
        int code;
        EffectBlockId block;
        int dsp;
        const char* head;   // 43 10 4C hh mm ll of the block's parameter 1
    } cases[] = {
        {87, EffectBlockId::Variation, 0, "43104C020142"}, {97, EffectBlockId::Variation, 0, "43104C020142"},
        {80, EffectBlockId::Variation, 0, "43104C020142"},
        {87, EffectBlockId::Insertion, 9, "43104C030830"}, {74, EffectBlockId::Insertion, 2, "43104C030030"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " block " << int(k.block) << " " << k.dsp);
        DspRig rig(k.code);
        auto c = rig.make(k.block, k.dsp);
        c->ChooseType(137);
        ASSERT_EQ(c->rowName(), QStringLiteral("Compr. + Overdrive + Delay 1"));
        const PtrMidiEvent e = k.block == EffectBlockId::Variation ? rig.rec().Variation.Parameter[0]
                                                                  : rig.rec().DSP[size_t(k.dsp)].Parameter[0];
        ASSERT_NE(e, nullptr);
        const QByteArray atEnd = hexText(k.head) + hexText("7F7FF7");
        EXPECT_EQ(c->control(1).Value, 16383);
        EXPECT_EQ(e->Meta, atEnd);
        EXPECT_EQ(e->DLength, 9);
        ASSERT_FALSE(rig.out.Sent.empty());
        EXPECT_TRUE(std::find(rig.out.Sent.begin(), rig.out.Sent.end(), atEnd) != rig.out.Sent.end());
        ASSERT_TRUE(c->SetValue(1, 100));
        EXPECT_TRUE(c->ResetToDefault(1));
        EXPECT_EQ(e->Meta, atEnd);
        EXPECT_EQ(e->DLength, 9);
        ASSERT_TRUE(c->SetValue(1, 100));
        ASSERT_TRUE(c->SetValue(1, 16383));
        EXPECT_EQ(e->DLength, 9);
        EXPECT_EQ(rig.out.Sent.back(), atEnd);
    }
}

// The Tyros 1 to 5 variation start that Delay Time inside its range (16383):
// the type choice sends it and leaves its message off, as any default.
TEST(BlockControllerDsp, TyrosVariationDefaultAtTheEndOfTheRangeIsOff)
{
    for (int code : {9, 31, 54, 62, 74}) {
        SCOPED_TRACE(code);
        DspRig rig(code);
        auto c = rig.make(EffectBlockId::Variation, 0);
        c->ChooseType(137);
        ASSERT_EQ(c->rowName(), QStringLiteral("Compr. + Overdrive + Delay 1"));
        const PtrMidiEvent e = rig.rec().Variation.Parameter[0];
        ASSERT_NE(e, nullptr);
        const QByteArray atEnd = hexText("43104C0201427F7FF7");
        EXPECT_EQ(c->control(1).Value, 16383);
        EXPECT_EQ(e->Meta, atEnd);
        EXPECT_EQ(e->DLength, 0);
        EXPECT_TRUE(std::find(rig.out.Sent.begin(), rig.out.Sent.end(), atEnd) != rig.out.Sent.end());
    }
}

// SetDSP past the table takes its last row: "Through" on an insertion
// block, "No Effect" on the variation (00 00), both switched on.
TEST(BlockControllerDsp, SetDspPastTheTable)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        int index;
        const char* typeBytes;   // after the address
        int length;
    };
    const Case cases[] = {
        {54, EffectBlockId::Insertion, 2, 273, "004000F7", 9},
        {62, EffectBlockId::Insertion, 4, 1000, "004000F7", 9},
        {80, EffectBlockId::Variation, 0, 400, "400000F7", 9},
        {62, EffectBlockId::Variation, 0, 300, "400000F7", 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        DspRig rig(k.code);
        auto c = rig.make(k.block, k.dsp);
        c->ChooseType(10);
        c->SetDSP(k.index);
        EXPECT_EQ(c->row(), c->view()->rowCount() - 1);
        const TypMidiEvent* type = k.block == EffectBlockId::Variation ? rig.rec().Variation.FxType : rig.rec().DSP[size_t(k.dsp)].FxType;
        EXPECT_EQ(type->Meta.mid(5), hexText(k.typeBytes));
        EXPECT_EQ(type->DLength, k.length);
    }
}

// A fake sound browser replays the calls the browsers make: a sound with
// effect data sets the type and the part; one without clears the part; a
// system effect connects first and then sets the type.
TEST(BlockControllerDsp, FakeBrowserSequences)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
    };
    const Case cases[] = {
        {70, EffectBlockId::Insertion, 2}, {80, EffectBlockId::Variation, 0}, {80, EffectBlockId::Insertion, 4},
        {31, EffectBlockId::Variation, 0}, {31, EffectBlockId::Insertion, 5}, {74, EffectBlockId::Insertion, 7},
        {74, EffectBlockId::Variation, 0}, {87, EffectBlockId::Insertion, 16},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " block " << int(k.block) << " " << k.dsp);
        DspRig rig(k.code);
        auto c = rig.make(k.block, k.dsp);
        const bool variation = k.block == EffectBlockId::Variation;
        const TypMidiEvent* type = variation ? rig.rec().Variation.FxType : rig.rec().DSP[size_t(k.dsp)].FxType;
        const TypMidiEvent* part = variation ? rig.rec().Variation.PartNumber : rig.rec().DSP[size_t(k.dsp)].PartNumber;
        // A sound with its effect: type row 42, the browser's strip 6.
        c->SetDSP(42);
        c->SetDSPPartNumber(5);
        const YamahaEffectType& t = c->view()->Rows[42];
        EXPECT_EQ(uint8_t(type->Meta[6]), t.MSB);
        EXPECT_EQ(uint8_t(type->Meta[7]), t.LSB);
        EXPECT_EQ(type->DLength, c->isDefaultType(t.MSB, t.LSB) ? 0 : 9);
        EXPECT_EQ(uint8_t(part->Meta[6]), 5);
        EXPECT_EQ(part->DLength, 8);
        EXPECT_TRUE(c->button().On);
        // A sound without: past the table (319 on the PSR-S970 variation), part cleared.
        c->SetDSP(std::max(319, c->view()->rowCount()));
        c->SetDSPPartNumber(127);
        EXPECT_EQ(part->DLength, 0);
        EXPECT_EQ(uint8_t(part->Meta[6]), 127);
        if (variation) {
            EXPECT_EQ(type->Meta.mid(6, 2), hexText("0000"));   // "No Effect", on
            EXPECT_TRUE(c->button().On);
            // A system effect.
            c->SetDSPPartNumber(128);
            c->SetDSP(42);
            EXPECT_EQ(rig.rec().Variation.VarConnection->DLength, 8);
            EXPECT_EQ(part->DLength, 0);
            EXPECT_EQ(c->part(), BlockController::kPartSystem);
        } else {
            // "Through", kept on in the song; the button goes off with the part.
            EXPECT_EQ(type->Meta.mid(6, 2), hexText("4000"));
            EXPECT_EQ(type->DLength, 9);
            EXPECT_FALSE(c->button().On);
            // An insertion block has no system connection.
            c->SetDSPPartNumber(128);
            EXPECT_EQ(c->part(), BlockController::kPartOff);
        }
    }
}

// Indices outside their range change nothing: no write, no send, no change mark.
TEST(BlockControllerDsp, OutOfRangeIndicesAreNoOps)
{
    DspRig rig(97);
    for (int dsp : {0, 3}) {
        auto c = rig.make(dsp ? EffectBlockId::Insertion : EffectBlockId::Variation, dsp);
        const int row = c->row();
        c->SetDSP(-1);
        c->ChooseType(-1);
        c->ChooseType(c->view()->rowCount());
        c->SetPartItem(-1);
        c->SetPartItem(19);
        c->SetDSPPartNumber(-1);
        c->SetDSPPartNumber(16);
        c->SetDSPPartNumber(129);
        EXPECT_FALSE(c->SetValue(0, 5));
        EXPECT_FALSE(c->SetValue(26, 5));
        if (dsp) EXPECT_FALSE(c->SetValue(BlockController::kPan, 5));   // an insertion block has no pan
        EXPECT_EQ(c->row(), row);
        EXPECT_TRUE(rig.out.Sent.empty());
        EXPECT_FALSE(rig.h.doc.SongChanged);
    }
    // No track: the type is named, nothing is written or read.
    ModelEffectRecords none;
    BlockController c(rig.h.doc, none, *rig.d, EffectBlockId::Insertion, 3, &rig.out, false);
    c.SetDSP(5);
    c.SetDSPPartNumber(2);
    c.Thru();
    EXPECT_FALSE(c.LoadFromTrack());
    EXPECT_TRUE(rig.out.Sent.empty());
    QByteArray bytes;
    EXPECT_FALSE(c.ExportBytes(bytes));
}

// The PSR-SX900 insertion export: type (always), the parameters, part and
// depths that are on, at 10, 20, ...; compared with a file written by hand.
TEST(BlockControllerDsp, InsertionExportBytes)
{
    DspRig rig(97);
    auto c = rig.make(EffectBlockId::Insertion, 3);
    TYamahaDSPx& b = rig.rec().DSP[3];
    const int bb = uint8_t(b.FxType->Meta[4]);
    ASSERT_TRUE(c->canExport());
    c->ChooseType(dspRowNamed(*c, "Hall 1"));
    c->SetDSPPartNumber(2);
    c->SetValue(BlockController::kDepthFirst + 1, 70);
    QByteArray bytes;
    ASSERT_TRUE(c->ExportBytes(bytes));
    const QByteArray name = "_Hall 1_DSP3";
    QByteArray trk = hexText("00FF210100") + hexText("01FF03") + QByteArray(1, char(name.size())) + name;
    trk += hexText("09F009") + ins(bb, "000100F7");
    trk += hexText("0AF008") + ins(bb, "0C02F7");
    trk += hexText("0AF008") + ins(bb, "0E46F7");
    trk += hexText("0AFF2F00");
    QByteArray want = hexText("4D546864000000060000000101E0") + hexText("4D54726B");
    want.append(char(0)).append(char(0)).append(char(0)).append(char(trk.size()));
    want += trk;
    EXPECT_EQ(bytes, want);
    EXPECT_TRUE(c->ExportPath(rig.dir.filePath("song.mid")).endsWith(QStringLiteral("/_Hall 1_DSP3.mid")));
    // "Through" writes nothing.
    c->Thru();
    EXPECT_FALSE(c->ExportBytes(bytes));
}

// A deleted strip's blocks: the variation to part Off and "Delay LCR2", an
// insertion block to part Off and "Through"; blocks of other channels stay.
TEST(BlockControllerDsp, ReleaseBlocksOfADeletedChannel)
{
    DspRig rig(74);
    {
        auto v = rig.make(EffectBlockId::Variation);
        v->ChooseType(dspRowNamed(*v, "Hall 1"));
        v->SetDSPPartNumber(3);
        auto a = rig.make(EffectBlockId::Insertion, 2);
        a->ChooseType(dspRowNamed(*a, "Hall 1"));
        a->SetDSPPartNumber(3);
        auto other = rig.make(EffectBlockId::Insertion, 4);
        other->ChooseType(dspRowNamed(*other, "Hall 1"));
        other->SetDSPPartNumber(7);
    }
    rig.out.Sent.clear();
    const ReleasedEffectBlocks r = ReleaseEffectBlocksOfChannel(rig.h.doc, rig.rec(), *rig.d, 3, &rig.out);
    EXPECT_TRUE(r.Variation);
    EXPECT_EQ(r.Insertions, std::vector<int>{2});
    const ModelEffectRecords& rec = rig.rec();
    EXPECT_EQ(rec.Variation.PartNumber->DLength, 0);
    EXPECT_EQ(rec.Variation.FxType->Meta, hexText("43104C0201400500F7"));
    EXPECT_EQ(rec.Variation.FxType->DLength, 0);
    EXPECT_EQ(rec.Variation.Name, "Delay LCR2");
    EXPECT_EQ(rec.DSP[2].PartNumber->DLength, 0);
    EXPECT_EQ(rec.DSP[2].FxType->DLength, 0);
    EXPECT_EQ(rec.DSP[2].MSB, 64);
    EXPECT_EQ(rec.DSP[4].PartNumber->DLength, 8);
    EXPECT_EQ(rec.DSP[4].FxType->DLength, 9);
    EXPECT_FALSE(rig.out.Sent.empty());
}

// The variation given to a strip and then set to the menu's "No Effect"
// (its part message off, the strip's channel kept) still goes with the
// strip: part Off, "Delay LCR2" off. Made a system effect after serving the
// strip, it serves every part and stays as it is.
TEST(BlockControllerDsp, ReleaseFollowsTheVariationsStripAfterNoEffect)
{
    struct Case {
        int code;
        bool system;   // else "No Effect"
    };
    const Case cases[] = {{9, false}, {31, false}, {54, false}, {74, false}, {41, false},
                          {87, false}, {31, true},  {74, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << (k.system ? " System" : " No Effect"));
        DspRig rig(k.code);
        rig.h.song.MidiData[2].MidiChannel = 5;
        // The block's one controller, which the editor and the release share.
        BlockController& c = rig.rec().blockController(rig.h.doc, *rig.d, EffectBlockId::Variation);
        const TYamahaVariation& v = rig.rec().Variation;
        c.ChooseType(dspRowNamed(c, "Hall 1"));
        c.SetPartItem(2);
        ASSERT_EQ(v.PartNumber->Meta, hexText("43104C02015B05F7"));
        if (k.system) {
            c.SetPartItem(BlockController::kItemSystem);
        } else {
            const int row = ApartMenuRow(c, false);
            ASSERT_GE(row, 0);
            c.ChooseThroughOrNoEffect(row);
            ASSERT_EQ(v.PartNumber->DLength, 0);
        }
        const QByteArray type = v.FxType->Meta;
        const QByteArray connection = v.VarConnection->Meta;
        const ReleasedEffectBlocks r = ReleaseEffectBlocksOfChannel(rig.h.doc, rig.rec(), *rig.d, 5, &rig.out);
        EXPECT_EQ(r.Variation, !k.system);
        if (k.system) {
            EXPECT_EQ(v.FxType->Meta, type);
            EXPECT_EQ(v.FxType->DLength, 9);
            EXPECT_EQ(v.VarConnection->Meta, connection);
            EXPECT_EQ(v.VarConnection->DLength, 8);
            continue;
        }
        EXPECT_EQ(v.FxType->Meta, hexText("43104C0201400500F7"));
        EXPECT_EQ(v.FxType->DLength, 0);
        EXPECT_EQ(v.PartNumber->Meta, hexText("43104C02015B7FF7"));
        EXPECT_EQ(v.PartNumber->DLength, 0);
        EXPECT_EQ(c.part(), int(BlockController::kPartOff));
        EXPECT_FALSE(c.button().On);
    }
}

// Rows the menus offer survive a save and a reload (their type bytes lead
// back to the same row), Tyros 5 row 306 among them.
TEST(BlockControllerDsp, MenuChoicesSurviveAReload)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        int row;
    };
    // -1: the last row the type menu offers.
    const Case cases[] = {{74, EffectBlockId::Insertion, 2, 306}, {80, EffectBlockId::Variation, 0, -1},
                          {97, EffectBlockId::Insertion, 1, -1}, {62, EffectBlockId::Variation, 0, -1}};
    for (Case k : cases) {
        SCOPED_TRACE(k.code);
        QString saved;
        QTemporaryDir keep;
        {
            DspRig rig(k.code);
            auto c = rig.make(k.block, k.dsp);
            if (k.row < 0) {
                ASSERT_FALSE(c->view()->menuRows().empty());
                k.row = c->view()->menuRows().back();
            }
            ASSERT_LT(k.row, c->view()->rowCount());
            c->ChooseType(k.row);
            c->SetDSPPartNumber(1);
            saved = keep.filePath("saved.mid");
            ASSERT_TRUE(rig.h.save(1, saved).ok());
        }
        HeadlessSong h(k.code);
        ASSERT_TRUE(h.open(saved)) << h.Loaded.Message.toStdString();
        const EffectModelDescriptor* d = EffectDescriptor(k.code);
        BlockController c(h.doc, h.EffectRecords.of(d->Row->Id), *d, k.block, k.dsp, nullptr, false);
        ASSERT_TRUE(c.LoadFromTrack());
        EXPECT_EQ(c.view()->Rows[size_t(c.row())].MSB, c.view()->Rows[size_t(k.row)].MSB);
        EXPECT_EQ(c.view()->Rows[size_t(c.row())].LSB, c.view()->Rows[size_t(k.row)].LSB);
        EXPECT_EQ(c.part(), 1);
    }
}

// The block button after a type, part, "Through" or "No Effect" choice: a
// variation is off only with its default type and the part Off, an
// insertion only with "Through" and the part Off; "Through" and "No
// Effect" light a variation whatever its part. Values edited before (a
// parameter, the pan, a depth) do not count; a chorus or reverb lights by
// its type alone and always after "No Effect".
TEST(BlockControllerDsp, ButtonAfterAChoiceFollowsTheEditorsRule)
{
    enum Kind { Type, Part, Through, NoEffect, Value };
    struct Step {
        Kind kind;
        const char* type;   // Type: the row's name
        int n;              // Part: the menu item; Value: the control
        int value;          // Value: the value (-1: the default + 1)
        bool on;            // the button afterwards
    };
    struct Case {
        const char* name;
        int code;
        EffectBlockId block;
        int dsp;
        std::vector<Step> steps;
    };
    using BC = BlockController;
    const int off = BC::kItemOff;
    const Case cases[] = {
        {"Tyros 2 variation: a parameter and the pan do not hold it on", 31, EffectBlockId::Variation, 0,
         {{Part, "", 0, 0, true}, {Value, "", 1, -1, true}, {Value, "", BC::kPan, 20, true}, {Part, "", off, 0, false}}},
        {"Tyros 1 variation: Through and No Effect light it with the part Off", 9, EffectBlockId::Variation, 0,
         {{Through, "", 0, 0, true}, {Type, "Delay LCR2", 0, 0, false}, {NoEffect, "", 0, 0, true}}},
        {"Genos variation: Through, then the part Off, stays on", 87, EffectBlockId::Variation, 0,
         {{Through, "", 0, 0, true}, {Part, "", off, 0, true}}},
        {"PSR-S970 variation: a depth edited does not hold it on", 80, EffectBlockId::Variation, 0,
         {{Part, "", 2, 0, true}, {Value, "", BC::kDepthFirst, 100, true}, {Part, "", off, 0, false}}},
        {"Tyros 4 insertion: Through with the part Off is off, a parameter kept or not", 62, EffectBlockId::Insertion, 3,
         {{Part, "", 2, 0, true}, {Type, "Hall 1", 0, 0, true}, {Value, "", 1, -1, true}, {Through, "", 0, 0, true},
          {Value, "", BC::kDepthFirst, 100, true}, {Part, "", off, 0, false}}},
        {"Tyros 5 chorus: the type alone; No Effect lights it", 74, EffectBlockId::Chorus, 0,
         {{Value, "", BC::kPan, 70, false}, {Value, "", BC::kReturn, 20, false}, {Type, "Chorus 1", 0, 0, true},
          {Value, "", BC::kPan, 70, true}, {Type, "Chorus 6", 0, 0, false}, {NoEffect, "", 0, 0, true}}},
        {"PSR-S900 reverb: No Effect lights it, Hall 1 does not", 41, EffectBlockId::Reverb, 0,
         {{NoEffect, "", 0, 0, true}, {Value, "", BC::kPan, 10, true}, {Type, "Hall 1", 0, 0, false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DspRig rig(k.code);
        auto c = rig.make(k.block, k.dsp);
        for (size_t i = 0; i < k.steps.size(); ++i) {
            const Step& st = k.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i);
            switch (st.kind) {
            case Type: c->ChooseType(dspRowNamed(*c, st.type)); break;
            case Part: c->SetPartItem(st.n); break;
            case Through:
                if (k.block == EffectBlockId::Variation) c->ChooseThroughOrNoEffect(ApartMenuRow(*c, true));
                else c->Thru();
                break;
            case NoEffect:
                if (k.block == EffectBlockId::Variation) c->ChooseThroughOrNoEffect(ApartMenuRow(*c, false));
                else c->ChooseNoEffect();
                break;
            case Value:
                ASSERT_TRUE(c->SetValue(st.n, st.value < 0 ? c->control(st.n).Default + 1 : st.value));
                break;
            }
            EXPECT_EQ(c->button().On, st.on);
        }
    }
}
