#include "controls/ui/FormPlaceWindow.h"

#include "controls/ui/WindowOpenPlace.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace vlx {

namespace {

// Where a placement puts the frame's corner until the window system has
// framed the window, and the window's position right after it: a move of
// the hidden window since then, by anyone else, counts instead.
const char* const kFrameAt = "vlxFrameAt";
const char* const kFrameAtPos = "vlxFrameAtPos";
// The frame's corner the last time the shown window was framed, and the
// window's position then: moved while hidden, its position counts instead.
const char* const kFrameCorner = "vlxFrameCorner";
const char* const kFrameCornerPos = "vlxFrameCornerPos";
// Shown, but not yet put on the screen: a window is placed by the window
// system only after its show event.
const char* const kShowing = "vlxShowing";

QVariant property(const QWidget& w, const char* name) { return w.property(name); }

// Each change of a property is an event of its own: only what changes is set.
void setProperty(QWidget& w, const char* name, const QVariant& value)
{
    if (w.property(name) != value) w.setProperty(name, value);
}

// The placement not yet made good, unless the hidden window was moved since.
QVariant pendingPlace(const QWidget& w)
{
    const QVariant at = property(w, kFrameAt);
    const QVariant pos = property(w, kFrameAtPos);
    if (at.isValid() && pos.isValid() && pos.toPoint() != w.pos()) return QVariant();
    return at;
}

void clearPending(QWidget& w)
{
    setProperty(w, kFrameAt, QVariant());
    setProperty(w, kFrameAtPos, QVariant());
}

void keepCorner(QWidget& w)
{
    setProperty(w, kFrameCorner, WindowFrameCorner(w));
    setProperty(w, kFrameCornerPos, w.pos());
}

// Moves the window by what its frame's corner lacks: the window's own idea
// of its frame can lag behind the window system's, so that a move to the
// corner itself could land its own area there.
void moveFrameBy(QWidget& w, const QPoint& at)
{
    const QPoint by = at - WindowFrameCorner(w);
    if (!by.isNull()) w.move(w.pos() + by);
}

}  // namespace

bool WindowFramed(const QWidget& w)
{
    if (!w.isWindow() || !w.isVisible()) return false;
    if (w.windowFlags().testFlag(Qt::FramelessWindowHint)) return true;
    if (w.property(kShowing).toBool()) return false;
    const QWindow* h = w.windowHandle();
    return h && w.testAttribute(Qt::WA_WState_Created) && !h->frameMargins().isNull();
}

void PlaceWindowFrame(QWidget& w, const QPoint& at)
{
    if (WindowFramed(w)) {
        clearPending(w);
        moveFrameBy(w, at);
        keepCorner(w);
        return;
    }
    // Before its native window exists a move asks the window system for the
    // frame there; afterwards, until the frame is known, for the own area.
    w.move(at);
    setProperty(w, kFrameAt, at);
    // A shown window tells of the program's moves by its events; a hidden
    // one only by its position.
    setProperty(w, kFrameAtPos, w.isVisible() ? QVariant() : QVariant(w.pos()));
}

QPoint StoredFrameCorner(const QWidget& w)
{
    const QVariant at = pendingPlace(w);
    if (at.isValid()) return at.toPoint();
    if (WindowFramed(w)) return WindowFrameCorner(w);
    const QVariant last = property(w, kFrameCorner);
    if (last.isValid() && property(w, kFrameCornerPos).toPoint() == w.pos()) return last.toPoint();
    return w.pos();
}

void FollowWindowFrame(QWidget& w, const QEvent& e)
{
    switch (e.type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate:
        break;
    default:
        return;
    }
    if (!w.isVisible()) return;
    // Painted or moved by the window system, it is on the screen.
    if (e.type() == QEvent::Show)
        setProperty(w, kShowing, true);
    else if (e.spontaneous() || e.type() == QEvent::Paint || e.type() == QEvent::WindowActivate)
        setProperty(w, kShowing, QVariant());
    // Moved by the program itself (the window system's moves come as
    // spontaneous events): where it was moved to counts.
    if (e.type() == QEvent::Move && !e.spontaneous()) clearPending(w);
    const QVariant at = pendingPlace(w);
    if (!at.isValid()) {
        clearPending(w);
    } else if (property(w, kFrameAtPos).isValid()) {
        // Shown where it was placed: from now on the window system moves it
        // until it has framed it.
        setProperty(w, kFrameAtPos, QVariant());
    }
    if (!WindowFramed(w)) return;
    if (at.isValid()) {
        clearPending(w);
        moveFrameBy(w, at.toPoint());
    }
    keepCorner(w);
}

}  // namespace vlx
