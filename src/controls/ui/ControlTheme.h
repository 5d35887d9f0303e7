#pragma once
// All drawing of the skinned controls goes through one theme object. A
// control hands the theme the name of the skin element to show (the same
// names windows give their sliders, e.g. "TBH_bgr" or "TBV_thumbGray") and
// the rectangles to fill; the theme decides the look. Sizes are not the
// theme's business (they come from SkinSize and stay fixed), so a second
// theme is one more implementation of this interface in one file.
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "controls/SliderMath.h"

class QPainter;

namespace vlx {

struct TrackPaint {
    QRectF rect;           // the whole control
    QString bitmap;        // skin element name of the track
    TOrientation movement = TOrientation::Horizontal;
    // Along the axis, in control coordinates: where a thumb's centre stands
    // at the minimum and at the maximum (for a vertical control the minimum
    // is at the bottom, so travelFrom > travelTo).
    double travelFrom = 0;
    double travelTo = 0;
    std::vector<QRectF> thumbs;  // one thumb, or the lower and the upper thumb
    bool hasValue = false;       // false until a value has been assigned
    bool enabled = true;
};

struct ThumbPaint {
    QRectF rect;
    QString bitmap;  // skin element name of the thumb
    TOrientation movement = TOrientation::Horizontal;
    bool pressed = false;  // being dragged
    bool enabled = true;
};

class ControlTheme {
public:
    virtual ~ControlTheme() = default;
    virtual void PaintTrack(QPainter& painter, const TrackPaint& track) const = 0;
    virtual void PaintThumb(QPainter& painter, const ThumbPaint& thumb) const = 0;
};

// The theme every control paints with; the default theme until replaced.
const ControlTheme& CurrentControlTheme();
// Replaces the theme (null returns to the default). Controls pick it up at
// their next repaint.
void SetControlTheme(std::unique_ptr<ControlTheme> theme);

// The program's own look: dark tracks, light thumbs, a warm accent.
std::unique_ptr<ControlTheme> MakeDefaultControlTheme();

}  // namespace vlx
