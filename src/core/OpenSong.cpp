#include "core/OpenSong.h"

#include "core/CountInRemover.h"
#include "core/EffectModelTable.h"
#include "core/FirstValues.h"
#include "core/LaterProgramBanks.h"
#include "core/Lang.h"
#include "core/LoadPreparation.h"
#include "core/MidiFileReader.h"
#include "core/SoundSets.h"
#include "core/TempoMap.h"


#include <algorithm>

namespace vlx {
namespace {

uint8_t codeOfRoute(const std::vector<TMidiRouting>& routes, int route)
{
    if (route >= 0 && route < int(routes.size())) return routes[size_t(route)].InstrumValue;
    return routes.empty() ? 0 : routes[0].InstrumValue;
}

// Reads the file whole and decodes it into `fresh`. Returns false with the
// message for the user.
bool readInto(const QString& path, Song& fresh, DecodeState& st, const OpenSongContext& ctx, QString& message)
{
    const bool de = ctx.Settings.GermanLanguage;
    QByteArray data;
    if (!ReadSongFileBytes(path, de, data, message)) return false;
    DecodeOptions opt;
    opt.PrevCommandMode = ctx.Settings.PrevCommandMode;
    opt.WordBoxSearch = ctx.Settings.WordBoxSearch;
    opt.GermanLanguage = de;
    opt.Routes = ctx.Routes;
    opt.CheckSysexs = ctx.Hooks.CheckSysexs;
    try {
        DecodeMidiData(data, fresh, opt, st);
    } catch (const EMidiError& e) {
        // The reader's own text, then the file it was reading.
        message = e.Message + QStringLiteral("\r\"") + path + u'"';
        return false;
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Error allocating memory!");
        return false;
    }
    return true;
}

}  // namespace

void ClearMidiMemory(Song& song)
{
    song.FreeAllTracks();
    song.MidiFileLoaded = false;
    // No link into the freed events may remain.
    for (int c = 0; c < 16; ++c) {
        const std::array<TDrumsRec, 128> drums = song.MidiData[c].DrumArray;
        ResetChannelData(song.MidiData[c], c);
        for (int n = 0; n < 128; ++n) {  // the drum editors' stored values stay
            song.MidiData[c].DrumArray[n].sLevel = drums[n].sLevel;
            song.MidiData[c].DrumArray[n].sLowPass = drums[n].sLowPass;
            song.MidiData[c].DrumArray[n].sPitch = drums[n].sPitch;
            song.MidiData[c].DrumArray[n].sReverb = drums[n].sReverb;
        }
    }
    song.FirstPatches.fill(nullptr);
    for (auto& f : song.FirstControllers) f.fill(nullptr);
    for (TCountInRec& r : song.CountInArray) r.NoteEvents.fill(nullptr);
    for (TKeySignArray& k : song.KeySignArray) k.ValArray.clear(), k.Elements = 0;
    song.HyphenArray.clear();
    song.HyphenArrayElements = 0;
    song.KaraokeArray.clear();
    song.KaraokeArrayElements = 0;
    song.MotifMartor = song.SongNameEvent = song.XGResetEvent = song.GM2ResetEvent = song.StartResetEvent = nullptr;
    song.KarvelRemoteCtrl00 = song.KarvelRemoteCtrl32 = song.KarvelRemotePatch = nullptr;
    song.NumberOfSourceTracks = 0;
}

OpenSongResult OpenMidiFile(const QString& FileToOpen, bool CreateNew, OpenSongContext& ctx)
{
    OpenSongResult res;
    const OpenSongSettings& set = ctx.Settings;
    const bool de = set.GermanLanguage;
    auto fail = [&](const QString& message) {
        res.Message = message;
        if (ctx.Hooks.ShowMessage && !message.isEmpty()) ctx.Hooks.ShowMessage(message);
        return res;
    };

    // The new song is built aside; the loaded one stays until it succeeded.
    Song fresh;
    fresh.MidiData[9].DrumPart = 1;
    DecodeState st;
    if (CreateNew) {
        if (!ctx.Hooks.BuildNewSong || !ctx.Hooks.BuildNewSong(fresh)) return fail(QString());
        fresh.MidiFileName = ctx.song.MidiFileName;
        if (ctx.Hooks.CheckSysexs) ctx.Hooks.CheckSysexs(fresh);
    } else {
        QString message;
        if (!readInto(FileToOpen, fresh, st, ctx, message)) return fail(message);
        fresh.MidiFileName = FileToOpen;
        // The count-in, on the song just read.
        CountInOptions ci;
        ci.RemoveCountIn = set.RemoveCountIn;
        ci.RemoveCountInRadical = set.RemoveCountInRadical;
        ci.ReloadTempoTimeSign = [](Song& s) { ReloadTempoTimeSign(s); };
        HandleCountInOnLoad(fresh, ci);
    }
    // The reset and the set-up are placed for the song without its clicks,
    // as its next open finds it.
    if (ctx.Hooks.PlaceStartSetUp) ctx.Hooks.PlaceStartSetUp(fresh);

    // Unsaved changes of the song being replaced go to a backup first; the
    // flag clears only when the backup was written.
    if (ctx.AutoBackupChanged && ctx.song.MidiFileLoaded) {
        const bool saved = ctx.Hooks.BackupSong ? ctx.Hooks.BackupSong(ctx.song) : false;
        if (!saved && !(ctx.Hooks.ConfirmDiscard && ctx.Hooks.ConfirmDiscard())) return res;
    }
    if (ctx.Hooks.StopPlayback) ctx.Hooks.StopPlayback();

    // The drum editors' stored values outlive the song.
    for (int c = 0; c < 16; ++c)
        for (int n = 0; n < 128; ++n) {
            const TDrumsRec& o = ctx.song.MidiData[c].DrumArray[n];
            TDrumsRec& r = fresh.MidiData[c].DrumArray[n];
            r.sLevel = o.sLevel;
            r.sLowPass = o.sLowPass;
            r.sPitch = o.sPitch;
            r.sReverb = o.sReverb;
        }
    ctx.song = std::move(fresh);
    if (ctx.Hooks.CommitLoad) ctx.Hooks.CommitLoad();
    ctx.AutoBackupChanged = false;
    ctx.RouteIndex = st.RouteIndex;
    res.Warnings = st.Warnings;
    Song& song = ctx.song;
    song.MidiFileLoaded = false;

    std::array<uint8_t, 16> stripCode{};
    for (int s = 0; s < 16; ++s) stripCode[s] = codeOfRoute(ctx.Routes, ctx.RouteIndex[s]);
    const uint8_t mainCode = codeOfRoute(ctx.Routes, 0);

    // The time map.
    res.SongLength = RebuildTimeMap(song);

    // Loop panel and play positions.
    for (TMyTrack& t : song.MidiTrack) {
        t.TrkLoopStart = t.TrkFirstEvent;
        t.TrkPlayEvent = t.TrkFirstEvent;
    }
    res.LoopEnd = res.SongLength - 100;
    if (song.TimeZone && !song.TimeZone->empty()) {
        const TTimeZone& last = song.TimeZone->back();
        res.LoopEndMTC = QStringLiteral("%1:%2").arg(last.Measure).arg(int(last.Beat), 2, 10, QLatin1Char('0'));
        res.LoopLengthText = last.Measure <= 5 ? QString::number(last.Measure) : QStringLiteral("4");
    }

    // Programs, bank selects and controllers for the mixer.
    FindKarvelRemoteSequence(song);
    LoadPrepOptions prep;
    prep.AutoProgChange = set.AutoProgChange;
    prep.RolandSCDefaultMap = set.RolandSCDefaultMap;
    prep.RolandSCDefaultMapIdx = set.RolandSCDefaultMapIdx;
    prep.StripCode = stripCode;
    prep.MainCode = mainCode;
    prep.GermanLanguage = de;
    if (ctx.SoundNames)
        prep.ListsBank = [names = ctx.SoundNames](int code, int msb, int lsb, int program) {
            return names->ListsBank(code, msb, lsb, program);
        };
    ServedPrograms served;
    PrepareProgramsAndBanks(song, prep, &served);
    for (TMidiChannelData& d : song.MidiData)
        for (TDrumsRec& r : d.DrumArray) {
            const int8_t sl = r.sLevel, slp = r.sLowPass, sp = r.sPitch, sr = r.sReverb;
            r = TDrumsRec{};
            r.sLevel = sl, r.sLowPass = slp, r.sPitch = sp, r.sReverb = sr;
        }
    // No parameter values yet: every entry reads -1 again.
    song.NRPNArray.reset();
    song.RPNArray.reset();
    SetFirstValues(song);
    TieFirstBanksToFirstPrograms(song, served);
    ReadFirstValues(song);
    InsertDefaultControllers(song, prep);

    // Mixer strips.
    res.VelocityTags = ComputeVelocityStatistics(song, res.NotesVelocities);
    ApplyDefaultVolumes(song);
    // A kit the drum channel's model offers in its own kit lists stays as it is.
    ListedKit listedKit;
    if (ctx.SoundNames)
        listedKit = [names = ctx.SoundNames, code = stripCode[9]](int msb, int lsb, int program) {
            return names->ListsKit(code, msb, lsb, program);
        };
    if (set.AutoProgChange) RepairDrumChannel(song, stripCode[9], song.XGSystemOnPresentOnLoad, listedKit);
    for (int s = 0; s < 16; ++s) {
        if (song.MidiData[s].Patch == -1 || !ctx.SoundNames) res.StripNames[s] = QStringLiteral("???");
        else res.StripNames[s] = ctx.SoundNames->PatchName(stripCode[s], song, s);
    }
    SetDrumPartsFromBanks(song, stripCode, res.NotesVelocities);
    if (set.AutoSysex) {
        const DrumSysexSources src = ctx.Hooks.DrumSysex ? ctx.Hooks.DrumSysex(song) : DrumSysexSources{};
        SetDrumPartsFromSysex(song, mainCode, set.YamahaDSPsEnabled, src);
    }
    if (set.AutoProgChange)
        RepairLaterDrumPrograms(song, served, stripCode[9], song.XGSystemOnPresentOnLoad, listedKit);
    // A later program change on the bank the first one was moved from plays
    // the sound the first one now plays, not a bank the model does not list.
    if (set.AutoProgChange && ctx.SoundNames) {
        ISoundNameProvider& names = *ctx.SoundNames;
        ApplyLaterBankWrites(LaterProgramBankWrites(song, served, [&](int s, int msb, int lsb, int program) {
            return names.AnswerAsFirstProgram(stripCode[size_t(s)], song, s, msb, lsb, program);
        }));
    }
    // A strip whose channel a later track gives a program change on the same
    // tick shows and edits that one, which the keyboard plays last.
    {
        std::array<PtrMidiEvent, 16> was{};
        for (int s = 0; s < 16; ++s) was[size_t(s)] = song.MidiData[s].PatchEvent;
        const FollowedSounds followed = FollowLaterTracksSounds(song, LaterTrackBanks::OnTheProgramsTick);
        for (int s = 0; s < 16; ++s)
            if (song.MidiData[s].PatchEvent != was[size_t(s)] && ctx.SoundNames)
                res.StripNames[s] = ctx.SoundNames->PatchName(stripCode[s], song, s);
        // ... with the bank selects that play with it, which a browser writes
        // into. The converter above repaired by the program change's own
        // track's ones, as every open does, so that a song saves the same
        // bytes at each open; by those that play the name is only told.
        std::array<std::array<PtrMidiEvent, 2>, 16> repairedBy{};
        for (size_t s = 0; s < 16; ++s) repairedBy[s] = {song.FirstControllers[s][0], song.FirstControllers[s][32]};
        FollowPlayedBankSelects(song, followed);
        for (size_t s = 0; s < 16; ++s) {
            const std::array<PtrMidiEvent, 2> played = {song.FirstControllers[s][0], song.FirstControllers[s][32]};
            if (played == repairedBy[s] || !repairedBy[s][0] || !repairedBy[s][1] || !ctx.SoundNames) continue;
            // While the strip holds other bank selects than its first ones,
            // a name query repairs nothing (StandsOnFirstProgram): pointing
            // the first ones back at those the converter repaired by, for the
            // query only, has the played sound named and left as it is.
            song.FirstControllers[s][0] = repairedBy[s][0];
            song.FirstControllers[s][32] = repairedBy[s][1];
            res.StripNames[s] = ctx.SoundNames->PatchName(stripCode[s], song, int(s));
            song.FirstControllers[s][0] = played[0];
            song.FirstControllers[s][32] = played[1];
        }
    }
    ComputeDrumStatistics(song);

    // Drum editors.
    DrumStripChoice choice;
    choice.AutoSysex = set.AutoSysex;
    choice.YamahaDSPsEnabled = set.YamahaDSPsEnabled;
    choice.MainCode = mainCode;
    choice.RouteIndex = ctx.RouteIndex;
    const bool withModel = set.MultiMidi && ctx.Routes.size() > 1;
    auto setUp = [&](int editor, int strip, bool force10) {
        DrumEditorSetup& e = res.DrumEditors[size_t(editor - 1)];
        e.Caption = DrumEditorCaption(editor, de, false, QString(), QString(), -1);
        if (strip < 0 || strip > 15) return;
        const TMidiChannelData& d = song.MidiData[strip];
        const bool usable = d.ActiveNotes > 0 && d.CtrlArray[0].CtrlValue != 255 && d.CtrlArray[32].CtrlValue != 255 &&
                            d.Patch != -1;
        // The first editor is shown, without names, for any drum channel
        // that plays notes, and its block is read and written all the same.
        if (!usable && !(editor == 1 && d.ActiveNotes > 0)) {
            if (editor > 1) song.MidiData[strip].DrumPart = 0;
            return;
        }
        // A further drum part on the main output of an XG model needs its
        // own part mode: with a second part, channel 10 plays in mode 2 and
        // the second part in 3; a third part plays in mode 1.
        if (editor > 1 && ctx.Hooks.SwitchPartMode && ctx.RouteIndex[size_t(strip)] == 0 && set.AutoSysex &&
            set.YamahaDSPsEnabled && HasXgEffectTrack(mainCode)) {
            if (editor == 2) {
                ctx.Hooks.SwitchPartMode(9, 2);
                ctx.Hooks.SwitchPartMode(strip, 3);
            } else {
                ctx.Hooks.SwitchPartMode(strip, 1);
            }
        }
        e.Strip = strip;
        e.Track = ChooseDrumTrack(song, strip);
        e.Nrpn = HasDrumNrpn(stripCode[strip]);
        if (e.Nrpn && ctx.Hooks.DrumEditorNrpns) ctx.Hooks.DrumEditorNrpns(song, strip, editor, e.Track);
        if (!usable) return;
        e.ClientHeight = DrumEditorClientHeight(d.ActiveNotes);
        e.ForceToChannel10 = force10;
        const QString kit = ctx.SoundNames ? ctx.SoundNames->DrumsChangeName(stripCode[strip], int8_t(d.CtrlArray[0].CtrlValue),
                                                                              int8_t(d.CtrlArray[32].CtrlValue), d.Patch)
                                           : QStringLiteral("???");
        const QString instrument = ctx.Routes.empty() ? QString() : ctx.Routes[std::min<size_t>(ctx.RouteIndex[strip], ctx.Routes.size() - 1)].Instrument;
        e.Caption = DrumEditorCaption(editor, de, withModel, instrument, kit, strip);
        e.Enabled = true;
    };
    setUp(1, 9, false);
    const int second = ChooseSecondDrumStrip(song, choice);
    setUp(2, second, song.DrumsSecForceToChannel10);
    const int third = ChooseThirdDrumStrip(song, res.DrumEditors[1].Strip);
    setUp(3, third, song.DrumsThirdForceToChannel10);

    // Finishing.
    res.FileNameLabel = FileNameLabelText(song.MidiFileName);
    song.MidiFileLoaded = true;
    res.SongLength = SetTimePositions(song);
    if (set.GeneralMidiCheck) {
        // A check that fails on its own (it repairs and may run out of
        // memory) keeps the range tools off; the song is loaded all the same.
        try {
            res.RangeMessage = ctx.Hooks.NoteOnOffCheck ? ctx.Hooks.NoteOnOffCheck(song) : QString();
        } catch (const std::exception&) {
            res.RangeMessage = tr2(de, QStringLiteral("Fehler bei der Midifile-Überprüfung!"),
                                   QStringLiteral("Error while checking the midi file!"));
        }
    } else {
        res.RangeMessage = tr2(de, QStringLiteral("Midifile-Überprüfung ist abgeschaltet!"),
                               QStringLiteral("General MIDI check is disabled!"));
    }
    if (ctx.Hooks.PairNotes) {
        // Pairing first, so that the zero-length repair can see the notes.
        if (song.MidiFileFormat == 1) {
            for (int t = 1; t < int(song.MidiTrack.size()); ++t)
                if (!ctx.Hooks.PairNotes(song, t))
                    res.PairingMessages << tr2(de, QStringLiteral("Fehler beim Berechnen der NoteOnOff-Pointer auf Spur %1."),
                                               QStringLiteral("Error processing the NoteOnOff pointers on track %1."))
                                               .arg(t);
        } else if (!ctx.Hooks.PairNotes(song, 0)) {
            res.PairingMessages << tr2(de, QStringLiteral("Fehler beim Berechnen der NoteOnOff-Pointer."),
                                       QStringLiteral("Error processing the NoteOnOff pointers."));
        }
    }
    if (ctx.Hooks.ZeroLengthCheck) {
        const int32_t end = song.MaxSongPosition;
        // A short song whose start program changes the preparation left in
        // place stays short, so that the load of its saved copy leaves them
        // there too.
        const bool keepShort = set.AutoProgChange && end <= kShortestSongEnd && HasStartProgramChanges(song);
        ctx.Hooks.ZeroLengthCheck(song, keepShort);
        if (song.MaxSongPosition != end) res.SongLength = RebuildTimeMap(song);  // a note at the end was lengthened
    }
    if (ctx.Hooks.AfterLoadCheck) ctx.Hooks.AfterLoadCheck(song);
    if (set.AutoSysex && ctx.Hooks.ScInsertionFromSong && IsRolandGsSet(mainCode)) ctx.Hooks.ScInsertionFromSong(song);
    if (!CreateNew || !song.MidiFileName.isEmpty()) AddRecentFile(ctx.RecentFiles, song.MidiFileName);
    res.Loaded = true;
    return res;
}

}  // namespace vlx
