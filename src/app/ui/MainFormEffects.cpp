#include "app/ui/MainForm.h"

#include "app/Startup.h"
#include "app/ui/EffectPanel.h"
#include "core/Lang.h"
#include "playback/ui/TransportControls.h"
#include "platform/midi/MidiPort.h"
#include "playback/ui/AudioExportForm.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/VstiForm.h"
#include "playback/ui/LyricsView.h"
#include "app/FormPlaces.h"
#include "effects/EffectWindowSetup.h"
#include "mixer/EffectButtons.h"
#include "mixer/StripSelect.h"
#include "mixer/ChannelRedirect.h"
#include "mixer/ui/MixerPanel.h"

#include <QLabel>
#include <QProgressBar>

namespace vlx {

void TMainForm::RedirectStripChannel(uint8_t channel, uint8_t target)
{
    if (!ctx.Player)
        return;
    PlayerRedirectOutput out(*ctx.Player, ctx.live);
    RedirectContext c{ctx.doc, ctx.mixer, out, {}};
    c.settings.German = ctx.german();
    c.settings.AutoSysex = ctx.settings.AutoSysex;
    c.settings.YamahaDSPsEnabled = ctx.settings.YamahaDSPsEnabled;
    c.settings.KorgDSPsEnabled = ctx.settings.KorgDSPsEnabled;
    c.settings.MainCode = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
    c.settings.MotifDSPsEnabled = ctx.settings.MotifDSPsEnabled;
    c.KorgPartEQ = &ctx.sysexBindings.KorgPaXXXPartEQ;
    c.effects = &ctx.effects;
    c.windows = &ctx.effectWindows;
    c.StripName = [this](int strip) { return StripSoundName(ctx.mixerContext, strip); };
    const RedirectResult r = RedirectMidiChannel(c, channel, target,
                                                 {[this](const QString& q) { return Prompts.AskYesNo(q); },
                                                  [this](const QString& m) { Prompts.ShowMessage(m); }});
    if (Effects && r.Outcome == RedirectOutcome::Exchanged)
        Effects->ShowMovedBlocks(r.Effects, r.Source);
}

namespace {
// The settings the effect-window set-up and the "Equalizer" label read.
EffectSetupOptions effectSetupOptions(const AppContext& ctx)
{
    EffectSetupOptions o;
    o.MainCode = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
    o.AutoSysex = ctx.settings.AutoSysex;
    o.YamahaDSPsEnabled = ctx.settings.YamahaDSPsEnabled;
    o.MotifDSPsEnabled = ctx.settings.MotifDSPsEnabled;
    o.KorgDSPsEnabled = ctx.settings.KorgDSPsEnabled;
    o.YamahaMasterEQ = ctx.settings.YamahaMasterEQ;
    o.YamahaVocalHarmony = ctx.settings.YamahaVocalHarmony;
    o.German = ctx.german();
    return o;
}
}  // namespace

void TMainForm::SetUpEffectWindows()
{
    // The model's effect editors come with their own windows; until a window
    // family exists the factory answers none and only the settings the
    // effect-track builders read are copied.
    static NoEffectEditors none;
    IEffectWindowFactory& factory = EffectWindowFactory ? *EffectWindowFactory : none;
    const EffectSetupOptions o = effectSetupOptions(ctx);
    L_TrackEqualizer->hide();
    EffectSetupProgress bar;
    bar.Start = [this](int maximum) {
        ProgressBar->setRange(0, maximum);
        ProgressBar->setValue(0);
        ProgressBar->show();
        ProgressBar->repaint();
    };
    // Repainted in place: no other command may run in the middle of an open.
    bar.Step = [this](int position, EffectBarRefresh) {
        ProgressBar->setValue(position);
        ProgressBar->repaint();
    };
    // The insertion windows open where the user left them.
    const EffectWindowPlace place = [this](const EffectModelDesc& m, int dsp) {
        const auto [subkey, stem] = EffectInsertionPlaceName(m.Id, dsp);
        if (stem.isEmpty())
            return std::pair<int, int>{kNeverStored, kNeverStored};
        const FormPlace& p = ctx.settings.formPlace(stem, subkey);
        return std::pair<int, int>{p.Left, p.Top};
    };
    const EffectSetupResult r = CreateModelEffectForms(ctx.effectWindows, factory, o, ctx.effectFlags, place, bar);
    if (!r.ShowEqualizerLabel)
        return;
    // Until the model's part EQ editor exists the label stays greyed, with a hint.
    const std::optional<EffectButtonTarget> eq =
        TrackEqualizerTarget(o.MainCode, ctx.settings.RolandIntegra7OutputAssign);
    const bool available = eq && ctx.effectWindows.Find(eq->Model, eq->Kind, eq->Dsp);
    L_TrackEqualizer->setEnabled(available);
    L_TrackEqualizer->setToolTip(available ? QString()
                                           : tr2(o.German, QStringLiteral("Der Equalizer-Editor folgt noch."),
                                                 QStringLiteral("The equalizer editor is still to come.")));
    L_TrackEqualizer->show();
}

void TMainForm::L_TrackEqualizerClick()
{
    if (L_TrackEqualizer->isEnabled() && Effects)
        Effects->L_TrackEqualizerClick();
}

}  // namespace vlx
