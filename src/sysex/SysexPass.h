#pragma once
// The System Exclusive pass that fits a freshly built song to the keyboard
// model of the main output: it switches off the reset and setup messages of
// other standards, finds or inserts the model's own, binds the messages the
// effect editors work on, hands effect messages to the model's effect track,
// and optionally adds the song-name event and a track of its own for all
// System Exclusive messages.
#include "core/MidiFileReader.h"
#include "core/Song.h"
#include "sysex/EffectImport.h"
#include "sysex/SysexBindings.h"

#include <QString>

#include <array>
#include <cstdint>

namespace vlx {

// The settings the pass reads, with the program's defaults.
struct SysexPassOptions {
    bool AutoSysex = true;
    bool InsertSongName = false;
    bool SysexsOnExtraTrack = false;
    int SoundSetCode = 0;          // InstrumValue of the main output (route 0)
    int32_t MainOutputDelay = 0;   // Delay of the main output (route 0)
    bool PelkoSpezial = false;
    bool YamahaDSPsEnabled = true;
    bool MotifDSPsEnabled = false;
    bool KorgDSPsEnabled = false;
    bool GermanLanguage = false;
    bool RolandIntegra7OutputAssign = true;
    int32_t RolandIntegra7ReverbLevel = 0;
    bool RolandIntegra7AutoRouting = false;
    bool RolandIntegra7AlwaysNewRouting = false;
    std::array<int32_t, 16> RolandIntegra7AudioRouting{};
    // Path of the song's file, the source of the song-name event. The reader
    // names the song only after decoding, so the caller passes it here; the
    // song's own MidiFileName wins when it is set.
    QString SongFileName;
    // The ticks at which the writers put an effect track's reset message into
    // a saved file (a tick from one quarter note on stands for the default).
    int32_t YamahaXGSxPosition = 20;
    int32_t MotifGMSxPosition = 20;
    // The effect-track builders of the Yamaha and Motif models; null: none.
    ISongEffectImport* EffectImport = nullptr;
    // The channels' start-up set-up goes behind the reset only when the
    // load calls PlaceStartSetUp, after its count-in step: the clicks it
    // removes decide nothing of where the reset and the set-up stand.
    bool DeferStartSetUp = false;
};

// The pass over `song`. Bindings are rebuilt from scratch; `bindings` takes
// the new ones only when the pass completes, so a pass that fails (an
// EMidiError from an allocation) leaves it naming the events it named before.
void CheckSysexs(Song& song, const SysexPassOptions& opt, SysexBindings& bindings);

// The pass for a song the new-song command has just built: the track of the
// last loaded file's System Exclusive messages means nothing for it.
void CheckSysexsForNewSong(Song& song, const SysexPassOptions& opt, SysexBindings& bindings);

// The pass's last step, where `opt.DeferStartSetUp` left it to the load:
// each channel's start-up set-up directly behind the first reset the
// keyboard gets (`found` as the pass left it), the reset ahead of an
// earlier first note.
void PlaceStartSetUp(Song& song, const SysexPassOptions& opt, SysexBindings& found);

// Installs the pass as the reader's last decoding step. `opt` is copied;
// `bindings` must outlive every decode made with `decode`.
void InstallSysexPass(DecodeOptions& decode, const SysexPassOptions& opt, SysexBindings& bindings);

// The last step of loading a song for a Sound Canvas main output (with
// automatic System Exclusive insertion): the insertion effect the song's
// part-assign message switches on is switched on (its messages that differ
// from the type's reset values become active); a song that switches none on
// gets Stereo EQ on part 1 at its reset values, switched off. An effect type
// the editor does not know hides the editor and changes nothing.
void SetScInsertionFromSong(SysexBindings& bindings);

// Hook called with a step number at fixed points of loading; does nothing.
inline void CheckEventCounter(int /*sourceIndex*/) {}

// The sound-set group of table A (1..24) a code belongs to; 0 for none.
int SysexGroupOf(int code);

}  // namespace vlx
