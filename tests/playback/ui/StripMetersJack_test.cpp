// The strips' level meters while a corpus song plays through a real JACK
// port: the meters of strips whose notes have sounded rise, those of strips
// without a note stay at zero, and STOP sets them all to zero. scripts/test
// starts the JACK server (dummy driver); without one the test is skipped.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "platform/midi/MidiInput.h"
#include "playback/ui/TransportControls.h"

#include "support/JackMainWindow.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <limits>

using namespace vlx;
using namespace apptest;

TEST(StripMetersJack, RiseOnStripsWithNotesAndStayAtZeroOnSilentOnes)
{
    VLX_REQUIRE_JACK();
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    jacktest::JackMainWindow w;
    ASSERT_NO_FATAL_FAILURE(jacktest::OpenJackMainWindow(w, "vlxmeter"));
    TMidiInput& synth = *w.synth;
    AppContext& ctx = *w.ctx;
    auto& form = w.form;
    ASSERT_TRUE(form->OpenChosenFile(songs.first()));

    // When each strip's first note sounds.
    std::array<int32_t, 16> firstNote;
    firstNote.fill(std::numeric_limits<int32_t>::max());
    for (const TMyTrack& t : ctx.song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->isChannelMessage() && e->kind() == 0x90 && e->Value[1] > 0)
                firstNote[size_t(e->channel())] = std::min(firstNote[size_t(e->channel())], e->TimePosition);

    TTransportControls& transport = *form->Transport;
    TMixerPanel& mixer = *form->Mixer;
    transport.PlayButtonClick();
    ASSERT_EQ(transport.player().State, stPlaying);
    std::array<int, 16> highest{};
    const int32_t played = 4000;
    while (transport.player().TimePosition < played && transport.player().State == stPlaying) {
        QTest::qWait(20);
        for (int s = 0; s < 16; ++s)
            highest[size_t(s)] = std::max(highest[size_t(s)], mixer.Vol1Gauge[size_t(s)]->Value());
    }
    const int32_t reached = transport.player().TimePosition;
    transport.StopButtonClick();

    int sounding = 0, silent = 0;
    for (int s = 0; s < 16; ++s) {
        SCOPED_TRACE("strip " + std::to_string(s + 1));
        if (firstNote[size_t(s)] == std::numeric_limits<int32_t>::max()) {
            EXPECT_EQ(highest[size_t(s)], 0);  // no note in the whole song
            ++silent;
        } else if (firstNote[size_t(s)] + 300 < reached) {
            EXPECT_GT(highest[size_t(s)], 0);
            ++sounding;
        }
        EXPECT_EQ(mixer.Vol1Gauge[size_t(s)]->Value(), 0);  // STOP sets every meter to zero
    }
    EXPECT_GT(sounding, 1);
    EXPECT_GT(silent, 0);

    // The notes went out through the port.
    int noteOns = 0;
    for (const TMyMidiEvent& e : synth.Drain())
        noteOns += (e.MidiMessage & 0xF0) == 0x90 && e.Data2 > 0;
    EXPECT_GT(noteOns, 0);
    form.reset();
}
