#pragma once
// Clicking on the X display itself: pointer moves and button presses that
// the X server makes through its XTEST extension, as a mouse does, so that
// the window manager sees them (a click it takes to raise the window under
// the pointer) before the program does. The X headers stay in
// XPointerClick.cpp: their macros clash with the toolkit's names.
#include <QPoint>
#include <QString>

namespace xpointer {

// Moves the pointer to `at` (screen coordinates) and clicks `button` there
// (1 left, 3 right). Returns after the server has made the events; false,
// with the reason in `error`, when the display or its XTEST is missing.
bool ClickAt(const QPoint& at, int button, QString* error = nullptr);

}  // namespace xpointer
