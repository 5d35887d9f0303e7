#pragma once
// Where a window opens on the screen: its stored place (fitted to the
// desktop when it was read), or centred on the main window when it was
// never stored. Showing the window keeps it on its screen.
#include "controls/FormPlace.h"

#include <QPoint>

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

}  // namespace vlx
