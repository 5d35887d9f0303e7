/*
 * Draws the mixer strips' small widgets and turns mouse and wheel events into signals. The widgets
 * hold no song data: the setters store a value and request a repaint, and the painting works from
 * that stored value alone. The signals pass the sender along, so one handler can serve a whole row
 * of strips. A button's look is chosen by its state string, whose beginning gives the shape and
 * whose ending or full name gives the colour.
 */
#include "mixer/ui/MixerWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace vlx {

TStripButton::TStripButton(QWidget* parent, const QString& name, const QRect& geometry, const QString& state, int tag,
                           const QString& text)
    : QWidget(parent), fState(state), fText(text), fTag(tag)
{
    setObjectName(name);
    setGeometry(geometry);
    setCursor(Qt::PointingHandCursor);
}

void TStripButton::setState(const QString& state)
{
    // Callers set whole rows of buttons at once; an unchanged state costs no repaint.
    if (state == fState)
        return;
    fState = state;
    update();
}

void TStripButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // One pixel is kept free on each side, so the outline is not cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // "TransposePlusOn" and "Button on" are recognised by their endings, and the match is
    // case-sensitive. The LED states name a colour instead of ending in "on", so they are listed
    // in full; "LED off" matches nothing and stays dark.
    const bool on = fState.endsWith(QLatin1String("On")) || fState.endsWith(QLatin1String(" on")) ||
                    fState == QLatin1String("LED red") || fState == QLatin1String("LED orange");
    // Yellow is the lit colour of the transpose triangles and plain buttons; the two LED states
    // replace it.
    QColor lit(255, 200, 40);
    if (fState == QLatin1String("LED red"))
        lit = QColor(230, 30, 30);
    else if (fState == QLatin1String("LED orange"))
        lit = QColor(255, 140, 0);
    const QColor fill = on ? lit : QColor(70, 72, 78);
    if (fState.startsWith(QLatin1String("LED"))) {
        p.setPen(QColor(20, 20, 20));
        p.setBrush(fill);
        p.drawEllipse(r);
    } else if (fState.startsWith(QLatin1String("Transpose"))) {
        // The plus triangle has its tip at the top centre, the minus triangle at the bottom
        // centre.
        const bool up = fState.startsWith(QLatin1String("TransposePlus"));
        QPolygonF tri;
        if (up)
            tri << QPointF(r.center().x(), r.top()) << r.bottomLeft() << r.bottomRight();
        else
            tri << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom());
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPolygon(tri);
    } else {
        // States with neither prefix, such as "Button off", are drawn as a rounded box.
        p.setPen(QColor(20, 20, 20));
        p.setBrush(fill);
        p.drawRoundedRect(r, 3, 3);
    }
    if (!fText.isEmpty()) {
        p.setPen(on ? Qt::black : QColor(220, 220, 220));
        p.drawText(rect(), Qt::AlignCenter, fText);
    }
}

// Double clicks are not handled separately here. Qt's default passes them on as a press, so two
// fast clicks emit mouseDown twice and a toggle gets both.
void TStripButton::mousePressEvent(QMouseEvent* e) { emit mouseDown(this, e->button(), e->modifiers()); }
void TStripButton::mouseReleaseEvent(QMouseEvent* e) { emit mouseUp(this, e->button(), e->modifiers()); }

TLevelMeter::TLevelMeter(QWidget* parent, const QString& name, const QRect& geometry, int tag)
    : QWidget(parent), fTag(tag)
{
    setObjectName(name);
    setGeometry(geometry);
}

void TLevelMeter::setValue(int value)
{
    // Clamped before the comparison, so 127 followed by 200 is no change and is not repainted.
    value = std::clamp(value, 0, 127);
    if (value == fValue)
        return;
    fValue = value;
    update();
}

void TLevelMeter::setMarker(QLabel* marker)
{
    fMarker = marker;
    if (marker) {
        // The marker becomes a child of the meter and is deleted with it. Qt hides a widget that
        // moves to a new parent, so it has to be shown again afterwards.
        marker->setParent(this);
        marker->setAlignment(Qt::AlignCenter);
    }
    placeMarker();
    update();
}

// The marker takes the height of its text, but at most a third of the meter: with 14 pixels of
// text, a meter 60 high gives 14 and one 30 high gives 10. Without a marker the band is 0.
int TLevelMeter::markerBand() const
{
    // The band stays whether the marker shows or not: the segments do not
    // move when the active strip changes.
    return fMarker ? std::min(fMarker->fontMetrics().height(), height() / 3) : 0;
}

void TLevelMeter::placeMarker()
{
    if (fMarker) fMarker->setGeometry(0, 0, width(), markerBand());
}

void TLevelMeter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The band depends on the meter's height, so the marker is placed again after a change of
    // size.
    placeMarker();
}

QRectF TLevelMeter::SegmentRect(int i) const
{
    const int top = markerBand();
    // The 2 leaves one pixel free above and one below the column of segments.
    const double h = double(height() - top - 2) / kSegments;
    // The dark gap between segments shrinks on small meters, so that each segment keeps most of its step.
    const double gap = std::min(1.5, h / 3);
    // Segment 0 is the lowest. The gap is taken from a segment's upper end, so segment 0 reaches
    // down to one pixel above the bottom edge.
    return QRectF(2, height() - 1 - (i + 1) * h + gap, width() - 4, h - gap);
}

// The number of lit segments is rounded up: value 0 lights none, value 1 already lights one, and
// 127 lights the full column. A soft note therefore remains visible.
void TLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(18, 18, 20));
    // LED segments from the bottom; the top ones turn yellow and red.
    const int lit = (fValue * kSegments + 126) / 127;
    for (int i = 0; i < kSegments; ++i) {
        // Segments 0 to 10 are green, 11 to 13 yellow, and those from 14 on red.
        QColor c = i >= 14 ? QColor(230, 40, 30) : i >= 11 ? QColor(240, 210, 40) : QColor(40, 200, 70);
        // Unlit segments keep their hue at a quarter of the brightness, so the scale shows on a
        // silent meter too.
        if (i >= lit)
            c = c.darker(400);
        p.fillRect(SegmentRect(i), c);
    }
}

void TLevelMeter::mousePressEvent(QMouseEvent* e) { emit mouseDown(this, e->button()); }
// Replaces Qt's default, which would report the second click as another mouseDown.
void TLevelMeter::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(this); }

TTurnedLabel::TTurnedLabel(QWidget* parent, const QString& name, const QRect& geometry) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
}

void TTurnedLabel::setText(const QString& text)
{
    fText = text;
    // Painting may shorten the name, so the tooltip carries it in full.
    setToolTip(text);
    update();
}

void TTurnedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    QFont f = font();
    f.setPointSizeF(7.5);
    p.setFont(f);
    p.translate(0, height());
    p.rotate(-90);
    const QRect turned(2, 0, height() - 4, width());
    // The text is cut to the turned length. The painter's metrics belong to the font set above, so
    // that font has to be in place first.
    p.drawText(turned, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(fText, Qt::ElideRight, turned.width()));
}

TClickLabel::TClickLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text, int tag)
    : QLabel(text, parent), fTag(tag)
{
    setObjectName(name);
    setGeometry(geometry);
}

void TClickLabel::mousePressEvent(QMouseEvent* e) { emit mouseDown(this, e->button(), e->modifiers()); }
void TClickLabel::mouseReleaseEvent(QMouseEvent* e) { emit mouseUp(this, e->button(), e->modifiers()); }
// The second press of a double click comes out as doubleClicked and not as mouseDown, though its
// release still emits mouseUp.
void TClickLabel::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(this); }
void TClickLabel::wheelEvent(QWheelEvent* e)
{
    emit wheel(this, e->angleDelta().y());
    // An accepted event is not passed on to the parent, so turning the wheel over the label does
    // not scroll anything behind it.
    e->accept();
}

}  // namespace vlx
