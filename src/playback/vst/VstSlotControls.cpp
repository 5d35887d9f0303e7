#include "playback/vst/VstSlotControls.h"

namespace vlx {

std::pair<int, int> LatencySliderRange(uint32_t t)
{
    if (t < 80) return {0, 127};
    if (t < 144) return {64, 192};
    if (t < 208) return {128, 256};
    return {160, 416};
}

int LatencyWheelValue(int value, int minimum, int maximum, int delta)
{
    if (delta > 0) return value >= minimum + 1 ? value - 1 : value;
    return value <= maximum - 1 ? value + 1 : value;
}

VstEditorBox VstEditorSize(bool effect, uint32_t uniqueID, int w, int h)
{
    if (effect && uniqueID == 0x41434C4D) return {574, 357, true};  // 'M','L','C','A'
    return {w > 0 ? w : 350, h > 0 ? h : 200, w > 0 && h > 0};
}

}  // namespace vlx
