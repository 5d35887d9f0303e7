#pragma once
// The program's state, owned in one place: the song, the settings, the sound
// names, the active output routes and the run-time flags of the shell. The
// main window and every other window hold a reference to it; functions that
// change it take it as a parameter. Nothing here touches a window.
#include "app/Settings.h"
#include "sysex/SysexBindings.h"
#include "core/OpenSong.h"
#include "core/Routing.h"
#include "core/Song.h"
#include "core/SongDocument.h"
#include "core/WriterContext.h"
#include "effects/EffectState.h"
#include "effects/EffectSync.h"
#include "effects/SongEffectImport.h"
#include "effects/EffectModels.h"
#include "sounds/SoundNameProvider.h"
#include "mixer/MixerContext.h"
#include "mixer/MixerState.h"
#include "mixer/Transposition.h"
#include "playback/LiveOutput.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vlx {

// The outcome of writing the song to a file.
struct SongSaveOutcome {
    bool Ok = false;
    QString Message;  // why not; shown to the user
    // The failure was an event the writer could not encode or memory it could
    // not get, which it raises to its caller; a file it could not write (or
    // a track that runs backwards) it tells the user itself and returns.
    bool Raised = false;
};

// Writes `song` as a Standard MIDI File of `format` (0 or 1) to `path`.
using SongSaver = std::function<SongSaveOutcome(const Song& song, const QString& path, int format)>;

class TMidiPlayer;
class IMidiPortSystem;
class EffectWindows;

class AppContext;
void UpdateVstUse(AppContext& ctx);

class AppContext {
public:
    // `storeFile`: the settings store; `shippedDir`/`userDir`: the sound-list folders
    // (empty: the program's own folders).
    explicit AppContext(const QString& storeFile = RegistryFilePath());
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Settings settings;
    // The song and what must stay true about it (references, undo, notices).
    SongDocument doc;
    Song& song = doc.song();
    std::unique_ptr<SoundNameProvider> soundNames;
    // What the System Exclusive pass bound of the loaded song.
    SysexBindings sysexBindings;
    // The bindings' event pointers are references the document keeps true.
    ReferenceRegistration sysexReferences{
        doc, [this](const EventPointerVisitor& fn) { sysexBindings.forEachEventPointer(fn); }};

    // The effect-block records of the keyboard models and the effect windows
    // made so far (kept for the run); the records' events are references the
    // document keeps true.
    EffectState effects;
    // Made by the main window, which wires the windows to the document's
    // notices; null where no window exists (the tools, headless tests).
    std::shared_ptr<EffectWindows> effectWindows;
    EffectSetupFlags effectFlags;
    ReferenceRegistration effectReferences{doc, [this](const EventPointerVisitor& fn) { effects.forEachEventPointer(fn); }};
    // Builds the main output model's effect track on every open and hands it
    // to the document when the new song is in.
    SongEffectImport effectImport{doc, effects};

    // Active output routes (route 0 the main output) and each strip's route.
    std::vector<TMidiRouting> MidiRouting;
    std::array<uint8_t, 16> RouteIndex{};
    // The MIDI player, once created (its port lists and output objects); null before.
    TMidiPlayer* Player = nullptr;  // the main window's player, once it exists
    // The MIDI ports the player uses; empty: the system's. Tests put fakes here.
    std::function<std::unique_ptr<IMidiPortSystem>()> MidiPortsFactory;

    // The MIDI input chosen in the settings window (its name is a setting).
    int32_t MidiInputDeviceID = -1;
    int32_t MidiInputIndex = -1;
    // Radical count-in removal: an option for this run only, never stored.
    bool RemoveCountInRadical = false;

    // The mixer's state beside the song. The strips send through Player and
    // keep their pending values and velocity offsets in its Realtime records.
    MixerState mixer;

    QString ApplicationPath;  // the program's folder, ending with '/'
    QString DataPath;         // the user's data folder, ending with '/'
    QString VersionRoot;
    QString VersionString;

    // Run-time flags.
    bool MidiDriverReady = false;
    bool AllFormsCreated = false;
    bool& AutoBackupChanged = doc.AutoBackupChanged;  // set by every edit, cleared by a backup
    bool& SongChanged = doc.SongChanged;              // set by every edit, cleared by a save or a load
    bool InstrumentChanged = false;  // the settings window took the song off after a change of output
    bool VSTiInUse = false;
    bool VSTiOnly = false;
    int32_t SongLength = 0;          // ms, of the loaded song
    // The file format (0 or 1) Save, the backups and the properties use: the
    // format the song was read in, then the one the last "Save as" wrote.
    int SongFileFormat = 1;
    int ScaleIndex = 0;
    QString AutoloadFileName;

    // The last load's outcome: strip names, drum editors, file-name label.
    OpenSongResult LastLoad;
    // The effect blocks' buttons as the last open's effect sync left them.
    EffectSyncResult EffectButtons;

    // The one way to a strip's output outside playback; it follows `Player`.
    TLiveOutput live{doc, MidiRouting, RouteIndex, &Player};
    // What the mixer's functions see of all this.
    MixerContext mixerContext{doc, song, mixer, live, MidiRouting, RouteIndex, Player, sysexBindings, soundNames,
                              LastLoad, SongLength,
                              MixerSettings{settings.GermanLanguage, settings.MultiMidi, settings.RolandSCDefaultMap,
                                            settings.RolandSCDefaultMapIdx, settings.IntelligentTranspose,
                                            settings.IntelligentTransp_M, settings.UseGermanChords, settings.RecMidiMode,
                                            settings.AutoSysex, settings.MidiInputName,
                                            [this](const QString& key, int32_t value) {
                                                settings.WriteIntToUserRegistry(key, value);
                                            }},
                              [this] { UpdateVstUse(*this); }};
    // How note edits get their keys under the song transposition.
    MixerNoteTransposition noteTransposition{mixerContext};
    operator MixerContext&() { return mixerContext; }
    operator const MixerContext&() const { return mixerContext; }

    // Writes the song: the file writers (SaveWithWriters) unless replaced.
    SongSaver SaveSong;
    // The player's commands, once a player exists.
    std::function<void()> StopPlayback;
    std::function<void()> StartPlayback;
    std::function<bool()> IsPlaying;

    bool german() const { return settings.GermanLanguage; }
};

// Active output routes from the stored routing table: route 0 always, the
// others when several outputs are on and the route names a model. Each route
// gets its model's sound-set code. Sets MidiDriverReady.
void BuildActiveRoutes(AppContext& ctx);

// The sound names take the settings the sets read when they are made (the
// sound converter, the TE200 extension, the sort options; the interface
// language they ask the settings for themselves), and every active route's set is made, in route order, once per
// run. What their lists found wrong in the user's list files goes to `show`,
// one call per message; without it the messages stay collected.
void PrepareRoutedSoundSets(AppContext& ctx, const std::function<void(const QString&)>& show);
// Every route's sound set made, in route order (a route's model uses its
// lists as soon as the route has it, whether or not a strip plays there
// yet), with the sort options as the settings hold them now, what their
// lists found wrong told to `show` one call per message.
void ReadRouteSoundLists(AppContext& ctx, const std::function<void(const QString&)>& show);

// Opens a song (or, with CreateNew, builds one through hooks.BuildNewSong)
// through the loading pipeline with the context's song, routes and sound
// names, and the song checks of the settings. A successful load stores the recent-files list and clears
// SongChanged. The sound sets of all routed models are created first.
OpenSongResult OpenSongInContext(AppContext& ctx, const QString& path, bool createNew, OpenSongHooks hooks);

// What the file writers need from the context: the saving settings, the
// routes, each strip's route, the drum editors' channel-10 switches, the
// sound names and the document's effect track.
WriterContext MakeWriterContext(AppContext& ctx);

// The vocal harmony's timed on/off list of the effect track's model, with
// vocal harmony editing on: the display timer sends the entry that is due
// (one per tick), a seek sends the state in force there, a stop rewinds.
void VocalSwitchTick(AppContext& ctx, int32_t ms);
void VocalSwitchSeek(AppContext& ctx, int32_t ms);
void VocalSwitchReset(AppContext& ctx);
// Writes `song` with the format-0 or format-1 writer; the file is replaced
// only when complete. The song is only read (the automatic backup saves
// with it too and leaves it exactly as it was).
SongSaveOutcome SaveWithWriters(AppContext& ctx, const Song& song, const QString& path, int format);

// VST use of the strips after a load: VSTiInUse when some strip plays on a
// VST instrument route, VSTiOnly when all do; with all strips on VST
// instruments every track's delay becomes 0.
void UpdateVstUse(AppContext& ctx);

// Saves the song to `path` in `format` through ctx.SaveSong. On success the
// song is the saved file from now on: its name, its song-name event's text
// (TakeSavedSongName), its format, the recent files, and no unsaved changes.
SongSaveOutcome SaveSongAs(AppContext& ctx, const QString& path, int format);

}  // namespace vlx
