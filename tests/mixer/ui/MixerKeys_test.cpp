// The mixer's keys reach it wherever the focus is in the main window: with
// the key sent to any button, Left and Right step through the strips in use,
// Up and Down move the active strip's volume, Ctrl+Up scales all strips.
// A field the user types into keeps its arrow keys.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vlx;
using namespace apptest;
using namespace testutil;

namespace {

struct Window : windowtest::Program {
    // Channels 1, 3 and 4 in use, with volumes 100, 50 and 20.
    bool open()
    {
        QByteArray tracks;
        const int volumes[] = {100, 0, 50, 20};
        for (int ch : {0, 2, 3})
            tracks += chunk(ev(0, {0xC0 + ch, 0}) + ev(0, {0xB0 + ch, 7, volumes[ch]}) + ev(10, {0x90 + ch, 60, 90}) +
                            ev(240, {0x80 + ch, 60, 0}) + eot());
        const QString path = writeFile(dir.path() + "/song.mid", header(1, 4, 480) + chunk(eot()) + tracks);
        return form->OpenChosenFile(path);
    }
    int active() const { return ctx->mixer.ActiveMidiIndex; }
    int volume(int s) const { return form->Sliders.TB_Volume[size_t(s)]->Value(); }
};

// Every button of the main window: push buttons and the painted strip buttons.
QList<QWidget*> buttons(QWidget* top)
{
    QList<QWidget*> out;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (w->isVisibleTo(top) && (qobject_cast<QAbstractButton*>(w) || qobject_cast<TStripButton*>(w)))
            out << w;
    return out;
}

}  // namespace

TEST(MixerKeys, ArrowsReachTheMixerFromEveryButton)
{
    Window w;
    ASSERT_TRUE(w.open());
    const QList<QWidget*> all = buttons(w.form.get());
    ASSERT_GT(all.size(), 60);  // transport, tempo, transposition, the strips' LEDs, lyrics
    for (QWidget* b : all) {
        SCOPED_TRACE(b->objectName().toStdString());
        w.form->Mixer->SetMidiChannel(0);
        QTest::keyClick(b, Qt::Key_Right);
        EXPECT_EQ(w.active(), 2);  // over the empty strip 2
        QTest::keyClick(b, Qt::Key_Right);
        EXPECT_EQ(w.active(), 3);
        QTest::keyClick(b, Qt::Key_Left);
        EXPECT_EQ(w.active(), 2);
        const int v = w.volume(2);
        QTest::keyClick(b, Qt::Key_Up);
        EXPECT_EQ(w.volume(2), v + 1);
        QTest::keyClick(b, Qt::Key_Down);
        QTest::keyClick(b, Qt::Key_Down);
        EXPECT_EQ(w.volume(2), v - 1);
        QTest::keyClick(b, Qt::Key_Up);
        EXPECT_EQ(w.volume(2), v);
    }
}

TEST(MixerKeys, FocusedButtonCtrlScalingAndTheKeyFlags)
{
    Window w;
    ASSERT_TRUE(w.open());
    QApplication::setActiveWindow(w.form.get());
    QWidget* lyrics = w.form->findChild<QWidget*>("Btn_Lyrics");
    ASSERT_NE(lyrics, nullptr);
    lyrics->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == lyrics; }, 2000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(w.active(), 2);

    // Ctrl held: the loudest strip moves one step, the others keep their proportion.
    QTest::keyPress(lyrics, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(w.form->Transport->CtrlKeyPressed);  // the winding step reads it
    QTest::keyClick(lyrics, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(w.volume(0), 101);
    EXPECT_EQ(w.volume(2), 50);
    EXPECT_EQ(w.volume(3), 20);
    QTest::keyRelease(lyrics, Qt::Key_Control);
    EXPECT_FALSE(w.form->Transport->CtrlKeyPressed);
    QTest::keyPress(lyrics, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(w.form->Transport->ShiftKeyPressed);
    QTest::keyRelease(lyrics, Qt::Key_Shift);
    EXPECT_FALSE(w.form->Transport->ShiftKeyPressed);

    // Up at 127 changes nothing; Left on the first strip in use changes nothing.
    w.form->Mixer->SetMidiChannel(0);
    w.form->Sliders.TB_Volume[0]->setValue(127);
    QTest::keyClick(lyrics, Qt::Key_Up);
    EXPECT_EQ(w.volume(0), 127);
    QTest::keyClick(lyrics, Qt::Key_Left);
    EXPECT_EQ(w.active(), 0);
}

TEST(MixerKeys, TypingFieldsKeepTheirArrowsAndNoSongMeansNoChange)
{
    Window w;
    // Without a song the arrows change nothing.
    QTest::keyClick(w.form->Transport->PlayButton, Qt::Key_Right);
    EXPECT_EQ(w.active(), 0);
    ASSERT_TRUE(w.open());
    w.form->Transport->Btn_LoopClick();
    QLineEdit* start = w.form->Transport->E_LoopStart;
    QApplication::setActiveWindow(w.form.get());
    start->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == start; }, 2000));
    start->setText("12");
    start->setCursorPosition(2);
    QTest::keyClick(start, Qt::Key_Left);
    EXPECT_EQ(start->cursorPosition(), 1);
    EXPECT_EQ(w.active(), 0);
    const int v = w.volume(0);
    QTest::keyClick(start, Qt::Key_Down);
    EXPECT_EQ(w.volume(0), v);
}
