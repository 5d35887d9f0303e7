// The virtual keyboard in the running program plays into a real JACK port:
// keys pressed and released through the window's own key handlers arrive as
// note on and note off with the chosen velocity on the strip's channel;
// the octave keys shift by 12; nothing leaves for notes past 0..127.
// scripts/test starts the JACK server (dummy driver); without one the test
// is skipped.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/ui/MixerPanel.h"
#include "platform/midi/MidiInput.h"

#include "support/JackMainWindow.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using namespace apptest;

namespace {

void key(QWidget* to, QEvent::Type type, int code, const QString& text)
{
    QKeyEvent e(type, code, Qt::NoModifier, text);
    QApplication::sendEvent(to, &e);
}

struct Note {
    int status, d1, d2;
    bool operator==(const Note&) const = default;
};

}  // namespace

TEST(VirtualKeysJack, KeysArriveOnTheStripsChannelWithTheChosenVelocity)
{
    VLX_REQUIRE_JACK();
    jacktest::JackMainWindow w;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(w, "vlxkeys"));
    TMidiInput& synth = *w.synth;
    AppContext& ctx = *w.ctx;
    QTemporaryDir& dir = w.dir;
    auto& form = w.form;
    const QString song = writeFile(dir.path() + "/song.mid", smallSong(60));
    ASSERT_TRUE(form->OpenChosenFile(song));
    auto* kb = qobject_cast<TVirtualKeysForm*>(form->window(QStringLiteral("TVirtualKeysForm")));
    ASSERT_NE(kb, nullptr);
    kb->E_Velocity->setValue(77);
    QTest::qWait(300);
    synth.Drain();  // what the load sent

    auto play = [&](int code, const char* text) {
        key(kb, QEvent::KeyPress, code, QString::fromUtf8(text));
        key(kb, QEvent::KeyRelease, code, QString::fromUtf8(text));
    };
    // Strip 1 (channel 1): C, then an octave up C; strip 10: the drums' D.
    play(Qt::Key_A, "a");
    key(kb, QEvent::KeyPress, Qt::Key_M, "m");
    play(Qt::Key_A, "a");
    form->Mixer->SetMidiChannel(9);
    play(Qt::Key_S, "s");
    // Three octaves down from 0 the lowest key is 24; the keyboard goes no lower.
    for (int i = 0; i < 4; ++i)
        key(kb, QEvent::KeyPress, Qt::Key_N, "n");
    play(Qt::Key_A, "a");
    // Past 127 nothing leaves: a note sent straight to the keyboard.
    EXPECT_FALSE(kb->Keys.NoteOn(130, 100));

    const std::vector<Note> expected = {
        {0x90, 60, 77}, {0x80, 60, 64},                                    // C on channel 1
        {0xB0, 120, 0}, {0xB0, 123, 0}, {0x90, 72, 77}, {0x80, 72, 64},    // M: silence, then C an octave up
        {0x99, 62, 77}, {0x89, 62, 64},                                    // the drum strip, octave back to 0
        {0xB9, 120, 0}, {0xB9, 123, 0}, {0xB9, 120, 0}, {0xB9, 123, 0},    // three octaves down
        {0xB9, 120, 0}, {0xB9, 123, 0},
        {0x99, 24, 77}, {0x89, 24, 64},
    };
    std::vector<Note> got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.size() < expected.size() && std::chrono::steady_clock::now() < until) {
        for (const TMyMidiEvent& e : synth.Drain())
            if (e.MidiMessage >= 0x80 && e.MidiMessage < 0xF0)
                got.push_back({e.MidiMessage, e.Data1, e.Data2});
        QTest::qWait(10);
    }
    QTest::qWait(200);  // nothing more arrives
    for (const TMyMidiEvent& e : synth.Drain())
        if (e.MidiMessage >= 0x80 && e.MidiMessage < 0xF0)
            got.push_back({e.MidiMessage, e.Data1, e.Data2});
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].status, expected[i].status) << i;
        EXPECT_EQ(got[i].d1, expected[i].d1) << i;
        EXPECT_EQ(got[i].d2, expected[i].d2) << i;
    }
    form.reset();
}
