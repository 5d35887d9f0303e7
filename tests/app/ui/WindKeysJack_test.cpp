// Wound by keys past a program change: over a real JACK port the next start
// sends the new place's program and volume before the channel's first note,
// as after the wind buttons. scripts/test starts the JACK server (dummy
// driver); without one the test is skipped.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerWidgets.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"

#include "support/JackMainWindow.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace vlx;

TEST(WindKeysJack, PageUpPastAProgramChangeSendsTheNewSoundAtTheNextStart)
{
    VLX_REQUIRE_JACK();
    jacktest::JackMainWindow jw;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(jw, "vlxwindkeys"));
    TMidiInput& synth = *jw.synth;
    TMainForm& form = *jw.form;
    ASSERT_TRUE(form.OpenChosenFile(apptest::writeFile(jw.dir.path() + "/later.mid", apptest::laterProgramSong())));
    TTransportControls& t = *form.Transport;
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : &form;

    // Stopped at the start, Page Up held for eight winding steps (to 2.4 s,
    // past the change at 2 s), then Enter.
    windowtest::sendKey(w, QEvent::KeyPress, Qt::Key_PageUp);
    ASSERT_TRUE(t.TransportTimer.isActive());
    for (int step = 0; step < 8; ++step) t.TransportTimerTimer();
    windowtest::sendKey(w, QEvent::KeyRelease, Qt::Key_PageUp);
    ASSERT_FALSE(t.TransportTimer.isActive());
    ASSERT_EQ(form.Sliders.TrackBar->Value(), 2400);
    // Stopped, winding sends nothing of channel 16: what it hears from here
    // on is the start's.
    windowtest::sendKey(w, QEvent::KeyPress, Qt::Key_Return);
    windowtest::sendKey(w, QEvent::KeyRelease, Qt::Key_Return);
    ASSERT_EQ(t.player().State, stPlaying);

    // Channel 16's program changes and volumes up to its first note.
    std::vector<std::array<int, 3>> heard;
    bool noteSeen = false;
    const bool heardTheNote = QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain()) {
            if (noteSeen || e.MidiMessage == 0 || e.MidiMessage >= 0xF0 || (e.MidiMessage & 0x0F) != 15) continue;
            const int kind = e.MidiMessage & 0xF0;
            if (kind == 0x90 && e.Data2 > 0) {
                noteSeen = true;
                heard.push_back({e.MidiMessage, e.Data1, e.Data2});
            } else if (kind == 0xC0) {
                heard.push_back({e.MidiMessage, e.Data1, 0});
            } else if (kind == 0xB0 && e.Data1 == 7) {
                heard.push_back({e.MidiMessage, e.Data1, e.Data2});
            }
        }
        return noteSeen;
    }, 15000);
    t.StopButtonClick();
    ASSERT_TRUE(heardTheNote);
    const std::vector<std::array<int, 3>> want = {{0xCF, 20, 0}, {0xBF, 7, 60}, {0x9F, 60, 90}};
    EXPECT_EQ(heard, want);
    jw.form.reset();
}
