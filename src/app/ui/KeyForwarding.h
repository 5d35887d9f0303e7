#pragma once
// Windows built without their own link to the virtual keyboard pass the keys
// they do not use to it: a key that reaches the window itself (no control
// inside used it) goes to the program's keyboard, except the keys the window
// keeps for itself.
#include <QList>

class QWidget;

namespace vlx {

// Installs the forwarding on `window` once; `kept` are Qt key codes the
// window handles itself. With `presses` false only key releases are passed
// (a window that hands on its pressed keys through a hook of its own).
void ForwardUnusedKeys(QWidget* window, const QList<int>& kept, bool presses = true);

}  // namespace vlx
