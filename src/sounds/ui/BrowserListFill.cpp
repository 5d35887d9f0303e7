/*
 * Compares the list's texts with the wanted ones, rebuilds the list on a difference, and sets or
 * clears the selection either way; a null list is ignored.
 */
#include "sounds/ui/BrowserListFill.h"

#include <QListWidget>
#include <QStringList>

namespace vlx {

void FillBrowserList(QListWidget* list, const QStringList& items, int row)
{
    if (!list) return;
    QStringList now;
    for (int i = 0; i < list->count(); ++i) now << list->item(i)->text();
    if (now != items) {
        list->setUpdatesEnabled(false);
        list->clear();
        list->addItems(items);
        list->setUpdatesEnabled(true);
    }
    // The range is checked after the refill, so row 0 of an empty list clears the selection.
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
        list->scrollToItem(list->item(row));
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

}  // namespace vlx
