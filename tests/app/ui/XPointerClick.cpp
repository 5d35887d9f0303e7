/*
 * Makes each click over an X connection of its own, opened and closed within the call.
 */
#include "app/ui/XPointerClick.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace xpointer {

bool ClickAt(const QPoint& at, int button, QString* error)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        if (error) *error = QStringLiteral("the display does not open");
        return false;
    }
    int event = 0, err = 0, major = 0, minor = 0;
    const bool ok = XTestQueryExtension(dpy, &event, &err, &major, &minor);
    if (ok) {
        // Screen -1 is the one the pointer is on. The move comes first because button events carry
        // no position.
        XTestFakeMotionEvent(dpy, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(dpy, unsigned(button), True, CurrentTime);
        XTestFakeButtonEvent(dpy, unsigned(button), False, CurrentTime);
        // Xlib buffers requests; this sends them and waits until the server has processed them.
        XSync(dpy, False);
    } else if (error) {
        *error = QStringLiteral("the display has no XTEST extension");
    }
    XCloseDisplay(dpy);
    return ok;
}

}  // namespace xpointer
