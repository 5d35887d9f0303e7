// The part EQ windows of every model as the settings and the loaders reach them.
#include "effects/ui/PartEqWindow.h"

namespace vlx {

int HideInapplicablePartEqWindows(const EffectWindows& windows, const PartEqGate& gate)
{
    // When the gate does not apply, main stays null, so no model is spared and each shown XG or
    // Motif part EQ window is hidden.
    const EffectModelDesc* main = gate.applies() ? EffectModel(gate.MainCode) : nullptr;
    int hidden = 0;
    for (const EffectModelDesc& m : EffectModels()) {
        const bool partEq = m.Family == EffectHeaderFamily::XG || m.Family == EffectHeaderFamily::Motif;
        if (!partEq || (main && main->Id == m.Id)) continue;
        IEffectWindow* w = windows.Find(m.Id, EffectWindowKind::MultiPart);
        if (!w || !w->IsShown()) continue;
        w->SetShown(false);
        ++hidden;
    }
    return hidden;
}

bool ReloadPartEqWindow(const EffectWindows& windows, const PartEqGate& gate, int channel, const QString& soundName)
{
    if (!gate.applies()) return false;
    const EffectModelDesc* m = EffectModel(gate.MainCode);
    // dynamic_cast gives null both for a window that does not exist and for one without the
    // loaders' view, so one test covers both.
    auto* view = dynamic_cast<IPartEqView*>(windows.Find(m->Id, EffectWindowKind::MultiPart));
    if (!view) return false;
    // The mask keeps the part within 0..15: channel 16 loads part 0.
    view->LoadActivePart(channel & 15, soundName);
    return true;
}

}  // namespace vlx
