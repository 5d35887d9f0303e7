#include "app/ui/SoundsWiring.h"

#include "app/AppContext.h"
#include "app/RevoicerStore.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/SoloMute.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"
#include "sounds/browser/StripSound.h"
#include "sounds/ui/AutoRevoicerForm.h"
#include "sounds/ui/PatchesForm.h"

#include <QAction>

#include <memory>

namespace vlx {

namespace {

// Lives as long as the sound window: the environment and the player's output.
struct SoundsWiring : QObject {
    SoundsWiring(AppContext& c, TMainForm& m, QObject* parent)
        : QObject(parent), ctx(c), main(m), output(c.live), store(c.settings)
    {
        env.RevoicerStore = &store;
        env.MainModel = [this] { return ctx.MidiRouting.empty() ? QString() : ctx.MidiRouting[0].Instrument; };
        env.StripsRenamed = [this](const QList<int>&) {
            if (main.Mixer) main.Mixer->ShowStripNames();
        };
        env.Doc = &ctx.doc;
        env.Names = ctx.soundNames.get();
        env.Output = &output;
        env.StripCode = [this](int s) { return StripRouteCode(ctx, s); };
        env.MainCode = [this] { return ctx.MidiRouting.empty() ? 0 : int(ctx.MidiRouting[0].InstrumValue); };
        env.StripName = [this](int s) { return StripSoundName(ctx, s); };
        env.German = [this] { return ctx.settings.GermanLanguage; };
        env.AutoProgChange = [this] { return ctx.settings.AutoProgChange; };
        env.RevoicerVisible = [this] {
            QWidget* w = main.window(QStringLiteral("TAutoRevoicerForm"));
            return w && w->isVisible();
        };
        env.AskYesNo = [this](const QString& q) { return main.Prompts.AskYesNo ? main.Prompts.AskYesNo(q) : true; };
        env.ShowMessage = [this](const QString& t) {
            if (main.Prompts.ShowMessage) main.Prompts.ShowMessage(t);
        };
        BrowserHooks& h = env.Hooks;
        h.ToggleSolo = [this](int s) { SoloClick(ctx, s, false); };
        h.IsSolo = [this](int s) { return ctx.song.MidiData[size_t(s & 15)].Solo; };
        h.MoveTo = [this](int32_t t) {
            TCustomTrackBar* bar = main.Sliders.TrackBar;
            if (!bar || !main.Transport) return;
            const bool playing = ctx.IsPlaying && ctx.IsPlaying();
            if (playing) main.Transport->StopButtonClick();
            bar->setValue(t);  // the bar's change moves the player there
            if (playing) main.Transport->PlayButtonClick();
        };
        h.SongLength = [this] { return ctx.Player ? int32_t(ctx.Player->SongLength) : ctx.SongLength; };
        h.NextNoteTime = [this](int s) {
            const int32_t after = ctx.Player ? int32_t(ctx.Player->TimePosition) : 0;
            const int32_t t = NextNoteOnTime(ctx.song, s, after);
            return t < 0 ? h_songLength() : t;
        };
        h.SoundCommitted = [this](int) {
            if (main.Mixer) main.Mixer->ShowStripNames();
        };
        h.ForcedToChannel10 = [this](int channel) {
            if (!ctx.Player) return false;
            for (int part = 1; part < 3; ++part) {
                const TDrumPartOut& d = ctx.Player->DrumParts[size_t(part)];
                if (d.DrumMidiChannel == channel && d.ForceToChannel10) return true;
            }
            return false;
        };
    }
    int32_t h_songLength() const { return env.Hooks.SongLength ? env.Hooks.SongLength() : 0; }

    AppContext& ctx;
    TMainForm& main;
    PlayerBrowserOutput output;
    SettingsRevoicerStore store;
    SoundWindowEnv env;
};

}  // namespace

QWidget* CreateSoundWindow(AppContext& ctx, TMainForm& main)
{
    auto* wiring = new SoundsWiring(ctx, main, nullptr);
    auto* form = new TPatchesForm(wiring->env, &main);
    wiring->setParent(form);  // goes with the window, after its browsers
    if (main.Mixer)
        main.Mixer->OpenStripBrowser = [form](int s) { form->OpenStripBrowser(s); };
    return form;
}

QWidget* CreateAutoRevoicer(AppContext&, TMainForm& main)
{
    auto* sounds = qobject_cast<TPatchesForm*>(main.ensureWindow(QStringLiteral("TPatchesForm")));
    if (!sounds) return nullptr;
    auto* form = new TAutoRevoicerForm(*sounds, &main);
    // Through the Edit menu's launcher table, so its check and key apply.
    if (main.EditMenu) main.EditMenu->Connect(EditTool::AutoRevoicer, [form] { form->Launch(); });
    return form;
}

}  // namespace vlx
