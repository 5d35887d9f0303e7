#pragma once
// Value and thumb logic of the two-thumb range slider, free of any widget.
// Both values are single-precision numbers that the slider never rounds.
// Each is clamped only to MinLimit..MaxLimit; the users keep the lower value
// at or below the upper one.
//
// Coordinates run along the track from its minimum end: x for a horizontal
// slider, distance from the bottom edge for a vertical one (maximum at the
// top). A thumb's position is its edge nearest the minimum end.
#include <Qt>

#include "controls/SliderMath.h"

namespace vlx {

// Both values of a range moved together by `step` (negative: down), keeping
// their distance. A step that would take either value past its limit moves
// nothing: the pair comes back unchanged.
struct RangeValues {
    float Min, Max;
};
RangeValues ShiftedRange(float minValue, float maxValue, float step, float minLimit, float maxLimit);

class RangeSliderLogic {
public:
    enum class Grab { None, Min, Max };

    float MinLimit() const { return fMinLimit; }
    float MaxLimit() const { return fMaxLimit; }
    float MinValue() const { return fMinValue; }
    float MaxValue() const { return fMaxValue; }
    bool MouseOnMin() const { return fMouseOnMin; }
    bool MouseOnMax() const { return fMouseOnMax; }
    TOrientation Movement() const { return fMovement; }

    // Limits are only stored: values and thumbs stay until the next assignment.
    void SetMinLimit(float v) { fMinLimit = v; }
    void SetMaxLimit(float v) { fMaxLimit = v; }
    void SetMovement(TOrientation m) { fMovement = m; }

    // Return true when the value changed (thumbs placed; caller notifies).
    bool ApplyMinValue(float x);
    bool ApplyMaxValue(float x);

    // The slider's length and the two thumbs' lengths along the track.
    void SetAxis(double length, double lowerThumb, double upperThumb);
    double Length() const { return fLength; }
    double LowerThumbLength() const { return fWMin; }
    double UpperThumbLength() const { return fWMax; }
    double Travel() const { return fLength - fWMin - fWMax; }

    double MinThumbPos() const { return fXMin; }
    double MaxThumbPos() const { return fXMax; }
    void SetMinThumbPos(double p) { fXMin = p; }
    void SetMaxThumbPos(double p) { fXMax = p; }
    void PlaceThumbs();

    bool IsOnMinThumb(double c) const { return c >= fXMin && c < fXMin + fWMin; }
    bool IsOnMaxThumb(double c) const { return c >= fXMax && c < fXMax + fWMax; }

    // Pointer handling; c is the pointer's coordinate along the track.
    Grab MouseDown(Qt::MouseButton button, double c);
    Grab MouseMove(double c);  // the thumb whose value was reported anew, if any
    void MouseUp();

private:
    float ValueAt(double along) const;

    float fMaxLimit = 127;
    float fMaxValue = kUnsetValue;
    float fMinLimit = 0;
    float fMinValue = kUnsetValue;
    bool fMouseOnMax = false;
    bool fMouseOnMin = false;
    TOrientation fMovement = TOrientation::Horizontal;
    double fGrabOffset = 0;

    double fLength = 0;
    double fWMin = 0;
    double fWMax = 0;
    double fXMin = 0;
    double fXMax = 0;
};

}  // namespace vlx
