#pragma once
// The effect-block state records of the Motif ES, XS and XF: each points at
// the template System Exclusive events of the model's effect track. A
// template is switched on while its DLength is the message's length (9 or 10)
// and off while it is 0; its value is byte 7 of Meta (and byte 8 for a
// two-byte value, v div 128 then v mod 128).
#include "core/MidiEvent.h"
#include "core/WriterContext.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vlx {

struct TMotifReverb {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    PtrMidiEvent Preset = nullptr;   // the XS and XF only
    std::array<PtrMidiEvent, 16> Parameter{};
    PtrMidiEvent ReverbPanorama = nullptr;
    PtrMidiEvent ReverbReturn = nullptr;
    int32_t TrackIndex = 0;
};

struct TMotifChorus {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    PtrMidiEvent Preset = nullptr;
    std::array<PtrMidiEvent, 16> Parameter{};
    PtrMidiEvent ChorusPanorama = nullptr;
    PtrMidiEvent ChorusReturn = nullptr;
    PtrMidiEvent SendToReverb = nullptr;
    int32_t TrackIndex = 0;
};

struct TMotifMasterFX {
    PtrMidiEvent FxType = nullptr;
    int32_t LSB = -1;
    int32_t MSB = -1;
    QString Name;
    PtrMidiEvent Preset = nullptr;
    std::array<PtrMidiEvent, 16> Parameter{};
    PtrMidiEvent FxOnOff = nullptr;
    int32_t TrackIndex = 0;
};

// Gain, frequency and Q of five bands, and the shape of the first and last.
struct TMotifMasterEQ {
    std::array<PtrMidiEvent, 17> Parameter{};   // parameters 1..17 at 0..16
    int32_t TrackIndex = 0;
};

// One part's EQ and output (element p: part p, MIDI channel p + 1).
struct TMotifMultiPart {
    PtrMidiEvent EQBassFreq = nullptr;
    PtrMidiEvent EQBassGain = nullptr;
    PtrMidiEvent EQMidFreq = nullptr;
    PtrMidiEvent EQMidGain = nullptr;
    PtrMidiEvent EQMidQ = nullptr;
    PtrMidiEvent EQTrebleFreq = nullptr;
    PtrMidiEvent EQTrebleGain = nullptr;
    PtrMidiEvent OutputAssign = nullptr;
    int32_t TrackIndex = 0;
};

// The records of one Motif model. Inserts holds the XS and XF part
// insertions (record 2p insertion A of part p with its part select and
// connection, 2p + 1 insertion B) while a build is aside; once it goes live
// the rack's own insertion state (MotifInsertState) holds the same links.
struct MotifEffectRecords {
    TMotifReverb Reverb;
    TMotifChorus Chorus;
    TMotifMasterFX MasterFX;
    TMotifMasterEQ MasterEQ;
    std::array<TMotifMultiPart, 16> MultiPart;
    TMotifInsertArray Inserts{};

    void forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn);
};

// Every link of a Motif rack's insertion records.
void ForEachMotifInsertPointer(TMotifInsertArray& inserts, const std::function<void(PtrMidiEvent&)>& fn);

}  // namespace vlx
