/*
 * Puts an event filter on a window that hands its key events to ForwardAppKey; a property set on
 * the window keeps repeated calls from adding a second filter.
 */
#include "app/ui/KeyForwarding.h"

#include "keyboard/ui/VirtualKeysForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vlx {

namespace {

class KeyForwarder : public QObject {
public:
    KeyForwarder(QWidget* window, QList<int> kept, bool presses)
        : QObject(window), m_kept(std::move(kept)), m_presses(presses)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        auto* e = static_cast<QKeyEvent*>(event);
        // False leaves the event to the window: with presses off and Escape kept, releasing A goes
        // on to ForwardAppKey, pressing A does not.
        if (m_kept.contains(e->key()) || (!m_presses && event->type() == QEvent::KeyPress)) return false;
        return ForwardAppKey(e);
    }

private:
    QList<int> m_kept;
    bool m_presses;
};

}  // namespace

void ForwardUnusedKeys(QWidget* window, const QList<int>& kept, bool presses)
{
    if (!window || window->property("vlxForwardsKeys").toBool()) return;
    window->setProperty("vlxForwardsKeys", true);
    // The filter is the window's child, so it is deleted with it.
    window->installEventFilter(new KeyForwarder(window, kept, presses));
}

}  // namespace vlx
