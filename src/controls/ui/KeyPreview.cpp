#include "controls/ui/KeyPreview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace vlx {

TKeyPreview::TKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> preview)
    : m_window(window), m_preview(std::move(preview))
{
}

void TKeyPreview::WatchControls(QObject* filter)
{
    for (QWidget* w : m_window->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(filter ? filter : this);
}

bool TKeyPreview::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
        return ControlKey(o, static_cast<QKeyEvent*>(e));
    return QObject::eventFilter(o, e);
}

bool TKeyPreview::ControlKey(QObject* control, QKeyEvent* e)
{
    if (m_preview && m_preview(e)) return true;
    // A typed character is the virtual keyboard's: in a list or grid it would
    // jump to another row by its first letter, or select one with Space.
    if (qobject_cast<QAbstractItemView*>(control) && !e->text().isEmpty() && e->text().at(0).isPrint()) return true;
    // The event object lives until the control and its window are done with
    // it; after that the address may come back for another key.
    m_previewed = e;
    QTimer::singleShot(0, m_window, [this] { m_previewed = nullptr; });
    return false;
}

bool TKeyPreview::WindowKey(QKeyEvent* e)
{
    if (e == m_previewed) return false;
    return m_preview && m_preview(e);
}

namespace {

class DropDownKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        auto* box = qobject_cast<QComboBox*>(o);
        if (!box || box->isEditable()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers().testFlag(Qt::AltModifier)) return false;
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
        }
        QWidget* w = box->window();
        if (!w || w == box) return false;
        QCoreApplication::sendEvent(w, k);
        return true;
    }
};

}  // namespace

void PassKeysToWindow(QComboBox* box)
{
    if (box) box->installEventFilter(new DropDownKeys(box));
}

}  // namespace vlx
