#pragma once
// Where a window opens on the screen: its stored place (fitted to the
// desktop when it was read), or centred on the main window when it was
// never stored. Showing the window keeps it on its screen.
#include "controls/FormPlace.h"

#include <QPoint>

class QEvent;
class QWidget;

namespace vlx {

// `window` opens with its stored place `place`; `anchor` is the main window
// it is centred on while the place was never stored, or null (the screen).
QPoint WindowOpenPlace(const QWidget& window, const FormPlace& place, const QWidget* anchor);

// The corner of a window's frame, the place a window stores: its own area's
// corner less the border and title bar the window system reports now. The
// widget's own idea of its frame can lag behind the window manager's (it
// starts with none), so that its position would then be its own area's.
QPoint WindowFrameCorner(const QWidget& window);

// The corner of `window`'s frame that centres the frame, title bar included,
// on the frame of `anchor`'s window. A window the window system has not
// framed yet has no frame to go by: the anchor's, from the same window
// manager, stands in for it.
QPoint CentredFrameCorner(const QWidget& window, const QWidget& anchor);

// For an event filter that sees every window's events: a dialog the program
// does not place itself opens with its frame centred on its parent's window,
// at every opening (the toolkit's own centring, made before the window
// manager adds the frame, leaves it too high at the first one).
void CentreDialogAtOpening(QWidget& window, const QEvent& event);

}  // namespace vlx
