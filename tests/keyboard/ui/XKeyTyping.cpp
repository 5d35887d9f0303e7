#include "keyboard/ui/XKeyTyping.h"

#include <QProcess>
#include <QStandardPaths>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace xkeys {

struct TXTyping::Impl {
    Display* dpy = nullptr;
    QString error;
};

namespace {

struct Place {
    KeyCode code = 0;
    int level = -1;  // 0 plain, 1 with Shift
};

// The server's keyboard map as it is now. Xlib's own copy follows a change
// another client made only once this connection reads the server's notice,
// which a connection that only sends never does.
struct Map {
    XkbDescPtr xkb = nullptr;
    explicit Map(Display* dpy) : xkb(XkbGetMap(dpy, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd)) {}
    ~Map()
    {
        if (xkb)
            XkbFreeKeyboard(xkb, 0, True);
    }
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // The first key that gives `sym` in the first group, unshifted before shifted.
    Place find(KeySym sym) const
    {
        if (!xkb)
            return {};
        for (int level = 0; level < 2; ++level)
            for (int k = xkb->min_key_code; k <= xkb->max_key_code; ++k)
                if (XkbKeyNumGroups(xkb, k) > 0 && XkbKeyGroupWidth(xkb, k, 0) > level &&
                    XkbKeySymEntry(xkb, k, level, 0) == sym)
                    return {KeyCode(k), level};
        return {};
    }
    // A key code that gives nothing.
    KeyCode spare() const
    {
        if (!xkb)
            return 0;
        for (int k = xkb->max_key_code; k >= xkb->min_key_code; --k)
            if (XkbKeyNumSyms(xkb, k) == 0)
                return KeyCode(k);
        return 0;
    }
};

}  // namespace

TXTyping::TXTyping() : d(std::make_unique<Impl>())
{
    d->dpy = XOpenDisplay(nullptr);
    if (!d->dpy) {
        d->error = QStringLiteral("the display does not open");
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d->dpy, &event, &error, &major, &minor))
        d->error = QStringLiteral("the display has no XTEST extension");
}

TXTyping::~TXTyping()
{
    if (d->dpy)
        XCloseDisplay(d->dpy);
}

QString TXTyping::Error() const { return d->error; }

bool TXTyping::Type(char16_t c, Release order, bool* shifted)
{
    if (!d->error.isEmpty() || c < 0x20 || c > 0xFF)
        return false;
    Display* dpy = d->dpy;
    const KeySym sym = KeySym(c);  // Latin-1 key symbols are their characters
    Place at = Map(dpy).find(sym);
    if (!at.code) {
        const KeyCode free = Map(dpy).spare();
        if (!free)
            return false;
        KeySym syms[2] = {sym, sym};
        XChangeKeyboardMapping(dpy, free, 2, syms, 1);
        XSync(dpy, False);
        at = Map(dpy).find(sym);
        if (!at.code)
            return false;
    }
    const KeyCode shift = Map(dpy).find(XK_Shift_L).code;
    const bool withShift = at.level == 1;
    if (withShift && !shift)
        return false;
    auto fake = [dpy](KeyCode k, bool down) { XTestFakeKeyEvent(dpy, k, down ? True : False, CurrentTime); };
    if (withShift)
        fake(shift, true);
    fake(at.code, true);
    if (withShift && order == Release::ShiftFirst) {
        fake(shift, false);
        fake(at.code, false);
    } else {
        fake(at.code, false);
        if (withShift)
            fake(shift, false);
    }
    XSync(dpy, False);
    if (shifted)
        *shifted = withShift;
    return true;
}

bool SetLayout(const QString& layout, QString* error)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
    if (tool.isEmpty()) {
        if (error)
            *error = QStringLiteral("setxkbmap is not installed (scripts/setup installs it)");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, {layout});
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error)
        *error = QStringLiteral("setxkbmap %1: %2").arg(layout, QString::fromLocal8Bit(p.readAll()));
    return ok;
}

}  // namespace xkeys
