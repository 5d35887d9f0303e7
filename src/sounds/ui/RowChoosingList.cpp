#include "sounds/ui/RowChoosingList.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vlx {

template <class Handle>
bool TRowChoosingList::moving(Handle handle)
{
    const int before = currentRow();
    handle();
    const int now = currentRow();
    if (now == before || now < 0) return false;
    if (RowMoved) RowMoved(now);
    return true;
}

void TRowChoosingList::keyPressEvent(QKeyEvent* e)
{
    moving([&] { QListWidget::keyPressEvent(e); });
}

void TRowChoosingList::mousePressEvent(QMouseEvent* e)
{
    m_dragChose = false;
    QListWidget::mousePressEvent(e);
}

void TRowChoosingList::mouseMoveEvent(QMouseEvent* e)
{
    const bool dragging = e->buttons().testFlag(Qt::LeftButton);
    if (!dragging) {
        QListWidget::mouseMoveEvent(e);
        return;
    }
    if (moving([&] { QListWidget::mouseMoveEvent(e); })) m_dragChose = true;
}

}  // namespace vlx
