// Recording from the main window: a strip's record switch arms it and opens
// the chosen input, the record button starts the take and playback, STOP
// takes the notes into the armed strip's track. Runs on the JACK server that
// scripts/test starts; skipped without one.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "platform/midi/MidiOutput.h"
#include "playback/RecordInput.h"
#include "playback/ui/TransportControls.h"
#include "core/TempoMap.h"

#include "support/JackTestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace vlx;
using namespace apptest;
using namespace std::chrono_literals;

namespace {


int notesOn(const Song& s, int channel, int key)
{
    int n = 0;
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->DType == 1 && e->Command == 0x90 + channel && e->Value[0] == key && e->Value[1] > 0) ++n;
    return n;
}

// Prompts that answer yes and discard, show no dialog, and hand each message
// to `message` (when given).
UiPrompts answeringPrompts(std::function<void(const QString&)> message = {})
{
    UiPrompts p;
    p.AskYesNo = [](const QString&) { return true; };
    p.AskSaveDiscardCancel = [](const QString&) { return 1; };
    p.ShowMessage = message ? std::move(message) : [](const QString&) {};
    p.ShowModal = [](QDialog&) {};
    return p;
}
}  // namespace

TEST(TransportRecordingJack, RecordSwitchRecordButtonAndStopTakeTheNotes)
{
    VLX_REQUIRE_JACK();
    // The keyboard: a port of the test's own that the program records from.
    TMidiOutput keys(TMidiApi::Jack, jacktest::clientName("vlxkeys", "out"));
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();

    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/config/store.ini");
    ctx.settings.MidiInputName = keys.Name();
    QStringList messages;
    UiPrompts p = answeringPrompts([&](const QString& m) { messages << m; });
    TMainForm form(ctx, {"velmora"}, p);
    form.RunStartupWindows();
    ASSERT_TRUE(form.OpenChosenFile(writeFile(dir.path() + "/song.mid", smallSong(60))));
    TTransportControls& t = *form.Transport;

    // Without an armed strip the record button says so.
    t.RecButtonMouseDown(Qt::LeftButton);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), "Please activate the recording on the desired midi channel.");

    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    ASSERT_TRUE(ctx.song.MidiData[0].Rec);
    ASSERT_TRUE(t.Recording->PortOpen()) << "the chosen input was not opened";
    EXPECT_EQ(t.Recording->Options.RecMidiIndex, 0);

    // The right button offers the recording mode once an input can be used.
    t.RecButtonMouseDown(Qt::RightButton);
    EXPECT_TRUE(form.PopupMenu_RecMode->isVisible());
    form.PopupMenu_RecMode->hide();

    const int before = notesOn(ctx.song, 0, 72);
    ctx.AutoBackupChanged = false;
    t.RecButtonMouseDown(Qt::LeftButton);
    ASSERT_TRUE(t.Recording->RecordingMidi());
    EXPECT_EQ(t.player().State, stPlaying);
    // While the take runs the strips' record switches stay as they are.
    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    form.Mixer->RecMouseDown(1, Qt::LeftButton);
    EXPECT_TRUE(ctx.song.MidiData[0].Rec);
    EXPECT_FALSE(ctx.song.MidiData[1].Rec);
    EXPECT_EQ(t.Recording->Options.RecMidiIndex, 0);
    QTest::qWait(300);
    ASSERT_TRUE(keys.SendShort(0x93, 72, 90));  // any channel goes to the armed strip's channel
    // The REC label lights while the note arrives and goes out after its note off.
    auto lit = [&] { return form.Mixer->L_Rec->styleSheet().contains(QStringLiteral("FF0000")); };
    EXPECT_TRUE(QTest::qWaitFor(lit, 5000));
    QTest::qWait(200);
    ASSERT_TRUE(keys.SendShort(0x83, 72, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lit(); }, 5000));
    t.StopButtonClick();
    EXPECT_FALSE(t.Recording->RecordingMidi());
    EXPECT_EQ(notesOn(ctx.song, 0, 72), before + 1);
    EXPECT_TRUE(ctx.AutoBackupChanged);

    // Edit > Undo names the take and takes it back.
    QAction* undo = form.findChild<QAction*>(QStringLiteral("MME_Undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo - Recording on midi channel 1");
    undo->trigger();
    EXPECT_EQ(notesOn(ctx.song, 0, 72), before);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo");
    keys.Close();
}

// A take made while the song stands two semitones up, from the record
// switch, REC and a keyboard's port to STOP: the song stays transposed (the
// display, the "+" light, the player), and "0" brings the song's note and
// the take's note back, the take's two below the key played.
TEST(TransportRecordingJack, ATakeLeavesTheSongTransposed)
{
    VLX_REQUIRE_JACK();
    TMidiOutput keys(TMidiApi::Jack, jacktest::clientName("vlxtransposed", "out"));
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/config/store.ini");
    ctx.settings.MidiInputName = keys.Name();
    ctx.settings.RecMidiMode = 1;  // mix
    UiPrompts p = answeringPrompts();
    TMainForm form(ctx, {"velmora"}, p);
    form.RunStartupWindows();
    // A piano note held for 20 seconds.
    using namespace testutil;
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 100}) + ev(19200, {0x80, 60, 0});
    const QByteArray song = header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(piano + eot());
    ASSERT_TRUE(form.OpenChosenFile(writeFile(dir.path() + "/song.mid", song)));
    TTransportControls& t = *form.Transport;
    TMixerPanel& mixer = *form.Mixer;
    mixer.SongTransposeClick(1);
    mixer.SongTransposeClick(1);
    ASSERT_EQ(mixer.TransposeDisplay->text(), "2");

    mixer.RecMouseDown(0, Qt::LeftButton);
    ASSERT_TRUE(t.Recording->PortOpen());
    t.RecButtonMouseDown(Qt::LeftButton);
    ASSERT_TRUE(t.Recording->RecordingMidi());
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.player().TimePosition > 0; }, 5000));
    ASSERT_TRUE(keys.SendShort(0x90, 72, 90));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.Recording->Recorder.RecordingEventsArrayElm() == 1; }, 5000));
    ASSERT_TRUE(keys.SendShort(0x80, 72, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.Recording->Recorder.RecordingEventsArrayElm() == 2; }, 5000));
    t.StopButtonClick();
    ASSERT_FALSE(t.Recording->RecordingMidi());

    EXPECT_EQ(mixer.TransposeDisplay->text(), "2");
    EXPECT_EQ(mixer.Transpose_Plus->State(), "Button on");
    EXPECT_EQ(ctx.mixer.SongTranspose, 2);
    EXPECT_EQ(int(t.player().TransposeNew), 2);
    auto notes = [&] {
        std::vector<int> keys;  // every note-on and note-off of the piano's track, in order
        for (PtrMidiEvent e = ctx.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            if (e->DType == 1 && (e->Command & 0xE0) == 0x80) keys.push_back(e->Value[0]);
        return keys;
    };
    EXPECT_EQ(notes(), (std::vector<int>{62, 72, 72, 62}));
    mixer.SongTransposeClick(0);
    EXPECT_EQ(mixer.TransposeDisplay->text(), "0");
    EXPECT_EQ(notes(), (std::vector<int>{60, 70, 70, 60}));
    keys.Close();
}

// A take ended while a key is still down, by each way a take ends: the
// note ends where the player stood then (within the moment the ending took,
// for the ways that play on), at the end of track when the song ran out.
TEST(TransportRecordingJack, AKeyDownWhenTheTakeEndsEndsItsNote)
{
    VLX_REQUIRE_JACK();
    TMidiOutput keys(TMidiApi::Jack, jacktest::clientName("vlxheld", "out"));
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();
    enum class End { Stop, Play, StarKey, SongEnd };
    for (const End how : {End::Stop, End::Play, End::StarKey, End::SongEnd}) {
        SCOPED_TRACE(int(how));
        QTemporaryDir dir;
        AppContext ctx(dir.path() + "/config/store.ini");
        ctx.settings.MidiInputName = keys.Name();
        UiPrompts p = answeringPrompts();
        TMainForm form(ctx, {"velmora"}, p);
        form.RunStartupWindows();
        ASSERT_TRUE(form.OpenChosenFile(writeFile(dir.path() + "/song.mid", smallSong(60))));
        TTransportControls& t = *form.Transport;
        TRecordInput& in = *t.Recording;
        form.Mixer->RecMouseDown(0, Qt::LeftButton);
        ASSERT_TRUE(in.PortOpen());
        t.RecButtonMouseDown(Qt::LeftButton);
        ASSERT_TRUE(in.RecordingMidi());
        // The key goes down once the take's clock has left the song's start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.player().TimePosition > 0; }, 5000));
        ASSERT_TRUE(keys.SendShort(0x90, 72, 90));
        ASSERT_TRUE(QTest::qWaitFor([&] { return in.Recorder.RecordingEventsArrayElm() == 1; }, 5000));

        int32_t from = 0, to = 0;  // the player's time around the ending
        switch (how) {
            case End::Stop:
                t.StopButtonClick();
                from = to = t.player().TimePosition;
                break;
            case End::Play:
            case End::StarKey:
                from = t.player().TimePosition;
                if (how == End::Play) {
                    t.PlayButtonClick();
                } else {
                    QKeyEvent down(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
                    QApplication::sendEvent(&form, &down);
                }
                to = t.player().TimePosition;
                EXPECT_EQ(t.player().State, stPlaying);  // playback goes on
                break;
            case End::SongEnd:
                break;
        }
        if (how == End::SongEnd)
            ASSERT_TRUE(QTest::qWaitFor([&] { return !in.RecordingMidi(); }, 15000));
        ASSERT_FALSE(in.RecordingMidi());
        keys.SendShort(0x80, 72, 0);
        if (how == End::Play || how == End::StarKey) t.StopButtonClick();

        PtrMidiEvent on = nullptr, eot = nullptr;
        for (PtrMidiEvent e = ctx.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent) {
            if (e->DType == 1 && e->Command == 0x90 && e->Value[0] == 72) on = e;
            if (e->isMeta(0x2F)) eot = e;
        }
        ASSERT_NE(on, nullptr);
        ASSERT_NE(eot, nullptr);
        PtrMidiEvent off = on->NoteOffEvent;
        if (!off) {
            ADD_FAILURE() << "the held note has no end";
            continue;
        }
        EXPECT_EQ(off->Command, 0x80);
        EXPECT_EQ(off->Value[0], 72);
        EXPECT_GE(off->Position, on->Position);
        EXPECT_LE(off->Position, eot->Position);
        if (how == End::SongEnd) {
            EXPECT_EQ(off->Position, eot->Position);
            EXPECT_EQ(off->NextEvent, eot);
        } else {
            EXPECT_GE(off->Position, TickAtTime(*ctx.song.TimeZone, from));
            EXPECT_LE(off->Position, TickAtTime(*ctx.song.TimeZone, to));
        }
    }
    keys.Close();
}

// Disarming the last armed strip lets the input go; arming again opens it.
TEST(TransportRecordingJack, DisarmingClosesTheInput)
{
    VLX_REQUIRE_JACK();
    TMidiOutput keys(TMidiApi::Jack, jacktest::clientName("vlxdisarm", "out"));
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/config/store.ini");
    ctx.settings.MidiInputName = keys.Name();
    UiPrompts p = answeringPrompts();
    TMainForm form(ctx, {"velmora"}, p);
    form.RunStartupWindows();
    ASSERT_TRUE(form.OpenChosenFile(writeFile(dir.path() + "/song.mid", smallSong(60))));
    TRecordInput& in = *form.Transport->Recording;
    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    ASSERT_TRUE(in.PortOpen());
    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    EXPECT_FALSE(ctx.song.MidiData[0].Rec);
    EXPECT_FALSE(in.PortOpen());
    EXPECT_EQ(in.Options.RecMidiIndex, -1);
    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    EXPECT_TRUE(in.PortOpen());
    keys.Close();
}

// An input that did not open when the strip was armed is not opened by the
// record button: nothing happens until the strip is armed again.
TEST(TransportRecordingJack, RecordButtonNeedsTheInputTheArmingOpened)
{
    VLX_REQUIRE_JACK();
    TMidiOutput keys(TMidiApi::Jack, jacktest::clientName("vlxlate", "out"));
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();
    const QString name = keys.Name();
    keys.Close();
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/config/store.ini");
    ctx.settings.MidiInputName = name;
    QStringList messages;
    UiPrompts p = answeringPrompts([&](const QString& m) { messages << m; });
    TMainForm form(ctx, {"velmora"}, p);
    form.RunStartupWindows();
    ASSERT_TRUE(form.OpenChosenFile(writeFile(dir.path() + "/song.mid", smallSong(60))));
    TTransportControls& t = *form.Transport;
    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    ASSERT_TRUE(ctx.song.MidiData[0].Rec);
    ASSERT_FALSE(t.Recording->PortOpen());
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();
    ASSERT_EQ(keys.Name(), name);
    messages.clear();
    t.RecButtonMouseDown(Qt::LeftButton);
    EXPECT_FALSE(t.Recording->RecordingMidi());
    EXPECT_FALSE(t.Recording->PortOpen());
    EXPECT_NE(t.player().State, stPlaying);
    EXPECT_TRUE(messages.isEmpty());
    // Armed afresh, the input opens and the button records.
    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    ASSERT_TRUE(t.Recording->PortOpen());
    t.RecButtonMouseDown(Qt::LeftButton);
    EXPECT_TRUE(t.Recording->RecordingMidi());
    t.StopButtonClick();
    keys.Close();
}

// The "OCTAVE" label at the record row's right end: with the chosen input
// open, pressing it lights the REC lamp and holds it lit, releasing it lets
// the lamp go out after three steps; without an open input it does nothing.
TEST(TransportRecordingJack, OctaveLabelHoldsTheRecLamp)
{
    VLX_REQUIRE_JACK();
    TMidiOutput keys(TMidiApi::Jack, jacktest::clientName("vlxoctave", "out"));
    ASSERT_TRUE(keys.OpenVirtual(QStringLiteral("out"))) << keys.LastError().toStdString();
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/config/store.ini");
    ctx.settings.MidiInputName = keys.Name();
    UiPrompts p = answeringPrompts();
    TMainForm form(ctx, {"velmora"}, p);
    form.show();
    form.RunStartupWindows();
    ASSERT_TRUE(form.OpenChosenFile(writeFile(dir.path() + "/song.mid", smallSong(60))));
    TRecordInput& in = *form.Transport->Recording;
    QLabel* octave = form.Mixer->L_OctaveRight;
    ASSERT_NE(octave, nullptr);
    EXPECT_EQ(octave->text(), "OCTAVE");
    EXPECT_TRUE(octave->isVisible());
    // On the REC lamp's line, right of the last strip's record switch.
    EXPECT_EQ(octave->y(), form.Mixer->L_Rec->y());
    EXPECT_GT(octave->x(), form.Mixer->Btn_Rec[15]->geometry().right());
    auto lit = [&] { return form.Mixer->L_Rec->styleSheet().contains(QStringLiteral("FF0000")); };

    // No input open yet: nothing happens.
    QTest::mousePress(octave, Qt::LeftButton);
    EXPECT_FALSE(in.MidiInputMonitor);
    QTest::mouseRelease(octave, Qt::LeftButton);
    EXPECT_FALSE(in.MidiInputMonitor);
    EXPECT_EQ(in.InputMonitorTag, 0);
    EXPECT_FALSE(in.MonitorTick());  // the lamp's next step finds nothing to show
    EXPECT_FALSE(lit());

    form.Mixer->RecMouseDown(0, Qt::LeftButton);
    ASSERT_TRUE(in.PortOpen());
    QTest::mousePress(octave, Qt::LeftButton);
    EXPECT_TRUE(in.MidiInputMonitor);
    EXPECT_EQ(in.InputMonitorTag, 10);
    EXPECT_TRUE(QTest::qWaitFor(lit, 5000));
    EXPECT_TRUE(form.grab().save(windowtest::artifact(QStringLiteral("main_octave_rec_lit"))));
    // Held: the lamp's steps leave it lit.
    for (int step = 0; step < 5; ++step) EXPECT_TRUE(in.MonitorTick());
    EXPECT_TRUE(lit());
    EXPECT_EQ(in.InputMonitorTag, 10);
    QTest::mouseRelease(octave, Qt::LeftButton);
    EXPECT_EQ(in.InputMonitorTag, 3);
    EXPECT_TRUE(in.MidiInputMonitor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lit(); }, 5000));
    EXPECT_FALSE(in.MidiInputMonitor);
    keys.Close();
}
