#include "editors/ui/KeyEditorPanels.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace vlx {

namespace {

QFont panelFont(int size, bool bold)
{
    QFont f;
    f.setPixelSize(std::max(size, 1));
    f.setBold(bold);
    return f;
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
    return QFontMetrics(panelFont(fontSize, false)).horizontalAdvance(text);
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
        const QFont f = panelFont(t.fontSize, t.bold);
        p.setFont(f);
        p.setPen(argb(t.color));
        const QFontMetrics fm(f);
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

}  // namespace vlx
