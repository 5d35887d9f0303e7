#include "controls/ui/FormPlaceWindow.h"

#include "controls/ui/WindowOpenPlace.h"

#include <QEvent>
#include <QPointer>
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
// The window the placement not yet made good centres the frame on: once the
// frame is known, the centring is made again with it.
const char* const kFrameCentreOn = "vlxFrameCentreOn";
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
    if (w.property(kFrameCentreOn).isValid()) w.setProperty(kFrameCentreOn, QVariant());
}

// Where the placement not yet made good puts the frame's corner, now that
// the frame is known: centred again on its window, by the window's own frame.
QPoint pendingCorner(const QWidget& w, const QPoint& at)
{
    const auto anchor = w.property(kFrameCentreOn).value<QPointer<QWidget>>();
    return anchor ? CentredFrameCorner(w, *anchor) : at;
}

// A frame measured while the window manager is still building it can have
// sides of less than nothing (the window's own area hangs out of the empty
// frame it starts with) or its border and title bar all on one side.
bool realFrame(const QMargins& m)
{
    return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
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
    // The window manager puts the window on the screen only once it has built
    // the frame around it: a frame measured before may be a half-built one.
    const QWindow* h = w.windowHandle();
    return h && w.testAttribute(Qt::WA_WState_Created) && h->isExposed() && realFrame(h->frameMargins());
}

QMargins FrameMarginsNow(const QWidget& w)
{
    if (w.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    if (WindowFramed(w)) return w.windowHandle()->frameMargins();
    const QRect outer = w.frameGeometry(), inner = w.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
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
    if (w.property(kFrameCentreOn).isValid()) w.setProperty(kFrameCentreOn, QVariant());
}

void CentreWindowFrame(QWidget& w, const QWidget& anchor)
{
    PlaceWindowFrame(w, CentredFrameCorner(w, anchor));
    if (pendingPlace(w).isValid())
        w.setProperty(kFrameCentreOn, QVariant::fromValue(QPointer<QWidget>(const_cast<QWidget*>(&anchor))));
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
    case QEvent::Expose:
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
        const QPoint corner = pendingCorner(w, at.toPoint());
        clearPending(w);
        moveFrameBy(w, corner);
    }
    keepCorner(w);
}

}  // namespace vlx
