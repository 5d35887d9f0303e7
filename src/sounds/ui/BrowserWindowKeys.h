#pragma once
// What every sound-browser window does with its first-note button and its
// keys, one function each.
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>

#include <functional>

namespace vlx {

// A press on the first-note button: the left button goes to the strip's
// first note, the right one to its next. False for any other event.
template <class Browser>
bool firstNoteButtonPress(const QObject* button, const QObject* o, QEvent* e, Browser& b)
{
    if (!button || o != button || e->type() != QEvent::MouseButtonPress) return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton) b.GoToFirstNote();
    else if (m->button() == Qt::RightButton) b.GoToNextNote();
    return true;
}

// Escape cancels and Enter confirms (unless the set ignores Enter); neither
// reaches the virtual keyboard on its press. Every other key goes there
// first; true when it was used up.
inline bool browserWindowKey(QKeyEvent* e, bool enterIgnored, const std::function<void()>& ok,
                             const std::function<void()>& cancel,
                             const std::function<bool(QKeyEvent*, bool press)>& forward)
{
    const bool press = e->type() == QEvent::KeyPress;
    if (press && e->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (press && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (!enterIgnored) ok();
        return true;
    }
    return forward && forward(e, press);
}

}  // namespace vlx
