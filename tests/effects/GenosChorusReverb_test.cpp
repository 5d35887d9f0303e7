// The Genos chorus and reverb blocks without a window: the type lookup and
// the display tables of both views, the two-byte delay types written into the
// one-byte templates, the menu's "No Effect" as an active 00 00 that a save
// keeps, and the user store ("ChorusUserData", "ReverbUserData" under
// "Yamaha Genos") with their faults. Every message is compared with bytes
// written out here by hand.
#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"

#include "app/SongIO.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

constexpr int kGcrGenos = 87;

// A small song opened for the Genos, with its effect track built.
struct GcrRig {
    QTemporaryDir dir;
    HeadlessSong h{kGcrGenos};
    const EffectModelDescriptor* d = EffectDescriptor(kGcrGenos);
    effecttest::SentSysex out;
    effecttest::MapSlotStore store;
    GcrRig()
    {
        EXPECT_NE(d, nullptr);
        const QString song = effecttest::writeOneTrackSong(
            dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EXPECT_TRUE(h.open(song)) << h.Loaded.Message.toStdString();
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    std::unique_ptr<BlockController> make(EffectBlockId b, bool german = false)
    {
        auto c = std::make_unique<BlockController>(h.doc, rec(), *d, b, &out, german);
        EXPECT_NE(c->view(), nullptr);
        c->LoadFromTrack();
        out.Sent.clear();
        return c;
    }
    void storeSlot(const char* valueName, const QString& text) { store.Values[{"Yamaha Genos", valueName}] = text; }
};

QString sixteen(const QString& value)
{
    QStringList v;
    for (int i = 0; i < 16; ++i) v << value;
    return v.join(u',');
}

}  // namespace

// The lookup runs over the usable rows only: "Isolator" and "Real Rotary"
// share 115/0 and the chorus finds the usable "Real Rotary"; "Thru" and the
// rows the block cannot use find nothing.
TEST(GenosChorusReverb, TypeLookupOverTheUsableRows)
{
    GcrRig rig;
    const auto chorus = rig.make(EffectBlockId::Chorus);
    const auto reverb = rig.make(EffectBlockId::Reverb);
    struct Case {
        const BlockController* c;
        int msb, lsb, row;
    };
    const Case cases[] = {{chorus.get(), 115, 0, 272}, {chorus.get(), 64, 0, -1}, {chorus.get(), 0, 0, 274},
                          {chorus.get(), 1, 0, 0},     {chorus.get(), 65, 0, 58}, {chorus.get(), 5, 16, -1},
                          {reverb.get(), 1, 0, 0},     {reverb.get(), 0, 0, 299}, {reverb.get(), 64, 0, -1},
                          {reverb.get(), 5, 16, -1},   {reverb.get(), 1, 35, 291}};
    for (const Case& k : cases)
        EXPECT_EQ(k.c->view()->GetFxIndex(k.msb, k.lsb), k.row) << k.c->blockName().toStdString() << " " << k.msb << "/" << k.lsb;
    EXPECT_EQ(chorus->view()->rowCount(), 275);
    EXPECT_EQ(reverb->view()->rowCount(), 300);
    EXPECT_EQ(chorus->view()->Rows[271].Name, QStringLiteral("Isolator"));
    EXPECT_FALSE(chorus->view()->Rows[271].Usable);
    // The blocks' defaults: "Chorus 6" and "Hall 1".
    EXPECT_TRUE(chorus->isDefaultType(65, 0));
    EXPECT_TRUE(reverb->isDefaultType(1, 0));

    // The display tables: the chorus knows the XG tables and the rotor
    // tables, the reverb the XG tables 1 to 24 only.
    struct TableCase {
        const BlockController* c;
        int table, value;
        const char* text;
    };
    const TableCase tables[] = {{chorus.get(), 1, 128, "128"}, {chorus.get(), 3, 60, "Thru"}, {chorus.get(), 3, 61, "61"},
                                {chorus.get(), 24, 16, "180"}, {chorus.get(), 0, 5, "5"},     {chorus.get(), 5, -1, "-1"},
                                {chorus.get(), 40, 5, "5"},    {reverb.get(), 4, 69, "30.0"}, {reverb.get(), 4, 70, "70"},
                                {reverb.get(), 3, 0, "Thru"},  {reverb.get(), 25, 3, "3"},    {reverb.get(), 123, 20, "20"}};
    for (const TableCase& t : tables)
        EXPECT_EQ(t.c->view()->ParamValueText(t.table, t.value), QLatin1String(t.text))
            << t.c->blockName().toStdString() << " table " << t.table << " value " << t.value;
    EXPECT_NE(chorus->view()->ParamValueText(123, 20), QStringLiteral("20"));
}

// "No Effect" is the type 00 00 switched on (nine bytes), so that the saved
// song plays no effect instead of the keyboard's default; pan, return and
// send go back to 64; the button is on. The default type is sent but stays off.
TEST(GenosChorusReverb, NoEffectIsAnActiveTypeMessage)
{
    struct Case {
        EffectBlockId block;
        const char* noEffect;
        const char* def;
        int fixedLast;
    };
    for (const Case& k : {Case{EffectBlockId::Chorus, "43104C0201200000F7", "43104C0201204100F7", 19},
                          Case{EffectBlockId::Reverb, "43104C0201000000F7", "43104C0201000100F7", 18}}) {
        SCOPED_TRACE(EffectBlockName(k.block).toStdString());
        GcrRig rig;
        auto c = rig.make(k.block);
        c->ChooseType(1);   // "Hall 2"
        c->SetValue(BlockController::kPan, 10);
        c->SetValue(BlockController::kReturn, 100);
        rig.out.Sent.clear();
        c->ChooseNoEffect();
        const PtrMidiEvent type = k.block == EffectBlockId::Chorus ? rig.rec().Chorus.FxType : rig.rec().Reverb.FxType;
        EXPECT_EQ(type->Meta, hexText(k.noEffect));
        EXPECT_EQ(type->DLength, 9);
        EXPECT_EQ(rig.out.Sent.front(), hexText(k.noEffect));
        EXPECT_EQ(c->button(), (BlockButtonState{true, QStringLiteral("No Effect")}));
        EXPECT_EQ(c->shownRows(), 0);
        for (int n = BlockController::kPan; n <= k.fixedLast; ++n) {
            EXPECT_EQ(c->control(n).Value, 64) << n;
            EXPECT_FALSE(c->controlActive(n)) << n;
        }
        // The saved slot of "No Effect": its row, the three (two) fixed
        // controls and sixteen zeros.
        EXPECT_EQ(c->SlotText(), (k.block == EffectBlockId::Chorus ? QStringLiteral("274;64;64;64;") : QStringLiteral("299;64;64;")) +
                                     sixteen("0"));

        // The block's default type: written and sent, off; the pan moved
        // from its centre leaves the button off, as the editor's rule
        // tests the type and parameter events only.
        rig.out.Sent.clear();
        c->ChooseType(k.block == EffectBlockId::Chorus ? 58 : 0);
        EXPECT_EQ(type->Meta, hexText(k.def));
        EXPECT_EQ(type->DLength, 0);
        EXPECT_EQ(rig.out.Sent.front(), hexText(k.def));
        EXPECT_FALSE(c->button().On);
        c->SetValue(BlockController::kPan, 0);
        EXPECT_EQ(c->control(BlockController::kPan).Text, QStringLiteral("L64"));
        EXPECT_FALSE(c->button().On);
    }
}

// The delay types whose first ten parameters take two data bytes, reached
// only by the type steps: in the one-byte templates of the chorus and reverb
// their value is written as two data bytes before the F7 (nine bytes), never
// over it; the type's default switches the message off; the next one-byte
// type writes eight bytes again.
TEST(GenosChorusReverb, TwoByteDelaysInTheOneByteTemplates)
{
    struct Case {
        EffectBlockId block;
        const char* p1At3128;
        const char* p1At3129;
        const char* p13At30;   // a one-byte parameter of the same type
        const char* p1OneByte;
    };
    const Case cases[] = {
        {EffectBlockId::Chorus, "43104C0201221838F7", "43104C0201221839F7", "43104C0201321EF7", "43104C02012206F7"},
        {EffectBlockId::Reverb, "43104C0201021838F7", "43104C0201021839F7", "43104C0201121EF7", "43104C02010212F7"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(EffectBlockName(k.block).toStdString());
        GcrRig rig;
        auto c = rig.make(k.block);
        ASSERT_TRUE(ChooseMenuRow(*c, 33));   // "Delay LCR1", as a type step chooses it
        EXPECT_EQ(c->rowName(), QStringLiteral("Delay LCR1"));
        EXPECT_TRUE(c->twoByteParameters());
        const ModelEffectRecords& r = rig.rec();
        const PtrMidiEvent p1 = k.block == EffectBlockId::Chorus ? r.Chorus.Parameter[0] : r.Reverb.Parameter[0];
        const PtrMidiEvent p13 = k.block == EffectBlockId::Chorus ? r.Chorus.Parameter[12] : r.Reverb.Parameter[12];
        EXPECT_EQ(p1->Meta, hexText(k.p1At3128));
        EXPECT_EQ(p1->DLength, 0);
        rig.out.Sent.clear();
        EXPECT_TRUE(c->SetValue(1, 3129));
        EXPECT_EQ(p1->Meta, hexText(k.p1At3129));
        EXPECT_EQ(p1->DLength, 9);
        EXPECT_EQ(rig.out.Sent.back(), hexText(k.p1At3129));
        EXPECT_TRUE(c->button().On);
        EXPECT_TRUE(c->SetValue(13, 30));
        EXPECT_EQ(p13->Meta, hexText(k.p13At30));
        EXPECT_EQ(p13->DLength, 8);
        EXPECT_TRUE(c->SetValue(1, 3128));
        EXPECT_EQ(p1->Meta, hexText(k.p1At3128));
        EXPECT_EQ(p1->DLength, 0);
        // "Chorus 6" (the chorus) or "Hall 1" (the reverb): one byte again, at its default.
        c->ChooseType(k.block == EffectBlockId::Chorus ? 58 : 0);
        EXPECT_EQ(p1->Meta, hexText(k.p1OneByte));
        EXPECT_EQ(p1->DLength, 0);
    }
}

// The user store as the keyboard's editors keep them, case by case: the
// stored text, what is applied, what the user is told and the result.
TEST(GenosChorusReverb, UserSlots)
{
    struct Case {
        EffectBlockId block;
        QString stored;
        bool applied;
        QStringList messages;
        int row;      // the row shown afterwards; -1: nothing chosen
        int pan;      // the pan afterwards
        int p1;       // parameter 1 afterwards (when a row is shown)
    };
    const QString chorus1 = QStringLiteral("53;30;40;50;");
    const std::vector<Case> cases = {
        // "No Effect": the type only, the rest of the text is not read.
        {EffectBlockId::Chorus, "274;10;20;30;" + sixteen("x"), true, {}, 274, 64, 0},
        {EffectBlockId::Reverb, "299;10;20;" + sixteen("x"), true, {}, 299, 64, 0},
        // "Thru" is not usable; 275 lies past the table; -1 is no row.
        {EffectBlockId::Chorus, "273;64;64;64;" + sixteen("0"), false, {"DSP not valid!"}, -1, 64, 0},
        {EffectBlockId::Chorus, "275;64;64;64;" + sixteen("0"), false, {"DSP not valid!"}, -1, 64, 0},
        {EffectBlockId::Reverb, "298;64;64;" + sixteen("0"), false, {"DSP not valid!"}, -1, 64, 0},
        {EffectBlockId::Chorus, "-1;64;64;64;" + sixteen("0"), false, {"DSP not valid!"}, -1, 64, 0},
        // Fifteen values: the type and the fixed controls stay applied.
        {EffectBlockId::Chorus, chorus1 + "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", false, {"Parameter number not valid!"}, 53, 30, 2},
        // A letter as the pan leaves it at 64; the rest is applied.
        {EffectBlockId::Chorus, "53;x;40;50;" + sixteen("20"), true, {}, 53, 64, 20},
        // -1 is refused and skipped, -5 is clamped to the minimum.
        {EffectBlockId::Chorus, chorus1 + "-1," + sixteen("20").mid(3), true, {"Parameter 1 not valid!"}, 53, 30, 2},
        {EffectBlockId::Chorus, chorus1 + "-5," + sixteen("20").mid(3), true, {}, 53, 30, 0},
        {EffectBlockId::Chorus, "53;64;64;64", false, {"The saved settings for the Chorus Fx are invalid!"}, -1, 64, 0},
        {EffectBlockId::Reverb, "", false, {"There are no saved settings for the Reverb Fx yet."}, -1, 64, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored.toStdString());
        GcrRig rig;
        auto c = rig.make(k.block);
        c->ChooseType(k.block == EffectBlockId::Chorus ? 1 : 2);
        const int before = c->row();
        rig.storeSlot(k.block == EffectBlockId::Chorus ? "ChorusUserData" : "ReverbUserData", k.stored);
        QStringList asked;
        const BlockSlotResult r = c->ApplySlot(rig.store, true, [&](const QString& q) {
            asked << q;
            return true;
        });
        EXPECT_EQ(r.Applied, k.applied);
        EXPECT_EQ(r.Messages, k.messages);
        EXPECT_EQ(c->row(), k.row < 0 ? before : k.row);
        if (k.row < 0) {
            EXPECT_TRUE(asked.isEmpty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].endsWith(QStringLiteral("Effect type: ") + c->rowName())) << asked[0].toStdString();
        EXPECT_EQ(c->control(BlockController::kPan).Value, k.pan);
        if (c->shownRows() > 0) EXPECT_EQ(c->control(1).Value, k.p1);
        const PtrMidiEvent type = k.block == EffectBlockId::Chorus ? rig.rec().Chorus.FxType : rig.rec().Reverb.FxType;
        EXPECT_EQ(type->DLength, 9);
    }
}

// Parameter 10 (the dry/wet balance the chorus and reverb mix themselves):
// saved as 0, never recalled, its message off. Without messages an invalid
// slot is refused silently and a valid one is applied without a question.
// The texts of the slot menu in both languages.
TEST(GenosChorusReverb, SlotsLeaveParameterTenAloneAndSpeakBothLanguages)
{
    GcrRig rig;
    auto c = rig.make(EffectBlockId::Chorus);
    c->ChooseType(0);   // "Hall 1": parameter 10 "Dry/Wet"
    c->SetValue(1, 30);
    EXPECT_TRUE(c->SaveSlot(rig.store));
    EXPECT_EQ((rig.store.Values[{"Yamaha Genos", "ChorusUserData"}]),
              QStringLiteral("0;64;64;64;30,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0"));
    rig.storeSlot("ChorusUserData", QStringLiteral("0;64;64;64;30,10,8,13,49,0,0,0,0,100,0,4,50,8,64,0"));
    const BlockSlotResult quiet = c->ApplySlot(rig.store, false, [](const QString&) {
        ADD_FAILURE() << "asked without messages";
        return false;
    });
    EXPECT_TRUE(quiet.Applied);
    EXPECT_EQ(rig.rec().Chorus.Parameter[9]->DLength, 0);
    EXPECT_FALSE(c->control(10).Shown);
    rig.storeSlot("ChorusUserData", QStringLiteral("273;64;64;64;") + sixteen("0"));
    const BlockSlotResult refused = c->ApplySlot(rig.store, false);
    EXPECT_FALSE(refused.Applied);
    EXPECT_TRUE(refused.Messages.isEmpty());

    struct Texts {
        EffectBlockId block;
        bool german;
        const char* save;
        const char* reset;
        const char* none;
    };
    const Texts texts[] = {
        {EffectBlockId::Chorus, true, "Sollen die aktuellen Einstellungen für den Chorus auf dem User Fx Platz gespeichert werden?",
         "Sollen die Einstellungen für den Chorus auf \"Hall 1\" zurückgesetzt werden?",
         "Es wurden noch keine Einstellungen für den Chorus Fx gespeichert."},
        {EffectBlockId::Chorus, false, "Save the current settings for the Chorus to user place?",
         "Reset the settings for the Chorus to default \"Hall 1\"?", "There are no saved settings for the Chorus Fx yet."},
        {EffectBlockId::Reverb, true, "Sollen die aktuellen Einstellungen für den Reverb auf dem User Fx Platz gespeichert werden?",
         "Sollen die Einstellungen für den Reverb auf \"Hall 1\" zurückgesetzt werden?",
         "Es wurden noch keine Einstellungen für den Reverb Fx gespeichert."},
    };
    for (const Texts& t : texts) {
        GcrRig r;
        auto b = r.make(t.block, t.german);
        EXPECT_EQ(b->SaveQuestion(), QString::fromUtf8(t.save));
        EXPECT_EQ(b->ResetQuestion(), QString::fromUtf8(t.reset));
        EXPECT_EQ(b->ApplySlot(r.store, true).Messages, QStringList{QString::fromUtf8(t.none)});
        EXPECT_EQ(b->ApplyQuestion(QStringLiteral("Hall 2")),
                  t.german ? QStringLiteral("Sollen die gespeicherten Einstellungen für den %1 gesetzt werden?\r\rEffekt Typ: Hall 2")
                                 .arg(b->block() == EffectBlockId::Chorus ? "Chorus" : "Reverb")
                           : QStringLiteral("Set the saved settings for the Chorus?\r\rEffect type: Hall 2"));
    }
    // The reset: "Hall 1" with the fixed controls at 64.
    c->SetValue(BlockController::kSend, 99);
    c->ResetSlot();
    EXPECT_EQ(c->rowName(), QStringLiteral("Hall 1"));
    EXPECT_EQ(c->control(BlockController::kSend).Value, 64);
    EXPECT_FALSE(c->controlActive(BlockController::kSend));
}

// A type the block's own table holds but its menu does not offer ("Delay
// LCR1", reached by the type steps) is the user's choice: the saved song
// shows it again on opening, its messages kept on, and a second save keeps
// them. A type the table lacks still plays the block's default.
TEST(GenosChorusReverb, TypeStepRowsSurviveSaveAndReopen)
{
    struct Case {
        EffectBlockId block;
        const char* type;
        const char* p1;
    };
    for (const Case& k : {Case{EffectBlockId::Chorus, "43104C0201200510F7", "43104C0201221839F7"},
                          Case{EffectBlockId::Reverb, "43104C0201000510F7", "43104C0201021839F7"}}) {
        SCOPED_TRACE(EffectBlockName(k.block).toStdString());
        GcrRig rig;
        auto c = rig.make(k.block);
        c->SetDSP(33);   // "Delay LCR1"
        ASSERT_EQ(c->rowName(), QStringLiteral("Delay LCR1"));
        ASSERT_TRUE(c->SetValue(1, 3129));
        const QString saved = rig.dir.filePath("saved.mid");
        ASSERT_TRUE(rig.h.save(1, saved).ok());

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            HeadlessSong again(kGcrGenos);
            ASSERT_TRUE(again.open(saved));
            ModelEffectRecords& rec = again.EffectRecords.of(rig.d->Row->Id);
            BlockController& loaded = rec.blockController(again.doc, *rig.d, k.block, 0);
            loaded.LoadFromTrack();
            EXPECT_EQ(loaded.rowName(), QStringLiteral("Delay LCR1"));
            EXPECT_EQ(loaded.control(1).Value, 3129);
            EXPECT_TRUE(loaded.button().On);
            const bool chorus = k.block == EffectBlockId::Chorus;
            const PtrMidiEvent type = chorus ? rec.Chorus.FxType : rec.Reverb.FxType;
            const PtrMidiEvent p1 = chorus ? rec.Chorus.Parameter[0] : rec.Reverb.Parameter[0];
            EXPECT_EQ(type->Meta, hexText(k.type));
            EXPECT_EQ(type->DLength, 9);
            EXPECT_EQ(p1->Meta, hexText(k.p1));
            EXPECT_EQ(p1->DLength, 9);
            ASSERT_TRUE(again.save(1, saved).ok());
        }
    }

    // Type bytes no row of the chorus table holds: the default, messages off.
    GcrRig rig;
    auto c = rig.make(EffectBlockId::Chorus);
    ASSERT_EQ(c->view()->GetFxIndex(5, 1), -1);
    for (const YamahaEffectType& t : c->view()->Rows) ASSERT_FALSE(t.MSB == 5 && t.LSB == 1);
    const PtrMidiEvent type = rig.rec().Chorus.FxType;
    const QByteArray unknown = hexText("43104C0201200501F7");
    type->Meta = unknown;
    type->DLength = 9;
    c->LoadFromTrack();
    EXPECT_EQ(c->rowName(), QStringLiteral("Chorus 6"));
    EXPECT_EQ(type->DLength, 0);
    EXPECT_FALSE(c->button().On);
}
