// The key editor's keys in the running program. The main window binds many
// of the same keys to its menu items (Ctrl+Z undo, Ctrl+Q quit, Ctrl+F fade
// out, Ctrl+L list editor, Ctrl+U update check, Ctrl+1 to 3 the drum
// editors, Ctrl+I insertion effects, the Ctrl+Shift and Ctrl+Alt range and
// track tools, Ctrl+S saving; Ctrl+A audio production, an item this program
// keeps greyed), and those items stay live while the key editor is the
// active window. Pressed there, each key runs the key editor's command, and
// the main window does nothing.
// Tried: Ctrl+Z asked to undo the main window's range copy, Ctrl+Q to quit,
// Ctrl+F opened the fade-out, Ctrl+L the list editor, Ctrl+1 the first drum
// editor, Ctrl+U showed the update check's message.
#include "app/ui/EditorKeysProgram.h"
#include "core/Song.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"

#include <QComboBox>

#include <functional>

namespace keyeditorownkeystest {

using namespace vlx;
using editorkeystest::Program;

// The program with the key editor open on the piano's track.
struct Fix : Program {
    TKeyEditorForm* ke = nullptr;

    Fix()
    {
        main.EditMenu->Item(EditTool::KeyEditor)->trigger();
        ke = qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm")));
        if (!ke) return;
        ke->resize(1000, 700);
        QApplication::processEvents();
        ke->PanelNotes->repaint();
        forget();
    }

    // The edited track's notes, "key@on-off", a star after a selected one.
    std::vector<std::string> notes() const
    {
        std::vector<std::string> out;
        for (PtrMidiEvent e = p.ctx->song.MidiTrack[size_t(ke->Track)].TrkFirstEvent; e; e = e->NextEvent)
            if ((e->Command & 0xF0) == 0x90 && e->NoteOffEvent)
                out.push_back(std::to_string(e->Value[0]) + "@" + std::to_string(e->Position) + "-" +
                              std::to_string(e->NoteOffEvent->Position) + (e->Selected ? "*" : ""));
        return out;
    }

    // Only the note of `key` selected, in view, as a click selects it.
    void selectOnly(int key)
    {
        ke->PanelNotes->repaint();
        for (const TNoteMapRec& r : ke->View.fNoteMap)
            if (r.NoteOnEvent && r.NoteOnEvent->Value[0] == key) {
                ke->Session.SelectNote(r.NoteOnEvent, false);
                ke->PanelNotes->repaint();
                return;
            }
        ADD_FAILURE() << "no note " << key << " drawn";
    }
};

using Notes = std::vector<std::string>;

TEST(KeyEditorOwnKeys, TheKeysTheMainWindowAlsoBindsRunTheKeyEditorsCommands)
{
    Fix f;
    ASSERT_NE(f.ke, nullptr);
    ASSERT_EQ(f.notes(), (Notes{"60@10-310", "64@1930-2230", "67@3850-4150"}));
    // Every item these keys could meet is live.
    for (const char* name : {"MMS_Quit", "MMF_SaveMidifile", "MMF_SaveFileAsFormat0", "MMF_SaveFileAsFormat1",
                             "MME_DrumsShowMainEditor", "MME_DrumsShowSecEditor",
                             "MME_DrumsShowThirdEditor", "MME_ListEditor", "MME_TrackCopy", "MME_TrackDelete",
                             "MME_RangeCopy", "MME_RangeDelete", "MME_FadeOut", "MME_Undo", "MME_RolandInsertFX",
                             "MMH_Updates"}) {
        QAction* a = f.item(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled() && a->isVisible()) << name;
    }
    Program::activate(*f.ke);

    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        int select;  // the note selected alone first; 0 leaves the selection
        std::function<void(Fix&, const Notes& before)> check;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    auto raster = [](int index) {
        return [index](Fix& f, const Notes&) {
            EXPECT_EQ(f.ke->View.fRasterIndex, index);
            EXPECT_EQ(f.ke->CB_Raster->currentIndex(), index);
        };
    };
    auto notes = [](Notes expected) { return [expected](Fix& f, const Notes&) { EXPECT_EQ(f.notes(), expected); }; };
    auto unchanged = [](Fix& f, const Notes& before) { EXPECT_EQ(f.notes(), before); };
    // In order: each case starts from the song the one before left.
    const Case cases[] = {
        {"Ctrl+3 raster 1/16", Qt::Key_3, ctrl, 0, raster(3)},
        {"Ctrl+2 raster 1/8", Qt::Key_2, ctrl, 0, raster(2)},
        {"Ctrl+1 raster 1/4", Qt::Key_1, ctrl, 0, raster(1)},
        {"Ctrl+Q quantize position", Qt::Key_Q, ctrl, 60, notes({"60@0-300*", "64@1930-2230", "67@3850-4150"})},
        // The note length is a sixteenth (120 ticks).
        {"Ctrl+F fixed length", Qt::Key_F, ctrl, 64, notes({"60@0-300", "64@1930-2050*", "67@3850-4150"})},
        {"Ctrl+Z undo", Qt::Key_Z, ctrl, 0, notes({"60@0-300", "64@1930-2230*", "67@3850-4150"})},
        {"Ctrl+L quantize length", Qt::Key_L, ctrl, 67,
         [](Fix& f, const Notes&) {
             const Notes n = f.notes();
             ASSERT_EQ(n.size(), 3u);
             EXPECT_TRUE(n[2] == "67@3850-4090*" || n[2] == "67@3850-4210*") << n[2];
         }},
        {"Ctrl+U select higher", Qt::Key_U, ctrl, 64,
         [](Fix& f, const Notes& before) {
             EXPECT_TRUE(f.ke->Session.ExtendedSelection);
             EXPECT_EQ(f.notes(), (Notes{"60@0-300", "64@1930-2230*", before[2] + "*"}));
         }},
        {"Ctrl+I invert selection", Qt::Key_I, ctrl, 0,
         [](Fix& f, const Notes& before) {
             EXPECT_EQ(f.notes(), (Notes{"60@0-300*", "64@1930-2230", before[2].substr(0, before[2].size() - 1)}));
         }},
        {"Ctrl+A select all", Qt::Key_A, ctrl, 0,
         [](Fix& f, const Notes&) {
             for (const std::string& n : f.notes()) EXPECT_EQ(n.back(), '*') << n;
         }},
        {"Ctrl+Shift+D select lower", Qt::Key_D, ctrl | shift, 64,
         [](Fix& f, const Notes&) {
             const Notes n = f.notes();
             ASSERT_EQ(n.size(), 3u);
             EXPECT_EQ(n[0], "60@0-300*");
             EXPECT_EQ(n[1], "64@1930-2230*");
             EXPECT_NE(n[2].back(), '*');
         }},
        {"Ctrl+Shift+C copy", Qt::Key_C, ctrl | shift, 0, unchanged},
        {"Ctrl+Alt+C", Qt::Key_C, ctrl | alt, 0, unchanged},
        {"Ctrl+Alt+D", Qt::Key_D, ctrl | alt, 0, unchanged},
        {"Ctrl+S", Qt::Key_S, ctrl, 0, unchanged},
        {"Ctrl+Shift+S", Qt::Key_S, ctrl | shift, 0, unchanged},
        {"Ctrl+Alt+S solo", Qt::Key_S, ctrl | alt, 0,
         [](Fix& f, const Notes& before) {
             EXPECT_EQ(f.notes(), before);
             EXPECT_TRUE(f.p.ctx->song.MidiData[0].Solo);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program::activate(*f.ke);
        if (c.select) f.selectOnly(c.select);
        const Notes before = f.notes();
        const std::set<QWidget*> windows = Program::shown();
        Program::press(*f.ke, c.key, c.mods);
        c.check(f, before);
        f.mainWindowStayedOut(windows);
    }
}

// The key editor's lists keep the focus after a choice: the keys still reach
// the key editor, not the main window, and run there once.
TEST(KeyEditorOwnKeys, WithAListFocusedTheKeysStayInTheKeyEditor)
{
    Fix f;
    ASSERT_NE(f.ke, nullptr);
    Program::activate(*f.ke);
    f.ke->CB_Raster->setFocus();
    ASSERT_TRUE(f.ke->CB_Raster->hasFocus());
    f.selectOnly(64);
    const std::set<QWidget*> windows = Program::shown();
    Program::press(*f.ke, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(f.notes(), (Notes{"60@10-310", "64@1930-2050*", "67@3850-4150"}));
    f.mainWindowStayedOut(windows);
    Program::press(*f.ke, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.notes(), (Notes{"60@10-310", "64@1930-2230*", "67@3850-4150"}));
    f.mainWindowStayedOut(windows);
    // Esc runs once: one question whether to drop the edits (answered No),
    // then the window closes. It used to go on up to the window and ask again.
    Program::press(*f.ke, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(f.ke->CB_Raster->hasFocus());
    Program::press(*f.ke, Qt::Key_Escape, {});
    EXPECT_EQ(f.asked, QStringList{QStringLiteral("Discard all the changes made?")});
    EXPECT_FALSE(f.ke->isVisible());
}

// The main window keeps its keys while it is the active window, and the
// key editor leaves the keys it has no use for to the main window.
TEST(KeyEditorOwnKeys, OtherKeysStillReachTheMainWindow)
{
    Fix f;
    ASSERT_NE(f.ke, nullptr);
    QWidget* list = f.main.ensureWindow(QStringLiteral("TEventListForm"));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->isVisible());
    Program::activate(f.main);
    Program::press(f.main, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"MME_ListEditor"}));
    EXPECT_TRUE(list->isVisible());
    f.ran.clear();

    // Ctrl+H is not the key editor's: the main window's manual.
    Program::activate(*f.ke);
    Program::press(*f.ke, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"MMH_Manual"}));
}

}  // namespace keyeditorownkeystest
