#pragma once
// The effect-block state records of the Yamaha arranger models: each points
// at the template System Exclusive events of the model's effect track that
// hold the block's settings. A template is switched on while its DLength is
// the message's length and off (kept, neither sent nor saved) while it is 0;
// its value is byte 6 of Meta (byte 7 too for two-byte values).
//
// The effect-track builders fill these records; the effect editors and the
// channel exchange change the events they point at. Every pointer is an
// event reference the song document keeps true (forEachEventPointer).
#include "core/MidiEvent.h"
#include "core/Track.h"
#include "core/WriterContext.h"
#include "effects/EffectModels.h"
#include "effects/MotifEffectState.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vlx {

class BlockController;
class PartEqController;
class MasterEqController;
class SongDocument;
struct VocalControllers;
struct EffectModelDescriptor;
enum class EffectBlockId : uint8_t;
struct BlockControllerSet;

// Every block record begins with the same head: the block's effect-type
// template, the type's MSB and LSB as the window sync last found them (-1
// after a reset) and its name. Every event pointer names a template of the
// model's effect track; null: no template ("no track" to every user).

// The reverb block.
struct TYamahaReverb {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    std::array<PtrMidiEvent, 16> Parameter{};   // parameters 1..16 at 0..15
    PtrMidiEvent ReverbPanorama = nullptr;
    PtrMidiEvent ReverbReturn = nullptr;
    int32_t TrackIndex = 0;
};

// The chorus block.
struct TYamahaChorus {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    std::array<PtrMidiEvent, 16> Parameter{};
    PtrMidiEvent ChorusPanorama = nullptr;
    PtrMidiEvent ChorusReturn = nullptr;
    PtrMidiEvent SendToReverb = nullptr;
    int32_t TrackIndex = 0;
};

// The variation block (DSP1).
struct TYamahaVariation {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    std::array<PtrMidiEvent, 16> Parameter{};
    PtrMidiEvent VariationPanorama = nullptr;
    PtrMidiEvent VariationReturn = nullptr;
    PtrMidiEvent SendToReverb = nullptr;
    PtrMidiEvent SendToChorus = nullptr;
    PtrMidiEvent VarConnection = nullptr;  // 1: connected as a system effect
    PtrMidiEvent PartNumber = nullptr;
    PtrMidiEvent MWVariation = nullptr;
    PtrMidiEvent BendVariation = nullptr;
    PtrMidiEvent CatVariation = nullptr;
    PtrMidiEvent AC1Variation = nullptr;
    PtrMidiEvent AC2Variation = nullptr;
    int32_t TrackIndex = 0;
};
using TYamahaDSP1 = TYamahaVariation;

// One insertion block.
struct TYamahaDSPx {
    PtrMidiEvent PartNumber = nullptr;
    PtrMidiEvent FxType = nullptr;
    std::array<PtrMidiEvent, 16> Parameter{};
    PtrMidiEvent MWInsertion = nullptr;
    PtrMidiEvent BendInsertion = nullptr;
    PtrMidiEvent CatInsertion = nullptr;
    PtrMidiEvent AC1Insertion = nullptr;
    PtrMidiEvent AC2Insertion = nullptr;
    int32_t MSB = 64;   // the effect type; 64/0 is "Through"
    int32_t LSB = 0;
    QString Name;
    int32_t TrackIndex = 0;
};

// The part EQ and part mode of one part.
struct TYamahaMultiPart {
    PtrMidiEvent EQBassGain = nullptr;
    PtrMidiEvent EQBassFreq = nullptr;
    PtrMidiEvent EQTrebleGain = nullptr;
    PtrMidiEvent EQTrebleFreq = nullptr;
    PtrMidiEvent PartMode = nullptr;
};

// The vocal harmony block of the arranger models with a microphone input.
struct TYamahaVocalHarmony {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    std::array<PtrMidiEvent, 48> Parameter{};   // parameters 1..48 at 0..47
    PtrMidiEvent PartNumber = nullptr;          // the on/off switch (40 on, 00 off)
    PtrMidiEvent AdditionalParam = nullptr;     // the keyboard control
    PtrMidiEvent HarmonyChannel = nullptr;
    PtrMidiEvent MelodyChannel = nullptr;
    PtrMidiEvent LeadOutputLevel = nullptr;
    PtrMidiEvent HarmonyOutputLevel = nullptr;
    PtrMidiEvent LeadVEDryLevel = nullptr;
    PtrMidiEvent HarmonyVEDryLevel = nullptr;
    PtrMidiEvent LeadVESendLevel = nullptr;
    PtrMidiEvent HarmonyVESendLevel = nullptr;
};

// The vocal effect block.
struct TYamahaVocalEffect {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    std::array<PtrMidiEvent, 16> Parameter{};
    PtrMidiEvent OutputLevel = nullptr;
    PtrMidiEvent Switch = nullptr;
};

// The microphone part's chorus and reverb sends.
struct TYamahaMicSends {
    PtrMidiEvent ChorusSend = nullptr;
    PtrMidiEvent ReverbSend = nullptr;
};

// The master EQ of the arranger models that keep it in their effect track.
struct TYamahaMasterEQ {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    std::array<PtrMidiEvent, 32> Parameter{};
    int32_t TrackIndex = 0;
};

// The records of one model.
struct ModelEffectRecords {
    TYamahaReverb Reverb;
    TYamahaChorus Chorus;
    TYamahaVariation Variation;
    std::array<TYamahaDSPx, 17> DSP;              // indexed by the block number
    std::array<TYamahaMultiPart, 16> MultiPart;   // indexed by the strip
    MotifEffectRecords Motif;                     // the Motif models' blocks
    TYamahaVocalHarmony VocalHarmony;
    TYamahaVocalEffect VocalEffect;
    TYamahaMicSends Microphone;
    TYamahaMasterEQ MasterEQ;

    void forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn);
    // Every event pointer null (the song or the track went).
    void clearLinks();

    // The one controller of block `block` (insertion: number `dsp`) of model
    // `d` on these records: made at the first call and kept with them, so
    // that the block's window, the load sync, the channel-exchange
    // follow-up, the part release and smftool all drive the same instance
    // and every one of them hears the others through effectsChanged. Its
    // output is null until a window (or a ScopedEffectOutput) gives one.
    BlockController& blockController(SongDocument& doc, const EffectModelDescriptor& d, EffectBlockId block, int dsp = 0);
    // The one pair of vocal controllers of model `d` on these records, made
    // and kept as the block controllers are: both vocal windows, the song's
    // vocal sync and smftool drive it. Its output is null until the windows
    // give one.
    std::shared_ptr<VocalControllers> vocalControllers(SongDocument& doc, const EffectModelDescriptor& d);
    // The one part EQ controller of model `d` on these records, made and
    // kept as the block controllers are.
    PartEqController& partEqController(SongDocument& doc, const EffectModelDescriptor& d);
    // The one master EQ controller of model `d` on these records, made and
    // kept as the block controllers are: its window, the song's effect sync
    // and smftool drive it. Its output is null until the window gives one.
    MasterEqController& masterEqController(SongDocument& doc, const EffectModelDescriptor& d);

private:
    // The controllers belong to this object, not to its values: assigning
    // other records keeps them (they keep pointing here), a copy starts
    // without any.
    struct Controllers {
        std::shared_ptr<BlockControllerSet> Set;
        Controllers() = default;
        Controllers(const Controllers&) {}
        Controllers& operator=(const Controllers&) { return *this; }
    };
    Controllers m_controllers;
};

// The record kinds the effect-track engine links templates into, and the
// roles of a record (the record's field names). A block kind of the data
// names them; RecordSlot finds the field.
enum class EffectRecordKind : uint8_t {
    Reverb, Chorus, Variation, Insertion, Part, VocalHarmony, VocalEffect, Microphone, MasterEQ,
    // The Motif models' records (MotifEffectRecords).
    MotifReverb, MotifChorus, MotifMasterFX, MotifMasterEQ, MotifPart, MotifInsertion,
};
enum class EffectRole : uint8_t {
    FxType, Parameter,
    ReverbPanorama, ReverbReturn,
    ChorusPanorama, ChorusReturn, SendToReverb, SendToChorus,
    VariationPanorama, VariationReturn, VarConnection, PartNumber,
    MWVariation, BendVariation, CatVariation, AC1Variation, AC2Variation,
    MWInsertion, BendInsertion, CatInsertion, AC1Insertion, AC2Insertion,
    EQBassFreq, EQBassGain, EQTrebleFreq, EQTrebleGain, PartMode,
    AdditionalParam, HarmonyChannel, MelodyChannel, LeadOutputLevel, HarmonyOutputLevel,
    LeadVEDryLevel, HarmonyVEDryLevel, LeadVESendLevel, HarmonyVESendLevel,
    OutputLevel, Switch, ChorusSend, ReverbSend, MicVolume,
    // The Motif models' fields.
    Preset, FxOnOff, EQMidFreq, EQMidGain, EQMidQ, OutputAssign, PartSetControl, ConnectType,
};
// The role of a field name ("ReverbReturn"); false when there is none.
bool EffectRoleByName(const QString& name, EffectRole& role);
QString EffectRoleName(EffectRole role);
bool EffectRecordKindByName(const QString& name, EffectRecordKind& kind);
QString EffectRecordKindName(EffectRecordKind kind);
// The field of record `kind` number `index` (insertion: the block number;
// part: the part) that holds `role` (Parameter: number n from 1); null when
// that record has no such field.
PtrMidiEvent* RecordSlot(ModelEffectRecords& r, EffectRecordKind kind, int index, EffectRole role, int n = 0);
// The record's effect-type head: reset to no type (MSB, LSB -1, no name).
void ResetRecordHead(ModelEffectRecords& r, EffectRecordKind kind, int index);
// RecordSlot of the Motif records (insertion: 2 x part + 0 for A, 1 for B).
PtrMidiEvent* MotifRecordSlot(MotifEffectRecords& r, EffectRecordKind kind, int index, EffectRole role, int n);
void ResetMotifRecordHead(MotifEffectRecords& r, EffectRecordKind kind, int index);

// The insertion blocks of a Motif rack (XS, XF): records 2p and 2p + 1 are
// part p's insertion A and B; Connection[2p] is the part's connection in
// effect, Connection[2p + 1] its voice's (0, 1, 2).
struct MotifInsertState {
    TMotifInsertArray Inserts{};
    std::array<uint8_t, 32> Connection{};
};

// What a model keeps outside its effect track: the load copies of the
// vocal messages (events of no track that carry a song's message from the
// import to the vocal windows: only DLength and Meta ever change) and the
// vocal harmony switch events (on/off messages with their song positions).
// Made at the model's first build, kept for the whole run, emptied by every
// build; this owns them.
struct VocalLoadCopies {
    static constexpr int kSwitches = 21;
    ModelEffectRecords Load;              // only the vocal and microphone records
    std::vector<PtrMidiEvent> Switches;   // kSwitches once made
    int32_t SwitchCount = 0;              // entries in use, entry 0 included
    int32_t SwitchIndex = 0;              // the next one to send while playing
    int ModelCode = 0;                    // the sound-set code of the model whose track made them
    DetachedEvents Owned;                 // every event above, freed with this
    VocalLoadCopies() = default;
    VocalLoadCopies(const VocalLoadCopies&) = delete;
    VocalLoadCopies& operator=(const VocalLoadCopies&) = delete;
    // A new event of this set (null-safe for the caller's slot).
    PtrMidiEvent adopt(PtrMidiEvent e)
    {
        Owned.list.push_back(e);
        return e;
    }
    // Every load copy, then every switch event (null where not made).
    void forEachEvent(const std::function<void(PtrMidiEvent&)>& fn);
};

// The records of every model, for the whole run.
struct EffectState {
    std::array<ModelEffectRecords, 17> Models;
    std::array<VocalLoadCopies, 17> Loads;
    VocalLoadCopies& loadsOf(EffectModelId id) { return Loads[size_t(id)]; }
    MotifInsertState MotifXS;
    MotifInsertState MotifXF;
    ModelEffectRecords& of(EffectModelId id) { return Models[size_t(id)]; }
    // The insertion state of a Motif rack with part insertions; null for any other model.
    MotifInsertState* motifRack(EffectModelId id);
    void forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn);
    // The one controller of a block of the model with sound-set code `code`
    // (see ModelEffectRecords::blockController); null when the code has no
    // effect-track descriptor.
    BlockController* blockController(SongDocument& doc, int code, EffectBlockId block, int dsp = 0);
};

// Template helpers.
inline bool TemplateOn(const TypMidiEvent* e) { return e && e->DLength > 0; }
// Byte i of a template's message, -1 when it is missing or shorter.
inline int TemplateByte(const TypMidiEvent* e, int i)
{
    return e && i >= 0 && i < e->Meta.size() ? int(uint8_t(e->Meta[i])) : -1;
}

}  // namespace vlx
