#pragma once
// For the sound windows' tests: a list click as the user makes it.
#include <gtest/gtest.h>

#include <QListWidget>

namespace soundtest {

// The row becomes current, then the click on it.
inline void clickRow(QListWidget* list, int row)
{
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
}

}  // namespace soundtest
