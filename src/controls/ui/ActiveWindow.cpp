#include "controls/ui/ActiveWindow.h"
#include "controls/ui/X11Atoms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vlx {

namespace {

// How many windows were opened for the user to work in: one opened while a
// dialog was up keeps the keys when the dialog closes.
quint64 g_opened = 0;

// The window the keys were last given to. The window system tells which
// window became active a little later than it is asked; until it has, this
// is the one the user works in.
QPointer<QWidget> g_given;

// The active window as the window system last told it, if it is still shown.
QWidget* shownActiveWindow()
{
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

QWidget* workingWindow()
{
    if (QWidget* active = shownActiveWindow()) return active;
    return g_given && g_given->isVisible() ? g_given.data() : nullptr;
}

// Whether the running window manager lists `atom` among what it supports.
bool windowManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t supported, xcb_atom_t atom)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < n && !found; ++i) found = atoms[i] == atom;
    }
    std::free(r);
    return found;
}

// The window the running window manager counts as the active one.
xcb_window_t windowManagerActive(xcb_connection_t* c, xcb_window_t root, xcb_atom_t activeWindow)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, activeWindow, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t w = XCB_WINDOW_NONE;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= int(sizeof(xcb_window_t)))
        w = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return w;
}

// On X11 the window manager is asked, on the user's behalf. The toolkit
// gives the focus to a window that owns the focused one (the editor a
// question box belongs to, the main window of an editor) itself, stamped
// with the time of the last input it saw; the X server drops that request
// when the window manager has moved the focus since, as it does when a
// question box closes. False where there is no such window manager to ask,
// or the window is not mapped yet (the toolkit activates it once it is).
bool askWindowManager(QWidget& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window.isVisible() || !window.testAttribute(Qt::WA_Mapped)) return false;
    // One display per run: the atoms are looked up once.
    static const xcb_atom_t activeWindow = InternX11Atom(c, "_NET_ACTIVE_WINDOW");
    static const xcb_atom_t supported = InternX11Atom(c, "_NET_SUPPORTED");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (activeWindow == XCB_ATOM_NONE || supported == XCB_ATOM_NONE || !screen) return false;
    if (!windowManagerSupports(c, screen->root, supported, activeWindow)) return false;
    const xcb_window_t target = xcb_window_t(window.winId());
    // A window manager takes a request for the window it counts as active
    // already as done, also where the X focus has left that window meanwhile
    // (a window of the program closed and the toolkit moved the focus on
    // itself): then the focus is put there directly, which the window manager
    // agrees with.
    if (windowManagerActive(c, screen->root, activeWindow) == target &&
        QGuiApplication::focusWindow() != window.windowHandle()) {
        // Where the X focus is on the window already and the toolkit missed
        // it, it is taken away and given again, so that the toolkit hears.
        xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        if (f && f->focus == target) xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
        std::free(f);
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
        xcb_flush(c);
        return true;
    }
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = target;
    e.type = activeWindow;
    e.data.data32[0] = 2;  // a request on the user's behalf: the key or click that led here
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
    return true;
}

void requestActivation(QWidget& window)
{
    if (!askWindowManager(window)) window.activateWindow();
}

// The window manager decides where the focus goes when a window closes, and
// may settle that after the program asked for the window it gives the keys
// back to: some refuse a tool window the focus while no window of the
// program holds it, fall back to the main window a moment later, or leave no
// window with the focus. So for a moment the program asks again whenever the
// focus lands elsewhere, until the user clicks or the program gives the keys
// to another window.
class FocusFollowUp : public QObject {
public:
    explicit FocusFollowUp(QWidget& window) : QObject(qApp), m_window(&window), m_opened(g_opened)
    {
        m_since.start();
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusFollowUp::focusMoved);
        qApp->installEventFilter(this);
        // Some window managers put the focus nowhere after they took the
        // request, and the toolkit hears of no change: the program looks
        // again once in a while.
        m_look.setInterval(kLookMs);
        connect(&m_look, &QTimer::timeout, this, [this] { focusMoved(QGuiApplication::focusWindow()); });
        m_look.start();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous()) stop();
        return false;
    }

private:
    static constexpr qint64 kSettleMs = 1000;
    static constexpr int kLookMs = 200;
    static constexpr int kAsks = 3;

    // `now` null: no window of the program has the focus any more (the
    // window system tells so only once none took it for a while).
    void focusMoved(QWindow* now)
    {
        if (m_stopped) return;
        if (!m_window || m_since.elapsed() > kSettleMs || m_opened != g_opened || !m_window->isVisible()) {
            stop();
            return;
        }
        if (now == m_window->windowHandle()) return;
        // A dialog raised meanwhile holds the keys until it closes.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_window) return;
        if (++m_asked > kAsks) {
            stop();
            return;
        }
        requestActivation(*m_window);
    }

    void stop()
    {
        if (m_stopped) return;
        m_stopped = true;
        m_look.stop();
        disconnect(qApp, nullptr, this, nullptr);
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    quint64 m_opened;
    QElapsedTimer m_since;
    QTimer m_look;
    int m_asked = 0;
    bool m_stopped = false;
};

QPointer<FocusFollowUp> g_followUp;

// Asks the window system to make `window` the active window. `settle`:
// the window manager is still placing the focus after a window closed, and
// its answer is followed up.
void giveKeysTo(QWidget& window, bool settle)
{
    g_given = &window;
    delete g_followUp.data();
    if (settle) g_followUp = new FocusFollowUp(window);
    requestActivation(window);
}

// Kept by a dialog while it is shown: the window that was active as it opened.
class Opener : public QObject {
public:
    Opener(QWidget& dialog, QWidget* window) : QObject(&dialog), m_window(window), m_opened(g_opened) {}

    // The window to give the keys back to: that one, or the window it
    // belongs to when it closed meanwhile; null when a window was opened to
    // work in while the dialog was up, or none of them is shown.
    QWidget* windowBack() const
    {
        if (!m_window || m_opened != g_opened) return nullptr;
        if (m_window->isVisible()) return m_window.data();
        QWidget* owner = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
        return owner && owner->isVisible() ? owner : nullptr;
    }

private:
    QPointer<QWidget> m_window;
    quint64 m_opened;
};

Opener* openerOf(const QWidget& dialog)
{
    for (QObject* c : dialog.children())
        if (auto* o = dynamic_cast<Opener*>(c)) return o;
    return nullptr;
}

// Whether another dialog is up that `window` waits for.
bool blockedByDialog(const QWidget& window)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != &window;
}

// Watches every window of the program as it is shown or hidden by the
// program (not as the user minimises or restores it).
class WindowWatch : public QObject {
public:
    explicit WindowWatch(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if ((t != QEvent::Show && t != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!IsFramedWindow(*w)) return false;
        if (t == QEvent::Show) opened(*w);
        else closed(*w);
        return false;
    }

private:
    static void opened(QWidget& dialog)
    {
        if (!dialog.isModal()) return;
        QWidget* from = workingWindow();
        if (Opener* o = openerOf(dialog)) delete o;
        if (from && from != &dialog) new Opener(dialog, from);
        // Nothing else takes a key while it is up.
        giveKeysTo(dialog, false);
    }

    static void closed(QWidget& window)
    {
        if (Opener* o = openerOf(window)) {
            QWidget* back = o->windowBack();
            delete o;
            if (back && !blockedByDialog(*back)) giveKeysTo(*back, true);
            return;
        }
        // A window that held the keys closes: they go to the window it
        // belongs to, rather than wherever the window manager puts them
        // (some leave no window of the program active).
        QWidget* active = shownActiveWindow();
        const bool held = QApplication::activeWindow() == &window || (!active && g_given == &window);
        QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        if (held && owner && owner->isVisible() && !blockedByDialog(*owner)) giveKeysTo(*owner, true);
    }
};

}  // namespace

void ShowToWorkIn(QWidget& window, QWidget* keys)
{
    ++g_opened;
    window.show();
    window.raise();
    if (keys) keys->setFocus(Qt::ActiveWindowFocusReason);
    giveKeysTo(window, false);
}

void GiveKeysTo(QWidget& window) { giveKeysTo(window, false); }

bool IsFramedWindow(const QWidget& w)
{
    if (!w.isWindow()) return false;
    switch (w.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

void ReturnKeysAfterDialogs()
{
    static QPointer<WindowWatch> watch;
    if (watch || !qApp) return;
    watch = new WindowWatch(qApp);
    qApp->installEventFilter(watch);
}

}  // namespace vlx
