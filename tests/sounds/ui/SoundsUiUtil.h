#pragma once
// For the sound windows' tests: a list click as the user makes it, and a
// browser opened for a strip in its shown window.
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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

// The browser prepared for `strip` (the revoicer window shown) and its
// window showing it, OK focused.
template <class Browser, class Window>
void openInWindow(Browser& b, Window& w, int strip, bool german, bool autoProgChange = false)
{
    vlx::OpenRequest r;
    r.Strip = strip;
    r.German = german;
    r.AutoProgChange = autoProgChange;
    r.RevoicerVisible = true;
    b.Prepare(r);
    w.ShowState();
    w.show();
    w.FocusOk();
    QCoreApplication::processEvents();
}

// In a shown multi-bank browser on a sound (not its kits): the second sound
// of the second category, as the user clicks them.
inline void clickSecondSoundOfSecondCategory(vlx::TGroupedBrowserForm* w)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    ASSERT_FALSE(w->browser().View.KitMode);
    ASSERT_GT(w->LB_Categories->count(), 1);
    clickRow(w->LB_Categories, 1);
    ASSERT_GT(w->LB_Sounds->count(), 1);
    clickRow(w->LB_Sounds, 1);
}

}  // namespace soundtest
