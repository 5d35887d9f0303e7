#include "controls/ui/WindowOpenPlace.h"

#include <QScreen>
#include <QWidget>

namespace vlx {

QPoint WindowOpenPlace(const QWidget& window, const FormPlace& place, const QWidget* anchor)
{
    QRect reference;
    if (anchor) reference = anchor->frameGeometry();
    else if (QScreen* s = window.screen()) reference = s->availableGeometry();
    return FormOpenPosition(place, window.size(), reference);
}

}  // namespace vlx
