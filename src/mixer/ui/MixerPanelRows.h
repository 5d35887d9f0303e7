#pragma once

// Names and rows the mixer panel's source files share.

#include <QString>

namespace vlx::mixerpanel {

// Two-digit strip and item numbers in object names.
inline QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The controller panel's rows: slider name and controller number.
struct PanelRow {
    const char* Slider;
    int Controller;
};
inline constexpr PanelRow kPanelRows[] = {
    {"TB_Panorama", 10},     {"TB_Expression", 11},   {"TB_Reverb", 91},       {"TB_Chorus", 93},
    {"TB_Controller71", 71}, {"TB_Controller72", 72}, {"TB_Controller73", 73}, {"TB_Controller74", 74},
    {"TB_Controller94", 94},
};

}  // namespace vlx::mixerpanel
