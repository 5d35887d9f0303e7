#include "app/SongIO.h"

#include "app/Paths.h"
#include "core/NotePairing.h"
#include "editors/drums/DrumBlock.h"

namespace vlx {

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

void InstallLoadChecks(OpenSongHooks& hooks, const SettingsValues& s, const CheckContext& checks)
{
    const int32_t minLength = s.MinNoteLength;
    hooks.PairNotes = [](Song& song, int track) {
        if (track < 0 || track >= int(song.MidiTrack.size())) return false;
        return SetNoteOnOffPointers(song.MidiTrack[size_t(track)].TrkFirstEvent);
    };
    hooks.NoteOnOffCheck = [checks](Song& song) {
        QString message;
        return CheckForNoteOnsNoteOffs(song, checks, message) ? QString() : message;
    };
    hooks.ZeroLengthCheck = [minLength](Song& song) { CheckForZeroLength(song, minLength); };
    hooks.AfterLoadCheck = [checks](Song& song) { CheckLoadedTracks(song, checks); };
    hooks.DrumEditorNrpns = DrumBlockLoadHook(s.ResetBassDrumReverb, s.GermanLanguage);
}

}  // namespace vlx

namespace vlx {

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
    o.GermanLanguage = s.GermanLanguage;
    return o;
}

void InstallSysexPassHooks(OpenSongHooks& hooks, const SysexPassOptions& opt, const QString& path, SysexBindings& live)
{
    auto pending = std::make_shared<SysexBindings>();
    SysexPassOptions o = opt;
    o.SongFileName = path;
    const bool newSong = path.isEmpty();
    hooks.CheckSysexs = [o, pending, newSong](Song& song) {
        if (newSong) CheckSysexsForNewSong(song, o, *pending);
        else CheckSysexs(song, o, *pending);
    };
    hooks.CommitLoad = [pending, &live] { live = std::move(*pending); };
    hooks.DrumSysex = [&live](const Song&) {
        DrumSysexSources src;
        src.LimexDrumsSysexArray = live.LimexDrumsSysexArray;
        src.KetronDrumsSysexArray = live.KetronDrumsSysexArray;
        return src;
    };
}

}  // namespace vlx
