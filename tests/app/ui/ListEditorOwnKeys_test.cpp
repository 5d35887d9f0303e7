// The list editor's keys in the running program. Its grid runs Ctrl+A (select
// all), P (play) and S (stop) with any modifier, while the main window binds
// Ctrl+A to audio production (greyed in this program), Ctrl+P to the song's
// properties and Ctrl+S, Ctrl+Shift+S and Ctrl+Alt+S to saving. Pressed in
// the grid, they stay in
// the list editor; a key the list editor has no use for (Ctrl+1) still runs
// the main window's item.
#include "app/ui/EditorKeysProgram.h"
#include "core/SongDocument.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <functional>

namespace listeditorownkeystest {

using namespace vlx;
using editorkeystest::Program;

// The program with the list editor open, its grid with the focus.
struct Fix : Program {
    TEventListForm* list = nullptr;

    Fix()
    {
        main.EditMenu->Item(EditTool::ListEditor)->trigger();
        list = qobject_cast<TEventListForm*>(main.window(QStringLiteral("TEventListForm")));
        if (!list) return;
        QApplication::processEvents();
        Program::activate(*list);
        list->ASG_EventList->setFocus();
        list->ASG_EventList->setCurrentIndex(list->model()->index(0, 1));
        forget();
    }
    bool playing() const { return p.ctx->doc.isPlaying(); }
};

TEST(ListEditorOwnKeys, TheGridsKeysStayInTheListEditor)
{
    Fix f;
    ASSERT_NE(f.list, nullptr);
    ASSERT_TRUE(f.list->ASG_EventList->hasFocus());
    for (const char* name : {"MMF_Properties", "MMF_SaveMidifile", "MMF_SaveFileAsFormat0",
                             "MMF_SaveFileAsFormat1"}) {
        QAction* a = f.item(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled() && a->isVisible()) << name;
    }
    const int rows = f.list->model()->rowCount();
    ASSERT_GT(rows, 3);

    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        std::function<void(Fix&)> check;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    auto stopped = [](Fix& f) { EXPECT_FALSE(f.playing()); };
    // In order: Ctrl+P starts the song, Ctrl+S stops it.
    const Case cases[] = {
        {"Ctrl+A select all", Qt::Key_A, ctrl,
         [rows](Fix& f) {
             EXPECT_EQ(f.list->ASG_EventList->selectionModel()->selectedIndexes().size(),
                       rows * f.list->model()->columnCount());
             EXPECT_FALSE(f.list->PM_InsertMidiEvent->isEnabled());
         }},
        {"Ctrl+P play", Qt::Key_P, ctrl, [](Fix& f) { EXPECT_TRUE(f.playing()); }},
        {"Ctrl+S stop", Qt::Key_S, ctrl, stopped},
        {"Ctrl+Shift+S", Qt::Key_S, ctrl | shift, stopped},
        {"Ctrl+Alt+S", Qt::Key_S, ctrl | alt, stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::set<QWidget*> windows = Program::shown();
        Program::press(*f.list, c.key, c.mods);
        c.check(f);
        f.mainWindowStayedOut(windows);
    }
}

// Ctrl+1 is not a key of the list editor: the main window's first drum editor opens.
TEST(ListEditorOwnKeys, OtherKeysStillReachTheMainWindow)
{
    Fix f;
    ASSERT_NE(f.list, nullptr);
    Program::press(*f.list, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"MME_DrumsShowMainEditor"}));
    QWidget* drums = f.main.window(QStringLiteral("TDrumsMainForm"));
    ASSERT_NE(drums, nullptr);
    EXPECT_TRUE(drums->isVisible());
}

}  // namespace listeditorownkeystest
