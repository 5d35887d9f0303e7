#pragma once
// What the X display itself shows, asked of the X server at the moment of
// the call: where the window manager has put a window's frame, and which
// window is in front at a point. The toolkit's own copies of these follow
// the server's notices, which can still be on their way (a move the window
// manager made before the program's last one, reported after it). The X
// headers stay in XScreen.cpp: their macros clash with the toolkit's names.
#include <QPoint>
#include <QRect>

namespace xscreen {

// The frame the window manager put around the program's window `window`,
// border and title bar included, in screen coordinates; the window's own
// area when it has no frame; an empty rectangle when the window or the
// display is missing.
QRect FrameOnScreen(quint64 window);

// The program window (a window the window manager manages) in front at the
// screen point `at`, 0 for none.
quint64 ClientAt(const QPoint& at);

}  // namespace xscreen
