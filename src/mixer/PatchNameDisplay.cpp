#include "mixer/PatchNameDisplay.h"

namespace vlx {

QString DoubleFirstAmpersand(QString name)
{
    const qsizetype amp = name.indexOf(QLatin1Char('&'));
    if (amp >= 0) name.insert(amp, QLatin1Char('&'));
    return name;
}

QString SingleFirstAmpersand(QString displayName)
{
    // The first "&" of the display name is the doubled one.
    const qsizetype amp = displayName.indexOf(QLatin1String("&&"));
    if (amp >= 0) displayName.remove(amp, 1);
    return displayName;
}

PatchNameTexts MakePatchNameTexts(int channel, bool hasSound, const QString& name)
{
    PatchNameTexts t;
    const int n = (channel & 15) + 1;
    t.HasSound = hasSound;
    t.ChannelText = QStringLiteral("Ch ") + QString::number(n);
    t.Prefix = QStringLiteral("%1 ").arg(n, 2, 10, QLatin1Char('0'));
    if (hasSound) {
        t.Name = name;
        t.PartText = t.ChannelText + QStringLiteral(" - ") + name;
        t.DisplayName = DoubleFirstAmpersand(name);
    } else {
        t.PartText = t.ChannelText;
    }
    return t;
}

namespace {

IEffectPartMenu* partMenu(const EffectWindows& w, EffectModelId model, EffectWindowKind kind, int dsp = 0)
{
    return dynamic_cast<IEffectPartMenu*>(w.Find(model, kind, dsp));
}

void nameBlock(IEffectPartMenu* m, int strip, const QString& text)
{
    if (!m) return;
    m->SetPartItemText(strip, text);
    if (m->PartMidiIndex() == strip) m->SetPartNumberText(text);
}

}  // namespace

void ShowPartNameInEffects(const EffectWindows& windows, const PatchNameEffectState& state, int strip,
                           const PatchNameTexts& texts)
{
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
            if (m && w->IsShown()) m->SetChannelLabelText(t);
        }

    if (!state.AutoSysex || !state.YamahaDSPsEnabled || !model || model->Switch != EffectFamilySwitch::Yamaha) return;
    nameBlock(partMenu(windows, model->Id, EffectWindowKind::Variation), strip, t);
    for (int dsp = model->InsFirst; dsp <= model->InsLast; ++dsp)
        nameBlock(partMenu(windows, model->Id, EffectWindowKind::Insertion, dsp), strip, t);
}

void DisplayPatchName(int strip, int channel, bool hasSound, const std::function<QString()>& name,
                      const EffectWindows* windows, const PatchNameEffectState& state, const PatchNameViews& views)
{
    if (strip < 0 || strip > 15) return;
    const PatchNameTexts t = MakePatchNameTexts(channel, hasSound, hasSound && name ? name() : QString());
    if (windows) ShowPartNameInEffects(*windows, state, strip, t);
    if (views.StripHint) views.StripHint(strip, t.DisplayName);
    if (views.OverviewRow) views.OverviewRow(strip, t.Prefix + t.DisplayName);
    if (views.SoundWindowRow) views.SoundWindowRow(strip, t.DisplayName);
}

}  // namespace vlx
