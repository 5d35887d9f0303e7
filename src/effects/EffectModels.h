#pragma once
// The effect windows of the models in the effect model table: the insertion
// blocks' titles and part menus, the part EQ window's title, the two-byte
// effect types.
#include "core/EffectModelTable.h"

#include <QString>

#include <cstdint>

namespace vlx {

// Title of insertion window `dsp` of `m` ("Genos - DSP5", "Motif XF Insert B").
QString InsertionTitle(const EffectModelDesc& m, int dsp);
// The part label of a Motif insertion window: "Ch. 1" .. "Ch. 16".
QString MotifInsertionPartLabel(int dsp);

// The part menu of insertion window `dsp`: "Mic" offered, the sixteen channel
// items hidden (the microphone's own block of Tyros 1 to 3).
struct PartMenuShape {
    bool MicShown = false;
    bool ChannelsHidden = false;
};
PartMenuShape InsertionPartMenu(const EffectModelDesc& m, int dsp);

// The title of the Korg Pa or Integra-7 part EQ window for a sound-set code;
// empty for a model without one.
QString PartEqTitle(int code, bool german);

// An insertion effect type of `m` whose first ten parameters take two bytes
// (byte 6 x 128 + byte 7): the model's `two-byte-types`. The import reads the
// two-byte parameter addresses and the insertion windows the values by it.
bool IsTwoByteInsertionType(const EffectModelDesc& m, int msb, int lsb);
// The same rule of the row marked `generic-two-byte-types` (false when no row is).
bool TwoByteEffectType(int msb, int lsb);

// The settings the effect-track builders read for the song about to be
// loaded; copied from the settings at each set-up of a model that uses them.
struct EffectSetupFlags {
    bool UseYamahaMasterEQ = false;
    bool UseYamahaVocalHarmony = false;
};

}  // namespace vlx
