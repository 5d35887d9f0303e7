#include "app/ui/DrumsWiring.h"

#include "app/AppContext.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/ActiveWindow.h"
#include "app/ui/SoundsWiring.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/LoadFinishing.h"
#include "editors/drums/DrumNames.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/DrumMergerForm.h"
#include "editors/ui/DrumSplitterForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/SoloMute.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"
#include "tools/TrackTools.h"

#include <QPointer>

namespace vlx {

namespace {

// What a drum editor needs of the program, for the strip of its part now.
DrumEditorServices DrumServicesFor(AppContext& ctx, TMainForm& main, int strip)
{
    DrumEditorServices s;
    s.German = ctx.settings.GermanLanguage;
    s.Code = strip >= 0 && strip <= 15 ? StripRouteCode(ctx, strip) : 0;
    s.ReadNames = [&ctx](Song& song, int st, int8_t msb, int8_t lsb, int8_t program) {
        const DrumNameSettings names{ctx.settings.GermanLanguage, ctx.settings.UseGermanChords,
                                     ctx.settings.LimexTE200};
        const int code = st >= 0 && st <= 15 ? StripRouteCode(ctx, st) : 0;
        return ReadKitDrumNames(song, st, code, *ctx.soundNames, names, msb, lsb, program);
    };
    s.Out = DrumLiveOutput(ctx.live);
    s.ChannelSolo = [&ctx, &main](int st) {
        if (DrumSoloThroughBrowser(main, st)) return;
        // The drum strip becomes the mixer's current strip, as with its own solo button.
        if (main.Mixer) main.Mixer->SetMidiChannel(st);
        // A part sent on channel 10 that cannot be silenced now is silenced when playback next starts.
        SoloClick(ctx, st, false,
                  ctx.live.ForcedToChannel10(st) ? SoloSilencing::OwnAtNextStart : SoloSilencing::LiveOrHeld, true);
    };
    s.SetForcedToChannel10 = [&ctx](int part, int st, bool on) {
        ctx.live.SetForcedToChannel10(part, st, on);
        if (part >= 0 && part <= 2) ctx.LastLoad.DrumEditors[size_t(part)].ForceToChannel10 = on;
    };
    s.MetersOn = [&ctx] { return ctx.settings.DisplayActive; };
    s.IsPlaying = [&ctx] { return ctx.IsPlaying && ctx.IsPlaying(); };
    s.Stop = [&ctx] {
        if (ctx.StopPlayback) ctx.StopPlayback();
    };
    s.Play = [&ctx] {
        if (ctx.StartPlayback) ctx.StartPlayback();
    };
    s.MoveTo = [&main](int32_t ms) {
        if (main.Transport) main.Transport->SeekTo(ms);
    };
    s.Confirm = [&main](const QString& q) { return main.Prompts.AskYesNo ? main.Prompts.AskYesNo(q) : true; };
    s.OpenKitBrowser = [&main](int st) { ShowDrumKitBrowser(main, st); };
    s.ForwardKey = [](QKeyEvent* e) { ForwardAppKey(e); };
    s.ActivateMain = [&main] { GiveKeysTo(main); };
    const DrumEditorSetup& second = ctx.LastLoad.DrumEditors[1];
    s.OtherPartInUse = second.Enabled && second.Strip >= 0 && second.Strip <= 15;
    return s;
}

// The kit drum part `part` plays, as the menus and the drum tools name it.
QString PartKitName(AppContext& ctx, int part)
{
    const int st = ctx.LastLoad.DrumEditors[size_t(part)].Strip;
    const int code = st >= 0 && st <= 15 ? StripRouteCode(ctx, st) : 0;
    const DrumNameSettings names{ctx.settings.GermanLanguage, ctx.settings.UseGermanChords, ctx.settings.LimexTE200};
    const TDrumEditorForm* w = DrumEditorWindow(part);
    const DrumEditorReading reading = w ? DrumEditorReading{w->DrumMidiChannel, w->DrumSetName, w->Stale}
                                        : DrumEditorReading{};
    return DrumPartKitName(ctx.song, st, code, *ctx.soundNames, names, &reading);
}

void OpenPart(AppContext& ctx, TMainForm& main, int part)
{
    const DrumEditorSetup& setup = ctx.LastLoad.DrumEditors[size_t(part)];
    // A window that reads its kit anew gives the menu entries its name.
    if (OpenDrumEditor(&main, part, ctx.doc, setup, DrumServicesFor(ctx, main, setup.Strip)) && main.EditMenu)
        main.EditMenu->ShowDrumEditorCaptions();
}

// After a song was opened (or the song emptied) each part's window is
// prepared for it: an open window shows the new song's rows at once, and a
// window whose part the song does not have goes. A failed open leaves the
// song shown, and the windows with it.
void DrumEditorsAfterLoad(AppContext& ctx, TMainForm& main, bool loaded)
{
    if (!loaded && ctx.song.MidiFileLoaded) return;
    for (int part = 0; part < 3; ++part) {
        TDrumEditorForm* w = DrumEditorWindow(part);
        if (!w) continue;
        const DrumEditorSetup& setup = ctx.LastLoad.DrumEditors[size_t(part)];
        const bool usable = loaded && setup.Enabled && setup.Strip >= 0 && setup.Strip <= 15 &&
                            ctx.song.MidiData[size_t(setup.Strip)].ActiveNotes > 0;
        w->SetServices(DrumServicesFor(ctx, main, usable ? setup.Strip : 16));
        w->Load(usable ? setup : DrumEditorSetup{});
    }
    // The menu names the kits the windows read now.
    if (main.EditMenu) main.EditMenu->ShowDrumEditorCaptions();
}


// Back at the song start with the first values: each editor with a part
// names the kit those values choose and draws its column again. An
// unchanged kit is not read again (the rebuild test of the rows).
void DrumEditorsAfterRewind(AppContext& ctx)
{
    for (int part = 0; part < 3; ++part) {
        TDrumEditorForm* w = DrumEditorWindow(part);
        if (!w || w->DrumMidiChannel < 0 || w->DrumMidiChannel > 15) continue;
        const TMidiChannelData& d = ctx.song.MidiData[size_t(w->DrumMidiChannel)];
        const uint8_t msb = d.CtrlArray[0].CtrlValue, lsb = d.CtrlArray[32].CtrlValue;
        if (msb > 127 || lsb > 127 || d.Patch < 0) continue;
        w->UpdateDrumsNames(int8_t(msb), int8_t(lsb), d.Patch);
        w->UpdateColumn();
    }
}

// What the splitter and merger need of the program now.
DrumToolEnv DrumToolEnvOf(AppContext& ctx, TMainForm& main, DeleteTrackServices& remove,
                          EffectStateDrumTemplates* templates = nullptr)
{
    DrumToolEnv env;
    const Settings& st = ctx.settings;
    env.German = st.GermanLanguage;
    if (!ctx.MidiRouting.empty()) {
        env.MainCode = ctx.MidiRouting.front().InstrumValue;
        env.MainInstrument = ctx.MidiRouting.front().Instrument;
        env.MainDelay = ctx.MidiRouting.front().Delay;
    }
    env.AutoSysex = st.AutoSysex;
    env.YamahaDSPsEnabled = st.YamahaDSPsEnabled;
    env.MotifDSPsEnabled = st.MotifDSPsEnabled;
    env.MultiMidi = st.MultiMidi;
    env.RouteCount = int(ctx.MidiRouting.size());
    env.RouteIndex = &ctx.RouteIndex;
    env.RouteCode = [&ctx](int r) {
        return r >= 0 && size_t(r) < ctx.MidiRouting.size() ? int(ctx.MidiRouting[size_t(r)].InstrumValue) : 0;
    };
    env.RouteInstrument = [&ctx](int r) {
        return r >= 0 && size_t(r) < ctx.MidiRouting.size() ? ctx.MidiRouting[size_t(r)].Instrument : QString();
    };
    env.Sysex = &ctx.sysexBindings;
    if (templates) {
        templates->MainCode = env.MainCode;
        env.Yamaha = templates;
    }
    env.SendSysexNow = [&ctx](const QByteArray& body) {
        // The drum-mode messages go to the main output only while it is live.
        for (int s = 0; s < 16; ++s)
            if (ctx.RouteIndex[size_t(s)] == 0) {
                ctx.live.SendSysexLive(body);
                return;
            }
    };
    env.ReadNames = [&ctx](Song& song, int st) {
        const DrumNameSettings names{ctx.settings.GermanLanguage, ctx.settings.UseGermanChords, ctx.settings.LimexTE200};
        return ReadChannelDrumNames(song, st, StripRouteCode(ctx, st), *ctx.soundNames, names);
    };
    env.SwitchLoopOff = [&ctx, &main] {
        if (ctx.Player && ctx.Player->Loop.Looping && main.Transport) main.Transport->Btn_ActivateLoopClick();
    };
    env.SoloOff = [&ctx](int st) {
        if (ctx.song.MidiData[size_t(st & 15)].Solo) SoloClick(ctx, st, false);
    };
    remove.GermanLanguage = st.GermanLanguage;
    remove.AskYesNo = [&main](const QString& q) { return main.Prompts.AskYesNo ? main.Prompts.AskYesNo(q) : true; };
    remove.PatchName = [&ctx](int st) { return StripSoundName(ctx, st); };
    remove.SilenceStrip = [&ctx](int st) { ctx.live.SendMutingPair(st, TSendRule::LiveOrPending); };
    env.Delete = &remove;
    return env;
}

// The drum parts the menus offer and the editors show, as a tool run or
// its undo leaves them; `editor` is the part the run gave a channel (-1: none).
void ShowDrumParts(AppContext& ctx, TMainForm& main, const std::array<DrumEditorSetup, 3>& parts, int editor,
                   bool mainReleased)
{
    ctx.LastLoad.DrumEditors = parts;
    ctx.live.LoadDrumParts(parts);
    for (int part = 0; part < 3; ++part) {
        TDrumEditorForm* w = DrumEditorWindow(part);
        const DrumEditorSetup& p = parts[size_t(part)];
        const bool gone = (part == 0 && mainReleased) || !p.Enabled || p.Strip > 15;
        if (gone) {
            if (w) w->hide();
            continue;
        }
        if (part == editor || (w && w->isVisible())) {
            if (w) w->Stale = true;
            OpenPart(ctx, main, part);
        } else if (w) {
            // A closed window of a part the run changed loads afresh when it is shown.
            w->Stale = true;
        }
    }
    if (main.EditMenu) main.EditMenu->ShowDrumEditorCaptions();
}

// The drum editors follow a split or merge: their parts, the live output's
// channel-10 forcing, the windows shown or hidden.
void DrumToolDone(AppContext& ctx, TMainForm& main, const DrumToolResult& r)
{
    const std::array<DrumEditorSetup, 3> before = ctx.LastLoad.DrumEditors;
    ShowDrumParts(ctx, main, r.Parts, r.Editor, r.MainReleased);
    // A run that gave the third part its kit anew writes its entry afresh.
    if (r.Changed && r.Dest >= 0 && r.Dest == r.Parts[2].Strip && main.EditMenu)
        main.EditMenu->DrumEntriesWritten(r.Dest, false);
    // Undoing the run gives the song back its drum parts too.
    SongUndoSlot& undo = ctx.doc.Undo;
    if (r.Changed && (undo.Code == kUndoDrumSplit || undo.Code == kUndoDrumMerge))
        undo.Also.push_back([&ctx, &main, before] { ShowDrumParts(ctx, main, before, -1, false); });
}

DrumToolWindowServices DrumToolServicesOf(AppContext& ctx, TMainForm& main)
{
    auto remove = std::make_shared<DeleteTrackServices>();
    auto templates = std::make_shared<EffectStateDrumTemplates>(ctx.effects);
    // The split's target part shown anew when it is the active one.
    templates->OnPartEQChanged = [&ctx, &main](int part) {
        if (part == ctx.mixer.ActiveMidiChannel) main.ReloadPartEq();
    };
    DrumToolWindowServices s;
    s.German = ctx.settings.GermanLanguage;
    s.Parts = [&ctx] { return ctx.LastLoad.DrumEditors; };
    s.KitName = [&ctx](int part) { return PartKitName(ctx, part); };
    s.Env = [&ctx, &main, remove, templates] { return DrumToolEnvOf(ctx, main, *remove, templates.get()); };
    s.ShowMessage = [&main](const QString& m) {
        if (main.Prompts.ShowMessage) main.Prompts.ShowMessage(m);
    };
    s.Done = [&ctx, &main](const DrumToolResult& r) { DrumToolDone(ctx, main, r); };
    s.ForwardKey = [](QKeyEvent* e) { return ForwardAppKey(e); };
    return s;
}

// The two dialogs, made on first use and kept for the run.
template <class Form>
Form* ToolWindow(AppContext& ctx, TMainForm& main, QPointer<Form>& slot)
{
    if (!slot) slot = new Form(ctx.doc, DrumToolServicesOf(ctx, main), &main);
    // The lists name the notes as the drum editors do, opened or not.
    DeleteTrackServices unused;
    const DrumToolEnv env = DrumToolEnvOf(ctx, main, unused);
    for (const DrumEditorSetup& p : ctx.LastLoad.DrumEditors)
        if (p.Strip >= 0 && p.Strip <= 15) env.ReadNames(ctx.song, p.Strip);
    return slot.data();
}

}  // namespace

QWidget* CreateDrumEditor(AppContext& ctx, TMainForm& main, int part)
{
    if (part < 0 || part > 2) return nullptr;
    return EnsureDrumEditor(&main, part, ctx.doc, DrumServicesFor(ctx, main, 16));
}

void ConnectDrumTools(AppContext& ctx, TMainForm& main)
{
    if (!main.EditMenu) return;
    const EditTool editors[] = {EditTool::DrumEditor1, EditTool::DrumEditor2, EditTool::DrumEditor3};
    for (int part = 0; part < 3; ++part)
        main.EditMenu->Connect(editors[part], [&ctx, &main, part] { OpenPart(ctx, main, part); });
    main.EditMenu->DrumKitName = [&ctx](int part) { return PartKitName(ctx, part); };
    QObject::connect(&main, &TMainForm::songOpened, &main,
                     [&ctx, &main](bool loaded) { DrumEditorsAfterLoad(ctx, main, loaded); });
    if (main.Transport) main.Transport->OnRewound = [&ctx] { DrumEditorsAfterRewind(ctx); };
    if (main.Transport)
        main.Transport->OnPeakMarks = [] {
            for (int part = 0; part < 3; ++part)
                if (TDrumEditorForm* w = DrumEditorWindow(part)) w->LightPeaks();
        };
    static QPointer<TDrumSplitterForm> splitter;
    static QPointer<TDrumMergerForm> merger;
    main.EditMenu->Connect(EditTool::DrumSplitter, [&ctx, &main] {
        TDrumSplitterForm* w = ToolWindow(ctx, main, splitter);
        w->Prepare();
        main.Prompts.ShowModal ? main.Prompts.ShowModal(*w) : void(w->exec());
    });
    main.EditMenu->Connect(EditTool::DrumMerger, [&ctx, &main] {
        TDrumMergerForm* w = ToolWindow(ctx, main, merger);
        w->Prepare();
        main.Prompts.ShowModal ? main.Prompts.ShowModal(*w) : void(w->exec());
    });
}

// A drum strip on another output: the editors of its channel (the channel it
// plays on, a channel exchange counted) read the kit its new bank names on
// that model.
void DrumEditorsAfterRoute(AppContext& ctx, TMainForm& main, const std::vector<int>& strips)
{
    for (int s : strips) {
        if (s < 0 || s > 15) continue;
        const int c = ctx.live.StripChannel(s);
        for (int part = 0; part < 3; ++part) {
            TDrumEditorForm* w = DrumEditorWindow(part);
            if (!w || w->DrumMidiChannel != c) continue;
            w->ForceUpdate = true;
            w->Switch->setEnabled(true);
            const TMidiChannelData& d = ctx.song.MidiData[size_t(c)];
            w->UpdateDrumsNames(int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch);
            const int r = StripRoute(ctx, c);
            const QString instrument = size_t(r) < ctx.MidiRouting.size() ? ctx.MidiRouting[size_t(r)].Instrument : QString();
            if (main.EditMenu)
                main.EditMenu->SetDrumEditorCaption(
                    part, DrumEditorCaption(part + 1, ctx.german(), true, instrument, w->DrumSetName, c));
        }
    }
}

}  // namespace vlx
