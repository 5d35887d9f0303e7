#include "controls/ui/OwnedWindow.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace vlx {

namespace {

// Kept by the owned window: tells the window system whose window it is as
// the window is shown (its native window exists then, and is not mapped yet).
class Ownership : public QObject {
public:
    Ownership(QWidget& window, QWidget& owner) : QObject(&window), m_owner(&owner) { window.installEventFilter(this); }

    QWidget* owner() const { return m_owner ? m_owner->window() : nullptr; }
    void setOwner(QWidget& owner) { m_owner = &owner; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) tell(*static_cast<QWidget*>(watched));
        return false;
    }

private:
    void tell(QWidget& w) const
    {
        QWidget* o = owner();
        if (!o || o == &w) return;
        o->winId();
        if (w.windowHandle() && o->windowHandle()) w.windowHandle()->setTransientParent(o->windowHandle());
    }

    QPointer<QWidget> m_owner;
};

Ownership* ownershipOf(const QWidget& window)
{
    for (QObject* c : window.children())
        if (auto* o = dynamic_cast<Ownership*>(c)) return o;
    return nullptr;
}

}  // namespace

void OwnWindow(QWidget& window, QWidget& owner)
{
    if (Ownership* o = ownershipOf(window)) {
        o->setOwner(owner);
        return;
    }
    if (window.windowType() == Qt::Window) {
        // The title-bar hints stay as they are; only the kind changes.
        const bool shown = window.isVisible();
        window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
        if (shown) window.show();
    }
    new Ownership(window, owner);
}

QWidget* WindowOwner(const QWidget& window)
{
    const Ownership* o = ownershipOf(window);
    return o ? o->owner() : nullptr;
}

}  // namespace vlx
