// The Genos variation block without a window, and the one-block exports of
// the Genos chorus, reverb and variation: the bytes of the type, part,
// connection, parameter and depth messages, "Through" and "No Effect" as the
// menu chooses them, a default past its range, the button, the lookup and
// the display tables; the export files compared with files written out here
// byte by byte.
#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace vlx;
using testutil::hexText;

namespace {

constexpr int kGvGenos = 87;

struct GvRig {
    QTemporaryDir dir;
    HeadlessSong h{kGvGenos};
    const EffectModelDescriptor* d = EffectDescriptor(kGvGenos);
    effecttest::SentSysex out;
    GvRig()
    {
        const QString song = effecttest::writeOneTrackSong(
            dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EXPECT_TRUE(h.open(song)) << h.Loaded.Message.toStdString();
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    std::unique_ptr<BlockController> make(EffectBlockId b)
    {
        auto c = std::make_unique<BlockController>(h.doc, rec(), *d, b, &out, false);
        EXPECT_NE(c->view(), nullptr);
        c->LoadFromTrack();
        out.Sent.clear();
        return c;
    }
    TYamahaDSP1& v() { return rec().Variation; }
};

// A one-track file as the export writes it: port, name, the messages at
// 10, 20, ..., the end 10 ticks after the last.
QByteArray gvExportFile(const QByteArray& name, const std::vector<QByteArray>& messages)
{
    QByteArray t = hexText("00FF210100") + hexText("01FF03") + char(name.size()) + name;
    for (size_t i = 0; i < messages.size(); ++i) t += char(i == 0 ? 9 : 10) + QByteArray("\xF0") + char(messages[i].size()) + messages[i];
    t += hexText("0AFF2F00");
    return hexText("4D546864000000060000000101E0") + "MTrk" + testutil::be32(uint32_t(t.size())) + t;
}

}  // namespace

// The type lookup finds every row, "Through" and "No Effect" among them.
TEST(GenosVariation, LookupAndDisplayTables)
{
    GvRig rig;
    auto c = rig.make(EffectBlockId::Variation);
    const EffectCatalogueView& v = *c->view();
    const struct {
        int msb, lsb, row;
    } cases[] = {{5, 0, 34}, {5, 16, 33}, {64, 0, 358}, {0, 0, 359}, {69, 32, 349}, {1, 0, 0}, {5, 1, -1}};
    for (const auto& k : cases) EXPECT_EQ(v.GetFxIndex(k.msb, k.lsb), k.row) << k.msb << "/" << k.lsb;
    EXPECT_TRUE(c->isDefaultType(5, 0));
    const struct {
        int table, value;
        const char* text;
    } tables[] = {{1, 0, "0.00"}, {1, 128, "128"}, {3, 60, "Thru"}, {3, 61, "61"}, {133, 126, "10.00"},
                  {133, 127, "127"}, {27, 134, "134"}, {0, 5, "5"}, {5, -1, "-1"}};
    for (const auto& t : tables) EXPECT_EQ(v.ParamValueText(t.table, t.value), QLatin1String(t.text)) << t.table << " " << t.value;
}

// The type, the part and the connection as the keyboard takes them.
TEST(GenosVariation, TypePartAndConnectionBytes)
{
    GvRig rig;
    rig.h.song.MidiData[2].MidiChannel = 4;   // strip 3 plays on MIDI channel 5
    auto c = rig.make(EffectBlockId::Variation);
    TYamahaDSP1& v = rig.v();

    c->ChooseType(34);   // "Delay LCR2": the default, sent, off
    EXPECT_EQ(v.FxType->Meta, hexText("43104C0201400500F7"));
    EXPECT_EQ(v.FxType->DLength, 0);
    EXPECT_EQ(rig.out.Sent.front(), hexText("43104C0201400500F7"));
    EXPECT_FALSE(c->button().On);
    EXPECT_EQ(c->partText(), QStringLiteral("Off"));
    // Value edits leave the variation's button as the type and part left
    // it: the depths, a parameter, a send.
    c->SetValue(21, 10);
    EXPECT_FALSE(c->button().On);
    c->SetValue(5, 40);
    EXPECT_FALSE(c->button().On);
    c->ResetToDefault(5);
    EXPECT_FALSE(c->button().On);
    c->SetValue(BlockController::kSendChorus, 0);   // a send built 0: only 64 switches it off
    EXPECT_EQ(v.SendToChorus->Meta, hexText("43104C02015900F7"));
    EXPECT_EQ(v.SendToChorus->DLength, 8);
    EXPECT_FALSE(c->button().On);

    c->ChooseType(33);   // "Delay LCR1"
    EXPECT_EQ(v.FxType->Meta, hexText("43104C0201400510F7"));
    EXPECT_EQ(v.FxType->DLength, 9);

    c->SetPartItem(2);
    EXPECT_EQ(v.PartNumber->Meta, hexText("43104C02015B04F7"));
    EXPECT_EQ(v.PartNumber->DLength, 8);
    EXPECT_EQ(v.VarConnection->Meta, hexText("43104C02015A00F7"));
    EXPECT_EQ(v.VarConnection->DLength, 0);
    EXPECT_EQ(c->partText(), QStringLiteral("Ch 5"));
    EXPECT_EQ(c->buttonTag(), QStringLiteral("Delay LCR1\rCh 5"));

    c->ChooseType(0);   // "Hall 1": parameter 10 is the dry/wet balance
    EXPECT_TRUE(c->control(10).Shown);
    c->SetValue(10, 100);
    EXPECT_EQ(v.Parameter[9]->Meta, hexText("43104C0201540064F7"));
    c->SetPartItem(BlockController::kItemSystem);
    EXPECT_EQ(v.VarConnection->Meta, hexText("43104C02015A01F7"));
    EXPECT_EQ(v.VarConnection->DLength, 8);
    EXPECT_EQ(v.PartNumber->Meta, hexText("43104C02015B7FF7"));
    EXPECT_EQ(v.PartNumber->DLength, 0);
    EXPECT_FALSE(c->control(10).Shown);
    EXPECT_EQ(v.Parameter[9]->DLength, 0);
    EXPECT_TRUE(c->button().On);
}

// The menu's "No Effect" and "Through": the type on, the parameters off,
// the depths back to 64, pan, return and sends kept; "No Effect" switches
// the part off and keeps its byte and label. A type step or a slot onto
// them is an ordinary type choice, which keeps the part.
TEST(GenosVariation, ThroughAndNoEffectFromTheMenu)
{
    GvRig rig;
    rig.h.song.MidiData[2].MidiChannel = 4;
    auto c = rig.make(EffectBlockId::Variation);
    TYamahaDSP1& v = rig.v();
    c->ChooseType(0);
    c->SetPartItem(2);
    c->SetValue(1, 30);
    c->SetValue(BlockController::kPan, 20);
    c->SetValue(21, 10);
    rig.out.Sent.clear();
    c->ChooseThroughOrNoEffect(359);
    EXPECT_EQ(v.FxType->Meta, hexText("43104C0201400000F7"));
    EXPECT_EQ(v.FxType->DLength, 9);
    EXPECT_EQ(rig.out.Sent.front(), hexText("43104C0201400000F7"));
    EXPECT_EQ(v.Parameter[0]->DLength, 0);
    EXPECT_EQ(v.PartNumber->Meta, hexText("43104C02015B04F7"));
    EXPECT_EQ(v.PartNumber->DLength, 0);
    EXPECT_EQ(c->partText(), QStringLiteral("Ch 5"));
    EXPECT_EQ(c->control(BlockController::kPan).Value, 20);
    EXPECT_EQ(v.VariationPanorama->DLength, 8);
    EXPECT_EQ(c->control(21).Value, 64);
    EXPECT_EQ(v.MWVariation->DLength, 0);
    EXPECT_EQ(c->shownRows(), 0);
    EXPECT_EQ(c->button(), (BlockButtonState{true, QStringLiteral("No Effect")}));
    EXPECT_EQ(c->buttonTag(), QStringLiteral("No Effect\rCh 5"));

    c->ChooseType(0);
    c->SetPartItem(2);
    c->SetValue(22, 100);
    c->ChooseThroughOrNoEffect(358);
    EXPECT_EQ(v.FxType->Meta, hexText("43104C0201404000F7"));
    EXPECT_EQ(v.FxType->DLength, 9);
    EXPECT_EQ(v.PartNumber->DLength, 8);
    EXPECT_EQ(c->control(22).Value, 64);
    EXPECT_EQ(c->rowName(), QStringLiteral("Through"));

    // Past the table: "No Effect", as a type.
    c->SetDSP(400);
    EXPECT_EQ(c->row(), 359);
    EXPECT_EQ(v.PartNumber->DLength, 8);
    EXPECT_EQ(v.FxType->DLength, 9);
}

// Parameters 1 to 10 take two data bytes for every type, 11 to 16 one; a
// default past its range (30000 against 1..16383) is held within it, so
// the type choice leaves the message off; a later 16383 is the user's.
TEST(GenosVariation, ParameterBytesAndADefaultPastItsRange)
{
    GvRig rig;
    auto c = rig.make(EffectBlockId::Variation);
    TYamahaDSP1& v = rig.v();
    c->ChooseType(33);
    EXPECT_EQ(v.Parameter[0]->Meta, hexText("43104C0201421838F7"));
    EXPECT_EQ(v.Parameter[0]->DLength, 0);
    c->SetValue(1, 3129);
    EXPECT_EQ(v.Parameter[0]->Meta, hexText("43104C0201421839F7"));
    EXPECT_EQ(v.Parameter[0]->DLength, 9);
    c->SetValue(1, 128);
    EXPECT_EQ(v.Parameter[0]->Meta, hexText("43104C0201420100F7"));
    c->SetValue(10, 127);
    EXPECT_EQ(v.Parameter[9]->Meta, hexText("43104C020154007FF7"));
    EXPECT_EQ(v.Parameter[9]->DLength, 9);
    c->ChooseType(0);
    c->SetValue(11, 5);
    EXPECT_EQ(v.Parameter[10]->Meta, hexText("43104C02017005F7"));
    EXPECT_EQ(v.Parameter[10]->DLength, 8);
    c->ResetToDefault(11);
    EXPECT_EQ(v.Parameter[10]->DLength, 0);

    c->ChooseType(137);   // "Compr. + Overdrive + Delay 1": Delay Time 30000 in 1..16383
    EXPECT_EQ(c->control(1).Value, 16383);
    EXPECT_EQ(v.Parameter[0]->Meta, hexText("43104C0201427F7FF7"));
    // The slider stops at the range's end, not at the default: the message
    // is on with what the window shows.
    EXPECT_EQ(v.Parameter[0]->DLength, 9);
    c->SetValue(1, 100);
    EXPECT_TRUE(c->ResetToDefault(1));
    EXPECT_EQ(c->control(1).Value, 16383);
    // The double click lands on the range's end, which is not the type's
    // default: the message stays on with it.
    EXPECT_EQ(v.Parameter[0]->Meta, hexText("43104C0201427F7FF7"));
    EXPECT_EQ(v.Parameter[0]->DLength, 9);
}

// The voice window's "with effects" box after a variation choice.
TEST(GenosVariation, VoiceWithEffectsBox)
{
    const VoiceBoxRule genos{42, 33, true, 358, 359};
    EXPECT_TRUE(VoiceWithEffectsEnabled(genos, VariationChoice::Type, 127, 16, 42));
    EXPECT_FALSE(VoiceWithEffectsEnabled(genos, VariationChoice::Type, 4, 2, 42));
    EXPECT_FALSE(VoiceWithEffectsEnabled(genos, VariationChoice::Type, 127, 16, 41));
    EXPECT_TRUE(VoiceWithEffectsEnabled(genos, VariationChoice::Part, 127, 16, 33));
    EXPECT_TRUE(VoiceWithEffectsEnabled(genos, VariationChoice::Part, 4, 18, 359));
    EXPECT_FALSE(VoiceWithEffectsEnabled(genos, VariationChoice::Part, 127, 0, 358));
    EXPECT_FALSE(VoiceWithEffectsEnabled(genos, VariationChoice::Part, 127, 16, 42));
    EXPECT_TRUE(VoiceWithEffectsEnabled(genos, VariationChoice::ThroughOrNoEffect, 128, 0, 0));
    EXPECT_FALSE(VoiceWithEffectsEnabled(genos, VariationChoice::ThroughOrNoEffect, 15, 0, 358));
    // The models that go by the part byte after a part choice: System after
    // a strip keeps that strip's channel and so the box off; row 42 counts.
    const VoiceBoxRule tyros2{42, 42, false, 272, 273};
    EXPECT_FALSE(VoiceWithEffectsEnabled(tyros2, VariationChoice::Part, 2, 18, 273));
    EXPECT_TRUE(VoiceWithEffectsEnabled(tyros2, VariationChoice::Part, 127, 16, 42));
    EXPECT_FALSE(VoiceWithEffectsEnabled(tyros2, VariationChoice::Part, 127, 16, 33));
    // An editor without the rule never allows it.
    EXPECT_FALSE(VoiceWithEffectsEnabled(VoiceBoxRule{}, VariationChoice::ThroughOrNoEffect, 127, 16, 273));
}

// The one-block files: the chorus example of 61 bytes; a variation with
// parameters 2 and 5 on at ticks 20 and 30 and its part; "No Effect" and the
// variation's rows from 299 on write nothing; the chorus "Thru" is exported.
TEST(GenosVariation, OneBlockExports)
{
    GvRig rig;
    auto chorus = rig.make(EffectBlockId::Chorus);
    auto reverb = rig.make(EffectBlockId::Reverb);
    auto var = rig.make(EffectBlockId::Variation);
    ASSERT_TRUE(chorus->canExport() && reverb->canExport() && var->canExport());
    QByteArray bytes;
    chorus->ChooseType(0);
    ASSERT_TRUE(chorus->ExportBytes(bytes));
    EXPECT_EQ(bytes.toHex(), hexText("4D546864000000060000000101E04D54726B0000002700FF21010001FF030E5F48616C6C20315F43686F72"
                                     "757309F00943104C0201200100F70AFF2F00")
                                 .toHex());
    EXPECT_EQ(bytes.size(), 61);
    EXPECT_EQ(chorus->ExportPath(rig.dir.filePath("song.mid")), rig.dir.filePath("_Hall 1_Chorus.mid"));

    rig.h.song.MidiData[0].MidiChannel = 0;
    var->ChooseType(0);
    var->SetValue(2, 5);
    var->SetValue(5, 40);
    var->SetPartItem(0);
    ASSERT_TRUE(var->ExportBytes(bytes));
    EXPECT_EQ(bytes.toHex(), gvExportFile("_Hall 1_Variation", {hexText("43104C0201400100F7"), hexText("43104C0201440005F7"),
                                                                 hexText("43104C02014A0028F7"), hexText("43104C02015B00F7")})
                                 .toHex());

    chorus->ChooseType(273);
    EXPECT_TRUE(chorus->ExportBytes(bytes));
    EXPECT_EQ(chorus->ExportPath(rig.dir.filePath("song.mid")), rig.dir.filePath("_Thru_Chorus.mid"));
    chorus->ChooseNoEffect();
    reverb->ChooseNoEffect();
    EXPECT_FALSE(chorus->ExportBytes(bytes));
    EXPECT_FALSE(reverb->ExportBytes(bytes));
    reverb->ChooseType(298);   // "Thru"
    EXPECT_TRUE(reverb->ExportBytes(bytes));
    for (int row : {299, 320, 358, 359}) {
        var->ChooseType(row);
        QString why;
        EXPECT_FALSE(var->ExportBytes(bytes, &why)) << row;
        EXPECT_FALSE(why.isEmpty());
        const BlockExportResult r = var->Export(rig.dir.filePath("song.mid"));
        EXPECT_TRUE(r.Refused);
    }
    var->ChooseType(298);
    EXPECT_TRUE(var->ExportBytes(bytes));
}

// The amp, compressor, presence and ambience types the keyboard's tables do
// not give in full: the editor lays out only the parameters it names a value
// for, so a type choice sends no message for a slot the type lacks; their
// parameter 10 with a "D<W" balance is the dry/wet balance (1 to 127).
TEST(GenosVariation, TypesKnownBySomeSlotsShowOnlyThose)
{
    GvRig rig;
    auto c = rig.make(EffectBlockId::Variation);
    const struct {
        int row;
        std::vector<int> shown;
        bool dryWet;
    } cases[] = {
        {318, {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13}, true},    // Tweed Guy Warm Bass
        {325, {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}, false},    // Boutique DC Clean
        {329, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}, false},   // Y-Amp Live Clean
        {337, {5, 6, 7, 9, 11}, false},                         // 80s Small Box Warm
        {341, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, true},   // Uni Comp Drums Acoustic
        {352, {1, 2, 3}, false},                                // Presence Bass Keeper
        {356, {1, 2, 3, 10, 14, 16}, true},                     // Ambience Symphonic
        {357, {1, 2, 3, 4, 10, 14, 15, 16}, true},              // Ambience Flanger
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.row);
        rig.out.Sent.clear();
        c->ChooseType(k.row);
        std::vector<int> shown;
        for (int n = 1; n <= 16; ++n)
            if (c->control(n).Shown) shown.push_back(n);
        EXPECT_EQ(shown, k.shown);
        // Every message sent is the type's or one of its shown parameters'.
        for (const QByteArray& m : rig.out.Sent) {
            const int address = uchar(m.at(5));
            if (address == 0x40 || address >= 0x56) continue;
            const int n = address < 0x70 ? (address - 0x42) / 2 + 1 : address - 0x70 + 11;
            EXPECT_TRUE(std::find(k.shown.begin(), k.shown.end(), n) != k.shown.end()) << m.toHex().toStdString();
        }
        const EffectParamInfo& p10 = c->view()->row(k.row)->Params[9];
        EXPECT_EQ(p10.Name == QLatin1String("Dry/Wet"), k.dryWet);
        if (k.dryWet) {
            EXPECT_EQ(p10.Min, 1);
            EXPECT_EQ(p10.Max, 127);
            EXPECT_EQ(c->control(10).Text, QStringLiteral("D=W"));
        }
    }
}

// A type whose default is its range's end and the slider's old minimum:
// the slider already stands there, so the type choice writes and sends
// nothing for that parameter; its message stays off with the bytes it held,
// and its label keeps the layout's "-----", since no value change named it.
TEST(GenosVariation, ParameterAlreadyAtTheNewDefaultIsNotSentAgain)
{
    GvRig rig;
    auto c = rig.make(EffectBlockId::Variation);
    TYamahaDSP1& v = rig.v();
    c->ChooseType(333);   // "Distomp Mild Drive": parameter 12 "EQ1 Freq" 4..124
    c->SetValue(12, 4);
    EXPECT_EQ(v.Parameter[11]->Meta, hexText("43104C02017104F7"));
    EXPECT_EQ(v.Parameter[11]->DLength, 8);
    rig.out.Sent.clear();
    c->ChooseType(1);     // "Hall 2": parameter 12 "Density" 0..4, default 4
    EXPECT_EQ(c->control(12).Value, 4);
    EXPECT_EQ(c->control(12).Text, QStringLiteral("-----"));
    EXPECT_EQ(v.Parameter[11]->Meta, hexText("43104C02017104F7"));
    EXPECT_EQ(v.Parameter[11]->DLength, 0);
    for (const QByteArray& m : rig.out.Sent) EXPECT_NE(uchar(m.at(5)), 0x71) << m.toHex().toStdString();
    // The other parameters still pass their defaults to the keyboard.
    EXPECT_TRUE(std::any_of(rig.out.Sent.begin(), rig.out.Sent.end(), [](const QByteArray& m) { return uchar(m.at(5)) == 0x42; }));
}

// Opening a song whose chorus, variation and reverb types the editors know
// puts the keys of each of them back on the first row; a type the editor's
// table lacks ("Thru" is no chorus or reverb type, 05 01 no variation type)
// leaves the row where the user put it.
TEST(GenosVariation, LoadPutsTheKeysOnTheFirstRowOfAKnownType)
{
    GvRig rig;
    auto song = [&rig](const char* name, const char* chorus, const char* reverb, const char* variation) {
        return effecttest::writeOneTrackSong(rig.dir,
                                             testutil::sysex(0, hexText(chorus)) + testutil::sysex(0, hexText(reverb)) +
                                                 testutil::sysex(0, hexText(variation)) + testutil::ev(0, {0x90, 62, 90}) +
                                                 testutil::ev(240, {0x80, 62, 0}) + testutil::eot(960),
                                             QString::fromLatin1(name));
    };
    const QString known = song("known.mid", "43104C0201200100F7", "43104C0201000100F7", "43104C0201400100F7");
    const QString unknown = song("unknown.mid", "43104C0201204000F7", "43104C0201004000F7", "43104C0201400501F7");
    const struct {
        const QString& song;
        int after;
    } songs[] = {{known, 1}, {unknown, 5}};
    for (const auto& s : songs) {
        for (const EffectBlockId block : {EffectBlockId::Chorus, EffectBlockId::Variation, EffectBlockId::Reverb}) {
            SCOPED_TRACE(s.song.toStdString() + " block " + std::to_string(int(block)));
            rig.rec().blockController(rig.h.doc, *rig.d, block, 0).ActiveParameter = 5;
            ASSERT_TRUE(rig.h.open(s.song)) << rig.h.Loaded.Message.toStdString();
            const BlockController& c = rig.rec().blockController(rig.h.doc, *rig.d, block, 0);
            EXPECT_EQ(c.ActiveParameter, s.after);
            // The known song shows its own type; the unknown one the block's default.
            EXPECT_EQ(c.loadedKnownType(), s.after == 1);
        }
    }
}

// The lists those types name end their sliders: a cabinet, an amp, a tube
// or a speaker past the last name cannot be chosen.
TEST(GenosVariation, ListParametersEndWithTheirLastName)
{
    GvRig rig;
    auto c = rig.make(EffectBlockId::Variation);
    const struct {
        int row, n, max;
    } cases[] = {{318, 11, 11}, {325, 11, 11}, {332, 11, 11}, {329, 1, 10}, {330, 15, 2}, {334, 1, 11}, {336, 8, 14}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.row);
        c->ChooseType(k.row);
        EXPECT_EQ(c->control(k.n).Min, 0);
        EXPECT_EQ(c->control(k.n).Max, k.max);
        EXPECT_FALSE(c->SetValue(k.n, k.max + 1) && c->control(k.n).Value > k.max);
        // The type choice leaves the message off.
        EXPECT_EQ(rig.v().Parameter[size_t(k.n - 1)]->DLength, 0);
    }
}
