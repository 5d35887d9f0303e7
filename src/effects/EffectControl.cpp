#include "effects/EffectControl.h"

#include "effects/TemplateEdit.h"

namespace vlx {

int EffectControlState::bounded(int value) const { return TemplateEdit::bound(value, Min, Max); }

bool EffectControlState::take(int value)
{
    // Bounded once, by the template rule: the value shown is the value written.
    value = bounded(value);
    if (value == Value) return false;
    Value = value;
    return true;
}

std::optional<int> EffectControlState::stepped(bool up) const
{
    if (Value == kUnset) return std::nullopt;
    const int target = Value + (up ? 1 : -1);
    if (target < Min || target > Max) return std::nullopt;
    return target;
}

}  // namespace vlx
