#include "effects/ui/EffectWindowTitle.h"

#include "controls/ui/X11Atoms.h"

#include <QGuiApplication>
#include <QWidget>

namespace vlx {

void KeepTitleBarEmpty(QWidget& window)
{
    if (!window.isWindow() || !window.windowTitle().isEmpty() || !window.testAttribute(Qt::WA_WState_Created)) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    // One display per run: the atoms are looked up once.
    static const xcb_atom_t netWmName = InternX11Atom(c, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = InternX11Atom(c, "UTF8_STRING");
    if (netWmName == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
    // The plain WM_NAME already holds the empty title.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), netWmName, utf8, 8, 0, nullptr);
    xcb_flush(c);
}

}  // namespace vlx
