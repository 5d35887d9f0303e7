// The key editor on a real song, keys pressed as a user presses them on the
// active window: its edit, an edit from the main window, then its own undo
// and discard; playing, muting and saving between its edits.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "app/ui/RangeDialogRun.h"
#include "core/Song.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "editors/ui/ListEditorForm.h"
#include "support/TestUtil.h"
#include "tools/SongNotes.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace keyeditorrealsongtest {

using namespace vlx;

// Drives the key editor on a corpus song and checks what its undo and discard leave in the song. A
// Fix loads the song into a fresh program and opens the editor; the tests then take note lists
// with SongNotes before and after simulated keys and compare them. One test also compares the
// bytes of saved files. A window must go through Fix::activate before Fix::press, because press
// refuses a window that isn't active.
const QString kSong = QString::fromLatin1(apptest::kCorpusDir) + "/busy_schedule.mid";


// Member order matters: p is built first because main is a reference into it. The stored prompt
// captures this, so a Fix must stay where it was built. If the song or the window can't be opened,
// ke may stay null, so the tests check it before use.
struct Fix {
    windowtest::Program p{"en"};
    TMainForm& main = *p.form;
    QStringList asked;
    TKeyEditorForm* ke = nullptr;

    Fix()
    {
        // Answers Yes to whatever is asked and keeps the question, so a discard that asks goes
        // through and also leaves a trace in asked.
        main.Prompts.AskYesNo = [this](const QString& q) {
            asked << q;
            return true;
        };
        if (!QFile::exists(kSong)) {
            ADD_FAILURE() << "the openttd-openmsx package is missing (scripts/setup installs it)";
            return;
        }
        EXPECT_TRUE(main.OpenChosenFile(kSong));
        QApplication::processEvents();
        main.EditMenu->Item(EditTool::KeyEditor)->trigger();
        ke = qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm")));
        if (!ke) return;
        ke->resize(1000, 700);
        ke->OpenOnTrack(2);  // the first track with notes
        QApplication::processEvents();
        ke->PanelNotes->repaint();
    }

    // The File menu's save as, to a file of the test's folder.
    void saveAs(const char* item, const char* name)
    {
        // The name must bring its own leading slash, as in "/one.mid"; nothing is put between
        // folder and name here, unlike in savedBytes.
        const QString path = p.dir.path() + QLatin1String(name);
        // The path is captured by value because the prompt stays installed after this call
        // returns.
        main.Prompts.ChooseSaveFileOf = [path](const QString&, const QString&, const QString&, const QStringList&,
                                               int) { return path; };
        QAction* a = main.findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(a, nullptr);
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(QFile::exists(path)) << p.messages.join('|').toStdString();
    }

    // Activation can arrive later than the request, so this waits for it. A failed ASSERT leaves
    // only this helper, not the calling test; press checks the active window again for that
    // reason.
    static void activate(QWidget& w)
    {
        w.show();
        w.raise();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }));
    }
    static void press(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ASSERT_EQ(QApplication::activeWindow(), &w);
        QWidget* to = QApplication::focusWidget();
        // Keys go to the focused child, as real ones do. With no focus, or focus in another
        // window, the window itself gets them.
        if (!to || to->window() != &w) to = &w;
        QTest::keyClick(to, Qt::Key(key), mods);
        QApplication::processEvents();
    }
};

// The first note in view dragged one key up with the mouse.
void dragFirstNoteUp(TKeyEditorForm& ke)
{
    // Repainted first so that the note map matches what is on screen. The key and the grab point
    // are read from the record before any mouse event, since handling one may rebuild the map and
    // leave r dangling.
    ke.PanelNotes->repaint();
    ASSERT_FALSE(ke.View.fNoteMap.empty());
    const TNoteMapRec& r = ke.View.fNoteMap.front();
    const int key = r.NoteOnEvent->Value[0];
    const QPoint grab((r.X1 + r.X2) / 2, r.Y - 2);
    QTest::mouseMove(ke.PanelNotes, grab);
    QTest::mousePress(ke.PanelNotes, Qt::LeftButton, {}, grab);
    // Same x as the grab, so only the row changes: a note on key 60 is dropped just above the edge
    // of row 61.
    const QPoint to(grab.x(), ke.View.RowEdge(key + 1) - 2);
    // Built by hand so that the move reports the left button as held: NoButton is what changed,
    // LeftButton is what is down.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), ke.PanelNotes->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ke.PanelNotes, &move);
    QTest::mouseRelease(ke.PanelNotes, Qt::LeftButton, {}, to);
    QApplication::processEvents();
}

// Saves straight through the context, without menu or prompts. The format argument is the same for
// each call, so two results can be compared byte for byte, which also covers data that the note
// lists may leave out.
QByteArray savedBytes(Fix& f, const QString& name)
{
    const QString path = f.p.dir.path() + "/" + name;
    EXPECT_TRUE(f.p.ctx->SaveSong(f.p.ctx->song, path, 1).Ok);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(KeyEditorOnARealSong, ItsUndoAfterAMainWindowEditPutsBackNoTrack)
{
    struct Case {
        const char* what;
        bool drag;      // the key editor's edit a mouse drag, else every note a semitone up by its keys
        bool mainUndo;  // the main window's undo of its delete, too
    };
    // With the main window's undo, the notes are back to edited, exactly what the key editor left.
    // Its own Ctrl+Z must still not go on to opened.
    for (const Case& c : {Case{"keys, range delete", false, false}, Case{"keys, range delete and its undo", false, true},
                          Case{"drag, range delete", true, false}, Case{"drag, range delete and its undo", true, true}}) {
        SCOPED_TRACE(c.what);
        Fix f;
        ASSERT_NE(f.ke, nullptr);
        const std::vector<std::string> opened = tooltest::SongNotes(f.p.ctx->song);
        Fix::activate(*f.ke);
        if (c.drag) {
            dragFirstNoteUp(*f.ke);
        } else {
            Fix::press(*f.ke, Qt::Key_A, Qt::ControlModifier);
            Fix::press(*f.ke, Qt::Key_Up);
        }
        ASSERT_NE(tooltest::SongNotes(f.p.ctx->song), opened);
        const std::vector<std::string> edited = tooltest::SongNotes(f.p.ctx->song);
        Fix::activate(f.main);
        rangetest::runRange(f.main, f.p.messages, EditTool::RangeDelete, "TDeleteRangeForm", "2", "3");
        QApplication::processEvents();
        // Without a real change here the later comparisons would prove nothing.
        ASSERT_NE(tooltest::SongNotes(f.p.ctx->song), edited);
        if (c.mainUndo) {
            Fix::activate(f.main);
            Fix::press(f.main, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(tooltest::SongNotes(f.p.ctx->song), edited) << f.asked.join('|').toStdString();
        }
        // Taken after the main window's last step: this is the state that both Ctrl+Z and Esc in
        // the key editor must leave alone.
        const std::vector<std::string> before = tooltest::SongNotes(f.p.ctx->song);
        const QByteArray bytes = savedBytes(f, "before.mid");
        // Drops questions from the main window's steps, so the final check covers only the key
        // editor's undo and Esc.
        f.asked.clear();
        Fix::activate(*f.ke);
        Fix::press(*f.ke, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(tooltest::SongNotes(f.p.ctx->song), before);
        EXPECT_TRUE(savedBytes(f, "undone.mid") == bytes);
        // Esc with open changes would ask and, answered Yes, discard them. Here nothing may be
        // left to discard, so no question is expected either.
        Fix::press(*f.ke, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(tooltest::SongNotes(f.p.ctx->song), before);
        EXPECT_TRUE(savedBytes(f, "discarded.mid") == bytes);
        EXPECT_TRUE(f.asked.isEmpty()) << f.asked.join('|').toStdString();
    }
}

// What changes no event of the song keeps the key editor's undo: playing and
// stopping from its keys, its mute and solo keys, saving the song in either
// format.
TEST(KeyEditorOnARealSong, WhatEditsNoTrackKeepsItsUndo)
{
    struct Case {
        const char* what;
        // Runs between the key editor's edit and its undo.
        std::function<void(Fix&)> act;
    };
    const Case cases[] = {
        {"play and stop",
         [](Fix& f) {
             Fix::press(*f.ke, Qt::Key_Return);
             Fix::press(*f.ke, Qt::Key_Insert);
             Fix::press(*f.ke, Qt::Key_Space);
             Fix::press(*f.ke, Qt::Key_0);
         }},
        {"mute and solo keys",
         [](Fix& f) {
             Fix::press(*f.ke, Qt::Key_M);
             Fix::press(*f.ke, Qt::Key_S);
             Fix::press(*f.ke, Qt::Key_S, Qt::AltModifier);
         }},
        {"saved as format 1", [](Fix& f) { f.saveAs("MMF_SaveFileAsFormat1", "/one.mid"); }},
        {"saved as format 0", [](Fix& f) { f.saveAs("MMF_SaveFileAsFormat0", "/zero.mid"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new program per case, so no mute, playback state or undo carries over to the next.
        Fix f;
        ASSERT_NE(f.ke, nullptr);
        const std::vector<std::string> opened = tooltest::SongNotes(f.p.ctx->song);
        Fix::activate(*f.ke);
        Fix::press(*f.ke, Qt::Key_A, Qt::ControlModifier);
        Fix::press(*f.ke, Qt::Key_Up);
        ASSERT_NE(tooltest::SongNotes(f.p.ctx->song), opened);
        c.act(f);
        QApplication::processEvents();
        // The action may have moved the activation elsewhere, and press needs the key editor
        // active.
        Fix::activate(*f.ke);
        Fix::press(*f.ke, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(tooltest::SongNotes(f.p.ctx->song), opened);
    }
}

// With the list editor open on the same track, the key editor's edits
// refresh it, and its undo still takes back its last edit, twice over.
TEST(KeyEditorOnARealSong, TheListEditorShowingTheTrackKeepsItsUndo)
{
    Fix f;
    ASSERT_NE(f.ke, nullptr);
    f.main.EditMenu->Item(EditTool::ListEditor)->trigger();
    auto* list = qobject_cast<TEventListForm*>(f.main.window(QStringLiteral("TEventListForm")));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // Both editors must show the same track, and the list must be open before the first edit, so
    // that the edit and both undos happen with it showing.
    list->OpenList(f.ke->Track);
    ASSERT_EQ(list->ShowingTrack, f.ke->Track);
    QApplication::processEvents();
    const std::vector<std::string> opened = tooltest::SongNotes(f.p.ctx->song);
    Fix::activate(*f.ke);
    Fix::press(*f.ke, Qt::Key_A, Qt::ControlModifier);
    Fix::press(*f.ke, Qt::Key_Up);
    const std::vector<std::string> up = tooltest::SongNotes(f.p.ctx->song);
    ASSERT_NE(up, opened);
    Fix::press(*f.ke, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tooltest::SongNotes(f.p.ctx->song), opened);
    // A second Ctrl+Z takes back the undo instead of reaching further back: a note at 60 goes to
    // 61, back to 60, then to 61 again.
    Fix::press(*f.ke, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tooltest::SongNotes(f.p.ctx->song), up);
}

}  // namespace keyeditorrealsongtest
