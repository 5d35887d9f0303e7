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
#include "core/WriterContext.h"
#include "effects/EffectModels.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vlx {

// The variation block (DSP1).
struct TYamahaVariation {
    PtrMidiEvent VarConnection = nullptr;  // 1: connected as a system effect
    PtrMidiEvent PartNumber = nullptr;
};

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
};

// The part EQ of one part.
struct TYamahaMultiPart {
    PtrMidiEvent EQBassGain = nullptr;
    PtrMidiEvent EQBassFreq = nullptr;
    PtrMidiEvent EQTrebleGain = nullptr;
    PtrMidiEvent EQTrebleFreq = nullptr;
};

// The records of one model.
struct ModelEffectRecords {
    TYamahaVariation Variation;
    std::array<TYamahaDSPx, 17> DSP;              // indexed by the block number
    std::array<TYamahaMultiPart, 16> MultiPart;   // indexed by the strip

    void forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn);
};

// The insertion blocks of a Motif rack (XS, XF): records 2p and 2p + 1 are
// part p's insertion A and B; Connection[2p] is the part's connection in
// effect, Connection[2p + 1] its voice's (0, 1, 2).
struct MotifInsertState {
    TMotifInsertArray Inserts{};
    std::array<uint8_t, 32> Connection{};
};

// The records of every model, for the whole run.
struct EffectState {
    std::array<ModelEffectRecords, 17> Models;
    MotifInsertState MotifXS;
    MotifInsertState MotifXF;
    ModelEffectRecords& of(EffectModelId id) { return Models[size_t(id)]; }
    void forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn);
};

// Template helpers.
inline bool TemplateOn(const TypMidiEvent* e) { return e && e->DLength > 0; }
// Byte i of a template's message, -1 when it is missing or shorter.
inline int TemplateByte(const TypMidiEvent* e, int i)
{
    return e && i >= 0 && i < e->Meta.size() ? int(uint8_t(e->Meta[i])) : -1;
}

}  // namespace vlx
