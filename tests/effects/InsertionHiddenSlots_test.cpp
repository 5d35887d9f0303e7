// The PSR-SX900 and Genos insertion types the catalogue holds without a
// parameter list (the amp, compressor, presence and ambience variants): the
// insertion editors show only the slots their value texts name for the
// type. A slot they leave out is hidden as a "-" parameter is: not shown,
// its message switched off whenever the type is laid out, and refused by
// `smftool effects set --param`. The expected slots are written out here
// from the editors' slot lists, not taken from the catalogue.
#include "effects/BlockController.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace vlx;
using testutil::hexText;

namespace {

struct HsRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    effecttest::SentSysex out;
    HsRig(int code, const QByteArray& extra = QByteArray()) : h(code), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        const QString song = effecttest::writeOneTrackSong(
            dir, extra + testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EXPECT_TRUE(h.open(song)) << h.Loaded.Message.toStdString();
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    std::unique_ptr<BlockController> make(int dsp)
    {
        auto c = std::make_unique<BlockController>(h.doc, rec(), *d, EffectBlockId::Insertion, dsp, &out, false);
        EXPECT_NE(c->view(), nullptr);
        EXPECT_TRUE(c->LoadFromTrack());
        out.Sent.clear();
        return c;
    }
};

std::vector<int> hsSlots(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> v;
    for (const auto& [a, b] : runs)
        for (int n = a; n <= b; ++n) v.push_back(n);
    return v;
}

// Rows first..last of both tables and the parameter slots their editors show.
struct HsCase {
    int first, last;
    std::vector<int> shown;
    bool generic;   // the catalogue holds the type without a parameter list
};

const std::vector<HsCase>& hsCases()
{
    static const std::vector<HsCase> cases = {
        {318, 324, hsSlots({{1, 2}, {4, 7}, {9, 13}}), true},          // Tweed Guy
        {325, 328, hsSlots({{2, 9}, {11, 13}}), true},                  // Boutique DC
        {329, 332, hsSlots({{1, 9}, {11, 15}}), true},                  // Y-Amp
        {333, 333, hsSlots({{1, 9}, {11, 16}}), false},                 // Distomp Mild Drive
        {334, 336, hsSlots({{1, 9}, {11, 16}}), true},                  // Distomp
        {337, 338, hsSlots({{5, 7}, {9, 9}, {11, 11}}), true},          // 80s Small Box
        {339, 339, hsSlots({{1, 15}}), false},                          // Uni Comp Basic
        {340, 348, hsSlots({{1, 15}}), true},                           // Uni Comp
        {349, 349, hsSlots({{1, 8}, {11, 16}}), false},                 // Real Rotary
        {350, 350, hsSlots({{10, 10}, {16, 16}}), false},               // Damper Resonance
        {351, 353, hsSlots({{1, 3}}), true},                            // Presence
        {354, 354, hsSlots({{1, 5}, {10, 10}, {14, 14}, {16, 16}}), false},   // Ambience Chorus
        {355, 355, hsSlots({{1, 5}, {10, 10}, {14, 14}, {16, 16}}), true},    // Ambience Celeste
        {356, 356, hsSlots({{1, 3}, {10, 10}, {14, 14}, {16, 16}}), true},    // Ambience Symphonic
        {357, 357, hsSlots({{1, 4}, {10, 10}, {14, 16}}), true},              // Ambience Flanger
    };
    return cases;
}

// The parameter slot an insertion message of block address 00 addresses
// (one-byte form: 02..0B slots 1..10, 20..25 slots 11..16); 0 for another.
int hsSlotOf(const QByteArray& m)
{
    if (m.size() < 7 || m.left(5) != hexText("43104C0300")) return 0;
    const int a = uchar(m.at(5));
    if (a >= 0x02 && a <= 0x0B) return a - 1;
    if (a >= 0x20 && a <= 0x25) return a - 0x15;
    return 0;
}

}  // namespace

// Every row from 318 to 357 of both models: the slots shown, each shown
// generic slot at its generic range and default, the type choice sending
// no message of a slot the type does not show, and a hidden slot's
// message switched off by the layout even where it was on.
TEST(InsertionHiddenSlots, TypesWithoutParameterListShowTheSlotsTheirEditorNames)
{
    for (const int code : {97, 87}) {
        HsRig rig(code);
        auto c = rig.make(1);
        for (const HsCase& k : hsCases()) {
            for (int row = k.first; row <= k.last; ++row) {
                SCOPED_TRACE(testing::Message() << "model " << code << " row " << row);
                // Every parameter message on before the type is laid out again.
                c->ChooseType(row);
                for (int n = 1; n <= 16; ++n) rig.rec().DSP[1].Parameter[size_t(n - 1)]->DLength = 8;
                rig.out.Sent.clear();
                c->ShowRow(row);
                std::vector<int> shown;
                for (int n = 1; n <= 16; ++n) {
                    if (c->control(n).Shown) shown.push_back(n);
                    const bool listed = std::find(k.shown.begin(), k.shown.end(), n) != k.shown.end();
                    if (!listed) EXPECT_EQ(rig.rec().DSP[1].Parameter[size_t(n - 1)]->DLength, 0) << "slot " << n;
                }
                EXPECT_EQ(shown, k.shown);
                for (const QByteArray& m : rig.out.Sent) {
                    const int n = hsSlotOf(m);
                    if (n) EXPECT_TRUE(std::find(k.shown.begin(), k.shown.end(), n) != k.shown.end()) << m.toHex().toStdString();
                }
                // The shown slots keep what the program held for them.
                const YamahaEffectType* t = c->view()->row(row);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->Source == QLatin1String("generic") || t->Source == QLatin1String("partial"), k.generic);
                for (const int n : k.shown) {
                    const EffectParamInfo& p = t->Params[size_t(n - 1)];
                    if (p.Name != QStringLiteral("Parameter %1").arg(n)) continue;
                    const bool boutiqueNine = code == 97 && row >= 326 && row <= 328 && n == 9;
                    EXPECT_EQ(c->control(n).Min, 0) << "slot " << n;
                    EXPECT_EQ(c->control(n).Max, boutiqueNine ? 100 : 127) << "slot " << n;
                    EXPECT_EQ(c->control(n).Value, 64) << "slot " << n;
                }
            }
        }
        // The known slots of the two types the tables give in part.
        c->ChooseType(325);
        EXPECT_EQ(c->control(5).Max, 5);
        EXPECT_EQ(c->control(5).Value, 5);
        c->ChooseType(351);
        EXPECT_EQ(c->control(3).Max, 120);
    }
}

// A song holding messages of a Presence type's slot 12, which the type does
// not show, and of its slot 3: the load switches the first off and keeps
// the second; a value put on the hidden slot is refused, nothing written.
TEST(InsertionHiddenSlots, LoadSwitchesAHiddenSlotOffAndItTakesNoValue)
{
    for (const int code : {97, 87}) {
        SCOPED_TRACE(code);
        const QByteArray song = testutil::sysex(0, hexText("43104C030000" "4C21F7")) +   // Presence Bass Keeper
                                testutil::sysex(0, hexText("43104C03000C00F7")) +        // part: channel 1
                                testutil::sysex(0, hexText("43104C03002164F7")) +        // slot 12 at 100
                                testutil::sysex(0, hexText("43104C03000450F7"));         // slot 3 at 80
        HsRig rig(code, song);
        auto c = rig.make(1);
        ASSERT_EQ(c->row(), 352);
        const TYamahaDSPx& r = rig.rec().DSP[1];
        EXPECT_EQ(r.Parameter[11]->DLength, 0);
        EXPECT_EQ(r.Parameter[2]->DLength, 8);
        EXPECT_EQ(r.Parameter[2]->Meta, hexText("43104C03000450F7"));
        EXPECT_EQ(c->control(3).Value, 80);
        rig.h.doc.SongChanged = false;
        EXPECT_FALSE(c->SetValue(12, 101));
        EXPECT_EQ(r.Parameter[11]->DLength, 0);
        EXPECT_TRUE(rig.out.Sent.empty());
        EXPECT_FALSE(rig.h.doc.SongChanged);
    }
}

// `smftool effects set --param` on a slot the type does not show is refused
// as on any hidden row (exit 1, nothing written); a shown slot of the same
// type is saved switched on.
TEST(InsertionHiddenSlots, SmftoolRefusesAHiddenSlot)
{
    QTemporaryDir dir;
    const QString song = effecttest::writeOneTrackSong(
        dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440), "s.mid");
    const struct {
        const char* model;
        const char* row;
        const char* hidden;
        const char* shown;
        const char* shownMessage;   // the shown slot at 100, after F0
    } cases[] = {
        {"97", "352", "12", "3", "43104C03000464F7"},    // Presence Bass Keeper
        {"87", "326", "1", "2", "43104C03000364F7"},     // Boutique DC Dirty
        {"97", "337", "10", "11", "43104C03002064F7"},   // 80s Small Box Warm
        {"87", "356", "5", "16", "43104C03002564F7"},    // Ambience Symphonic
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.model << " row " << k.row);
        const QString typed = dir.filePath(QStringLiteral("t%1_%2.mid").arg(k.model, k.row));
        const testutil::ToolRun set = testutil::runSmftool({"effects", "set", song, typed, "--model", k.model, "--block",
                                                            "insertion1", "--part", "1", "--type-row", k.row});
        ASSERT_EQ(set.code, 0) << set.err.toStdString();
        const QString refused = dir.filePath(QStringLiteral("r%1_%2.mid").arg(k.model, k.row));
        const testutil::ToolRun r = testutil::runSmftool(
            {"effects", "set", typed, refused, "--model", k.model, "--block", "insertion1", "--param", k.hidden, "100"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("does not use parameter %1").arg(k.hidden))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(refused));
        const QString saved = dir.filePath(QStringLiteral("s%1_%2.mid").arg(k.model, k.row));
        const testutil::ToolRun ok = testutil::runSmftool(
            {"effects", "set", typed, saved, "--model", k.model, "--block", "insertion1", "--param", k.shown, "100"});
        ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QByteArray message = hexText(k.shownMessage);
        EXPECT_TRUE(bytes.contains(QByteArray("\xF0", 1) + char(message.size()) + message));
    }
}
