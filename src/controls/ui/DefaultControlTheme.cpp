// The default look of the skinned controls: dark rounded tracks with a
// recessed groove that fills with a warm accent up to the thumb (between the
// thumbs on a range slider), scale marks on the mixer's vertical tracks, and
// light rounded thumbs with an accent grip line. Everything this look needs
// is in this file.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "controls/ui/ControlTheme.h"

namespace vlx {

namespace {

// The fill on the track and the accents on the thumb share these colours; kAccentOff takes their
// place on a disabled control.
const QColor kAccent(0xe8, 0x55, 0x3e);
const QColor kAccentLight(0xff, 0x8a, 0x5c);
const QColor kAccentOff(0x7a, 0x7e, 0x87);

// The colours of one kind of track. The body's gradient runs from top to bottom on a horizontal
// track and from left to right on a vertical one, so the two names fit the horizontal case.
struct TrackStyle {
    QColor top;
    QColor bottom;
    QColor border;
    QColor groove;
    bool scale;  // marks along the track
};

// The look of one kind of thumb: three stops of a gradient, a border, and the shape that selects
// the details PaintThumb draws on top. Cap is the thumb that stands alone; the brackets are the
// two ends of a range.
struct ThumbStyle {
    enum Shape { Cap, LowerBracket, UpperBracket };
    QColor top;
    QColor middle;
    QColor bottom;
    QColor border;
    Shape shape;
};

// Picks the track's colours by element name, and the order of the tests matters: TBV_bgrGray also
// starts with TBV_, so it has to be tested first. A track without a name goes by its direction,
// vertical with a scale and horizontal without; unknown names get the plain last style.
TrackStyle TrackStyleFor(const QString& name, TOrientation movement)
{
    if (name == QLatin1String("TBV_bgrGray"))  // the active strip stands out
        return {QColor(0x44, 0x49, 0x54), QColor(0x33, 0x37, 0x40), QColor(0xc8, 0x5a, 0x46), QColor(0x10, 0x11, 0x14), true};
    if (name.startsWith(QLatin1String("TBV_")) || (name.isEmpty() && movement == TOrientation::Vertical))
        return {QColor(0x2b, 0x2e, 0x35), QColor(0x1c, 0x1e, 0x23), QColor(0x0d, 0x0e, 0x11), QColor(0x0a, 0x0b, 0x0d), true};
    if (name == QLatin1String("Velocity_bgr") || name == QLatin1String("LogicalEditor_bgr"))
        return {QColor(0x30, 0x33, 0x3a), QColor(0x22, 0x24, 0x29), QColor(0x0d, 0x0e, 0x11), QColor(0x0a, 0x0b, 0x0d), true};
    return {QColor(0x2e, 0x31, 0x38), QColor(0x1f, 0x21, 0x26), QColor(0x0d, 0x0e, 0x11), QColor(0x0a, 0x0b, 0x0d), false};
}

// Goes by the end of the name for the range thumbs, so that elements of different families share
// the bracket shapes. Other names, the empty one included, end at the light cap.
ThumbStyle ThumbStyleFor(const QString& name)
{
    if (name.endsWith(QLatin1String("ThumbLeft")))
        return {QColor(0xf4, 0xf5, 0xf7), QColor(0xd6, 0xd9, 0xdf), QColor(0xb0, 0xb5, 0xbe), QColor(0x3a, 0x3e, 0x46), ThumbStyle::LowerBracket};
    if (name.endsWith(QLatin1String("ThumbRight")))
        return {QColor(0xf4, 0xf5, 0xf7), QColor(0xd6, 0xd9, 0xdf), QColor(0xb0, 0xb5, 0xbe), QColor(0x3a, 0x3e, 0x46), ThumbStyle::UpperBracket};
    if (name == QLatin1String("TBV_thumbDarker"))
        return {QColor(0xa3, 0xa8, 0xb2), QColor(0x76, 0x7b, 0x85), QColor(0x59, 0x5e, 0x67), QColor(0x22, 0x24, 0x29), ThumbStyle::Cap};
    return {QColor(0xf7, 0xf8, 0xfa), QColor(0xda, 0xdd, 0xe3), QColor(0xb3, 0xb8, 0xc1), QColor(0x3a, 0x3e, 0x46), ThumbStyle::Cap};
}

double CentreAlong(const QRectF& r, bool vertical)
{
    return vertical ? r.center().y() : r.center().x();
}

// A band along the track between two positions on the axis.
QRectF Band(const QRectF& rect, bool vertical, double a, double b, double thickness)
{
    // The ends may come in either order, as the minimum of a vertical track has the larger y: 150
    // and 10 give a band that starts at 10 and is 140 long.
    const double lo = std::min(a, b);
    const double len = std::fabs(b - a);
    if (vertical)
        return QRectF(rect.center().x() - thickness / 2, lo, thickness, len);
    return QRectF(lo, rect.center().y() - thickness / 2, len, thickness);
}

// Has no fields: what it draws follows from the arguments alone, so one object serves all
// controls. Both methods put the painter back as they found it, which lets a control paint track
// and thumb with the same painter.
class DefaultControlTheme final : public ControlTheme {
public:
    void PaintTrack(QPainter& p, const TrackPaint& t) const override
    {
        const bool vertical = t.movement == TOrientation::Vertical;
        const TrackStyle s = TrackStyleFor(t.bitmap, t.movement);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);

        // Body.
        const QRectF body = t.rect.adjusted(0.5, 0.5, -0.5, -0.5);
        // The body is inset by half a pixel so that its one pixel border lies within the control.
        // The radius is at most half the shorter side: a body 20 high gets 5, one 6 high gets 3.
        const double radius = std::min(5.0, std::min(body.width(), body.height()) / 2);
        QLinearGradient bg(body.topLeft(), vertical ? body.topRight() : body.bottomLeft());
        bg.setColorAt(0, s.top);
        bg.setColorAt(1, s.bottom);
        p.setPen(QPen(s.border, 1));
        p.setBrush(bg);
        p.drawRoundedRect(body, radius, radius);
        // A faint highlight along the upper (or left) inner edge.
        p.setPen(QPen(QColor(255, 255, 255, 22), 1));
        if (vertical)
            p.drawLine(QPointF(body.left() + 1.5, body.top() + radius), QPointF(body.left() + 1.5, body.bottom() - radius));
        else
            p.drawLine(QPointF(body.left() + radius, body.top() + 1.5), QPointF(body.right() - radius, body.top() + 1.5));

        // Scale marks on both sides of the groove: nine marks, the ends and
        // the middle longer.
        if (s.scale && vertical) {
            const QColor mark = t.enabled ? QColor(0x6a, 0x6f, 0x7a) : QColor(0x4a, 0x4d, 0x54);
            p.setPen(QPen(mark, 1));
            for (int i = 0; i <= 8; ++i) {
                // Rounding and then adding a half puts the line on the middle of a pixel row,
                // which keeps it sharp under antialiasing. With a travel from 150 to 10, mark 4
                // falls on 80.5; marks 0, 4 and 8 are the long ones.
                const double y = std::round(t.travelFrom + (t.travelTo - t.travelFrom) * i / 8.0) + 0.5;
                const double len = (i % 4 == 0) ? 6 : 4;
                p.drawLine(QPointF(body.left() + 3, y), QPointF(body.left() + 3 + len, y));
                p.drawLine(QPointF(body.right() - 3 - len, y), QPointF(body.right() - 3, y));
            }
        } else if (s.scale) {
            const QColor mark = t.enabled ? QColor(0x5a, 0x5e, 0x68) : QColor(0x44, 0x47, 0x4e);
            p.setPen(QPen(mark, 1));
            for (int i = 0; i <= 8; ++i) {
                // Placed like the vertical marks, but drawn along the bottom edge alone and
                // shorter.
                const double x = std::round(t.travelFrom + (t.travelTo - t.travelFrom) * i / 8.0) + 0.5;
                const double len = (i % 4 == 0) ? 4 : 2;
                p.drawLine(QPointF(x, body.bottom() - 2 - len), QPointF(x, body.bottom() - 2));
            }
        }

        // Groove, reaching a little past the ends of the thumb's travel.
        const double thickness = 5;
        // The sign turns with the direction so that both ends move outwards: a vertical travel
        // from 150 to 10 gives a groove from 153 to 7, a horizontal one from 19.5 to 146.5 gives
        // 16.5 to 149.5.
        const double ext = vertical ? -3 : 3;  // vertical: the minimum is at the bottom
        const QRectF groove = Band(t.rect, vertical, t.travelFrom - ext, t.travelTo + ext, thickness);
        p.setPen(Qt::NoPen);
        p.setBrush(s.groove);
        p.drawRoundedRect(groove, thickness / 2, thickness / 2);
        p.setPen(QPen(QColor(255, 255, 255, 30), 1));
        if (vertical)
            p.drawLine(QPointF(groove.right() + 0.5, groove.top() + 2), QPointF(groove.right() + 0.5, groove.bottom() - 2));
        else
            p.drawLine(QPointF(groove.left() + 2, groove.bottom() + 0.5), QPointF(groove.right() - 2, groove.bottom() + 0.5));

        // Accent fill: from the minimum to the thumb, or between two thumbs.
        if (t.hasValue && !t.thumbs.empty()) {
            // With one thumb the fill starts at the minimum's end of the travel. Until a value has
            // been assigned the groove stays empty, as the thumb's place says nothing yet.
            double a = t.travelFrom;
            double b = CentreAlong(t.thumbs.front(), vertical);
            if (t.thumbs.size() >= 2) {
                a = CentreAlong(t.thumbs[0], vertical);
                b = CentreAlong(t.thumbs[1], vertical);
            }
            // One pixel thinner than the groove, so that a dark rim of half a pixel stays visible
            // on either side.
            const QRectF fill = Band(t.rect, vertical, a, b, thickness - 1);
            // A thumb at the minimum, or two thumbs on the same spot, leave a band of no length
            // and nothing to fill.
            if (fill.width() > 0 && fill.height() > 0) {
                QLinearGradient g(fill.topLeft(), vertical ? fill.topRight() : fill.bottomLeft());
                g.setColorAt(0, t.enabled ? kAccentLight : kAccentOff.lighter(115));
                g.setColorAt(1, t.enabled ? kAccent : kAccentOff);
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawRoundedRect(fill, (thickness - 1) / 2, (thickness - 1) / 2);
            }
        }
        p.restore();
    }

    void PaintThumb(QPainter& p, const ThumbPaint& t) const override
    {
        // Returns before the painter's state is saved, so nothing has to be restored.
        if (t.rect.width() <= 0 || t.rect.height() <= 0)
            return;
        const bool vertical = t.movement == TOrientation::Vertical;
        ThumbStyle s = ThumbStyleFor(t.bitmap);
        if (!t.enabled) {
            // Saturation 0 turns each stop grey and its brightness drops to 80 percent: the
            // default top colour has value 250 and becomes grey 200. The border keeps its colour.
            // Only the local copy of the style changes.
            for (QColor* c : {&s.top, &s.middle, &s.bottom})
                *c = QColor::fromHsv(c->hue(), 0, std::min(255, c->value() * 8 / 10));
        } else if (t.pressed) {
            for (QColor* c : {&s.top, &s.middle, &s.bottom})
                *c = c->lighter(106);
        }
        // Chosen apart from the stops above, because the grip and bracket details use it whatever
        // the shape.
        const QColor accent = t.enabled ? kAccent : kAccentOff;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);

        const QRectF r = t.rect.adjusted(0.5, 0.5, -0.5, -0.5);
        // Drop shadow.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        // Drawn first and one pixel lower, so that the thumb painted over it leaves just the lower
        // edge showing.
        p.drawRoundedRect(r.translated(0, 1), 3, 3);

        // Runs from top to bottom in both directions, unlike the track's gradient, so thumbs look
        // lit from above on vertical sliders too.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, s.top);
        g.setColorAt(0.45, s.middle);
        g.setColorAt(1, s.bottom);
        // A disabled thumb keeps its plain border even while pressed.
        p.setPen(QPen(t.pressed && t.enabled ? accent.darker(130) : s.border, 1));
        p.setBrush(g);
        const double radius = std::min(3.0, std::min(r.width(), r.height()) / 3);
        p.drawRoundedRect(r, radius, radius);
        // Top highlight.
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1), QPointF(r.right() - radius, r.top() + 1));

        switch (s.shape) {
        case ThumbStyle::Cap: {
            // Grip: an accent line across the thumb with a groove either side.
            const QPointF c = r.center();
            // The grip stands at right angles to the movement: a horizontal line on a vertical
            // slider, an upright one on a horizontal slider. A 35 by 17 thumb at the origin has
            // its accent at x 17.5 and the grooves at 13 and 22.
            if (vertical) {
                const double x0 = r.left() + 3, x1 = r.right() - 3;
                p.setPen(QPen(QColor(0, 0, 0, 60), 1));
                p.drawLine(QPointF(x0, c.y() - 3.5), QPointF(x1, c.y() - 3.5));
                p.drawLine(QPointF(x0, c.y() + 3.5), QPointF(x1, c.y() + 3.5));
                p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(x0 + 1, c.y()), QPointF(x1 - 1, c.y()));
            } else {
                const double y0 = r.top() + 3, y1 = r.bottom() - 3;
                p.setPen(QPen(QColor(0, 0, 0, 60), 1));
                p.drawLine(QPointF(c.x() - 4.5, y0 + 1), QPointF(c.x() - 4.5, y1 - 1));
                p.drawLine(QPointF(c.x() + 4.5, y0 + 1), QPointF(c.x() + 4.5, y1 - 1));
                p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(c.x(), y0), QPointF(c.x(), y1));
            }
            break;
        }
        case ThumbStyle::LowerBracket:
        case ThumbStyle::UpperBracket: {
            // An accent edge on the side that faces the selected range, and a
            // small pointer at the foot.
            const bool lower = s.shape == ThumbStyle::LowerBracket;
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            if (vertical) {
                // On a vertical slider larger values lie higher, so the range is above the lower
                // thumb and its accent goes to the top edge. The offset of 3.5 is the 1.5 gap plus
                // the strip's own thickness of 2, which makes both thumbs mirror each other.
                const double y = lower ? r.top() + 1.5 : r.bottom() - 3.5;
                p.drawRoundedRect(QRectF(r.left() + 2, y, r.width() - 4, 2), 1, 1);
            } else {
                // Here the range lies to the right of the lower thumb and to the left of the upper
                // one.
                const double x = lower ? r.right() - 3.5 : r.left() + 1.5;
                p.drawRoundedRect(QRectF(x, r.top() + 2, 2, r.height() - 4), 1, 1);
                QPainterPath tip;
                const double cx = r.center().x();
                // A triangle on the thumb's middle line, 5 wide at its base near the bottom edge
                // and pointing up; vertical thumbs have none.
                tip.moveTo(cx - 2.5, r.bottom() - 2);
                tip.lineTo(cx + 2.5, r.bottom() - 2);
                tip.lineTo(cx, r.bottom() - 5.5);
                tip.closeSubpath();
                p.setBrush(QColor(0, 0, 0, 90));
                p.drawPath(tip);
            }
            break;
        }
        }
        // Matches the save above; the cases leave the switch with break, so each shape gets here.
        p.restore();
    }
};

}  // namespace

// The class is local to this file, so this is the way to get one. Each call builds a new theme,
// owned by the caller.
std::unique_ptr<ControlTheme> MakeDefaultControlTheme()
{
    return std::make_unique<DefaultControlTheme>();
}

}  // namespace vlx
