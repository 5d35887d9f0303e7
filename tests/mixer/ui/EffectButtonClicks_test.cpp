// The effect-block button clicks of the main window: the editor each button
// of the Yamaha and Genos panels shows and hides per main output model, the
// messages of settings that are off, and the Genos panel's Alt-click part switch.
#include "../EffectButtonTargetText.h"
#include "mixer/ui/EffectFakes.h"
#include "mixer/ui/EffectButtonClicks.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vlx;
using namespace effectfake;
using K = EffectWindowKind;

namespace {

// Drives the effect-block buttons against fake editors and checks whether a click shows or hides
// an editor, returns a message, or does nothing. The tests start from the settings built here or a
// variant with no song, switch off what a case needs, let makeWindows create the editors for one
// model code, and click. The outcome carries the editor's window or the message, and a cast to
// FakeEditor gives access to the state the click left behind. Target functions, which need no
// windows, are checked through their text form.
EffectButtonSettings loaded()
{
    EffectButtonSettings s;
    s.SongLoaded = true;
    s.UseYamahaMasterEQ = true;
    s.UseYamahaVocalHarmony = true;
    s.MotifDSPsEnabled = true;
    s.KorgDSPsEnabled = true;
    return s;
}

}  // namespace

TEST(EffectButtons, ClicksToggleTheEditorOrSayWhatIsOff)
{
    // Tag picks the button. Each row that expects a message has one needed setting off, so the
    // text shows which setting that button depends on: for code 62, tag 8 asks for the master EQ
    // and tag 1 for automatic sysex.
    struct Case {
        int code;
        int tag;
        bool autoSysex, masterEq, motifEqFx, german;
        const char* message;  // empty: the editor toggles
    } cases[] = {
        {62, 3, true, true, true, false, ""},
        {62, 8, true, false, true, false, "Please enabled \"Master Equalizer\", to gain access to the Master EQ."},
        {62, 8, true, false, true, true, "Bitte aktivieren Sie \"Master Equalizer\" um Zugang zu den Master EQ zu bekommen."},
        {62, 1, false, true, true, false, "Please enabled \"Automatic sysex insert\", to gain access to the DSPs."},
        {62, 1, false, true, true, true,
         "Bitte aktivieren Sie \"Sysex automatisch anpassen\" um Zugang zu den DSPs zu bekommen."},
        {69, 5, true, true, false, false, "Please activate \"Use Master EQ/FX\"."},
        {69, 3, true, true, false, true, "Bitte den Schalter \"Master EQ/FX benutzen\" in den Einstellungen aktivieren."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " tag " + std::to_string(c.tag));
        // Fresh windows for each case: a click toggles, so an editor left open by an earlier row
        // would be hidden instead of shown.
        EffectWindows w;
        makeWindows(w, uint8_t(c.code));
        EffectButtonSettings s = loaded();
        s.AutoSysex = c.autoSysex;
        s.UseYamahaMasterEQ = c.masterEq;
        s.MotifMasterEQFX = c.motifEqFx;
        s.German = c.german;
        const EffectButtonOutcome first = YamahaButtonClick(w, c.code, c.tag, s);
        EXPECT_EQ(first.Message, QString::fromUtf8(c.message));
        if (*c.message) {
            // A refused click returns no window along with its message, so the caller has nothing
            // to show.
            EXPECT_EQ(first.Window, nullptr);
            continue;
        }
        auto* e = dynamic_cast<FakeEditor*>(first.Window);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->Shown);
        // Opening the editor moves its active parameter to 1. The Motif case at the end of this
        // test stays at 0.
        EXPECT_EQ(e->ActiveParameter, 1);
        // The second click hides it again.
        YamahaButtonClick(w, c.code, c.tag, s);
        EXPECT_FALSE(e->Shown);
    }
    {
        SCOPED_TRACE("a Tyros 2's Eq and a click without a song do nothing");
        EffectWindows w;
        makeWindows(w, 31);
        const EffectButtonOutcome eq = YamahaButtonClick(w, 31, 8, loaded());
        EXPECT_TRUE(eq.Message.isEmpty());
        EXPECT_EQ(eq.Window, nullptr);
        EffectButtonSettings none = loaded();
        none.SongLoaded = false;
        // Automatic sysex is off as well, which would give a message if it were looked at first.
        // The empty message shows that the missing song ends the click before that.
        none.AutoSysex = false;
        const EffectButtonOutcome r = YamahaButtonClick(w, 31, 99, none);
        EXPECT_TRUE(r.Message.isEmpty());
        EXPECT_FALSE(editor(w, EffectModelId::Tyros2, K::Reverb)->Shown);
    }
    {
        SCOPED_TRACE("Motif master windows keep their active parameter");
        EffectWindows w;
        makeWindows(w, 51);
        const EffectButtonOutcome r = YamahaButtonClick(w, 51, 3, loaded());
        auto* e = dynamic_cast<FakeEditor*>(r.Window);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->Shown);
        EXPECT_EQ(e->ActiveParameter, 0);
    }
}

TEST(EffectButtons, VocalButtons)
{
    struct Case {
        int code;
        bool effect, autoSysex, vocal, german;
        const char* message;
        // Needed beside the message because the last row has neither: a model without vocal
        // editors gives an empty text and no window.
        bool toggles;
    } cases[] = {
        {74, false, true, true, false, "", true},
        // The Yamaha panel's vocal buttons also serve the Genos.
        {87, true, true, true, false, "", true},
        {80, false, true, false, false, "Please enabled \"Vocal Harmony\", to gain access to the Vocal Harmony.", false},
        {80, true, true, false, true, "Bitte aktivieren Sie \"Vocal Harmony\" um Zugang zum Vocal Effect zu bekommen.", false},
        {62, true, false, true, false, "Please enabled \"Automatic sysex insert\", to gain access to the Vocal Effect.", false},
        {62, false, false, true, true,
         "Bitte aktivieren Sie \"Sysex automatisch anpassen\" um Zugang zum Vocal Harmony zu bekommen.", false},
        // A model without vocal editors: nothing.
        {54, false, true, true, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EffectWindows w;
        makeWindows(w, uint8_t(c.code));
        EffectButtonSettings s = loaded();
        s.AutoSysex = c.autoSysex;
        s.UseYamahaVocalHarmony = c.vocal;
        s.German = c.german;
        // The effect flag selects between the vocal effect and the vocal harmony editor. It also
        // changes the wording of the message, which names the editor that was asked for.
        const EffectButtonOutcome r = YamahaVocalClick(w, c.code, c.effect, s);
        EXPECT_EQ(r.Message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.Window != nullptr, c.toggles);
        // The cast gives null when no window came back, so the kind is compared only for rows that
        // toggle.
        if (auto* e = dynamic_cast<FakeEditor*>(r.Window))
            EXPECT_EQ(e->Kind, c.effect ? K::VocalEffect : K::VocalHarmony);
    }
}

TEST(EffectButtons, GenosPanelWorksWithoutASongAndStopsAtTheModelsLastBlock)
{
    EffectButtonSettings none;  // no song, AutoSysex on
    // The same missing song silences the Yamaha panel's buttons, but a Genos button still opens
    // its editor.
    none.SongLoaded = false;
    none.UseYamahaMasterEQ = true;
    EffectWindows w;
    makeWindows(w, 87);
    const EffectButtonOutcome r = GenosButtonClick(w, 87, GenosButton::Dsp, 16, false, none);
    auto* e = dynamic_cast<FakeEditor*>(r.Window);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Dsp, 16);
    EXPECT_TRUE(e->Shown);
    EXPECT_EQ(describe(GenosButtonTarget(87, GenosButton::Variation)), "Variation");
    EXPECT_EQ(describe(GenosButtonTarget(97, GenosButton::Dsp, 6)), "Insertion/6");
    // Code 97 ends at insertion block 6, so block 7 has no target, while block 16 opened above for
    // code 87. Code 62 has no target for this panel's Reverb.
    EXPECT_EQ(describe(GenosButtonTarget(97, GenosButton::Dsp, 7)), "-");
    EXPECT_EQ(describe(GenosButtonTarget(62, GenosButton::Reverb)), "-");
    // The master EQ setting is still required without a song, so the click returns the message
    // even though the editors exist.
    none.UseYamahaMasterEQ = false;
    EXPECT_EQ(GenosButtonClick(w, 87, GenosButton::MasterEQ, 0, false, none).Message,
              QStringLiteral("Please enabled \"Master Equalizer\", to gain access to the Master EQ."));
}

// An Alt-click uses two fields of the editor: Part, where 127 means off, and BackupMidiIndex,
// which remembers the part to return to.
TEST(EffectButtons, AltClickSwitchesABlockOffAndBack)
{
    EffectWindows w;
    makeWindows(w, 87);
    FakeEditor* dsp = editor(w, EffectModelId::Genos, K::Insertion, 5);
    ASSERT_NE(dsp, nullptr);
    const EffectButtonSettings s = loaded();

    // A block that is Off and never switched off this way goes to channel 1.
    dsp->Part = 127;
    GenosButtonClick(w, 87, GenosButton::Dsp, 5, true, s);
    EXPECT_EQ(dsp->Part, 0);

    // A block on strip 2: off, remembered, back on strip 2.
    dsp->Part = 2;
    // The first click stores 2 in BackupMidiIndex, sets Part to 127 and reports the button as off.
    // The second reads the 2 back into Part and reports it as on.
    const EffectButtonOutcome off = GenosButtonClick(w, 87, GenosButton::Dsp, 5, true, s);
    EXPECT_TRUE(off.ButtonOff);
    EXPECT_EQ(dsp->Part, 127);
    EXPECT_EQ(dsp->BackupMidiIndex, 2);
    EXPECT_FALSE(GenosButtonClick(w, 87, GenosButton::Dsp, 5, true, s).ButtonOff);
    EXPECT_EQ(dsp->Part, 2);
    EXPECT_FALSE(dsp->Shown) << "an Alt-click does not show the editor";

    // The remembered Mic goes back to an insertion block, System only to the variation block.
    struct Case {
        GenosButton button;
        int dspNo, remembered;
        // An empty list means the click must pick no part at all. 200 is refused by the insertion
        // block, as 128 is.
        std::vector<int> picked;
    } cases[] = {{GenosButton::Dsp, 5, 64, {64}},         {GenosButton::Dsp, 5, 128, {}},
                 {GenosButton::Variation, 0, 128, {128}}, {GenosButton::Variation, 0, 64, {}},
                 {GenosButton::Dsp, 5, 200, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        FakeEditor* e = c.button == GenosButton::Dsp ? dsp : editor(w, EffectModelId::Genos, K::Variation);
        // Part has to be off first, or the Alt-click would switch the block off and overwrite the
        // remembered value set on the next line.
        e->Part = 127;
        e->BackupMidiIndex = c.remembered;
        // The insertion editor serves several rows, so picks recorded by earlier clicks have to be
        // cleared before comparing.
        e->Picked.clear();
        GenosButtonClick(w, 87, c.button, c.dspNo, true, s);
        EXPECT_EQ(e->Picked, c.picked);
    }
}

TEST(EffectButtons, TrackEqualizerLabel)
{
    struct Case {
        int code;
        bool yamaha, motif, korg, outputAssign;
        // "off" means the model has a part EQ but its setting is switched off, "-" that the model
        // has none. Code 69 depends on the Motif setting and code 90 on the Korg one, even with
        // the Yamaha setting on. Code 71 opens with all three off.
        const char* want;
    } cases[] = {
        {74, true, false, false, true, "MultiPart"},   {74, false, false, false, true, "off"},
        {87, true, false, false, true, "MultiPart"},   {9, true, false, false, true, "MultiPart"},
        {69, true, true, false, true, "MultiPart"},    {69, true, false, false, true, "off"},
        {26, false, true, false, true, "MultiPart"},
        {90, true, false, true, true, "KorgPartEQ"},   {90, true, false, false, true, "off"},
        {42, false, false, true, true, "KorgPartEQ"},  {63, false, false, true, true, "KorgPartEQ"},
        {71, false, false, false, true, "Integra7PartEQ/1"}, {71, false, false, false, false, "Integra7PartEQ/0"},
        {19, true, true, true, true, "-"},             {0, true, true, true, true, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The target depends on the model code and the output assign alone. The DSP settings are
        // applied by the click, so a target can exist for a click that opens nothing.
        const std::optional<EffectButtonTarget> t = TrackEqualizerTarget(c.code, c.outputAssign);
        EffectButtonSettings s = loaded();
        s.YamahaDSPsEnabled = c.yamaha;
        s.MotifDSPsEnabled = c.motif;
        s.KorgDSPsEnabled = c.korg;
        s.RolandIntegra7OutputAssign = c.outputAssign;
        EffectWindows w;
        makeWindows(w, uint8_t(c.code));
        const EffectButtonOutcome r = TrackEqualizerClick(w, c.code, s);
        // A DSP setting that is off gives no message here, unlike a missing song or automatic
        // sysex, which are checked at the end.
        EXPECT_TRUE(r.Message.isEmpty());
        if (std::string(c.want) == "off") {
            EXPECT_EQ(r.Window, nullptr);
            continue;
        }
        EXPECT_EQ(describe(t), c.want);
        // The window the song open made is the one the label opens (the
        // Integra-7's plain part EQ is not made there).
        const bool made = t && !(c.code == 71 && !c.outputAssign);
        // For code 71 without output assign the target is still named, but the click returns no
        // window because no such editor was made.
        EXPECT_EQ(r.Window != nullptr, made);
    }
    EffectWindows w;
    EffectButtonSettings s = loaded();
    s.SongLoaded = false;
    s.German = true;
    // No editors are made for these last clicks, so the message does not depend on a window being
    // there. Without a song this label asks for one, where the Yamaha buttons stay silent.
    EXPECT_EQ(TrackEqualizerClick(w, 74, s).Message, QStringLiteral("Bitte öffnen Sie ein Midifile."));
    s.SongLoaded = true;
    s.AutoSysex = false;
    s.German = false;
    EXPECT_EQ(TrackEqualizerClick(w, 74, s).Message,
              QStringLiteral("Please enabled \"Automatic sysex insert\", to gain access to the DSPs."));
}
