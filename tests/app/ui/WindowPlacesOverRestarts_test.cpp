// Every window whose place is stored opens where it was at the last quit,
// start after start, to the pixel, and its shown state is stored as it was
// at the quit. Run offscreen and, where the machine has Xvfb and openbox,
// again on an X display under a window manager, whose frames make a
// window's own area and its frame's corner differ.
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "controls/ui/FormPlaceWindow.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/VstEditorForm.h"
#include "playback/ui/VstiForm.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <ostream>

using namespace vlx;

// One window: the main output's model it needs, how the user opens it and
// where it keeps its place.
struct PlacedWindow {
    const char* Name;
    int Code;
    const char* Instrument;
    // An action or a control of the main window; "window:" and a class name
    // for a window shown as its own command does; "vsti:" and an instrument's
    // number for its plug-in's editor, which the start shows once it has
    // loaded the instruments.
    const char* Open;
    const char* Subkey;  // "" for the product key
    const char* Stem;
    bool StoresVis;
    bool StoresSize;
};

void PrintTo(const PlacedWindow& w, std::ostream* os) { *os << w.Name; }

namespace {

const PlacedWindow kPlacedWindows[] = {
    {"main_window", 0, "GM Soundset", "", "", "MainForm", false, false},
    {"controller_overview", 0, "GM Soundset", "window:TControllerForm", "", "ControllerForm", true, false},
    {"drums_main", 0, "GM Soundset", "MME_DrumsShowMainEditor", "", "DrumsMainForm", true, false},
    {"drums_sec", 0, "GM Soundset", "window:TDrumsSecForm", "", "DrumsSecForm", true, false},
    {"drums_third", 0, "GM Soundset", "window:TDrumsThirdForm", "", "DrumsThirdForm", true, false},
    {"list_editor", 0, "GM Soundset", "MME_ListEditor", "", "EventListForm", false, true},
    {"key_editor", 0, "GM Soundset", "MME_KeyEditor", "", "KeyEditorForm", false, true},
    {"lyrics", 0, "GM Soundset", "window:TLyricsForm", "", "LyricsForm", true, true},
    {"sounds", 0, "GM Soundset", "window:TPatchesForm", "", "PatchForm", true, false},
    {"revoicer", 0, "GM Soundset", "MME_AutoRevoicer", "", "RevoicerForm", false, false},
    {"virtual_keys", 0, "GM Soundset", "MME_VirtualKeyboard", "", "VirtualKeysForm", false, false},
    {"transpose_range", 0, "GM Soundset", "MME_RangeTranspose", "", "TransposeForm", false, false},
    {"korg_pa3x_part_eq", 64, "Korg Pa3X Musikant", "L_TrackEqualizer", "", "KorgPaXXXPartEQForm", true, false},
    {"sc88pro_insertion", 1, "Roland SC-88Pro", "MME_RolandInsertFX", "", "SCInsertsForm", true, false},
    {"tyros5_reverb", 74, "Yamaha Tyros 5", "Btn_YamahaReverb", "Yamaha Tyros5", "ReverbForm", true, false},
    {"tyros5_dsp2", 74, "Yamaha Tyros 5", "Btn_YamahaDSP2", "Yamaha Tyros5", "Dsp2Form", true, false},
    {"tyros5_master_eq", 74, "Yamaha Tyros 5", "Btn_YamahaMasterEQ", "Yamaha Tyros5", "MasterEQForm", true, false},
    {"tyros5_part_eq", 74, "Yamaha Tyros 5", "L_TrackEqualizer", "Yamaha Tyros5", "MultiPartForm", true, false},
    {"tyros5_vocal_harmony", 74, "Yamaha Tyros 5", "Btn_YamahaVocalHarmony", "Yamaha Tyros5", "VocalHarmonyForm", true,
     false},
    {"tyros5_vocal_effect", 74, "Yamaha Tyros 5", "Btn_YamahaVocalEffect", "Yamaha Tyros5", "VocalEffectForm", true,
     false},
    {"motif_xf_chorus", 69, "Yamaha Motif XF", "Btn_YamahaDSP1", "Yamaha Motif-Rack XF", "ChorusForm", true, false},
    {"integra7_part_eq", 71, "Roland Integra-7", "L_TrackEqualizer", "", "RolandIntegra7PartEQForm", true, false},
    {"genos_dsp1", 87, "Yamaha Genos", "Btn_GenosDSP1", "Yamaha Genos", "Dsp1Form", true, false},
    {"genos_variation", 87, "Yamaha Genos", "Btn_GenosVariation", "Yamaha Genos", "VariationForm", true, false},
    {"motif_es_master_fx", 26, "Yamaha Motif-Rack ES", "Btn_YamahaDSP5", "Yamaha Motif-Rack ES", "MasterFXForm", true,
     false},
    {"motif_xf_insert_b01", 69, "Yamaha Motif XF", "sounds:L_MotifInsertB01", "Yamaha Motif-Rack XF", "InsertB01Form",
     true, false},
    {"motif_xs_master_eq", 51, "Yamaha Motif-Rack XS", "Btn_YamahaDSP3", "Yamaha Motif-Rack XS", "MasterEQForm", true,
     false},
    {"psr_s900_dsp1", 41, "Yamaha PSR-S900", "Btn_YamahaDSP1", "Yamaha PSR-S900", "Dsp1Form", true, false},
    {"psr_s910_chorus", 59, "Yamaha PSR-S910", "Btn_YamahaChorus", "Yamaha PSR-S910", "ChorusForm", true, false},
    {"psr_s950_part_eq", 70, "Yamaha PSR-S950", "L_TrackEqualizer", "Yamaha PSR-S950", "MultiPartForm", true, false},
    {"psr_s970_vocal_harmony", 80, "Yamaha PSR-S970", "Btn_YamahaVocalHarmony", "Yamaha PSR-S970", "VocalHarmonyForm",
     true, false},
    {"psr_sx900_dsp6", 97, "Yamaha PSR-SX900", "Btn_GenosDSP6", "Yamaha PSR-SX900", "Dsp6Form", true, false},
    {"psr_sx900_variation", 97, "Yamaha PSR-SX900", "Btn_GenosVariation", "Yamaha PSR-SX900", "VariationForm", true, false},
    {"tyros1_dsp1", 9, "Yamaha Tyros", "Btn_YamahaDSP1", "Yamaha Tyros", "Dsp1Form", true, false},
    {"tyros2_chorus", 31, "Yamaha Tyros 2", "Btn_YamahaChorus", "Yamaha Tyros2", "ChorusForm", true, false},
    {"tyros3_dsp7", 54, "Yamaha Tyros 3", "Btn_YamahaDSP7", "Yamaha Tyros3", "Dsp7Form", true, false},
    {"tyros4_vocal_effect", 62, "Yamaha Tyros 4", "Btn_YamahaVocalEffect", "Yamaha Tyros4", "VocalEffectForm", true,
     false},
    {"vst_instrument_editor", 0, "GM Soundset", "vsti:1", "", "x64_VSTi1Form", false, false},
};

// A VST 2 instrument of the tests, built beside the test binary.
QString testInstrumentPath() { return QCoreApplication::applicationDirPath() + "/velmora_test_nested_vst.so"; }

bool opensVstEditor(const PlacedWindow& w) { return QLatin1String(w.Open).startsWith(QLatin1String("vsti:")); }

bool underX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Until the window manager has framed a shown window (at once offscreen) and
// the program has put its frame where it placed it: a move made before then
// would be undone by that placement.
void waitUntilFramed(QWidget& w)
{
    QApplication::processEvents();
    if (!underX11()) return;
    ASSERT_TRUE(QTest::qWaitFor([&w] { return WindowFramed(w) && StoredFrameCorner(w) == w.frameGeometry().topLeft(); },
                                30000));
    QApplication::processEvents();
}

struct RestartRun {
    QTemporaryDir& dir;
    playertest::Recorder rec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QStringList messages;

    QString store() const { return dir.path() + "/config/store.ini"; }
    TVSTiForm* vst() const { return qobject_cast<TVSTiForm*>(form->window("TVSTiForm")); }

    RestartRun(QTemporaryDir& d, const PlacedWindow& w) : dir(d)
    {
        // VST instruments on, the test instrument the first, its editor shown
        // at every start.
        if (opensVstEditor(w)) {
            Settings s(store());
            s.WriteBoolToUserRegistry("x64_VSTiEnabled", true);
            s.WriteStrToUserRegistry("x64_VSTi1FileName", testInstrumentPath());
            s.WriteBoolToUserRegistry("x64_VSTiShowEditorOnStart", true);
        }
        ctx = std::make_unique<AppContext>(store());
        ctx->MidiPortsFactory = [this] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        p.ShowMessage = [this](const QString& m) { messages << m; };
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->show();
        form->RunStartupWindows();
        // The test output never opens: the instruments load without a device.
        if (TVSTiForm* v = vst())
            v->StartEngine = [v](const TAudioDevice&, bool german, VstHost::LoadReport* report) {
                return v->vstHost().SwitchOnOffline(german, report);
            };
        ctx->MidiRouting[0].InstrumValue = uint8_t(w.Code);
        ctx->MidiRouting[0].Instrument = QLatin1String(w.Instrument);
        ctx->settings.AutoSysex = true;
        ctx->settings.YamahaDSPsEnabled = true;
        ctx->settings.MotifDSPsEnabled = true;
        ctx->settings.MotifMasterEQFX = true;
        ctx->settings.KorgDSPsEnabled = true;
        ctx->settings.YamahaMasterEQ = true;
        ctx->settings.YamahaVocalHarmony = true;
    }

    // A corpus song with a vocal harmony type and a Sound Canvas insertion message set.
    bool openSong()
    {
        const QString song = dir.path() + "/song.mid";
        const QByteArray corpus =
            testutil::readFileBytes(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid"));
        if (corpus.isEmpty()) return false;
        if (!testutil::writeFileBytes(
                song, testutil::withSysexMessages(corpus,
                                                  {{0, {testutil::hexText("43104C0400000C21F7"),
                                                        testutil::hexText("4110421240030001112BF7")}}},
                                                  {})))
            return false;
        return form->OpenChosenFile(song);
    }

    // The window, opened by its command unless the start or the song's
    // opening has shown it already.
    QWidget* open(const PlacedWindow& w)
    {
        if (!*w.Open) return form.get();
        QSet<QWidget*> before;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t != form.get()) before.insert(t);
        const QString open = QLatin1String(w.Open);
        // A label of the sound window: the window opens first, then the label is pressed.
        if (open.startsWith(QLatin1String("sounds:"))) {
            QWidget* sounds = form->ensureWindow(QStringLiteral("TPatchesForm"));
            if (!sounds) return nullptr;
            if (QWidget* t = shownWith(w)) return t;
            sounds->show();
            QApplication::processEvents();
            before.insert(sounds);
            auto* label = sounds->findChild<QLabel*>(open.mid(7));
            if (!label) {
                ADD_FAILURE() << "no label " << w.Open;
                return nullptr;
            }
            QTest::mouseClick(label, Qt::LeftButton);
            QApplication::processEvents();
            return newlyShown(before);
        }
        if (opensVstEditor(w)) {
            TVSTiForm* v = vst();
            if (!v || !QTest::qWaitFor([v] { return v->vstHost().VSTiLoaded.load(); }, 30000)) return nullptr;
            return v->VSTiEditor[size_t(open.mid(5).toInt() - 1)].get();
        }
        if (open.startsWith(QLatin1String("window:"))) {
            QWidget* t = form->ensureWindow(open.mid(7));
            if (!t) return nullptr;
            if (!t->isVisible()) t->show();
            return t;
        }
        if (QWidget* t = shownWith(w)) return t;
        if (auto* a = form->findChild<QAction*>(open)) {
            a->trigger();
        } else if (auto* b = form->findChild<TStripButton*>(open)) {
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (auto* l = form->findChild<QLabel*>(open)) {
            QTest::mouseClick(l, Qt::LeftButton);
        } else {
            ADD_FAILURE() << "no control " << w.Open;
            return nullptr;
        }
        QApplication::processEvents();
        return newlyShown(before);
    }

    // The window shown by the command: none of `before`.
    QWidget* newlyShown(const QSet<QWidget*>& before) const
    {
        QWidget* shown = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && !before.contains(t) && t != form.get() && t->isWindow() &&
                t->windowType() != Qt::ToolTip && t->windowType() != Qt::Popup)
                shown = t;
        return shown;
    }

    // A window the song's opening showed again (its stored shown state).
    QWidget* shownWith(const PlacedWindow& w)
    {
        static const std::pair<const char*, const char*> reopened[] = {{"DrumsMainForm", "TDrumsMainForm"},
                                                                        {"LyricsForm", "TLyricsForm"},
                                                                        {"PatchForm", "TPatchesForm"}};
        for (const auto& [stem, cls] : reopened)
            if (QLatin1String(w.Stem) == QLatin1String(stem))
                if (QWidget* t = form->window(QLatin1String(cls)); t && t->isVisible()) return t;
        return nullptr;
    }

    // File > Quit, answered Yes, from the running program: its event loop
    // then ends, and the application closes the windows still open.
    void quit()
    {
        QTimer::singleShot(0, form->MMS_Quit, &QAction::trigger);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        EXPECT_FALSE(form->isVisible());
        form.reset();
        ctx.reset();
    }
};

struct Stored {
    int left, top, width, height;
    bool vis;
};

Stored storedPlace(const QString& store, const PlacedWindow& w)
{
    Settings s(store);
    auto i = [&](const char* what) {
        const QString name = QLatin1String(w.Stem) + QLatin1String(what);
        return *w.Subkey ? s.ReadIntFromUserRegistrySubdir(QLatin1String(w.Subkey), name, -12345)
                         : s.ReadIntFromUserRegistry(name, -12345);
    };
    const QString vis = QLatin1String(w.Stem) + QLatin1String("Vis");
    const bool v = *w.Subkey ? s.ReadBoolFromUserRegistrySubdir(QLatin1String(w.Subkey), vis, false)
                             : s.ReadBoolFromUserRegistry(vis, false);
    return {i("Left"), i("Top"), i("Width"), i("Height"), v};
}

// A point or size as the failure shows it.
std::string xy(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
std::string xy(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The screen as the user sees it after the last start: the main window and
// the window, each in its frame, where the window system put them.
QImage screenWithWindows(QWidget& main, QWidget& window)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage picture(screen.size(), QImage::Format_RGB32);
    picture.fill(QColor(40, 60, 90));
    QPainter p(&picture);
    for (QWidget* w : {&main, &window}) {
        const QRect frame = w->frameGeometry().translated(-screen.topLeft());
        p.fillRect(frame, QColor(200, 200, 200));
        p.drawPixmap(w->geometry().topLeft() - screen.topLeft(), w->grab());
        p.setPen(Qt::yellow);
        p.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    return picture;
}

// The corner of the window's frame on the screen.
QPoint frameCorner(const QWidget& w) { return w.frameGeometry().topLeft(); }

}  // namespace

class WindowPlacesOverRestarts : public ::testing::TestWithParam<PlacedWindow> {};

TEST_P(WindowPlacesOverRestarts, SamePlaceAndShownStateAtEveryStart)
{
    const PlacedWindow& w = GetParam();
    if (opensVstEditor(w) && !QFileInfo(testInstrumentPath()).isFile()) GTEST_SKIP() << "no test instrument";
    QTemporaryDir dir;
    Settings(dir.path() + "/config/store.ini").WriteStrToUserRegistry("Lang", "en");
    const QPoint place(347, 211);
    QSize size;
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        RestartRun run(dir, w);
        ASSERT_TRUE(run.openSong()) << run.messages.join('|').toStdString();
        QWidget* win = run.open(w);
        ASSERT_NE(win, nullptr) << run.messages.join('|').toStdString();
        ASSERT_TRUE(win->isVisible());
        waitUntilFramed(*win);
        if (start == 1) {
            win->move(place);
            waitUntilFramed(*win);
            size = win->size();
        }
        EXPECT_EQ(xy(frameCorner(*win)), xy(place)) << "own area at " << xy(win->geometry().topLeft());
        if (w.StoresSize) EXPECT_EQ(xy(win->size()), xy(size));
        if (start == 4)
            EXPECT_TRUE(screenWithWindows(*run.form, *win)
                            .save(windowtest::artifact(QStringLiteral("place_over_restarts_") + QLatin1String(w.Name) +
                                                      (underX11() ? QStringLiteral("_x11") : QString()))));
        run.quit();
        const Stored s = storedPlace(run.store(), w);
        EXPECT_EQ(xy(QPoint(s.left, s.top)), xy(place)) << "stored";
        if (w.StoresVis) EXPECT_TRUE(s.vis) << "stored shown";
        if (w.StoresSize) EXPECT_EQ(xy(QSize(s.width, s.height)), xy(size)) << "stored";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPlacesOverRestarts, ::testing::ValuesIn(kPlacedWindows),
                         [](const ::testing::TestParamInfo<PlacedWindow>& i) { return std::string(i.param.Name); });

// The same on an X display under the openbox window manager, which frames a
// window some time after it was shown: a window's own area and its frame's
// corner then differ by the border and title bar.
TEST(WindowPlacesOverRestartsUnderAWindowManager, SamePlaceAndShownStateAtEveryStart)
{
    if (underX11()) GTEST_SKIP() << "runs the offscreen cases on its own display";
    const int skipped = QFileInfo(testInstrumentPath()).isFile() ? 0 : 1;
    windowtest::runUnderWindowManager(QStringLiteral("Windows/WindowPlacesOverRestarts.*"),
                                      int(std::size(kPlacedWindows)) - skipped, QStringLiteral("1600x1000"), 600000);
}
