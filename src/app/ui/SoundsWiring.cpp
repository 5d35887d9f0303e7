#include "app/ui/SoundsWiring.h"

#include "effects/ui/EffectWindowSetup.h"
#include "app/AppContext.h"
#include "app/AppVersion.h"
#include "app/RevoicerStore.h"
#include "app/WindowShell.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/EffectModelTable.h"
#include "editors/ui/DrumEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/ChannelRedirect.h"
#include "mixer/InsertPatch.h"
#include "mixer/SoloMute.h"
#include "mixer/StripEdit.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"
#include "sounds/DataPaths.h"
#include "sounds/browser/MotifInsertHook.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/MotifVoiceInsertion.h"
#include "effects/RecordStripEffects.h"
#include "sounds/browser/StripSound.h"
#include "sounds/ui/AutoRevoicerForm.h"
#include "sounds/ui/PatchesForm.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <memory>
#include <optional>

namespace vlx {

namespace {

// The drum editors, first to third, that work on `channel`.
void ForEachDrumEditorOn(int channel, const std::function<void(TDrumEditorForm&)>& fn)
{
    for (int part = 0; part < 3; ++part)
        if (TDrumEditorForm* w = DrumEditorWindow(part); w && w->DrumMidiChannel == channel) fn(*w);
}

// The drum editors on `channel` show a kit of the browser: `reread` reads its
// names again even when bank and program look unchanged; `pageSwitch`
// enables or disables their page switch, unset leaves it as it is.
void ShowKitInDrumEditors(int channel, int msb, int lsb, int program, bool reread, std::optional<bool> pageSwitch)
{
    ForEachDrumEditorOn(channel, [&](TDrumEditorForm& w) {
        if (reread) w.ForceUpdate = true;
        if (pageSwitch) w.Switch->setEnabled(*pageSwitch);
        w.UpdateDrumsNames(int8_t(msb), int8_t(lsb), int8_t(program));
    });
}

// Lives as long as the sound window: the environment and the player's output.
struct SoundsWiring : QObject {
    SoundsWiring(AppContext& c, TMainForm& m, QObject* parent)
        : QObject(parent), ctx(c), main(m), output(c.live), store(c.settings)
    {
        env.RevoicerStore = &store;
        env.MainModel = [this] { return ctx.MidiRouting.empty() ? QString() : ctx.MidiRouting[0].Instrument; };
        // Renamed strips (the revoicer, a browser's OK) show on the mixer through the change notices.
        env.Doc = &ctx.doc;
        env.Names = ctx.soundNames.get();
        env.Output = &output;
        env.StripCode = [this](int s) { return StripRouteCode(ctx, s); };
        env.StripVst = [this](int s) {
            const int r = StripRoute(ctx, s);
            return size_t(r) < ctx.MidiRouting.size() && ctx.MidiRouting[size_t(r)].VSTi;
        };
        env.MainCode = [this] { return ctx.MidiRouting.empty() ? 0 : int(ctx.MidiRouting[0].InstrumValue); };
        env.StripName = [this](int s) { return StripSoundName(ctx, s); };
        env.ActiveStrip = [this] { return int(ctx.mixer.ActiveMidiIndex); };
        env.StripRedirectColour = [this](int s) { return ctx.mixer.RedirectColour[size_t(s & 15)]; };
        env.German = [this] { return ctx.settings.GermanLanguage; };
        env.AutoProgChange = [this] { return ctx.settings.AutoProgChange; };
        env.ViewStore.Read = [this](const QString& key) { return ctx.settings.ReadBoolFromUserRegistry(key, false); };
        env.ViewStore.Write = [this](const QString& key, bool v) { ctx.settings.WriteBoolToUserRegistry(key, v); };
        env.RevoicerVisible = [this] {
            QWidget* w = main.window(QStringLiteral("TAutoRevoicerForm"));
            return w && w->isVisible();
        };
        env.InsertPatch = [this](int strip, int position) {
            InsertStripPatch(ctx.doc, *ctx.soundNames, strip, position, StripRouteCode(ctx, strip));
        };
        env.AskYesNo = [this](const QString& q) { return main.Prompts.AskYesNo ? main.Prompts.AskYesNo(q) : true; };
        env.ShowMessage = [this](const QString& t) {
            if (main.Prompts.ShowMessage) main.Prompts.ShowMessage(t);
        };
        // Keys the sound window and the browsers do not use play the virtual keyboard.
        env.ForwardKey = [](QKeyEvent* e, bool) { return ForwardAppKey(e); };
        env.WriteUserBool = [this](const QString& subkey, const QString& key, bool v) {
            if (subkey.isEmpty()) ctx.settings.WriteBoolToUserRegistry(key, v);
            else ctx.settings.WriteBoolToUserRegistrySubdir(subkey, key, v);
        };
        env.ReadUserBool = [this](const QString& subkey, const QString& key, bool def) {
            return subkey.isEmpty() ? ctx.settings.ReadBoolFromUserRegistry(key, def)
                                    : ctx.settings.ReadBoolFromUserRegistrySubdir(subkey, key, def);
        };
        // The settings outlive the main window: the browsers store their height when they go.
        Settings* settings = &ctx.settings;
        env.ReadUserInt = [settings](const QString& subkey, const QString& key, int def) {
            return settings->ReadIntFromUserRegistrySubdir(subkey, key, def);
        };
        env.WriteUserInt = [settings](const QString& subkey, const QString& key, int value) {
            settings->WriteIntToUserRegistrySubdir(subkey, key, value);
        };
        env.WriteUserText = [settings](const QString& subkey, const QString& key, const QString& value) {
            settings->WriteStrToUserRegistrySubdir(subkey, key, value);
        };
        env.FitToDesktop = [](int& h, int& l, int& t, int& w) {
            QRect desktop;
            for (QScreen* screen : QGuiApplication::screens()) desktop |= screen->availableGeometry();
            int32_t hh = h, ll = l, tt = t, ww = w;
            CheckFormLayout(hh, ll, tt, ww, desktop);
            h = hh;
            l = ll;
            t = tt;
            w = ww;
        };
        env.MainWindowRect = [this] { return main.frameGeometry(); };
        env.AppTitle = QString::fromUtf8(kApplicationTitle);
        BrowserHooks& h = env.Hooks;
        // The browsers' timers (preview note, delayed search) run on this object.
        h.After = [this](int ms, std::function<void()> done) { QTimer::singleShot(ms, this, std::move(done)); };
        h.ToggleSolo = [this](int s, SoloSend how) {
            if (main.Mixer) main.Mixer->SetMidiChannel(s);
            SoloClick(ctx, s, false,
                      how == SoloSend::AtOnce             ? SoloSilencing::AtOnce
                      : how == SoloSend::LiveOrNextStart ? SoloSilencing::LiveOrAtNextStart
                                                         : SoloSilencing::OrAtNextStart,
                      true);
        };
        h.IsSolo = [this](int s) { return ctx.song.MidiData[size_t(s & 15)].Solo; };
        h.IsPlaying = [this] { return ctx.IsPlaying && ctx.IsPlaying(); };
        h.MoveTo = [this](int32_t t) { main.MoveSongPosition(t); };
        h.SongLength = [this] { return ctx.Player ? int32_t(ctx.Player->SongLength) : ctx.SongLength; };
        h.NextNoteTime = [this](int s) {
            // From where the song position slider stands: while it is dragged
            // or set without the player following, that is where the user is.
            const TCustomTrackBar* bar = main.Sliders.TrackBar;
            const int32_t after = bar ? bar->Value() : 0;
            // The strip's notes are the song's events of its own channel; an
            // exchange of output channels does not move them.
            const int32_t t = NextNoteOnTime(ctx.song, s & 0x0F, after);
            return t < 0 ? h_songLength() : t;
        };
        h.ForcedToChannel10 = [this](int channel) { return ctx.live.Channel10Copies(channel); };
        // The drum editors on the strip's channel follow the browser's kit:
        // an auditioned kit is shown at once and holds their page switch
        // until OK or Cancel; Cancel shows the opening kit again.
        h.KitAuditioned = [](int channel, int msb, int lsb, int program) {
            ShowKitInDrumEditors(channel, msb, lsb, program, true, false);
        };
        h.KitRestored = [](int channel, int msb, int lsb, int program) {
            ShowKitInDrumEditors(channel, msb, lsb, program, true, true);
        };
        // A bank button leaves the page switch as it is.
        h.KitListed = [](int channel, int msb, int lsb, int program) {
            ShowKitInDrumEditors(channel, msb, lsb, program, false, std::nullopt);
        };
        // OK and the close box free the switch and leave the kit on show;
        // the editors' next rebuild, whoever asks for it, names the kit anew.
        h.KitCommitted = [](int channel, int, int, int) {
            ForEachDrumEditorOn(channel, [](TDrumEditorForm& w) {
                w.ForceUpdate = true;
                w.Switch->setEnabled(true);
            });
        };
        h.DrumEntriesWritten = [this](int channel, bool thirdKitUnquoted) {
            if (main.EditMenu) main.EditMenu->DrumEntriesWritten(channel, thirdKitUnquoted);
        };
        // A Motif XF or XS voice brings its insertion settings into its part.
        MotifInsertHookEnv mi;
        mi.MainCode = env.MainCode;
        mi.StripCode = env.StripCode;
        mi.Switches = [this] { return MotifInsertSwitches{ctx.settings.AutoSysex, ctx.settings.MotifDSPsEnabled}; };
        mi.Effects = [this]() -> std::unique_ptr<IStripEffects> {
            const EffectModelDescriptor* d = EffectDescriptor(env.MainCode());
            MotifInsertState* rack = d && d->Row ? ctx.effects.motifRack(d->Row->Id) : nullptr;
            if (!rack) return nullptr;
            return std::make_unique<RecordStripEffects>(ctx.doc, ctx.effects.of(d->Row->Id), *d, nullptr, rack);
        };
        mi.ShippedDir = shippedDataDir();
        mi.UserDir = userDataDir();
        motifInserts = std::make_shared<MotifInsertHook>(std::move(mi));
        h.VoiceApplied = [hook = motifInserts](int s, int msb, int lsb, int p, bool kit) { (*hook)(s, msb, lsb, p, kit); };
        env.YamahaEffects = [this](int code) { return yamahaEffects(code); };
    }
    // A Yamaha arranger browser's effect side: the song's effect blocks of
    // the model, sent to the main output; the mixer's active strip takes a
    // voice's controllers through its controller sliders.
    YamahaEffectEnv yamahaEffects(int code)
    {
        YamahaEffectEnv y;
        y.Live = &liveEffects;
        y.MakeEffects = [this, code](IEffectOutput& out) -> std::unique_ptr<IStripEffects> {
            const EffectModelDescriptor* d = EffectDescriptor(code);
            if (!d || !d->Row) return nullptr;
            return std::make_unique<RecordStripEffects>(ctx.doc, ctx.effects.of(d->Row->Id), *d, &out);
        };
        y.AutoSysex = [this] { return ctx.settings.AutoSysex; };
        y.DspsEnabled = [this] { return ctx.settings.YamahaDSPsEnabled; };
        y.SysexsOnExtraTrack = [this] { return ctx.settings.SysexsOnExtraTrack; };
        y.Mixer.ActiveStrip = [this] { return int(ctx.mixer.ActiveMidiIndex); };
        y.Mixer.Shown = [this](int c) { return ControllerPanelValue(ctx, int(ctx.mixer.ActiveMidiIndex), c); };
        // A copy ahead of an earlier track's note waits for the browser's OK.
        y.Mixer.Edit = [this](int c, int v) {
            StripControllerEdit(ctx, int(ctx.mixer.ActiveMidiIndex), c, v, TEditSource::ControllerSlider,
                                EarlierNoteCopy::AtCommit);
        };
        // The active strip's part EQ moves only through the model's part EQ
        // window. Only the effect-window set-up of a song opened with the
        // model's effects on makes it (the Equalizer label passes over a
        // missing one); once made it is kept for the session.
        y.Mixer.PartEqWindow = [this, code] {
            const EffectModelDesc* m = EffectModel(code);
            return m && ctx.effectWindows && ctx.effectWindows->Find(m->Id, EffectWindowKind::MultiPart) != nullptr;
        };
        y.PatchName = [this](int s) { return StripSoundName(ctx, s); };
        y.OrganFlutes = &ctx.sysexBindings.TyrosOrganFluteSysexs;
        // The registration goes where the strip plays, on its own route.
        y.SendStripSysex = [this](int s, const QByteArray& body) { ctx.live.SendStripSysexLive(s, body); };
        return y;
    }
    int32_t h_songLength() const { return env.Hooks.SongLength ? env.Hooks.SongLength() : 0; }

    AppContext& ctx;
    TMainForm& main;
    PlayerBrowserOutput output;
    LiveEffectOutput liveEffects{ctx.live};
    SettingsRevoicerStore store;
    SoundWindowEnv env;
    std::shared_ptr<MotifInsertHook> motifInserts;
};

}  // namespace

QWidget* CreateSoundWindow(AppContext& ctx, TMainForm& main)
{
    auto* wiring = new SoundsWiring(ctx, main, nullptr);
    auto* form = new TPatchesForm(wiring->env, &main);
    wiring->setParent(form);  // goes with the window, after its browsers
    MotifSwitchEnv& m = form->Motif;
    m.Sysex = &ctx.sysexBindings;
    m.MainCode = [&ctx] { return ctx.MidiRouting.empty() ? 0 : int(ctx.MidiRouting[0].InstrumValue); };
    m.Rack = [&ctx, code = m.MainCode]() -> MotifInsertState* {
        const EffectModelDesc* model = EffectModel(code());
        return model ? ctx.effects.motifRack(model->Id) : nullptr;
    };
    m.AutoSysex = [&ctx] { return ctx.settings.AutoSysex; };
    m.MotifEditing = [&ctx] { return ctx.settings.MotifDSPsEnabled; };
    m.Send = [&ctx](const QByteArray& body) {
        return ctx.live.SendSysexLive(body);
    };
    m.InsertEditor = [&ctx, code = m.MainCode](int dsp) -> IEffectWindow* {
        const EffectModelDesc* model = EffectModel(code());
        if (!model || !model->Motif || !ctx.effectWindows) return nullptr;
        return ctx.effectWindows->Find(model->Id, EffectWindowKind::Insertion, dsp);
    };
    form->ShowMotifControls();
    if (ctx.EffectButtons.MotifPartsRan) form->ShowMotifMarks(ctx.EffectButtons.MotifParts);
    // The sound window's connection mark follows a Motif voice's insertion settings.
    MotifInsertHookEnv& mi = wiring->motifInserts->env();
    mi.ShowMark = [form](int part, const QString&) { form->ShowMotifRow(part); };
    // The A and B lights follow every edit of a part's insertion, whoever made it.
    QObject::connect(&ctx.doc.notifier(), &SongNotifier::effectsChanged, form,
                     [form, code = m.MainCode](const EffectBlockRef& block) {
                         const EffectModelDesc* main = EffectModel(code());
                         const EffectModelDesc* edited = EffectModel(block.model);
                         if (!main || !main->Motif || edited != main || !block.isInsertion()) return;
                         if (block.index >= 0 && block.index < 32) form->ShowMotifRow(block.index / 2);
                     });
    form->OnBrowserOpened = [](int strip, int channel) {
        if (TVirtualKeysForm* kb = TVirtualKeysForm::Instance()) kb->SetTarget(strip, channel);
    };
    if (main.Mixer) {
        main.Mixer->OpenStripBrowser = [form](int s) { form->OpenStripBrowser(s, true); };
        main.Mixer->CancelBrowserBeforeRoute = [form](int code) { form->CancelBrowserOf(code); };
        main.Mixer->SoloThroughBrowser = [form](int s) { return form->StripSoloThroughBrowser(s); };
    }
    return form;
}

bool DrumSoloThroughBrowser(TMainForm& main, int channel)
{
    auto* sounds = qobject_cast<TPatchesForm*>(main.window(QStringLiteral("TPatchesForm")));
    return sounds && sounds->ChannelSoloThroughBrowser(channel);
}

void ShowDrumKitBrowser(TMainForm& main, int channel)
{
    if (auto* sounds = qobject_cast<TPatchesForm*>(main.ensureWindow(QStringLiteral("TPatchesForm"))))
        sounds->ShowStripBrowser(channel);
}

QWidget* CreateAutoRevoicer(AppContext& ctx, TMainForm& main)
{
    auto* sounds = qobject_cast<TPatchesForm*>(main.ensureWindow(QStringLiteral("TPatchesForm")));
    if (!sounds) return nullptr;
    auto* form = new TAutoRevoicerForm(*sounds, &main);
    // The rules follow the main output's model: after the settings window's
    // OK while the window is shown, and after a strip's output changed.
    if (auto* options = qobject_cast<QDialog*>(main.ensureWindow(QStringLiteral("TOptionsForm"))))
        QObject::connect(options, &QDialog::accepted, form, [form] {
            if (form->isVisible()) form->LoadRevoiceData();
        });
    ctx.mixerContext.RoutesChanged = [&ctx, form, before = ctx.mixerContext.RoutesChanged] {
        if (before) before();
        const int code = ctx.MidiRouting.empty() ? 0 : int(ctx.MidiRouting[0].InstrumValue);
        if (form->rules().LoadedInstrumentIndex != code) form->LoadRevoiceData();
    };
    // Through the Edit menu's launcher table, so its check and key apply.
    if (main.EditMenu) main.EditMenu->Connect(EditTool::AutoRevoicer, [form] { form->Launch(); });
    return form;
}

}  // namespace vlx
