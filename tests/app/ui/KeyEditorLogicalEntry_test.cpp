// The key editor's note panel popup ends with "Logical Editor", which runs
// the main window's Logical Editor command: the logical editor opens on the
// key editor's notes.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "editors/ui/LogicalEditorForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace vlx;

TEST(KeyEditorLogicalEntry, PopupEntryOpensTheLogicalEditorOnTheKeyEditorsNotes)
{
    for (const char* lang : {"en", "de"}) {
        SCOPED_TRACE(lang);
        const bool german = QLatin1String(lang) == QLatin1String("de");
        windowtest::Program p(lang);
        const QString f = apptest::writeFile(p.dir.path() + "/song.mid", apptest::smallSong(60));
        ASSERT_TRUE(p.form->OpenChosenFile(f));
        p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
        auto* ke = qobject_cast<TKeyEditorForm*>(p.form->window("TKeyEditorForm"));
        ASSERT_NE(ke, nullptr);
        ASSERT_TRUE(ke->isVisible());

        // A right click on the note panel opens the popup; its last entry.
        QTest::mouseClick(ke->PanelNotes, Qt::RightButton, {}, QPoint(40, 40));
        ASSERT_TRUE(ke->MyPopupMenu->isVisible());
        const QList<QAction*> items = ke->MyPopupMenu->actions();
        ASSERT_FALSE(items.isEmpty());
        QAction* entry = items.back();
        EXPECT_EQ(entry->objectName(), "PM_LogicalEditor");
        EXPECT_EQ(entry->text(), "Logical Editor");
        EXPECT_TRUE(entry->isEnabled());
        ke->MyPopupMenu->hide();

        QDialog* opened = nullptr;
        p.modal = [&](QDialog& d) { opened = &d; };
        entry->trigger();
        auto* logical = qobject_cast<TLogicalEditorForm*>(opened);
        ASSERT_NE(logical, nullptr);
        EXPECT_EQ(logical->windowTitle(), german ? " Logical Editor - alle Events im Key Editor"
                                                 : " Logical Editor - all events in Key Editor");
        EXPECT_EQ(logical->Session().track(), ke->ShowingTrack);
        EXPECT_TRUE(p.messages.isEmpty());
    }
}
