#pragma once
// Figures of the VST window's slot controls that do not need a window.
#include <cstdint>
#include <utility>

namespace vlx {

// The latency slider's range for the engine's total latency (ms).
std::pair<int, int> LatencySliderRange(uint32_t audioTotalLatencyTime);

// The latency slider's value after one wheel step: a positive delta lowers it
// by one, any other raises it by one, within the range.
int LatencyWheelValue(int value, int minimum, int maximum, int delta);

// Where the latency label and slider go beside instrument row n (1..5).
inline int LatencyLabelY(int row) { return 46 + 30 * (row - 1); }
inline int LatencySliderY(int row) { return 43 + 30 * (row - 1); }

// The client size of a plug-in's editor window from the size the plug-in
// reports: 350 wide or 200 high where it reports 0, and then sizeable; the
// effect with the ID 'M','L','C','A' always 574 x 357 (it reports another).
struct VstEditorBox {
    int width = 0, height = 0;
    bool fixed = false;
};
VstEditorBox VstEditorSize(bool effect, uint32_t uniqueID, int reportedWidth, int reportedHeight);

}  // namespace vlx
