#pragma once
// A window's place is the corner of its frame: border and title bar
// included, the point a window manager moves and the one the settings store.
// Putting a window there and reading it back give the same point, so that a
// window opens where it was at the last quit, start after start.
//
// The window system knows a window's frame only once it has framed the shown
// window: at once offscreen, some time after showing under a window manager.
// Before that a move places the window's own area or its frame, depending on
// whether its native window exists and what happened to it since; so a
// placement is remembered and made good once the frame is known.
#include <QMargins>
#include <QPoint>

class QEvent;
class QWidget;

namespace vlx {

// The window is shown and the window system has told its frame (a frameless
// window counts as framed).
bool WindowFramed(const QWidget& window);

// The frame around the window's own area, border and title bar: as the
// window system reports it now while the window is framed (the widget's own
// copy is brought up to date only as the window moves or is resized), else
// as the widget last knew it.
QMargins FrameMarginsNow(const QWidget& window);

// Puts the corner of the window's frame at `at`, now when the window is
// shown and framed, else as far as the window system allows now and exactly
// once it has framed the shown window (FollowWindowFrame).
void PlaceWindowFrame(QWidget& window, const QPoint& at);

// Centres the window's frame, title bar included, on the frame of `anchor`'s
// window, as PlaceWindowFrame places it. Until the window system has framed
// the shown window the anchor's frame stands in for the window's own; once
// it has, the window is centred again by its own frame, which can differ.
void CentreWindowFrame(QWidget& window, const QWidget& anchor);

// The corner of the window's frame, as its place stores it: where a
// placement not yet made good puts it; where the frame is while the window
// is shown and framed; where it last was while shown and framed, unless the
// window was moved since; else the window's position.
QPoint StoredFrameCorner(const QWidget& window);

// For an event filter that sees every window's events, and the exposure of
// its native window (QEvent::Expose, which the widget itself does not see):
// makes good a placement once the window system has framed the window, and
// keeps the frame's corner while the window is shown, for when it is hidden
// again.
void FollowWindowFrame(QWidget& window, const QEvent& event);

}  // namespace vlx
