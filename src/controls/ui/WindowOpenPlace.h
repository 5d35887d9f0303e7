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

}  // namespace vlx
