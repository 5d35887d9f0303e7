#include "app/ActiveRoutes.h"
#include "app/AppContext.h"

#include "effects/EffectOutput.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/VocalSwitchList.h"

#include "app/EffectSlotStore.h"

#include "app/AppVersion.h"
#include "app/SongIO.h"
#include "app/MotifSyncSteps.h"
#include "core/ShippedData.h"
#include "sounds/DataPaths.h"
#include "core/Instruments.h"
#include "core/Lang.h"
#include "mixer/SoloMute.h"
#include "mixer/StripSelect.h"
#include "core/LoadFinishing.h"
#include "core/MidiFileWriter.h"
#include "playback/Routes.h"
#include "playback/MidiPlayer.h"
#include "sounds/GroupedSet.h"

namespace vlx {

QString VersionLine(int year, const QString& versionRoot)
{
    return QStringLiteral("Copyright (C) %1 - Version ").arg(year) + versionRoot;
}

AppContext::~AppContext() { doc.setNoteTransposition(nullptr); }

AppContext::AppContext(const QString& storeFile)
    : settings(storeFile), soundNames(std::make_unique<SoundNameProvider>())
{
    doc.setNoteTransposition(&noteTransposition);
    MidiRouting.push_back(TMidiRouting{});
    VersionRoot = QLatin1String(kVelmoraVersion);
    SaveSong = [this](const Song& s, const QString& path, int format) { return SaveWithWriters(*this, s, path, format); };
    // A name query that repaired a strip's bank values in place has edited the
    // song's events, which the views show; it is no change of the user's, so
    // the save question and the backup do not count it. While a load names
    // its strips, the load's own notice follows.
    soundNames->OnSongChanged = [this] {
        SongEdit edit(doc, SongEdit::Values);
        edit.keepFlags();
        edit.keepsSnapshots();
        if (!doc.song().MidiFileLoaded) edit.quiet();
    };
    // The lists speak the window's language whichever way they are first
    // read, also before any song was opened.
    soundNames->ReadGermanLanguage = [this] { return settings.GermanLanguage; };
    soundNames->ReadBoolSetting = [this](const QString& key, bool def) {
        return settings.ReadBoolFromUserRegistry(key, def);
    };
    soundNames->ReadSoundCanvasMap = [this] {
        return ScDefaultMap{settings.RolandSCDefaultMap, int(settings.RolandSCDefaultMapIdx)};
    };
    soundNames->OrganFluteEvent = [this](int channel) {
        return sysexBindings.TyrosOrganFluteSysexs[size_t(channel)];
    };
    soundNames->EditSong = [this](const std::function<bool()>& write) {
        SongEdit edit(doc, SongEdit::Values);
        edit.keepFlags();
        edit.keepsSnapshots();
        if (!write()) edit.noChange();
        else if (!doc.song().MidiFileLoaded) edit.quiet();
    };
}

void BuildActiveRoutes(AppContext& ctx)
{
    // With a player the routes are those of its present ports.
    if (ctx.Player) {
        BuildActiveRoutes(ctx, *ctx.Player);
        return;
    }
    ctx.MidiRouting.clear();
    const Settings& s = ctx.settings;
    for (int r = 0; r < kMaxMidiRoutes; ++r) {
        const TMidiRouting& stored = s.MidiRouteLoad[size_t(r)];
        if (r > 0 && (!s.MultiMidi || stored.Instrument.isEmpty()))
            continue;
        TMidiRouting route = stored;
        const uint8_t code = InstrumentCodeByName(stored.Instrument);
        route.InstrumValue = code == kNoInstrumentCode ? kGeneralMidiCode : code;
        if (r == 0 && route.Instrument.isEmpty())
            route.Instrument = InstrumentNameByCode(0);
        ctx.MidiRouting.push_back(route);
    }
    ctx.MidiDriverReady = true;
}

void PrepareRoutedSoundSets(AppContext& ctx, const std::function<void(const QString&)>& show)
{
    ctx.soundNames->AutoProgChange = ctx.settings.AutoProgChange;
    ctx.soundNames->LimexTE200 = ctx.settings.LimexTE200;
    // Every strip is named through its route's sound set: all must exist before the load.
    ReadRouteSoundLists(ctx, show);
}

void ReadRouteSoundLists(AppContext& ctx, const std::function<void(const QString&)>& show)
{
    // Read when a multi-bank set is created (the sort options: the label
    // menus write them), whether a song's open or the settings' OK makes it.
    readGroupedOptions(ctx.soundNames->Grouped, [&ctx](const QString& subkey, const QString& key, bool def) {
        return subkey.isEmpty() ? ctx.settings.ReadBoolFromUserRegistry(key, def)
                                : ctx.settings.ReadBoolFromUserRegistrySubdir(subkey, key, def);
    });
    for (const TMidiRouting& r : ctx.MidiRouting)
        ctx.soundNames->createSoundSet(r.InstrumValue);
    // What the lists just read (and any read before) found wrong in the
    // user's list files, before the caller goes on.
    ctx.soundNames->showMessages(show);
}

OpenSongResult OpenSongInContext(AppContext& ctx, const QString& path, bool createNew, OpenSongHooks hooks)
{
    PrepareRoutedSoundSets(ctx, hooks.ShowMessage);

    CheckContext checks = CheckContextFrom(ctx.settings);
    if (!ctx.DataPath.isEmpty())
        checks.DataPath = ctx.DataPath;
    checks.ShowMessage = hooks.ShowMessage;
    InstallLoadChecks(hooks, ctx.settings, checks);
    const TMidiRouting mainRoute = ctx.MidiRouting.empty() ? TMidiRouting{} : ctx.MidiRouting[0];
    SysexPassOptions sysex = SysexPassOptionsFrom(ctx.settings, mainRoute);
    ctx.effectImport.Options.GermanLanguage = ctx.settings.GermanLanguage;
    ctx.effectImport.Options.MaxMeasures = ctx.settings.YamahaDSPsMaxMeasure;
    ctx.effectImport.Options.MotifAlwaysNewRouting = ctx.settings.MotifAlwaysNewRouting;
    ctx.effectImport.Options.Track.MasterEQ = ctx.settings.YamahaMasterEQ;
    ctx.effectImport.Options.Track.VocalHarmony = ctx.settings.YamahaVocalHarmony;
    ctx.effectImport.Options.Track.RemoveMicVolume = ctx.settings.YamahaAutoRemoveMicVolume;
    sysex.EffectImport = &ctx.effectImport;
    InstallSysexPassHooks(hooks, sysex, createNew ? QString() : path, ctx.sysexBindings, &ctx.effects);
    OpenSongSettings openSettings = OpenSongSettingsFrom(ctx.settings);
    openSettings.RemoveCountInRadical = ctx.RemoveCountInRadical;
    // The song in memory is replaced only once the new one was read; from
    // there on nothing may keep pointing into the old one.
    bool replacing = false;
    hooks.StopPlayback = [&ctx, &replacing, stop = std::move(hooks.StopPlayback)] {
        if (stop) stop();
        ctx.doc.beginSongReplace();
        replacing = true;
    };
    OpenSongContext oc{ctx.song,        ctx.AutoBackupChanged, ctx.RouteIndex,   ctx.settings.LastMidifilesList,
                       ctx.MidiRouting, openSettings,          std::move(hooks), ctx.soundNames.get()};
    OpenSongResult res = OpenMidiFile(path, createNew, oc);
    if (replacing) ctx.doc.endSongReplace();
    if (res.Loaded) {
        // The new song comes with every record lamp dark: no strip stays armed.
        DisarmRecordStrips(ctx.mixerContext);
        ctx.SongChanged = ctx.sysexBindings.SongChanged;
        if (ctx.sysexBindings.SongChanged) ctx.AutoBackupChanged = true;
        ctx.InstrumentChanged = false;
        ctx.SongLength = res.SongLength;
        // The format of the file as read (a format-2 file shows 2 in its
        // properties); every writer choice takes anything but 0 as format 1.
        ctx.SongFileFormat = ctx.song.MidiFileOrgFormat;
        ctx.settings.WriteStrToUserRegistry(QStringLiteral("LastMidifilesList"),
                                            JoinRecentFiles(ctx.settings.LastMidifilesList));
        ctx.LastLoad = res;
        // Last of the open: the blocks and their buttons show the effect track.
        SettingsEffectSlotStore store(ctx.settings);
        // The vocal sync drives the model's own vocal controllers, the ones its windows show.
        MotifSyncSteps steps(ctx.effects, ctx.doc, mainRoute.InstrumValue, ctx.settings.GermanLanguage, shippedDataDir(),
                             userDataDir());
        MotifSyncHooks motif = steps.hooks();
        motif.InsertSwitches = &ctx.sysexBindings.MotifInsertsArray;
        motif.ActiveMidiIndex = ctx.mixer.ActiveMidiIndex;
        ctx.EffectButtons = SyncSongEffects(
            ctx.doc, ctx.effects, mainRoute.InstrumValue, ctx.settings, &store, nullptr, nullptr, motif, [&ctx](int s) {
                return StripPartItemText(ctx.song, s, ctx.live.Channel(s), StripSoundName(ctx.mixerContext, s));
            });
    }
    return res;
}

namespace {

VocalLoadCopies* vocalSwitchList(AppContext& ctx)
{
    if (!ctx.settings.YamahaVocalHarmony) return nullptr;
    const EffectModelDesc* m = EffectModel(ctx.doc.effectTrackModel());
    return m && m->hasVocalSwitches() ? &ctx.effects.loadsOf(m->Id) : nullptr;
}

}  // namespace

void VocalSwitchTick(AppContext& ctx, int32_t ms)
{
    VocalLoadCopies* l = vocalSwitchList(ctx);
    if (!l) return;
    if (const PtrMidiEvent e = NextDueVocalSwitch(*l, ms)) LiveEffectOutput(ctx.live).SendSysexLive(e->Meta);
}

void VocalSwitchSeek(AppContext& ctx, int32_t ms)
{
    VocalLoadCopies* l = vocalSwitchList(ctx);
    if (!l) return;
    if (const PtrMidiEvent e = SeekVocalSwitches(*l, ms)) LiveEffectOutput(ctx.live).SendSysexLive(e->Meta);
}

void VocalSwitchReset(AppContext& ctx)
{
    if (VocalLoadCopies* l = vocalSwitchList(ctx)) RewindVocalSwitches(*l);
}

WriterContext MakeWriterContext(AppContext& ctx)
{
    WriterContext w;
    ApplyWriterSettings(w, ctx.settings);
    if (!ctx.MidiRouting.empty())
        w.MidiRouting = ctx.MidiRouting;
    for (size_t strip = 0; strip < 16; ++strip) {
        const uint8_t r = ctx.RouteIndex[strip];
        w.Realtime[strip].RouteIndex = r < w.MidiRouting.size() ? r : 0;
        // The strip's channel and the mixer's velocity offset go into the file.
        w.Realtime[strip].OutChannel = uint8_t(ctx.song.MidiData[strip].MidiChannel & 0x0F);
        if (ctx.Player)
            w.Realtime[strip].VelocityOffset = ctx.Player->Realtime[strip].Velocity;
    }
    const DrumEditorSetup& sec = ctx.LastLoad.DrumEditors[1];
    const DrumEditorSetup& third = ctx.LastLoad.DrumEditors[2];
    w.DrumsSec = {sec.ForceToChannel10, sec.Strip};
    w.DrumsThird = {third.ForceToChannel10, third.Strip};
    w.SoundNames = ctx.soundNames.get();
    // The main output model's effect track, as the document keeps it.
    w.MainEffects = WriterEffectsOf(ctx.doc, ctx.effects);
    return w;
}

SongSaveOutcome SaveWithWriters(AppContext& ctx, const Song& song, const QString& path, int format)
{
    WriterContext w = MakeWriterContext(ctx);
    SaveResult r;
    try {
        r = format == 0 ? SaveMidiFileFormat0(song, path, w) : SaveMidiFileFormat1(song, path, w);
        ResetEffectTrackAfterSave(ctx.doc, w.MainEffects);
    } catch (const EMidiError& e) {
        return {false, e.Message, true};
    } catch (const std::bad_alloc&) {
        return {false, QStringLiteral("Error allocating memory!"), true};
    }
    return {r.ok(), r.message, r.status == SaveResult::EncodeFault};
}

void UpdateVstUse(AppContext& ctx)
{
    ctx.VSTiOnly = true;
    ctx.VSTiInUse = false;
    if (!ctx.song.MidiFileLoaded)
        return;
    for (int s = 0; s < 16; ++s) {
        const size_t r = ctx.RouteIndex[size_t(s)];
        const bool vst = r < ctx.MidiRouting.size() && ctx.MidiRouting[r].VSTi;
        if (vst)
            ctx.VSTiInUse = true;
        else
            ctx.VSTiOnly = false;
    }
    if (ctx.VSTiInUse && ctx.VSTiOnly)
        for (TMyTrack& t : ctx.song.MidiTrack)
            t.TrkDelay = 0;
}

SongSaveOutcome SaveSongAs(AppContext& ctx, const QString& path, int format)
{
    if (path.isEmpty())
        return {false, QString()};
    SongSaveOutcome out = ctx.SaveSong ? ctx.SaveSong(ctx.song, path, format == 0 ? 0 : 1)
                                       : SaveWithWriters(ctx, ctx.song, path, format == 0 ? 0 : 1);
    if (!out.Ok)
        return out;
    TakeSavedSongName(ctx.doc, path, format == 0 ? 0 : 1);
    ctx.song.MidiFileName = path;
    ctx.SongFileFormat = format == 0 ? 0 : 1;
    ctx.SongChanged = false;
    ctx.AutoBackupChanged = false;
    ctx.InstrumentChanged = false;
    AddRecentFile(ctx.settings.LastMidifilesList, path);
    ctx.settings.WriteStrToUserRegistry(QStringLiteral("LastMidifilesList"),
                                        JoinRecentFiles(ctx.settings.LastMidifilesList));
    return out;
}

}  // namespace vlx
