// The effect and song-event editors reopen where the user left them: the
// program is quit through File > Quit with the windows open, the settings
// hold their places and shown state under the model's key, and after a
// restart the same controls open them there again.
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/PlayerTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

using namespace vlx;

// One editor: the main output's model, how the user opens it, and where it keeps its place.
struct Editor {
    const char* Name;
    // Narrowed to uint8_t when a run puts it in the first route, so a value above 255 would be cut
    // without notice.
    int Code;
    const char* Instrument;
    const char* Control;  // a button or label of the main window, or an action of its menus
    const char* Subkey;   // "" for the product key
    // Prefix of the stored value names: "ReverbForm" is looked up as "ReverbFormLeft",
    // "ReverbFormTop" and "ReverbFormVis".
    const char* Stem;
    // With false, the restart test compares only the stored left and top and skips the shown
    // state.
    bool StoresVis;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Editor,
// outside the unnamed one below. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Editor& e, std::ostream* os) { *os << e.Name; }

namespace {

// Each Name also becomes the suffix of a test name and part of a picture's file name, so it has to
// be unique and made of letters, digits and underscores. Instrument and Subkey are separate
// spellings and need not match, as the Motif row shows.
const Editor kEditors[] = {
    {"tyros5_vocal_harmony", 74, "Yamaha Tyros 5", "Btn_YamahaVocalHarmony", "Yamaha Tyros5", "VocalHarmonyForm", true},
    {"tyros5_vocal_effect", 74, "Yamaha Tyros 5", "Btn_YamahaVocalEffect", "Yamaha Tyros5", "VocalEffectForm", true},
    {"tyros5_reverb", 74, "Yamaha Tyros 5", "Btn_YamahaReverb", "Yamaha Tyros5", "ReverbForm", true},
    {"tyros5_dsp2", 74, "Yamaha Tyros 5", "Btn_YamahaDSP2", "Yamaha Tyros5", "Dsp2Form", true},
    {"tyros5_master_eq", 74, "Yamaha Tyros 5", "Btn_YamahaMasterEQ", "Yamaha Tyros5", "MasterEQForm", true},
    {"tyros5_part_eq", 74, "Yamaha Tyros 5", "L_TrackEqualizer", "Yamaha Tyros5", "MultiPartForm", true},
    {"motif_xf_chorus", 69, "Yamaha Motif XF", "Btn_YamahaDSP1", "Yamaha Motif-Rack XF", "ChorusForm", true},
    {"korg_pa3x_part_eq", 64, "Korg Pa3X Musikant", "L_TrackEqualizer", "", "KorgPaXXXPartEQForm", true},
    {"sc88pro_insertion", 1, "Roland SC-88Pro", "MME_RolandInsertFX", "", "SCInsertsForm", true},
};

// One life of the program, from start to quit. Two runs built on the same directory share one
// settings file, which is how a restart is played out. The members are declared in the order they
// depend on each other: form is built on ctx, and the port factory in ctx uses rec, so destruction
// in reverse order keeps each one alive for its users.
struct ProgramRun {
    QTemporaryDir& dir;
    playertest::Recorder rec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QStringList messages;

    QString store() const { return dir.path() + "/config/store.ini"; }

    explicit ProgramRun(QTemporaryDir& d, const Editor& e) : dir(d)
    {
        ctx = std::make_unique<AppContext>(store());
        // The lambda keeps this pointer, as does ShowMessage below, so a run must stay at the
        // address where it was built.
        ctx->MidiPortsFactory = [this] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };  // "Terminate Velmora XI?" Yes
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        // Messages are collected instead of shown, so no box blocks the test, and a failed
        // assertion can print them.
        p.ShowMessage = [this](const QString& m) { messages << m; };
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->show();
        form->RunStartupWindows();
        // The first route is indexed without a check, so the start-up before this must have made
        // at least one. The model is set here in memory on every run, before a song is opened; the
        // restarted run does not rely on the settings file for it.
        ctx->MidiRouting[0].InstrumValue = uint8_t(e.Code);
        ctx->MidiRouting[0].Instrument = QLatin1String(e.Instrument);
        ctx->settings.AutoSysex = true;
        ctx->settings.YamahaDSPsEnabled = true;
        ctx->settings.MotifDSPsEnabled = true;
        ctx->settings.KorgDSPsEnabled = true;
        ctx->settings.YamahaMasterEQ = true;
        ctx->settings.YamahaVocalHarmony = true;
    }

    // A song with a vocal harmony type and a Sound Canvas insertion message set.
    bool openSong()
    {
        const QString song = dir.path() + "/song.mid";
        const QByteArray corpus =
            testutil::readFileBytes(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid"));
        // The song comes from an installed game package. Where that file cannot be read, the
        // result is false and the calling test fails at its ASSERT.
        if (corpus.isEmpty()) return false;
        if (!testutil::writeFileBytes(
                song, testutil::withSysexMessages(corpus,
                                                  {{0, {testutil::hexText("43104C0400000C21F7"),
                                                        testutil::hexText("4110421240030001112BF7")}}},
                                                  {})))
            return false;
        return form->OpenChosenFile(song);
    }

    // Presses the editor's control; the window it showed.
    QWidget* open(const Editor& e)
    {
        // The new window is found by difference: what is visible now is noted, and whatever is
        // visible afterwards but not noted is the editor. A window that exists but is still hidden
        // is not noted, so an editor made in advance is found too.
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) before.insert(w);
        const QString control = QLatin1String(e.Control);
        // One name may belong to a menu action, a strip button or a label, and each needs its own
        // way of being pressed. The lookups go by type, and the first match wins.
        if (auto* a = form->findChild<QAction*>(control)) {
            a->trigger();
        } else if (auto* b = form->findChild<TStripButton*>(control)) {
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (auto* l = form->findChild<QLabel*>(control)) {
            QTest::mouseClick(l, Qt::LeftButton);
        } else {
            // This records a failure but does not stop the test; the null result lets the caller's
            // ASSERT_NE do that.
            ADD_FAILURE() << "no control " << e.Control;
            return nullptr;
        }
        QApplication::processEvents();
        QWidget* shown = nullptr;
        // Stays null if nothing new appeared, which includes an editor that was already open
        // before the press. If several windows appeared, the last in the list is returned.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && w != form.get()) shown = w;
        return shown;
    }

    // File > Quit, answered Yes.
    void quit()
    {
        form->MMS_Quit->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        // The form holds a reference to the context, so it goes first. Afterwards both pointers
        // are null, and open() or openSong() must not be called on this run again.
        form.reset();
        ctx.reset();
    }
};

// The screen as the user sees it: the main window and the editor, each at its place.
QImage desktopPicture(QWidget& main, QWidget& editor)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage picture(screen.size(), QImage::Format_RGB32);
    picture.fill(QColor(40, 60, 90));
    QPainter p(&picture);
    // The editor comes second so that it is painted over the main window where they overlap.
    for (QWidget* w : {&main, &editor}) {
        p.drawPixmap(w->pos() - screen.topLeft(), w->grab());
        p.setPen(Qt::yellow);
        // A one-pixel outline drawn by drawRect covers one pixel more than the rectangle's width
        // and height, so it is shrunk by one to stay on the window's edge.
        p.drawRect(QRect(w->pos() - screen.topLeft(), w->size()).adjusted(0, 0, -1, -1));
    }
    return picture;
}

// Reads back Stem plus "Left" or "Top". The default -12345 is unlike any place used here, so a
// value that was never stored shows up as such in the failure text.
int storedInt(const QString& store, const Editor& e, const char* what)
{
    Settings s(store);
    const QString name = QLatin1String(e.Stem) + QLatin1String(what);
    // Tests the first character: the empty Subkey of the Korg row falls through to the product key
    // below.
    if (*e.Subkey) return s.ReadIntFromUserRegistrySubdir(QLatin1String(e.Subkey), name, -12345);
    return s.ReadIntFromUserRegistry(name, -12345);
}

// A missing value reads as false, so expecting true also proves that something was stored.
bool storedBool(const QString& store, const Editor& e)
{
    Settings s(store);
    const QString name = QLatin1String(e.Stem) + QLatin1String("Vis");
    if (*e.Subkey) return s.ReadBoolFromUserRegistrySubdir(QLatin1String(e.Subkey), name, false);
    return s.ReadBoolFromUserRegistry(name, false);
}

}  // namespace

class EffectWindowPlacesAtQuit : public ::testing::TestWithParam<Editor> {};

TEST_P(EffectWindowPlacesAtQuit, KeptUnderTheModelsKeyAndOpenedThereAfterARestart)
{
    const Editor& e = GetParam();
    QTemporaryDir dir;
    {
        // The inner block ends this Settings object before the program opens the same file.
        Settings s(dir.path() + "/config/store.ini");
        s.WriteStrToUserRegistry("Lang", "en");
        // Places of windows this run never opens, written by hand: they stay.
        s.WriteIntToUserRegistrySubdir("Yamaha Tyros5", "Dsp7FormLeft", 555);
        s.WriteBoolToUserRegistrySubdir("Yamaha Tyros5", "Dsp7FormVis", true);
        s.WriteIntToUserRegistrySubdir("Yamaha Genos", "ReverbFormTop", 777);
    }
    // The x depends on the length of the stem: "ReverbForm" has 10 letters and gives 310 + 70 =
    // 380, "Dsp2Form" has 8 and gives 366. Stems of equal length share a place.
    const QPoint place(310 + 7 * int(std::strlen(e.Stem)), 240);
    {
        ProgramRun run(dir, e);
        ASSERT_TRUE(run.openSong()) << run.messages.join('|').toStdString();
        QWidget* w = run.open(e);
        ASSERT_NE(w, nullptr) << e.Name << ": " << run.messages.join('|').toStdString();
        w->move(place);
        QApplication::processEvents();
        // Makes sure the move took effect first, so that a mismatch after the quit points to
        // storing and not to the window system.
        ASSERT_EQ(w->pos(), place);
        run.quit();
    }
    const QString store = dir.path() + "/config/store.ini";
    EXPECT_EQ(storedInt(store, e, "Left"), place.x());
    EXPECT_EQ(storedInt(store, e, "Top"), place.y());
    if (e.StoresVis) EXPECT_TRUE(storedBool(store, e));
    {
        Settings s(store);
        EXPECT_EQ(s.ReadIntFromUserRegistrySubdir("Yamaha Tyros5", "Dsp7FormLeft", -1), 555);
        EXPECT_TRUE(s.ReadBoolFromUserRegistrySubdir("Yamaha Tyros5", "Dsp7FormVis", false));
        EXPECT_EQ(s.ReadIntFromUserRegistrySubdir("Yamaha Genos", "ReverbFormTop", -1), 777);
    }

    // This run never moves the window, so the expected place can only come from what the first run
    // left behind.
    ProgramRun again(dir, e);
    ASSERT_TRUE(again.openSong());
    QWidget* w = again.open(e);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), place);
    // The check only proves that the picture was written; its content is for a person to look at.
    EXPECT_TRUE(desktopPicture(*again.form, *w)
                    .save(windowtest::artifact(QStringLiteral("place_after_restart_") + QLatin1String(e.Name))));
    again.quit();
}

INSTANTIATE_TEST_SUITE_P(Editors, EffectWindowPlacesAtQuit, ::testing::ValuesIn(kEditors),
                         [](const ::testing::TestParamInfo<Editor>& i) { return std::string(i.param.Name); });

// The set-up makes every editor of the model; only those shown in the run
// store their places at the quit: the others keep what was stored before, or
// stay unstored.
TEST(EffectWindowPlacesAtQuitOnly, WindowsShownInTheRun)
{
    const Editor reverb{"tyros5_reverb", 74, "Yamaha Tyros 5", "Btn_YamahaReverb", "Yamaha Tyros5", "ReverbForm", true};
    QTemporaryDir dir;
    const QString store = dir.path() + "/config/store.ini";
    {
        Settings s(store);
        s.WriteStrToUserRegistry("Lang", "en");
        // The seeded place differs from the 420, 260 used for the reverb window, so a place
        // written under the wrong name would be noticed.
        s.WriteIntToUserRegistrySubdir("Yamaha Tyros5", "MultiPartFormLeft", 640);
        s.WriteIntToUserRegistrySubdir("Yamaha Tyros5", "MultiPartFormTop", 777);
        s.WriteBoolToUserRegistrySubdir("Yamaha Tyros5", "MultiPartFormVis", true);
    }
    {
        ProgramRun run(dir, reverb);
        ASSERT_TRUE(run.openSong()) << run.messages.join('|').toStdString();
        QWidget* w = run.open(reverb);
        ASSERT_NE(w, nullptr) << run.messages.join('|').toStdString();
        w->move(420, 260);
        QApplication::processEvents();
        run.quit();
    }
    Settings s(store);
    EXPECT_EQ(s.ReadIntFromUserRegistrySubdir("Yamaha Tyros5", "ReverbFormLeft", -1), 420);
    EXPECT_EQ(s.ReadIntFromUserRegistrySubdir("Yamaha Tyros5", "ReverbFormTop", -1), 260);
    EXPECT_EQ(s.ReadIntFromUserRegistrySubdir("Yamaha Tyros5", "MultiPartFormLeft", -1), 640);
    EXPECT_EQ(s.ReadIntFromUserRegistrySubdir("Yamaha Tyros5", "MultiPartFormTop", -1), 777);
    EXPECT_TRUE(s.ReadBoolFromUserRegistrySubdir("Yamaha Tyros5", "MultiPartFormVis", false));
    // Here equality with the default means absence: four stems with three endings give twelve
    // names that must not have been stored.
    for (const char* never : {"ChorusForm", "Dsp2Form", "Dsp7Form", "MasterEQForm"})
        for (const char* what : {"Left", "Top", "Vis"})
            EXPECT_EQ(s.ReadIntFromUserRegistrySubdir("Yamaha Tyros5", QLatin1String(never) + QLatin1String(what), -12345),
                      -12345)
                << never << what;
}
