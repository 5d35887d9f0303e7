#pragma once
// The 106 keyboard models and sound sets, in the order the settings window
// offers them. The sound-set code, not the position, is what routes, song tags
// and per-model dispatch use; code 0 (and anything above 105) is General MIDI.
#include <QString>

#include <array>
#include <cstdint>

namespace vlx {

struct TInstrument {
    const char* Name;
    uint8_t Value;
};

constexpr int kInstrumentCount = 106;
extern const std::array<TInstrument, kInstrumentCount> InstrumentArray;

// The General MIDI set's code, and the answer for a name no model has.
constexpr uint8_t kGeneralMidiCode = 0;
constexpr uint8_t kNoInstrumentCode = 255;

// The code of the first model whose name equals `name` exactly; kNoInstrumentCode when none.
uint8_t InstrumentCodeByName(const QString& name);
// The name of the model with sound-set code `code`; the GM set for unknown codes.
QString InstrumentNameByCode(int code);

}  // namespace vlx
