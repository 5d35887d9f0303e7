// The winding step follows the Shift and Ctrl keys held, also when one of
// them was let go in another window: Ctrl+O, the Ctrl release in the file
// dialog, Esc, and back in the main window >> winds by the plain step.
#include "app/AppTestUtil.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <vector>

using namespace vlx;
using namespace apptest;

namespace {

struct HeldKeysProgram : windowtest::Program {
    TTransportControls& t() { return *form->Transport; }
    // One long note on channel 1 at 120 beats a minute: a minute of song.
    bool open()
    {
        using namespace testutil;
        const QByteArray notes = ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(0, {0x90, 60, 90}) +
                                 ev(57600, {0x80, 60, 0}) + eot();
        const QString path = writeFile(dir.path() + "/minute.mid", header(1, 2, 480) + chunk(eot()) + chunk(notes));
        return form->OpenChosenFile(path);
    }
    bool activate(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
    }
    // Where the main window's keys go: the focused control, else the window.
    QWidget* keys() { return QApplication::focusWidget() ? QApplication::focusWidget() : form.get(); }
    // One key going down or up, with the modifiers the keyboard holds then
    // (QTest's clicks and presses with modifiers add presses of their own).
    static void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers held)
    {
        QTest::simulateEvent(w, true, key, held, QString(), false);
    }
    static void release(QWidget* w, Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::simulateEvent(w, false, key, held, QString(), false);
    }
    int32_t position() { return form->Sliders.TrackBar->Value(); }
    // One step of the held >> button: how far it moved the position.
    int32_t step()
    {
        const int32_t before = position();
        t().TransportTimerTimer();
        return position() - before;
    }
};

}  // namespace

TEST(WindHeldKeys, CtrlLetGoInTheFileDialogWindsByThePlainStep)
{
    HeldKeysProgram p;
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(p.activate(p.form.get()));
    p.form->Sliders.TrackBar->setValue(12000);

    // Ctrl goes down in the main window; Ctrl+O opens the file dialog, where
    // Ctrl goes up and Esc closes it.
    bool dialogShown = false;
    p.form->Prompts.ChooseOpenFile = [&](const QString&, const QString&, const QString&) {
        QDialog dialog;
        dialog.show();
        dialogShown = p.activate(&dialog);
        p.release(&dialog, Qt::Key_O, Qt::ControlModifier);
        p.release(&dialog, Qt::Key_Control);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return QString();
    };
    p.press(p.keys(), Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(p.t().CtrlKeyPressed);
    p.press(p.keys(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(dialogShown);
    ASSERT_FALSE(QApplication::activeModalWidget());
    ASSERT_TRUE(p.activate(p.form.get()));

    // >> held with the mouse: the plain step; Shift pressed meanwhile the
    // middle one (the Shift press hands on the mixer's Ctrl flag as well);
    // Ctrl the long one; the plain one again once the key is up.
    QTest::mousePress(p.t().ForwButton, Qt::LeftButton);
    ASSERT_TRUE(p.t().TransportTimer.isActive());
    std::vector<int32_t> steps;
    steps.push_back(p.step());
    steps.push_back(p.step());
    p.press(p.keys(), Qt::Key_Shift, Qt::ShiftModifier);
    steps.push_back(p.step());
    p.release(p.keys(), Qt::Key_Shift);
    steps.push_back(p.step());
    p.press(p.keys(), Qt::Key_Control, Qt::ControlModifier);
    steps.push_back(p.step());
    p.release(p.keys(), Qt::Key_Control);
    steps.push_back(p.step());
    QTest::mouseRelease(p.t().ForwButton, Qt::LeftButton);
    EXPECT_EQ(steps, (std::vector<int32_t>{300, 300, 800, 300, 2000, 300}));
    EXPECT_EQ(p.position(), 12000 + 4000);
    EXPECT_FALSE(p.t().TransportTimer.isActive());
}

// Shift and Ctrl let go in another window, then the program loses the
// focus: the mixer's flags and the transport's are clear. Ctrl held over a
// change of window is still held when the main window is active again, and
// its coming back takes no new snapshot of the strips' volumes for the
// Ctrl+Up scaling under way.
TEST(WindHeldKeys, FlagsTakeTheKeysHeldWhenTheFocusChanges)
{
    HeldKeysProgram p;
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(p.activate(p.form.get()));
    QWidget elsewhere;  // a window outside the main window's keys
    elsewhere.show();

    // Shift and Ctrl down in the main window, up elsewhere; then the program
    // loses the focus.
    p.press(p.keys(), Qt::Key_Shift, Qt::ShiftModifier);
    p.press(p.keys(), Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_TRUE(p.t().ShiftKeyPressed && p.t().CtrlKeyPressed);
    p.release(&elsewhere, Qt::Key_Control, Qt::ShiftModifier);
    p.release(&elsewhere, Qt::Key_Shift);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(p.t().ShiftKeyPressed);
    EXPECT_FALSE(p.t().CtrlKeyPressed);
    EXPECT_FALSE(p.form->Mixer->ShiftKeyPressed);
    EXPECT_FALSE(p.form->Mixer->CtrlKeyPressed);

    // Ctrl down in the main window and two Ctrl+Up; Ctrl still held while
    // another window has the keyboard and the main window comes back.
    ASSERT_TRUE(p.activate(p.form.get()));
    p.form->Mixer->SetMidiChannel(0);
    p.press(p.keys(), Qt::Key_Control, Qt::ControlModifier);
    for (int i = 0; i < 2; ++i) {
        p.press(p.keys(), Qt::Key_Up, Qt::ControlModifier);
        p.release(p.keys(), Qt::Key_Up, Qt::ControlModifier);
    }
    ASSERT_EQ(p.ctx->mixer.MasterVolumeDelta, 2);
    ASSERT_EQ(p.form->Sliders.TB_Volume[0]->Value(), 102);
    ASSERT_TRUE(p.activate(&elsewhere));
    p.press(&elsewhere, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(p.activate(p.form.get()));
    EXPECT_TRUE(p.t().CtrlKeyPressed);
    EXPECT_TRUE(p.form->Mixer->CtrlKeyPressed);
    EXPECT_FALSE(p.t().ShiftKeyPressed);
    EXPECT_EQ(p.ctx->mixer.MasterVolumeDelta, 2);  // the scaling goes on from its snapshot
    p.release(p.keys(), Qt::Key_Control);
    EXPECT_FALSE(p.t().CtrlKeyPressed);
}

// Ctrl let go where the main window's keys do not go (an open menu, a field
// the user types into) is up all the same: >> winds by the plain step.
TEST(WindHeldKeys, CtrlLetGoInAMenuOrATypingFieldWindsByThePlainStep)
{
    for (const bool inMenu : {true, false}) {
        SCOPED_TRACE(inMenu ? "in a menu" : "in a typing field");
        HeldKeysProgram p;
        ASSERT_TRUE(p.open());
        ASSERT_TRUE(p.activate(p.form.get()));
        p.press(p.keys(), Qt::Key_Control, Qt::ControlModifier);
        ASSERT_TRUE(p.t().CtrlKeyPressed);
        if (inMenu) {
            QMenu menu(p.form.get());
            menu.addAction(QStringLiteral("x"));
            menu.popup(QPoint(10, 10));
            p.release(&menu, Qt::Key_Control);
            menu.hide();
        } else {
            auto* field = p.form->findChild<QLineEdit*>(QStringLiteral("E_LoopStart"));
            ASSERT_NE(field, nullptr);
            field->setFocus();
            p.release(field, Qt::Key_Control);
        }
        EXPECT_FALSE(p.t().CtrlKeyPressed);
        EXPECT_FALSE(p.form->Mixer->CtrlKeyPressed);
        QTest::mousePress(p.t().ForwButton, Qt::LeftButton);
        EXPECT_EQ(p.step(), 300);
        QTest::mouseRelease(p.t().ForwButton, Qt::LeftButton);
    }
}
