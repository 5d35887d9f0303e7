#pragma once
// The controller overview: one controller of the list for all sixteen strips.
// Its rows show the strips' values and edit them by the strip controller
// edit, as the controller panel does for the active strip.
#include <QString>

#include <array>

namespace vlx {

struct MixerContext;

struct TOverviewController {
    int Number;
    const char* Text;
    int Reset;  // the value a double-click on a row's value sets
};
// Modulation, panorama, expression, the four sound controllers, reverb,
// chorus and delay, in the order of the controller list.
const std::array<TOverviewController, 10>& OverviewControllers();
const TOverviewController* FindOverviewController(int number);

struct TOverviewRow {
    bool Enabled = false;  // the strip is in use
    int Value = 0;         // the slider's value
    QString Label;         // the value label
};
// The rows for `controller`: a strip in use shows its value, or the
// controller's reset value when the song has none; a strip not in use shows
// 64 on panorama and 0 otherwise, its label 0.
std::array<TOverviewRow, 16> OverviewRows(const MixerContext& ctx, int controller);

// The label text of value `v` of `controller` (panorama centred on 64).
QString OverviewValueText(int controller, int v);

}  // namespace vlx
