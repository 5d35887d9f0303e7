#pragma once
#include <QStringList>

class QListWidget;

namespace vlx {

// Shows `items` in `list` with `row` selected and scrolled into view (none
// when out of range). The items are replaced only when they differ, so a
// refresh after each click keeps the list's scroll position and focus.
void FillBrowserList(QListWidget* list, const QStringList& items, int row);

}  // namespace vlx
