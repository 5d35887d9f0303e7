#include "controls/ui/WindowOpenPlace.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vlx {

QPoint WindowOpenPlace(const QWidget& window, const FormPlace& place, const QWidget* anchor)
{
    QRect reference;
    if (anchor) reference = anchor->frameGeometry();
    else if (QScreen* s = window.screen()) reference = s->availableGeometry();
    return FormOpenPosition(place, window.size(), reference);
}

QPoint WindowFrameCorner(const QWidget& window)
{
    const QWindow* handle = window.isWindow() ? window.windowHandle() : nullptr;
    if (!handle || !window.testAttribute(Qt::WA_WState_Created)) return window.pos();
    const QMargins frame = handle->frameMargins();
    return window.geometry().topLeft() - QPoint(frame.left(), frame.top());
}

}  // namespace vlx
