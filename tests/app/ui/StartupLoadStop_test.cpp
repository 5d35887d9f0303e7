// A song on the command line, Tyros 4 as main output, no MIDI and no audio
// interface: the start-up shows "There is no audio interface ..." and, on it,
// "There is no midi interface ...", real message boxes answered with Return.
// While any of them waits for its OK the song is not opened and nothing
// plays (a box takes every click on the main window: a song started behind it
// would play on with PLAY lit and STOP unheard); once both are answered the
// song plays, and a click on the STOP button, through the window as the
// pointer gives it, stops it, a second one returns to the start.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/TransportControls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace vlx;

namespace {

std::vector<QMessageBox*> boxesUp()
{
    std::vector<QMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) out.push_back(b);
    return out;
}

// The audio outputs the VST window finds: none for this test.
struct NoAudioOutputs {
    QByteArray before = qgetenv("VELMORA_AUDIO_OUTPUTS");
    NoAudioOutputs() { qputenv("VELMORA_AUDIO_OUTPUTS", ""); }
    ~NoAudioOutputs() { qputenv("VELMORA_AUDIO_OUTPUTS", before); }
};

void clickThroughWindow(QWidget& window, QWidget* control)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(&window, control->rect().center()));
    QApplication::processEvents();
}

}  // namespace

TEST(StartupLoadStop, TheSongPlaysOnlyOnceEveryStartUpBoxIsAnsweredAndStopStopsIt)
{
    const NoAudioOutputs noAudio;
    QTemporaryDir dir;
    const QString store = dir.path() + "/config/store.ini";
    Settings(store).WriteStrToUserRegistry("Lang", "en");
    Settings(store).WriteStrToUserRegistry("MidiInstrument00", "Yamaha Tyros 4");
    using namespace testutil;
    QByteArray notes;
    for (int bar = 0; bar < 60; ++bar) notes += ev(bar == 0 ? 0 : 1, {0x90, 60, 100}) + ev(1919, {0x80, 60, 0});
    const QString song = apptest::writeFile(dir.path() + "/songs/Long.mid",
                                            header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                                                chunk(ev(0, {0xC0, 4}) + notes + eot()));
    ASSERT_FALSE(song.isEmpty());

    playertest::Recorder rec;
    AppContext ctx(store);
    ctx.MidiPortsFactory = [&rec] { return std::make_unique<playertest::FakePorts>(rec, QStringList{}); };
    UiPrompts p;  // the platform's message boxes
    p.AskYesNo = [](const QString&) { return true; };
    p.AskSaveDiscardCancel = [](const QString&) { return 1; };
    std::unique_ptr<TMainForm> form;

    // The user: a box that comes up on another is answered with Return at
    // once; the one left is read for a while, then answered too.
    struct Seen {
        size_t boxes;
        bool loaded, playing, playLit;
    };
    std::vector<Seen> seen;
    QStringList texts;
    int aloneTicks = 0;
    QTimer user;
    user.setInterval(50);
    QObject::connect(&user, &QTimer::timeout, [&] {
        const std::vector<QMessageBox*> boxes = boxesUp();
        for (QMessageBox* b : boxes)
            if (!texts.contains(b->text())) texts << b->text();
        if (form && form->Transport)
            seen.push_back({boxes.size(), ctx.song.MidiFileLoaded, ctx.Player && ctx.Player->State == stPlaying,
                            form->Transport->PlayButton->property("Tag").toInt() == 1});
        QWidget* top = QApplication::activeModalWidget();
        if (boxes.empty() || !top) return;
        if (boxes.size() > 1 || ++aloneTicks > 30) {
            aloneTicks = 0;
            QTest::keyClick(top, Qt::Key_Return);
        }
    });
    user.start();
    form = std::make_unique<TMainForm>(ctx, QStringList{"velmora", song}, p);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->RunStartupWindows();
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() >= 2 && boxesUp().empty(); }, 30000))
        << texts.join(" | ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctx.Player && ctx.Player->State == stPlaying; }, 10000));
    user.stop();
    const auto shown = [&](const char* start) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& m) { return m.startsWith(start); });
    };
    EXPECT_TRUE(shown("There is no audio interface")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(shown("There is no midi interface")) << texts.join(" | ").toStdString();

    // Nothing opened or played behind a box.
    size_t withBox = 0, behindABox = 0;
    for (const Seen& s : seen) {
        if (s.boxes == 0) continue;
        ++withBox;
        if (s.loaded || s.playing || s.playLit) ++behindABox;
    }
    EXPECT_EQ(behindABox, 0u) << "of " << withBox << " looks with a box up";
    EXPECT_GT(withBox, 30u);

    // PLAY lit and the position running: the STOP button stops, then returns to the start.
    TTransportControls& t = *form->Transport;
    ASSERT_EQ(t.PlayButton->property("Tag").toInt(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->SongPosition->text() != "1:01"; }, 10000));
    clickThroughWindow(*form, t.StopButton);
    EXPECT_NE(ctx.Player->State.load(), stPlaying);
    EXPECT_EQ(t.PlayButton->property("Tag").toInt(), 0);
    EXPECT_FALSE(t.DisplayTimer.isActive());
    EXPECT_NE(form->SongPosition->text(), "1:01");  // stopped where it was
    clickThroughWindow(*form, t.StopButton);
    EXPECT_EQ(form->SongPosition->text(), "1:01");
    // And PLAY, then STOP again, as often as the user likes.
    for (int i = 0; i < 3; ++i) {
        clickThroughWindow(*form, t.PlayButton);
        EXPECT_EQ(ctx.Player->State.load(), stPlaying);
        clickThroughWindow(*form, t.StopButton);
        EXPECT_NE(ctx.Player->State.load(), stPlaying);
        EXPECT_EQ(t.PlayButton->property("Tag").toInt(), 0);
    }
    form.reset();
}
