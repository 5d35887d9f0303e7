// The Tyros 1 to 5, PSR-S900 to S950, PSR-S970 and PSR-SX900 variation
// editors' menu items "Through" and "No Effect": the type written alone (the
// levels and their events kept, the depths back to +0 and off, "No Effect"
// also lets the part go), the window shrunk to its type and part fields;
// pictures of the Tyros 4 window after each; the depth rows read from their
// centre ("-64", "+0").
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "support/Artifacts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>

using namespace vlx;
using edtest::EditorRig;

namespace {

QAction* tvwItem(QMenu* m, const QString& text)
{
    for (QAction* a : m->actions())
        if (!a->menu() && a->text() == text) return a;
    return nullptr;
}

}  // namespace

TEST(TyrosVariationWindow, ThroughAndNoEffectWriteTheTypeAlone)
{
    const struct {
        int code;
        const char* name;
        const char* through = "Through";
    } models[] = {{9, "tyros1"},   {31, "tyros2"},  {54, "tyros3"},          {62, "tyros4"},  {74, "tyros5"},
                  {41, "psrs900"}, {59, "psrs910", "Thru"}, {70, "psrs950"}, {80, "psrs970"}, {97, "psrsx900"}};
    for (const auto& m : models) {
        for (const bool through : {true, false}) {
            SCOPED_TRACE(std::string(m.name) + (through ? " Through" : " No Effect"));
            EditorRig rig(m.code);
            BlockEditorWindow& w = rig.open(EffectBlockId::Variation, 0, true);
            w.ChooseRow(0);
            w.ChoosePartItem(2);
            // Pan L64, return 100, send to reverb 10, MW depth -64: all on.
            w.slider(17)->setValue(0);
            w.slider(18)->setValue(100);
            w.slider(19)->setValue(10);
            w.slider(21)->setValue(0);
            EXPECT_EQ(w.valueLabel(21)->text(), QStringLiteral("-64"));
            rig.out.Sent.clear();
            const char* item = through ? m.through : "No Effect";
            QAction* a = tvwItem(w.effectMenu(), QString::fromLatin1(item));
            ASSERT_NE(a, nullptr);
            a->trigger();
            // The type field reads "Through" also where the item reads "Thru".
            EXPECT_EQ(w.typeLabel()->text(), QString::fromLatin1(through ? "Through" : "No Effect"));
            EXPECT_EQ(w.partLabel()->text(), QStringLiteral("Ch 3"));
            // The part field's caption is the keyboard's own German term in both languages.
            EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LL_PartNumber"))->text(), QStringLiteral("MIDI Kanal"));
            EXPECT_EQ(w.middlePanel()->height(), 48);
            EXPECT_EQ(w.height(), 120);
            EXPECT_TRUE(w.controller().button().On);
            // The type on, sent first; the MW depth back to 40 and off, sent.
            const TYamahaDSP1& v = rig.rec().Variation;
            const QByteArray type = testutil::hexText(through ? "43104C0201404000F7" : "43104C0201400000F7");
            EXPECT_EQ(v.FxType->Meta, type);
            EXPECT_EQ(v.FxType->DLength, 9);
            ASSERT_EQ(rig.out.Sent.size(), 2u);
            EXPECT_EQ(rig.out.Sent[0], type);
            EXPECT_EQ(rig.out.Sent[1], testutil::hexText("43104C02015C40F7"));
            EXPECT_EQ(v.MWVariation->Meta, testutil::hexText("43104C02015C40F7"));
            EXPECT_EQ(v.MWVariation->DLength, 0);
            EXPECT_EQ(w.valueLabel(21)->text(), QStringLiteral("+0"));
            for (const PtrMidiEvent p : v.Parameter) EXPECT_EQ(p->DLength, 0);
            // Pan, return and send keep their values and stay on.
            EXPECT_EQ(v.VariationPanorama->Meta, testutil::hexText("43104C02015700F7"));
            EXPECT_EQ(v.VariationReturn->Meta, testutil::hexText("43104C02015664F7"));
            EXPECT_EQ(v.SendToReverb->Meta, testutil::hexText("43104C0201580AF7"));
            for (const TypMidiEvent* e : {v.VariationPanorama, v.VariationReturn, v.SendToReverb}) EXPECT_EQ(e->DLength, 8);
            // "No Effect" lets the part go; its byte stays.
            EXPECT_EQ(v.PartNumber->Meta, testutil::hexText("43104C02015B02F7"));
            EXPECT_EQ(v.PartNumber->DLength, through ? 8 : 0);
            if (m.code == 62) {
                w.show();
                QApplication::processEvents();
                EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/tyros4_variation_" +
                                          (through ? "through" : "no_effect") + ".png"));
            }
            // The next type lays the rows out again.
            w.ChooseRow(34);
            EXPECT_GT(w.height(), 120);
        }
    }
}

// The PSR-S900, S910 and S950 variation windows with the depth rows shown
// ("Alle DSP-Parameter zeigen"): a type chosen puts them back to +0, their
// messages off; a window without them leaves the depths as they were.
TEST(TyrosVariationWindow, ShownDepthRowsFollowTheTypeChoice)
{
    for (const int code : {41, 59, 70}) {
        for (const bool depths : {true, false}) {
            SCOPED_TRACE(testing::Message() << code << (depths ? " depths shown" : " depths hidden"));
            EditorRig rig(code);
            BlockEditorWindow& w = rig.open(EffectBlockId::Variation, 0, depths);
            w.slider(23)->setValue(0);   // CAT depth -64, on
            const TYamahaDSP1& v = rig.rec().Variation;
            ASSERT_EQ(v.CatVariation->DLength, 8);
            w.ChooseRow(0);
            EXPECT_EQ(w.slider(23)->Value(), depths ? 64 : 0);
            EXPECT_EQ(v.CatVariation->Meta, testutil::hexText(depths ? "43104C02015E40F7" : "43104C02015E00F7"));
            EXPECT_EQ(v.CatVariation->DLength, depths ? 0 : 8);
            if (depths) EXPECT_EQ(w.valueLabel(23)->text(), QStringLiteral("+0"));
            if (code == 59 && depths) {
                // "Hall 1" with the depth rows: eleven parameter rows, 23 x 11 + 360 high.
                EXPECT_EQ(w.height(), 613);
                w.show();
                QApplication::processEvents();
                EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/psrs910_variation_hall1_depths.png"));
            }
        }
    }
}
