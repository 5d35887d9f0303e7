#pragma once
// For the key editor's paint tests: a paint list drawn call by call with
// plain painter calls (white ground, each line with its pen, each rectangle
// filled and outlined, each text in its font), and the pixels two pictures
// differ in.
#include "editors/keyedit/KeyEditorPaint.h"
#include "editors/ui/KeyEditorPanels.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <string>

namespace paintref {

using namespace vlx;

inline QFont referenceFont(int size, bool bold)
{
    QFont f;
    f.setPixelSize(std::max(size, 1));
    f.setBold(bold);
    return f;
}

// The list drawn call by call.
inline QImage reference(const PaintList& list, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    for (const PaintLine& l : list.lines) {
        p.setPen(QPen(QColor::fromRgba(l.color), 1));
        p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    p.setPen(QPen(Qt::black, 1));
    for (const PaintRect& r : list.rects) {
        const QRect box(QPoint(r.x1, r.y1), QPoint(r.x2 - 1, r.y2 - 1));
        p.fillRect(box, QColor::fromRgba(r.fill));
        p.drawRect(box);
    }
    for (const PaintText& t : list.texts) {
        const QFont f = referenceFont(t.fontSize, t.bold);
        p.setFont(f);
        p.setPen(QColor::fromRgba(t.color));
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
    return img;
}

inline QImage panelImage(TPaintListPanel& panel) { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The pixels that differ, the first few named.
inline std::string differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return "sizes differ";
    int n = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && ++n <= 3)
                first += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return n == 0 ? std::string() : std::to_string(n) + " pixels, first" + first;
}

}  // namespace paintref
