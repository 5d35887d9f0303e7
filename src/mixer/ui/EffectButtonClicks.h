#pragma once
// The main window's effect-block button clicks: the editor of the button's
// target shown or hidden (a missing one is passed over), or what a setting
// that is off answers, and the Genos panel's Alt-click part switch. The
// editors are the effect windows made when a song is opened.
#include "effects/EffectEditorParts.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/EffectButtons.h"

namespace vlx {

struct EffectButtonOutcome {
    QString Message;                // shown instead; nothing else happened
    IEffectWindow* Window = nullptr;  // the editor shown or hidden
    bool ButtonOff = false;         // an Alt-click switched the block off
};

// A block's button is lit by the block's state alone (a type or values of
// its own in the song, as the load sync and the block's editor report it),
// never by its window being shown: after a click it keeps `blockLit`,
// unless the click switched the block's part off.
bool EffectButtonLit(const EffectButtonOutcome& click, bool blockLit);

// Clicks, as the buttons' handlers run them.
EffectButtonOutcome YamahaButtonClick(EffectWindows& windows, int mainCode, int tag, const EffectButtonSettings& s);
EffectButtonOutcome YamahaVocalClick(EffectWindows& windows, int mainCode, bool effect, const EffectButtonSettings& s);
// `alt`: the Alt key was held (the variation and block buttons switch the part).
EffectButtonOutcome GenosButtonClick(EffectWindows& windows, int mainCode, GenosButton button, int block, bool alt,
                                     const EffectButtonSettings& s);
EffectButtonOutcome TrackEqualizerClick(EffectWindows& windows, int mainCode, const EffectButtonSettings& s);

}  // namespace vlx
