// OK of the settings window: the change rule, the checks before anything is
// applied, the reload of a loaded song, the effect options and the panel.
#include "OptionsTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using namespace vlx;
using namespace optionstest;

namespace {

// Returns the raw bytes of the settings store, or an empty array when the file cannot be opened,
// so a store that does not exist and an empty one compare equal. Tests take it before and after OK
// to show that nothing was written.
QByteArray storeText(const Env& e)
{
    QFile f(e.store());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Does what finishing an edit in the model cell of the default row does. ASSERT_GE is fatal for
// this helper alone: when there is no default row it returns without an edit, and the calling test
// carries on with the old model.
void pickMainModel(Env& e, const QString& model)
{
    const int def = e.st.defaultRow();
    ASSERT_GE(def, 0);
    GridModelEditDone(e.st, def, model);
}

}  // namespace

TEST(ApplyOptions, OkWithoutChangesWritesOnlyTheRoutes)
{
    Env e({"A"});
    e.fill();
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_TRUE(e.messages.isEmpty());
    // No other value (no input port: not even the input name).
    QStringList values;
    // Keeps the part of each value line after its last backslash, which leaves name, type and
    // value. A line without a backslash is kept whole, since lastIndexOf then gives -1 and mid
    // starts at 0. Lines containing "%25.=" are left out of the comparison.
    for (const QByteArray& line : storeText(e).split('\n'))
        if (line.contains('=') && !line.contains("%25.=")) values << QString::fromUtf8(line.mid(line.lastIndexOf('\\') + 1));
    // The lists compare in order, so this also fixes the sequence in the store: the instrument
    // line comes before the output line. One value more, such as a setting written with its
    // default, makes the test fail.
    EXPECT_EQ(values, QStringList({"MidiInstrument00=sz:GM Soundset", "MidiOutput00=sz:A"}));
}

// Covers both directions of the rule: a value that differs from the current setting is taken over
// and stored, and one that equals it leaves no entry behind.
TEST(ApplyOptions, ChangeRuleStoresOnlyWhatDiffers)
{
    Env e({"A"});
    e.fill();
    Settings& s = e.ctx->settings;
    e.st.c(QStringLiteral("CB_ShowLyrics")).Checked = false;  // default True
    e.st.c(QStringLiteral("CB_InsertSongname")).Checked = true;
    e.st.c(QStringLiteral("CB_GrabMidiDriver")).Checked = true;  // unchanged
    e.st.c(QStringLiteral("CB_RemoveCountInRadical")).Checked = true;
    // An empty result means the field accepted the text; a result that holds something is the
    // complaint. A negative whole number is accepted here.
    ASSERT_FALSE(VirtualSynthDelayChange(e.st, QStringLiteral("-25")));
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_FALSE(s.ShowLyrics);
    EXPECT_TRUE(s.InsertSongName);
    EXPECT_EQ(s.VirtualSynthDelay, -25);
    EXPECT_TRUE(e.ctx->RemoveCountInRadical);  // for this run only
    EXPECT_TRUE(e.has("ShowLyrics"));
    EXPECT_TRUE(e.has("InsertSongName"));
    // The fallback of 0 differs from the expected -25, so the number can only come from the store
    // and not from a missing entry.
    EXPECT_EQ(s.ReadIntFromUserRegistry(QStringLiteral("VirtualSynthDelay"), 0), -25);
    EXPECT_FALSE(e.has("GrabMidiDriver"));
    EXPECT_FALSE(e.has("RemoveCountInRadical"));

    // A new start replaces the settings in memory, so what is checked from here on has gone
    // through the store. RemoveCountInRadical is false again because OK left no entry for it.
    e.restart({"A"});
    EXPECT_FALSE(e.ctx->settings.ShowLyrics);
    EXPECT_EQ(e.ctx->settings.VirtualSynthDelay, -25);
    EXPECT_FALSE(e.ctx->RemoveCountInRadical);
}

TEST(ApplyOptions, LanguageIsStoredForTheNextStartOnly)
{
    Env e({"A"});
    // Has to be set before the fill: the box shows the language in use at that moment, so German
    // leaves CB_SwitchToEnglish unticked.
    e.ctx->settings.GermanLanguage = true;
    e.fill();
    EXPECT_FALSE(e.st.checked(QStringLiteral("CB_SwitchToEnglish")));
    // The click hands back the hint to show, in the language still running. The hint alone stores
    // nothing; that is left to OK.
    EXPECT_EQ(CheckBoxClick(e.st, QStringLiteral("CB_SwitchToEnglish"), true),
              QString("Der Wechsel zur englischen Sprache erfolgt\rnach einem Neustart vom Velmora."));
    ASSERT_TRUE(e.ok().Applied);
    // The stored language and the running one part here: the store says "en", while GermanLanguage
    // stays true until the program starts again.
    EXPECT_EQ(e.str("Lang"), "en");
    EXPECT_TRUE(e.ctx->settings.GermanLanguage);

    // Ticked while the program runs in English: nothing to store.
    Env en({"A"});
    en.fill();
    EXPECT_TRUE(en.st.checked(QStringLiteral("CB_SwitchToEnglish")));
    ASSERT_TRUE(en.ok().Applied);
    EXPECT_FALSE(en.has("Lang"));
}

TEST(ApplyOptions, InvalidFieldsApplyNothingAndSayWhy)
{
    // One text that is no number and one that is empty. The message quotes the text as typed, so
    // the empty one appears as '' between the quotes.
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"E_SysexsDeltaPosition", "abc", "Distance between sysexs: 'abc' is not a valid integer value"},
        {"E_MotifSysexsDeltaPosition", "", "Distance between sysexs: '' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        Env e({"A", "B"});
        e.fill();
        // Store and routes are copied after the fill and before the first edit, so a later
        // difference can only come from the edits or from OK.
        const QByteArray before = storeText(e);
        const auto routes = e.ctx->MidiRouting;
        // Valid changes are made next to the bad field. If OK wrote settings while it was still
        // checking, these would be applied before the bad field stopped it, and the comparisons
        // below would show it.
        e.st.c(QStringLiteral("CB_ShowLyrics")).Checked = false;
        e.st.c(QStringLiteral("CB_YamahaDSPsEnabled")).Checked = false;
        GridRadioButtonClick(e.st, 1);
        e.st.c(QLatin1String(c.field)).Text = QLatin1String(c.text);
        const OptionsApplyResult r = e.ok();
        EXPECT_FALSE(r.Applied) << c.field;
        // Fatal on purpose: the next line reads the first message, which must not happen on an
        // empty list.
        ASSERT_EQ(e.messages.size(), 1);
        EXPECT_EQ(e.messages[0], QLatin1String(c.message));
        EXPECT_EQ(storeText(e), before);
        EXPECT_TRUE(e.ctx->settings.ShowLyrics);
        EXPECT_TRUE(e.ctx->settings.YamahaDSPsEnabled);
        EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, routes[0].OutputName);
    }
}

// The lyrics offset field says so while a text that is no whole number is
// typed; OK then takes the last value the field read, and checks nothing.
TEST(ApplyOptions, OffsetThatIsNoNumberGivesTheFieldsLastValue)
{
    // A minus sign in the middle, one at the end, a number beyond the 32-bit range (its largest
    // value is 2147483647) and signs without a digit. Each must leave the last good value in
    // force.
    for (const char* text : {"1-2", "25-", "99999999999", "--"}) {
        Env e({"A"});
        e.fill();
        // Entering comes before the changes, as it does when a user types. The 25 that follows is
        // the last text the field can read, and so the value OK has to use.
        VirtualSynthDelayEnter(e.st);
        EXPECT_FALSE(VirtualSynthDelayChange(e.st, QStringLiteral("25")).has_value());
        EXPECT_TRUE(VirtualSynthDelayChange(e.st, QLatin1String(text)).has_value()) << text;
        // The refused text stays in the field and is not put back to 25. The text shown and the
        // value applied therefore differ until OK.
        EXPECT_EQ(e.st.text(QStringLiteral("E_VirtualSynthDelay")), QLatin1String(text));
        const OptionsApplyResult r = e.ok();
        EXPECT_TRUE(r.Applied) << text;
        EXPECT_TRUE(e.messages.isEmpty()) << text;
        EXPECT_EQ(e.ctx->settings.VirtualSynthDelay, 25) << text;
        // With -1 as fallback, reading 25 proves that the value was written, and not merely kept
        // in memory.
        EXPECT_EQ(e.ctx->settings.ReadIntFromUserRegistry(QStringLiteral("VirtualSynthDelay"), -1), 25) << text;
    }
}

// These fields differ from the sysex distance fields, where a bad text stops OK with a message.
// Here OK goes through and the setting keeps its value.
TEST(ApplyOptions, PositionFieldsIgnoreTextsThatAreNoNumber)
{
    Env e({"A"});
    e.fill();
    e.st.c(QStringLiteral("E_XGSystemOnPositionTicks")).Text = QStringLiteral("x12");
    e.st.c(QStringLiteral("E_DSPsFromPositionTicks")).Text = QStringLiteral("0240");
    // A leading zero does not mean octal: "010" must give 10, not 8, just as "0240" above gives
    // 240.
    e.st.c(QStringLiteral("E_MotifGMResetPositionTicks")).Text = QStringLiteral("010");
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_EQ(e.ctx->settings.YamahaXGSxPosition, 20);
    // The unreadable "x12" leaves the position at 20. Nothing differs from the current setting, so
    // the change rule writes no entry.
    EXPECT_FALSE(e.has("YamahaXGSxPosition"));
    EXPECT_EQ(e.ctx->settings.YamahaDSPsFromPosition, 240);
    EXPECT_EQ(e.ctx->settings.MotifGMSxPosition, 10);
    EXPECT_TRUE(e.has("MotifGMSxPosition"));
}

// Three changes that each call for a message are made at once while a song plays. It checks that
// OK reports all of them in a fixed order and takes the song off a single time.
TEST(ApplyOptions, ReloadAsksAndTakesTheSongOff)
{
    Env e({"A"});
    e.ctx->song.MidiFileLoaded = true;
    e.playing = true;
    e.fill();
    // Must follow the fill, which works out the state of the grid anew and sees that a song is
    // playing.
    e.st.GridEnabled = true;  // opened before playback started
    pickMainModel(e, QStringLiteral("Yamaha Tyros 4"));
    e.st.c(QStringLiteral("CB_KorgDSPsEnabled")).Checked = true;
    e.st.c(QStringLiteral("CB_LimexTE200")).Checked = true;
    const OptionsApplyResult r = e.ok();
    ASSERT_TRUE(r.Applied);
    EXPECT_TRUE(r.Reload);
    // The order is main instrument, Korg equalizer, Limex extension. The size check is fatal
    // because the three entries are read next.
    ASSERT_EQ(e.messages.size(), 3);
    EXPECT_EQ(e.messages[0], "You changed the setting of the main instrument.\rPlease reload the midi file!");
    EXPECT_EQ(e.messages[1], "You changed the setting \"Korg track equalizer\".\rPlease reload the midi file!");
    EXPECT_EQ(e.messages[2],
              "You changed the extension \"Limex Tradition Exclusiv 200v3\".\rPlease restart the Velmora XI!");
    EXPECT_FALSE(e.ctx->song.MidiFileLoaded);
    EXPECT_TRUE(e.ctx->InstrumentChanged);
    // Stopped, back to the start, then the windows' part.
    EXPECT_EQ(e.calls.filter(QRegularExpression("stop|resync|discard")),
              QStringList({"stop", "resync 0", "discard"}));
}

TEST(ApplyOptions, GermanReloadMessagesAndNoneWithoutSong)
{
    Env e({"A"});
    e.ctx->settings.GermanLanguage = true;
    e.ctx->song.MidiFileLoaded = true;
    e.fill();
    e.st.c(QStringLiteral("CB_LimexTE200")).Checked = true;
    ASSERT_TRUE(e.ok().Reload);
    ASSERT_EQ(e.messages.size(), 1);
    EXPECT_EQ(e.messages[0], QString::fromUtf8("Sie haben die Erweiterung \"Limex Tradition Exclusiv 200v3\" "
                                               "umgeschaltet.\rBitte den Velmora XI neu starten!"));

    // The same kind of changes without a song: they are applied as usual, but there is nothing to
    // reload, so OK stays silent even about the Limex extension.
    Env none({"A"});
    none.fill();
    none.st.c(QStringLiteral("CB_LimexTE200")).Checked = true;
    pickMainModel(none, QStringLiteral("Yamaha Genos"));
    const OptionsApplyResult r = none.ok();
    EXPECT_FALSE(r.Reload);
    EXPECT_TRUE(none.messages.isEmpty());
    EXPECT_TRUE(none.ctx->settings.LimexTE200);
}

TEST(ApplyOptions, EffectMessagesOnlyWhileNoReloadIsPending)
{
    // Motif effect editing switched on with a song loaded: one message.
    Env e({"A"});
    // The Motif XF is stored and read back by the restart, so it is the main model from the
    // beginning. Picking it in the window instead would bring the model's message, which
    // suppresses the effect message checked here.
    e.storeRoute(0, QStringLiteral("Yamaha Motif XF"), QStringLiteral("A"));
    e.restart({"A"});
    e.ctx->song.MidiFileLoaded = true;
    e.fill();
    CheckBoxClick(e.st, QStringLiteral("CB_MotifDSPsEnabled"), true);
    e.st.c(QStringLiteral("CB_YamahaDSPsEnabled")).Checked = false;
    ASSERT_TRUE(e.ok().Reload);
    EXPECT_EQ(e.messages, QStringList{"You aktivated the support for Motif DSP.\rPlease reload the midi file!"});

    // After the main model's message no second one; switching off shows none.
    Env f({"A"});
    f.ctx->song.MidiFileLoaded = true;
    // Switched off before the fill, so that ticking the box later counts as switching on and would
    // earn a message by itself.
    f.ctx->settings.YamahaDSPsEnabled = false;
    f.fill();
    pickMainModel(f, QStringLiteral("Yamaha Motif XF"));
    f.st.c(QStringLiteral("CB_MotifDSPsEnabled")).Checked = true;
    f.st.c(QStringLiteral("CB_YamahaDSPsEnabled")).Checked = true;
    ASSERT_TRUE(f.ok().Reload);
    // Just the model's message appears, though two effect options were switched on as well. Both
    // are still applied, as the next checks show: the rule holds back messages, not settings.
    EXPECT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.ctx->settings.MotifDSPsEnabled);
    EXPECT_TRUE(f.ctx->settings.YamahaDSPsEnabled);
}

TEST(ApplyOptions, AutoSysexSwitchedOnPerPanel)
{
    // The message depends on the main model: with the same switch, Tyros 4 and Motif-Rack XS ask
    // for a reload, while Genos and Korg Pa800 take the change without a word.
    struct Case {
        const char* model;
        bool message;
    } cases[] = {{"Yamaha Tyros 4", true}, {"Yamaha Motif-Rack XS", true}, {"Yamaha Genos", false}, {"Korg Pa800", false}};
    for (const Case& c : cases) {
        Env e({"A"});
        e.storeRoute(0, QLatin1String(c.model), QStringLiteral("A"));
        // Written to the store and then read by the restart, so the program starts with automatic
        // insertion off and the click below is a real change.
        e.ctx->settings.WriteBoolToUserRegistry(QStringLiteral("AutoSysex"), false);
        e.ctx->settings.WriteBoolToUserRegistry(QStringLiteral("MotifDSPsEnabled"), true);
        e.restart({"A"});
        e.ctx->song.MidiFileLoaded = true;
        e.playing = true;
        e.fill();
        e.st.GridEnabled = true;
        CheckBoxClick(e.st, QStringLiteral("CB_AutoSysex"), true);
        // A second sysex option changes along with the first and must not add a message: the count
        // stays at one or none.
        e.st.c(QStringLiteral("CB_SysexsOnExtraTrack")).Checked = false;
        const OptionsApplyResult r = e.ok();
        EXPECT_EQ(r.Reload, c.message) << c.model;
        EXPECT_EQ(e.messages.size(), c.message ? 1 : 0) << c.model;
        if (c.message)
            EXPECT_TRUE(e.messages[0].endsWith("automatic sysex insert.\rPlease reload the midi file!")) << c.model;
        EXPECT_TRUE(e.ctx->settings.AutoSysex);
        // The panel is arranged anew in all four cases, whether the song is taken off or stays.
        EXPECT_TRUE(e.calls.contains("panel"));
    }
}

// ArrangeEffectPanel takes a model code and the settings and returns the whole arrangement, so no
// window is needed here. The settings object is shared and altered on the way down: moving a block
// changes what the later ones see.
TEST(ApplyOptions, EffectPanelPerModel)
{
    SettingsValues s;  // automatic insertion and Yamaha effect editing on
    const EffectPanelArrangement t4 = ArrangeEffectPanel(62, s);
    EXPECT_EQ(t4.Layout.kind, EffectPanelLayout::YamahaDSPs);
    EXPECT_EQ(t4.Layout.YamahaBitmap, "Panel_Yamaha_240");
    EXPECT_EQ(t4.Layout.YamahaX, 758);
    EXPECT_TRUE(t4.MasterEQButton);
    EXPECT_TRUE(t4.VocalButtons);
    EXPECT_EQ(std::vector<int>({t4.MasterEQX, t4.VocalHarmonyX, t4.VocalEffectX}), std::vector<int>({170, 212, 212}));

    // This model lacks the fifth DSP, so its panel is 42 narrower by its bitmap name (240 - 198).
    // The buttons move left by the same amount: 170 becomes 128 and 212 becomes 170.
    const EffectPanelArrangement s970 = ArrangeEffectPanel(80, s);
    EXPECT_TRUE(s970.Layout.Dsp5Hidden);
    EXPECT_EQ(s970.Layout.YamahaBitmap, "Panel_Yamaha_198");
    EXPECT_EQ(std::vector<int>({s970.MasterEQX, s970.VocalHarmonyX, s970.VocalEffectX}), std::vector<int>({128, 170, 170}));

    // The master EQ button and the vocal buttons are decided separately: this model has the first
    // without the others, and the next one has neither.
    const EffectPanelArrangement t3 = ArrangeEffectPanel(54, s);
    EXPECT_TRUE(t3.MasterEQButton);
    EXPECT_FALSE(t3.VocalButtons);

    const EffectPanelArrangement ty = ArrangeEffectPanel(9, s);
    EXPECT_EQ(ty.Layout.YamahaBitmap, "Panel_Yamaha_156");
    EXPECT_EQ(ty.Layout.YamahaWidth, 156);
    EXPECT_EQ(ty.Layout.YamahaX, 800);
    EXPECT_FALSE(ty.MasterEQButton);
    EXPECT_FALSE(ty.VocalButtons);
    EXPECT_EQ(ty.Dsp1Text, "1");

    // Yamaha editing stays on as well. The code of a Motif model still gives the Motif panel, so
    // the model decides which of the two options counts.
    s.MotifDSPsEnabled = true;
    const EffectPanelArrangement es = ArrangeEffectPanel(26, s);
    EXPECT_EQ(es.Layout.kind, EffectPanelLayout::MotifDSPs);
    EXPECT_EQ(es.Dsp3Hint, "Master EQ");
    EXPECT_TRUE(es.MotifMasterWindowsFollow);

    // Without automatic insertion every model gets no panel; the Korg window
    // is hidden only with automatic insertion and Korg editing on.
    s.AutoSysex = false;
    // Korg editing is on from here to the end. With automatic insertion off it must have no
    // effect, which the checks for code 62 show; the same setting hides the Korg window once
    // insertion is back on.
    s.KorgDSPsEnabled = true;
    const EffectPanelArrangement off = ArrangeEffectPanel(62, s);
    EXPECT_EQ(off.Layout.kind, EffectPanelLayout::Plain);
    EXPECT_FALSE(off.HideKorgPartEQ);
    EXPECT_FALSE(off.HideIntegra7PartEQ);
    s.AutoSysex = true;
    // Code 0 hides both part EQ windows. Each of them is spared for its own model: code 42 keeps
    // the Korg window and code 71 the Integra-7 window.
    EXPECT_TRUE(ArrangeEffectPanel(0, s).HideKorgPartEQ);
    EXPECT_FALSE(ArrangeEffectPanel(42, s).HideKorgPartEQ);
    EXPECT_TRUE(ArrangeEffectPanel(0, s).HideIntegra7PartEQ);
    EXPECT_FALSE(ArrangeEffectPanel(71, s).HideIntegra7PartEQ);
}

// Which shown effect windows the arrangement hides: without a panel every
// window of the models with an effect track and the part EQ windows by their
// rules; with a panel none, but the Motif-Rack ES master windows follow
// MotifMasterEQFX.
TEST(ApplyOptions, EffectWindowsHiddenByTheArrangement)
{
    using M = EffectModelId;
    using K = EffectWindowKind;
    // The code belongs to the main model that arranges the panel, while model and kind name the
    // window asked about. The two may differ: under a Tyros 4 without a panel, a Genos master EQ
    // is hidden but a Tyros 3 master EQ stays.
    struct Case {
        const char* what;
        int code;
        // Read the four switches of a row in this order. The first three go into the settings;
        // masterEqFx is handed to ArrangementHidesWindow and matters when the Motif master windows
        // follow it.
        bool autoSysex, yamaha, motif, masterEqFx;
        M model;
        K kind;
        bool hidden;
    } cases[] = {
        {"Tyros 4 editing off: its chorus", 62, true, false, false, false, M::Tyros4, K::Chorus, true},
        {"Tyros 4 editing off: a Genos insertion", 62, true, false, false, false, M::Genos, K::Insertion, true},
        {"Tyros 4 editing off: a Motif XF insertion", 62, true, false, false, false, M::MotifXF, K::Insertion, true},
        {"Tyros 4 editing off: the Korg part EQ", 62, true, false, false, false, M::KorgPa, K::KorgPartEQ, true},
        {"Tyros 4 editing off: the Integra-7 part EQ", 62, true, false, false, false, M::Integra7, K::Integra7PartEQ, true},
        {"Tyros 4 editing off: its master EQ", 62, true, false, false, false, M::Tyros4, K::MasterEQ, true},
        {"Tyros 4 editing off: a Genos master EQ", 62, true, false, false, false, M::Genos, K::MasterEQ, true},
        {"Tyros 4 editing off: a Tyros 3 master EQ stays", 62, true, false, false, false, M::Tyros3, K::MasterEQ, false},
        {"Tyros 4 editing off: a Tyros 3 chorus", 62, true, false, false, false, M::Tyros3, K::Chorus, true},
        {"no insertion: a PSR-S970 master EQ stays", 80, false, true, false, false, M::PSRS970, K::MasterEQ, false},
        {"no insertion: a PSR-S970 vocal effect", 80, false, true, false, false, M::PSRS970, K::VocalEffect, true},
        {"no insertion: the Korg part EQ stays", 80, false, true, false, false, M::KorgPa, K::KorgPartEQ, false},
        {"Korg Pa800: its part EQ stays", 42, true, true, false, false, M::KorgPa, K::KorgPartEQ, false},
        {"Integra-7: its part EQ stays", 71, true, true, false, false, M::Integra7, K::Integra7PartEQ, false},
        {"Tyros 4 panel: its chorus stays", 62, true, true, false, false, M::Tyros4, K::Chorus, false},
        {"Genos panel: a Tyros 5 reverb stays", 87, true, true, false, false, M::Tyros5, K::Reverb, false},
        {"Motif ES panel without master EQ/FX: master EQ", 26, true, true, true, false, M::MotifES, K::MasterEQ, true},
        {"Motif ES panel without master EQ/FX: master effect", 26, true, true, true, false, M::MotifES, K::MasterEffect, true},
        {"Motif ES panel without master EQ/FX: chorus stays", 26, true, true, true, false, M::MotifES, K::Chorus, false},
        {"Motif ES panel with master EQ/FX: master EQ stays", 26, true, true, true, true, M::MotifES, K::MasterEQ, false},
    };
    for (const Case& c : cases) {
        SettingsValues s;
        s.AutoSysex = c.autoSysex;
        s.YamahaDSPsEnabled = c.yamaha;
        s.MotifDSPsEnabled = c.motif;
        // Fixed for all rows, so the Korg part EQ depends on automatic insertion and the model
        // code alone: hidden for 62 with insertion, shown for 42, and shown for 80 without
        // insertion.
        s.KorgDSPsEnabled = true;
        EXPECT_EQ(ArrangementHidesWindow(ArrangeEffectPanel(c.code, s), c.masterEqFx, c.model, c.kind), c.hidden)
            << c.what;
    }
}

TEST(ApplyOptions, AudioRoutingStoredPerMotifModel)
{
    // The same output name is turned into a number by the main model: 9 for the Motif-Rack ES, but
    // 0 for the Motif XF.
    struct Case {
        const char* model;
        int want;
    } cases[] = {{"Yamaha Motif-Rack ES", 9}, {"Yamaha Motif XF", 0}};
    for (const Case& c : cases) {
        Env e({"A"});
        e.storeRoute(0, QLatin1String(c.model), QStringLiteral("A"));
        // A stored 64 matches neither expected result, so both cases have to overwrite it. An OK
        // that skipped the audio grid would leave 64 and fail.
        e.ctx->settings.WriteIntToUserRegistry(QStringLiteral("MotifAudioRouting03"), 64);
        e.restart({"A"});
        e.fill();
        e.st.MotifAudio[3] = QStringLiteral("Assignable Output 3+4");
        ASSERT_TRUE(e.ok().Applied);
        EXPECT_EQ(e.ctx->settings.MotifAudioRouting[3], c.want) << c.model;
        EXPECT_EQ(e.ctx->settings.ReadIntFromUserRegistry(QStringLiteral("MotifAudioRouting03"), -1), c.want);
    }
    // The Integra-7 grid only for the Integra-7 as main model.
    Env i({"A"});
    i.storeRoute(0, QStringLiteral("Roland Integra-7"), QStringLiteral("A"));
    i.restart({"A"});
    i.fill();
    // Here the name gives 11. The fallback of -1 below tells a stored number from an entry that
    // was not written.
    i.st.Integra7Audio[15] = QStringLiteral("Mono Output 8");
    ASSERT_TRUE(i.ok().Applied);
    EXPECT_EQ(i.ctx->settings.ReadIntFromUserRegistry(QStringLiteral("RolandIntegra7AudioRouting15"), -1), 11);
}

TEST(ApplyOptions, IndexListsOfOtherModelsKeepTheStoredIndex)
{
    Env e({"A"});
    e.ctx->settings.WriteIntToUserRegistry(QStringLiteral("RolandSCDefaultMapIdx"), 3);
    e.ctx->settings.WriteIntToUserRegistry(QStringLiteral("YamahaAutoVocalHarmonyIdx"), 7);
    e.restart({"A"});
    e.fill();  // main model GM: both lists hidden and never filled
    // The lists were not filled, so their positions say nothing about the stored choice. If OK
    // took them over, 3 and 7 would be lost whenever another model is in use.
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_EQ(e.ctx->settings.RolandSCDefaultMapIdx, 3);
    EXPECT_EQ(e.ctx->settings.YamahaAutoVocalHarmonyIdx, 7);

    // Shown lists give the chosen position.
    pickMainModel(e, QStringLiteral("Roland SC-88"));
    EXPECT_EQ(e.st.RolandSCDefaultMapIdx, 2);  // 3 lies outside the two entries
    pickMainModel(e, QStringLiteral("Yamaha Tyros 5"));
    // The list position counts from zero and the setting from one: position 10 is stored as 11.
    e.st.VocalHarmonySlots.Index = 10;
    ASSERT_TRUE(e.ok().Applied);
    // The correction from 3 to 2 was made while the SC-88 was picked. It is applied although the
    // main model at the time of OK is the Tyros 5.
    EXPECT_EQ(e.ctx->settings.RolandSCDefaultMapIdx, 2);
    EXPECT_EQ(e.ctx->settings.YamahaAutoVocalHarmonyIdx, 11);
}

TEST(ApplyOptions, MidiInputChoiceAndStripsRefreshed)
{
    Env e({"A", "B"});
    e.fill();
    // The ids 3 and 5 differ from the positions 0 and 1, so the checks below can tell whether OK
    // stored the device id or the place in the list.
    e.player->MidiInDeviceList = {{3, QStringLiteral("Keys:in"), false, 0, 0}, {5, QStringLiteral("Pad:in"), false, 0, 0}};
    // Cleared after the first fill, so that the second builds the input list from the new devices
    // and not on what the first left.
    e.st.MidiInput = ListState{};
    e.fill();
    EXPECT_EQ(e.st.MidiInput.Items, QStringList({"Keys:in", "Pad:in"}));
    e.st.MidiInput.Index = 1;
    GridCheckBoxClick(e.st, 1, true);
    e.ctx->song.MidiFileLoaded = true;
    // Sends channel 9 to the second route, whose box was just clicked. The list of refreshed
    // strips must then hold this channel and no other.
    e.ctx->RouteIndex[9] = 1;
    QList<std::pair<int, int>> refreshed;
    e.host.RefreshRoutedChannel = [&](int ch, int code) { refreshed.append({ch, code}); };
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_EQ(e.ctx->MidiInputDeviceID, 5);
    EXPECT_EQ(e.ctx->MidiInputIndex, 1);
    EXPECT_EQ(e.str("MidiInputName"), "Pad:in");
    EXPECT_EQ(refreshed, (QList<std::pair<int, int>>{{9, 0}}));
}

namespace {

const QString kModelMessage = "You changed the setting of the main instrument.\rPlease reload the midi file!";
const QString kKorgMessage = "You changed the setting \"Korg track equalizer\".\rPlease reload the midi file!";
const QString kLimexMessage =
    "You changed the extension \"Limex Tradition Exclusiv 200v3\".\rPlease restart the Velmora XI!";

// Settings changes with a song loaded, and the messages OK gives for them.
struct ReloadCase {
    const char* name;
    // Runs after the window has been filled and may alter the settings in force as well as the
    // controls. OK compares the two, so either side can create the difference.
    std::function<void(Env&)> change;
    QStringList messages;  // none: the song stays
};
std::vector<ReloadCase> reloadCases()
{
    // Toggles a box whatever its state, so a case does not depend on the default. The cases must
    // capture it by value: they are called after reloadCases has returned, when a reference to
    // this local would dangle.
    auto flip = [](Env& e, const char* box) { e.st.c(QLatin1String(box)).Checked ^= true; };
    return {
        {"nothing", [](Env&) {}, {}},
        {"model", [](Env& e) { pickMainModel(e, QStringLiteral("Yamaha PSR-SX900")); }, {kModelMessage}},
        {"Korg", [flip](Env& e) { flip(e, "CB_KorgDSPsEnabled"); }, {kKorgMessage}},
        {"Limex", [flip](Env& e) { flip(e, "CB_LimexTE200"); }, {kLimexMessage}},
        {"model, Korg and Limex",
         [flip](Env& e) {
             pickMainModel(e, QStringLiteral("Yamaha PSR-SX900"));
             flip(e, "CB_KorgDSPsEnabled");
             flip(e, "CB_LimexTE200");
         },
         {kModelMessage, kKorgMessage, kLimexMessage}},
        {"lyrics only", [flip](Env& e) { flip(e, "CB_ShowLyrics"); }, {}},
        {"Yamaha DSPs switched on",
         [](Env& e) {
             // The setting is turned off behind the filled window. The ticked box then differs
             // from it, and OK sees the option being switched on.
             e.ctx->settings.YamahaDSPsEnabled = false;
             e.st.c(QStringLiteral("CB_YamahaDSPsEnabled")).Checked = true;
         },
         {"You aktivated the support for DSP.\rPlease reload the midi file!"}},
        {"Motif and Yamaha DSPs switched on: the first only",
         [](Env& e) {
             // Both options are switched on, and the Motif message wins; the one for Yamaha is not
             // shown after it.
             e.ctx->settings.YamahaDSPsEnabled = false;
             e.ctx->settings.MotifDSPsEnabled = false;
             e.st.c(QStringLiteral("CB_YamahaDSPsEnabled")).Checked = true;
             e.st.c(QStringLiteral("CB_MotifDSPsEnabled")).Checked = true;
         },
         {"You aktivated the support for Motif DSP.\rPlease reload the midi file!"}},
        {"model and Yamaha DSPs switched on: no effect message after the model's",
         [](Env& e) {
             pickMainModel(e, QStringLiteral("Yamaha Tyros 5"));
             e.ctx->settings.YamahaDSPsEnabled = false;
             e.st.c(QStringLiteral("CB_YamahaDSPsEnabled")).Checked = true;
         },
         {kModelMessage}},
        {"automatic SysEx switched on for a Tyros",
         [](Env& e) {
             pickMainModel(e, QStringLiteral("Yamaha Tyros 4"));
             // Makes the picked model count as the one that was there before. Without this line
             // the model's message would come first and the one for automatic SysEx would not
             // appear.
             e.st.PrevMainInstrument = QStringLiteral("Yamaha Tyros 4");
             e.ctx->settings.YamahaDSPsEnabled = true;  // on before: only the SysEx switch changes
             e.st.c(QStringLiteral("CB_YamahaDSPsEnabled")).Checked = true;
             e.ctx->settings.AutoSysex = false;
             e.st.c(QStringLiteral("CB_AutoSysex")).Checked = true;
         },
         {"You aktivated the automatic sysex insert.\rPlease reload the midi file!"}},
    };
}

}  // namespace

// Whether OK will take the song off, and with which messages, is known
// before anything is applied, so that unsaved work can be asked about first:
// the forecast changes nothing and agrees with what OK then does.
TEST(ApplyOptions, SongTakenOffIsForeseenWithoutApplying)
{
    for (const ReloadCase& c : reloadCases()) {
        SCOPED_TRACE(c.name);
        Env e({"A"});
        e.ctx->song.MidiFileLoaded = true;
        e.fill();
        e.st.GridEnabled = true;
        c.change(e);
        // Taken after the change, because some cases alter the settings in force themselves. What
        // is compared afterwards is the effect of the forecast alone.
        const QByteArray before = storeText(e);
        const QString model = e.ctx->MidiRouting[0].Instrument;
        // A case with messages is one that takes the song off, so the expected Reload follows from
        // the list and needs no field of its own.
        const bool off = !c.messages.isEmpty();
        // The forecast returns its texts and shows none, which the empty message list after it
        // confirms. OK is called later on the same state and must show exactly these texts.
        EXPECT_EQ(OptionsReloadMessages(e.st, *e.ctx, e.host), c.messages);
        EXPECT_TRUE(e.messages.isEmpty());
        EXPECT_EQ(e.ctx->MidiRouting[0].Instrument, model);
        EXPECT_EQ(storeText(e), before);
        // An unchanged song: no question, the messages come as OK meets them.
        bool asked = false;
        // Records that it was called and would let OK go on. SongChanged is not set in this test,
        // so a call would mean the question is asked without unsaved work.
        e.host.AskAboutChangedSong = [&] { return asked = true; };
        EXPECT_EQ(e.ok().Reload, off);
        EXPECT_EQ(e.messages, c.messages);
        EXPECT_FALSE(asked);
        // No song: nothing to take off.
        e.ctx->song.MidiFileLoaded = false;
        EXPECT_TRUE(OptionsReloadMessages(e.st, *e.ctx, e.host).isEmpty());
    }
}

// A changed song that OK takes off: the messages that say why come first,
// each once, then the question about the unsaved work. Going on (saved or
// discarded) applies everything and takes the song off; Cancel applies
// nothing. A change the song follows asks nothing.
TEST(ApplyOptions, ChangedSongIsToldWhyBeforeTheQuestion)
{
    // A marker that the callback adds to the message list. It puts the question into the same
    // sequence as the messages, so that one comparison checks the order of both.
    const QString question = QStringLiteral("<save, discard or cancel?>");
    // Each case runs once with going on and once with Cancel, on a new Env, so nothing applied in
    // one run reaches the next.
    for (const bool goOn : {true, false})
        for (const ReloadCase& c : reloadCases()) {
            SCOPED_TRACE(std::string(c.name) + (goOn ? ", go on" : ", cancel"));
            Env e({"A"});
            e.ctx->song.MidiFileLoaded = true;
            e.ctx->SongChanged = true;
            e.fill();
            e.st.GridEnabled = true;
            c.change(e);
            e.host.AskAboutChangedSong = [&] {
                e.messages << question;
                return goOn;
            };
            const QByteArray before = storeText(e);
            const QString model = e.ctx->MidiRouting[0].Instrument;
            const OptionsApplyResult r = e.ok();
            // These changes leave the song loaded, so OK must apply them without calling the
            // question, even where the answer would have been Cancel.
            if (c.messages.isEmpty()) {
                EXPECT_TRUE(r.Applied);
                EXPECT_FALSE(r.Reload);
                EXPECT_TRUE(e.messages.isEmpty());
                EXPECT_TRUE(e.ctx->song.MidiFileLoaded);
                continue;
            }
            // The messages are known from the forecast and shown before the question. OK must not
            // show them again while applying, or the list would be longer than this.
            EXPECT_EQ(e.messages, c.messages + QStringList{question});
            // Cancel counts as not applied, as an invalid field does. Applied and Reload therefore
            // agree in these cases, and the song is loaded just when both are false.
            EXPECT_EQ(r.Applied, goOn);
            EXPECT_EQ(r.Reload, goOn);
            EXPECT_EQ(e.ctx->song.MidiFileLoaded, !goOn);
            EXPECT_EQ(e.calls.contains("discard"), goOn);
            if (!goOn) {
                EXPECT_EQ(storeText(e), before);
                EXPECT_EQ(e.ctx->MidiRouting[0].Instrument, model);
                // Cancel must also keep the mark for unsaved work; if it were cleared, the next OK
                // would take the song off without asking.
                EXPECT_TRUE(e.ctx->SongChanged);
            }
        }
}
