#include "editors/ui/KeyEditorPanels.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionSlider>

#include <map>

namespace vlx {

namespace {

QFont panelFont(int size, bool bold)
{
    QFont f;
    f.setPixelSize(std::max(size, 1));
    f.setBold(bold);
    return f;
}

// Metrics of the few label sizes, made once: measuring is on the paint path.
const QFontMetrics& metricsOf(int size, bool bold)
{
    static std::map<std::pair<int, bool>, QFontMetrics> cache;
    auto it = cache.find({size, bold});
    if (it == cache.end()) it = cache.emplace(std::make_pair(size, bold), QFontMetrics(panelFont(size, bold))).first;
    return it->second;
}

QColor argb(Argb c) { return QColor::fromRgba(c); }

}  // namespace

TPaintListPanel::TPaintListPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

int TPaintListPanel::TextWidth(const QString& text, int fontSize)
{
    return metricsOf(fontSize, false).horizontalAdvance(text);
}

void TPaintListPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    m_list.clear();
    if (Build) Build(m_list);
    // Lines first, then the filled shapes over them, then the texts.
    for (const PaintLine& l : m_list.lines) {
        p.setPen(QPen(argb(l.color), 1));
        p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    p.setPen(QPen(Qt::black, 1));
    for (const PaintRect& r : m_list.rects) {
        const QRect box(QPoint(r.x1, r.y1), QPoint(r.x2 - 1, r.y2 - 1));
        p.fillRect(box, argb(r.fill));
        p.drawRect(box);
    }
    for (const PaintText& t : m_list.texts) {
        p.setFont(panelFont(t.fontSize, t.bold));
        p.setPen(argb(t.color));
        const QFontMetrics& fm = metricsOf(t.fontSize, t.bold);
        const int w = fm.horizontalAdvance(t.text);
        int x = t.x, y = t.y;
        if (t.anchor == PaintText::RightBottom) {
            x -= w;
            y -= fm.height();
        } else if (t.anchor == PaintText::CentreTop) {
            x -= w / 2;
        }
        p.drawText(QRect(x, y, w + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.text);
    }
    if (MarkerX >= 0) {
        p.setPen(QPen(Qt::red, 1));
        p.drawLine(MarkerX, 0, MarkerX, height());
    }
    if (!Overlay.isNull()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Overlay.normalized());
    }
    if (!NoteOutline.isNull()) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(NoteOutline);
    }
    if (!OverlayLine.isNull()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(OverlayLine);
    }
}

void TPaintListPanel::mousePressEvent(QMouseEvent* e)
{
    if (MouseDown) MouseDown(e);
}

void TPaintListPanel::mouseMoveEvent(QMouseEvent* e)
{
    if (MouseMove) MouseMove(e);
}

void TPaintListPanel::mouseReleaseEvent(QMouseEvent* e)
{
    if (MouseUp) MouseUp(e);
}

void TPaintListPanel::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (DoubleClick) DoubleClick(e);
}

void TPaintListPanel::wheelEvent(QWheelEvent* e)
{
    if (Wheel) Wheel(e);
    else QWidget::wheelEvent(e);
}

void TPaintListPanel::enterEvent(QEnterEvent* e)
{
    if (Enter) Enter();
    QWidget::enterEvent(e);
}

void TPaintListPanel::leaveEvent(QEvent* e)
{
    if (Leave) Leave();
    QWidget::leaveEvent(e);
}

TTurnedScrollBar::TTurnedScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    // The wheel turns with the picture: up is a higher value.
    setInvertedControls(true);
}

void TTurnedScrollBar::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    // Drawn upright into a picture first, then turned onto the bar.
    QPixmap upright(size() * devicePixelRatioF());
    upright.setDevicePixelRatio(devicePixelRatioF());
    upright.fill(Qt::transparent);
    {
        QPainter u(&upright);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &u, this);
    }
    QPainter p(this);
    p.translate(width(), height());
    p.rotate(180);
    p.drawPixmap(0, 0, upright);
}

QMouseEvent TTurnedScrollBar::turnedEvent(const QMouseEvent* e) const
{
    return QMouseEvent(e->type(), turned(e->position()), e->scenePosition(), e->globalPosition(), e->button(),
                       e->buttons(), e->modifiers(), e->pointingDevice());
}

void TTurnedScrollBar::mousePressEvent(QMouseEvent* e)
{
    QMouseEvent t = turnedEvent(e);
    QScrollBar::mousePressEvent(&t);
    e->setAccepted(t.isAccepted());
}

void TTurnedScrollBar::mouseMoveEvent(QMouseEvent* e)
{
    QMouseEvent t = turnedEvent(e);
    QScrollBar::mouseMoveEvent(&t);
    e->setAccepted(t.isAccepted());
}

void TTurnedScrollBar::mouseReleaseEvent(QMouseEvent* e)
{
    QMouseEvent t = turnedEvent(e);
    QScrollBar::mouseReleaseEvent(&t);
    e->setAccepted(t.isAccepted());
}

}  // namespace vlx
