/*
 * Paints the icon in a fixed 64 by 64 coordinate space that the painter scales to the requested
 * size, so the numbers below are never pixels of the result.
 */
#include "app/ui/ProgramIcon.h"

#include <QPainter>

namespace vlx {

QPixmap ProgramIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(48, 50, 56));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // Three fader tracks with their caps at different heights.
    const double caps[] = {36, 20, 28};
    // For i = 1 the centre is x = 32 and the cap 20: the orange part runs from 20 to 53, the
    // track's end, and the knob from 16 to 24.
    for (int i = 0; i < 3; ++i) {
        const double x = 16 + i * 16;
        p.setBrush(QColor(20, 20, 22));
        p.drawRoundedRect(QRectF(x - 2, 11, 4, 42), 2, 2);
        p.setBrush(QColor(232, 96, 64));
        p.drawRoundedRect(QRectF(x - 2, caps[i], 4, 53 - caps[i]), 2, 2);
        p.setBrush(QColor(236, 236, 236));
        p.drawRoundedRect(QRectF(x - 7, caps[i] - 4, 14, 8), 2, 2);
    }
    return pm;
}

}  // namespace vlx
