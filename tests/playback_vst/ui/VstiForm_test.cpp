// The VST instruments window with real plug-ins: rows off and on, settings
// written by the row buttons, editor windows, bypass and latency buttons,
// the set links, and screenshots.
#include "support/Artifacts.h"
#include "support/SmftoolRun.h"
#include "platform_audio/AudioTestUtil.h"

#include "app/AppContext.h"
#include "app/ui/PlaybackWiring.h"
#include "playback/ui/VstEditorForm.h"
#include "playback/ui/VstiForm.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace vlx;
using namespace audiotest;

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    VstHost host;
    std::unique_ptr<TVSTiForm> form;
    QStringList shown;

    // Kars in instrument row 1 (and row 2 with `secondKars`), MaFreeverb in effect row 1.
    explicit Fixture(bool secondKars = false, QWidget* mainWindow = nullptr,
                     const std::function<void(Settings&)>& stored = {})
    {
        ctx = std::make_unique<AppContext>(dir.path() + "/store.ini");
        ctx->settings.GermanLanguage = false;
        ctx->settings.WriteStrToUserRegistry("x64_VSTi1FileName", karsPath());
        if (secondKars) ctx->settings.WriteStrToUserRegistry("x64_VSTi2FileName", karsPath());
        ctx->settings.WriteStrToUserRegistry("x64_VST1FileName", freeverbPath());
        if (stored) stored(ctx->settings);
        form = std::make_unique<TVSTiForm>(VstiWindowContextOf(*ctx), host, mainWindow);
        form->ShowMessage = [this](const QString& m) { shown << m; };
    }
    void switchOnOffline()
    {
        VstHost::LoadReport r;
        ASSERT_TRUE(host.SwitchOnOffline(false, &r));
        form->ShowLoaded(r);
    }
};

using testutil::artifactsDir;

}  // namespace

TEST(VstiForm, OffRowsChooseAndRemoveFilesIntoTheSettings)
{
    Fixture f;
    EXPECT_FALSE(f.form->Btn_VSTiEnabled->isChecked());
    EXPECT_EQ(f.form->E_VSTiFileName[0]->text(), karsPath());
    EXPECT_EQ(f.form->Btn_VSTiLatency[0]->text(), "....");
    EXPECT_EQ(f.form->Btn_VSTiLatency[0]->toolTip(), "Search for VSTi / Remove VSTi");
    EXPECT_FALSE(f.form->L_SaveVSTiSet->isEnabled());

    f.form->ChoosePluginFile = [](const QString&) { return QStringLiteral("/x/y.so"); };
    f.form->LatencyButton(3, false);
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTi3FileName", "?"), "/x/y.so");
    EXPECT_EQ(f.form->E_VSTiFileName[2]->text(), "/x/y.so");
    f.form->BypassButton(2, false);  // the effect rows choose their files the same way
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VST2FileName", "?"), "/x/y.so");
    EXPECT_EQ(f.form->E_VSTFileName[1]->text(), "/x/y.so");
    f.form->LatencyButton(3, true);
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTi3FileName", "?"), "");
    EXPECT_EQ(f.host.VSTiFileName[2], "");
}

TEST(VstiForm, OnRowsShowPluginsEditorsBypassAndLatency)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    TVSTiForm& w = *f.form;
    EXPECT_EQ(w.L_VSTiFileName[0]->text(), "Kars (VSTi)");
    EXPECT_EQ(w.L_VSTiFileName[1]->text(), "2.");
    EXPECT_EQ(w.L_VSTFileName[0]->text(), "MaFreeverb");
    EXPECT_EQ(w.Btn_VSTiLatency[0]->text(), "L");
    EXPECT_TRUE(w.L_SaveVSTiSet->isEnabled());
    ASSERT_TRUE(w.VSTiEditor[0]);
    ASSERT_TRUE(w.VSTEditor[0]);
    EXPECT_FALSE(w.VSTiEditor[0]->isVisible());

    // The editor button shows and hides the editor window.
    w.ToggleEditor(1);
    EXPECT_TRUE(w.VSTiEditor[0]->isVisible());
    EXPECT_TRUE(f.host.table.VSTiArray[0].Editor.Visible);
    // Kars has no editor of its own: its parameters, and moving one sets it.
    auto sliders = w.VSTiEditor[0]->findChildren<QSlider*>();
    ASSERT_EQ(int(sliders.size()), f.host.instrument(0)->paramCount());
    sliders.back()->setValue(250);  // its last one (volume) takes any value
    EXPECT_NEAR(f.host.instrument(0)->param(int(sliders.size()) - 1), 0.25f, 1e-3);

    // Bypass of effect row 1, twice.
    w.BypassButton(1, false);
    EXPECT_TRUE(f.host.table.VSTArray[0].Bypassed);
    EXPECT_TRUE(f.host.effect(0)->bypassed());
    EXPECT_TRUE(w.Btn_VSTBypass[0]->isChecked());
    w.BypassButton(1, true);  // the right button does nothing while on
    EXPECT_TRUE(f.host.table.VSTArray[0].Bypassed);
    w.BypassButton(1, false);
    EXPECT_FALSE(f.host.table.VSTArray[0].Bypassed);

    // Latency of row 1: the slider beside it, range by the engine's latency.
    w.show();
    w.LatencyButton(1, false);
    EXPECT_TRUE(w.TB_Latency->isVisible());
    EXPECT_EQ(w.TB_Latency->minimum(), 0);
    EXPECT_EQ(w.TB_Latency->maximum(), 127);
    w.LatencyButton(2, false);  // no instrument from file 2: nothing
    EXPECT_FALSE(w.Btn_VSTiLatency[1]->isChecked());

    w.VSTiEditor[0]->move(w.x() + w.width() + 10, w.y());
    EXPECT_TRUE(w.grab().save(artifactsDir() + "/vsti_window_kars.png"));
    EXPECT_TRUE(w.VSTiEditor[0]->grab().save(artifactsDir() + "/vsti_editor_kars.png"));
    w.ToggleEditor(11);
    EXPECT_TRUE(w.VSTEditor[0]->grab().save(artifactsDir() + "/vst_editor_mafreeverb.png"));
}

TEST(VstiForm, SaveLinkWritesThePairAndLoadLinkReadsIt)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    const QString chosen = f.dir.path() + "/myset";  // typed without the ending
    QString proposed = "?";
    f.form->ChooseSetToSave = [&](const QString&, const QString& p) {
        proposed = p;
        return chosen;
    };
    f.host.effect(0)->setParam(1, 0.125f);
    f.form->L_SaveVSTiSetClick();
    EXPECT_EQ(proposed, "") << "no song: no proposal";
    // The name is taken as typed, the effect file is that name without its
    // last character; no ending is added to either.
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_TRUE(QFileInfo::exists(f.dir.path() + "/myse"));
    EXPECT_FALSE(QFileInfo::exists(chosen + ".osvsti"));
    EXPECT_FALSE(QFileInfo::exists(chosen + ".osvst"));
    // Kars keeps no state chunk: one message naming it.
    ASSERT_EQ(f.shown.size(), 1);
    EXPECT_TRUE(f.shown[0].contains("Kars (VSTi)"));

    f.host.effect(0)->setParam(1, 0.9f);
    f.form->ChooseSetToOpen = [&](const QString&) { return chosen; };
    f.form->L_LoadVSTiSetClick();
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.125f);
    EXPECT_EQ(f.form->settings.VSTiSourcePath, f.dir.path() + "/");
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTiSourcePath", "?"), f.dir.path() + "/");
}

// A set loaded from a folder whose name holds capitals: the next load and
// save dialogs start in that folder, and the store holds it as written. A
// lower-case value an earlier build stored still starts them there.
TEST(VstiForm, TheSetFolderIsRememberedAsWritten)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    QTemporaryDir sets;
    ASSERT_TRUE(sets.isValid());
    const QString folder = sets.path() + "/Music/VstSets/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* what;
        QString stored;  // empty: none
    } cases[] = {
        {"nothing stored", ""},
        {"an earlier build's lower-case value", folder.toLower()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(false, nullptr, [&](Settings& s) {
            if (!c.stored.isEmpty()) s.WriteStrToUserRegistry("x64_VSTiSourcePath", c.stored);
        });
        f.switchOnOffline();
        QString saveStart = "?", openStart = "?";
        f.form->ChooseSetToSave = [&](const QString& start, const QString&) {
            saveStart = start;
            return folder + "Live.osvsti";
        };
        f.form->ChooseSetToOpen = [&](const QString& start) {
            openStart = start;
            return folder + "Live.osvsti";
        };
        f.form->L_SaveVSTiSetClick();
        EXPECT_EQ(saveStart, c.stored.isEmpty() ? QString() : folder);
        EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTiSourcePath", "?"),
                  c.stored.isEmpty() ? QString("?") : c.stored)
            << "the save remembers no folder";
        f.form->L_LoadVSTiSetClick();
        EXPECT_EQ(openStart, c.stored.isEmpty() ? QString() : folder);
        EXPECT_EQ(f.form->settings.VSTiSourcePath, folder);
        EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTiSourcePath", "?"), folder);
        QFile store(f.dir.path() + "/store.ini");
        ASSERT_TRUE(store.open(QIODevice::ReadOnly));
        EXPECT_TRUE(store.readAll().contains("x64_VSTiSourcePath=sz:" + folder.toUtf8() + "\n"));
        // The next dialogs start in the folder as written.
        f.form->L_SaveVSTiSetClick();
        EXPECT_EQ(saveStart, folder);
        f.form->L_LoadVSTiSetClick();
        EXPECT_EQ(openStart, folder);
    }
}

TEST(VstiForm, SavingOverAnExistingPairReplacesItWithoutAsking)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    f.ctx->song.MidiFileName = f.dir.path() + "/ab.c";  // a name shorter than ".mid" gives no cut-off proposal
    const QString setFile = f.dir.path() + "/set.osvsti";
    const QString effectFile = f.dir.path() + "/set.osvst";
    for (const QString& name : {setFile, effectFile}) {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString proposed;
    f.form->ChooseSetToSave = [&](const QString&, const QString& p) {
        proposed = p;
        return setFile;
    };
    // Any question that opens is answered No and noted.
    bool asked = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            asked = true;
            w->close();
        }
    });
    closer.start();
    f.form->L_SaveVSTiSetClick();
    closer.stop();
    EXPECT_EQ(proposed, "ab.osvsti");
    EXPECT_FALSE(asked);
    for (const QString& name : {setFile, effectFile}) {
        QFile now(name);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_NE(now.readAll(), "old") << qPrintable(name);
    }
}

// A set saved under a name without the ending has its effect file under that
// name minus the last character; the load link finds it there.
TEST(VstiForm, LoadLinkFindsTheEffectFileOfASetNamedWithoutTheEnding)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    f.host.effect(0)->setParam(1, 0.125f);
    f.form->ChooseSetToSave = [&](const QString&, const QString&) { return f.dir.path() + "/x.osvsti"; };
    f.form->L_SaveVSTiSetClick();
    ASSERT_TRUE(QFile::rename(f.dir.path() + "/x.osvsti", f.dir.path() + "/myset"));
    ASSERT_TRUE(QFile::rename(f.dir.path() + "/x.osvst", f.dir.path() + "/myse"));
    f.host.effect(0)->setParam(1, 0.9f);
    f.form->ChooseSetToOpen = [&](const QString&) { return f.dir.path() + "/myset"; };
    f.form->L_LoadVSTiSetClick();
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.125f);
}

TEST(VstiForm, SetTravelsWithTheBackupAndIsReadBesideASong)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    const QString backup = f.dir.path() + "/Polka_20261217_020000.mid";
    f.form->settings.AutoSaveVSTiSet = false;
    EXPECT_TRUE(f.form->SaveSetWithBackup(backup).isEmpty());
    EXPECT_TRUE(QDir(f.dir.path()).entryList({"*.osvst*"}, QDir::Files).isEmpty());

    // The backup's whole name, ".mid" included, with the set endings after it.
    f.form->settings.AutoSaveVSTiSet = true;
    f.host.effect(0)->setParam(1, 0.125f);
    f.form->SaveSetWithBackup(backup);
    EXPECT_EQ(QDir(f.dir.path()).entryList({"*.osvst*"}, QDir::Files, QDir::Name),
              (QStringList{"Polka_20261217_020000.mid.osvst", "Polka_20261217_020000.mid.osvsti"}));

    // Opening the backup does not find that pair.
    f.host.effect(0)->setParam(1, 0.9f);
    EXPECT_TRUE(f.form->LoadSetBesideSong(backup).isEmpty());
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.9f);

    // A pair named after a song is read when that song opens.
    ASSERT_TRUE(QFile::copy(backup + ".osvsti", f.dir.path() + "/Polka.osvsti"));
    ASSERT_TRUE(QFile::copy(backup + ".osvst", f.dir.path() + "/Polka.osvst"));
    f.form->LoadSetBesideSong(f.dir.path() + "/Polka.mid");
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.125f);
    // A song without a set beside it changes nothing.
    f.host.effect(0)->setParam(1, 0.7f);
    EXPECT_TRUE(f.form->LoadSetBesideSong(f.dir.path() + "/other.mid").isEmpty());
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.7f);
    // The effects' states beside a song load also without the instruments' file.
    ASSERT_TRUE(QFile::copy(backup + ".osvst", f.dir.path() + "/Waltz.osvst"));
    EXPECT_TRUE(f.form->LoadSetBesideSong(f.dir.path() + "/Waltz.mid").isEmpty());
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.125f);
}

// Opening a song reads each file of the pair that lies beside it: the
// effect settings also without an instrument set.
TEST(VstiForm, EffectSettingsBesideASongAreReadWithoutTheInstrumentSet)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    ASSERT_TRUE(testutil::writeFileBytes(f.dir.path() + "/Polka.osvst",
                                         "osVST_format_1.0\r\n-\r\n"
                                         "1145923190\r\nOff\r\n0\r\n0\r\n0\r\n0\r\nno\r\n0.25/0.125\r\n0\r\nMaFreeverb\r\n"));
    // An instrument set that is there but cannot be read (a folder of its
    // name) ends the reading before the effect settings, and the user is
    // told which file could not be read.
    ASSERT_TRUE(QDir(f.dir.path()).mkdir("Polka.osvsti"));
    const float before = f.host.effect(0)->param(1);
    QStringList said = f.form->LoadSetBesideSong(f.dir.path() + "/Polka.mid");
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(f.dir.path() + "/Polka.osvsti: ")) << said[0].toStdString();
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), before);
    EXPECT_FALSE(f.host.table.VSTArray[0].Bypassed);
    ASSERT_TRUE(QDir(f.dir.path()).rmdir("Polka.osvsti"));
    // Effect settings that are there but cannot be read are named too.
    ASSERT_TRUE(QDir(f.dir.path()).mkdir("Mazurka.osvst"));
    said = f.form->LoadSetBesideSong(f.dir.path() + "/Mazurka.mid");
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(f.dir.path() + "/Mazurka.osvst: ")) << said[0].toStdString();
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), before);

    EXPECT_TRUE(f.form->LoadSetBesideSong(f.dir.path() + "/Polka.mid").isEmpty());
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.125f);
    EXPECT_TRUE(f.host.table.VSTArray[0].Bypassed);
}

// The bypass and latency buttons act when pressed and keep the state they
// show when the mouse is released.
TEST(VstiForm, BypassAndLatencyButtonsShowTheirStateAfterARealClick)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f(true);
    f.switchOnOffline();
    TVSTiForm& w = *f.form;
    w.show();
    QPushButton* bypass = w.Btn_VSTBypass[0];
    for (bool expected : {true, false}) {
        QTest::mouseClick(bypass, Qt::LeftButton);
        EXPECT_EQ(f.host.table.VSTArray[0].Bypassed, expected);
        EXPECT_EQ(f.host.effect(0)->bypassed(), expected);
        EXPECT_EQ(bypass->isChecked(), expected);
    }

    // Row 1's slider, then row 2's (row 1's button is released), then none.
    QTest::mouseClick(w.Btn_VSTiLatency[0], Qt::LeftButton);
    EXPECT_TRUE(w.Btn_VSTiLatency[0]->isChecked());
    EXPECT_TRUE(w.TB_Latency->isVisible());
    const int row1 = w.TB_Latency->y();
    QTest::mouseClick(w.Btn_VSTiLatency[1], Qt::LeftButton);
    EXPECT_FALSE(w.Btn_VSTiLatency[0]->isChecked());
    EXPECT_TRUE(w.Btn_VSTiLatency[1]->isChecked());
    EXPECT_TRUE(w.TB_Latency->isVisible());
    EXPECT_EQ(w.TB_Latency->y(), row1 + 30);
    QTest::mouseClick(w.Btn_VSTiLatency[1], Qt::LeftButton);
    EXPECT_FALSE(w.Btn_VSTiLatency[1]->isChecked());
    EXPECT_FALSE(w.TB_Latency->isVisible());
}

// One wheel step moves the latency by one millisecond, a turn away from the
// user lowering it, within the slider's range, and only while a song is loaded.
TEST(VstiForm, LatencyWheelStepsByOneWhileASongIsLoaded)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    TVSTiForm& w = *f.form;
    w.show();
    QTest::mouseClick(w.Btn_VSTiLatency[0], Qt::LeftButton);
    ASSERT_TRUE(w.TB_Latency->isVisible());
    ASSERT_EQ(w.TB_Latency->minimum(), 0);
    ASSERT_EQ(w.TB_Latency->maximum(), 127);
    auto wheel = [&](int delta) {
        const QPointF at(5, 5);
        QWheelEvent e(at, w.TB_Latency->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.TB_Latency, &e);
        return w.TB_Latency->value();
    };
    struct Case {
        bool loaded;
        int from, delta, to;
    };
    const Case cases[] = {
        {false, 50, 120, 50}, {false, 50, -120, 50},                     // no song: nothing
        {true, 50, 120, 49},  {true, 50, 360, 49},   {true, 50, -120, 51}, // one step whatever the size
        {true, 0, 120, 0},    {true, 127, -120, 127},                      // the range holds
    };
    for (const Case& c : cases) {
        f.ctx->song.MidiFileLoaded = c.loaded;
        w.TB_Latency->setValue(c.from);
        EXPECT_EQ(wheel(c.delta), c.to) << c.loaded << ' ' << c.from << ' ' << c.delta;
        EXPECT_EQ(w.L_Latency->text(), QString::number(c.to));
    }
}

// The latency slider sets its route's delay and that of the tracks whose
// strips play through the route; a track without channel events (the
// conductor track) and the tracks of other routes keep theirs. The strips'
// routes lie on a block of their own, so that a look before it is seen.
TEST(VstiForm, LatencySliderSetsTheDelayOfItsRoutesTracksOnly)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    Fixture f;
    auto routes = std::make_unique<std::array<uint8_t, 16>>();
    (*routes)[0] = 0;
    (*routes)[1] = 1;
    const VstiWindowContext base = VstiWindowContextOf(*f.ctx);
    const PlaybackContext& p = base.playback;
    f.form.reset();
    f.form = std::make_unique<TVSTiForm>(
        VstiWindowContext{PlaybackContext{p.doc, p.song, p.MidiRouting, *routes, p.Player, p.LastLoad, p.SongLength,
                                          p.ActiveMidiIndex, p.GermanLanguage},
                          base.routes, base.VSTiEnabled, base.io},
        f.host);
    f.switchOnOffline();
    f.ctx->MidiRouting.resize(2);
    f.host.table.VSTiArray[0].MidiRoutingIdx = 0;  // Kars plays route 0
    Song& song = f.ctx->song;
    song.MidiFileLoaded = true;
    struct Row {
        int8_t channel;  // the track's TrkMidiIndex
        int32_t after;   // its TrkDelay once the slider is at 90
    };
    const Row rows[] = {{-1, 7}, {0, 90}, {1, 7}, {16, 7}, {0, 90}};
    song.MidiTrack.resize(std::size(rows));
    for (size_t t = 0; t < std::size(rows); ++t) {
        song.MidiTrack[t].TrkMidiIndex = rows[t].channel;
        song.MidiTrack[t].TrkDelay = 7;
    }
    TVSTiForm& w = *f.form;
    w.show();
    w.LatencyButton(1, false);
    ASSERT_TRUE(w.TB_Latency->isVisible());
    w.TB_Latency->setValue(90);
    EXPECT_EQ(f.ctx->MidiRouting[0].Delay, 90);
    EXPECT_EQ(f.ctx->MidiRouting[1].Delay, 0);
    for (size_t t = 0; t < std::size(rows); ++t)
        EXPECT_EQ(song.MidiTrack[t].TrkDelay, rows[t].after) << "track " << t << " channel " << int(rows[t].channel);
    song.MidiTrack.clear();
}

TEST(VstiForm, OpensAtItsStoredPlaceElseCentredOnTheMainWindow)
{
    QWidget main;
    main.setGeometry(100, 120, 800, 600);
    {
        Fixture f(false, &main);
        EXPECT_EQ(f.form->pos(), QPoint(100 + (800 - 420) / 2, 120 + (600 - 460) / 2));
    }
    {
        Fixture f(false, &main, [](Settings& s) {
            s.WriteIntToUserRegistry("x64_VSTiFormLeft", 30);
            s.WriteIntToUserRegistry("x64_VSTiFormTop", 40);
        });
        EXPECT_EQ(f.form->pos(), QPoint(30, 40));
    }
}

// A computer without an audio output, for the windows made while it lives.
struct NoAudioOutput {
    const QByteArray old = qgetenv("VELMORA_AUDIO_OUTPUTS");
    NoAudioOutput() { qputenv("VELMORA_AUDIO_OUTPUTS", ""); }
    ~NoAudioOutput() { qputenv("VELMORA_AUDIO_OUTPUTS", old); }
};

// A computer without an audio output: every start says so, in one text for
// both languages, whether the instruments were on or not; they are off for
// this run and the stored switch stays for a start with a device.
TEST(VstiForm, WithoutAnAudioOutputEveryStartSaysSo)
{
    const struct {
        bool on, german;
    } cases[] = {{true, false}, {false, false}, {false, true}};
    NoAudioOutput none;
    for (const auto& k : cases) {
        QTemporaryDir dir;
        AppContext ctx(dir.path() + "/store.ini");
        ctx.settings.GermanLanguage = k.german;
        if (k.on) ctx.settings.WriteBoolToUserRegistry("x64_VSTiEnabled", true);
        ctx.settings.VSTiEnabled = k.on;
        TVSTiForm form(VstiWindowContextOf(ctx), nullptr);
        ASSERT_TRUE(form.AudioOutDeviceList.empty());
        QStringList shown;
        form.ShowMessage = [&](const QString& m) { shown << m; };
        QCoreApplication::processEvents();
        EXPECT_FALSE(ctx.settings.VSTiEnabled) << k.on << k.german;
        EXPECT_EQ(shown, QStringList{"There is no audio interface in your computer!\rTherefor no audio playback posible!"})
            << k.on << k.german;
        EXPECT_EQ(ctx.settings.ReadBoolFromUserRegistry("x64_VSTiEnabled", false), k.on) << k.on << k.german;
    }
}

// With an audio output the start says nothing of it.
TEST(VstiForm, WithAnAudioOutputTheStartSaysNothing)
{
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/store.ini");
    TVSTiForm form(VstiWindowContextOf(ctx), nullptr);
    ASSERT_EQ(form.AudioOutDeviceList.size(), 1u) << "windows under test see one stand-in output";
    QStringList shown;
    form.ShowMessage = [&](const QString& m) { shown << m; };
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join(" | "));
    EXPECT_EQ(form.CB_AudioDevices->currentText(), "Test output");
}

// Without an audio output the switch does nothing at all: no message of its
// own (the start's message came before), the button stays off, the stored
// switch is kept.
TEST(VstiForm, WithoutAnAudioOutputTheSwitchDoesNothing)
{
    NoAudioOutput none;
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/store.ini");
    ctx.settings.GermanLanguage = false;
    TVSTiForm form(VstiWindowContextOf(ctx), nullptr);
    ASSERT_TRUE(form.AudioOutDeviceList.empty());
    QStringList shown;
    form.ShowMessage = [&](const QString& m) { shown << m; };
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1);  // the start's
    shown.clear();
    QTest::mouseClick(form.Btn_VSTiEnabled, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join(" | "));
    EXPECT_FALSE(form.Btn_VSTiEnabled->isChecked());
    EXPECT_FALSE(ctx.settings.VSTiEnabled);
    EXPECT_FALSE(ctx.settings.KeyInUserRegistry("x64_VSTiEnabled"));
}

// The window's caption is the same in both languages; its 24-point heading
// follows the language.
TEST(VstiForm, CaptionStaysWhateverTheLanguage)
{
    const struct {
        bool german;
        const char* heading;
    } cases[] = {{true, "VST Instrumente"}, {false, "VST instruments"}};
    for (const auto& k : cases) {
        QTemporaryDir dir;
        AppContext ctx(dir.path() + "/store.ini");
        ctx.settings.GermanLanguage = k.german;
        TVSTiForm form(VstiWindowContextOf(ctx), nullptr);
        EXPECT_EQ(form.windowTitle(), "VST Instruments") << k.german;
        EXPECT_EQ(form.L_FormName->text(), k.heading) << k.german;
        EXPECT_EQ(form.L_FormName->font().pointSize(), 24);
    }
}

// An effect settings file moves the effect's editor; the next loading opens
// it there again, and saving a set does not change where that is.
TEST(VstiForm, EditorsReopenWhereTheEffectFilePutThem)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    ASSERT_TRUE(f.form->VSTEditor[0]);
    const QString set = f.dir.path() + "/s.osvsti";
    ASSERT_TRUE(testutil::writeFileBytes(set, QByteArray("VSTi_Format_1.2:") + QByteArray(45, '\0') + "VSTiEnd"));
    ASSERT_TRUE(testutil::writeFileBytes(f.dir.path() + "/s.osvst",
                                         "osVST_format_1.0\r\n-\r\n"
                                         "1145923190\r\nOn\r\n0\r\n30\r\n-5\r\n0\r\nno\r\n\r\n0\r\nMaFreeverb\r\n"));
    f.form->ChooseSetToOpen = [&](const QString&) { return set; };
    f.form->L_LoadVSTiSetClick();
    EXPECT_EQ(f.form->VSTEditor[0]->pos(), QPoint(30, -5));

    f.form->VSTEditor[0]->move(70, 80);
    f.form->ChooseSetToSave = [&](const QString&, const QString&) { return f.dir.path() + "/t.osvsti"; };
    f.form->L_SaveVSTiSetClick();
    EXPECT_TRUE(testutil::readFileBytes(f.dir.path() + "/t.osvst").contains("\r\n70\r\n80\r\n"));

    f.switchOnOffline();
    ASSERT_TRUE(f.form->VSTEditor[0]);
    EXPECT_EQ(f.form->VSTEditor[0]->pos(), QPoint(30, -5));
}

// Switching on shows the progress while the plug-ins load: its maximum is 1 +
// the plug-in files that exist, each file tried steps it to the count of
// its kind loaded so far + 1, and it is hidden at the end.
TEST(VstiForm, SwitchingOnShowsTheLoadingProgress)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;  // Kars in instrument row 1, MaFreeverb in effect row 1
    TVSTiForm& w = *f.form;
    w.StartEngine = [&](const TAudioDevice&, bool german, VstHost::LoadReport* report) {
        return f.host.SwitchOnOffline(german, report);
    };
    TAudioDevice a;
    a.Name = "Output A";
    w.AudioOutDeviceList = {a};
    w.AudioOutDeviceIndex = 0;
    QList<int> maxima, steps;
    int ends = 0;
    w.LoadingStarts = [&](int maximum) { maxima << maximum; };
    w.LoadingStep = [&](int value) { steps << value; };
    w.LoadingEnds = [&] {
        ++ends;
        EXPECT_EQ(maxima.size(), 1) << "hidden after it was shown";
    };
    w.Btn_VSTiEnabledClick();
    ASSERT_TRUE(f.host.VSTiLoaded);
    EXPECT_EQ(maxima, QList<int>{3});
    EXPECT_EQ(steps, (QList<int>{1, 2, 2, 2, 2, 1, 2}));
    EXPECT_EQ(ends, 1);
}

// Another audio output restarts the instruments there; the editor that was
// open opens again, the one that was closed stays closed.
TEST(VstiForm, AnotherDeviceOpensTheOpenEditorsAgain)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    TVSTiForm& w = *f.form;
    int starts = 0;
    w.StartEngine = [&](const TAudioDevice&, bool german, VstHost::LoadReport* report) {
        ++starts;
        return f.host.SwitchOnOffline(german, report);
    };
    TAudioDevice a, b;
    a.Name = "Output A";
    b.Name = "Output B";
    w.AudioOutDeviceList = {a, b};
    w.CB_AudioDevices->addItems({a.Name, b.Name});
    w.CB_AudioDevices->setCurrentIndex(0);
    w.show();
    QTest::mouseClick(w.Btn_VSTiEnabled, Qt::LeftButton);
    ASSERT_TRUE(f.host.VSTiLoaded);
    QTest::mouseClick(w.Btn_VSTiShowEditor[0], Qt::LeftButton);
    ASSERT_TRUE(w.VSTiEditor[0] && w.VSTiEditor[0]->isVisible());
    ASSERT_TRUE(w.VSTEditor[0] && !w.VSTEditor[0]->isVisible());

    w.CB_AudioDevices->setCurrentIndex(1);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTiAudioDeviceName", "?"), "Output B");
    ASSERT_TRUE(f.host.VSTiLoaded);
    ASSERT_TRUE(w.VSTiEditor[0]);
    EXPECT_TRUE(w.VSTiEditor[0]->isVisible());
    EXPECT_TRUE(f.host.table.VSTiArray[0].Editor.Visible);
    ASSERT_TRUE(w.VSTEditor[0]);
    EXPECT_FALSE(w.VSTEditor[0]->isVisible());
}
