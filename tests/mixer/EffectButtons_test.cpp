// The effect-block buttons of the main window: which editor each button of
// the Yamaha and Genos panels targets per main output model (the clicks:
// mixer/ui).
#include "EffectButtonTargetText.h"
#include "effects/EffectModels.h"
#include "mixer/EffectButtons.h"
#include "mixer/PatchNameDisplay.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vlx;
using K = EffectWindowKind;

TEST(EffectButtons, YamahaPanelTargetsPerModel)
{
    // Tags: R 99, C 0, 1..7, Eq 8.
    const int tags[] = {99, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        int code;
        std::vector<std::string> want;  // in the order of `tags`
    } cases[] = {
        {31, {"Reverb", "Chorus", "Variation", "Insertion/2", "Insertion/3", "Insertion/4", "Insertion/5", "Insertion/6", "-", "-"}},
        {41, {"Reverb", "Chorus", "Variation", "Insertion/2", "Insertion/3", "Insertion/4", "-", "-", "-", "-"}},
        {62, {"Reverb", "Chorus", "Variation", "Insertion/2", "Insertion/3", "Insertion/4", "Insertion/5", "Insertion/6", "Insertion/7", "MasterEQ"}},
        {80, {"Reverb", "Chorus", "Variation", "Insertion/2", "Insertion/3", "Insertion/4", "-", "-", "-", "MasterEQ"}},
        // Motif XF: 1, 3 and 5 are chorus, master EQ and master effect; C, 2, 4, 6, 7, Eq do nothing.
        {69, {"Reverb", "-", "Chorus", "-", "MasterEQ", "-", "MasterFX", "-", "-", "-"}},
        // Genos and a Korg model have nothing on this panel.
        {87, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {42, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (size_t i = 0; i < std::size(tags); ++i)
            EXPECT_EQ(describe(YamahaButtonTarget(c.code, tags[i])), c.want[i]) << "tag " << tags[i];
    }
}

// The captions of the Yamaha panel's buttons: the Motif models name their
// chorus, master EQ and master effect buttons "C", "Eq" and "Fx"; an arranger
// numbers its DSP buttons.
TEST(EffectButtons, YamahaPanelCaptionsPerModel)
{
    const int tags[] = {99, 1, 3, 5};
    const struct {
        int code;
        std::vector<const char*> want;  // in the order of `tags`
    } cases[] = {
        {26, {"R", "C", "Eq", "Fx"}},
        {51, {"R", "C", "Eq", "Fx"}},
        {69, {"R", "C", "Eq", "Fx"}},
        {62, {"R", "1", "3", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (size_t i = 0; i < std::size(tags); ++i)
            EXPECT_EQ(YamahaButtonCaption(c.code, tags[i]), QLatin1String(c.want[i])) << "tag " << tags[i];
    }
}


// The Genos panel's block buttons: one for each block the model has, each
// opening that block's editor; none for the blocks the PSR-SX900 lacks, and
// none at all for a model of the Yamaha panel or without effect blocks.
TEST(EffectButtons, GenosPanelBlockButtonsPerModel)
{
    const struct {
        int code;
        int lastBlock;  // buttons 1..lastBlock show
    } cases[] = {{87, 16}, {97, 6}, {74, 0}, {42, 0}, {19, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (int n = 0; n <= 17; ++n) {
            const bool shown = n >= 1 && n <= c.lastBlock;
            EXPECT_EQ(GenosDspButtonShown(c.code, n), shown) << n;
            EXPECT_EQ(describe(GenosButtonTarget(c.code, GenosButton::Dsp, n)),
                      shown ? "Insertion/" + std::to_string(n) : std::string("-"))
                << n;
        }
    }
}
