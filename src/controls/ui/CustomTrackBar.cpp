/*
 * Turns mouse input and calls from code into changes of fLogic, which holds the values and the
 * thumb's place, and paints the result through the current theme. Setters and mouse handlers share
 * one path: the input goes to fLogic, and if that reports a change, a repaint is scheduled and
 * NotifyChange runs. fLogic works along a single axis, so whatever alters the control's length,
 * direction, thumb size or margins has to be followed by SyncAxis.
 */
#include "controls/ui/CustomTrackBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/SkinSizes.h"
#include "controls/ui/ControlTheme.h"

namespace vlx {

TCustomTrackBar::TCustomTrackBar(QWidget* parent) : TSkinnedSlider(parent)
{
    // The size is set before SyncAxis, which reads it.
    resize(166, 21);
    SyncAxis();
}

void TCustomTrackBar::setValue(int value)
{
    // False means the value stayed the same; stopping here also keeps an OnChange handler that
    // assigns the same value back from looping.
    if (!fLogic.ApplyValue(value))
        return;
    update();
    NotifyChange();
}

void TCustomTrackBar::setSValue(float value)
{
    if (!fLogic.ApplySingleValue(value))
        return;
    update();
    NotifyChange();
}

void TCustomTrackBar::setMovement(TOrientation movement)
{
    if (movement == fLogic.Movement())
        return;
    // The widget's own width and height are not swapped here; that is left to whoever turns the
    // slider.
    fLogic.SetMovement(movement);
    if (fThumbBitmap.isEmpty())  // no element yet: the fitting default thumb
        fThumbSize = movement == TOrientation::Vertical ? QSizeF(26, 16) : QSizeF(35, 17);
    SyncAxis();
    update();
}

void TCustomTrackBar::setThumbBitmap(const QString& name)
{
    fThumbBitmap = name;
    const QSize size = SkinSize(name);
    // A name without a known size keeps the thumb's present size, but the name is stored all the
    // same and goes to the theme.
    if (size.isValid())
        fThumbSize = size;
    SyncAxis();
    update();
}

void TCustomTrackBar::setThumbMargins(const QMargins& margins)
{
    fThumbMargins = margins;
    SyncAxis();
    update();
}

void TCustomTrackBar::setThumbCross(double pos)
{
    // This moves the thumb across the track only, so the axis needs no update.
    fThumbCross = pos;
    update();
}

QRectF TCustomTrackBar::ThumbRect() const
{
    if (fLogic.Movement() == TOrientation::Vertical)
        return QRectF(QPointF(fThumbCross, fLogic.ThumbPos()), fThumbSize);
    return QRectF(QPointF(fLogic.ThumbPos(), fThumbCross), fThumbSize);
}

void TCustomTrackBar::NotifyChange()
{
    emit OnChange(this);
}

double TCustomTrackBar::Along(const QPointF& pos) const
{
    return fLogic.Movement() == TOrientation::Vertical ? pos.y() : pos.x();
}

void TCustomTrackBar::SyncAxis()
{
    if (fLogic.Movement() == TOrientation::Vertical)
        fLogic.SetAxis(height(), fThumbSize.height(), fThumbMargins.top(), fThumbMargins.bottom());
    else
        fLogic.SetAxis(width(), fThumbSize.width(), fThumbMargins.left(), fThumbMargins.right());
}

void TCustomTrackBar::UpdateCursor(double along)
{
    if (fLogic.MouseIsDown() || fLogic.IsOnThumb(along))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TCustomTrackBar::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // Sent before fLogic sees the press, so handlers still read the old value, and sent for
    // presses that fLogic ignores too.
    emit OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    const TrackBarLogic::Press result = fLogic.MouseDown(event->button(), Along(pos));
    if (result == TrackBarLogic::Press::Ignored)
        return;
    setCursor(Qt::PointingHandCursor);
    update();
    if (result == TrackBarLogic::Press::Moved)
        NotifyChange();
}

void TCustomTrackBar::mouseMoveEvent(QMouseEvent* event)
{
    const double along = Along(event->position());
    if (fLogic.MouseMove(along)) {
        setCursor(Qt::PointingHandCursor);
        update();
        NotifyChange();
        return;
    }
    UpdateCursor(along);
}

void TCustomTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // Handlers of OnMouseUp run before the drag ends, so MouseIsDown() has not been cleared by
    // this release yet.
    emit OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    fLogic.MouseUp();
    UpdateCursor(Along(pos));
    update();
}

void TCustomTrackBar::resizeEvent(QResizeEvent* event)
{
    TSkinnedSlider::resizeEvent(event);
    // The new length has to reach fLogic before the thumb is placed again.
    SyncAxis();
    // Keep the thumb on its value when the slider changes size; this is a
    // new place for the same value, so nothing is notified.
    if (fLogic.HasValue() && !fLogic.MouseIsDown())
        fLogic.PlaceThumb();
}

void TCustomTrackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ControlTheme& theme = CurrentControlTheme();
    const bool vertical = fLogic.Movement() == TOrientation::Vertical;
    // The theme wants the travel of the thumb's centre, hence half a thumb at each end: 166 pixels
    // with a 35 pixel thumb and margins of 2 give 19.5 to 146.5.
    const double half = (vertical ? fThumbSize.height() : fThumbSize.width()) / 2;
    const double start = fLogic.MarginStart() + half;
    const double end = fLogic.Length() - fLogic.MarginEnd() - half;

    TrackPaint track;
    track.rect = rect();
    track.bitmap = TrackBitmap();
    track.movement = fLogic.Movement();
    track.travelFrom = vertical ? end : start;  // the minimum's end
    track.travelTo = vertical ? start : end;
    track.thumbs = {ThumbRect()};
    track.hasValue = fLogic.HasValue();
    track.enabled = isEnabled();
    theme.PaintTrack(painter, track);

    ThumbPaint thumb;
    thumb.rect = ThumbRect();
    thumb.bitmap = fThumbBitmap;
    thumb.movement = fLogic.Movement();
    thumb.pressed = fLogic.MouseIsDown();
    thumb.enabled = isEnabled();
    theme.PaintThumb(painter, thumb);
}

}  // namespace vlx
