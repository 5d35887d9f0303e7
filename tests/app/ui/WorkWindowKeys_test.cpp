// Under a window manager: the window the user works in gets the keys. A
// window a key or a click of the main window opens is the active one, and
// its next key runs its own command; a question or dialog an editor raises
// gives the keys back to that editor when it is answered. Every question
// here is the program's own box, answered by a key on it.
// Tried: after Ctrl+K, Ctrl+2 opened the second drum editor; after Ctrl+L,
// Ctrl+P showed the song's properties; after a click on "Controller", Right
// moved the main window's strip; after a question of the key or list editor,
// or the logical editor closed, Ctrl+Z asked to undo the main window's copy.
#include "app/ui/EditorKeysProgram.h"
#include "app/ui/RangeDialogRun.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "editors/ui/ListEditorForm.h"
#include "editors/ui/LogicalEditorForm.h"
#include "controls/ui/ActiveWindow.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <functional>

using namespace vlx;

namespace {

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

QString describe(const QWidget& w)
{
    if (auto* box = qobject_cast<const QMessageBox*>(&w)) return QStringLiteral("box: ") + box->text();
    return QString::fromLatin1(w.metaObject()->className());
}

// Answers the modal windows as they come up, each step once its window is
// the active one (the window manager's word on it); a window no step waits
// for is written down and closed, so that a fault shows instead of a hang.
class Boxes : public QObject {
public:
    Boxes()
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, &Boxes::poll);
        m_poll.start();
    }

    // The next modal window, of class `kind` ("QMessageBox" for a question),
    // gets `act` once it is the active window.
    void expect(const char* kind, std::function<void(QWidget&)> act) { m_steps.push_back({kind, std::move(act)}); }
    // The next one is answered by `key` pressed on it.
    void answer(const char* kind, Qt::Key key)
    {
        expect(kind, [key](QWidget& w) { QTest::keyClick(w.windowHandle(), key); });
    }

    QStringList unexpected;  // closed unanswered
    QStringList inactive;    // answered although the window manager never made them active
    bool waiting() const { return !m_steps.empty(); }

    void forget()
    {
        unexpected.clear();
        inactive.clear();
        m_steps.clear();
    }

private:
    struct Step {
        const char* kind;
        std::function<void(QWidget&)> act;
    };

    void poll()
    {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || m == m_scheduled) return;
        if (m_steps.empty() || !m->inherits(m_steps.front().kind)) {
            unexpected << describe(*m);
            if (auto* d = qobject_cast<QDialog*>(m)) d->done(QDialog::Rejected);
            else m->hide();
            return;
        }
        if (QApplication::activeWindow() != m) {
            if (!m_since.isValid()) m_since.start();
            if (m_since.elapsed() < 2000) return;
            inactive << describe(*m);
        }
        m_since.invalidate();
        Step s = std::move(m_steps.front());
        m_steps.pop_front();
        // Run from the event loop, not from this timer: an answer that opens
        // another box waits in a loop of its own, where the timer must fire.
        m_scheduled = m;
        QTimer::singleShot(0, this, [this, s = std::move(s), w = QPointer<QWidget>(m)] {
            m_scheduled = nullptr;
            if (w) s.act(*w);
        });
    }

    QTimer m_poll;
    std::deque<Step> m_steps;
    QPointer<QWidget> m_scheduled;
    QElapsedTimer m_since;
};

// Until the window manager has made `w` the active window, up to 2 s.
testing::AssertionResult becomesActive(QWidget& w)
{
    if (QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 2000)) return testing::AssertionSuccess();
    const QWidget* a = QApplication::activeWindow();
    return testing::AssertionFailure() << w.objectName().toStdString() << " is not active but "
                                       << (a ? a->objectName().toStdString() : std::string("no window"));
}

// The program on a Sound Canvas with three drum parts, every question its
// own box, and a step of the main window's that its undo would take back.
struct Program {
    QTemporaryDir dir;
    playertest::Recorder rec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    Boxes boxes;
    QStringList messages;
    std::vector<std::string> ran;  // main-window items run, by name

    Program()
    {
        const QString store = dir.path() + "/config/store.ini";
        Settings(store).WriteStrToUserRegistry("Lang", "en");
        ctx = std::make_unique<AppContext>(store);
        ctx->MidiPortsFactory = [this] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, UiPrompts{});
        form->show();
        form->RunStartupWindows();
        ctx->MidiRouting[0].InstrumValue = 4;  // SC-8850
        ctx->settings.AutoSysex = true;
        EXPECT_TRUE(form->OpenChosenFile(apptest::writeFile(dir.path() + "/kits.mid", editorkeystest::threeKitsSong())));
        QApplication::processEvents();
        rangetest::runRange(*form, messages, EditTool::RangeCopy, "TCopyRangeForm", "6", "7", "8");
        EXPECT_TRUE(item("MME_Undo")->isEnabled());
        for (const ControlShortcut& s : MainFormShortcuts())
            if (QAction* a = item(s.Name))
                QObject::connect(a, &QAction::triggered, a, [this, n = std::string(s.Name)] { ran.push_back(n); });
        forget();
    }

    QAction* item(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    QWidget* window(const char* name) const { return form->window(QLatin1String(name)); }

    // The main window made the active one, as the test's starting point.
    void activateMain()
    {
        GiveKeysTo(*form);
        ASSERT_TRUE(becomesActive(*form));
    }

    // Ctrl+K pressed on the active main window: the key editor it opens
    // becomes the active window.
    void openKeyEditorByKey(TKeyEditorForm*& ke)
    {
        ASSERT_NO_FATAL_FAILURE(activateMain());
        ASSERT_NO_FATAL_FAILURE(press(*form, Qt::Key_K, Qt::ControlModifier));
        ke = qobject_cast<TKeyEditorForm*>(window("TKeyEditorForm"));
        ASSERT_NE(ke, nullptr);
        ASSERT_TRUE(becomesActive(*ke));
    }

    // A key pressed as the user presses it, on the active window.
    void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        ASSERT_EQ(QApplication::activeWindow(), &window) << window.objectName().toStdString();
        QTest::keyClick(window.windowHandle(), key, mods);
        QApplication::processEvents();
    }

    void forget()
    {
        ran.clear();
        boxes.forget();
    }

    // Since the last call no main-window item ran and no window came up
    // that the test did not answer.
    void mainWindowStayedOut()
    {
        EXPECT_TRUE(ran.empty()) << ran.front();
        EXPECT_TRUE(boxes.unexpected.isEmpty()) << boxes.unexpected.join('|').toStdString();
        EXPECT_TRUE(boxes.inactive.isEmpty()) << "not made active: " << boxes.inactive.join('|').toStdString();
        EXPECT_FALSE(boxes.waiting()) << "a question did not come";
        forget();
    }
};

// The key editor's notes, "key@on-off", a star after a selected one.
std::vector<std::string> notesOf(const Program& p, const TKeyEditorForm& ke)
{
    std::vector<std::string> out;
    for (PtrMidiEvent e = p.ctx->song.MidiTrack[size_t(ke.Track)].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 && e->NoteOffEvent)
            out.push_back(std::to_string(e->Value[0]) + "@" + std::to_string(e->Position) + "-" +
                          std::to_string(e->NoteOffEvent->Position) + (e->Selected ? "*" : ""));
    return out;
}

// Note 64 selected alone and given the fixed length by the key editor's
// Ctrl+F: an edit its Ctrl+Z takes back.
void editNote64(Program& p, TKeyEditorForm& ke)
{
    ke.PanelNotes->repaint();
    for (const TNoteMapRec& r : ke.View.fNoteMap)
        if (r.NoteOnEvent && r.NoteOnEvent->Value[0] == 64) ke.Session.SelectNote(r.NoteOnEvent, false);
    ke.PanelNotes->repaint();
    ASSERT_NO_FATAL_FAILURE(p.press(ke, Qt::Key_F, kCtrl));
    ASSERT_EQ(notesOf(p, ke), (std::vector<std::string>{"60@10-310", "64@1930-2050*", "67@3850-4150"}));
}

}  // namespace

TEST(WorkWindowKeys, AWindowOpenedByAKeyOrClickTakesTheKeysOnAnXDisplay)
{
    if (!windowtest::onXDisplay()) GTEST_SKIP() << "runs under a window manager only";
    Program p;
    TMainForm& main = *p.form;

    // Ctrl+K: Ctrl+2 then sets the key editor's raster (the main window's opens a drum editor).
    TKeyEditorForm* ke = nullptr;
    ASSERT_NO_FATAL_FAILURE(p.openKeyEditorByKey(ke));
    p.forget();
    ASSERT_NO_FATAL_FAILURE(p.press(*ke, Qt::Key_2, kCtrl));
    EXPECT_EQ(ke->View.fRasterIndex, 2);
    p.mainWindowStayedOut();
    ASSERT_NO_FATAL_FAILURE(p.press(*ke, Qt::Key_Escape));
    EXPECT_FALSE(ke->isVisible());

    // Ctrl+L: the grid has the focus, and Ctrl+P plays (the main window's shows the song's properties).
    ASSERT_NO_FATAL_FAILURE(p.activateMain());
    ASSERT_NO_FATAL_FAILURE(p.press(main, Qt::Key_L, kCtrl));
    auto* list = qobject_cast<TEventListForm*>(p.window("TEventListForm"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(becomesActive(*list));
    EXPECT_TRUE(list->ASG_EventList->hasFocus());
    p.forget();
    ASSERT_NO_FATAL_FAILURE(p.press(*list, Qt::Key_P, kCtrl));
    EXPECT_TRUE(p.ctx->doc.isPlaying());
    p.ctx->StopPlayback();
    p.mainWindowStayedOut();
    ASSERT_NO_FATAL_FAILURE(p.press(*list, Qt::Key_Escape));
    EXPECT_FALSE(list->isVisible());

    // The "Controller" label: Right raises the first row's value (the main window's steps to the next strip).
    ASSERT_NO_FATAL_FAILURE(p.activateMain());
    const int strip = p.ctx->mixer.ActiveMidiIndex;
    QTest::mouseClick(main.Mixer->L_ControllerOverview, Qt::LeftButton);
    TControllerForm* overview = main.Mixer->ControllerForm();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(becomesActive(*overview));
    const int row = overview->ActiveParameter();
    ASSERT_GE(row, 1);
    const int before = overview->MidiCh_CtrlValue[size_t(row - 1)]->Value();
    p.forget();
    ASSERT_NO_FATAL_FAILURE(p.press(*overview, Qt::Key_Right));
    EXPECT_EQ(overview->MidiCh_CtrlValue[size_t(row - 1)]->Value(), before + 1);
    EXPECT_EQ(p.ctx->mixer.ActiveMidiIndex, strip);
    p.mainWindowStayedOut();

    // The drum editors, by the main window's keys: their own Esc closes them,
    // and the keys go back to the main window; so they do after a release on
    // the first one's rows panel.
    for (int part = 0; part < 3; ++part) {
        SCOPED_TRACE("drum editor " + std::to_string(part + 1));
        ASSERT_NO_FATAL_FAILURE(p.activateMain());
        ASSERT_NO_FATAL_FAILURE(p.press(main, Qt::Key(Qt::Key_1 + part), kCtrl));
        TDrumEditorForm* drums = DrumEditorWindow(part);
        ASSERT_NE(drums, nullptr);
        ASSERT_TRUE(becomesActive(*drums));
        if (part == 0) {
            // A release on the rows' panel, beside the rows, gives the keys
            // to the main window.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(drums));
            QWidget* rows = drums->findChild<QWidget*>(QStringLiteral("Panel_Middle"));
            ASSERT_NE(rows, nullptr);
            QPoint spot(-1, -1);
            for (int y = 0; y < rows->height() && spot.x() < 0; ++y)
                if (drums->childAt(rows->mapTo(drums, QPoint(2, y))) == rows) spot = QPoint(2, y);
            ASSERT_GE(spot.x(), 0);
            QTest::mouseClick(rows, Qt::LeftButton, {}, spot);
            EXPECT_TRUE(becomesActive(main));
            GiveKeysTo(*drums);
            ASSERT_TRUE(becomesActive(*drums));
        }
        p.forget();
        ASSERT_NO_FATAL_FAILURE(p.press(*drums, Qt::Key_Escape));
        EXPECT_FALSE(drums->isVisible());
        EXPECT_TRUE(becomesActive(main));
        p.mainWindowStayedOut();
    }
}

TEST(WorkWindowKeys, AQuestionGivesTheKeysBackToTheEditorThatAskedOnAnXDisplay)
{
    if (!windowtest::onXDisplay()) GTEST_SKIP() << "runs under a window manager only";
    Program p;
    TMainForm& main = *p.form;
    TKeyEditorForm* ke = nullptr;
    ASSERT_NO_FATAL_FAILURE(p.openKeyEditorByKey(ke));
    ke->resize(1000, 700);
    using Notes = std::vector<std::string>;
    const Notes opened{"60@10-310", "64@1930-2230", "67@3850-4150"};

    // The logical editor from the key editor's Ctrl+G: a pass with nothing
    // to change, OK on its message, Esc. The message gives the keys back to
    // the logical editor, its closing to the key editor, whose Ctrl+Z then
    // takes back its own edit.
    {
        SCOPED_TRACE("logical editor from the key editor");
        ASSERT_NO_FATAL_FAILURE(editNote64(p, *ke));
        p.forget();
        p.boxes.expect("vlx::TLogicalEditorForm", [](QWidget& w) {
            QTest::mouseClick(static_cast<TLogicalEditorForm&>(w).Btn_Execute, Qt::LeftButton);
        });
        p.boxes.answer("QMessageBox", Qt::Key_Return);
        p.boxes.answer("vlx::TLogicalEditorForm", Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(p.press(*ke, Qt::Key_G, kCtrl));
        EXPECT_EQ(p.ran, (std::vector<std::string>{"MME_LogicalEditor"}));
        p.ran.clear();
        ASSERT_TRUE(becomesActive(*ke));
        ASSERT_NO_FATAL_FAILURE(p.press(*ke, Qt::Key_Z, kCtrl));
        EXPECT_EQ(notesOf(p, *ke), (Notes{"60@10-310", "64@1930-2230*", "67@3850-4150"}));
        p.mainWindowStayedOut();
    }
    // Another track chosen after an edit: "Discard all the changes made?"
    // answered Yes; the next Ctrl+Z is the key editor's.
    {
        SCOPED_TRACE("track change");
        ASSERT_NO_FATAL_FAILURE(editNote64(p, *ke));
        p.forget();
        p.boxes.answer("QMessageBox", Qt::Key_Return);
        windowtest::choose(ke->CB_TrackList, ke->CB_TrackList->itemText(2));
        ASSERT_TRUE(becomesActive(*ke));
        EXPECT_EQ(ke->Track, 3);
        ASSERT_NO_FATAL_FAILURE(p.press(*ke, Qt::Key_Z, kCtrl));
        p.mainWindowStayedOut();
        windowtest::choose(ke->CB_TrackList, ke->CB_TrackList->itemText(0));
        ASSERT_TRUE(becomesActive(*ke));
        p.mainWindowStayedOut();
    }
    // Esc after an edit: the question answered No keeps the edit and the
    // key editor closes; the keys go to the main window it came from.
    {
        SCOPED_TRACE("Esc");
        ASSERT_EQ(notesOf(p, *ke), opened);
        ASSERT_NO_FATAL_FAILURE(editNote64(p, *ke));
        p.forget();
        p.boxes.answer("QMessageBox", Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(p.press(*ke, Qt::Key_Escape));
        EXPECT_FALSE(ke->isVisible());
        EXPECT_TRUE(becomesActive(main));
        EXPECT_EQ(notesOf(p, *ke), (Notes{"60@10-310", "64@1930-2050*", "67@3850-4150"}));
        p.mainWindowStayedOut();
    }

    // The list editor: each question, then Down moves the grid's row (the
    // main window's lowers the strip's volume).
    ASSERT_NO_FATAL_FAILURE(p.activateMain());
    ASSERT_NO_FATAL_FAILURE(p.press(main, Qt::Key_L, kCtrl));
    auto* list = qobject_cast<TEventListForm*>(p.window("TEventListForm"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(becomesActive(*list));
    ASSERT_GT(list->model()->rowCount(), 4);
    TCustomTrackBar* volume = main.Sliders.TB_Volume[size_t(p.ctx->mixer.ActiveMidiIndex)];
    const auto rowStep = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(becomesActive(*list));
        ASSERT_TRUE(list->ASG_EventList->hasFocus());
        const int row = list->SelectedRow(), level = volume->Value();
        ASSERT_NO_FATAL_FAILURE(p.press(*list, Qt::Key_Down));
        EXPECT_EQ(list->SelectedRow(), row + 1);
        EXPECT_EQ(volume->Value(), level);
        p.mainWindowStayedOut();
    };
    {
        p.forget();
        p.boxes.answer("QMessageBox", Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(p.press(*list, Qt::Key_Delete));
        rowStep("Delete answered No");
    }
    {
        p.forget();
        p.boxes.answer("vlx::TLogicalEditorForm", Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(p.press(*list, Qt::Key_G, kCtrl));
        EXPECT_EQ(p.ran, (std::vector<std::string>{"MME_LogicalEditor"}));
        p.ran.clear();
        rowStep("logical editor from the list editor");
    }
    {
        // Ctrl+S while a cell is edited is the main window's save, whose
        // question comes from the list editor.
        QTest::mouseClick(list->Btn_Edit, Qt::LeftButton);
        QTableView* view = list->ASG_EventList;
        QWidget* cell = nullptr;
        for (int r = 0; r < list->model()->rowCount() && !cell; ++r)
            for (int c = 1; c < list->model()->columnCount() && !cell; ++c) {
                const QModelIndex at = list->model()->index(r, c);
                view->setCurrentIndex(at);
                view->edit(at);
                cell = view->indexWidget(at);
            }
        ASSERT_NE(cell, nullptr) << "no cell to edit";
        ASSERT_TRUE(becomesActive(*list));
        p.forget();
        p.boxes.answer("QMessageBox", Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(p.press(*list, Qt::Key_S, kCtrl));
        EXPECT_EQ(p.ran, (std::vector<std::string>{"MMF_SaveMidifile"}));
        p.ran.clear();
        ASSERT_TRUE(becomesActive(*list));
        ASSERT_NO_FATAL_FAILURE(p.press(*list, Qt::Key_Escape));  // the cell editor's: it closes
        QApplication::processEvents();
        EXPECT_EQ(view->indexWidget(view->currentIndex()), nullptr);
        QTest::mouseClick(list->Btn_Edit, Qt::LeftButton);
        view->setFocus();
        rowStep("save question from an edited cell");
    }
    ASSERT_NO_FATAL_FAILURE(p.press(*list, Qt::Key_Escape));

    // The drum editors' Reset question, answered No and Yes: the editor's own
    // Esc closes it afterwards.
    for (int part = 0; part < 3; ++part) {
        SCOPED_TRACE("drum editor " + std::to_string(part + 1));
        ASSERT_NO_FATAL_FAILURE(p.activateMain());
        ASSERT_NO_FATAL_FAILURE(p.press(main, Qt::Key(Qt::Key_1 + part), kCtrl));
        TDrumEditorForm* drums = DrumEditorWindow(part);
        ASSERT_NE(drums, nullptr);
        ASSERT_TRUE(becomesActive(*drums));
        p.forget();
        p.boxes.answer("QMessageBox", part == 1 ? Qt::Key_Return : Qt::Key_Escape);
        QTest::mouseDClick(drums->L_Reset, Qt::LeftButton);
        EXPECT_TRUE(becomesActive(*drums));
        ASSERT_NO_FATAL_FAILURE(p.press(*drums, Qt::Key_Escape));
        EXPECT_FALSE(drums->isVisible());
        p.mainWindowStayedOut();
    }
}

TEST(WorkWindowKeysUnderAWindowManager, TheWindowTheUserWorksInGetsTheKeys)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "the run on the X display itself";
    windowtest::runUnderWindowManager(QStringLiteral("WorkWindowKeys.*"), 2, QStringLiteral("1600x1000"));
}
