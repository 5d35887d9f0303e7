#pragma once
// Loading and saving songs with the user's settings: the one place where the
// settings are turned into what the load pipeline, the checks and the writers
// take.
#include "app/Settings.h"
#include "core/MidiFileWriter.h"
#include "core/OpenSong.h"
#include "core/SongChecks.h"
#include "core/SongDocument.h"
#include "core/WriterContext.h"
#include "effects/EffectSync.h"
#include "effects/MotifSync.h"
#include "effects/SongEffectImport.h"
#include "playback/LyricsOptions.h"
#include "sysex/SysexBindings.h"
#include "sysex/SysexPass.h"
#include "sounds/SoundNameProvider.h"

#include <functional>
#include <memory>

namespace vlx {

OpenSongSettings OpenSongSettingsFrom(const SettingsValues& s);
CheckContext CheckContextFrom(const SettingsValues& s);
// Settings part of the writers' context; routes, strips and drum editors are
// the caller's.
void ApplyWriterSettings(WriterContext& w, const SettingsValues& s);

// What the lyrics read of the settings, by reference into `s`.
LyricsSettings LyricsSettingsOf(const SettingsValues& s);

// The song checks and note pairing as load hooks.
void InstallLoadChecks(OpenSongHooks& hooks, const SettingsValues& s, const CheckContext& checks);

SysexPassOptions SysexPassOptionsFrom(const SettingsValues& s, const TMidiRouting& mainRoute);
// The System Exclusive pass as a load hook. What it binds goes to `live` only
// when the new song replaces the loaded one, so a failed load leaves the
// loaded song's bindings. `path` is the file being opened (empty: new song).
// With `effects` (the effect state the load imports into) the drum parts
// also follow the part-mode templates of the main output's XG model, and the
// drum editors switch those templates on.
void InstallSysexPassHooks(OpenSongHooks& hooks, const SysexPassOptions& opt, const QString& path,
                           SysexBindings& live, EffectState* effects = nullptr);

// The effect blocks of a freshly opened song shown from its effect track,
// as the program runs it at the end of every open: for the main output's
// XG model, with `AutoSysex` and `YamahaDSPsEnabled` on (else every button
// off with its default tag); the user settings from `store` under the
// YamahaAuto... switches. Models without XG blocks give no buttons.
// Without vocal controllers given, the vocal step drives the model's own
// pair (the one its windows show).
// The Motif racks run their own sync (MotifSync.h): its voices, insertion
// and master effect steps, the parts' insertion switches and the strip
// being edited come in `motif`.
struct MotifSyncHooks {
    IMotifVoiceSource* Voices = nullptr;
    IMotifInsertionSteps* Insertions = nullptr;
    IMotifMasterEffectStep* MasterEffect = nullptr;
    const std::array<bool, 16>* InsertSwitches = nullptr;
    int ActiveMidiIndex = -1;
};
EffectSyncResult SyncSongEffects(SongDocument& doc, EffectState& state, int code, const SettingsValues& s,
                                 IEffectSlotStore* store, VocalHarmonyController* vocalHarmony = nullptr,
                                 VocalEffectController* vocalEffect = nullptr, const MotifSyncHooks& motif = {},
                                 const std::function<QString(int strip)>& partItemText = {});
// A strip's part-menu text as the patch-name display writes it ("Ch 4 -
// GrandPiano", "Ch 4" without a sound), from the song and the strip's name.
QString StripPartItemText(const Song& song, int strip, int channel, const QString& soundName);

// A song opened without a window, as the program opens it: the given
// settings, one output route of the model with sound-set code `Code`, the
// System Exclusive pass, the checks, the sound converter. smftool convert and
// the whole-pipeline tests use it.
struct HeadlessSong {
    explicit HeadlessSong(int code, SettingsValues settings = {});
    HeadlessSong(const HeadlessSong&) = delete;
    HeadlessSong& operator=(const HeadlessSong&) = delete;

    SettingsValues Settings;
    TMidiRouting Main;
    SoundNameProvider Names;
    SysexBindings Bindings;
    // The song and its effect track, with the main output model's block
    // records (references the document keeps true) and the import that
    // builds the track on every open.
    SongDocument doc;
    Song& song = doc.song();
    EffectState EffectRecords;
    ReferenceRegistration EffectReferences{
        doc, [this](const EventPointerVisitor& fn) { EffectRecords.forEachEventPointer(fn); }};
    // What the System Exclusive pass bound (the insertion-switch message may
    // live in the effect track) is kept true as well.
    ReferenceRegistration BindingReferences{
        doc, [this](const EventPointerVisitor& fn) { Bindings.forEachEventPointer(fn); }};
    SongEffectImport Effects{doc, EffectRecords};
    OpenSongResult Loaded;
    // The effect sync of the last open (its user settings from SlotStore).
    EffectSyncResult EffectButtons;
    IEffectSlotStore* SlotStore = nullptr;
    // The options window's "Radical remove", which lives for one run and is
    // not among the stored settings.
    bool RemoveCountInRadical = false;

    // Opens `path`; false with Loaded.Message set when it cannot be opened.
    bool open(const QString& path);
    // A new song through the same pipeline (System Exclusive pass, checks,
    // channel state): `build` installs the hook that builds it.
    bool create(const std::function<void(OpenSongHooks&)>& build);
    // The writers' context for the opened song.
    WriterContext writer();
    // The opened song encoded as format 0 or 1, named after `targetPath`.
    SaveResult encode(int format, const QString& targetPath, QByteArray& out);
    SaveResult save(int format, const QString& path);

private:
    bool run(const QString& path, const std::function<void(OpenSongHooks&)>& build);
    std::array<uint8_t, 16> RouteIndex{};
    QStringList Recent;
    bool Changed = false;
};

}  // namespace vlx
