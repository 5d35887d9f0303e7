// A program change inserted through the sound window plays: over a real JACK
// port the bank selects and the program arrive, in that order, before the
// strip's first note. scripts/test starts the JACK server (dummy driver);
// without one the test is skipped.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "platform/midi/MidiInput.h"
#include "playback/ui/TransportControls.h"
#include "sounds/ui/PatchesForm.h"

#include "support/JackMainWindow.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/TestUtil.h"
#include "sounds/SoundsTestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

using namespace vlx;


TEST(InsertPatchJack, InsertedBankAndProgramArriveBeforeTheFirstNote)
{
    VLX_REQUIRE_JACK();
    jacktest::JackMainWindow w;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(w, "vlxpatch"));
    TMidiInput& synth = *w.synth;
    AppContext& ctx = *w.ctx;
    QTemporaryDir& dir = w.dir;
    auto& form = w.form;
    // A set with banks (the GM set's name lookup switches bank selects off again).
    ctx.MidiRouting[0].InstrumValue = 19;
    ctx.MidiRouting[0].Instrument = QStringLiteral("Yamaha XG Soundset");
    const QString path = apptest::writeFile(dir.path() + "/song.mid", soundtest::laterStripSong());
    ASSERT_TRUE(form->OpenChosenFile(path));
    auto* sounds = qobject_cast<TPatchesForm*>(form->ensureWindow(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    ASSERT_EQ(ctx.song.MidiData[2].PatchEvent, nullptr);
    sounds->InsertPatchMidiIndex = 2;
    sounds->PM_InsertPatchClick();
    ASSERT_NE(ctx.song.MidiData[2].PatchEvent, nullptr);
    QTest::qWait(200);
    synth.Drain();

    form->Transport->PlayButtonClick();
    std::vector<std::array<int, 3>> channel3;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool noteSeen = false;
    while (!noteSeen && std::chrono::steady_clock::now() < until) {
        for (const TMyMidiEvent& e : synth.Drain()) {
            if ((e.MidiMessage & 0x0F) != 2 || e.MidiMessage < 0x80 || e.MidiMessage >= 0xF0) continue;
            const int kind = e.MidiMessage & 0xF0;
            // Bank selects, program and the first note; the player's own controller resets are left out.
            if (kind == 0xC0 || kind == 0x90 || (kind == 0xB0 && (e.Data1 == 0 || e.Data1 == 32)))
                channel3.push_back({e.MidiMessage, e.Data1, kind == 0xC0 ? 0 : e.Data2});
            if (kind == 0x90 && e.Data2 > 0) noteSeen = true;
        }
        QTest::qWait(10);
    }
    form->Transport->StopButtonClick();
    ASSERT_TRUE(noteSeen);
    const std::vector<std::array<int, 3>> want = {{0xB2, 0, 0}, {0xB2, 32, 0}, {0xC2, 0, 0}, {0x92, 64, 90}};
    ASSERT_GE(channel3.size(), want.size());
    // What arrives last before the note is the inserted sound, in its order.
    const std::vector<std::array<int, 3>> tail(channel3.end() - 4, channel3.end());
    EXPECT_EQ(tail, want);
    form.reset();
}
