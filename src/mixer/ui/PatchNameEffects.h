#pragma once
// A strip's part text in the main output model's effect editors: the window
// side of the one patch-name refresh (PatchNameViews::EffectEditors).
#include "effects/EffectEditorParts.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/PatchNameDisplay.h"

namespace vlx {

// Writes the strip's part text into the effect editors that exist: the Motif
// XS/XF insertion windows of the strip, the shown part EQ windows of the
// Tyros and PSR-S900 to S950 when the strip is the active one, and (with
// AutoSysex and Yamaha editing on) the part menus of the main Yamaha model's
// variation and insertion windows, with the part label of the windows that
// play on the strip. The menu item is chosen by the strip; the number in the
// text is the strip's channel.
void ShowPartNameInEffects(const EffectWindows& windows, const PatchNameEffectState& state, int strip,
                           const PatchNameTexts& texts);

}  // namespace vlx
