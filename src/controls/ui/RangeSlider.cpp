#include "controls/ui/RangeSlider.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/SkinSizes.h"
#include "controls/ui/ControlTheme.h"

namespace vlx {

TRangeSlider::TRangeSlider(QWidget* parent) : TSkinnedSlider(parent)
{
    resize(276, 22);
    SyncAxis();
}

void TRangeSlider::setMinValue(float v)
{
    if (!fLogic.ApplyMinValue(v))
        return;
    update();
    NotifyMinChange();
}

void TRangeSlider::setMaxValue(float v)
{
    if (!fLogic.ApplyMaxValue(v))
        return;
    update();
    NotifyMaxChange();
}

bool TRangeSlider::ShiftValues(float step)
{
    const RangeValues r = ShiftedRange(MinValue(), MaxValue(), step, MinLimit(), MaxLimit());
    if (r.Min == MinValue() && r.Max == MaxValue())
        return false;
    if (step > 0) {
        setMaxValue(r.Max);
        setMinValue(r.Min);
    } else {
        setMinValue(r.Min);
        setMaxValue(r.Max);
    }
    return true;
}

void TRangeSlider::setMovement(TOrientation movement)
{
    if (movement == fLogic.Movement())
        return;
    fLogic.SetMovement(movement);
    // The elements turn with the slider.
    fThumbMinSize.transpose();
    fThumbMaxSize.transpose();
    resize(height(), width());
    SyncAxis();
    update();
}

QSizeF TRangeSlider::Turned(const QSizeF& size) const
{
    return fLogic.Movement() == TOrientation::Vertical ? size.transposed() : size;
}

QSize TRangeSlider::TrackSizeFor(const QSize& elementSize) const
{
    return fLogic.Movement() == TOrientation::Vertical ? elementSize.transposed() : elementSize;
}

void TRangeSlider::setThumbMinBitmap(const QString& name)
{
    fThumbMinBitmap = name;
    const QSize size = SkinSize(name);
    if (size.isValid())
        fThumbMinSize = Turned(size);
    SyncAxis();
    update();
}

void TRangeSlider::setThumbMaxBitmap(const QString& name)
{
    fThumbMaxBitmap = name;
    const QSize size = SkinSize(name);
    if (size.isValid())
        fThumbMaxSize = Turned(size);
    SyncAxis();
    update();
}

void TRangeSlider::setThumbMaxPos(double pos)
{
    fLogic.SetMaxThumbPos(pos);
    update();
}

QRectF TRangeSlider::ThumbRect(double pos, const QSizeF& size) const
{
    if (fLogic.Movement() == TOrientation::Vertical)  // pos counts up from the bottom edge
        return QRectF(QPointF(0, height() - pos - size.height()), size);
    return QRectF(QPointF(pos, 0), size);
}

QRectF TRangeSlider::ThumbMinRect() const
{
    return ThumbRect(fLogic.MinThumbPos(), fThumbMinSize);
}

QRectF TRangeSlider::ThumbMaxRect() const
{
    return ThumbRect(fLogic.MaxThumbPos(), fThumbMaxSize);
}

void TRangeSlider::NotifyMaxChange()
{
    emit OnMaxChange(this);
}

void TRangeSlider::NotifyMinChange()
{
    emit OnMinChange(this);
}

double TRangeSlider::Along(const QPointF& pos) const
{
    // Vertical: pixel rows counted from the bottom, so that row y lies on a
    // thumb exactly when the thumb's rectangle covers it.
    return fLogic.Movement() == TOrientation::Vertical ? height() - 1 - pos.y() : pos.x();
}

void TRangeSlider::SyncAxis()
{
    if (fLogic.Movement() == TOrientation::Vertical)
        fLogic.SetAxis(height(), fThumbMinSize.height(), fThumbMaxSize.height());
    else
        fLogic.SetAxis(width(), fThumbMinSize.width(), fThumbMaxSize.width());
}

void TRangeSlider::UpdateCursor(double along)
{
    if (fLogic.MouseOnMin() || fLogic.MouseOnMax() || fLogic.IsOnMinThumb(along) || fLogic.IsOnMaxThumb(along))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TRangeSlider::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    emit OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    if (fLogic.MouseDown(event->button(), Along(pos)) != RangeSliderLogic::Grab::None) {
        setCursor(Qt::PointingHandCursor);
        update();
    }
}

void TRangeSlider::mouseMoveEvent(QMouseEvent* event)
{
    const double along = Along(event->position());
    switch (fLogic.MouseMove(along)) {
    case RangeSliderLogic::Grab::Min:
        update();
        NotifyMinChange();
        break;
    case RangeSliderLogic::Grab::Max:
        update();
        NotifyMaxChange();
        break;
    case RangeSliderLogic::Grab::None:
        break;
    }
    UpdateCursor(along);
}

void TRangeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    emit OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    fLogic.MouseUp();
    UpdateCursor(Along(pos));
    update();
}

void TRangeSlider::resizeEvent(QResizeEvent* event)
{
    TSkinnedSlider::resizeEvent(event);
    SyncAxis();
    // Once a value has been assigned the thumbs keep their values on the new
    // size; before that they stay where the window put them.
    const bool assigned = fLogic.MinValue() != kUnsetValue || fLogic.MaxValue() != kUnsetValue;
    if (assigned && !fLogic.MouseOnMin() && !fLogic.MouseOnMax())
        fLogic.PlaceThumbs();
}

void TRangeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ControlTheme& theme = CurrentControlTheme();
    const bool vertical = fLogic.Movement() == TOrientation::Vertical;
    const QRectF lower = ThumbMinRect();
    const QRectF upper = ThumbMaxRect();

    TrackPaint track;
    track.rect = rect();
    track.bitmap = TrackBitmap();
    track.movement = fLogic.Movement();
    // Centres of the lower thumb at the minimum and the upper at the maximum.
    const double from = fLogic.LowerThumbLength() / 2;
    const double to = fLogic.Length() - fLogic.UpperThumbLength() / 2;
    track.travelFrom = vertical ? height() - from : from;
    track.travelTo = vertical ? height() - to : to;
    track.thumbs = {lower, upper};
    track.hasValue = fLogic.MinValue() != kUnsetValue && fLogic.MaxValue() != kUnsetValue;
    track.enabled = isEnabled();
    theme.PaintTrack(painter, track);

    ThumbPaint thumb;
    thumb.movement = fLogic.Movement();
    thumb.enabled = isEnabled();
    thumb.rect = upper;
    thumb.bitmap = fThumbMaxBitmap;
    thumb.pressed = fLogic.MouseOnMax();
    theme.PaintThumb(painter, thumb);
    thumb.rect = lower;  // the lower thumb lies on top where they overlap
    thumb.bitmap = fThumbMinBitmap;
    thumb.pressed = fLogic.MouseOnMin();
    theme.PaintThumb(painter, thumb);
}

}  // namespace vlx
