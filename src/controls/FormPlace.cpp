#include "controls/FormPlace.h"

#include <algorithm>

namespace vlx {

void CheckFormPosition(int32_t& Left, int32_t& Top, const QRect& desktop)
{
    if (IsNeverStored(Left) || IsNeverStored(Top))
        return;
    // 64-bit sums: a desktop rectangle near the integer limits must not overflow.
    const int64_t left = desktop.x();
    const int64_t top = desktop.y();
    const int64_t width = desktop.width();
    const int64_t height = desktop.height();
    if (Left < left || Left > left + width - 20)
        Left = int32_t(left);
    // The bottom limit counts from the desktop's top edge: with a screen above
    // the primary one the desktop starts at a negative top, and its height alone
    // would let a window sit below every screen.
    if (Top < top || Top > top + height - 20)
        Top = (top <= 0 && 0 <= top + height - 20) ? 0 : int32_t(top);
}

QSize FitWindowSize(const QSize& size, const QSize& minimum, const QMargins& frame, const QRect& area)
{
    const int w = area.width() - frame.left() - frame.right();
    const int h = area.height() - frame.top() - frame.bottom();
    return QSize(std::max(std::min(size.width(), w), minimum.width()),
                 std::max(std::min(size.height(), h), minimum.height()));
}

QPoint FitFramePosition(const QPoint& frameTopLeft, const QSize& size, const QMargins& frame, const QRect& area)
{
    const int64_t frameW = int64_t(size.width()) + frame.left() + frame.right();
    const int64_t frameH = int64_t(size.height()) + frame.top() + frame.bottom();
    auto fit = [](int64_t at, int64_t length, int64_t lo, int64_t extent) {
        // Pulled in from the far edge first, then from the near one, which wins.
        if (at + length > lo + extent) at = lo + extent - length;
        return std::max(at, lo);
    };
    return QPoint(int(fit(frameTopLeft.x(), frameW, area.x(), area.width())),
                  int(fit(frameTopLeft.y(), frameH, area.y(), area.height())));
}

QPoint FormOpenPosition(const FormPlace& place, const QSize& windowSize, const QRect& reference)
{
    if (!IsNeverStored(place.Left) && !IsNeverStored(place.Top))
        return QPoint(place.Left, place.Top);
    const int x = reference.x() + (reference.width() - windowSize.width()) / 2;
    const int y = reference.y() + (reference.height() - windowSize.height()) / 2;
    return QPoint(x, y);
}

}  // namespace vlx
