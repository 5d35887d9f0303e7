#include "controls/FormPlace.h"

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

QPoint FormOpenPosition(const FormPlace& place, const QSize& windowSize, const QRect& reference)
{
    if (!IsNeverStored(place.Left) && !IsNeverStored(place.Top))
        return QPoint(place.Left, place.Top);
    const int x = reference.x() + (reference.width() - windowSize.width()) / 2;
    const int y = reference.y() + (reference.height() - windowSize.height()) / 2;
    return QPoint(x, y);
}

}  // namespace vlx
