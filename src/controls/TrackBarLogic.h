#pragma once
// Value and thumb logic of the one-thumb slider, free of any widget: the
// integer value and its single-precision twin, clamping, placing the thumb
// for a value, and mapping presses and drags back to a value. The slider
// widget feeds it pointer coordinates along its axis and fires its change
// event whenever an operation here says so.
#include <Qt>

#include "controls/SliderMath.h"

namespace vlx {

class TrackBarLogic {
public:
    // What a press did.
    enum class Press {
        Ignored,  // a button that does not drag (right and any extra button)
        Grabbed,  // the thumb was grabbed where it stands; nothing changed
        Moved,    // the thumb jumped to the pointer; the value was mapped anew
    };

    int Value() const { return fValue; }
    float SValue() const { return fSValue; }
    int MinValue() const { return fMinValue; }
    int MaxValue() const { return fMaxValue; }
    bool Steps() const { return fSteps; }
    TOrientation Movement() const { return fMovement; }
    bool MouseIsDown() const { return fMouseIsDown; }
    bool HasValue() const { return fValue != kUnsetValue; }

    // Range ends and flags are only stored: the current value is neither
    // clamped nor re-placed until the next assignment.
    void SetMinValue(int v) { fMinValue = v; }
    void SetMaxValue(int v) { fMaxValue = v; }
    void SetSteps(bool steps) { fSteps = steps; }
    void SetMovement(TOrientation m) { fMovement = m; }

    // Value setters: clamp to MinValue..MaxValue; return true when the value
    // changed (the thumb has then been placed and the caller must notify).
    bool ApplyValue(int a);
    bool ApplySingleValue(float x);

    // Geometry along the track: the slider's length L, the thumb's length T
    // and the thumb's margins at the start (left/top) and the end.
    void SetAxis(double length, double thumbLength, double marginStart, double marginEnd);
    double Length() const { return fLength; }
    double ThumbLength() const { return fThumb; }
    double MarginStart() const { return fMargin1; }
    double MarginEnd() const { return fMargin2; }
    double Travel() const { return fLength - fMargin1 - fMargin2 - fThumb; }

    // The thumb's left (horizontal) or top (vertical) edge.
    double ThumbPos() const { return fThumbPos; }
    void SetThumbPos(double p) { fThumbPos = p; }
    void PlaceThumb();
    bool IsOnThumb(double c) const { return c >= fThumbPos && c < fThumbPos + fThumb; }

    // Pointer handling; c is the pointer's coordinate along the track.
    Press MouseDown(Qt::MouseButton button, double c);
    bool MouseMove(double c);  // true while dragging: the value was mapped anew
    // Ends a drag. While dragged the thumb follows the pointer, between two
    // steps too; with Steps on, letting go puts it on the whole value it
    // reports. The value itself stays, so nothing needs to be notified.
    void MouseUp();

private:
    void MapThumbToValue();

    int fMaxValue = 127;
    int fMinValue = 0;
    bool fMouseIsDown = false;
    TOrientation fMovement = TOrientation::Horizontal;
    bool fSteps = true;
    float fSValue = kUnsetValue;
    int fValue = kUnsetValue;
    double fGrabOffset = 0;

    double fLength = 0;
    double fThumb = 0;
    double fMargin1 = 2;
    double fMargin2 = 2;
    double fThumbPos = 0;
};

}  // namespace vlx
