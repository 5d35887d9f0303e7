#pragma once
// What the MIDI file writers need from outside the song: the player's per-strip
// output values, the drum editors' channel-10 switches, the output routes, the
// settings that shape a saved file, the sound names for track names and the
// main output model's effect track. One plain value, so the writers are pure
// functions of the song and this context.
#include "core/MidiEvent.h"
#include "core/Routing.h"
#include "core/SoundNames.h"
#include "core/Track.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

// The player's values of one strip that saving folds into the file.
struct TRealtimeOut {
    uint8_t OutChannel = 0;     // channel the strip's events are saved on, 0..15
    uint8_t RouteIndex = 0;     // index into MidiRouting; 0 the main output
    int8_t VelocityOffset = 0;  // added to every note-on velocity of the strip
};

// A drum editor's channel-10 switch and the strip it shows (16: none).
struct DrumEditorOut {
    bool ForceToChannel10 = false;
    int32_t DrumMidiChannel = 16;
};

// Links of one Motif XF / Motif-Rack XS insertion block to its template events
// in the effect track.
struct TMotifXSInsertData {
    PtrMidiEvent FxType = nullptr;
    PtrMidiEvent Preset = nullptr;
    std::array<PtrMidiEvent, 16> Parameter{};
    // The type as the window sync last read it (-1 after a reset) and its name.
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
};

struct TMotifInsertRecord {
    PtrMidiEvent PartSetControl = nullptr;
    PtrMidiEvent ConnectType = nullptr;
    TMotifXSInsertData DSPData;
};

// Part p's insertion A is record 2p, insertion B record 2p + 1.
using TMotifInsertArray = std::array<TMotifInsertRecord, 32>;

// The effect track of the main output's keyboard model, as its effect editors
// keep it. The writers only read it (the player may be sending it meanwhile):
// the positions and lengths of a save go to their copies. After the save the
// track takes its fixed layout again under the song lock
// (ResetEffectTrackAfterSave).
struct EffectTrackRef {
    const TMyTrack* Track = nullptr;    // null or empty: the model's effects are not in use
    int32_t SourceTrkNb = -1;     // song track that held the song's own effect messages
    // Vocal-harmony auto-switch events at indices 1 .. VocalHarmonySwitchElm - 1.
    const std::vector<PtrMidiEvent>* VocalHarmonySwitches = nullptr;
    int32_t VocalHarmonySwitchElm = 0;
    const TMotifInsertArray* MotifInserts = nullptr;  // Motif XF and Motif-Rack XS
    // Set by a save whose merge ran to its end (no order fault), and whether
    // it merged into a format-0 file.
    bool Merged = false;
    bool MergedFormat0 = false;
};

struct WriterContext {
    WriterContext()
    {
        for (int s = 0; s < 17; ++s) Realtime[size_t(s)].OutChannel = uint8_t(s);
        MidiRouting.push_back(TMidiRouting{});
    }

    bool GermanLanguage = false;

    // Settings
    bool DontSaveSMF33 = false;        // leave out every port meta with one data byte
    bool SaveMidiRunningMode = false;  // channel messages with running status
    bool MultiMidi = false;            // several outputs: routing tags and reset messages
    bool SysexsOnExtraTrack = false;   // a "Sysexs" track (song loaded from format 0)
    bool AutoSysex = true;             // a reset message per additional output route
    bool InsertSongName = false;       // the song name takes the target's file name
    bool YamahaDSPsEnabled = true;
    bool MotifDSPsEnabled = false;
    int32_t YamahaXGSxPosition = 20;
    int32_t YamahaDSPsFromPosition = 100;
    int32_t YamahaDSPsSysexDelta = 4;
    int32_t MotifGMSxPosition = 20;
    int32_t MotifDSPsFromPosition = 100;
    int32_t MotifDSPsSysexDelta = 4;
    int32_t MotifXFInsertsDelay = 500;
    int32_t MotifXSInsertsDelay = 500;

    // The routes in use (MidiRouteElements = size); entry 0 is the main output.
    std::vector<TMidiRouting> MidiRouting;
    // Per strip 0..15; entry 16 stands for the "Sysexs" track.
    std::array<TRealtimeOut, 17> Realtime{};
    DrumEditorOut DrumsSec;    // second drum editor
    DrumEditorOut DrumsThird;  // third drum editor

    // Names of the strips' sounds for the track names of the channel layout;
    // null answers as for an unknown sound.
    ISoundNameProvider* SoundNames = nullptr;

    EffectTrackRef MainEffects;

    int mainSoundSetCode() const { return MidiRouting.empty() ? 0 : MidiRouting[0].InstrumValue; }
    int routeCount() const { return int(MidiRouting.size()); }
};

// The outcome of a save. A failed save leaves the target file as it was.
struct SaveResult {
    enum Status {
        Saved,
        EncodeFault,  // an event could not be built or encoded; nothing written
        OrderFault,   // the effect track or a song track runs backwards; nothing written
        FileFault,    // the file could not be written; the old file is kept
    };
    Status status = Saved;
    QString message;
    bool ok() const { return status == Saved; }
};

}  // namespace vlx
