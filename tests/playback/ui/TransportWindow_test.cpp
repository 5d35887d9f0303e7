// The transport on the main window: play and stop, the return to the start,
// the tempo buttons' range, the loop panel's edits and activation.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "core/SongLock.h"
#include "controls/ui/CustomTrackBar.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"
#include "mixer/ui/ControllerForm.h"
#include "mixer/ui/MixerPanel.h"
#include "playback/PlayerTestUtil.h"
#include "playback/RecordInput.h"
#include "playback/TransportTempo.h"
#include "playback/ui/TransportControls.h"
#include "platform/midi/MidiOutput.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using namespace apptest;

namespace {

struct Window {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QStringList messages;

    // `lang`: the language stored before the start ("de", "en"); none: the default.
    explicit Window(const char* lang = nullptr)
    {
        setenv("JACK_NO_START_SERVER", "1", 1);
        const QString store = dir.path() + "/config/store.ini";
        if (lang) Settings(store).WriteStrToUserRegistry("Lang", lang);
        ctx = std::make_unique<AppContext>(store);
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        p.ShowMessage = [this](const QString& m) { messages << m; };
        p.ShowModal = [](QDialog&) {};
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->RunStartupWindows();
    }
    ~Window() { form.reset(); }
    TTransportControls& t() { return *form->Transport; }
    bool open()
    {
        const QString f = writeFile(dir.path() + "/song.mid", smallSong(60));
        return form->OpenChosenFile(f);
    }
};

// Opens a format 1 song of an empty first track and the two given tracks.
bool openTwoTracks(Window& w, const QString& name, const QByteArray& t1, const QByteArray& t2)
{
    using namespace testutil;
    return w.form->OpenChosenFile(writeFile(w.dir.path() + "/" + name, header(1, 3, 480) + chunk(eot()) +
                                                                            chunk(t1 + eot()) + chunk(t2 + eot())));
}

// Strip 1 starts at pan 30 and volume 100, strip 2 at pan 100 and volume 80;
// at tick 240 strip 2's volume falls to 40 and its pan to 20.
bool openStartValuesSong(Window& w, const QString& name)
{
    using namespace testutil;
    const QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(0, {0xB0, 10, 30}) + ev(0, {0x90, 60, 90}) +
                          ev(1920, {0x80, 60, 0});
    const QByteArray t2 = ev(0, {0xC1, 0}) + ev(0, {0xB1, 7, 80}) + ev(0, {0xB1, 10, 100}) + ev(0, {0x91, 62, 90}) +
                          ev(240, {0xB1, 7, 40}) + ev(0, {0xB1, 10, 20}) + ev(1920, {0x81, 62, 0});
    return openTwoTracks(w, name, t1, t2);
}

}  // namespace

TEST(TransportWindow, PlayStopAndReturnToStart)
{
    Window w;
    w.t().PlayButtonClick();
    EXPECT_EQ(w.t().player().State, stStopped);  // no song: nothing happens
    ASSERT_TRUE(w.open());
    ASSERT_FALSE(w.ctx->MidiRouting.empty());
    EXPECT_EQ(w.t().player().SongLength, w.ctx->SongLength);

    w.t().PlayButtonClick();
    EXPECT_EQ(w.t().player().State, stPlaying);
    EXPECT_TRUE(w.t().DisplayTimer.isActive());
    EXPECT_EQ(w.t().PlayButton->property("Tag").toInt(), 1);
    EXPECT_TRUE(w.ctx->IsPlaying());
    QTest::qWait(200);
    w.t().StopButtonClick();
    EXPECT_EQ(w.t().player().State, stStopped);
    EXPECT_FALSE(w.t().DisplayTimer.isActive());
    EXPECT_TRUE(w.t().L_SoloRight->text().endsWith("ms"));
    EXPECT_GT(w.t().player().TimePosition, 0);

    w.t().StopButtonClick();  // stopped: back to the start
    EXPECT_EQ(w.t().player().TimePosition, 0);
    EXPECT_EQ(w.form->Sliders.TrackBar->Value(), 0);
    EXPECT_EQ(w.form->Sliders.TB_Volume[0]->Value(), 90);

    // The song runs out by itself: the display timer resets the transport.
    w.t().PlayButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.t().DisplayTimer.isActive(); }, 8000));
    EXPECT_EQ(w.form->SongPosition->text(), QStringLiteral("1:01"));
    EXPECT_EQ(w.t().PlayButton->property("Tag").toInt(), 0);
    EXPECT_EQ(w.t().player().TimePosition, 0);
}

TEST(TransportWindow, TempoButtonsStayWithinTheirRange)
{
    Window w;
    ASSERT_TRUE(w.open());
    const int32_t length = w.t().player().SongLength;
    for (int i = 0; i < 33; ++i) w.t().TempoStep(-1);
    EXPECT_EQ(w.t().Tempo_Null->property("Tag").toInt(), -32);
    EXPECT_TRUE(w.ctx->SongChanged);
    EXPECT_GT(w.t().player().SongLength, length);  // slower: longer
    EXPECT_EQ(w.t().Tempo_Minus->property("Bitmap").toString(), QStringLiteral("Button on"));
    w.t().TempoStep(0);
    EXPECT_EQ(w.t().Tempo_Null->property("Tag").toInt(), 0);
    EXPECT_EQ(w.t().player().SongLength, length);
}

// The "-" and "+" buttons are lit exactly while the offset points their way:
// "0" and the next song's opening put both out.
TEST(TransportWindow, TempoButtonsShowTheOffset)
{
    Window w;
    ASSERT_TRUE(w.open());
    auto lit = [&](QPushButton* b) { return b->property("Bitmap").toString() == QStringLiteral("Button on"); };
    auto click = [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
    TTransportControls& t = w.t();
    const struct {
        QPushButton* button;
        int offset;
        bool minus, plus;
    } steps[] = {
        {t.Tempo_Plus, 1, false, true},  {t.Tempo_Plus, 2, false, true}, {t.Tempo_Null, 0, false, false},
        {t.Tempo_Minus, -1, true, false}, {t.Tempo_Null, 0, false, false}, {t.Tempo_Minus, -1, true, false},
        {t.Tempo_Plus, 0, false, false},  {t.Tempo_Plus, 1, false, true},
    };
    for (const auto& s : steps) {
        click(s.button);
        EXPECT_EQ(t.Tempo_Null->property("Tag").toInt(), s.offset);
        EXPECT_EQ(lit(t.Tempo_Minus), s.minus) << s.offset;
        EXPECT_EQ(lit(t.Tempo_Plus), s.plus) << s.offset;
        EXPECT_FALSE(lit(t.Tempo_Null));
    }
    // Held, the reset button is lit.
    QTest::mousePress(t.Tempo_Null, Qt::LeftButton);
    EXPECT_TRUE(lit(t.Tempo_Null));
    QTest::mouseRelease(t.Tempo_Null, Qt::LeftButton);
    EXPECT_FALSE(lit(t.Tempo_Plus));

    click(t.Tempo_Minus);
    click(t.Tempo_Minus);
    ASSERT_TRUE(lit(t.Tempo_Minus));
    ASSERT_TRUE(w.open());  // another song: its own tempos
    EXPECT_EQ(t.Tempo_Null->property("Tag").toInt(), 0);
    EXPECT_FALSE(lit(t.Tempo_Minus));
    EXPECT_FALSE(lit(t.Tempo_Plus));
}

TEST(TransportWindow, LoopPanel)
{
    Window w;
    w.t().Btn_LoopClick();
    EXPECT_EQ(w.messages.value(0), QStringLiteral("Please open a midi file."));
    ASSERT_TRUE(w.open());
    w.t().Btn_LoopClick();
    EXPECT_TRUE(w.t().Panel_Loop->isVisibleTo(w.form.get()));
    EXPECT_EQ(w.t().E_LoopStart->text(), QStringLiteral("1"));
    EXPECT_EQ(w.t().E_LoopLength->text(), QStringLiteral("4"));
    // A non-digit is refused: the last accepted text comes back.
    w.t().E_LoopStart->setText(QStringLiteral("1a"));
    w.t().LoopEditChanged(w.t().E_LoopStart, w.t().LoopStartBackup);
    EXPECT_EQ(w.t().E_LoopStart->text(), QStringLiteral("1"));
    w.t().Btn_ActivateLoopClick();
    EXPECT_TRUE(w.t().player().Loop.Looping);
    EXPECT_EQ(w.t().player().Loop.LoopStart, 0);
    EXPECT_EQ(w.t().Btn_ActivateLoop->property("Bitmap").toString(), QStringLiteral("LED orange"));
    w.t().Btn_LoopClick();  // closing the panel ends the loop
    EXPECT_FALSE(w.t().player().Loop.Looping);
}

// Opening a song ends a running loop: the loop is off, its points are the new
// song's start and end, and the panel's fields show measure 1 and the song's
// length in measures (4 from 6 measures on).
TEST(TransportWindow, OpeningASongResetsTheLoop)
{
    using namespace testutil;
    auto song = [](int endTick) {
        return header(1, 2, 480) + chunk(eot()) + chunk(ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) +
                                                         ev(uint32_t(endTick), {0x80, 60, 0}) + eot());
    };
    struct Case {
        int endTick;
        const char* length;
    };
    const Case cases[] = {{4000, "3"}, {11000, "4"}, {1000, "1"}};
    Window w;
    ASSERT_TRUE(w.open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endTick);
        w.t().Btn_LoopClick();  // the panel, from the song position
        if (!w.t().Panel_Loop->isVisibleTo(w.form.get())) w.t().Btn_LoopClick();
        w.t().E_LoopStart->setText(QStringLiteral("2"));
        w.t().LoopEditChanged(w.t().E_LoopStart, w.t().LoopStartBackup);
        w.t().E_LoopLength->setText(QStringLiteral("2"));
        w.t().LoopEditChanged(w.t().E_LoopLength, w.t().LoopEndBackup);
        w.t().Btn_ActivateLoopClick();
        ASSERT_TRUE(w.t().player().Loop.Looping);
        ASSERT_TRUE(w.form->OpenChosenFile(writeFile(w.dir.path() + "/loop" + QString::number(c.endTick) + ".mid",
                                                     song(c.endTick))));
        EXPECT_FALSE(w.t().player().Loop.Looping);
        EXPECT_EQ(w.t().Btn_ActivateLoop->property("Bitmap").toString(), QStringLiteral("LED off"));
        EXPECT_EQ(w.t().player().Loop.LoopStart, 0);
        EXPECT_EQ(w.t().player().Loop.LoopEnd, w.t().player().SongLength - 100);
        EXPECT_EQ(w.t().E_LoopStart->text(), QStringLiteral("1"));
        EXPECT_EQ(w.t().E_LoopLength->text(), QString::fromLatin1(c.length));
        // The position slider starts at the song's start, its hover hint too.
        EXPECT_EQ(w.form->Sliders.TrackBar->Value(), 0);
        EXPECT_EQ(w.form->Sliders.TrackBar->TagString(), QStringLiteral("0 ms"));
    }
}

// Eight measures at 120 BPM, the loop on over measure 2.
static void OpenEightMeasuresLoopingMeasureTwo(Window& w)
{
    using namespace testutil;
    ASSERT_TRUE(w.form->OpenChosenFile(writeFile(
        w.dir.path() + "/eight.mid",
        header(1, 2, 480) + chunk(eot()) + chunk(ev(0, {0x90, 60, 90}) + ev(8 * 1920, {0x80, 60, 0}) + eot()))));
    TTransportControls& t = w.t();
    t.Btn_LoopClick();
    t.E_LoopStart->setText(QStringLiteral("2"));
    t.LoopEditChanged(t.E_LoopStart, t.LoopStartBackup);
    t.E_LoopLength->setText(QStringLiteral("1"));
    t.LoopEditChanged(t.E_LoopLength, t.LoopEndBackup);
    t.Btn_ActivateLoopClick();
}

// A tempo step while the loop is on computes its times anew and leaves it on;
// when the length edit was emptied meanwhile, the step only asks for a
// length, and the loop goes on with the times it had.
TEST(TransportWindow, TempoStepKeepsTheLoopOn)
{
    Window w;
    ASSERT_NO_FATAL_FAILURE(OpenEightMeasuresLoopingMeasureTwo(w));
    TTransportControls& t = w.t();
    ASSERT_TRUE(t.player().Loop.Looping);
    EXPECT_EQ(t.player().Loop.LoopStart, 1997);  // measure 2 at 120 BPM, 3 ms early

    w.messages.clear();
    t.TempoStep(1);
    EXPECT_TRUE(t.player().Loop.Looping);
    EXPECT_EQ(t.player().Loop.LoopStart, 1980);  // 121 BPM
    EXPECT_EQ(t.Btn_ActivateLoop->property("Bitmap").toString(), QStringLiteral("LED orange"));
    EXPECT_TRUE(w.messages.isEmpty());

    t.E_LoopLength->setText(QString());
    t.LoopEditChanged(t.E_LoopLength, t.LoopEndBackup);  // an emptied edit changes nothing
    t.TempoStep(1);
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("Please enter Loop length!")});
    EXPECT_TRUE(t.player().Loop.Looping);
    EXPECT_EQ(t.player().Loop.LoopStart, 1980);
    EXPECT_EQ(t.Btn_ActivateLoop->property("Bitmap").toString(), QStringLiteral("LED orange"));
}

// While playing, the tempo step's new tempos reach the song only when the
// player thread takes them: until then the loop keeps its times, and the
// display timer gives it the new tempo's times once the player has them. The
// song lock held here keeps the player from taking them before that.
TEST(TransportWindow, TempoChangeWhilePlayingMovesOrStartsTheLoopOnceThePlayerHasTheTempos)
{
    Window w;
    ASSERT_NO_FATAL_FAILURE(OpenEightMeasuresLoopingMeasureTwo(w));
    TTransportControls& t = w.t();
    TMidiPlayer& p = t.player();
    ASSERT_TRUE(p.Loop.Looping);
    ASSERT_EQ(p.Loop.LoopStart, 1997);  // measure 2 at 120 BPM
    const int32_t oldEnd = p.Loop.LoopEnd;

    w.messages.clear();
    t.PlayButtonClick();
    ASSERT_EQ(p.State, stPlaying);
    {
        SongLock hold(w.ctx->song);
        t.TempoStep(1);
        EXPECT_TRUE(p.TempoChanged);
        EXPECT_TRUE(t.LoopPointsAfterTempo);
        t.DisplayTimerTimer();  // the player has not taken them yet
        EXPECT_TRUE(t.LoopPointsAfterTempo);
        EXPECT_TRUE(p.Loop.Looping);
        EXPECT_EQ(p.Loop.LoopStart, 1997);
        EXPECT_EQ(p.Loop.LoopEnd, oldEnd);
    }
    ASSERT_TRUE(QTest::qWaitFor([&p] { return !p.TempoChanged; }, 20000));
    t.DisplayTimerTimer();
    EXPECT_FALSE(t.LoopPointsAfterTempo);
    EXPECT_EQ(p.State, stPlaying);
    EXPECT_TRUE(p.Loop.Looping);
    EXPECT_EQ(p.Loop.LoopStart, 1980);  // 121 BPM
    EXPECT_LT(p.Loop.LoopEnd, oldEnd);
    EXPECT_TRUE(w.messages.isEmpty());

    // A loop switched on while new tempos wait for the player goes on once
    // it has them, with their times; the window thread does not wait.
    t.E_LoopStart->setText(QStringLiteral("3"));
    t.LoopEditChanged(t.E_LoopStart, t.LoopStartBackup);
    ASSERT_FALSE(p.Loop.Looping);
    {
        SongLock hold(w.ctx->song);
        t.TempoStep(1);
        ASSERT_TRUE(p.TempoChanged);
        t.Btn_ActivateLoopClick();
        EXPECT_FALSE(p.Loop.Looping);
        EXPECT_TRUE(t.ActivateLoopAfterTempo);
        t.DisplayTimerTimer();
        EXPECT_FALSE(p.Loop.Looping);
    }
    ASSERT_TRUE(QTest::qWaitFor([&p] { return !p.TempoChanged; }, 20000));
    t.DisplayTimerTimer();
    EXPECT_FALSE(t.ActivateLoopAfterTempo);
    EXPECT_TRUE(p.Loop.Looping);
    EXPECT_EQ(t.Btn_ActivateLoop->property("Bitmap").toString(), QStringLiteral("LED orange"));
    // measure 3 at 122 BPM: 4000 ms at 120 less its 3 ms, scaled
    EXPECT_GT(p.Loop.LoopStart, 3900);
    EXPECT_LT(p.Loop.LoopStart, 3960);
    EXPECT_TRUE(w.messages.isEmpty());
    t.StopButtonClick();
}

// With the copy-range window open the loop is not switched on: its message
// names the window and the activation button stays off.
TEST(TransportWindow, LoopStaysOffWhileARangeWindowIsOpen)
{
    Window w("de");
    ASSERT_TRUE(w.open());
    w.form->findChild<QAction*>(QStringLiteral("MME_RangeCopy"))->trigger();
    auto* range = w.form->findChild<QWidget*>(QStringLiteral("TCopyRangeForm"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(range->isVisible());
    w.t().Btn_LoopClick();
    w.messages.clear();
    w.t().Btn_ActivateLoopClick();
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("Bitte schliessen Sie erst das Fenster \"Bereich kopieren\".")});
    EXPECT_FALSE(w.t().player().Loop.Looping);
    EXPECT_EQ(w.t().Btn_ActivateLoop->property("Bitmap").toString(), QStringLiteral("LED off"));
    range->close();
    w.t().Btn_ActivateLoopClick();
    EXPECT_TRUE(w.t().player().Loop.Looping);
}

TEST(TransportWindow, RequestTimerShowsTheActiveStripsControllersAsThePanelDoes)
{
    using namespace testutil;
    Window w;
    // Strip 1 pans to 30, strip 2 to 100, both while the song plays.
    const QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 7, 100}) + ev(0, {0xB0, 10, 64}) + ev(0, {0x90, 60, 90}) +
                          ev(240, {0xB0, 10, 30}) + ev(1920, {0x80, 60, 0});
    const QByteArray t2 = ev(0, {0xC1, 0}) + ev(0, {0xB1, 7, 100}) + ev(0, {0xB1, 10, 64}) + ev(0, {0x91, 62, 90}) +
                          ev(240, {0xB1, 10, 100}) + ev(1920, {0x81, 62, 0});
    const QString f = writeFile(w.dir.path() + "/pans.mid",
                                header(1, 3, 480) + chunk(eot()) + chunk(t1 + eot()) + chunk(t2 + eot()));
    ASSERT_TRUE(w.form->OpenChosenFile(f));
    w.form->Mixer->SetMidiChannel(1);
    w.t().PlayButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->Sliders.TB_Panorama->Value() == 100; }, 5000))
        << w.form->Sliders.TB_Panorama->Value();
    EXPECT_EQ(w.form->ControllerValueLabels.at("TB_Panorama")->text(), "36");  // shown as value - 64
    w.t().StopButtonClick();
    EXPECT_EQ(w.ctx->mixer.ActiveMidiIndex, 1);
}

// The song's end (the display timer finds the player stopped by itself)
// returns the strips to the song's first values, as STOP at a stop does.
TEST(TransportWindow, SongEndShowsTheFirstValues)
{
    Window w;
    ASSERT_TRUE(openStartValuesSong(w, "end.mid"));
    w.form->Mixer->SetMidiChannel(1);
    w.t().PlayButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return w.form->Sliders.TB_Volume[1]->Value() == 40 && w.form->Sliders.TB_Panorama->Value() == 20;
    }, 5000));
    // The player stops by itself as at the song's end; the next display tick resets.
    w.t().player().Stop();
    w.t().DisplayTimerTimer();
    EXPECT_EQ(w.t().player().TimePosition, 0);
    EXPECT_EQ(w.form->Sliders.TB_Volume[0]->Value(), 100);
    EXPECT_EQ(w.form->Sliders.TB_Volume[1]->Value(), 80);
    EXPECT_EQ(w.form->L_VolumeValue[1]->text(), "80");
    EXPECT_EQ(w.form->Sliders.TB_Panorama->Value(), 100);
    EXPECT_EQ(w.form->SongPosition->text(), "1:01");
    EXPECT_FALSE(w.t().DisplayTimer.isActive());
}

// The controller overview, open on the panorama, follows the pans the song
// plays on every strip, not only on the active one.
TEST(TransportWindow, RequestTimerRedrawsTheOpenControllerOverview)
{
    using namespace testutil;
    Window w;
    const QByteArray t1 = ev(0, {0xC0, 0}) + ev(0, {0xB0, 10, 64}) + ev(0, {0x90, 60, 90}) +
                          ev(240, {0xB0, 10, 30}) + ev(1920, {0x80, 60, 0});
    const QByteArray t2 = ev(0, {0xC1, 0}) + ev(0, {0xB1, 10, 64}) + ev(0, {0x91, 62, 90}) +
                          ev(240, {0xB1, 10, 100}) + ev(1920, {0x81, 62, 0});
    ASSERT_TRUE(openTwoTracks(w, "overview.mid", t1, t2));
    auto* overview = qobject_cast<TControllerForm*>(w.form->window("TControllerForm"));
    ASSERT_NE(overview, nullptr);
    overview->ChooseController(10);
    overview->show();
    ASSERT_EQ(overview->MidiCh_CtrlValue[0]->Value(), 64);
    ASSERT_EQ(overview->MidiCh_CtrlValue[1]->Value(), 64);
    w.ctx->SongChanged = false;
    w.t().PlayButtonClick();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return overview->MidiCh_CtrlValue[0]->Value() == 30 && overview->MidiCh_CtrlValue[1]->Value() == 100;
    }, 5000)) << overview->MidiCh_CtrlValue[0]->Value() << " " << overview->MidiCh_CtrlValue[1]->Value();
    w.t().StopButtonClick();
    // Shown only: the song is as it was read.
    EXPECT_FALSE(w.ctx->SongChanged);
}

// A tempo step while the song plays and the list editor shows a track: the
// list shows the events' new times (playing stops for the change and goes on).
TEST(TransportWindow, TempoStepWhilePlayingListsTheNewTimes)
{
    Window w;
    ASSERT_TRUE(openStartValuesSong(w, "tempo.mid"));
    w.form->findChild<QAction*>(QStringLiteral("MME_ListEditor"))->trigger();
    auto* list = w.form->findChild<TEventListForm*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    list->CB_TrackList->setCurrentIndex(2);
    QApplication::processEvents();
    auto times = [list] {
        QStringList t;
        for (const ListRow& row : list->model()->rows()) t << row[2];
        return t;
    };
    const QStringList before = times();
    ASSERT_GE(before.size(), 3);

    w.t().PlayButtonClick();
    ASSERT_EQ(w.t().player().State, stPlaying);
    w.t().TempoStep(1);
    QApplication::processEvents();
    EXPECT_EQ(w.t().player().State, stPlaying);
    const QStringList shown = times();
    w.t().StopButtonClick();
    list->UpdateDisplayedEvents();  // the listing of the song as it now stands
    EXPECT_EQ(shown, times());
    EXPECT_NE(shown, before);
}

namespace {

// The controls show the first values of the start-values song's strips, the
// panel those of the active strip 2.
void expectFirstValuesShown(Window& w)
{
    EXPECT_EQ(w.form->Sliders.TB_Volume[0]->Value(), 100);
    EXPECT_EQ(w.form->Sliders.TB_Volume[1]->Value(), 80);
    EXPECT_EQ(w.form->L_VolumeValue[1]->text(), "80");
    EXPECT_EQ(w.form->Sliders.TB_Panorama->Value(), 100);
    EXPECT_EQ(w.form->ControllerValueLabels.at("TB_Panorama")->text(), "36");
}

}  // namespace

TEST(TransportWindow, StopWhileStoppedShowsTheFirstValuesAndEditsNothing)
{
    Window w;
    ASSERT_TRUE(openStartValuesSong(w, "start.mid"));
    w.form->Mixer->SetMidiChannel(1);
    w.t().PlayButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->Sliders.TB_Volume[1]->Value() == 40; }, 5000));
    w.t().StopButtonClick();
    ASSERT_EQ(w.t().player().State, stStopped);
    w.ctx->SongChanged = false;

    for (int press = 0; press < 2; ++press) {
        w.t().StopButtonClick();  // stopped: back to the start
        EXPECT_EQ(w.t().player().TimePosition, 0);
        expectFirstValuesShown(w);
        // ... and nothing was edited: the events keep their values, the song is unchanged.
        const Song& s = w.ctx->song;
        ASSERT_NE(s.FirstControllers[0][10], nullptr);
        ASSERT_NE(s.FirstControllers[1][10], nullptr);
        EXPECT_EQ(s.FirstControllers[0][10]->Value[1], 30);
        EXPECT_EQ(s.FirstControllers[1][10]->Value[1], 100);
        EXPECT_EQ(s.FirstControllers[1][7]->Value[1], 80);
        EXPECT_FALSE(w.ctx->SongChanged) << press;
    }
    EXPECT_EQ(w.ctx->mixer.ActiveMidiIndex, 1);
}

// Every way back to the song start from a later place, while stopped:
// the strips and the panel show the song's first values, as a play from
// there gives them to the keyboard, and nothing of the song is edited. A
// seek there hands them over: nothing waiting for the next start says
// otherwise (STOP sends nothing new: the song's events at the start give
// the keyboard its values).
TEST(TransportWindow, EveryWayBackToTheStartShowsTheFirstValues)
{
    struct Case {
        const char* what;
        std::function<void(Window&)> back;
        bool seeks = true;
    };
    auto bar = [](Window& w) { return w.form->Sliders.TrackBar; };
    const Case cases[] = {
        {"STOP while stopped", [](Window& w) { w.t().StopButtonClick(); }, false},
        {"the bar clicked at the start",
         [bar](Window& w) {
             w.t().TrackBarMouseDown(Qt::LeftButton);
             bar(w)->setValue(0);
             w.t().TrackBarMouseUp(Qt::LeftButton);
         }},
        {"the bar dragged to the start in steps",
         [bar](Window& w) {
             w.t().TrackBarMouseDown(Qt::LeftButton);
             for (int32_t at : {600, 200, 0}) bar(w)->setValue(at);
             w.t().TrackBarMouseUp(Qt::LeftButton);
         }},
        {"<< held to the start",
         [](Window& w) {
             w.t().WindPress(-1);
             for (int i = 0; i < 5; ++i) w.t().TransportTimerTimer();
             w.t().WindRelease(-1);
         }},
        {"a jump to the start", [](Window& w) { w.t().SeekTo(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        ASSERT_TRUE(openStartValuesSong(w, "start.mid"));
        w.t().SlidersUpdateTimer.stop();  // turned by hand
        w.form->Mixer->SetMidiChannel(1);
        w.t().SeekTo(1000);  // past strip 2's volume 40 and pan 20
        w.t().SlidersUpdateTimerTimer();
        ASSERT_EQ(w.form->Sliders.TB_Volume[1]->Value(), 40);
        ASSERT_EQ(w.form->Sliders.TB_Panorama->Value(), 20);
        w.ctx->SongChanged = false;

        c.back(w);
        w.t().SlidersUpdateTimerTimer();
        QCoreApplication::processEvents();
        ASSERT_EQ(w.t().player().TimePosition, 0);
        expectFirstValuesShown(w);
        const Song& s = w.ctx->song;
        for (int strip : {0, 1}) {
            SCOPED_TRACE(strip);
            const TMidiChannelData& md = s.MidiData[size_t(strip)];
            for (int cc : {7, 10}) {
                const PtrMidiEvent first = s.FirstControllers[size_t(strip)][size_t(cc)];
                ASSERT_NE(first, nullptr);
                EXPECT_EQ(md.CtrlArray[size_t(cc)].CtrlEvent, first) << "controller " << cc;
                EXPECT_EQ(md.CtrlArray[size_t(cc)].CtrlValue, first->Value[1]) << "controller " << cc;
                // What waits for the next start, as it sends it (a fader's volume last).
                const TRealtimeChannel& rt = w.t().player().Realtime[size_t(strip)];
                const int waiting = cc == 7 && rt.Volume >= 0 ? rt.Volume : rt.Ctrl[size_t(cc)];
                if (waiting >= 0 && c.seeks) EXPECT_EQ(waiting, first->Value[1]) << "controller " << cc;
            }
            EXPECT_EQ(md.PatchEvent, s.FirstPatches[size_t(strip)]);
        }
        EXPECT_EQ(s.FirstControllers[1][7]->Value[1], 80);
        EXPECT_EQ(s.FirstControllers[1][10]->Value[1], 100);
        EXPECT_FALSE(w.ctx->SongChanged);
    }
}

TEST(TransportWindow, LoopCaptionsSpeakTheProgramsLanguage)
{
    const struct {
        const char* lang;
        const char* length;
        const char* active;
    } cases[] = {{"de", "Länge", "Aktiv"}, {"en", "Length", "Active"}};
    for (const auto& c : cases) {
        Window w(c.lang);
        auto* length = w.t().Panel_Loop->findChild<QLabel*>("L_LoopLength");
        auto* active = w.t().Panel_Loop->findChild<QLabel*>("L_LoopActive");
        ASSERT_NE(length, nullptr);
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(length->text(), QString::fromUtf8(c.length)) << c.lang;
        EXPECT_EQ(active->text(), QString::fromUtf8(c.active)) << c.lang;
    }
}

TEST(TransportWindow, TheContextLetsGoOfThePlayerWithTheWindow)
{
    // The context outlives the main window: its player and playback commands
    // must not name the transport once it is gone.
    Window w;
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.ctx->Player, &w.t().player());
    ASSERT_TRUE(w.ctx->StartPlayback && w.ctx->StopPlayback && w.ctx->IsPlaying);
    w.ctx->StartPlayback();
    EXPECT_TRUE(w.ctx->IsPlaying());
    w.ctx->StopPlayback();
    EXPECT_FALSE(w.ctx->IsPlaying());
    w.form.reset();
    EXPECT_EQ(w.ctx->Player, nullptr);
    EXPECT_FALSE(w.ctx->StartPlayback);
    EXPECT_FALSE(w.ctx->StopPlayback);
    EXPECT_FALSE(w.ctx->IsPlaying);
}

// The stop's duration beside the tempo buttons ("0ms" after a quick stop):
// the label shows its whole text and covers no other control of the display.
TEST(TransportWindow, StopDurationBesideTheTempoButtonsFitsAndCoversNothing)
{
    Window w;
    w.form->show();
    ASSERT_TRUE(w.open());
    QTest::mouseClick(w.t().PlayButton, Qt::LeftButton);
    ASSERT_EQ(w.t().player().State, stPlaying);
    QTest::mouseClick(w.t().StopButton, Qt::LeftButton);
    ASSERT_EQ(w.t().player().State, stStopped);
    QLabel* label = w.t().L_SoloRight;
    ASSERT_TRUE(label->isVisible());
    ASSERT_TRUE(label->text().endsWith("ms")) << label->text().toStdString();
    QApplication::processEvents();
    const QString artifacts = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(artifacts);  // also when this suite runs alone
    EXPECT_TRUE(w.form->DisplayPanel->grab().save(artifacts + "/transport_stop_duration.png"));
    // The text after this stop, and the longest a stop of minutes gives.
    for (const QString& text : {label->text(), QStringLiteral("999999ms")}) {
        SCOPED_TRACE(text.toStdString());
        label->setText(text);
        const QFontMetrics fm(label->font());
        EXPECT_LE(fm.horizontalAdvance(text), label->contentsRect().width());
        EXPECT_LE(fm.height(), label->contentsRect().height());
    }
    for (QWidget* other : label->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == label || !other->isVisible()) continue;
        EXPECT_FALSE(other->geometry().intersects(label->geometry()))
            << other->objectName().toStdString() << " at " << other->x() << ',' << other->y();
    }
}

// After winding, every strip's set values wait for the next start, but the
// strip the sound window shows keeps its bank and program to that window.
TEST(TransportWindow, WindReleaseLeavesTheSoundWindowsProgramToIt)
{
    // Only a sound the open browser chose keeps the strip's program out: a
    // browser that chose nothing leaves the strip to the wind's rule.
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "a sound chosen" : "nothing chosen");
        Window w;
        ASSERT_TRUE(openStartValuesSong(w, "wind.mid"));
        auto* sounds = qobject_cast<TPatchesForm*>(w.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->show();
        sounds->L_Patch00DblClick(1);
        ASSERT_EQ(sounds->DisplayedMidiIndex(), 1);
        if (chosen) {
            TGmOrderedPatches* b = sounds->browserWindow(0);
            ASSERT_NE(b, nullptr);
            soundtest::clickRow(b->LB_Categories, 1);
            soundtest::clickRow(b->LB_CapitalTones, 2);
        }
        TMidiPlayer& p = w.t().player();
        for (TRealtimeChannel& rt : p.Realtime) rt.Reset();

        w.t().WindPress(1);
        w.t().WindRelease(1);
        EXPECT_EQ(p.Realtime[0].Patch, 0);  // the other strip's program is queued
        EXPECT_EQ(p.Realtime[0].Ctrl[7], 100);
        EXPECT_EQ(p.Realtime[1].Patch, chosen ? kUnset : 0);  // the sound window's strip
        EXPECT_EQ(p.Realtime[1].Ctrl[7], 80);
        EXPECT_EQ(p.Realtime[1].Ctrl[10], 100);
    }
}

// The activation lamp lights while the button is held; the release switches
// the loop on (lamp stays lit) or off (lamp goes out).
TEST(TransportWindow, LoopActivationLampFollowsTheButton)
{
    Window w;
    ASSERT_TRUE(w.open());
    TTransportControls& t = w.t();
    t.Btn_LoopClick();
    auto lamp = [&] { return t.Btn_ActivateLoop->property("Bitmap").toString(); };
    const struct {
        bool loopingAfter;
    } steps[] = {{true}, {false}, {true}};
    for (const auto& s : steps) {
        QTest::mousePress(t.Btn_ActivateLoop, Qt::LeftButton);
        EXPECT_EQ(lamp(), QStringLiteral("LED orange"));
        EXPECT_EQ(t.player().Loop.Looping, !s.loopingAfter);  // nothing changes before the release
        QTest::mouseRelease(t.Btn_ActivateLoop, Qt::LeftButton);
        EXPECT_EQ(t.player().Loop.Looping, s.loopingAfter);
        EXPECT_EQ(lamp(), s.loopingAfter ? QStringLiteral("LED orange") : QStringLiteral("LED off"));
    }
}

// The loop panel slides: its cover shrinks by 2 pixels a step from 128 to 0
// when it opens, and grows back to 128 when it closes; then the timer stops.
TEST(TransportWindow, LoopPanelSlidesOpenAndShut)
{
    Window w;
    ASSERT_TRUE(w.open());
    TTransportControls& t = w.t();
    QWidget* cover = t.Panel_LoopCover;
    ASSERT_EQ(cover->height(), 128);
    const struct {
        int tag, endHeight;
        bool panelVisibleAfter;
    } slides[] = {{0, 0, true}, {1, 128, false}, {0, 0, true}};
    for (const auto& s : slides) {
        t.Btn_LoopClick();
        ASSERT_TRUE(t.LoopPanelTimer.isActive());
        EXPECT_EQ(t.LoopPanelTimer.property("Tag").toInt(), s.tag);
        EXPECT_TRUE(t.Panel_Loop->isVisibleTo(w.form.get()));  // visible while it slides
        for (int step = 1; step <= 64; ++step) {
            t.LoopPanelTimerTimer();
            EXPECT_EQ(cover->height(), s.tag == 0 ? 128 - 2 * step : 2 * step) << step;
        }
        EXPECT_TRUE(t.LoopPanelTimer.isActive());
        t.LoopPanelTimerTimer();  // the slide is done
        EXPECT_FALSE(t.LoopPanelTimer.isActive());
        EXPECT_EQ(cover->height(), s.endHeight);
        EXPECT_EQ(t.Panel_Loop->isVisibleTo(w.form.get()), s.panelVisibleAfter);
    }
    EXPECT_GE(cover->width(), t.Panel_Loop->width());
}

// A seek with the bar that resumed playback leaves nothing behind: winding
// later while stopped does not start playback.
TEST(TransportWindow, WindingWhileStoppedAfterASeekDoesNotPlay)
{
    Window w;
    ASSERT_TRUE(w.open());
    TTransportControls& t = w.t();
    t.PlayButtonClick();
    ASSERT_EQ(t.player().State, stPlaying);
    t.TrackBarMouseDown(Qt::LeftButton);
    EXPECT_EQ(t.player().State, stStopped);
    t.TrackBarMouseUp(Qt::LeftButton);
    EXPECT_EQ(t.player().State, stPlaying);  // the seek resumes playback
    t.StopButtonClick();
    ASSERT_EQ(t.player().State, stStopped);
    for (int direction : {-1, 1}) {
        t.WindPress(direction);
        t.WindRelease(direction);
        EXPECT_EQ(t.player().State, stStopped) << direction;
    }
    // A wind that began while playing still resumes.
    t.PlayButtonClick();
    t.WindPress(1);
    EXPECT_EQ(t.player().State, stStopped);
    t.WindRelease(1);
    EXPECT_EQ(t.player().State, stPlaying);
    t.StopButtonClick();
}

// The loop length: none (empty or "0") is asked for; zeros give a loop
// that ends where it starts, which is refused as an error. The loop stays off.
TEST(TransportWindow, LoopLengthMissingOrZero)
{
    Window w;
    ASSERT_TRUE(w.open());
    TTransportControls& t = w.t();
    t.Btn_LoopClick();
    const struct {
        const char* length;
        const char* message;
    } cases[] = {{"", "Please enter Loop length!"}, {"0", "Please enter Loop length!"}, {"00", "Error processing loop points!"}};
    for (const auto& c : cases) {
        w.messages.clear();
        t.E_LoopLength->setText(QString::fromLatin1(c.length));
        t.LoopDataChanged = true;
        t.Btn_ActivateLoopClick();
        EXPECT_EQ(w.messages, QStringList{QString::fromLatin1(c.message)}) << c.length;
        EXPECT_FALSE(t.player().Loop.Looping) << c.length;
        EXPECT_EQ(t.Btn_ActivateLoop->property("Bitmap").toString(), QStringLiteral("LED off"));
    }
}

// A tempo step while stopped in the song shows the new time of the same
// place as the position bar's hint; at the song start the hint is left as it is.
TEST(TransportWindow, TempoStepHintFollowsThePlaceInTheSong)
{
    Window w;
    ASSERT_TRUE(w.open());
    TTransportControls& t = w.t();
    TCustomTrackBar* bar = w.form->Sliders.TrackBar;
    const int32_t middle = t.player().SongLength / 2;
    bar->setValue(middle);  // stopped: the bar seeks
    ASSERT_EQ(t.player().TimePosition, middle);
    t.TempoStep(1);
    const QString inSong = TimeHintText(t.player().TimePosition);
    EXPECT_LT(t.player().TimePosition, middle);  // faster: earlier
    EXPECT_EQ(bar->TagString(), inSong);
    bar->setValue(0);
    ASSERT_EQ(t.player().TimePosition, 0);
    t.TempoStep(1);
    EXPECT_EQ(bar->TagString(), inSong);
}

// The whole program on one fake output port "Synth A", with a song of an old
// note on channel 1 from tick 240 to 480, long enough for a take; settings
// are set between the construction and start().
struct ProgramOnFakePorts {
    QTemporaryDir dir;
    playertest::Recorder rec;
    AppContext ctx{dir.path() + "/config/store.ini"};
    UiPrompts prompts;
    std::unique_ptr<TMainForm> form;

    ProgramOnFakePorts()
    {
        ctx.MidiPortsFactory = [this] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
        prompts.AskYesNo = [](const QString&) { return true; };
        prompts.AskSaveDiscardCancel = [](const QString&) { return 1; };
        prompts.ShowMessage = [](const QString&) {};
        prompts.ShowModal = [](QDialog&) {};
    }
    void start()
    {
        form = std::make_unique<TMainForm>(ctx, QStringList{"velmora"}, prompts);
        form->RunStartupWindows();
        using namespace testutil;
        const QByteArray t1 =
            ev(0, {0xC0, 0}) + ev(240, {0x90, 60, 90}) + ev(240, {0x80, 60, 0}) + ev(3000, {0xB0, 7, 100});
        ASSERT_TRUE(
            form->OpenChosenFile(writeFile(dir.path() + "/old.mid", header(1, 2, 480) + chunk(eot()) + chunk(t1 + eot()))));
    }
};

// The record-mode menu and the settings window change the recording's and the
// outputs' options while the program runs: a take made afterwards goes by
// them (here: replace, and the input passed through with local control off).
// The input is a JACK port of the test's own, which the arming opens.
TEST(TransportWindowJack, RecordModeAndThruChosenAfterTheStartApply)
{
    VLX_REQUIRE_JACK();
    TMidiOutput keys(TMidiApi::Jack, jacktest::clientName("vlxthruchosen", "out"));
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();
    ProgramOnFakePorts prog;
    playertest::Recorder& rec = prog.rec;
    AppContext& ctx = prog.ctx;
    ctx.settings.MidiInputName = keys.Name();
    ctx.settings.RecMidiThru = false;
    ctx.settings.RecMidiMode = 1;
    ASSERT_NO_FATAL_FAILURE(prog.start());
    TMainForm& form = *prog.form;
    TTransportControls& t = *form.Transport;

    form.findChild<QAction*>(QStringLiteral("PMRM_Exchange"))->trigger();  // replace
    ctx.settings.RecMidiThru = true;                                     // the settings window's OK
    ASSERT_EQ(ctx.settings.RecMidiMode, 0);

    t.ArmRecording(0, 0, true);
    ASSERT_TRUE(t.Recording->PortOpen());
    t.PlayButtonClick();
    ASSERT_EQ(t.player().State, stPlaying);
    auto has = [&rec](const QByteArray& m) {
        const std::vector<QByteArray> b = rec.bytes();
        return std::find(b.begin(), b.end(), m) != b.end();
    };
    EXPECT_TRUE(has(playertest::msg({0xB0, 122, 0})));  // local control off on every channel
    EXPECT_TRUE(has(playertest::msg({0xBF, 122, 0})));

    // A note from 100 to 700 ms, over the old one.
    ASSERT_TRUE(t.Recording->StartRecording());
    int32_t at = 100;
    t.Recording->SongTimeAt = [&at](std::chrono::steady_clock::time_point) { return at; };
    const auto now = std::chrono::steady_clock::now();
    t.Recording->HandleMessages({TMyMidiEvent{0x90, 72, 100, 0, {}, now}});
    at = 700;
    t.Recording->HandleMessages({TMyMidiEvent{0x80, 72, 0, 0, {}, now}});
    t.StopButtonClick();
    EXPECT_TRUE(has(playertest::msg({0xB0, 122, 127})));  // and on again

    std::vector<int> notes;
    for (PtrMidiEvent e = ctx.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command == 0x90) notes.push_back(e->Value[0]);
    EXPECT_EQ(notes, std::vector<int>{72});
    keys.Close();
}

// The settings window's thru applies to the next message from the keyboard
// while a strip stays armed, playing or stopped (the port held open): ticked,
// the note goes out on the strip's route; unticked, it stays back.
TEST(TransportWindow, ThruChosenWhileArmedAppliesToTheNextMessage)
{
    struct Case {
        bool playing, thruAtArming, thruNow;
    };
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, false, true}, {true, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "playing " << k.playing << " thru " << k.thruAtArming << " -> " << k.thruNow);
        ProgramOnFakePorts prog;
        playertest::Recorder& rec = prog.rec;
        AppContext& ctx = prog.ctx;
        ctx.settings.RecMidiThru = k.thruAtArming;
        ASSERT_NO_FATAL_FAILURE(prog.start());
        TTransportControls& t = *prog.form->Transport;
        t.ArmRecording(0, 0, true);
        if (k.playing) {
            t.PlayButtonClick();
            ASSERT_EQ(t.player().State, stPlaying);
        }
        ctx.settings.RecMidiThru = k.thruNow;  // the settings window's OK
        rec.clear();
        // A note on the keyboard's channel 4 goes out on the armed strip's channel 1.
        t.Recording->HandleMessages({TMyMidiEvent{0x93, 61, 101, 0, {}, std::chrono::steady_clock::now()}});
        const std::vector<QByteArray> b = rec.bytes();
        EXPECT_EQ(std::find(b.begin(), b.end(), playertest::msg({0x90, 61, 101})) != b.end(), k.thruNow);
        if (k.playing) t.StopButtonClick();
    }
}
