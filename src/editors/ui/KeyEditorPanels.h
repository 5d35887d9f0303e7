#pragma once
// The painted panels of the key editor: each replays the paint lists its
// window builds from the key editor view, and hands mouse input back to the
// window through callbacks.
#include "editors/keyedit/KeyEditorPaint.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <functional>

namespace vlx {

// Draws a white ground with `lines` over it, each line as the strip of
// pixels a one-pixel pen covers from end to end, straight into an RGB32
// picture, where it meets `part` (the rest of the picture is left alone).
// False, with nothing drawn, when a line is neither level nor upright or not
// opaque.
bool DrawLevelAndUprightLines(QImage& img, const std::vector<PaintLine>& lines, const QRect& part);

class TPaintListPanel : public QWidget {
public:
    explicit TPaintListPanel(QWidget* parent = nullptr);

    // Fills the list for the panel's present size.
    std::function<void(PaintList&)> Build;
    // Drawn over the list: the position marker (-1 none) and a rectangle overlay.
    int MarkerX = -1;
    QRect Overlay;
    QRect NoteOutline;
    QLine OverlayLine;

    std::function<void(QMouseEvent*)> MouseDown, MouseMove, MouseUp, DoubleClick;
    std::function<void(QWheelEvent*)> Wheel;
    std::function<void()> Enter, Leave;

    // Width of a text at a font size, as the panels draw it.
    static int TextWidth(const QString& text, int fontSize);
    // How many texts were laid out (shaped) so far; a text drawn again is
    // taken from a cache of the ones used lately.
    static int TextLayoutsMade();

    // The view moved sideways by `dx` pixels and `next` is what the next
    // paint will draw. Where `next` matches the list last painted, moved by
    // `dx`, the shown pixels are moved instead of drawn again, and only the
    // strip coming into view and `margin` pixels along every edge are
    // painted (what begins off the panel is placed there by other rules);
    // otherwise the whole panel is painted.
    void ScrollBy(int dx, const PaintList& next, int margin);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool GridIsCurrent(qreal dpr) const;
    // Draws the list where it meets `part`, on a screen of one pixel per point.
    void paintPart(QPainter& p, const QRect& part);
    // Draws the whole list on a screen of another scale, over the kept grid.
    void paintScaled(QPainter& p, qreal dpr);
    // The texts, the marker and the overlays where they meet `part`.
    void paintTop(QPainter& p, const QRect& part);
    // The white ground and the lines, as a kept picture of the whole panel.
    void drawGrid(qreal dpr = 1.0);
    void drawLines(QPainter& g) const;

    PaintList m_list;
    // The list painted before, and the marker then; a scroll asked for and
    // not yet painted; whether anything was painted since the last size.
    PaintList m_previous;
    int m_paintedMarker = -1;
    bool m_scrolled = false;
    bool m_painted = false;
    // The picture the ground, lines and shapes are put together in, where a
    // part holds many shapes.
    QImage m_frame;
    // The ground and lines last drawn whole, and the lines they were drawn from.
    QImage m_grid;
    std::vector<PaintLine> m_gridLines;
};

// A scroll bar that, when only its value changes, paints again just the
// thumb's old and new places and its arrow buttons: along a window 4,000
// pixels wide the rest of its length takes longer to draw than the strip
// of notes a scroll brings into view, and it looks the same at any value.
class TThumbScrollBar : public QScrollBar {
public:
    explicit TThumbScrollBar(Qt::Orientation o, QWidget* parent = nullptr) : QScrollBar(o, parent) {}

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QRect part(QStyle::SubControl c) const;
    QRect m_paintedThumb;
};

// A vertical scroll bar shown turned by 180 degrees: its minimum lies at
// the bottom, so that up means a higher value (the key editor's octaves:
// up is higher notes, the thumb at the top the highest octave). Painting and
// the mouse are turned; the value, the keys and the wheel are the bar's own.
class TTurnedScrollBar : public QScrollBar {
public:
    explicit TTurnedScrollBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPointF turned(const QPointF& p) const { return QPointF(width() - p.x(), height() - p.y()); }
    QMouseEvent turnedEvent(const QMouseEvent* e) const;
};

}  // namespace vlx
