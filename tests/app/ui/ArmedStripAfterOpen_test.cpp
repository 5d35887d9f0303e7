// A strip armed for recording when another song is opened: the new song's
// record lamps are dark, and no strip is armed either (the input closed, no
// channel the keys are forced onto), so the record button asks for a strip
// to be armed and starts nothing; the record switch arms again as before. An
// open that fails keeps the song and its armed strip, lamp and all.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/RecordInput.h"
#include "playback/ui/TransportControls.h"

#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include <string>

using namespace vlx;
using namespace testutil;

namespace armedafteropen {

// Channels 1 to 3, each with its program and a note.
QByteArray threeChannels(int firstProgram)
{
    QByteArray t;
    for (int c = 0; c < 3; ++c)
        t += ev(0, {0xC0 + c, firstProgram + c}) + ev(0, {0x90 + c, 60, 90}) + ev(480, {0x80 + c, 60, 0});
    return header(1, 2, 480) + chunk(eot()) + chunk(t + eot());
}

enum class How { Menu, Recent, Fails };

std::string howName(How h)
{
    switch (h) {
    case How::Menu: return "File > Open";
    case How::Recent: return "a recent file";
    case How::Fails: return "an open that fails";
    }
    return "";
}

}  // namespace armedafteropen

TEST(ArmedStripAfterOpen, TheOpenedSongComesWithNoStripArmed)
{
    using namespace armedafteropen;
    const QString please = QStringLiteral("Please activate the recording on the desired midi channel.");
    for (const How how : {How::Menu, How::Recent, How::Fails}) {
        SCOPED_TRACE(howName(how));
        windowtest::Program p;
        // An input chosen in the settings: the record switches arm (the
        // harness has no input port to open, which the arming tells).
        p.ctx->settings.MidiInputName = QStringLiteral("Keys in");
        TMainForm& f = *p.form;
        const QString first = apptest::writeFile(p.dir.filePath("first.mid"), threeChannels(0));
        const QString second = apptest::writeFile(p.dir.filePath("second.mid"), threeChannels(10));
        const QString broken = apptest::writeFile(p.dir.filePath("broken.mid"), QByteArray("MThd no song"));
        ASSERT_TRUE(f.OpenChosenFile(second));  // in the recent files
        ASSERT_TRUE(f.OpenChosenFile(first));
        TTransportControls& t = *f.Transport;
        TMixerPanel& m = *f.Mixer;
        constexpr int kArmed = 2;
        m.RecMouseDown(kArmed, Qt::LeftButton);
        ASSERT_EQ(m.Btn_Rec[kArmed]->State(), "LED red");
        ASSERT_EQ(t.Recording->Options.RecMidiIndex, kArmed);
        ASSERT_EQ(p.ctx->mixer.RecMidiIndex, kArmed);
        // MIDI arriving at the input lights the REC label.
        ASSERT_TRUE(t.Recording->OnInputActivity);
        t.Recording->OnInputActivity(true);
        auto* inputLamp = f.findChild<QTimer*>(QStringLiteral("MidiInMonitorTimer"));
        ASSERT_NE(inputLamp, nullptr);
        ASSERT_TRUE(inputLamp->isActive());

        switch (how) {
        case How::Menu:
            f.Prompts.ChooseOpenFile = [&second](const QString&, const QString&, const QString&) { return second; };
            f.MMF_OpenMidifileClick();
            break;
        case How::Recent: f.MMF_MidifileClick(1); break;  // the first song opened, second in the list
        case How::Fails: EXPECT_FALSE(f.OpenChosenFile(broken)); break;
        }
        p.messages.clear();

        if (how == How::Fails) {
            // The song stays, and its strip stays armed.
            EXPECT_EQ(p.ctx->song.MidiFileName, first);
            EXPECT_EQ(m.Btn_Rec[kArmed]->State(), "LED red");
            EXPECT_TRUE(p.ctx->song.MidiData[kArmed].Rec);
            EXPECT_EQ(t.Recording->Options.RecMidiIndex, kArmed);
            EXPECT_EQ(p.ctx->mixer.RecMidiIndex, kArmed);
            t.RecButtonMouseDown(Qt::LeftButton);
            EXPECT_FALSE(p.messages.contains(please));
            continue;
        }
        ASSERT_EQ(p.ctx->song.MidiFileName, second);
        for (int s = 0; s < 16; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(m.Btn_Rec[size_t(s)]->State(), "LED off");
            EXPECT_FALSE(p.ctx->song.MidiData[size_t(s)].Rec);
        }
        // No strip armed: the keys are forced onto no channel, the input is
        // closed (nothing comes back through the program, no Local Off at
        // PLAY), the REC label's lamp is out.
        EXPECT_EQ(t.Recording->Options.RecMidiIndex, -1);
        EXPECT_EQ(t.Recording->Options.RecMidiChannel, -1);
        EXPECT_EQ(p.ctx->mixer.RecMidiIndex, -1);
        EXPECT_EQ(p.ctx->mixer.RecMidiChannel, -1);
        EXPECT_FALSE(t.Recording->PortOpen());
        EXPECT_FALSE(t.Recording->CanRecord());
        EXPECT_FALSE(inputLamp->isActive());
        EXPECT_EQ(m.L_Rec->styleSheet(), QStringLiteral("color: #4C5761;"));
        // The record button starts no take on a strip shown unarmed.
        t.RecButtonMouseDown(Qt::LeftButton);
        EXPECT_EQ(p.messages, QStringList{please});
        EXPECT_FALSE(t.Recording->RecordingMidi());
        // The switch arms the strip again.
        m.RecMouseDown(kArmed, Qt::LeftButton);
        EXPECT_EQ(m.Btn_Rec[kArmed]->State(), "LED red");
        EXPECT_EQ(t.Recording->Options.RecMidiIndex, kArmed);
        EXPECT_EQ(p.ctx->mixer.RecMidiIndex, kArmed);
    }
}
