// A strip whose model changes while its song is open, to one whose lists
// hold no sound at bank 0/0: as at an open on that model, its later program
// changes get the bank its first one gets, so the save carries what the
// strip names. After a seek past them the strip stands on a later program
// change, and a model change writes nothing, as for the first one.
// Played or dragged past a later program change on such a model, the strip
// names and its sound browser opens on the sound the keyboard plays there.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/LaterBanksSong.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/TransportControls.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "app/ui/SecondOutputSteps.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace vlx;
using namespace laterbanks;

namespace {

// The program on two ports with several outputs in use: route 0 plays GM on
// "Synth A", route 1 the model `second` on "Synth B".
struct LaterBanksTwoOutputs {
    QTemporaryDir dir;
    playertest::Recorder rec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;

    explicit LaterBanksTwoOutputs(const QString& second, const QString& first = QStringLiteral("GM Soundset"))
    {
        const QString store = dir.path() + "/config/store.ini";
        {
            Settings s(store);
            s.WriteStrToUserRegistry("Lang", "en");
            s.WriteStrToUserRegistry("MidiInstrument00", first);
            s.WriteStrToUserRegistry("MidiOutput00", "Synth A");
            s.WriteStrToUserRegistry("MidiInstrument01", second);
            s.WriteStrToUserRegistry("MidiOutput01", "Synth B");
            s.WriteBoolToUserRegistry("MultiMidi", true);
        }
        ctx = std::make_unique<AppContext>(store);
        ctx->MidiPortsFactory = [this] {
            return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A", "Synth B"});
        };
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.ShowMessage = [](const QString&) {};
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->show();
        form->RunStartupWindows();
        QApplication::processEvents();  // the start-up windows' connections
    }
    ~LaterBanksTwoOutputs() { form.reset(); }

    // Strip 4 routed to route `r` through the mixer's routing menu.
    void routeStrip4(int r) { secondoutput::routeStrip4(*ctx, *form, r); }
    // The position bar dragged to `ms` while stopped.
    void seek(int ms)
    {
        TTransportControls& t = *form->Transport;
        t.TrackBarMouseDown(Qt::LeftButton);
        form->Sliders.TrackBar->setValue(ms);
        t.TrackBarMouseUp(Qt::LeftButton);
    }
    // Settings: route 1's model, OK.
    void setSecondModel(const QString& model) { secondoutput::chooseSecondModel(*ctx, *form, model); }
};

}  // namespace

TEST(LaterBanksModelChange, TheNewModelsBankGoesToTheLaterProgramChangesUnlessPlayedPast)
{
    const QString pa4x = QStringLiteral("Korg Pa4X Musikant");
    // GM at the open switched strip 4's first bank selects off and left the later 0/0.
    const QStringList onGm{"0 C3 00",       "1916 B3 00 00", "1918 B3 20 00", "1920 C3 05",
                           "3836 B3 00 00", "3838 B3 20 00", "3840 C3 18"};
    struct Case {
        const char* what;
        bool settings;  // the settings window changes route 1's model; else the mixer routes to it
        bool seekPast;
        QStringList saved;
    };
    const Case cases[] = {
        {"settings window", true, false, threeSoundsOn121()},
        {"settings window after a seek past them", true, true, onGm},
        {"mixer route", false, false, threeSoundsOn121()},
        {"mixer route after a seek past them", false, true, onGm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaterBanksTwoOutputs p(c.settings ? QStringLiteral("GM Soundset") : pa4x);
        const QString path = apptest::writeFile(p.dir.filePath("three.mid"), threeSoundsSong());
        ASSERT_TRUE(p.form->OpenChosenFile(path));
        ASSERT_EQ(p.ctx->MidiRouting.size(), 2u);
        if (c.settings) ASSERT_NO_FATAL_FAILURE(p.routeStrip4(1));
        if (c.seekPast) {
            p.seek(5000);
            ASSERT_NE(p.ctx->song.MidiData[3].PatchEvent, p.ctx->song.FirstPatches[3]);
        }
        if (c.settings) ASSERT_NO_FATAL_FAILURE(p.setSecondModel(pa4x));
        else ASSERT_NO_FATAL_FAILURE(p.routeStrip4(1));
        p.form->MMF_SaveMidifileClick();
        EXPECT_EQ(bankMessages(testutil::readFileBytes(path), 3), c.saved);
    }
}

// Routed away from such a model, the later program changes leave the bank its
// repair gave them where the new model does not list it: they get what an
// open on the new model gives them. Where it lists it, they keep it, as the
// first one does.
TEST(LaterBanksModelChange, RoutedAwayTheLaterProgramChangesLeaveTheFormerModelsBank)
{
    const QString pa4x = QStringLiteral("Korg Pa4X Musikant");
    // The bytes of an open on GM: the first bank selects switched off, the later 0/0.
    const QStringList onGm{"0 C3 00",       "1916 B3 00 00", "1918 B3 20 00", "1920 C3 05",
                           "3836 B3 00 00", "3838 B3 20 00", "3840 C3 18"};
    struct Case {
        const char* what;
        QString second;
        QStringList saved;  // empty: those of an open with route 0 on `second`
        QString then = {};  // then route 1's model in the settings window
    };
    const Case cases[] = {
        {"to GM", QStringLiteral("GM Soundset"), onGm},
        {"to the SC-88Pro", QStringLiteral("Roland SC-88Pro"), {}},
        // The Tyros 5 lists 121/0 too: the first program change keeps it, and so do the later ones.
        {"to the Tyros 5", QStringLiteral("Yamaha Tyros 5"),
         {"0 B3 00 79", "0 B3 20 00", "0 C3 00", "1916 B3 00 79", "1918 B3 20 00", "1920 C3 05",
          "3836 B3 00 79", "3838 B3 20 00", "3840 C3 18"}},
        // Kept on the Tyros 5, the Pa4X's bank is still its repair's on a
        // model after it that does not list it: 0/0, as the first one gets.
        {"to the Tyros 5, then the SC-88Pro", QStringLiteral("Yamaha Tyros 5"),
         {"0 B3 00 00", "0 B3 20 00", "0 C3 00", "1916 B3 00 00", "1918 B3 20 00", "1920 C3 05",
          "3836 B3 00 00", "3838 B3 20 00", "3840 C3 18"},
         QStringLiteral("Roland SC-88Pro")},
        {"to the Tyros 5, then GM", QStringLiteral("Yamaha Tyros 5"), onGm, QStringLiteral("GM Soundset")},
    };
    auto saved = [](LaterBanksTwoOutputs& p, bool route, const QString& then = {}) {
        const QString path = apptest::writeFile(p.dir.filePath("three.mid"), threeSoundsSong());
        EXPECT_TRUE(p.form->OpenChosenFile(path));
        if (route) p.routeStrip4(1);
        if (!then.isEmpty()) p.setSecondModel(then);
        p.form->MMF_SaveMidifileClick();
        return bankMessages(testutil::readFileBytes(path), 3);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList want = c.saved;
        if (want.isEmpty()) {
            LaterBanksTwoOutputs open(c.second, c.second);
            want = saved(open, false);
            ASSERT_FALSE(want.isEmpty());
        }
        LaterBanksTwoOutputs p(c.second, pa4x);
        EXPECT_EQ(saved(p, true, c.then), want);
    }
}

TEST(LaterBanksModelChange, PastALaterProgramChangeTheStripAndItsBrowserShowItsSound)
{
    struct Case {
        const char* what;
        bool play;  // PLAY until past the second program change; else drag the bar there, stopped
    };
    const Case cases[] = {{"played past", true}, {"the bar dragged past", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windowtest::Program p{"en"};
        p.ctx->MidiRouting[0].InstrumValue = 82;
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Korg Pa4X Musikant");
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.filePath("three.mid"), threeSoundsSong())));
        auto* sounds = static_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        TTransportControls& t = *p.form->Transport;
        const TMidiChannelData& d = p.ctx->song.MidiData[3];
        if (c.play) {
            TMidiPlayer& player = t.player();
            t.PlayButtonClick();
            ASSERT_EQ(player.State, stPlaying);
            // The clock put at 3 s, between the second program change and the third.
            player.StartTime = player.ElapsedMs() - 3000;
            ASSERT_TRUE(playertest::waitFor([&] { return d.Patch == 5; }, 20000));
            t.StopButtonClick();
            ASSERT_EQ(player.State, stStopped);
        } else {
            t.TrackBarMouseDown(Qt::LeftButton);
            p.form->Sliders.TrackBar->setValue(3000);
            t.TrackBarMouseUp(Qt::LeftButton);
        }
        ASSERT_EQ(d.Patch, 5);
        EXPECT_EQ(int(d.CtrlArray[0].CtrlValue), 121);
        EXPECT_EQ(int(d.CtrlArray[32].CtrlValue), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sounds->L_Patch[3]->text() == "Electric Piano 2"; }, 20000))
            << sounds->L_Patch[3]->text().toStdString();
        sounds->DisplayInstrumentPatches(3, true);
        auto* w = dynamic_cast<TGroupedBrowserForm*>(sounds->windowOf(82));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->LB_Categories->currentItem(), nullptr);
        EXPECT_EQ(w->LB_Categories->currentItem()->text(), "Piano");
        ASSERT_NE(w->LB_Sounds->currentItem(), nullptr);
        EXPECT_EQ(w->LB_Sounds->currentItem()->text(), "Electric Piano 2");
    }
}
