#include "controls/ui/WindowOpenPlace.h"

#include "controls/ui/FormPlaceWindow.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vlx {

namespace {

// Set while a dialog stands where the centring put it.
const char* const kCentred = "vlxCentredAtOpening";

}  // namespace

QPoint WindowOpenPlace(const QWidget& window, const FormPlace& place, const QWidget* anchor)
{
    QRect reference;
    if (anchor) reference = anchor->frameGeometry();
    else if (QScreen* s = window.screen()) reference = s->availableGeometry();
    return FormOpenPosition(place, window.size(), reference);
}

QPoint WindowFrameCorner(const QWidget& window)
{
    const QWindow* handle = window.isWindow() ? window.windowHandle() : nullptr;
    if (!handle || !window.testAttribute(Qt::WA_WState_Created)) return window.pos();
    const QMargins frame = handle->frameMargins();
    return window.geometry().topLeft() - QPoint(frame.left(), frame.top());
}

QPoint CentredFrameCorner(const QWidget& window, const QWidget& anchor)
{
    const QWidget& a = *anchor.window();
    const QMargins anchorFrame = FrameMarginsNow(a);
    const QMargins frame = WindowFramed(window) ? FrameMarginsNow(window) : anchorFrame;
    return FormOpenPosition(FormPlace{}, window.size().grownBy(frame), a.geometry().marginsAdded(anchorFrame));
}

void CentreDialogAtOpening(QWidget& w, const QEvent& e)
{
    if (!w.isWindow() || !qobject_cast<QDialog*>(&w)) return;
    if (e.type() == QEvent::Hide && !e.spontaneous() && w.property(kCentred).toBool()) {
        // Placed by the centring, not by the program: the next opening centres it again.
        w.setProperty(kCentred, QVariant());
        w.setAttribute(Qt::WA_Moved, false);
        return;
    }
    if (e.type() != QEvent::Show || e.spontaneous()) return;
    // A place of the program's own (a stored one) stays; without a parent the
    // toolkit centres the dialog on the screen.
    const QWidget* parent = w.parentWidget();
    if (!parent || w.testAttribute(Qt::WA_Moved)) return;
    // The move marks the place as the program's, so the toolkit's own
    // centring leaves it alone.
    CentreWindowFrame(w, *parent);
    w.setProperty(kCentred, true);
}

}  // namespace vlx
