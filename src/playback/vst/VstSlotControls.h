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

}  // namespace vlx
