#include "app/ui/XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace xscreen {

namespace {

// One connection for the whole run: the calls come many times a second while a test waits.
Display* display()
{
    static Display* const dpy = XOpenDisplay(nullptr);
    return dpy;
}

// The window's parent, or None when it has none or is gone.
Window parentOf(Display* dpy, Window w)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) return None;
    if (children) XFree(children);
    return parent;
}

// A window the window manager manages carries WM_STATE.
bool managed(Display* dpy, Window w)
{
    static const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(dpy, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return got == Success && type != None;
}

}  // namespace

QRect FrameOnScreen(quint64 window)
{
    Display* dpy = display();
    if (!dpy) return {};
    const Window root = DefaultRootWindow(dpy);
    // The frame is the window's ancestor just below the root.
    Window top = Window(window);
    for (Window p = parentOf(dpy, top); p != None && p != root; p = parentOf(dpy, top)) top = p;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, top, &a)) return {};
    // A window's place is that of the outer edge of its X border.
    return QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
}

quint64 ClientAt(const QPoint& at)
{
    Display* dpy = display();
    if (!dpy) return 0;
    const Window root = DefaultRootWindow(dpy);
    // Down from the root through the window in front at the point, to the
    // one the window manager manages.
    Window w = root;
    for (;;) {
        int x = 0, y = 0;
        Window child = None;
        if (!XTranslateCoordinates(dpy, root, w, at.x(), at.y(), &x, &y, &child) || child == None) return 0;
        if (managed(dpy, child)) return child;
        w = child;
    }
}

}  // namespace xscreen
