#include "controls/ui/SkinnedSlider.h"

#include <QMetaMethod>
#include <QWheelEvent>

#include "controls/SkinSizes.h"

namespace vlx {

TSkinnedSlider::TSkinnedSlider(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);  // the cursor follows the thumb without a button held
}

void TSkinnedSlider::setTrackBitmap(const QString& name)
{
    fTrackBitmap = name;
    const QSize size = SkinSize(name);
    if (size.isValid())
        resize(TrackSizeFor(size));
    update();
}

void TSkinnedSlider::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit OnMouseEnter(this);
}

void TSkinnedSlider::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit OnMouseLeave(this);
}

void TSkinnedSlider::wheelEvent(QWheelEvent* event)
{
    static const QMetaMethod wheelSignal = QMetaMethod::fromSignal(&TSkinnedSlider::OnMouseWheel);
    if (!isSignalConnected(wheelSignal)) {
        event->ignore();
        return;
    }
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    bool handled = false;
    emit OnMouseWheel(this, event->modifiers(), delta, &handled);
    event->setAccepted(handled);
}

}  // namespace vlx
