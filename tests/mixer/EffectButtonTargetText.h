#pragma once
// A panel button's target as the tests compare it.
#include "mixer/EffectButtons.h"

#include <optional>
#include <string>

// "kind/dsp" of a target, "-" for none.
inline std::string describe(const std::optional<vlx::EffectButtonTarget>& t)
{
    using K = vlx::EffectWindowKind;
    if (!t) return "-";
    static const char* names[] = {"Chorus",   "Reverb",    "Variation",    "Insertion",   "MultiPart",    "MasterEQ",
                                  "MasterFX", "VocalHarm", "VocalEffect", "KorgPartEQ", "Integra7PartEQ"};
    std::string s = names[int(t->Kind)];
    if (t->Kind == K::Insertion || t->Kind == K::Integra7PartEQ) s += "/" + std::to_string(t->Dsp);
    return s;
}
