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

// The code of the first model whose name equals `name` exactly; 255 when none.
uint8_t InstrumentCodeByName(const QString& name);
// The name of the model with sound-set code `code`; the GM set for unknown codes.
QString InstrumentNameByCode(int code);
// Whether a model of the list has sound-set code `code`. Anything else would
// quietly stand for General MIDI, so a code given by hand is checked here.
bool IsKnownInstrumentCode(int code);

}  // namespace vlx
