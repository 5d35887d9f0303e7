/*
 * Pushes a strip's part text into effect windows in three passes, skipping windows that are absent
 * or lack the part menu interface. The Motif and part EQ passes run whatever AutoSysex says; the
 * last depends on it. Nothing is kept between calls.
 */
#include "mixer/ui/PatchNameEffects.h"

namespace vlx {

namespace {

IEffectPartMenu* partMenu(const EffectWindows& w, EffectModelId model, EffectWindowKind kind, int dsp = 0)
{
    // A null from Find stays null through the cast, so callers test once.
    return dynamic_cast<IEffectPartMenu*>(w.Find(model, kind, dsp));
}

void nameBlock(IEffectPartMenu* m, int strip, const QString& text)
{
    if (!m) return;
    m->SetPartItemText(strip, text);
    // Windows playing on another strip change only their menu item.
    if (m->PartMidiIndex() == strip) m->SetPartNumberText(text);
}

}  // namespace

void ShowPartNameInEffects(const EffectWindows& windows, const PatchNameEffectState& state, int strip,
                           const PatchNameTexts& texts)
{
    // Strip 3 owns Motif insertions 6 and 7; strip 15 ends at 31.
    if (strip < 0 || strip > 15) return;
    const QString& t = texts.PartText;
    const EffectModelDesc* model = EffectModel(state.MainCode);

    // The Motif racks' insertion A and B belong to one part each.
    if (model && model->Motif)
        for (int ab = 0; ab < 2; ++ab)
            if (IEffectPartMenu* m = partMenu(windows, model->Id, EffectWindowKind::Insertion, 2 * strip + ab))
                m->SetPartNumberText(t);

    if (state.ActiveStrip == strip)
        for (const EffectModelDesc& pm : EffectModels()) {
            if (!pm.PartEqFollowsStrip) continue;
            IEffectWindow* w = windows.Find(pm.Id, EffectWindowKind::MultiPart);
            auto* m = dynamic_cast<IEffectPartMenu*>(w);
            // A non-null m implies a non-null w.
            if (m && w->IsShown()) m->SetChannelLabelText(t);
        }

    if (!state.AutoSysex || !state.YamahaDSPsEnabled || !model || model->Switch != EffectFamilySwitch::Yamaha) return;
    nameBlock(partMenu(windows, model->Id, EffectWindowKind::Variation), strip, t);
    for (int dsp = model->InsFirst; dsp <= model->InsLast; ++dsp)
        nameBlock(partMenu(windows, model->Id, EffectWindowKind::Insertion, dsp), strip, t);
}

}  // namespace vlx
