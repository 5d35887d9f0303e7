// The key editor opened from the Edit menu of the running program: its M and
// S switch the mixer's real strips and the main window's buttons follow, a
// mute made in the main window shows in the key editor, Alt+S leaves a drum
// editor's strip alone, leaving with changes asks before discarding them, and
// the song's end takes the editor back to the start.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "core/Song.h"
#include "core/TempoMap.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/RecordInput.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace vlx;

namespace {

void press(QWidget* to, int code, const QString& text = {}, Qt::KeyboardModifiers m = {})
{
    QKeyEvent down(QEvent::KeyPress, code, m, text);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, code, m, text);
    QApplication::sendEvent(to, &up);
}

// The program with the small song (piano on strip 0, drums on strip 9) and
// the key editor open on the piano.
struct Opened {
    windowtest::Program p{"en"};
    TKeyEditorForm* ke = nullptr;
    QStringList asked;
    bool answer = true;

    Opened()
    {
        p.form->Prompts.AskYesNo = [this](const QString& q) {
            asked << q;
            return answer;
        };
        const QString f = apptest::writeFile(p.dir.path() + "/song.mid", apptest::smallSong(60));
        if (!p.form->OpenChosenFile(f)) return;
        p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
        ke = qobject_cast<TKeyEditorForm*>(p.form->window(QStringLiteral("TKeyEditorForm")));
    }
    Song& song() { return p.ctx->song; }
    TMixerPanel& mixer() { return *p.form->Mixer; }
    int firstNote()
    {
        for (PtrMidiEvent e = song().MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            if ((e->Command & 0xF0) == 0x90) return e->Value[0];
        return -1;
    }
};

bool red(QPushButton* b) { return b->styleSheet().contains(QStringLiteral("FF0000"), Qt::CaseInsensitive); }

}  // namespace

// The track list names the unnamed drum track by the sound its strip shows.
TEST(KeyEditorStrips, TrackListNamesTheStripsSound)
{
    Opened o;
    ASSERT_NE(o.ke, nullptr);
    ASSERT_EQ(o.ke->CB_TrackList->count(), 2);
    EXPECT_EQ(o.ke->CB_TrackList->itemText(0), QStringLiteral("Piano"));
    const QString drums = StripSoundName(o.p.ctx->mixerContext, 9);
    EXPECT_FALSE(drums.isEmpty());
    EXPECT_NE(drums, QStringLiteral("???"));
    EXPECT_EQ(o.ke->CB_TrackList->itemText(1), QStringLiteral("Track 2, ") + drums);
}

TEST(KeyEditorStrips, MuteAndSoloSwitchTheMixersStrips)
{
    Opened o;
    ASSERT_NE(o.ke, nullptr);
    ASSERT_TRUE(o.ke->isVisible());
    ASSERT_EQ(o.ke->Track, 1);
    TMixerPanel& mixer = o.mixer();
    Song& song = o.song();
    ASSERT_TRUE(song.MidiData[0].Active && song.MidiData[9].Active);

    // M (the key and the button) mutes and unmutes strip 0; the main window's LED follows.
    press(o.ke, Qt::Key_M, QStringLiteral("m"));
    EXPECT_TRUE(song.MidiData[0].Mute);
    EXPECT_EQ(mixer.Btn_Mute[0]->State(), QStringLiteral("LED red"));
    EXPECT_TRUE(red(o.ke->Btn_Mute));
    QTest::mouseClick(o.ke->Btn_Mute, Qt::LeftButton);
    EXPECT_FALSE(song.MidiData[0].Mute);
    EXPECT_EQ(mixer.Btn_Mute[0]->State(), QStringLiteral("LED off"));
    EXPECT_FALSE(red(o.ke->Btn_Mute));

    // Muted in the main window: the key editor's M turns red.
    mixer.MuteMouseDown(0, Qt::LeftButton, {});
    EXPECT_TRUE(red(o.ke->Btn_Mute));
    mixer.MuteMouseDown(0, Qt::LeftButton, {});
    EXPECT_FALSE(red(o.ke->Btn_Mute));

    // S soloes strip 0: the drums fall silent and the main window's mute
    // buttons are disabled; M is refused until the solo ends.
    press(o.ke, Qt::Key_S, QStringLiteral("S"), Qt::ShiftModifier);
    EXPECT_TRUE(song.MidiData[0].Solo);
    EXPECT_TRUE(song.MidiData[9].Mute);
    EXPECT_FALSE(song.MidiData[0].Mute);
    EXPECT_TRUE(red(o.ke->Btn_Solo));
    EXPECT_EQ(mixer.Btn_Solo[0]->State(), QStringLiteral("LED orange"));
    EXPECT_EQ(mixer.Btn_Mute[9]->State(), QStringLiteral("LED red"));
    EXPECT_FALSE(mixer.Btn_Mute[9]->isEnabled());
    press(o.ke, Qt::Key_M, QStringLiteral("m"));
    EXPECT_FALSE(song.MidiData[0].Mute);
    QTest::mouseClick(o.ke->Btn_Solo, Qt::LeftButton);
    EXPECT_FALSE(song.MidiData[0].Solo);
    EXPECT_FALSE(song.MidiData[9].Mute);
    EXPECT_TRUE(mixer.Btn_Mute[9]->isEnabled());
    EXPECT_EQ(mixer.Btn_Solo[0]->State(), QStringLiteral("LED off"));
    EXPECT_FALSE(red(o.ke->Btn_Solo));

    // Alt+S leaves a strip alone that a drum editor plays; S still soloes it.
    TMidiPlayer& player = o.p.form->Transport->player();
    player.DrumParts[0].DrumMidiChannel = int(player.Realtime[0].MidiChannel.load());
    press(o.ke, Qt::Key_S, {}, Qt::AltModifier);
    EXPECT_FALSE(song.MidiData[0].Solo);
    press(o.ke, Qt::Key_S, QStringLiteral("s"));
    EXPECT_TRUE(song.MidiData[0].Solo);
    press(o.ke, Qt::Key_S, QStringLiteral("s"));
    player.DrumParts[0].DrumMidiChannel = 16;
    press(o.ke, Qt::Key_S, {}, Qt::AltModifier);
    EXPECT_TRUE(song.MidiData[0].Solo);
}

TEST(KeyEditorStrips, LeavingWithChangesAsksBeforeDiscardingThem)
{
    Opened o;
    ASSERT_NE(o.ke, nullptr);
    ASSERT_EQ(o.firstNote(), 60);
    // A change, then Esc answered with No: the change stays.
    press(o.ke, Qt::Key_A, {}, Qt::ControlModifier);
    press(o.ke, Qt::Key_Up);
    ASSERT_EQ(o.firstNote(), 61);
    o.answer = false;
    press(o.ke, Qt::Key_Escape);
    EXPECT_EQ(o.asked, QStringList{QStringLiteral("Discard all the changes made?")});
    EXPECT_FALSE(o.ke->isVisible());
    EXPECT_EQ(o.firstNote(), 61);

    // Opened again, changed, and left with Yes: the track as it was opened.
    o.p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
    ASSERT_TRUE(o.ke->isVisible());
    press(o.ke, Qt::Key_A, {}, Qt::ControlModifier);
    press(o.ke, Qt::Key_Up);
    ASSERT_EQ(o.firstNote(), 62);
    o.answer = true;
    press(o.ke, Qt::Key_Escape);
    EXPECT_EQ(o.asked.size(), 2);
    EXPECT_EQ(o.firstNote(), 61);

    // Enter plays, Insert stops, through the main window's transport.
    o.p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
    TMidiPlayer& player = o.p.form->Transport->player();
    press(o.ke, Qt::Key_Return);
    EXPECT_EQ(player.State.load(), stPlaying);
    press(o.ke, Qt::Key_Insert);
    EXPECT_EQ(player.State.load(), stStopped);
}

// The mixer moves the piano strip onto MIDI channel 5: the key editor opened
// again still shows the strip's note (the song keeps it on the strip's own
// channel), names channel 5, plays its preview notes there and edits the note.
TEST(KeyEditorStrips, ARedirectedStripKeepsItsNotesAndPlaysOnItsNewChannel)
{
    Opened o;
    ASSERT_NE(o.ke, nullptr);
    Song& song = o.song();
    ASSERT_FALSE(song.MidiData[4].Active);
    o.mixer().RedirectMidiChannel(0, 4);
    ASSERT_EQ(song.MidiData[0].MidiChannel, 4);
    QAction* item = o.p.form->EditMenu->Item(EditTool::KeyEditor);
    item->trigger();  // closed
    item->trigger();  // and opened again
    ASSERT_TRUE(o.ke->isVisible());
    ASSERT_EQ(o.ke->Track, 1);
    EXPECT_EQ(o.ke->L_MidiChannel->text(), QStringLiteral("Ch: 5"));
    QApplication::processEvents();
    o.ke->PanelNotes->repaint();
    EXPECT_EQ(o.ke->View.fNoteMap.size(), 1u);

    TMidiPlayer& player = o.p.form->Transport->player();
    player.Options.GrabMidiDriver = true;
    o.p.rec.take();
    const int y = o.ke->PanelKeys->height() - 5;
    QTest::mousePress(o.ke->PanelKeys, Qt::LeftButton, {}, QPoint(45, y));
    QTest::mouseRelease(o.ke->PanelKeys, Qt::LeftButton, {}, QPoint(45, y));
    const std::vector<QByteArray> sent = o.p.rec.bytes();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(uint8_t(sent[0][0]), 0x94);
    EXPECT_EQ(uint8_t(sent[1][0]), 0x84);

    press(o.ke, Qt::Key_A, {}, Qt::ControlModifier);
    press(o.ke, Qt::Key_Up);
    EXPECT_EQ(o.firstNote(), 61);
}

// The transport's end of the song (its display timer finds the player
// stopped) reaches the open key editor.
TEST(KeyEditorStrips, SongEndTakesTheEditorBackToTheStart)
{
    Opened o;
    ASSERT_NE(o.ke, nullptr);
    o.ke->SetActivePosition(960);
    ASSERT_EQ(o.ke->ActivePosition, 960);
    ASSERT_EQ(o.p.form->Transport->player().State, stStopped);
    o.p.form->Transport->DisplayTimerTimer();
    EXPECT_EQ(o.ke->ActivePosition, 0);
    EXPECT_EQ(o.ke->View.fLeftPosition, 0);
}

// A seek with the position bar while stopped moves the open key editor's
// position line to the same tick; the return to the start takes it back to 0.
TEST(KeyEditorStrips, PositionBarSeekMovesThePositionLine)
{
    Opened o;
    ASSERT_NE(o.ke, nullptr);
    TTransportControls& t = *o.p.form->Transport;
    ASSERT_EQ(t.player().State, stStopped);
    const Song& s = o.song();
    const int32_t ms = TimeAtTick(*s.TimeZone, 960);
    ASSERT_GT(ms, 0);
    ASSERT_LE(ms, t.player().SongLength);
    o.p.form->Sliders.TrackBar->setValue(ms);
    EXPECT_EQ(o.ke->ActivePosition, TickAtTime(*s.TimeZone, ms));
    EXPECT_NEAR(o.ke->ActivePosition, 960, 1);

    // A position the editor chose itself keeps its tick.
    o.ke->SetActivePosition(1441);
    o.p.form->Sliders.TrackBar->setValue(TimeAtTick(*s.TimeZone, 1441));
    EXPECT_EQ(o.ke->ActivePosition, 1441);

    t.StopButtonClick();  // stopped: back to the start
    EXPECT_EQ(o.ke->ActivePosition, 0);
}

// While the song plays and records on the strip the key editor shows, each
// note message of the take is drawn over the notes: the finished note twice
// (its note-on and its note-off), the held one once. A take on another
// strip's channel draws nothing.
TEST(KeyEditorStrips, RecordingOnTheEditorsChannelIsDrawnMessageByMessage)
{
    for (const bool sameChannel : {true, false}) {
        SCOPED_TRACE(sameChannel ? "the editor's channel" : "another channel");
        using namespace testutil;
        windowtest::Program p{"en"};
        // A song that plays for 20 seconds.
        const QByteArray t1 = meta(0, 0x03, "Piano") + ev(0, {0x90, 60, 100}) + ev(19200, {0x80, 60, 0});
        const QByteArray song = header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t1 + eot());
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/long.mid", song)));
        p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
        auto* ke = qobject_cast<TKeyEditorForm*>(p.form->window(QStringLiteral("TKeyEditorForm")));
        ASSERT_NE(ke, nullptr);
        ASSERT_EQ(ke->fMidiChannel, 0);
        TRecordInput& in = *p.form->Transport->Recording;
        ASSERT_TRUE(sameChannel ? in.ArmStrip(0, 0) : in.ArmStrip(1, 1));
        ASSERT_TRUE(in.StartRecording());
        std::vector<TRecordingEventsRec>& take = in.Recorder.RecordingEventsArray;
        take.push_back({.MidiMessage = 0x90, .Data1 = 62, .Data2 = 90, .NoteOffIdx = 1, .PlayPos = 0});
        take.push_back({.MidiMessage = 0x80, .Data1 = 62, .NoteOnIdx = 0, .PlayPos = 120});
        take.push_back({.MidiMessage = 0x90, .Data1 = 64, .Data2 = 80, .PlayPos = 60});

        press(ke, Qt::Key_Return);
        TMidiPlayer& player = p.form->Transport->player();
        ASSERT_EQ(player.State.load(), stPlaying);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ke->ActivePosition > 240; }, 15000));
        std::vector<int> notes, velocities;
        for (const RecordedNote& n : ke->rNoteMap) {
            notes.push_back(n.Note);
            velocities.push_back(n.Velocity);
        }
        EXPECT_EQ(notes, sameChannel ? std::vector<int>({62, 62, 64}) : std::vector<int>());
        EXPECT_EQ(velocities, sameChannel ? std::vector<int>({90, 90, 80}) : std::vector<int>());
        in.Recorder.Start();  // nothing of this made-up take goes into the song
        press(ke, Qt::Key_Insert);
        EXPECT_EQ(player.State.load(), stStopped);
    }
}

// The key editor looks at the player's position only while the song plays:
// from the start of playback, or from its opening during playback, to the stop.
TEST(KeyEditorStrips, ThePositionIsFollowedOnlyWhileTheSongPlays)
{
    Opened o;
    ASSERT_NE(o.ke, nullptr);
    TMidiPlayer& player = o.p.form->Transport->player();
    QAction* item = o.p.form->EditMenu->Item(EditTool::KeyEditor);
    EXPECT_FALSE(o.ke->PositionTimer->isActive()) << "opened while stopped";
    press(o.ke, Qt::Key_Return);
    ASSERT_EQ(player.State.load(), stPlaying);
    EXPECT_TRUE(o.ke->PositionTimer->isActive()) << "playback started";
    press(o.ke, Qt::Key_Insert);
    ASSERT_EQ(player.State.load(), stStopped);
    EXPECT_FALSE(o.ke->PositionTimer->isActive()) << "playback stopped";

    // Hidden from the menu while stopped, playback started, opened again.
    item->trigger();
    ASSERT_FALSE(o.ke->isVisible());
    o.p.form->Transport->PlayButtonClick();
    ASSERT_EQ(player.State.load(), stPlaying);
    EXPECT_FALSE(o.ke->PositionTimer->isActive()) << "hidden";
    item->trigger();
    ASSERT_TRUE(o.ke->isVisible());
    EXPECT_TRUE(o.ke->PositionTimer->isActive()) << "opened while playing";
    // The song played to its end.
    o.p.form->Transport->StopAsAtSongEnd();
    EXPECT_FALSE(o.ke->PositionTimer->isActive()) << "song end";
}

// The main window's solo button of the strip the key editor shows is the
// editor's own solo: while stopped with no port held open the drums fall
// silent at once (the main window's own solo sends nothing then). Another
// strip's button, or the editor hidden, leaves the main window to solo it.
TEST(KeyEditorStrips, MainWindowSoloOfTheShownStripIsTheEditorsSolo)
{
    Opened o;
    ASSERT_NE(o.ke, nullptr);
    ASSERT_TRUE(o.ke->isVisible());
    ASSERT_EQ(o.ke->Track, 1);
    Song& song = o.song();
    TMidiPlayer& player = o.p.form->Transport->player();
    player.Options.GrabMidiDriver = false;
    ASSERT_EQ(player.State.load(), stStopped);
    const QByteArray drumsSoundOff("\xB9\x78\x00", 3), drumsNotesOff("\xB9\x7B\x00", 3);
    struct Case {
        const char* what;
        int strip;
        bool hidden;
        bool drumsSilenced;
    };
    for (const Case& c : {Case{"the shown strip", 0, false, true}, Case{"another strip", 9, false, false},
                          Case{"the editor hidden", 0, true, false}}) {
        SCOPED_TRACE(c.what);
        if (c.hidden) o.ke->hide();
        o.p.rec.take();
        o.mixer().SoloMouseDown(c.strip, {});
        EXPECT_TRUE(song.MidiData[size_t(c.strip)].Solo);
        EXPECT_FALSE(o.mixer().Btn_Mute[0]->isEnabled());
        const std::vector<QByteArray> sent = o.p.rec.bytes();
        const auto at = std::find(sent.begin(), sent.end(), drumsSoundOff);
        EXPECT_EQ(at != sent.end() && at + 1 != sent.end() && at[1] == drumsNotesOff, c.drumsSilenced);
        if (!c.hidden) EXPECT_EQ(red(o.ke->Btn_Solo), c.strip == 0);
        o.mixer().SoloMouseDown(c.strip, {});
        EXPECT_FALSE(song.MidiData[size_t(c.strip)].Solo);
        EXPECT_TRUE(o.mixer().Btn_Mute[0]->isEnabled());
    }
}
