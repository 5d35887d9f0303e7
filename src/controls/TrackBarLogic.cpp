#include "controls/TrackBarLogic.h"

#include <cmath>

namespace vlx {

namespace {

// Placement and mapping divide by the value range and by the thumb's travel.
// A slider whose range or travel is empty (a caller set MaxValue <= MinValue,
// or the widget has not been given its size yet) keeps its thumb at the start
// and maps every position to the minimum instead of dividing by zero.
bool Degenerate(double range, double travel)
{
    return !(range > 0) || !(travel > 0);
}

}  // namespace

bool TrackBarLogic::ApplyValue(int a)
{
    if (a < fMinValue)
        a = fMinValue;
    if (a > fMaxValue)
        a = fMaxValue;
    if (a == fValue)
        return false;
    fSValue = static_cast<float>(a);
    fValue = a;
    PlaceThumb();
    return true;
}

bool TrackBarLogic::ApplySingleValue(float x)
{
    if (std::isnan(x))
        return false;  // not a value: nothing to store or show
    if (x < static_cast<float>(fMinValue))
        x = static_cast<float>(fMinValue);
    if (x > static_cast<float>(fMaxValue))
        x = static_cast<float>(fMaxValue);
    if (x == fSValue)
        return false;
    fSValue = x;
    fValue = RoundHalfEven(x);
    PlaceThumb();
    return true;
}

void TrackBarLogic::SetAxis(double length, double thumbLength, double marginStart, double marginEnd)
{
    fLength = length;
    fThumb = thumbLength;
    fMargin1 = marginStart;
    fMargin2 = marginEnd;
}

void TrackBarLogic::PlaceThumb()
{
    const double range = double(fMaxValue) - double(fMinValue);
    const double travel = Travel();
    if (Degenerate(range, travel)) {
        fThumbPos = fMargin1;
        return;
    }
    const double v = fSteps ? double(fValue) : double(fSValue);
    if (fMovement == TOrientation::Horizontal)
        fThumbPos = TruncD(fMargin1 + (v - fMinValue) * travel / range);
    else
        fThumbPos = TruncD(fMargin1 + (fMaxValue - v) * travel / range);  // maximum at the top
}

void TrackBarLogic::MapThumbToValue()
{
    const double range = double(fMaxValue) - double(fMinValue);
    const double travel = Travel();
    double sv;
    if (Degenerate(range, travel))
        sv = fMinValue;
    else if (fMovement == TOrientation::Horizontal)
        sv = fMinValue + (fThumbPos - fMargin1) * range / travel;
    else
        sv = fMaxValue - (fThumbPos - fMargin1) * range / travel;
    fSValue = static_cast<float>(sv);
    fValue = RoundHalfEven(fSValue);
}

TrackBarLogic::Press TrackBarLogic::MouseDown(Qt::MouseButton button, double c)
{
    if (button != Qt::LeftButton && button != Qt::MiddleButton)
        return Press::Ignored;
    fMouseIsDown = true;

    const double half = fThumb / 2;
    // A click centres the thumb on the pointer; vertical sliders keep whole
    // pixels, horizontal ones take the pointer as it is.
    auto centred = [&] { return fMovement == TOrientation::Vertical ? TruncD(c - half) : c - half; };

    if (c < fThumbPos) {
        if (c < fMargin1 + half) {
            fThumbPos = fMargin1;
            fGrabOffset = c - fMargin1;
        } else {
            fThumbPos = centred();
            fGrabOffset = half;
        }
    } else if (c < fThumbPos + fThumb) {
        fGrabOffset = c - fThumbPos;
        return Press::Grabbed;
    } else {
        if (c < fLength - fMargin2 - half) {
            fThumbPos = centred();
            fGrabOffset = half;
        } else {
            fThumbPos = fLength - fMargin2 - fThumb;
            fGrabOffset = c - fThumbPos;
        }
    }
    MapThumbToValue();
    return Press::Moved;
}

bool TrackBarLogic::MouseMove(double c)
{
    if (!fMouseIsDown)
        return false;
    const double q = c - fGrabOffset;
    const double last = fLength - fMargin2 - fThumb;
    if (q < fMargin1)
        fThumbPos = fMargin1;
    else if (q < last)
        fThumbPos = TruncD(q);
    else
        fThumbPos = last;
    MapThumbToValue();
    return true;
}

void TrackBarLogic::MouseUp()
{
    const bool dragged = fMouseIsDown;
    fMouseIsDown = false;
    if (!dragged || !fSteps || !HasValue())
        return;
    // The windows read only the whole value: a thumb left between two steps
    // would show a value the slider does not hold, and an assignment of that
    // same value would not move it.
    fSValue = static_cast<float>(fValue);
    PlaceThumb();
}

}  // namespace vlx
