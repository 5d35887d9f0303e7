#include "editors/ui/KeyEditorPanels.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStaticText>
#include <QStyleOptionSlider>

#include <algorithm>
#include <map>
#include <tuple>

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

// The fonts of the few label sizes, made once like their metrics.
const QFont& panelFontOf(int size, bool bold)
{
    static std::map<std::pair<int, bool>, QFont> cache;
    auto it = cache.find({size, bold});
    if (it == cache.end()) it = cache.emplace(std::make_pair(size, bold), panelFont(size, bold)).first;
    return it->second;
}

// Laid-out texts with their widths: the panels draw the same few labels
// (note names, beat and bar numbers) over and over, and shaping a text is the
// costly part of drawing it.
struct PanelLaidOutText {
    QStaticText text;
    int width = 0;
};

const PanelLaidOutText& panelLaidOut(const QString& text, int size, bool bold)
{
    static std::map<std::tuple<int, bool, QString>, PanelLaidOutText> cache;
    auto key = std::make_tuple(size, bold, text);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 4096) cache.clear();
        PanelLaidOutText t;
        t.width = metricsOf(size, bold).horizontalAdvance(text);
        t.text.setText(text);
        t.text.setTextFormat(Qt::PlainText);
        t.text.prepare(QTransform(), panelFontOf(size, bold));
        it = cache.emplace(std::move(key), std::move(t)).first;
    }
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
    return panelLaidOut(text, fontSize, false).width;
}

bool TPaintListPanel::GridIsCurrent(qreal dpr) const
{
    if (m_grid.isNull() || m_grid.size() != size() * dpr || m_grid.devicePixelRatio() != dpr) return false;
    if (m_gridLines.size() != m_list.lines.size()) return false;
    return std::equal(m_list.lines.begin(), m_list.lines.end(), m_gridLines.begin(),
                      [](const PaintLine& a, const PaintLine& b) {
                          return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.color == b.color;
                      });
}

void TPaintListPanel::paintEvent(QPaintEvent*)
{
    m_list.clear();
    if (Build) Build(m_list);
    // The white ground with the lines is kept as a picture: while the view
    // scrolls through bars of one meter the grid stays the same, and its
    // hundreds of long lines are the costly part of a repaint.
    const qreal dpr = devicePixelRatioF();
    if (!GridIsCurrent(dpr)) {
        m_grid = QPixmap(size() * dpr);
        m_grid.setDevicePixelRatio(dpr);
        m_grid.fill(Qt::white);
        QPainter g(&m_grid);
        g.fillRect(rect(), Qt::white);
        // Lines first; the pen changes only with the colour.
        bool first = true;
        Argb pen = 0;
        for (const PaintLine& l : m_list.lines) {
            if (first || l.color != pen) {
                g.setPen(QPen(argb(l.color), 1));
                pen = l.color;
                first = false;
            }
            g.drawLine(l.x1, l.y1, l.x2, l.y2);
        }
        m_gridLines = m_list.lines;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_grid);
    // Then the filled shapes over them, then the texts.
    p.setPen(QPen(Qt::black, 1));
    for (const PaintRect& r : m_list.rects) {
        const QRect box(QPoint(r.x1, r.y1), QPoint(r.x2 - 1, r.y2 - 1));
        p.fillRect(box, argb(r.fill));
        const int x1 = box.left(), y1 = box.top(), x2 = box.right() + 1, y2 = box.bottom() + 1;
        if (box.width() >= 1 && box.height() >= 1 && x1 >= 0 && y1 >= 0 && x2 < width() && y2 < height()) {
            // The black outline a one-pixel pen draws around a box inside the
            // panel (it reaches one pixel past its right and bottom edges), as
            // four filled strips.
            p.fillRect(QRect(x1, y1, x2 - x1 + 1, 1), Qt::black);
            p.fillRect(QRect(x1, y2, x2 - x1 + 1, 1), Qt::black);
            p.fillRect(QRect(x1, y1 + 1, 1, y2 - y1 - 1), Qt::black);
            p.fillRect(QRect(x2, y1 + 1, 1, y2 - y1 - 1), Qt::black);
        } else {
            p.drawRect(box);
        }
    }
    const PaintText* last = nullptr;
    for (const PaintText& t : m_list.texts) {
        if (!last || last->fontSize != t.fontSize || last->bold != t.bold) p.setFont(panelFontOf(t.fontSize, t.bold));
        if (!last || last->color != t.color) p.setPen(argb(t.color));
        last = &t;
        const QFontMetrics& fm = metricsOf(t.fontSize, t.bold);
        const PanelLaidOutText& lt = panelLaidOut(t.text, t.fontSize, t.bold);
        const int w = lt.width;
        int x = t.x, y = t.y;
        if (t.anchor == PaintText::RightBottom) {
            x -= w;
            y -= fm.height();
        } else if (t.anchor == PaintText::CentreTop) {
            x -= w / 2;
        }
        p.drawStaticText(x, y, lt.text);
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
