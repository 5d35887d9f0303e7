/*
 * Turns the stored settings into the option structs and hooks that loading, checking and writing a
 * song take, and runs that whole path without a window in HeadlessSong. Its run() installs the
 * hooks, opens the song, then syncs the effects and reads the lyrics, in that order. During a
 * load, new System Exclusive bindings are gathered apart from the live ones and swapped in by a
 * commit hook. Writing builds a fresh writer context from the settings and the result of the last
 * open, and resets the effect track afterwards.
 */
#include "app/SongIO.h"
#include "app/MotifSyncSteps.h"
#include "core/ShippedData.h"
#include "sounds/DataPaths.h"

#include "platform/Paths.h"
#include "core/Instruments.h"
#include "core/NotePairing.h"
#include "editors/drums/DrumBlock.h"
#include "editors/drums/DrumSplit.h"
#include "mixer/PatchNameDisplay.h"
#include "playback/LyricsDisplay.h"

namespace vlx {

// RemoveCountInRadical isn't taken from the settings here; HeadlessSong::run adds it to the
// result.
OpenSongSettings OpenSongSettingsFrom(const SettingsValues& s)
{
    OpenSongSettings o;
    o.GermanLanguage = s.GermanLanguage;
    o.AutoSysex = s.AutoSysex;
    o.AutoProgChange = s.AutoProgChange;
    o.MotifDSPsEnabled = s.MotifDSPsEnabled;
    o.YamahaDSPsEnabled = s.YamahaDSPsEnabled;
    o.RemoveCountIn = s.RemoveCountIn;
    o.RolandSCDefaultMap = s.RolandSCDefaultMap;
    o.RolandSCDefaultMapIdx = uint8_t(s.RolandSCDefaultMapIdx);
    o.GeneralMidiCheck = s.GeneralMidiCheck;
    o.MultiMidi = s.MultiMidi;
    o.PrevCommandMode = s.PrevCommandMode;
    o.WordBoxSearch = s.WordBoxSearch;
    return o;
}

CheckContext CheckContextFrom(const SettingsValues& s)
{
    CheckContext c;
    c.GermanLanguage = s.GermanLanguage;
    c.DataPath = DataPath();
    return c;
}

void ApplyWriterSettings(WriterContext& w, const SettingsValues& s)
{
    w.GermanLanguage = s.GermanLanguage;
    w.DontSaveSMF33 = s.DontSaveSMF33;
    w.SaveMidiRunningMode = s.SaveMidiRunningMode;
    w.MultiMidi = s.MultiMidi;
    // The extra track needs both switches. SysexPassOptionsFrom applies the same rule, so keep the
    // two in step or loading and saving would disagree about that track.
    w.SysexsOnExtraTrack = s.SysexsOnExtraTrack && s.AutoSysex;
    w.AutoSysex = s.AutoSysex;
    w.InsertSongName = s.InsertSongName;
    w.YamahaDSPsEnabled = s.YamahaDSPsEnabled;
    w.MotifDSPsEnabled = s.MotifDSPsEnabled;
    w.YamahaXGSxPosition = s.YamahaXGSxPosition;
    w.YamahaDSPsFromPosition = s.YamahaDSPsFromPosition;
    w.YamahaDSPsSysexDelta = s.YamahaDSPsSysexDelta;
    w.MotifGMSxPosition = s.MotifGMSxPosition;
    w.MotifDSPsFromPosition = s.MotifDSPsFromPosition;
    w.MotifDSPsSysexDelta = s.MotifDSPsSysexDelta;
    w.MotifXFInsertsDelay = s.MotifXFInsertsDelay;
    w.MotifXSInsertsDelay = s.MotifXSInsertsDelay;
}

// The fields are filled by position, so their order must follow the members of LyricsSettings. As
// the result refers into `s`, `s` has to outlive it.
LyricsSettings LyricsSettingsOf(const SettingsValues& s)
{
    return LyricsSettings{s.ShowLyrics, s.ShowXFChords, s.LyricsInsertSpaceAtEOL, s.GermanLanguage, s.UseGermanChords,
                          s.ChordTextArrayElm, s.ChordTextArray, s.LyricsExtraWindow, s.SmallerMainFormHeight,
                          s.VirtualSynthDelay, s.LyricsFontName, s.LyricsFontSize, s.LyricsFontColor};
}

void InstallLoadChecks(OpenSongHooks& hooks, const SettingsValues& s, const CheckContext& checks)
{
    // Copied out of the settings so that the hook below holds the number itself and no reference
    // to `s`, which may be gone when the load runs.
    const int32_t minLength = s.MinNoteLength;
    hooks.PairNotes = [](Song& song, int track) {
        // A track number outside the song reports false and pairs nothing; with 3 tracks, 0 to 2
        // are accepted. The sign is tested before the cast to size_t, which would turn -1 into a
        // huge index.
        if (track < 0 || track >= int(song.MidiTrack.size())) return false;
        return SetNoteOnOffPointers(song.MidiTrack[size_t(track)].TrkFirstEvent);
    };
    hooks.NoteOnOffCheck = [checks](Song& song) {
        QString message;
        // An empty string means the check passed; otherwise the text that the check filled in is
        // handed on.
        return CheckForNoteOnsNoteOffs(song, checks, message) ? QString() : message;
    };
    hooks.ZeroLengthCheck = [minLength](Song& song, bool keepShort) { CheckForZeroLength(song, minLength, keepShort); };
    hooks.AfterLoadCheck = [checks](Song& song) { CheckLoadedTracks(song, checks); };
    hooks.DrumEditorNrpns = DrumBlockLoadHook(s.ResetBassDrumReverb, s.GermanLanguage, s.AutoProgChange);
}

}  // namespace vlx

namespace vlx {

// The sound-set code and output delay come from the main route, the rest from the settings.
// EffectImport, the file name and the deferral are left for the callers to fill in.
SysexPassOptions SysexPassOptionsFrom(const SettingsValues& s, const TMidiRouting& mainRoute)
{
    SysexPassOptions o;
    o.AutoSysex = s.AutoSysex;
    o.InsertSongName = s.InsertSongName;
    o.SysexsOnExtraTrack = s.SysexsOnExtraTrack && s.AutoSysex;
    o.SoundSetCode = mainRoute.InstrumValue;
    o.MainOutputDelay = mainRoute.Delay;
    o.PelkoSpezial = s.PelkoSpezial;
    o.YamahaDSPsEnabled = s.YamahaDSPsEnabled;
    o.MotifDSPsEnabled = s.MotifDSPsEnabled;
    o.KorgDSPsEnabled = s.KorgDSPsEnabled;
    o.GermanLanguage = s.GermanLanguage;
    o.RolandIntegra7OutputAssign = s.RolandIntegra7OutputAssign;
    o.RolandIntegra7ReverbLevel = s.RolandIntegra7ReverbLevel;
    o.RolandIntegra7AutoRouting = s.RolandIntegra7AutoRouting;
    o.RolandIntegra7AlwaysNewRouting = s.RolandIntegra7AlwaysNewRouting;
    o.RolandIntegra7AudioRouting = s.RolandIntegra7AudioRouting;
    o.YamahaXGSxPosition = s.YamahaXGSxPosition;
    o.MotifGMSxPosition = s.MotifGMSxPosition;
    return o;
}

// The hooks keep `live` by reference and `effects` as a bare pointer, so both must outlive
// `hooks`. The options are copied, so `opt` and `path` may go once this returns.
void InstallSysexPassHooks(OpenSongHooks& hooks, const SysexPassOptions& opt, const QString& path, SysexBindings& live,
                           EffectState* effects)
{
    // Shared by the hooks that check, place and commit, so the bindings found by the first are
    // still there for the others. It lives as long as one of those hooks does.
    auto pending = std::make_shared<SysexBindings>();
    const int mainCode = opt.SoundSetCode;
    SysexPassOptions o = opt;
    o.SongFileName = path;
    // The start set-up is left out of the check pass because the PlaceStartSetUp hook below does
    // it as a step of its own, on the same pending bindings.
    o.DeferStartSetUp = true;
    const bool newSong = path.isEmpty();
    hooks.CheckSysexs = [o, pending, newSong](Song& song) {
        // An effect track built for an earlier song that never came in goes.
        if (o.EffectImport) o.EffectImport->DiscardImport();
        if (newSong) CheckSysexsForNewSong(song, o, *pending);
        else CheckSysexs(song, o, *pending);
    };
    hooks.PlaceStartSetUp = [o, pending](Song& song) { PlaceStartSetUp(song, o, *pending); };
    // This is the one place where `live` is overwritten. The pending bindings are moved, not
    // copied, so PlaceStartSetUp has to be done with them by then. The import is committed here
    // too, so bindings and effect track change together.
    hooks.CommitLoad = [pending, &live, fx = o.EffectImport] {
        live = std::move(*pending);
        if (fx) fx->CommitImport();
    };
    hooks.ScInsertionFromSong = [&live](Song&) { SetScInsertionFromSong(live); };
    // Reads `live`, not the pending set, so it sees the new song's drum arrays only after
    // CommitLoad has run.
    hooks.DrumSysex = [&live, effects, mainCode](const Song&) {
        DrumSysexSources src;
        src.LimexDrumsSysexArray = live.LimexDrumsSysexArray;
        src.KetronDrumsSysexArray = live.KetronDrumsSysexArray;
        if (effects) {
            EffectStateDrumTemplates parts(*effects);
            parts.MainCode = mainCode;
            for (int p = 0; p < 16; ++p) src.PartModeTemplates[size_t(p)] = parts.PartMode(p);
        }
        return src;
    };
    // Without an effect state there are no templates to switch, and the hook stays as it was.
    if (effects)
        hooks.SwitchPartMode = [effects, mainCode](int strip, uint8_t mode) {
            EffectStateDrumTemplates parts(*effects);
            parts.MainCode = mainCode;
            SwitchPartModeOn(parts.PartMode(strip), mode);
        };
}

}  // namespace vlx

namespace vlx {

// The code's descriptor picks the path: the Motif family goes to SyncMotifEffects, XG to
// SyncEffectsFromTrack. The vocal controllers and partItemText reach only the XG path, `motif`
// only the Motif one.
EffectSyncResult SyncSongEffects(SongDocument& doc, EffectState& state, int code, const SettingsValues& s,
                                 IEffectSlotStore* store, VocalHarmonyController* vocalHarmony,
                                 VocalEffectController* vocalEffect, const MotifSyncHooks& motif,
                                 const std::function<QString(int strip)>& partItemText)
{
    const EffectModelDescriptor* d = EffectDescriptor(code);
    if (d && d->Row->Family == EffectHeaderFamily::Motif) {
        MotifSyncOptions o;
        o.Enabled = s.AutoSysex && s.MotifDSPsEnabled;
        o.AutoChorus = s.MotifAutoChorus;
        o.AutoReverb = s.MotifAutoReverb;
        o.AutoMasterFX = s.MotifAutoMasterFX;
        o.MasterEQFX = s.MotifMasterEQFX;
        o.AutoRouting = s.MotifAutoRouting;
        // Stops at the shorter of the two arrays, so entries without a stored setting keep their
        // default.
        for (size_t p = 0; p < o.AudioRouting.size() && p < s.MotifAudioRouting.size(); ++p) o.AudioRouting[p] = s.MotifAudioRouting[p];
        o.AutoPartEQ = s.MotifAutoPartEQ;
        if (motif.InsertSwitches) o.InsertSwitches = *motif.InsertSwitches;
        o.ActiveMidiIndex = motif.ActiveMidiIndex;
        o.German = s.GermanLanguage;
        o.Store = store;
        o.Voices = motif.Voices;
        o.Insertions = motif.Insertions;
        o.MasterEffect = motif.MasterEffect;
        return SyncMotifEffects(doc, state, *d, o);
    }
    // An unknown code has no descriptor and ends here as well, with an empty result and the song
    // untouched.
    if (!d || d->Row->Family != EffectHeaderFamily::XG) return {};
    EffectSyncOptions o;
    o.Enabled = s.AutoSysex && s.YamahaDSPsEnabled;
    o.AutoChorus = s.YamahaAutoChorus;
    o.AutoReverb = s.YamahaAutoReverb;
    o.AutoMasterEQ = s.YamahaAutoMasterEQ;
    o.MasterEQ = s.YamahaMasterEQ;
    o.German = s.GermanLanguage;
    o.Store = store;
    o.VocalHarmony = s.YamahaVocalHarmony;
    // The load copies are asked for only if the model has them; otherwise the sync gets null.
    o.Loads = d->hasLoadCopies() ? &state.loadsOf(d->Row->Id) : nullptr;
    o.AutoVocalHarmony = s.YamahaAutoVocalHarmony;
    o.AutoVocalHarmonyIdx = s.YamahaAutoVocalHarmonyIdx;
    o.VocalHarmonyEditor = vocalHarmony;
    o.VocalEffectEditor = vocalEffect;
    o.PartItemText = partItemText;
    return SyncEffectsFromTrack(doc, state.of(d->Row->Id), *d, o);
}

QString StripPartItemText(const Song& song, int strip, int channel, const QString& soundName)
{
    // The mask keeps the index within the 16 strips: 15 stays 15, while 16 wraps to 0.
    const TMidiChannelData& d = song.MidiData[size_t(strip & 15)];
    // A sound counts as present from patch 0 upwards, given a loaded song and an active strip. A
    // negative patch means none.
    return MakePatchNameTexts(channel, song.MidiFileLoaded && d.Active && d.Patch >= 0, soundName).PartText;
}

// The member initialisers have all run when the body starts, so Effects and Names exist and only
// their options need filling from Settings.
HeadlessSong::HeadlessSong(int code, SettingsValues settings) : Settings(std::move(settings))
{
    Effects.Options.GermanLanguage = Settings.GermanLanguage;
    Effects.Options.MaxMeasures = Settings.YamahaDSPsMaxMeasure;
    Effects.Options.MotifAlwaysNewRouting = Settings.MotifAlwaysNewRouting;
    Effects.Options.Track.MasterEQ = Settings.YamahaMasterEQ;
    Effects.Options.Track.VocalHarmony = Settings.YamahaVocalHarmony;
    Effects.Options.Track.RemoveMicVolume = Settings.YamahaAutoRemoveMicVolume;
    Main.InstrumValue = uint8_t(code);
    Main.Instrument = InstrumentNameByCode(code);
    Names.AutoProgChange = Settings.AutoProgChange;
    Names.GermanLanguage = Settings.GermanLanguage;
    // Looks the event up at call time, so it follows the bindings of whichever song is open. The
    // captured `this` ties the object to its address.
    Names.OrganFluteEvent = [this](int channel) { return Bindings.TyrosOrganFluteSysexs[size_t(channel)]; };
    Names.createSoundSet(code);
}

bool HeadlessSong::open(const QString& path) { return run(path, {}); }

bool HeadlessSong::create(const std::function<void(OpenSongHooks&)>& build) { return run(QString(), build); }

// Both open() and create() end here. An empty path makes the System Exclusive pass treat the song
// as new, and a given `build` tells OpenMidiFile that a hook makes the song.
bool HeadlessSong::run(const QString& path, const std::function<void(OpenSongHooks&)>& build)
{
    OpenSongContext ctx{song, Changed, RouteIndex, Recent, {Main}, OpenSongSettingsFrom(Settings), {}, &Names};
    ctx.Settings.RemoveCountInRadical = Settings.RemoveCountIn && RemoveCountInRadical;
    CheckContext checks = CheckContextFrom(Settings);
    checks.DataPath.clear();  // no report files without a window
    InstallLoadChecks(ctx.Hooks, Settings, checks);
    SysexPassOptions sysex = SysexPassOptionsFrom(Settings, Main);
    sysex.EffectImport = &Effects;
    InstallSysexPassHooks(ctx.Hooks, sysex, path, Bindings, &EffectRecords);
    // Runs after the standard hooks are in, so `build` can replace them, but StopPlayback is set
    // below and overrides whatever it puts there.
    if (build) build(ctx.Hooks);
    // As in the program: the loaded song and its effect track go once the new one was read.
    bool replacing = false;
    ctx.Hooks.StopPlayback = [this, &replacing] {
        doc.beginSongReplace();
        replacing = true;
    };
    Loaded = OpenMidiFile(path, bool(build), ctx);
    // Comes before the test for failure, so a replacement that was begun is also ended when the
    // load fails after that point. If StopPlayback never ran, nothing was begun and there is
    // nothing to end.
    if (replacing) doc.endSongReplace();
    if (!Loaded.Loaded) return false;
    // The effect blocks show what the song holds, as in the program.
    MotifSyncSteps steps(EffectRecords, doc, Main.InstrumValue, Settings.GermanLanguage, shippedDataDir(), userDataDir());
    MotifSyncHooks motif = steps.hooks();
    // CommitLoad has already moved the new bindings in, so these are the switches of the song just
    // opened.
    motif.InsertSwitches = &Bindings.MotifInsertsArray;
    EffectButtons = SyncSongEffects(doc, EffectRecords, Main.InstrumValue, Settings, SlotStore, nullptr, nullptr, motif,
                                    [this](int s) {
                                        return StripPartItemText(song, s, song.MidiData[size_t(s)].MidiChannel,
                                                                 Loaded.StripNames[size_t(s)]);
                                    });
    // The window reads the lyrics and XF chords of every song it opens; the
    // tools work on what that read fills in (the chords and chord lines a
    // transposition moves), so a song opened here gets the same.
    const LyricsDisplayResult lyrics =
        ReadAndShowLyrics(song, LyricsDisplayOptionsOf(LyricsSettingsOf(Settings), song.MidiFileName, Loaded.SongLength));
    // Only ever sets the flag, so a change already noted during loading isn't lost when the lyrics
    // changed nothing.
    if (lyrics.SongChanged) Changed = true;
    return true;
}

// Call it after an open, since the strips and drum editors come from Loaded and the song. The
// context points at Names, so it must not outlive this object.
WriterContext HeadlessSong::writer()
{
    WriterContext w;
    ApplyWriterSettings(w, Settings);
    w.MidiRouting = {Main};
    for (int s = 0; s < 16; ++s) {
        w.Realtime[size_t(s)].RouteIndex = RouteIndex[size_t(s)];
        // Keeps the low four bits, so the channel is within 0 to 15: 9 stays 9, and 16 becomes 0.
        w.Realtime[size_t(s)].OutChannel = uint8_t(song.MidiData[size_t(s)].MidiChannel & 0x0F);
    }
    w.SoundNames = &Names;
    // Entries 1 and 2 of DrumEditors supply the second and third drum editor; entry 0 isn't passed
    // on here.
    w.DrumsSec.ForceToChannel10 = Loaded.DrumEditors[1].ForceToChannel10;
    w.DrumsSec.DrumMidiChannel = Loaded.DrumEditors[1].Strip;
    w.DrumsThird.ForceToChannel10 = Loaded.DrumEditors[2].ForceToChannel10;
    w.DrumsThird.DrumMidiChannel = Loaded.DrumEditors[2].Strip;
    w.MainEffects = WriterEffectsOf(doc, EffectRecords);
    return w;
}

SaveResult HeadlessSong::encode(int format, const QString& targetPath, QByteArray& out)
{
    WriterContext w = writer();
    // Anything but 0 is written as format 1, so a 2 gives format 1 too.
    const SaveResult r = format == 0 ? EncodeMidiFileFormat0(song, targetPath, w, out)
                                     : EncodeMidiFileFormat1(song, targetPath, w, out);
    // Needs the same context the encoder worked with, since MainEffects is passed to both. It runs
    // whatever the result was, so a failed encoding resets the effect track as well.
    ResetEffectTrackAfterSave(doc, w.MainEffects);
    return r;
}

// Takes the same steps as encode(), but the writer puts the file at `path` instead of filling a
// byte array. The result is kept until the effect track has been reset.
SaveResult HeadlessSong::save(int format, const QString& path)
{
    WriterContext w = writer();
    const SaveResult r = format == 0 ? SaveMidiFileFormat0(song, path, w) : SaveMidiFileFormat1(song, path, w);
    ResetEffectTrackAfterSave(doc, w.MainEffects);
    return r;
}

}  // namespace vlx
