#include "controls/ui/WindowOpenPlace.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

namespace vlx {

QPoint WindowOpenPlace(const QWidget& window, const FormPlace& place, const QWidget* anchor, bool keepMenuClear)
{
    QRect area;
    if (QScreen* s = QGuiApplication::screenAt(QPoint(place.Left, place.Top))) area = s->availableGeometry();
    else if (QScreen* s = anchor ? anchor->screen() : window.screen()) {
        // On no screen at all: off the desktop, the default place.
        area = s->availableGeometry();
    }
    QRect menu;
    if (const auto* main = keepMenuClear ? qobject_cast<const QMainWindow*>(anchor) : nullptr)
        if (const QMenuBar* bar = main->menuBar(); bar && main->isVisible())
            menu = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    const QRect reference = anchor ? anchor->frameGeometry() : area;
    return FormOpenPosition(place, window.size(), reference, area, menu);
}

}  // namespace vlx
