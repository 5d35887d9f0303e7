/*
 * Keeps one level per strip and draws the sixteen as bars rising from the bottom edge, repainting
 * when a level changes or all are cleared.
 */
#include "playback/ui/TransportMeters.h"

#include <QPainter>

#include <algorithm>

namespace vlx {

TLevelMeters::TLevelMeters(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("LevelMeters")); }

void TLevelMeters::setLevel(int strip, int level)
{
    if (strip < 0 || strip > 15) return;
    level = std::clamp(level, 0, 127);
    if (m_levels[size_t(strip)] == level) return;
    m_levels[size_t(strip)] = level;
    update();
}

void TLevelMeters::clear()
{
    m_levels.fill(0);
    update();
}

void TLevelMeters::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x28, 0x28, 0x82));
    const double w = double(width()) / 16.0;
    for (int s = 0; s < 16; ++s) {
        // Integer arithmetic: in a widget 100 high, level 64 gives 64 * 100 / 127 = 50 pixels, and
        // 127 fills the height.
        const int h = m_levels[size_t(s)] * height() / 127;
        p.fillRect(QRectF(s * w + 1, height() - h, w - 2, h), QColor(0xD2, 0xD8, 0xC7));
    }
}

}  // namespace vlx
