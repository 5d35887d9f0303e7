#pragma once
// One control of an effect editor, in two halves: what the control is (its
// description: the slider's range, its default and whether its template goes
// off at that default, as a blocks.txt `control` row, an effect type's
// parameter or a part-EQ row gives it) and what it shows (its state: the
// description in force, whether it shows, the value and the value's text).
// Every effect controller keeps one state per control and lets a value in
// through take(), so that the range rule is the same for every editor.
#include <QString>

#include <optional>

namespace vlx {

struct EffectControlDescription {
    int Min = 0;
    int Max = 127;
    int Default = 64;
    bool OffAtDefault = false;   // the template goes off while the value is the default
};

struct EffectControlState : EffectControlDescription {
    static constexpr int kUnset = -99999;   // no value given yet: the first one always counts
    bool Shown = false;
    int Value = kUnset;
    QString Text;          // the value label

    // The control now described by `d`; value and text stay.
    void describe(const EffectControlDescription& d) { static_cast<EffectControlDescription&>(*this) = d; }
    // `value` held within the range (a range given upside down holds nothing).
    int bounded(int value) const;
    // The value a slider takes: bounded, then kept; false when it shows it already.
    bool take(int value);
    // The value one step up or down from the shown one, as a key or the
    // wheel steps it; none before any value or past the range.
    std::optional<int> stepped(bool up) const;
};

}  // namespace vlx
