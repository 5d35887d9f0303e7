#include "editors/ui/KeyEditorPanels.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStaticText>
#include <QStyleOptionSlider>

#include <algorithm>
#include <functional>
#include <list>
#include <type_traits>
#include <cstring>
#include <map>
#include <optional>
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

// How many texts were laid out so far.
int g_textLayouts = 0;

// The texts used least lately go first once the cache is full, one for each
// new one: a long song brings a new bar number with every measure, while the
// labels in view are used at every paint and stay. (Dropping the whole cache
// at once made the next paint shape every label in view anew.)
const PanelLaidOutText& panelLaidOut(const QString& text, int size, bool bold)
{
    using Key = std::tuple<int, bool, QString>;
    constexpr size_t kKept = 4096;
    static std::list<std::pair<Key, PanelLaidOutText>> byUse;  // the latest used first
    static std::map<Key, decltype(byUse)::iterator> where;
    auto key = std::make_tuple(size, bold, text);
    if (const auto it = where.find(key); it != where.end()) {
        byUse.splice(byUse.begin(), byUse, it->second);
        return it->second->second;
    }
    if (byUse.size() >= kKept) {
        where.erase(byUse.back().first);
        byUse.pop_back();
    }
    PanelLaidOutText t;
    t.width = metricsOf(size, bold).horizontalAdvance(text);
    t.text.setText(text);
    t.text.setTextFormat(Qt::PlainText);
    t.text.prepare(QTransform(), panelFontOf(size, bold));
    ++g_textLayouts;
    byUse.emplace_front(key, std::move(t));
    where.emplace(std::move(key), byUse.begin());
    return byUse.front().second;
}

QColor argb(Argb c) { return QColor::fromRgba(c); }

}  // namespace

bool DrawLevelAndUprightLines(QImage& img, const std::vector<PaintLine>& lines, const QRect& part)
{
    if (img.format() != QImage::Format_RGB32 || img.isNull()) return false;
    const QRect cut = part & img.rect();
    const int W = img.width(), H = img.height();
    // The pixels a one-pixel pen covers from end to end, cut to the picture.
    struct Strip {
        int x1, x2, y1, y2;
        QRgb color;
    };
    std::vector<Strip> strips;
    strips.reserve(lines.size());
    std::vector<int> cuts{cut.top(), cut.bottom() + 1};
    for (const PaintLine& l : lines) {
        if (qAlpha(l.color) != 255) return false;
        const bool level = l.y1 == l.y2 && l.x1 != l.x2;
        const bool upright = l.x1 == l.x2 && l.y1 != l.y2;
        if (!level && !upright) return false;
        // Also cut to the part: only its pixels are drawn.
        Strip s{std::max({std::min(l.x1, l.x2), 0, cut.left()}), std::min({std::max(l.x1, l.x2), W - 1, cut.right()}),
                std::max({std::min(l.y1, l.y2), 0, cut.top()}), std::min({std::max(l.y1, l.y2), H - 1, cut.bottom()}),
                l.color};
        if (s.x1 > s.x2 || s.y1 > s.y2) continue;
        strips.push_back(s);
        cuts.push_back(s.y1);
        cuts.push_back(s.y2 + 1);
    }
    if (cut.isEmpty()) return true;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // Rows between two ends of strips are covered alike: the first is drawn
    // strip by strip in the list's order, the others are copies of it.
    const size_t rowBytes = size_t(cut.width()) * sizeof(QRgb);
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const int from = cuts[c], to = cuts[c + 1];
        if (from >= to) continue;
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(from));
        std::fill(row + cut.left(), row + cut.right() + 1, QRgb(0xFFFFFFFF));
        for (const Strip& s : strips)
            if (s.y1 <= from && from <= s.y2) std::fill(row + s.x1, row + s.x2 + 1, s.color);
        for (int y = from + 1; y < to; ++y)
            std::memcpy(reinterpret_cast<QRgb*>(img.scanLine(y)) + cut.left(), row + cut.left(), rowBytes);
    }
    return true;
}

TPaintListPanel::TPaintListPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

int TPaintListPanel::TextWidth(const QString& text, int fontSize)
{
    return panelLaidOut(text, fontSize, false).width;
}

int TPaintListPanel::TextLayoutsMade() { return g_textLayouts; }

bool TPaintListPanel::GridIsCurrent(qreal dpr) const
{
    if (m_grid.isNull() || m_grid.size() != size() * dpr || m_grid.devicePixelRatio() != dpr) return false;
    if (m_gridLines.size() != m_list.lines.size()) return false;
    return std::equal(m_list.lines.begin(), m_list.lines.end(), m_gridLines.begin(),
                      [](const PaintLine& a, const PaintLine& b) {
                          return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.color == b.color;
                      });
}

namespace {

// Whether `a` moved by `dx` pixels and `b` draw the same pixels in the
// columns `kl` to `kr`: the items reaching into them, in order, alike there.
bool sameInColumns(const PaintList& a, const PaintList& b, int dx, int kl, int kr,
                   const std::function<QRect(const PaintText&)>& textBox)
{
    // A place left or right of the columns counts as just outside them.
    auto cx = [&](int x) { return std::clamp(x, kl - 1, kr + 1); };
    auto filtered = [&](const auto& items, int shift, auto reaches) {
        std::vector<const std::decay_t<decltype(items[0])>*> out;
        for (const auto& i : items)
            if (reaches(i, shift)) out.push_back(&i);
        return out;
    };
    auto lineReaches = [&](const PaintLine& l, int shift) {
        return std::max(l.x1, l.x2) + shift >= kl && std::min(l.x1, l.x2) + shift <= kr;
    };
    auto sameLine = [&](const PaintLine& l, const PaintLine& m) {
        if (l.color != m.color) return false;
        const bool level = l.y1 == l.y2 && l.x1 != l.x2, mLevel = m.y1 == m.y2 && m.x1 != m.x2;
        if (level && mLevel)
            return l.y1 == m.y1 && cx(std::min(l.x1, l.x2) + dx) == cx(std::min(m.x1, m.x2)) &&
                   cx(std::max(l.x1, l.x2) + dx) == cx(std::max(m.x1, m.x2));
        return l.x1 + dx == m.x1 && l.x2 + dx == m.x2 && l.y1 == m.y1 && l.y2 == m.y2;
    };
    auto rectReaches = [&](const PaintRect& r, int shift) {
        return std::max(r.x1, r.x2) + 1 + shift >= kl && std::min(r.x1, r.x2) - 1 + shift <= kr;
    };
    auto sameRect = [&](const PaintRect& r, const PaintRect& q) {
        if (r.fill != q.fill || r.y1 != q.y1 || r.y2 != q.y2) return false;
        const int x1 = r.x1 + dx, x2 = r.x2 + dx;
        // Boxes drawn by fills: the same where their edges fall alike; the
        // corner left out of a box that began left of the panel when it was
        // drawn counts where it lies among the columns.
        if (r.x2 > r.x1 && r.y2 > r.y1 && qAlpha(r.fill) == 255 && q.x2 > q.x1)
            return cx(x1) == cx(q.x1) && cx(x2) == cx(q.x2) &&
                   (q.x2 < kl || q.x2 > kr || (r.x1 < -1) == (q.x1 < -1));
        return x1 == q.x1 && x2 == q.x2;
    };
    auto textReaches = [&](const PaintText& t, int shift) {
        const QRect box = textBox(t).translated(shift, 0);
        return box.right() >= kl && box.left() <= kr;
    };
    auto sameText = [&](const PaintText& t, const PaintText& u) {
        return t.x + dx == u.x && t.y == u.y && t.text == u.text && t.fontSize == u.fontSize && t.color == u.color &&
               t.bold == u.bold && t.anchor == u.anchor;
    };
    auto same = [&](const auto& itemsA, const auto& itemsB, auto reaches, auto alike) {
        const auto fa = filtered(itemsA, dx, reaches);
        const auto fb = filtered(itemsB, 0, reaches);
        if (fa.size() != fb.size()) return false;
        for (size_t i = 0; i < fa.size(); ++i)
            if (!alike(*fa[i], *fb[i])) return false;
        return true;
    };
    return same(a.lines, b.lines, lineReaches, sameLine) && same(a.rects, b.rects, rectReaches, sameRect) &&
           same(a.texts, b.texts, textReaches, sameText);
}

bool sameList(const PaintList& a, const PaintList& b)
{
    auto lines = [](const PaintLine& l, const PaintLine& m) {
        return l.x1 == m.x1 && l.y1 == m.y1 && l.x2 == m.x2 && l.y2 == m.y2 && l.color == m.color;
    };
    auto rects = [](const PaintRect& r, const PaintRect& q) {
        return r.x1 == q.x1 && r.y1 == q.y1 && r.x2 == q.x2 && r.y2 == q.y2 && r.fill == q.fill;
    };
    auto texts = [](const PaintText& t, const PaintText& u) {
        return t.x == u.x && t.y == u.y && t.text == u.text && t.fontSize == u.fontSize && t.color == u.color &&
               t.bold == u.bold && t.anchor == u.anchor;
    };
    return std::equal(a.lines.begin(), a.lines.end(), b.lines.begin(), b.lines.end(), lines) &&
           std::equal(a.rects.begin(), a.rects.end(), b.rects.begin(), b.rects.end(), rects) &&
           std::equal(a.texts.begin(), a.texts.end(), b.texts.begin(), b.texts.end(), texts);
}

// Where a text's glyphs may reach: a little past their advance and line height.
QRect textReach(const PaintText& t)
{
    const QFontMetrics& fm = metricsOf(t.fontSize, t.bold);
    const int w = panelLaidOut(t.text, t.fontSize, t.bold).width;
    int x = t.x, y = t.y;
    if (t.anchor == PaintText::RightBottom) {
        x -= w;
        y -= fm.height();
    } else if (t.anchor == PaintText::CentreTop) {
        x -= w / 2;
    }
    const int h = fm.height();
    return QRect(x - h, y - h, w + 2 * h, 3 * h);
}

}  // namespace

void TPaintListPanel::ScrollBy(int dx, const PaintList& next, int margin)
{
    const int w = width();
    // The columns kept: inside the moved picture, away from its edges and the panel's.
    const int kl = dx < 0 ? margin : dx + margin;
    const int kr = dx < 0 ? w + dx - margin - 1 : w - margin - 1;
    const bool overlays = !Overlay.isNull() || !NoteOutline.isNull() || !OverlayLine.isNull();
    if (dx == 0 || std::abs(dx) >= w || !m_painted || m_scrolled || overlays || devicePixelRatioF() != 1.0 ||
        kl > kr || !sameInColumns(m_list, next, dx, kl, kr, textReach)) {
        update();
        return;
    }
    scroll(dx, 0, rect());
    QRegion rest = QRegion(rect()) - QRegion(kl, 0, kr - kl + 1, height());
    if (m_paintedMarker >= 0) rest += QRect(m_paintedMarker + dx, 0, 1, height());
    if (MarkerX >= 0) rest += QRect(MarkerX, 0, 1, height());
    update(rest);
    m_scrolled = true;
}

void TPaintListPanel::resizeEvent(QResizeEvent* e)
{
    m_painted = false;
    QWidget::resizeEvent(e);
}

void TPaintListPanel::paintEvent(QPaintEvent* e)
{
    std::swap(m_list, m_previous);
    m_list.clear();
    if (Build) Build(m_list);
    const QRegion& damaged = e->region();
    const bool whole = damaged.rectCount() == 1 && damaged.boundingRect().contains(rect());
    // A part painted from a list that differs from the one the rest was
    // painted from (a change that asked for no paint): all of it anew.
    if (!whole && !m_scrolled && m_painted && !sameList(m_list, m_previous)) update();
    m_scrolled = false;
    m_painted = true;
    m_paintedMarker = MarkerX;
    // Only the damaged part is drawn: a scroll leaves the rest of the panel
    // as it is. Each of its rectangles is drawn with the painter cut to it,
    // where the painter copies and fills at once; cut to a region of many
    // it goes row by row.
    const qreal dpr = devicePixelRatioF();
    QPainter p(this);
    if (dpr != 1.0) {
        paintScaled(p, dpr);
        return;
    }
    if (m_frame.size() != size()) {
        // Both pictures are made and written through with each new size, so
        // that the first paint of a part meets no fresh memory.
        m_frame = QImage(size(), QImage::Format_RGB32);
        m_frame.fill(Qt::white);
        drawGrid();
    }
    if (whole || damaged.rectCount() == 1) {
        paintPart(p, damaged.boundingRect() & rect());
        return;
    }
    for (const QRect& part : damaged) {
        p.setClipRect(part);
        paintPart(p, part & rect());
    }
}

namespace {

// The box of an opaque fill as the black outline a one-pixel pen draws
// around it (one pixel past its right and bottom edges) with the fill
// inside, handed to `fill` as the outer black box (in one or two pieces) and
// the inner fill, where an opaque fill hides what lies below. Edges beyond a
// panel of `w` by `h` are moved to just outside it, which leaves the same
// pixels. The pen leaves out the bottom right corner of a box that begins
// more than a pixel left of the panel; so does this.
template <typename Fill>
void fillOpaqueBox(const PaintRect& r, int w, int h, Fill fill)
{
    const bool leftBeyond = r.x1 < -1;
    const int x1 = leftBeyond ? -2 : r.x1, y1 = std::max(r.y1, -1);
    const int x2 = std::min(r.x2, w), y2 = std::min(r.y2, h);
    const QRgb black = 0xFF000000;
    if (leftBeyond && r.x2 < w && r.y2 < h) {
        fill(QRect(QPoint(x1, y1), QPoint(x2, y2 - 1)), black);
        fill(QRect(QPoint(x1, y2), QPoint(x2 - 1, y2)), black);
    } else {
        fill(QRect(QPoint(x1, y1), QPoint(x2, y2)), black);
    }
    if (x2 - x1 >= 2 && y2 - y1 >= 2) fill(QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 1, y2 - 1)), r.fill);
}

bool isOpaqueBox(const PaintRect& r) { return r.x2 > r.x1 && r.y2 > r.y1 && qAlpha(r.fill) == 255; }

// Any other rectangle: filled and outlined by the painter.
void paintOtherRect(QPainter& p, const PaintRect& r)
{
    const QRect box(QPoint(r.x1, r.y1), QPoint(r.x2 - 1, r.y2 - 1));
    p.setPen(QPen(Qt::black, 1));
    p.fillRect(box, argb(r.fill));
    p.drawRect(box);
}

// Where a rectangle's outline may reach: one pixel past the box on every side.
QRect rectReach(const PaintRect& r)
{
    return QRect(QPoint(std::min(r.x1, r.x2) - 1, std::min(r.y1, r.y2) - 1),
                 QPoint(std::max(r.x1, r.x2) + 1, std::max(r.y1, r.y2) + 1));
}

// A part of an RGB32 picture as a picture sharing its pixels: drawn row by
// row with nothing made on the way.
QImage sharedPiece(const QImage& img, const QRect& part)
{
    return QImage(img.constScanLine(part.top()) + size_t(part.left()) * sizeof(QRgb), part.width(), part.height(),
                  img.bytesPerLine(), img.format());
}

}  // namespace

void TPaintListPanel::paintPart(QPainter& p, const QRect& part)
{
    if (part.isEmpty()) return;
    int reaching = 0;
    for (const PaintRect& r : m_list.rects) reaching += rectReach(r).intersects(part);
    // Two ways, the cheaper one for what the part holds: a few shapes are
    // filled by the painter over the kept picture of the lines (copied onto
    // the panel in one pass); many are written straight into the rows of a
    // picture put together for the part (the painter's cost per shape made a
    // panel full of notes slow), which then is copied (a second pass). A
    // pass costs about as much as the painter filling one shape per 4,096
    // pixels of the part.
    const bool fewShapes = qsizetype(reaching) * 4096 < qsizetype(part.width()) * part.height();
    const bool gridCurrent = GridIsCurrent(1.0);
    if (fewShapes && (gridCurrent || part == rect())) {
        if (!gridCurrent) drawGrid();
        // Through a picture that shares the kept one's pixels: copied row
        // by row with nothing made on the way.
        p.drawImage(part.topLeft(), sharedPiece(m_grid, part));
        for (const PaintRect& r : m_list.rects) {
            if (!rectReach(r).intersects(part)) continue;
            if (isOpaqueBox(r))
                fillOpaqueBox(r, width(), height(), [&](const QRect& box, QRgb color) { p.fillRect(box, argb(color)); });
            else
                paintOtherRect(p, r);
        }
        paintTop(p, part);
        return;
    }
    uchar* const bits = m_frame.bits();
    const qsizetype bpl = m_frame.bytesPerLine();
    std::optional<QPainter> framePainter;
    auto painter = [&]() -> QPainter& {
        if (!framePainter) {
            framePainter.emplace(&m_frame);
            framePainter->setClipRect(part);
        }
        return *framePainter;
    };
    if (gridCurrent) {
        const size_t bytes = size_t(part.width()) * sizeof(QRgb);
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(bits + y * bpl + size_t(part.left()) * sizeof(QRgb),
                        m_grid.constScanLine(y) + size_t(part.left()) * sizeof(QRgb), bytes);
    } else if (!DrawLevelAndUprightLines(m_frame, m_list.lines, part)) {
        QPainter& g = painter();
        g.fillRect(part, Qt::white);
        drawLines(g);
    }
    auto fillInPart = [&](const QRect& box, QRgb color) {
        const QRect r = box & part;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + y * bpl);
            std::fill(row + r.left(), row + r.right() + 1, color);
        }
    };
    for (const PaintRect& r : m_list.rects) {
        if (!rectReach(r).intersects(part)) continue;
        if (isOpaqueBox(r)) fillOpaqueBox(r, width(), height(), fillInPart);
        else paintOtherRect(painter(), r);
    }
    framePainter.reset();
    p.drawImage(part.topLeft(), sharedPiece(m_frame, part));
    paintTop(p, part);
}

void TPaintListPanel::drawLines(QPainter& g) const
{
    // The pen changes only with the colour.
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
}

void TPaintListPanel::drawGrid(qreal dpr)
{
    // The picture of the same size is drawn over, not made anew.
    if (m_grid.size() != size() * dpr || m_grid.devicePixelRatio() != dpr) {
        m_grid = QImage(size() * dpr, QImage::Format_RGB32);
        m_grid.setDevicePixelRatio(dpr);
    }
    if (dpr != 1.0 || !DrawLevelAndUprightLines(m_grid, m_list.lines, m_grid.rect())) {
        m_grid.fill(Qt::white);
        QPainter g(&m_grid);
        drawLines(g);
    }
    m_gridLines = m_list.lines;
}

void TPaintListPanel::paintScaled(QPainter& p, qreal dpr)
{
    if (!GridIsCurrent(dpr)) drawGrid(dpr);
    p.drawImage(0, 0, m_grid);
    for (const PaintRect& r : m_list.rects) {
        if (isOpaqueBox(r))
            fillOpaqueBox(r, width(), height(), [&](const QRect& box, QRgb color) { p.fillRect(box, argb(color)); });
        else
            paintOtherRect(p, r);
    }
    paintTop(p, rect());
}

void TPaintListPanel::paintTop(QPainter& p, const QRect& part)
{
    // The texts over the shapes, then the marker and the overlays.
    bool fontSet = false, penSet = false;
    int fontSize = 0;
    bool bold = false;
    Argb color = 0;
    for (const PaintText& t : m_list.texts) {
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
        // Glyphs may reach a little past their advance and line height.
        const int h = fm.height();
        if (!QRect(x - h, y - h, w + 2 * h, 3 * h).intersects(part)) continue;
        if (!fontSet || fontSize != t.fontSize || bold != t.bold) {
            p.setFont(panelFontOf(t.fontSize, t.bold));
            fontSet = true;
            fontSize = t.fontSize;
            bold = t.bold;
        }
        if (!penSet || color != t.color) {
            p.setPen(argb(t.color));
            penSet = true;
            color = t.color;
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

QRect TThumbScrollBar::part(QStyle::SubControl c) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, c, this);
}

void TThumbScrollBar::sliderChange(SliderChange change)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // A bar that shows itself on a change (a style's passing scroll bar)
    // and any other change keep the bar's own handling.
    if (change != SliderValueChange || m_paintedThumb.isNull() ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, &opt, this)) {
        QScrollBar::sliderChange(change);
        return;
    }
    // The buttons too: a style may show them off at either end of the range.
    // A style may draw a thumb's edge or shade a little beyond its place.
    const QMargins beyond(4, 4, 4, 4);
    update(QRegion(m_paintedThumb + beyond) | (part(QStyle::SC_ScrollBarSlider) + beyond) |
           part(QStyle::SC_ScrollBarAddLine) | part(QStyle::SC_ScrollBarSubLine));
}

void TThumbScrollBar::paintEvent(QPaintEvent* e)
{
    QScrollBar::paintEvent(e);
    m_paintedThumb = part(QStyle::SC_ScrollBarSlider);
}

void TThumbScrollBar::resizeEvent(QResizeEvent* e)
{
    m_paintedThumb = QRect();
    QScrollBar::resizeEvent(e);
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
