#pragma once
// Where a window opens on the screen: its stored place, unless that lies
// off the screen or over the main window's menu; then centred on the main
// window.
#include "controls/FormPlace.h"

#include <QPoint>

class QWidget;

namespace vlx {

// `window` opens with its stored place `place`; `anchor` is the main window
// (centre and, with `keepMenuClear`, the menu to leave free), or null.
QPoint WindowOpenPlace(const QWidget& window, const FormPlace& place, const QWidget* anchor, bool keepMenuClear = true);

}  // namespace vlx
