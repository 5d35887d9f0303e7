// A song named on the command line, or dropped on the window while the
// program starts, opens only once the VST instruments configured to play it
// are loaded: then the audio export items are on, the song counts as played
// through VST instruments, and it plays, as after File > Open.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/VstiForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace vlx;

namespace {

// A VST 2 instrument of the tests, built beside the test binary.
QString testInstrumentPath() { return QCoreApplication::applicationDirPath() + "/velmora_test_nested_vst.so"; }

// The program started with VST instruments on and the test instrument as
// the main output, the song given on the command line (or none).
struct VstStart {
    QTemporaryDir dir;
    playertest::Recorder rec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QStringList messages;

    QString store() const { return dir.path() + "/config/store.ini"; }

    explicit VstStart(const QString& song, const QString& instrument = testInstrumentPath())
    {
        {
            Settings s(store());
            s.WriteStrToUserRegistry("Lang", "en");
            s.WriteBoolToUserRegistry("x64_VSTiEnabled", true);
            s.WriteStrToUserRegistry("x64_VSTi1FileName", instrument);
            s.WriteStrToUserRegistry("MidiOutput00", "Nested loop (VSTi)");
            s.WriteStrToUserRegistry("MidiInstrument00", "GM Soundset");
        }
        ctx = std::make_unique<AppContext>(store());
        ctx->MidiPortsFactory = [this] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        p.ShowMessage = [this](const QString& m) { messages << m; };
        QStringList args{"velmora"};
        if (!song.isEmpty()) args << song;
        form = std::make_unique<TMainForm>(*ctx, args, p);
        form->show();
        form->RunStartupWindows();
        // The test output never opens: the instruments load without a device.
        if (TVSTiForm* w = vst())
            w->StartEngine = [w](const TAudioDevice&, bool german, VstHost::LoadReport* report) {
                return w->vstHost().SwitchOnOffline(german, report);
            };
    }
    ~VstStart() { form.reset(); }

    TVSTiForm* vst() const { return qobject_cast<TVSTiForm*>(form->window("TVSTiForm")); }

    void drop(const QString& file)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &event);
        EXPECT_EQ(ctx->AutoloadFileName, file);
    }
};

}  // namespace

TEST(AutoloadWithVstInstruments, OpensOnceTheInstrumentsAreLoadedAndPlays)
{
    if (!QFileInfo(testInstrumentPath()).isFile()) GTEST_SKIP() << "no test instrument";
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped on the window" : "named on the command line");
        QTemporaryDir songs;
        const QString song = apptest::writeFile(songs.path() + "/Polka.mid", apptest::smallSong(60));
        VstStart p(dropped ? QString() : song);
        ASSERT_NE(p.vst(), nullptr);
        if (dropped) p.drop(song);
        // The deferred opening's tick comes before the instruments are loaded:
        // the program is not ready for the song yet.
        p.form->AutoloadTimerTimer();
        EXPECT_FALSE(p.ctx->song.MidiFileLoaded);
        ASSERT_TRUE(QTest::qWaitFor([&p] { return p.vst()->vstHost().VSTiLoaded.load(); }, 30000))
            << p.messages.join('|').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&p] { return p.ctx->song.MidiFileLoaded; }, 30000))
            << p.messages.join('|').toStdString();
        ASSERT_FALSE(p.ctx->MidiRouting.empty());
        EXPECT_TRUE(p.ctx->MidiRouting[0].VSTi);
        EXPECT_TRUE(p.ctx->VSTiInUse);
        EXPECT_TRUE(p.form->MMF_MP3Export->menuAction()->isEnabled());
        EXPECT_TRUE(p.form->MMF_WavExport->menuAction()->isEnabled());
        ASSERT_NE(p.ctx->Player, nullptr);
        EXPECT_EQ(p.ctx->Player->State.load(), stPlaying);
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
        p.ctx->StopPlayback();
    }
}

// An instrument file that does not load: the start says so, and the song
// opens all the same, for the port, and plays; there is nothing to export.
TEST(AutoloadWithVstInstruments, OpensForThePortWhenNoInstrumentLoads)
{
    QTemporaryDir songs;
    const QString song = apptest::writeFile(songs.path() + "/Polka.mid", apptest::smallSong(60));
    const QString notAPlugin = apptest::writeFile(songs.path() + "/broken_vst.so", QByteArray("not a plug-in"));
    VstStart p(song, notAPlugin);
    ASSERT_NE(p.vst(), nullptr);
    p.form->AutoloadTimerTimer();
    EXPECT_FALSE(p.ctx->song.MidiFileLoaded);
    ASSERT_TRUE(QTest::qWaitFor([&p] { return p.ctx->song.MidiFileLoaded; }, 30000)) << p.messages.join('|').toStdString();
    EXPECT_FALSE(p.vst()->vstHost().VSTiLoaded.load());
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_TRUE(p.messages.first().startsWith("VSTi1:")) << p.messages.join('|').toStdString();
    EXPECT_FALSE(p.ctx->VSTiInUse);
    EXPECT_FALSE(p.form->MMF_MP3Export->menuAction()->isEnabled());
    EXPECT_FALSE(p.form->MMF_WavExport->menuAction()->isEnabled());
    ASSERT_NE(p.ctx->Player, nullptr);
    EXPECT_EQ(p.ctx->Player->State.load(), stPlaying);
    p.ctx->StopPlayback();
}

// Switching the instruments off in the VST window takes the strips back to
// the port: there is nothing to export until they are switched on again.
TEST(AutoloadWithVstInstruments, TheAudioExportFollowsTheInstrumentsSwitch)
{
    if (!QFileInfo(testInstrumentPath()).isFile()) GTEST_SKIP() << "no test instrument";
    QTemporaryDir songs;
    const QString song = apptest::writeFile(songs.path() + "/Polka.mid", apptest::smallSong(60));
    VstStart p(song);
    ASSERT_NE(p.vst(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&p] { return p.vst()->vstHost().VSTiLoaded.load(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&p] { return p.ctx->song.MidiFileLoaded; }, 30000));
    p.ctx->StopPlayback();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switched on again" : "switched off");
        p.vst()->Btn_VSTiEnabledClick();
        ASSERT_EQ(p.vst()->vstHost().VSTiLoaded.load(), on);
        ASSERT_FALSE(p.ctx->MidiRouting.empty());
        EXPECT_EQ(p.ctx->MidiRouting[0].VSTi, on);
        EXPECT_EQ(p.ctx->VSTiInUse, on);
        EXPECT_EQ(p.form->MMF_MP3Export->menuAction()->isEnabled(), on);
        EXPECT_EQ(p.form->MMF_WavExport->menuAction()->isEnabled(), on);
    }
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
}
