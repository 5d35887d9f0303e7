// A strip's sound name in the effect editors: the part menus and labels of
// the main output's model, and the one refresh that reaches every view.
#include "mixer/ui/EffectFakes.h"
#include "mixer/ui/PatchNameEffects.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace effectfake;
using Kind = EffectWindowKind;

// Strip and channel differ here on purpose: strip index 0 keys the menu item and decides whose
// label changes, while channel index 4 appears only in the text, as 4 + 1 = "Ch 5".
TEST(PatchNameEffects, YamahaMenusTakeTheStripItemAndTheChannelNumber)
{
    EffectWindows w;
    makeWindows(w, 87);  // Genos
    FakeEditor* variation = editor(w, EffectModelId::Genos, Kind::Variation);
    FakeEditor* dsp3 = editor(w, EffectModelId::Genos, Kind::Insertion, 3);
    FakeEditor* dsp9 = editor(w, EffectModelId::Genos, Kind::Insertion, 9);
    ASSERT_TRUE(variation && dsp3 && dsp9);
    // Part holds the strip a block plays on. It is compared with the strip passed to the refresh,
    // so of these three editors only dsp3 may get a new label.
    dsp3->Part = 0;     // plays on strip 0
    dsp9->Part = 4;     // another strip
    variation->Part = 128;  // System
    // A label set beforehand shows up a wrong write: if the refresh ignored Part, this text would
    // be replaced by the sound name of strip 0.
    dsp9->PartNumber = QStringLiteral("Ch 5 - Bass");

    PatchNameEffectState st;
    st.MainCode = 87;
    // Strips 0 and 4 exchanged channels: strip 0 plays on channel index 4.
    ShowPartNameInEffects(w, st, 0, MakePatchNameTexts(4, true, QStringLiteral("Live&Grand")));
    // The item of strip 0 (not of strip 4) reads channel 5, the name unchanged.
    for (FakeEditor* e : {variation, dsp3, dsp9}) {
        // The count comes first because operator[] on a map adds an empty entry for a missing key,
        // which would hide that the item was never set.
        ASSERT_EQ(e->Items.count(0), 1u);
        EXPECT_EQ(e->Items[0], QStringLiteral("Ch 5 - Live&Grand"));
        EXPECT_EQ(e->Items.count(4), 0u);
    }
    // The label only where the block plays on the strip.
    EXPECT_EQ(dsp3->PartNumber, QStringLiteral("Ch 5 - Live&Grand"));
    EXPECT_EQ(dsp9->PartNumber, QStringLiteral("Ch 5 - Bass"));
    // Part 128 equals no strip used here, so the menu gets its item but the label stays empty.
    EXPECT_TRUE(variation->PartNumber.isEmpty());

    // A strip without a sound: the bare channel text.
    ShowPartNameInEffects(w, st, 1, MakePatchNameTexts(1, false, QString()));
    // Channel index 1 gives "Ch 2", with no " - " after it when there is no name.
    EXPECT_EQ(dsp3->Items[1], QStringLiteral("Ch 2"));
}

TEST(PatchNameEffects, SettingsAndModelsDecideWhichEditorsChange)
{
    const PatchNameTexts named = MakePatchNameTexts(2, true, QStringLiteral("Organ"));
    {
        SCOPED_TRACE("AutoSysex or Yamaha editing off: no Yamaha editor changes");
        // Each pass turns off exactly one of the two settings: first AutoSysex with Yamaha editing
        // on, then the reverse. Either one alone must keep the menus empty.
        for (bool autoSysex : {false, true}) {
            EffectWindows w;
            makeWindows(w, 62);  // Tyros 4
            PatchNameEffectState st;
            st.MainCode = 62;
            st.AutoSysex = autoSysex;
            st.YamahaDSPsEnabled = !autoSysex;
            ShowPartNameInEffects(w, st, 2, named);
            EXPECT_TRUE(editor(w, EffectModelId::Tyros4, Kind::Variation)->Items.empty());
            EXPECT_TRUE(editor(w, EffectModelId::Tyros4, Kind::Insertion, 2)->Items.empty());
        }
    }
    {
        SCOPED_TRACE("Motif XF: both insertion windows of the strip, whatever the settings");
        EffectWindows w;
        makeWindows(w, 69);
        PatchNameEffectState st;
        st.MainCode = 69;
        st.AutoSysex = false;
        st.YamahaDSPsEnabled = false;
        ShowPartNameInEffects(w, st, 2, named);
        // Strip 2 owns windows 4 and 5. Window 6 is checked as the neighbour just past that pair,
        // so a pairing shifted by one fails.
        EXPECT_EQ(editor(w, EffectModelId::MotifXF, Kind::Insertion, 4)->PartNumber, QStringLiteral("Ch 3 - Organ"));
        EXPECT_EQ(editor(w, EffectModelId::MotifXF, Kind::Insertion, 5)->PartNumber, QStringLiteral("Ch 3 - Organ"));
        EXPECT_TRUE(editor(w, EffectModelId::MotifXF, Kind::Insertion, 6)->PartNumber.isEmpty());
    }
    {
        SCOPED_TRACE("part EQ: only shown and only for the active strip");
        EffectWindows w;
        makeWindows(w, 31);  // Tyros 2
        FakeEditor* eq = editor(w, EffectModelId::Tyros2, Kind::MultiPart);
        ASSERT_NE(eq, nullptr);
        PatchNameEffectState st;
        st.MainCode = 31;
        // The active strip already matches, so being hidden is the only thing left that can keep
        // the label empty in this first call.
        st.ActiveStrip = 2;
        ShowPartNameInEffects(w, st, 2, named);
        EXPECT_TRUE(eq->ChannelLabel.isEmpty()) << "hidden";
        eq->Shown = true;
        // Now the window is shown and only the active strip is wrong. The last call meets both
        // conditions and must write the label.
        st.ActiveStrip = 3;
        ShowPartNameInEffects(w, st, 2, named);
        EXPECT_TRUE(eq->ChannelLabel.isEmpty()) << "not the active strip";
        st.ActiveStrip = 2;
        ShowPartNameInEffects(w, st, 2, named);
        EXPECT_EQ(eq->ChannelLabel, QStringLiteral("Ch 3 - Organ"));
    }
    {
        SCOPED_TRACE("a Korg main output: no editor has a part menu to name");
        EffectWindows w;
        makeWindows(w, 42);
        PatchNameEffectState st;
        st.MainCode = 42;
        // The check is that the call returns for a model without such an editor.
        ShowPartNameInEffects(w, st, 2, named);  // nothing to crash on, nothing named
        SUCCEED();
    }
}

TEST(PatchNameDisplay, OneRefreshReachesEveryView)
{
    EffectWindows w;
    makeWindows(w, 97);  // PSR-SX900
    // All three text views append to one list, so the comparison covers their order as well as
    // their texts.
    QStringList calls;
    PatchNameViews v;
    v.StripHint = [&](int s, const QString& t) { calls << QStringLiteral("hint %1 [%2]").arg(s).arg(t); };
    v.OverviewRow = [&](int s, const QString& t) { calls << QStringLiteral("row %1 [%2]").arg(s).arg(t); };
    v.SoundWindowRow = [&](int s, const QString& t) { calls << QStringLiteral("sounds %1 [%2]").arg(s).arg(t); };
    PatchNameEffectState st;
    st.MainCode = 97;
    int lookups = 0;
    // The name is passed as a callable and counts its calls, which shows whether DisplayPatchName
    // asks for it once for all views or not at all.
    auto name = [&] {
        ++lookups;
        return QStringLiteral("Jazz&Blues");
    };
    v.EffectEditors = [&](int s, const PatchNameTexts& t) { ShowPartNameInEffects(w, st, s, t); };
    DisplayPatchName(9, 9, true, name, v);
    EXPECT_EQ(calls, (QStringList{"hint 9 [Jazz&&Blues]", "row 9 [10 Jazz&&Blues]", "sounds 9 [Jazz&&Blues]"}));
    // The editors get the name with its single "&", while the three text views above get it
    // doubled. Index 9 reads as channel 10 in both.
    EXPECT_EQ(editor(w, EffectModelId::PSRSX900, Kind::Insertion, 1)->Items[9], QStringLiteral("Ch 10 - Jazz&Blues"));
    EXPECT_EQ(lookups, 1);

    // Without a sound no name is looked up; the views are emptied, the row keeps its prefix.
    calls.clear();
    DisplayPatchName(9, 9, false, name, v);
    EXPECT_EQ(calls, (QStringList{"hint 9 []", "row 9 [10 ]", "sounds 9 []"}));
    EXPECT_EQ(lookups, 1);
    // The item set by the first refresh is overwritten with the bare channel text, so no old name
    // stays in the menu.
    EXPECT_EQ(editor(w, EffectModelId::PSRSX900, Kind::Insertion, 1)->Items[9], QStringLiteral("Ch 10"));
}
