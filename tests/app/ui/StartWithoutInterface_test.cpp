// A song named on the command line, on a computer without a MIDI
// interface: while the start-up's "There is no midi interface in your
// computer!" box waits for its OK, the song is not opened and the transport
// shows nothing playing; after OK the song opens as the command line asks.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vlx;

namespace {

struct Transport {
    QString play, position, tempo;
    bool loaded = false;
};

Transport transportOf(TMainForm& f, const AppContext& ctx)
{
    Transport t;
    t.play = f.Transport->PlayButton->property("Tag").toInt() == 1 ? QStringLiteral("on") : QStringLiteral("off");
    t.position = f.SongPosition->text();
    t.tempo = f.Transport->Tempo->text();
    t.loaded = ctx.song.MidiFileLoaded;
    return t;
}

}  // namespace

TEST(StartWithoutInterface, TransportShowsNothingPlayingWhileTheStartUpMessageIsUp)
{
    QTemporaryDir dir;
    const QString store = dir.path() + "/config/store.ini";
    Settings(store).WriteStrToUserRegistry("Lang", "en");
    // Thirty-four bars, the last at another tempo: a song shown at its end would show both.
    using namespace testutil;
    QByteArray tempo = meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(33 * 1920, 0x51, bytes({0x0A, 0x66, 0x1D}));
    QByteArray notes;
    for (int bar = 0; bar < 34; ++bar) notes += ev(bar == 0 ? 0 : 1, {0x90, 60, 100}) + ev(1919, {0x80, 60, 0});
    const QString song = apptest::writeFile(dir.path() + "/songs/Long.mid",
                                            header(1, 2, 480) + chunk(tempo + eot()) + chunk(ev(0, {0xC0, 4}) + notes + eot()));
    ASSERT_FALSE(song.isEmpty());

    playertest::Recorder rec;
    AppContext ctx(store);
    ctx.MidiPortsFactory = [&rec] { return std::make_unique<playertest::FakePorts>(rec, QStringList{}); };
    std::unique_ptr<TMainForm> form;
    std::vector<Transport> duringBox;
    QStringList messages;
    UiPrompts p;
    p.AskYesNo = [](const QString&) { return true; };
    p.AskSaveDiscardCancel = [](const QString&) { return 1; };
    // The box waits for OK as a message box does: the program's timers go on meanwhile.
    p.ShowMessage = [&](const QString& m) {
        messages << m;
        if (!m.startsWith("There is no midi interface")) return;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2500) {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
            duringBox.push_back(transportOf(*form, ctx));
        }
        EXPECT_TRUE(form->grab().save(windowtest::artifact(QStringLiteral("no_interface_message_up_main"))));
    };
    form = std::make_unique<TMainForm>(ctx, QStringList{"velmora", song}, p);
    form->show();
    form->RunStartupWindows();
    ASSERT_TRUE(ctx.Player && ctx.Player->NoOutputPorts);
    QTRY_VERIFY_WITH_TIMEOUT(!duringBox.empty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(ctx.song.MidiFileLoaded, 10000);
    ASSERT_EQ(messages.value(0).left(44), QStringLiteral("There is no midi interface in your computer!"));
    // The start-up is not complete before the box is answered: no song, nothing playing, the start shown.
    for (const Transport& t : duringBox) {
        EXPECT_FALSE(t.loaded);
        EXPECT_EQ(t.play, "off");
        EXPECT_EQ(t.position, "1:01");
        EXPECT_EQ(t.tempo, "120");
    }
    // After OK the song opens and plays from its start, on the stand-in route
    // the routes hold without an interface, as a click on PLAY would.
    QTRY_VERIFY_WITH_TIMEOUT(transportOf(*form, ctx).play == "on", 10000);
    EXPECT_TRUE(form->grab().save(windowtest::artifact(QStringLiteral("no_interface_after_ok_main"))));
    QTest::mouseClick(form->Transport->StopButton, Qt::LeftButton);
    QTest::mouseClick(form->Transport->StopButton, Qt::LeftButton);
    QApplication::processEvents();
    const Transport after = transportOf(*form, ctx);
    EXPECT_EQ(after.play, "off");
    EXPECT_EQ(after.position, "1:01");
    EXPECT_EQ(after.tempo, "120");
    form.reset();
}
