// The VST instruments window in the program: the "VSTi" label beside the
// strips and the Settings item open and close it, the label is red while the
// instruments play, and switching them off gives the routing back; the drum
// editors open centred on the main window.
#include "app/AppTestUtil.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "app/ui/VstSwitchPress.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "platform_audio/AudioTestUtil.h"
#include "playback/ui/VstiForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QComboBox>
#include <QTest>

using namespace vlx;
using namespace audiotest;

namespace {

using vstswitch::vstWindow;

// VST instruments on Kars without an audio device, as the window's switch
// does it; `whileLoading` runs as the engine starts.
void switchOnKars(windowtest::Program& p, const std::function<void()>& whileLoading = {})
{
    vstswitch::pressVstSwitch(p, karsPath(), whileLoading);
    ASSERT_TRUE(vstWindow(p)->vstHost().VSTiLoaded);
}

// How many pixels of the label's picture are clearly red.
int redPixels(QLabel* l)
{
    const QImage img = l->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    return n;
}

// How many pixels of the label's picture have the label's colour while the
// instruments are off (#4C5761).
int offColourPixels(QLabel* l)
{
    const QImage img = l->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += std::abs(c.red() - 0x4C) < 8 && std::abs(c.green() - 0x57) < 8 && std::abs(c.blue() - 0x61) < 8;
        }
    return n;
}

}  // namespace

// A computer without an audio output: the program's start says so once,
// with VST instruments off as they are on a first start.
TEST(VstWiring, AStartWithoutAnAudioOutputSaysSoOnce)
{
    const QByteArray old = qgetenv("VELMORA_AUDIO_OUTPUTS");
    qputenv("VELMORA_AUDIO_OUTPUTS", "");
    windowtest::Program p;
    qputenv("VELMORA_AUDIO_OUTPUTS", old);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.messages, QStringList{"There is no audio interface in your computer!\rTherefor no audio playback posible!"});
    EXPECT_FALSE(p.ctx->settings.VSTiEnabled);
}

TEST(VstWiring, LabelAndSettingsItemOpenAndCloseTheWindow)
{
    windowtest::Program p;
    auto* label = p.form->findChild<QLabel*>("L_VSTi");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "VSTi");
    TVSTiForm* w = vstWindow(p);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(label, Qt::RightButton);  // only the left button counts
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    p.form->MMS_ShowVSTSettings->trigger();
    EXPECT_TRUE(w->isVisible());
    p.form->MMS_ShowVSTSettings->trigger();
    EXPECT_FALSE(w->isVisible());
    // Closed by its own close box, the label opens it again at once.
    QTest::mouseClick(label, Qt::LeftButton);
    w->close();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
}

// Switching off writes the routes in use back without the instruments'
// latency; the main output changing under a loaded song asks for a reload.
TEST(VstWiring, LabelIsRedWhileInstrumentsPlayAndSwitchingOffGivesTheRoutesBack)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    windowtest::Program p;
    auto* label = p.form->findChild<QLabel*>("L_VSTi");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/A.mid", apptest::smallSong(60))));
    auto& stored = p.ctx->settings.MidiRouteLoad;
    stored[0].OutputName = "Kars (VSTi)";
    stored[0].Instrument = "GM Soundset";
    stored[1].OutputName = "Synth A";
    stored[1].Instrument = "Yamaha Tyros 5";
    stored[1].Delay = 55;
    EXPECT_EQ(redPixels(label), 0);
    EXPECT_GT(offColourPixels(label), 0);

    switchOnKars(p);
    ASSERT_GE(p.ctx->MidiRouting.size(), 2u);
    EXPECT_EQ(p.ctx->MidiRouting[0].OutputName, "Kars (VSTi)");
    EXPECT_GT(redPixels(label), 0);
    // The main window names the new main output and its model's controller 94.
    EXPECT_EQ(p.form->Mixer->L3_ActiveInstrument->text(), "Kars (VSTi)");
    EXPECT_EQ(p.form->Sliders.TB_Controller94->TagString(), "Delay");

    p.messages.clear();
    QTest::mouseClick(vstWindow(p)->Btn_VSTiEnabled, Qt::LeftButton);
    EXPECT_FALSE(vstWindow(p)->vstHost().VSTiLoaded);
    EXPECT_EQ(redPixels(label), 0);
    EXPECT_GT(offColourPixels(label), 0);
    EXPECT_EQ(stored[0].OutputName, "Kars (VSTi)");
    EXPECT_EQ(stored[0].Delay, 0);
    EXPECT_EQ(stored[1].Instrument, "Yamaha Tyros 5");
    EXPECT_EQ(stored[1].Delay, 0);
    ASSERT_FALSE(p.ctx->MidiRouting.empty());
    EXPECT_EQ(p.ctx->MidiRouting[0].OutputName, "Synth A");
    EXPECT_EQ(p.form->Mixer->L3_ActiveInstrument->text(), "Yamaha Tyros 5");
    EXPECT_EQ(p.form->Sliders.TB_Controller94->TagString(), "Variation");
    EXPECT_EQ(p.messages, QStringList{"You changed the setting of the main instrument.\rPlease reload the midi file!"});
}

TEST(VstWiring, DrumEditorsOpenCentredOnTheMainWindow)
{
    windowtest::Program p;
    for (const char* name : {"TDrumsMainForm", "TDrumsSecForm", "TDrumsThirdForm"}) {
        QWidget* w = p.form->ensureWindow(name);
        ASSERT_NE(w, nullptr) << name;
        const QPoint centre = p.form->frameGeometry().center(), own = w->geometry().center();
        EXPECT_LE((own - centre).manhattanLength(), 2) << name;
    }
}

// The main output changed in the settings between a port and a VST
// instrument: the routing labels, the export menus and the settings' own
// output list follow at once, without reopening the song.
TEST(VstWiring, MainOutputChangedInTheSettingsIsAppliedAtOnce)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    windowtest::Program p;
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/A.mid", apptest::smallSong(60))));
    p.ctx->settings.MidiRouteLoad[0].OutputName = "Synth A";
    p.ctx->settings.MidiRouteLoad[0].Instrument = "GM Soundset";
    switchOnKars(p);
    ASSERT_EQ(p.ctx->MidiRouting[0].OutputName, "Synth A");
    auto* routing = p.form->findChild<QLabel*>("L_MidiRouting");
    auto* active = p.form->findChild<QLabel*>("L3_ActiveInstrument");
    ASSERT_NE(routing, nullptr);
    ASSERT_NE(active, nullptr);
    const QString kars = QStringLiteral("Kars (VSTi)");
    const struct {
        QString port, label;
        bool exportOffered;
    } steps[] = {{kars, kars, true}, {"Synth A", "GM Soundset", false}, {kars, kars, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.port.toStdString());
        p.form->MMS_ShowSettings->trigger();
        auto* f = qobject_cast<TOptionsForm*>(p.form->window("TOptionsForm"));
        ASSERT_NE(f, nullptr);
        int row = -1;
        for (int r = 0; r < f->ASG_MidiOutputs->rowCount(); ++r)
            if (f->ASG_MidiOutputs->item(r, 2)->text() == step.port) row = r;
        ASSERT_GE(row, 0);
        qobject_cast<QRadioButton*>(f->gridDefault(row))->click();
        p.messages.clear();
        f->Btn_OK->click();
        ASSERT_FALSE(f->isVisible()) << p.messages.join('|').toStdString();
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
        EXPECT_EQ(p.ctx->MidiRouting[0].OutputName, step.port);
        EXPECT_EQ(routing->text(), step.label);
        EXPECT_EQ(active->text(), step.label);
        EXPECT_EQ(p.form->MMF_WavExport->menuAction()->isEnabled(), step.exportOffered);
        EXPECT_EQ(p.form->MMF_MP3Export->menuAction()->isEnabled(), step.exportOffered);
        if (&step == &steps[0]) EXPECT_TRUE(p.form->grab().save(windowtest::artifact("main_output_on_instrument")));
        // Opened again, the settings name the main output the routes use.
        p.form->MMS_ShowSettings->trigger();
        EXPECT_EQ(f->CB_MidiOutput->currentText(), step.port);
        f->Btn_CancelClick();
    }
}

// The instruments' audio output lost with its server, then the instruments
// switched off instead: the next Settings › OK starts no audio device for
// them and says nothing of it.
TEST(VstWiring, InstrumentsSwitchedOffAfterAnAudioLossStayOff)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    windowtest::Program p;
    p.ctx->settings.MidiRouteLoad[0].OutputName = "Synth A";
    p.ctx->settings.MidiRouteLoad[0].Instrument = "GM Soundset";
    switchOnKars(p);
    TVSTiForm* w = vstWindow(p);
    w->NoteAudioLost();
    p.form->ConnectionsToRestore = true;
    QTest::mouseClick(w->Btn_VSTiEnabled, Qt::LeftButton);
    ASSERT_FALSE(w->vstHost().VSTiLoaded);

    p.messages.clear();
    p.form->MMS_ShowSettings->trigger();
    auto* f = qobject_cast<TOptionsForm*>(p.form->window("TOptionsForm"));
    ASSERT_NE(f, nullptr);
    f->Btn_OK->click();
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
    EXPECT_FALSE(w->vstHost().engine.AudioPlaying);
}

// While the plug-ins load, the main window shows its progress bar and the
// notice "VST Instrumente werden geladen"; both go when loading ends.
TEST(VstWiring, LoadingShowsTheProgressBarAndTheNotice)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    windowtest::Program p;
    TVSTiForm* w = vstWindow(p);
    ASSERT_NE(w, nullptr);
    auto* notice = p.form->findChild<QLabel*>("L_VSTiLoading");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "VST Instrumente werden geladen");
    EXPECT_FALSE(notice->isVisibleTo(p.form.get()));
    bool shownWhileLoading = false;
    int maximum = -1;
    switchOnKars(p, [&] {
        shownWhileLoading = notice->isVisibleTo(p.form.get()) && p.form->ProgressBar->isVisibleTo(p.form.get());
        maximum = p.form->ProgressBar->maximum();
    });
    ASSERT_TRUE(w->vstHost().VSTiLoaded);
    EXPECT_TRUE(shownWhileLoading);
    EXPECT_EQ(maximum, 2);  // 1 + the one plug-in file
    EXPECT_FALSE(notice->isVisibleTo(p.form.get()));
    EXPECT_FALSE(p.form->ProgressBar->isVisibleTo(p.form.get()));
}
