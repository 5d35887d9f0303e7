#include "sounds/ui/RowChoosingList.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vlx {

TRowChoosingList::TRowChoosingList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QAbstractItemView::clicked, this, [this] { m_released = true; });
}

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
    // Only the left button chooses, so no other one marks a row.
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    m_dragChose = false;
    const int before = currentRow();
    QListWidget::mousePressEvent(e);
    m_pressMarked = currentRow() != before && currentRow() >= 0;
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

// A press marks its row at once; a release off the row gives no click, so
// the row the press marked is chosen here, unless a drag chose since.
void TRowChoosingList::mouseReleaseEvent(QMouseEvent* e)
{
    m_released = false;
    QListWidget::mouseReleaseEvent(e);
    const bool marked = std::exchange(m_pressMarked, false);
    if (!marked || m_released || m_dragChose || currentRow() < 0) return;
    if (RowMoved) RowMoved(currentRow());
}

}  // namespace vlx
