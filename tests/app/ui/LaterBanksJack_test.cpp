// A GM song played on a Korg Pa4X, whose lists hold no sound at bank 0/0:
// over a real JACK port every program change arrives with the General MIDI
// bank 121/0, the later ones as the first, so the keyboard plays the sounds
// the strip names. Playing and a seek write nothing: the save after them
// has the bytes of a save before. scripts/test starts the JACK server
// (dummy driver); without one the test is skipped.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/LaterBanksSong.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"

#include "support/JackMainWindow.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vlx;

TEST(LaterBanksJack, LaterProgramChangesPlayOnTheFirstOnesBankAndPlayingWritesNothing)
{
    VLX_REQUIRE_JACK();
    jacktest::JackMainWindow w;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(w, "vlxlaterbanks"));
    TMidiInput& synth = *w.synth;
    AppContext& ctx = *w.ctx;
    TMainForm& form = *w.form;
    ctx.MidiRouting[0].InstrumValue = 82;
    ctx.MidiRouting[0].Instrument = QStringLiteral("Korg Pa4X Musikant");
    const QString path = apptest::writeFile(w.dir.path() + "/three.mid", laterbanks::threeSoundsSong());
    ASSERT_TRUE(form.OpenChosenFile(path));
    form.MMF_SaveMidifileClick();
    const QByteArray beforePlaying = testutil::readFileBytes(path);
    EXPECT_EQ(laterbanks::bankMessages(beforePlaying, 3), laterbanks::threeSoundsOn121());

    // PLAY until the third sound's note: channel 4's bank selects and programs.
    TTransportControls& t = *form.Transport;
    synth.Drain();
    t.PlayButtonClick();
    ASSERT_EQ(t.player().State, stPlaying);
    std::vector<std::array<int, 3>> heard;
    bool lastNote = false;
    const bool reached = QTest::qWaitFor([&] {
        for (const TMyMidiEvent& e : synth.Drain()) {
            if (lastNote || e.MidiMessage < 0x80 || e.MidiMessage >= 0xF0 || (e.MidiMessage & 0x0F) != 3) continue;
            const int kind = e.MidiMessage & 0xF0;
            if (kind == 0xC0) heard.push_back({e.MidiMessage, e.Data1, 0});
            else if (kind == 0xB0 && (e.Data1 == 0 || e.Data1 == 32)) heard.push_back({e.MidiMessage, e.Data1, e.Data2});
            else if (kind == 0x90 && e.Data1 == 62 && e.Data2 > 0) lastNote = true;
        }
        return lastNote;
    }, 20000);
    t.StopButtonClick();
    ASSERT_TRUE(reached);
    const std::vector<std::array<int, 3>> want = {
        {0xB3, 0, 0x79}, {0xB3, 32, 0}, {0xC3, 0, 0},  {0xB3, 0, 0x79}, {0xB3, 32, 0},
        {0xC3, 5, 0},    {0xB3, 0, 0x79}, {0xB3, 32, 0}, {0xC3, 24, 0}};
    EXPECT_EQ(heard, want);

    // The strip stands on its last program change; a seek past the later
    // ones (stopped, by the position bar), then Save: nothing was written.
    ASSERT_EQ(ctx.song.MidiData[3].Patch, 24);
    t.TrackBarMouseDown(Qt::LeftButton);
    form.Sliders.TrackBar->setValue(5000);
    t.TrackBarMouseUp(Qt::LeftButton);
    form.MMF_SaveMidifileClick();
    EXPECT_EQ(testutil::readFileBytes(path), beforePlaying);
    w.form.reset();
}
