// The Genos vocal effect editor's rule without a window: the type table's
// lookups and names, the value texts, the bytes each slider leaves (slots
// 1-9 two bytes at 62, 64 .. 72, slots 11-16 one byte at 7A .. 7F, the
// switch at 76, the level at 77), the arrow keys' rows, the one-block
// exports against files written out by hand, and the 33 user slots.
#include "effects/VocalExport.h"
#include "effects/VocalHarmonyController.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

using GveVE = VocalEffectController;

QString gveSongPath(const QTemporaryDir& dir)
{
    QByteArray t1 = testutil::ev(0, {0x90, 60, 100}) + testutil::ev(1920 * 8, {0x80, 60, 0}) + testutil::eot(0);
    return effecttest::writeOneTrackSong(dir, t1, QStringLiteral("genos.mid"));
}

QByteArray gveHex(const TypMidiEvent* e) { return e ? e->Meta.toHex().toUpper() : QByteArray("null"); }
int gveLength(const TypMidiEvent* e) { return e ? e->DLength : -1; }

struct GveRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    effecttest::SentSysex out;
    std::unique_ptr<GveVE> ve;
    std::unique_ptr<VocalHarmonyController> vh;
    GveRig() : h(87, settings()), d(EffectDescriptor(87))
    {
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(h.open(gveSongPath(dir))) << h.Loaded.Message.toStdString();
        ve = std::make_unique<GveVE>(h.doc, rec(), *d, &out, false);
        vh = std::make_unique<VocalHarmonyController>(h.doc, rec(), *d, *ve, &out, false);
    }
    static SettingsValues settings()
    {
        SettingsValues s;
        s.YamahaVocalHarmony = true;
        return s;
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    TYamahaVocalEffect& ver() { return rec().VocalEffect; }
    PtrMidiEvent param(int n) { return ver().Parameter[size_t(n - 1)]; }
};

}  // namespace

// The type table: lookups, parameter names, display tables.
TEST(GenosVocalEffect, TableLookupsNamesAndTexts)
{
    GveRig r;
    const EffectCatalogueView* v = r.ve->view();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rowCount(), 24);
    EXPECT_EQ(r.ve->GetFxIndex(0, 0), 23);
    EXPECT_EQ(r.ve->GetFxIndex(21, 0), 11);
    EXPECT_EQ(r.ve->GetFxIndex(5, 19), -1);
    EXPECT_EQ(r.ve->GetParamName(1), QStringLiteral("-"));   // no type yet
    for (int row = 0; row < 24; ++row) {
        r.ve->SetEffect(row);
        EXPECT_EQ(r.ve->GetParamName(10), QStringLiteral("-")) << row;
    }
    r.ve->SetEffect(5);
    EXPECT_EQ(r.ve->GetParamName(1), QStringLiteral("L ch Delay"));
    EXPECT_EQ(r.ve->GetParamName(8), QStringLiteral("-"));
    EXPECT_EQ(r.ve->GetParamName(0), QStringLiteral("-"));
    EXPECT_EQ(r.ve->GetParamName(17), QStringLiteral("-"));
    const std::tuple<int, int, const char*> texts[] = {{3, 60, "Thru"}, {3, 61, "61"},     {0, 5, "5"},
                                                       {5, 20, "4th*7"}, {25, 63, "689"}, {2, 101, "11.1"}};
    for (const auto& [table, value, text] : texts)
        EXPECT_EQ(v->ParamValueText(table, value), QString::fromLatin1(text)) << table << " " << value;
    // The menu: Reverb 0-4, Delay 5-12, then 13-23 at the top, with the menu's own captions.
    ASSERT_EQ(v->Menu.size(), 3u);
    EXPECT_EQ(v->Menu[0].Path, QStringList{QStringLiteral("Reverb")});
    EXPECT_EQ(v->Menu[1].Path, QStringList{QStringLiteral("Delay")});
    EXPECT_EQ(v->Menu[1].Items.size(), 8u);
    EXPECT_EQ(v->Menu[1].Items[4].Caption, QStringLiteral("Rock'n'Roll Delay"));
    EXPECT_TRUE(v->Menu[2].Path.isEmpty());
    EXPECT_EQ(v->Menu[2].Items.back().Row, 23);
}

// What a slider shows and leaves in its template: two bytes for slots 1-9
// (on with 9), one for 11-16 (on with 8), off at the type's default but
// still sent; the switch and level on at every value.
TEST(GenosVocalEffect, SliderTextsAndBytes)
{
    GveRig r;
    struct Case {
        int row, slot, value;
        const char* hex;
        int length;
        const char* text;
    } cases[] = {
        {5, 1, 180, "43104C0400620134F7", 0, "18.0ms"},
        {5, 1, 9999, "43104C0400624E0FF7", 9, "999.9ms"},
        {5, 1, 10000, "43104C0400624E10F7", 9, "1.0000s"},
        {14, 1, 67, "43104C0400620043F7", 0, "+3dB"},
        {14, 1, 70, "43104C0400620046F7", 9, "+6dB"},
        {0, 4, 0, "43104C0400680000F7", 9, "Thru"},
        {0, 4, 16, "43104C0400680010F7", 0, "125Hz"},
        {0, 5, 60, "43104C04006A003CF7", 9, "Thru"},
        {21, 13, 4, "43104C04007C04F7", 8, "-180deg"},
        {21, 13, 64, "43104C04007C40F7", 0, "+0deg"},
        {16, 3, 0, "43104C0400660000F7", 0, "-6dB"},
        {5, 16, 70, "43104C04007F46F7", 8, "+6dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        if (r.ve->VocalEffectIndex() != c.row) r.ve->SetEffect(c.row);
        r.out.Sent.clear();
        r.ve->ForceValue(c.slot, c.value);
        EXPECT_EQ(gveHex(r.param(c.slot)), QByteArray(c.hex));
        EXPECT_EQ(gveLength(r.param(c.slot)), c.length);
        EXPECT_EQ(r.out.Sent, std::vector<QByteArray>{hexText(c.hex)});
        EXPECT_EQ(r.ve->control(c.slot).Text, QString::fromLatin1(c.text));
    }
    // The switch and the level: on at every value; the switch lights the button.
    r.out.Sent.clear();
    r.ve->ForceValue(GveVE::kSwitch, 0);
    EXPECT_EQ(gveHex(r.ver().Switch), QByteArray("43104C04007600F7"));
    EXPECT_EQ(gveLength(r.ver().Switch), 8);
    EXPECT_FALSE(r.ve->buttonOn());
    EXPECT_TRUE(r.ve->ResetToDefault(GveVE::kSwitch));
    EXPECT_EQ(gveHex(r.ver().Switch), QByteArray("43104C04007601F7"));
    EXPECT_TRUE(r.ve->buttonOn());
    r.ve->ForceValue(GveVE::kOutputLevel, 80);
    EXPECT_EQ(gveHex(r.ver().OutputLevel), QByteArray("43104C04007750F7"));
    EXPECT_TRUE(r.ve->ResetToDefault(GveVE::kOutputLevel));
    EXPECT_EQ(gveHex(r.ver().OutputLevel), QByteArray("43104C04007764F7"));
    EXPECT_EQ(gveLength(r.ver().OutputLevel), 8);
    // A slot's double click: its default, the event off; at the default already nothing runs.
    r.ve->SetEffect(5);
    r.ve->ForceValue(16, 70);
    r.out.Sent.clear();
    EXPECT_TRUE(r.ve->ResetToDefault(16));
    EXPECT_EQ(gveLength(r.param(16)), 0);
    EXPECT_EQ(r.out.Sent.size(), 1u);
    EXPECT_FALSE(r.ve->ResetToDefault(16));

    // "No Effect" from the menu: 00 00 on, parameters off, the switch on with 0.
    r.ve->ForceValue(GveVE::kSwitch, 1);
    r.ve->ForceValue(13, 10);
    r.ve->ChooseNoEffect();
    EXPECT_EQ(gveHex(r.ver().FxType), QByteArray("43104C0400600000F7"));
    EXPECT_EQ(gveLength(r.ver().FxType), 9);
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(gveLength(r.param(n)), 0) << n;
    EXPECT_EQ(gveHex(r.ver().Switch), QByteArray("43104C04007600F7"));
    EXPECT_EQ(gveLength(r.ver().Switch), 8);
    EXPECT_TRUE(r.ve->collapsed());
}

// A type change moves each shown slider to its old minimum, one step past
// the new default when it stands there, then to the default; each move that
// changes the value runs the handler once. A slider that none of the moves
// changes (it stood at its old minimum, which is the new default and
// maximum) runs nothing: its event stays off, nothing is sent and its value
// label keeps "-----" (no text).
TEST(GenosVocalEffect, TypeChangeRunsOnlyTheMovesThatChangeASlider)
{
    GveRig r;
    struct Case {
        const char* what;
        int from, feedback;   // the reverb shown first, its slot 15 set to `feedback` (0: left at its default)
        int to, slot;
        std::vector<QByteArray> sent;
        const char* text;
    } cases[] = {
        {"EQ Hi-Fi after Romantic Reverb, input mode: to the old minimum 1, the new default", 0, 0, 14, 15,
         {"43104C04007E01F7"}, "Stereo"},
        {"EQ Hi-Fi after a feedback level of 1: no move changes the slider", 0, 1, 14, 15, {}, ""},
        {"EQ Tel after Plate's feedback level of 1: the same", 4, 1, 15, 15, {}, ""},
        {"EQ Hi-Fi after Romantic Reverb, low gain: old minimum 0, then the default 67", 0, 0, 14, 1,
         {"43104C0400620000F7", "43104C0400620043F7"}, "+3dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.ve->SetEffect(c.from);
        if (c.feedback > 0) r.ve->SetValue(15, c.feedback);
        r.out.Sent.clear();
        r.ve->SetEffect(c.to);
        const int address = c.slot <= 9 ? 0x62 + 2 * (c.slot - 1) : 0x7A + c.slot - 11;
        std::vector<QByteArray> sent;
        for (const QByteArray& m : r.out.Sent)
            if (m.size() > 5 && uint8_t(m[5]) == address) sent.push_back(m.toHex().toUpper());
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(gveLength(r.param(c.slot)), 0);
        EXPECT_EQ(r.ve->control(c.slot).Text, QString::fromLatin1(c.text));
    }
}

// The rows the arrow keys act on: Down over the used slots, slot 10
// passed over, then the switch (17) and the level (18); Up back; nothing
// moves before a type is shown.
TEST(GenosVocalEffect, ActiveRows)
{
    GveRig r;
    r.ve->ActiveParameter = 1;
    r.ve->MoveActive(true);
    EXPECT_EQ(r.ve->ActiveParameter, 1);   // no type yet
    r.ve->SetEffect(18);   // "Overdriven": slots 1-5
    const std::vector<std::pair<bool, int>> overdriven = {{true, 17}, {true, 18}, {true, 18}, {false, 17}, {false, 5}};
    r.ve->ActiveParameter = 5;
    for (const auto& [down, expect] : overdriven) {
        r.ve->MoveActive(down);
        EXPECT_EQ(r.ve->ActiveParameter, expect);
    }
    r.ve->SetEffect(0);   // "Romantic Reverb": slots 1-5, 11-15
    r.ve->ActiveParameter = 12;
    r.ve->MoveActive(false);
    EXPECT_EQ(r.ve->ActiveParameter, 11);
    r.ve->MoveActive(false);
    EXPECT_EQ(r.ve->ActiveParameter, 5);
    r.ve->MoveActive(true);
    EXPECT_EQ(r.ve->ActiveParameter, 11);
}

// The exports against files written out by hand: a vocal effect with only
// its type; a vocal harmony with two parameters and the switch on.
TEST(GenosVocalEffect, ExportsAsWrittenByHand)
{
    GveRig r;
    // One track: port 0 at tick 0, the name at 1, the messages at 10, 20 ..., the end 10 later.
    auto file = [](const QByteArray& name, const std::vector<QByteArray>& msgs) {
        QByteArray t = testutil::meta(0, 0x21, QByteArray(1, '\0')) + testutil::meta(1, 0x03, name);
        uint32_t delta = 9;
        for (const QByteArray& m : msgs) {
            t += testutil::sysex(delta, m);
            delta = 10;
        }
        t += testutil::eot(10);
        return testutil::header(0, 1, 480) + testutil::chunk(t);
    };
    // "Tempo Delay" at its defaults: the type on, and the switch the opened
    // song's "Standard Trio" wrote off.
    r.ve->ChooseType(11);
    QByteArray bytes;
    QString why;
    ASSERT_TRUE(VocalExportBytes(*r.ve, r.rec(), bytes, &why, false)) << why.toStdString();
    EXPECT_EQ(bytes, file("_Tempo Delay_VocalEffect", {hexText("43104C0400601500F7"), hexText("43104C04007600F7")}));
    r.ve->ChooseNoEffect();
    EXPECT_FALSE(VocalExportBytes(*r.ve, r.rec(), bytes, &why, false));
    EXPECT_EQ(why, QStringLiteral("\"No Effect\" has nothing to export"));

    // "Thru": the type alone, every other event as the open left it (a song
    // without vocal messages keeps its harmony channel 16 and the effect
    // depths of "Standard Trio" on).
    r.vh->SetHarmony(54);
    r.vh->ForceValue(VocalHarmonyController::kSwitch, VocalHarmonyController::kSwitchOn);
    r.vh->ForceValue(21, 70);
    r.vh->ForceValue(15, 50);
    ASSERT_TRUE(VocalExportBytes(*r.vh, r.rec(), bytes, &why, false)) << why.toStdString();
    EXPECT_EQ(bytes, file("_Thru_VocalHarmony", {hexText("43104C0400004000F7"), hexText("43104C04002432F7"),
                                                   hexText("43104C04002A46F7"), hexText("43104C04000C40F7"),
                                                   hexText("43104C0400140FF7"), hexText("43104C0400187DF7"),
                                                   hexText("43104C0400197DF7"), hexText("43104C04001A18F7"),
                                                   hexText("43104C04001B18F7")}));
}

// Slot 7 of the Genos: the text as the slot format writes it, recalled into
// both controllers of another song; the refusals and the missing parts.
TEST(GenosVocalEffect, UserSlotRoundTripAndEdgeCases)
{
    effecttest::MapSlotStore store;
    GveRig a;
    EXPECT_EQ(a.vh->slotCount(), 33);
    EXPECT_EQ(a.vh->slotSubkey(), QStringLiteral("Yamaha Genos"));
    a.vh->SetHarmony(44);                // "Fat Saw"
    a.vh->SetCarrier(2);                 // "Sync Saw": 3/84
    a.vh->ForceValue(15, 50);
    a.vh->ForceValue(VocalHarmonyController::kSwitch, VocalHarmonyController::kSwitchOff);
    a.ve->ChooseType(5);                 // "Vocal Doubler"
    a.ve->ForceValue(1, 1000);           // stored, not recalled
    a.ve->ForceValue(2, 200);
    a.ve->ForceValue(GveVE::kSwitch, 1);
    QString why;
    ASSERT_TRUE(a.vh->SaveSlot(store, 7, QStringLiteral("Saw"), &why)) << why.toStdString();
    const QString text = store.Values[{QStringLiteral("Yamaha Genos"), QStringLiteral("VocalHarmonyUserData07")}];
    const QStringList halves = text.split(QStringLiteral("_VE="));
    ASSERT_EQ(halves.size(), 2);
    EXPECT_TRUE(halves[0].startsWith(QStringLiteral("Saw:VH=44;0;0;"))) << text.toStdString();
    const QStringList vhItems = halves[0].mid(7).split(u';');
    ASSERT_EQ(vhItems.size(), 12);
    const QStringList p = vhItems[11].split(u',');
    ASSERT_EQ(p.size(), 48);
    EXPECT_EQ(p[14], QStringLiteral("50"));
    EXPECT_EQ(p[28], QStringLiteral("3"));
    EXPECT_EQ(p[29], QStringLiteral("84"));
    const QStringList veItems = halves[1].split(u';');
    ASSERT_EQ(veItems.size(), 6);
    EXPECT_EQ(veItems[0], QStringLiteral("5"));
    EXPECT_EQ(veItems[2], QStringLiteral("1"));
    const QStringList q = veItems[3].split(u',');
    ASSERT_EQ(q.size(), 16);
    EXPECT_EQ(q[0], QStringLiteral("1000"));
    EXPECT_EQ(q[1], QStringLiteral("200"));
    EXPECT_EQ(q[7], QStringLiteral("-"));   // the type has no slot 8
    EXPECT_EQ(q[9], QStringLiteral("-"));
    EXPECT_EQ(a.vh->SlotCaption(store, 7), QStringLiteral("7: Saw"));
    EXPECT_EQ(a.vh->SlotCaption(store, 8), QStringLiteral("8: VocalHarmony User 8"));

    GveRig b;
    std::vector<QString> asked;
    const VocalSlotResult res = b.vh->ApplySlot(store, 7, true, [&](const QString& qn) {
        asked.push_back(qn);
        return true;
    });
    ASSERT_TRUE(res.Applied);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("Set the values from user place \"Saw\"?\r\rVocal harmony type: Fat Saw"));
    EXPECT_EQ(b.vh->HarmonyIndex(), 44);
    EXPECT_EQ(b.vh->carrierText(), QStringLiteral("Sync Saw"));
    EXPECT_EQ(gveHex(b.rec().VocalHarmony.Parameter[28]), QByteArray("43104C04003203F7"));
    EXPECT_EQ(gveLength(b.rec().VocalHarmony.Parameter[28]), 8);
    EXPECT_EQ(gveHex(b.rec().VocalHarmony.Parameter[14]), QByteArray("43104C04002432F7"));
    EXPECT_FALSE(b.vh->switchOn());      // stored 0: the slider at 63
    EXPECT_EQ(b.vh->control(VocalHarmonyController::kSwitch).Value, 63);
    EXPECT_EQ(b.ve->VocalEffectIndex(), 5);
    EXPECT_EQ(b.ve->control(1).Value, 180);   // 1000 not applied: the default stays
    EXPECT_EQ(b.ve->control(2).Value, 200);
    EXPECT_EQ(gveHex(b.param(2)), QByteArray("43104C0400640148F7"));
    EXPECT_TRUE(b.ve->switchOn());

    // Refused: no type chosen (-1), a name holding ":VH=" (the name's end), a slot past the count.
    GveRig c;
    EXPECT_FALSE(c.vh->SaveSlot(store, 9, QStringLiteral("x"), &why));
    EXPECT_FALSE(a.vh->SaveSlot(store, 9, QStringLiteral("a:VH=b"), &why));
    EXPECT_FALSE(a.vh->SaveSlot(store, 34, QStringLiteral("x"), &why));
    store.Values[{QStringLiteral("Yamaha Genos"), QStringLiteral("VocalHarmonyUserData10")}] =
        QStringLiteral("Bad:VH=-1;64;0;0;16;127;127;90;90;90;90;") + QStringList(48, QStringLiteral("0")).join(u',');
    store.Values[{QStringLiteral("Yamaha Genos"), QStringLiteral("VocalHarmonyUserData11")}] =
        QStringLiteral("Far:VH=55;64;0;0;16;127;127;90;90;90;90");
    EXPECT_FALSE(c.vh->ApplySlot(store, 10, false).Applied);
    EXPECT_FALSE(c.vh->ApplySlot(store, 11, false).Applied);
    EXPECT_EQ(c.vh->HarmonyIndex(), -1);
    // Eleven harmony pieces and no effect part: the type and items, the rest missing.
    store.Values[{QStringLiteral("Yamaha Genos"), QStringLiteral("VocalHarmonyUserData12")}] =
        QStringLiteral("Short:VH=1;64;2;3;16;127;127;90;90;90;90");
    ASSERT_TRUE(c.vh->ApplySlot(store, 12, false).Applied);
    EXPECT_EQ(c.vh->HarmonyIndex(), 1);
    EXPECT_EQ(gveHex(c.rec().VocalHarmony.HarmonyChannel), QByteArray("43104C04001403F7"));
    EXPECT_EQ(gveHex(c.rec().VocalHarmony.AdditionalParam), QByteArray("4373011100501002F7"));
    EXPECT_TRUE(c.vh->switchOn());
}

// A song opened with the automatic vocal harmony setting on: the chosen slot
// is applied without a question, into both blocks' messages, and nothing is
// sent while the song is read.
TEST(GenosVocalEffect, AutoSlotAppliedSilentlyAfterOpening)
{
    effecttest::MapSlotStore store;
    QStringList q(16, QStringLiteral("-"));
    q[1] = QStringLiteral("200");
    store.Values[{QStringLiteral("Yamaha Genos"), QStringLiteral("VocalHarmonyUserData07")}] =
        QStringLiteral("Auto:VH=1;64;0;2;16;127;127;90;90;90;90;") + QStringLiteral("0,").repeated(47) +
        QStringLiteral("0_VE=5;100;1;") + q.join(u',') + QStringLiteral(";0;0");
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        QTemporaryDir dir;
        SettingsValues s = GveRig::settings();
        s.YamahaAutoVocalHarmony = on;
        s.YamahaAutoVocalHarmonyIdx = 7;
        HeadlessSong h(87, s);
        h.SlotStore = &store;
        ASSERT_TRUE(h.open(gveSongPath(dir))) << h.Loaded.Message.toStdString();
        EXPECT_TRUE(h.EffectButtons.Vocal.Ran);
        EXPECT_EQ(h.EffectButtons.Vocal.SlotApplied, on);
        const ModelEffectRecords& rec = h.EffectRecords.of(EffectDescriptor(87)->Row->Id);
        if (on) {
            EXPECT_EQ(gveHex(rec.VocalHarmony.FxType), QByteArray("43104C0400000C01F7"));   // "Standard Trio"
            EXPECT_EQ(gveHex(rec.VocalHarmony.HarmonyChannel), QByteArray("43104C04001402F7"));
            EXPECT_EQ(gveHex(rec.VocalEffect.Parameter[1]), QByteArray("43104C0400640148F7"));
            EXPECT_EQ(gveLength(rec.VocalEffect.Parameter[1]), 9);
        } else {
            EXPECT_NE(gveHex(rec.VocalEffect.Parameter[1]), QByteArray("43104C0400640148F7"));
        }
    }
}

// The slot question and the save refusals in German.
TEST(GenosVocalEffect, SlotTextsInGerman)
{
    effecttest::MapSlotStore store;
    store.Values[{QStringLiteral("Yamaha Genos"), QStringLiteral("VocalHarmonyUserData03")}] =
        QStringLiteral("Chor:VH=45;64;0;0;16;127;127;90;90;90;90");
    GveRig r;
    VocalHarmonyController de(r.h.doc, r.rec(), *r.d, *r.ve, &r.out, true);
    std::vector<QString> asked;
    EXPECT_FALSE(de.ApplySlot(store, 3, true, [&](const QString& qn) {
                       asked.push_back(qn);
                       return false;
                   }).Applied);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("Sollen die Werte vom User-Platz \"Chor\" gesetzt werden?\r\rVocal Harmony Type: Simple Saw"));
    EXPECT_EQ(de.HarmonyIndex(), -1);   // answered no: nothing set
    de.SetHarmony(1);
    QString why;
    EXPECT_FALSE(de.SaveSlot(store, 0, QStringLiteral("x"), &why));
    EXPECT_EQ(why, QStringLiteral("Bitte wählen Sie den Speicherplatz wo die VH-Einstellungen gespeichert werden sollen!"));
    EXPECT_FALSE(de.SaveSlot(store, 4, QString(), &why));
    EXPECT_EQ(why, QStringLiteral("Bitte geben Sie einen Namen ein!"));
}
