// A port and keyboard model chosen in the settings window in this run
// survive switching VST instruments on and off: the instrument becomes a
// further output, route 0 keeps the port and model, and the strips name that
// model's sounds; an OK while the instruments play stores the same.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/LaterBanksSong.h"
#include "app/ui/SecondOutputSteps.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "app/ui/VstSwitchPress.h"
#include "mixer/ui/MixerPanel.h"
#include "platform_audio/AudioTestUtil.h"
#include "playback/ui/VstiForm.h"
#include "sounds/ui/PatchesForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace vlx;

namespace vstkeepsroute {

const QString kPa4x = QStringLiteral("Korg Pa4X Musikant");
// Strip 4's first sound, program 0 without bank selects, as the Pa4X names
// it (General MIDI calls it "Piano 1").
const QString kPa4xPiano = QStringLiteral("Acoustic Grand Piano");

using vstswitch::pressVstSwitch;
using vstswitch::vstWindow;

// Settings › Show..., the model of the port's row chosen (empty: as it is), OK.
void settingsOk(windowtest::Program& p, const QString& port, const QString& model)
{
    p.form->MMS_ShowSettings->trigger();
    auto* f = qobject_cast<TOptionsForm*>(p.form->window("TOptionsForm"));
    ASSERT_NE(f, nullptr);
    if (!model.isEmpty()) {
        const int row = secondoutput::portRow(*f, port);
        ASSERT_GE(row, 0);
        windowtest::choose(f->gridModel(row), model);
    }
    f->Btn_OK->click();
    ASSERT_FALSE(f->isVisible()) << p.messages.join('|').toStdString();
    QApplication::processEvents();
}

// Route 0 on the chosen port with the Pa4X, the main window naming it, and
// strip 4 named by the Pa4X's list.
void expectPa4xMain(windowtest::Program& p, TPatchesForm& sounds)
{
    ASSERT_FALSE(p.ctx->MidiRouting.empty());
    EXPECT_EQ(p.ctx->MidiRouting[0].OutputName, "Synth A");
    EXPECT_EQ(p.ctx->MidiRouting[0].Instrument, kPa4x);
    EXPECT_EQ(p.ctx->MidiRouting[0].InstrumValue, 82);
    EXPECT_EQ(p.form->Mixer->L3_ActiveInstrument->text(), kPa4x);
    EXPECT_EQ(sounds.L_Patch[3]->text(), kPa4xPiano);
}

// Fresh settings (route 0 on "Synth A", General MIDI), the Pa4X chosen for
// the port, a song opened, then the instrument `path` (named `name` as an
// output) switched on and off again.
void runOnAndOff(const QString& path, const QString& name)
{
    windowtest::Program p;
    ASSERT_NO_FATAL_FAILURE(settingsOk(p, "Synth A", kPa4x));
    ASSERT_EQ(p.ctx->MidiRouting[0].Instrument, kPa4x);
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/three.mid", laterbanks::threeSoundsSong())));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->ensureWindow(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectPa4xMain(p, *sounds));
    p.messages.clear();

    // On: the instrument is a further output.
    ASSERT_NO_FATAL_FAILURE(pressVstSwitch(p, path));
    ASSERT_TRUE(vstWindow(p)->vstHost().VSTiLoaded) << p.messages.join('|').toStdString();
    ASSERT_EQ(p.ctx->MidiRouting.size(), 2u);
    EXPECT_EQ(p.ctx->MidiRouting[1].OutputName, name);
    EXPECT_TRUE(p.ctx->MidiRouting[1].VSTi);
    ASSERT_NO_FATAL_FAILURE(expectPa4xMain(p, *sounds));

    // An OK while they play stores the port and the model.
    ASSERT_NO_FATAL_FAILURE(settingsOk(p, QString(), QString()));
    Settings& s = p.ctx->settings;
    EXPECT_EQ(s.ReadStrFromUserRegistry("MidiOutput00", ""), "Synth A");
    EXPECT_EQ(s.ReadStrFromUserRegistry("MidiInstrument00", ""), kPa4x);
    ASSERT_NO_FATAL_FAILURE(expectPa4xMain(p, *sounds));

    // Off: the same main output, and the song stays open.
    QTest::mouseClick(vstWindow(p)->Btn_VSTiEnabled, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(vstWindow(p)->vstHost().VSTiLoaded);
    ASSERT_EQ(p.ctx->MidiRouting.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(expectPa4xMain(p, *sounds));
    EXPECT_TRUE(p.ctx->song.MidiFileLoaded);
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
    EXPECT_EQ(s.ReadStrFromUserRegistry("MidiOutput00", ""), "Synth A");
    EXPECT_EQ(s.ReadStrFromUserRegistry("MidiInstrument00", ""), kPa4x);
}

}  // namespace vstkeepsroute

TEST(VstKeepsChosenRoute, TheTestInstrument)
{
    vstkeepsroute::runOnAndOff(QCoreApplication::applicationDirPath() + "/velmora_test_nested_vst.so",
                               QStringLiteral("Nested loop (VSTi)"));
}

TEST(VstKeepsChosenRoute, Amsynth)
{
    VLX_REQUIRE_PLUGIN(audiotest::amsynthPath());
    // amsynth keeps its banks in the home folder and opens its toolkit when loaded.
    audiotest::TempHome home;
    audiotest::XDisplay display;
    ASSERT_TRUE(display.ok());
    vstkeepsroute::runOnAndOff(audiotest::amsynthPath(), QStringLiteral("amsynth (VSTi)"));
}
