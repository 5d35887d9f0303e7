// The settings window's state: filling from the program, the routing grid's
// rules, the model-dependent controls, the dependent check boxes, the
// tone-map and vocal-harmony lists and the lyrics offset field.
#include "OptionsTestUtil.h"

#include "core/Instruments.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace optionstest;

namespace {
bool visible(OptionsState& st, const char* name) { return st.c(QLatin1String(name)).Visible; }
bool enabled(OptionsState& st, const char* name) { return st.c(QLatin1String(name)).Enabled; }
}  // namespace

TEST(OptionsFill, RoutesIntoGridRows)
{
    Env e({"A", "B", "C"});
    e.storeRoute(0, QStringLiteral("Limex HQ200"), QStringLiteral("B"));
    e.storeRoute(1, QStringLiteral("Yamaha Genos"), QStringLiteral("B"));  // same port: the first route's model shows
    e.storeRoute(2, QStringLiteral("Korg Pa800"), QStringLiteral("C"));
    e.storeRoute(3, QStringLiteral("Yamaha Tyros 4"), QStringLiteral("absent"));
    e.ctx->settings.WriteBoolToUserRegistry(QStringLiteral("MultiMidi"), true);
    e.restart({"A", "B", "C"});
    e.fill();
    ASSERT_EQ(e.st.Rows.size(), 3u);
    EXPECT_FALSE(e.st.Rows[0].Used);
    EXPECT_EQ(e.st.Rows[0].Model, "-");
    EXPECT_TRUE(e.st.Rows[1].Default);
    EXPECT_EQ(e.st.Rows[1].Model, "Limex HQ200");
    EXPECT_TRUE(e.st.Rows[2].Used);
    EXPECT_FALSE(e.st.Rows[2].Default);
    EXPECT_EQ(e.st.Rows[2].Model, "Korg Pa800");
    EXPECT_EQ(e.st.MidiOutput.current(), "B");
    EXPECT_EQ(e.st.Instrument.current(), "Limex HQ200");
    EXPECT_EQ(e.st.PrevMainInstrument, "Limex HQ200");
    EXPECT_EQ(e.st.Instrument.Items.size(), 106);
    EXPECT_TRUE(visible(e.st, "CB_LimexTE200"));
    EXPECT_TRUE(e.st.checked(QStringLiteral("CB_MultiMidi")));
    EXPECT_TRUE(visible(e.st, "TI_MidiRouting"));
    EXPECT_FALSE(e.st.MidiInput.Enabled);
    EXPECT_EQ(e.st.MidiInput.Items, QStringList{"no MIDI in port"});
}

TEST(OptionsFill, OneOutputDeviceHasNoExtendedRouting)
{
    Env e({"A"});
    e.ctx->settings.MultiMidi = true;
    e.fill();
    EXPECT_FALSE(enabled(e.st, "CB_MultiMidi"));
    EXPECT_FALSE(e.st.checked(QStringLiteral("CB_MultiMidi")));
    EXPECT_FALSE(visible(e.st, "TI_MidiRouting"));
}

TEST(OptionsFill, FieldsTabsAndTexts)
{
    Env e({"A"});
    Settings& s = e.ctx->settings;
    s.YamahaXGSxPosition = 5;
    s.YamahaDSPsFromPosition = 1234;
    s.RolandIntegra7AudioRouting[0] = 12;
    s.RolandIntegra7AudioRouting[1] = 4;
    s.MotifAudioRouting[2] = 9;
    s.RemoveCountIn = false;
    e.fill();
    EXPECT_EQ(e.st.text(QStringLiteral("E_XGSystemOnPositionTicks")), "005");
    EXPECT_EQ(e.st.text(QStringLiteral("E_DSPsFromPositionTicks")), "1234");
    EXPECT_EQ(e.st.text(QStringLiteral("E_DSPsFromPositionMeasure")), "001");
    EXPECT_EQ(e.st.text(QStringLiteral("E_DSPsFromPositionBeat")), "1");
    EXPECT_EQ(e.st.MotifAudio[2], "Output L+R");  // not a Motif as main model
    EXPECT_FALSE(enabled(e.st, "CB_RemoveCountInRadical"));
    // Without a model of their group every effect tab is hidden.
    for (const char* tab : {"TI_YamahaDSPs", "TI_MotifDSPs", "TI_MotifAudioRouting", "TI_Integra7AudioRouting"})
        EXPECT_FALSE(visible(e.st, tab)) << tab;

    e.storeRoute(0, QStringLiteral("Roland Integra-7"), QStringLiteral("A"));
    e.restart({"A"});
    e.ctx->settings.RolandIntegra7AudioRouting[0] = 12;
    e.ctx->settings.RolandIntegra7AudioRouting[1] = 4;
    e.fill();
    EXPECT_EQ(e.st.Integra7Audio[0], "Output L+ R");
    EXPECT_EQ(e.st.Integra7Audio[1], "Mono Output 1");
    EXPECT_TRUE(visible(e.st, "TI_Integra7AudioRouting"));

    for (const auto& [model, text] : {std::pair{"Yamaha Motif-Rack ES", "Assignable Output 3+4"},
                                      std::pair{"Yamaha Motif XF", "Output L+R"}}) {
        e.storeRoute(0, QLatin1String(model), QStringLiteral("A"));
        e.restart({"A"});
        e.ctx->settings.MotifAudioRouting[2] = 9;
        e.fill();
        EXPECT_EQ(e.st.MotifAudio[2], QLatin1String(text)) << model;
        EXPECT_TRUE(visible(e.st, "TI_MotifDSPs"));
        EXPECT_FALSE(visible(e.st, "TI_MotifAudioRouting"));  // Motif effect editing is off
    }
}

TEST(OptionsFill, VocalHarmonySlotsAndToneMap)
{
    Env e({"A"});
    e.ctx->settings.WriteStrToUserRegistrySubdir(QStringLiteral("Yamaha PSR-S970"),
                                                 QStringLiteral("VocalHarmonyUserData07"),
                                                 QStringLiteral("Choir:VH=00 11 22"));
    e.ctx->settings.WriteStrToUserRegistrySubdir(QStringLiteral("Yamaha PSR-S970"),
                                                 QStringLiteral("VocalHarmonyUserData08"), QStringLiteral("Plain"));
    e.storeRoute(0, QStringLiteral("Yamaha PSR-S970"), QStringLiteral("A"));
    e.ctx->settings.WriteIntToUserRegistry(QStringLiteral("YamahaAutoVocalHarmonyIdx"), 7);
    e.restart({"A"});
    e.fill();
    ASSERT_EQ(e.st.VocalHarmonySlots.Items.size(), 33);
    EXPECT_EQ(e.st.VocalHarmonySlots.Items[6], "7 Choir");
    EXPECT_EQ(e.st.VocalHarmonySlots.Items[7], "8 Plain");
    EXPECT_EQ(e.st.VocalHarmonySlots.Items[8], "9 VocalHarm.User 9");
    EXPECT_EQ(e.st.VocalHarmonySlots.current(), "7 Choir");
    EXPECT_EQ(e.st.VocalHarmonyNames[0][6], "7 VocalHarm.User 7");  // the Genos has none stored
    EXPECT_TRUE(e.st.VocalHarmonySlots.Visible);
    EXPECT_TRUE(visible(e.st, "CB_YamahaMasterEQ"));

    e.storeRoute(0, QStringLiteral("Roland SC-VA (VSTi)"), QStringLiteral("A"));
    e.restart({"A"});
    e.fill();
    EXPECT_EQ(e.st.RolandSCDefaultMapIdx, 4);
    EXPECT_EQ(e.st.RolandSCDefaultMapIdxList.current(), "SC-8820");
    EXPECT_TRUE(e.st.RolandSCDefaultMapIdxList.Visible);
    EXPECT_FALSE(e.st.RolandSCDefaultMapIdxList.Enabled);
    EXPECT_FALSE(e.st.VocalHarmonySlots.Visible);
}

TEST(OptionsGrid, CheckBoxesRadioButtonsAndMainOutputLists)
{
    Env e({"A", "B", "C"});
    e.fill();  // route 0 on A with the GM set
    GridCheckBoxClick(e.st, 2, true);
    EXPECT_EQ(e.st.Rows[2].Model, "GM Soundset");  // "-" becomes the GM set
    GridModelEditDone(e.st, 2, QStringLiteral("Yamaha Tyros 4"));
    // Clearing the default row: the first ticked row becomes the default.
    GridCheckBoxClick(e.st, 0, false);
    EXPECT_EQ(e.st.Rows[0].Model, "-");
    EXPECT_FALSE(e.st.Rows[0].Default);
    EXPECT_TRUE(e.st.Rows[2].Default);
    EXPECT_EQ(e.st.MidiOutput.current(), "C");
    EXPECT_EQ(e.st.Instrument.current(), "Yamaha Tyros 4");
    // Clearing the only ticked row leaves no default.
    GridCheckBoxClick(e.st, 2, false);
    EXPECT_EQ(e.st.defaultRow(), -1);
    EXPECT_EQ(e.st.Rows[2].Model, "-");
    // A radio button ticks its row.
    GridRadioButtonClick(e.st, 1);
    EXPECT_TRUE(e.st.Rows[1].Used);
    EXPECT_EQ(e.st.Rows[1].Model, "GM Soundset");
    EXPECT_EQ(e.st.MidiOutput.current(), "B");
    // Another port in CB_MidiOutput moves the default with CB_Instrument's model.
    InstrumentChange(e.st, int(e.st.Instrument.Items.indexOf("Yamaha Genos")));
    EXPECT_EQ(e.st.Rows[1].Model, "Yamaha Genos");
    MidiOutputChange(e.st, int(e.st.MidiOutput.Items.indexOf("A")));
    EXPECT_FALSE(e.st.Rows[1].Used);
    EXPECT_EQ(e.st.Rows[1].Model, "-");
    EXPECT_TRUE(e.st.Rows[0].Default);
    EXPECT_TRUE(e.st.Rows[0].Used);
    EXPECT_EQ(e.st.Rows[0].Model, "Yamaha Genos");
    // The model column of a clear row cannot be edited.
    GridModelEditDone(e.st, 2, QStringLiteral("Korg Pa800"));
    EXPECT_EQ(e.st.Rows[2].Model, "-");
}

TEST(OptionsGrid, ModelRulesShowTheModelsControls)
{
    Env e({"A"});
    e.fill();
    auto choose = [&](const char* m) { InstrumentChange(e.st, int(e.st.Instrument.Items.indexOf(QLatin1String(m)))); };
    choose("Yamaha Tyros");
    EXPECT_TRUE(visible(e.st, "TI_YamahaDSPs"));
    EXPECT_FALSE(visible(e.st, "CB_YamahaMasterEQ"));
    EXPECT_FALSE(visible(e.st, "CB_YamahaVocalHarmony"));
    EXPECT_EQ(e.st.Rows[0].Model, "Yamaha Tyros");  // the main port's row follows
    choose("Yamaha Motif-Rack ES");
    EXPECT_TRUE(visible(e.st, "TI_MotifDSPs"));
    EXPECT_FALSE(visible(e.st, "CB_MotifAutoMasterEQ"));
    EXPECT_FALSE(visible(e.st, "TI_YamahaDSPs"));
    choose("Yamaha Motif-Rack XS");
    EXPECT_TRUE(visible(e.st, "CB_MotifAutoMasterEQ"));
    choose("Korg Pa800");
    EXPECT_TRUE(visible(e.st, "CB_KorgDSPsEnabled"));
    EXPECT_FALSE(visible(e.st, "CB_MotifAutoMasterEQ"));
    choose("Roland Integra-7");
    EXPECT_TRUE(visible(e.st, "TI_Integra7AudioRouting"));
    EXPECT_EQ(e.st.Integra7Audio[5], "Stereo Output A");

    // Automatic insertion off hides the effect tabs and the Korg box.
    choose("Yamaha Tyros 5");
    e.st.c(QStringLiteral("CB_SysexsOnExtraTrack")).Checked = true;
    CheckBoxClick(e.st, QStringLiteral("CB_AutoSysex"), false);
    EXPECT_FALSE(visible(e.st, "TI_YamahaDSPs"));
    EXPECT_FALSE(e.st.checked(QStringLiteral("CB_SysexsOnExtraTrack")));
    EXPECT_FALSE(enabled(e.st, "CB_SysexsOnExtraTrack"));
    EXPECT_TRUE(visible(e.st, "CB_YamahaVocalHarmony"));  // not a rule of the box

    // Tone map: a position beyond the list becomes its last, 0 the last too.
    e.st.RolandSCDefaultMapIdx = 4;
    choose("Roland SC-88");
    EXPECT_EQ(e.st.RolandSCDefaultMapIdx, 2);
    EXPECT_EQ(e.st.RolandSCDefaultMapIdxList.current(), "SC-88");
    e.st.RolandSCDefaultMapIdx = 0;
    choose("Roland SC-8850");
    EXPECT_EQ(e.st.RolandSCDefaultMapIdx, 4);
    EXPECT_EQ(e.st.RolandSCDefaultMapIdxList.current(), "SC-8850");
    RolandSCDefaultMapIdxChange(e.st, 0);
    EXPECT_EQ(e.st.RolandSCDefaultMapIdx, 1);
}

TEST(OptionsGrid, KorgTrackEqBoxByTheChosenModel)
{
    // Choosing a model in the window, in the main-output list or in the
    // grid, shows the box for seven Korg models; the filling shows it for
    // every Korg Pa model of the main output.
    struct Case {
        const char* model;
        bool shownOnChoice;
        bool shownOnFill;
    } cases[] = {
        {"Korg MP10 Pro", true, true},         {"Korg Pa2Xpro", true, true},
        {"Korg Pa3X Musikant", true, true},    {"Korg Pa4X Musikant", true, true},
        {"Korg Pa5X Musikant", true, true},    {"Korg Pa500 Musikant", true, true},
        {"Korg Pa800", true, true},            {"Korg Pa700", false, true},
        {"Korg Pa900 (Musikant)", false, true}, {"Korg Pa1000 (Musikant)", false, true},
        {"Korg Pa1Xpro", false, false},        {"Yamaha Genos", false, false},
    };
    for (const Case& c : cases) {
        const QString m = QLatin1String(c.model);
        Env e({"A", "B"});
        e.fill();
        InstrumentChange(e.st, int(e.st.Instrument.Items.indexOf(m)));
        EXPECT_EQ(visible(e.st, "CB_KorgDSPsEnabled"), c.shownOnChoice) << c.model << " chosen";
        // The grid's model column of the default row.
        GridModelEditDone(e.st, 0, QStringLiteral("GM Soundset"));
        GridModelEditDone(e.st, 0, m);
        EXPECT_EQ(visible(e.st, "CB_KorgDSPsEnabled"), c.shownOnChoice) << c.model << " in the grid";

        e.storeRoute(0, m, QStringLiteral("A"));
        e.restart({"A", "B"});
        e.fill();
        EXPECT_EQ(visible(e.st, "CB_KorgDSPsEnabled"), c.shownOnFill) << c.model << " filled";
    }
}

TEST(OptionsGrid, EveryModelNameHasOneGroupAnswer)
{
    // The rules key on the model list's codes; each name answers as its code does.
    for (const TInstrument& m : InstrumentArray) {
        const int code = ModelCodeOf(QLatin1String(m.Name));
        EXPECT_EQ(code, m.Value) << m.Name;
        EXPECT_EQ(InModelGroup(ModelGroup::SoundCanvas, code), QLatin1String(m.Name).startsWith(QLatin1String("Roland SC-"))) << m.Name;
    }
    EXPECT_TRUE(InModelGroup(ModelGroup::SoundCanvas, ModelCodeOf(QStringLiteral("Roland SC-VA"))));
}

TEST(OptionsBoxes, DependentBoxes)
{
    Env e({"A"});
    e.fill();
    OptionsState& st = e.st;
    st.c(QStringLiteral("CB_RemoveCountInRadical")).Checked = true;
    CheckBoxClick(st, QStringLiteral("CB_RemoveCountIn"), false);
    EXPECT_FALSE(st.checked(QStringLiteral("CB_RemoveCountInRadical")));
    EXPECT_FALSE(enabled(st, "CB_RemoveCountInRadical"));

    CheckBoxClick(st, QStringLiteral("CB_ShowLyrics"), false);
    for (const char* n : {"CB_ShowXFChords", "CB_UseGermanChords", "CB_LyricsExtraWindow", "E_VirtualSynthDelay"})
        EXPECT_FALSE(enabled(st, n)) << n;

    st.c(QStringLiteral("CB_YamahaMasterEQ")).Checked = true;
    CheckBoxClick(st, QStringLiteral("CB_YamahaDSPsEnabled"), true);
    EXPECT_TRUE(enabled(st, "CB_YamahaAutoMasterEQ"));
    CheckBoxClick(st, QStringLiteral("CB_YamahaDSPsEnabled"), false);
    EXPECT_FALSE(enabled(st, "E_SysexsDeltaPosition"));
    EXPECT_FALSE(enabled(st, "CB_YamahaAutoMasterEQ"));

    CheckBoxClick(st, QStringLiteral("CB_YamahaAutoVocalHarmony"), true);
    CheckBoxClick(st, QStringLiteral("CB_YamahaVocalHarmony"), true);
    EXPECT_TRUE(st.VocalHarmonySlots.Enabled);
    CheckBoxClick(st, QStringLiteral("CB_YamahaAutoVocalHarmony"), false);
    EXPECT_FALSE(st.VocalHarmonySlots.Enabled);

    CheckBoxClick(st, QStringLiteral("CB_RolandSCDefaultMap"), true);
    EXPECT_TRUE(st.RolandSCDefaultMap);
    EXPECT_TRUE(st.RolandSCDefaultMapIdxList.Enabled);

    CheckBoxClick(st, QStringLiteral("CB_MotifDSPsEnabled"), true);
    EXPECT_TRUE(visible(st, "TI_MotifAudioRouting"));
    CheckBoxClick(st, QStringLiteral("CB_MotifAutoRouting"), false);
    EXPECT_FALSE(enabled(st, "ASG_MotifAudioRouting"));
    EXPECT_EQ(CheckBoxClick(st, QStringLiteral("CB_SwitchToEnglish"), false),
              QString("Please restart the Velmora to switch to german language."));
}

TEST(OptionsBoxes, LyricsOffsetField)
{
    OptionsState st;
    st.c(QStringLiteral("E_VirtualSynthDelay")).Text = QStringLiteral("40");
    st.VirtualSynthDelay = 40;
    VirtualSynthDelayEnter(st);
    struct Case {
        const char* typed;
        const char* shown;
        int value;
        bool error;
    } cases[] = {
        {"12", "12", 12, false},  {"12a", "40", 12, false}, {"", "", 0, false},
        {"-", "-", 0, false},     {"-25", "-25", -25, false}, {"2-5", "2-5", -25, true},
        {"3000000000", "3000000000", -25, true},
    };
    for (const Case& c : cases) {
        const auto err = VirtualSynthDelayChange(st, QLatin1String(c.typed));
        EXPECT_EQ(err.has_value(), c.error) << c.typed;
        EXPECT_EQ(st.text(QStringLiteral("E_VirtualSynthDelay")), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(st.VirtualSynthDelay, c.value) << c.typed;
    }
    // An empty text or a lone minus sign makes "0" the text on entry.
    EXPECT_EQ(st.VirtualSynthDelayOnEntry, "0");
}

// The window is filled again on every opening while the outputs change under
// it (VST instruments loaded after the first filling, a port gone with its
// JACK server): the output list holds the outputs of now and shows the one
// route 0 uses.
TEST(OptionsFill, OutputListFollowsTheOutputsOfNow)
{
    Env e({"A", "B"});
    e.fill();
    EXPECT_EQ(e.st.MidiOutput.Items, (QStringList{"A", "B"}));
    EXPECT_EQ(e.st.MidiOutput.current(), "A");

    const QString kars = Env::kars();
    e.loadKars(kars);
    ASSERT_EQ(e.ctx->MidiRouting[0].OutputName, kars);
    e.fill();
    EXPECT_EQ(e.st.MidiOutput.Items, (QStringList{"A", "B", kars}));
    EXPECT_EQ(e.st.MidiOutput.current(), kars);
    ASSERT_EQ(e.st.Rows.size(), 3u);
    EXPECT_TRUE(e.st.Rows[2].Default);

    // Route 0's port gone from the list: nothing is shown as the main output.
    e.player->MidiOutDeviceList.pop_back();
    e.fill();
    EXPECT_EQ(e.st.MidiOutput.Items, (QStringList{"A", "B"}));
    EXPECT_EQ(e.st.MidiOutput.current(), QString());
}
