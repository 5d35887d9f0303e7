#include "controls/RangeSliderLogic.h"

#include <algorithm>
#include <cmath>

namespace vlx {

namespace {

bool Clamped(float& x, float lo, float hi)
{
    if (std::isnan(x))
        return false;
    if (x < lo)
        x = lo;
    if (x > hi)
        x = hi;
    return true;
}

}  // namespace

RangeValues ShiftedRange(float minValue, float maxValue, float step, float minLimit, float maxLimit)
{
    const float lo = minValue + step, hi = maxValue + step;
    if (std::isnan(lo) || std::isnan(hi) || lo < minLimit || hi > maxLimit || lo > maxLimit || hi < minLimit)
        return {minValue, maxValue};
    return {lo, hi};
}

bool RangeSliderLogic::ApplyMaxValue(float x)
{
    if (!Clamped(x, fMinLimit, fMaxLimit) || x == fMaxValue)
        return false;
    fMaxValue = x;
    PlaceThumbs();
    return true;
}

bool RangeSliderLogic::ApplyMinValue(float x)
{
    if (!Clamped(x, fMinLimit, fMaxLimit) || x == fMinValue)
        return false;
    fMinValue = x;
    PlaceThumbs();
    return true;
}

void RangeSliderLogic::SetAxis(double length, double lowerThumb, double upperThumb)
{
    fLength = length;
    fWMin = lowerThumb;
    fWMax = upperThumb;
}

void RangeSliderLogic::PlaceThumbs()
{
    const double range = double(fMaxLimit) - double(fMinLimit);
    const double travel = Travel();
    const bool degenerate = !(range > 0) || !(travel > 0);
    // Both thumbs, also one whose value was never assigned: its users assign
    // the two values one after the other.
    fXMax = degenerate ? fWMin : TruncD(fWMin + (fMaxValue - fMinLimit) * travel / range);
    fXMin = degenerate ? 0 : TruncD((fMinValue - fMinLimit) * travel / range);
}

float RangeSliderLogic::ValueAt(double along) const
{
    const double range = double(fMaxLimit) - double(fMinLimit);
    const double travel = Travel();
    if (!(range > 0) || !(travel > 0))
        return fMinLimit;
    const double v = fMinLimit + along * range / travel;
    // Inside the limits by construction; the clamp holds when the limits were
    // changed after the thumbs were placed.
    return static_cast<float>(std::clamp(v, double(fMinLimit), double(fMaxLimit)));
}

RangeSliderLogic::Grab RangeSliderLogic::MouseDown(Qt::MouseButton button, double c)
{
    if (button != Qt::LeftButton && button != Qt::MiddleButton)
        return Grab::None;
    // Where the thumbs overlap the lower one is taken; a press on the track
    // never moves a thumb.
    if (c < fXMin)
        return Grab::None;
    if (c < fXMin + fWMin) {
        fGrabOffset = c - fXMin;
        fMouseOnMin = true;
        fMouseOnMax = false;
        return Grab::Min;
    }
    if (c < fXMax || c >= fXMax + fWMax)
        return Grab::None;
    fGrabOffset = c - fXMax;
    fMouseOnMax = true;
    fMouseOnMin = false;
    return Grab::Max;
}

RangeSliderLogic::Grab RangeSliderLogic::MouseMove(double c)
{
    const double q = c - fGrabOffset;
    if (fMouseOnMin) {
        double d;
        if (q < 0)
            d = 0;
        else if (q < fLength - fWMin)
            d = TruncD(q);
        else
            d = fLength - fWMin;
        if (d + fWMin >= fXMax)
            d = fXMax - fWMin;  // the lower thumb stops at the upper one
        fXMin = d;
        fMinValue = ValueAt(fXMin);
        return Grab::Min;
    }
    if (fMouseOnMax) {
        double d;
        if (q < 0)
            d = 0;
        else if (q < fLength - fWMax)
            d = TruncD(q);
        else
            d = fLength - fWMax;
        if (fXMin >= d - fWMin)
            d = fXMin + fWMin;  // the upper thumb stops at the lower one
        fXMax = d;
        fMaxValue = ValueAt(fXMax - fWMin);
        return Grab::Max;
    }
    return Grab::None;
}

void RangeSliderLogic::MouseUp()
{
    fMouseOnMax = false;
    fMouseOnMin = false;
}

}  // namespace vlx
