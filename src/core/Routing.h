#pragma once
// Output routes: a keyboard model on a MIDI output port, or a VST instrument.
// Route 0 is the main output.
#include <QString>

#include <array>
#include <cstdint>

namespace vlx {

struct TMidiRouting {
    int32_t Delay = 0;          // ms by which this route's tracks play early
    QString Instrument;         // keyboard model name as in InstrumentArray
    uint8_t InstrumValue = 0;   // the model's sound-set code
    QString OutputName;         // port name or VST instrument name
    uint8_t OutputDevID = 0;
    bool MSWavetable = false;
    bool VSTi = false;
    uint32_t VSTiHandle = 0;
    uint32_t VSTiUniqueID = 0;
};

constexpr int kMaxMidiRoutes = 100;

}  // namespace vlx
