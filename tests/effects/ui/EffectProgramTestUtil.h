#pragma once
// The program set up to make every effect window of a model: main output
// `code` and every effect-editing switch on.
#include "support/WindowTestUtil.h"

#include <QLatin1String>

#include <cstdint>

namespace effecttest {

inline void useModelWithEveryEffectWindow(windowtest::Program& p, int code, const char* instrument)
{
    p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
    p.ctx->MidiRouting[0].Instrument = QLatin1String(instrument);
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    p.ctx->settings.MotifDSPsEnabled = true;
    p.ctx->settings.MotifMasterEQFX = true;
    p.ctx->settings.KorgDSPsEnabled = true;
    p.ctx->settings.YamahaMasterEQ = true;
    p.ctx->settings.YamahaVocalHarmony = true;
}

}  // namespace effecttest
