// The transpose-range, fade-out, track and new-song dialogs: pictures in
// both languages, and runs through their controls on songs written byte by
// byte (the tools' work itself is tested without windows).
#include "support/TestUtil.h"
#include "core/FirstValues.h"
#include "core/NotePairing.h"
#include "tools/EditUndo.h"
#include "tools/ToolTestUtil.h"
#include "tools/ui/CopyTrackForm.h"
#include "tools/ui/DeleteTrackForm.h"
#include "tools/ui/FadeOutForm.h"
#include "tools/ui/MoveTrackForm.h"
#include "tools/ui/NewSongForm.h"
#include "tools/ui/TransposeRangeForm.h"

#include "support/WindowTestUtil.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace vlx;
using namespace tooltest;
using testutil::NoteTuple;

namespace {

using testutil::kBar;

// Readies a loaded song for the dialogs: SetFirstValues runs first, then each channel that has at
// least one note-on is marked active. A channel holding only controllers or a program change gets
// no mark here. The tests call it right after load, before building the channel lists from the
// song.
void activate(Song& s)
{
    SetFirstValues(s);
    for (TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
            if (IsNoteOnEvent(*p)) s.MidiData[size_t(p->channel())].Active = true;
    // Gives each of the sixteen strips the MIDI channel of its own number, so strip and channel
    // indexes can be used interchangeably below.
    for (int i = 0; i < 16; ++i) s.MidiData[size_t(i)].MidiChannel = int8_t(i);
}

// Piano on channel 1, strings on channel 3, drums on channel 10; eight bars.
QByteArray threeStrips()
{
    // Channels are zero-based in the event helpers: 0, 2 and 9 here are the channels 1, 3 and 10
    // that the dialogs show.
    std::vector<Ev> piano{program(0, 0, 0), cc(0, 0, 7, 100)}, strings{program(0, 2, 48)}, drums;
    // One note per bar and channel, always on the same key: 60 for piano, 67 for strings, 36 for
    // drums. The later tests count on exactly eight strings notes of key 67.
    for (int b = 0; b < 8; ++b) {
        piano.push_back(on(b * kBar, 0, 60));
        piano.push_back(off(b * kBar + 480, 0, 60));
        strings.push_back(on(b * kBar + 960, 2, 67));
        strings.push_back(off(b * kBar + 1440, 2, 67));
        drums.push_back(on(b * kBar, 9, 36));
        drums.push_back(off(b * kBar + 100, 9, 36));
    }
    // The last strings note ends at 7 * kBar + 1440. This controller is the latest event and
    // stretches the song to 10 ticks before the end of bar 8.
    drums.push_back(cc(8 * kBar - 10, 9, 121, 0));
    // 500000 microseconds per quarter in 4/4 make a bar last 2 seconds and the eight bars 16
    // seconds, which the fade-out test relies on.
    return smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, piano, strings, drums});
}

QString sound(int strip) { return QStringLiteral("Sound %1").arg(strip + 1); }

// Shows the window, lets the event loop run for 20 ms so that layout and painting can happen, then
// saves a picture of it. The ASSERT leaves only this function, so a picture that can't be saved
// fails the test without ending it.
void shot(QWidget& w, const QString& name)
{
    w.show();
    QTest::qWait(20);
    ASSERT_TRUE(w.grab().save(windowtest::artifact(name))) << name.toStdString();
}

// Records what a dialog reports. The callbacks capture `this`, so an instance must stay where it
// is and outlive every form that got its services; the tests declare it before the forms for that
// reason.
struct Collected {
    QStringList messages;
    int undoSet = 0;
    int closed = 0;
    // Services for the two dialogs that work on a range of bars, transpose and fade-out. Both
    // counters and the message list are shared by all forms served from the same instance.
    RangeDialogServices range(bool german = false)
    {
        RangeDialogServices s;
        s.German = german;
        s.Message = [this](const QString& m) { messages << m; };
        s.UndoSet = [this] { ++undoSet; };
        s.Closed = [this] { ++closed; };
        return s;
    }
    // Services for the track dialogs with only language and messages set. Tests that need Copied,
    // Deleted, Moved or the like add them to the returned copy.
    TrackDialogServices track(bool german = false)
    {
        TrackDialogServices s;
        s.German = german;
        s.Message = [this](const QString& m) { messages << m; };
        return s;
    }
};

}  // namespace

// Builds every dialog once per language on the same song. No Ok button is pressed, so the song
// stays as loaded and the second round starts from the same lists.
TEST(ToolDialogsWindow, PicturesInBothLanguages)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    for (bool de : {false, true}) {
        const QString lang = de ? "de" : "en";
        Collected c;
        TTransposeRangeForm tr(doc, {c.range(de), {}});
        tr.Prepare(TransposeChannelList(doc.song(), sound, de));
        tr.SetAmount(-7);
        // setChecked sends no clicked signal, so the list is enabled by hand on the next line to
        // get the picture of the "one channel" state.
        tr.RB_OnlyOnChannel->setChecked(true);
        tr.CB_OnlyOnChannel->setEnabled(true);
        shot(tr, "transpose_range_" + lang);
        // The English titles of the transpose, copy and delete dialogs begin with a space, and the
        // comparison is exact; the German ones have none.
        EXPECT_EQ(tr.windowTitle(), de ? "Bereich transponieren" : " Transpose range");

        TFadeOutForm fade(doc, c.range(de));
        fade.Prepare("5");
        shot(fade, "fade_out_" + lang);

        TCopyTrackForm copy(doc, c.track(de));
        copy.Prepare(BuildCopyTrackLists(doc.song(), sound));
        shot(copy, "copy_track_" + lang);
        EXPECT_EQ(copy.windowTitle(), de ? "Spur kopieren" : " Copy track");

        TDeleteTrackForm del(doc, c.track(de));
        // The last argument is the strip whose entry the dialog starts on, here strip 0.
        del.Prepare(DeleteTrackList(doc.song(), sound, 0));
        shot(del, "delete_track_" + lang);
        EXPECT_EQ(del.windowTitle(), de ? QString::fromUtf8("Spur (MIDI Kanal) löschen") : " Delete track (midi channel)");

        TMoveTrackForm move(doc, c.track(de));
        move.Prepare(MoveTrackList(doc.song(), sound, 2));
        shot(move, "move_track_" + lang);
        // Strip 2 is preselected. The move list pads the channel number with a space to two
        // places, unlike the delete list, which shows "3 - Sound 3".
        EXPECT_EQ(move.CB_SourceMidiChannel->currentText(), " 3 - Sound 3");

        NewSongDialogServices ns;
        ns.German = de;
        TNewMidiDataForm news(ns);
        shot(news, "new_song_" + lang);
        // German in both languages.
        EXPECT_EQ(news.windowTitle(), "neues Midifile");
        EXPECT_EQ(news.L_Resolution->text(), QString::fromUtf8("Auflösung"));
        EXPECT_EQ(news.L_Taktart->text(), "Taktart");
        EXPECT_EQ(news.L_Tempo->text(), "Tempo");
        EXPECT_EQ(news.Btn_Cancel->text(), "Abbrechen");
        EXPECT_EQ(news.Btn_OK->text(), "OK");
    }
}

// The delete-track dialog at its designed size, 270 x 75, in both languages:
// the buttons where they stand, the list beside its label, every text whole.
TEST(ToolDialogsWindow, DeleteTrackSizeAndPlaces)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    for (const bool de : {true, false}) {
        SCOPED_TRACE(de);
        Collected c;
        TDeleteTrackForm f(doc, c.track(de));
        f.Prepare(DeleteTrackList(doc.song(), sound, 0));
        f.show();
        EXPECT_EQ(f.size(), QSize(270, 75));
        // Equal minimum and maximum sizes mean the user can't resize the window, so the fixed
        // positions below hold for as long as it is open.
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_EQ(f.L_MidiChannel->pos(), QPoint(9, 12));
        EXPECT_EQ(f.Btn_Cancel->geometry(), QRect(80, 45, 80, 25));
        EXPECT_EQ(f.Btn_Ok->geometry(), QRect(180, 45, 80, 25));
        // The list ends 10 pixels from the right edge and starts at 80, or
        // after a label that needs more room.
        const QRect list = f.CB_MidiChannel->geometry();
        EXPECT_EQ(list.y(), 10);
        EXPECT_EQ(list.height(), 25);
        // QRect::right() is x + width - 1. In a window 270 wide, a last column of 259 leaves the
        // columns 260 to 269 free, which are the 10 pixels.
        EXPECT_EQ(list.right(), 259);
        EXPECT_GE(list.x(), 80);
        EXPECT_GT(list.x(), f.L_MidiChannel->geometry().right());
        // Only the German label is held to the designed start of 80; the English list may begin
        // further right to make room for its label.
        if (de) EXPECT_EQ(list.x(), 80);
        EXPECT_LE(f.L_MidiChannel->fontMetrics().horizontalAdvance(f.L_MidiChannel->text()), f.L_MidiChannel->width());
        // The 8 extra pixels keep the button text clear of the frame on both sides.
        for (QPushButton* b : {f.Btn_Ok, f.Btn_Cancel})
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width());
        // The 30 extra pixels leave room for the drop-down's arrow and frame next to the chosen
        // entry.
        EXPECT_GE(list.width(), f.CB_MidiChannel->fontMetrics().horizontalAdvance(f.CB_MidiChannel->currentText()) + 30);
    }
}

// The copy-track dialog at 290 x 105 and the fade-out dialog at 190 x 145,
// in both languages: the buttons where they stand, every control inside the
// window and every text whole.
TEST(ToolDialogsWindow, CopyTrackAndFadeOutSizeAndPlaces)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    // Checks a whole window at once. Only direct children are held against the window's rectangle,
    // because a widget's geometry is relative to its own parent. Labels and buttons are looked up
    // at any depth, since their text is compared with their own width.
    const auto inside = [](QWidget& w) {
        for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(w.rect().contains(c->geometry())) << c->metaObject()->className();
        for (QLabel* l : w.findChildren<QLabel*>())
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
        for (QPushButton* b : w.findChildren<QPushButton*>())
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << b->text().toStdString();
    };
    for (const bool de : {true, false}) {
        SCOPED_TRACE(de);
        Collected c;
        TCopyTrackForm copy(doc, c.track(de));
        copy.Prepare(BuildCopyTrackLists(doc.song(), sound));
        copy.show();
        EXPECT_EQ(copy.size(), QSize(290, 105));
        EXPECT_EQ(copy.minimumSize(), copy.maximumSize());
        EXPECT_EQ(copy.L_FromMidiChannel->pos(), QPoint(9, 13));
        EXPECT_EQ(copy.L_ToMidiChannel->pos(), QPoint(9, 43));
        EXPECT_EQ(copy.Btn_Cancel->geometry(), QRect(100, 75, 80, 25));
        EXPECT_EQ(copy.Btn_Ok->geometry(), QRect(200, 75, 80, 25));
        // Both lists end at column 279, which leaves 10 free pixels in the width of 290, as the
        // delete dialog does at its own width.
        for (QComboBox* list : {copy.CB_SourceMidiChannel, copy.CB_DestMidiChannel}) {
            EXPECT_GE(list->x(), 100);
            EXPECT_EQ(list->geometry().right(), 279);
            EXPECT_EQ(list->height(), 25);
        }
        EXPECT_EQ(copy.CB_SourceMidiChannel->y(), 10);
        EXPECT_EQ(copy.CB_DestMidiChannel->y(), 40);
        if (de) EXPECT_EQ(copy.CB_SourceMidiChannel->x(), 100);
        EXPECT_GT(copy.CB_SourceMidiChannel->x(), copy.L_FromMidiChannel->geometry().right());
        EXPECT_GT(copy.CB_DestMidiChannel->x(), copy.L_ToMidiChannel->geometry().right());
        inside(copy);

        TFadeOutForm fade(doc, c.range(de));
        // Shown without Prepare, so size and layout must already be right from the constructor.
        fade.show();
        EXPECT_EQ(fade.size(), QSize(190, 145));
        EXPECT_EQ(fade.minimumSize(), fade.maximumSize());
        inside(fade);
    }
}

// Follows one dialog from its arrows through two refusals to a real run, so each step starts from
// the state the last one left: amount, chosen channel and radio button.
TEST(ToolDialogsWindow, TransposeAmountListAndRun)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    Collected c;
    TTransposeRangeForm f(doc, {c.range(), {}});
    f.Prepare(TransposeChannelList(doc.song(), sound, false));
    f.show();
    // The arrows stop at +12 and -12; a double click on the amount resets it.
    for (int i = 0; i < 14; ++i) QTest::mouseClick(f.Tr_Up, Qt::LeftButton);
    // Fourteen clicks from 0 would give 14, so the last two must have had no effect.
    EXPECT_EQ(f.L_Transpose->text(), "12");
    // From 12, 24 clicks reach -12; the other six try to go past it.
    for (int i = 0; i < 30; ++i) QTest::mouseClick(f.Tr_Down, Qt::LeftButton);
    EXPECT_EQ(f.Amount(), -12);
    QTest::mouseDClick(f.L_Transpose, Qt::LeftButton);
    EXPECT_EQ(f.L_Transpose->text(), "0");

    // Ok with no amount refuses; the dialog stays open.
    QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(c.messages, QStringList{"Please enter the semitones value"});
    EXPECT_TRUE(f.isVisible());

    // One channel: the list is enabled by its radio button; a channel without notes is told at once and at Ok.
    c.messages.clear();
    QTest::mouseClick(f.RB_OnlyOnChannel, Qt::LeftButton);
    EXPECT_TRUE(f.CB_OnlyOnChannel->isEnabled());
    // Choosing this entry already brings the first of the two messages expected below; the second
    // comes from Ok and names the channel.
    windowtest::choose(f.CB_OnlyOnChannel, "02 - no notes");
    // A non-zero amount is needed here, otherwise Ok would stop at the missing semitones and never
    // get to the channel.
    f.SetAmount(2);
    QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(c.messages, QStringList({"This MIDI channel can't be transposed.", "The MIDI channel 2 can't be transposed."}));

    // Channel 3 over bars 2 to 4: only its notes there move by 2.
    c.messages.clear();
    windowtest::choose(f.CB_OnlyOnChannel, "03 - Sound 3");
    f.E_SourceFromMeasure->setText("2");
    // The end bar is not included: from 2 to 5 covers the notes in bars 2, 3 and 4.
    f.E_SourceToMeasure->setText("5");
    QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
    EXPECT_TRUE(c.messages.isEmpty()) << c.messages.join('|').toStdString();
    EXPECT_FALSE(f.isVisible());
    // Counted once although Ok was clicked three times, so the two refused runs set no undo.
    EXPECT_EQ(c.undoSet, 1);
    EXPECT_EQ(doc.Undo.Code, kUndoTransposeRange);
    EXPECT_EQ(f.E_SourceFromMeasure->text(), "1");  // closing resets the fields
    std::vector<int> stringNotes;
    // A note tuple starts with the zero-based channel, followed by the key; 2 is the strings
    // channel.
    for (const NoteTuple& n : testutil::scanNotes(save(doc.song())))
        if (std::get<0>(n) == 2) stringNotes.push_back(std::get<1>(n));
    // Three of the eight notes went from 67 to 69 and five stayed, which proves both the range and
    // its open end.
    EXPECT_EQ(std::count(stringNotes.begin(), stringNotes.end(), 69), 3);
    EXPECT_EQ(std::count(stringNotes.begin(), stringNotes.end(), 67), 5);
    QTest::mouseClick(f.RB_AllChannels, Qt::LeftButton);
    EXPECT_FALSE(f.CB_OnlyOnChannel->isEnabled());
}

// Request() is read straight from the controls, first untouched, then after Prepare, then after a
// change of controller. The second half runs the fade with what the earlier steps left in the
// fields.
TEST(ToolDialogsWindow, FadeOutReadsItsChoicesAndRuns)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    Collected c;
    TFadeOutForm f(doc, c.range());
    // Nothing chosen: 16 steps on controller 11; the launcher's preset: 64 steps, 10 s.
    EXPECT_EQ(f.Request().Steps, 16);
    EXPECT_EQ(f.Request().Controller, 11);
    f.Prepare("3");
    const FadeOutRequest q = f.Request();
    // Bar and length come back as the text of their fields, steps and controller as numbers.
    EXPECT_EQ(q.Bar, "3");
    EXPECT_EQ(q.Seconds, "10");
    EXPECT_EQ(q.Steps, 64);
    EXPECT_EQ(q.Controller, 11);
    f.Prepare(QString());
    EXPECT_EQ(f.E_Position->text(), "3");  // no position: the field keeps its bar
    f.CB_FadeCtrl->setCurrentIndex(0);
    // The first entry of the list is controller 7, channel volume; the preset 11 is expression.
    EXPECT_EQ(f.Request().Controller, 7);

    // 10 seconds from bar 7 are too long for the song (8 bars of 2 s); 4 seconds from bar 5 fit.
    f.E_Position->setText("7");
    f.show();
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(c.messages.size(), 1);
    EXPECT_TRUE(f.isVisible());
    c.messages.clear();
    // Bar 5 starts at 8 seconds, and a 4-second fade ends at 12, well inside the 16.
    f.E_Position->setText("5");
    f.E_FadeLength->setText("4");
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_TRUE(c.messages.isEmpty()) << c.messages.join('|').toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(doc.Undo.Code, kUndoFadeOut);
    EXPECT_EQ(c.undoSet, 1);
}

// Goes through the refusals in the order the dialog checks, source before destination, and then
// copies channel 3 to the unused channel 6.
TEST(ToolDialogsWindow, CopyTrackRefusalsAndCopy)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    Collected c;
    int copiedFrom = -1, copiedTo = -1;
    TrackDialogServices s = c.track();
    // Both arguments are zero-based strips, so the entries "3 - Sound 3" and "6" arrive as 2 and
    // 5.
    s.Copied = [&](int from, int to) {
        copiedFrom = from;
        copiedTo = to;
    };
    TCopyTrackForm f(doc, s);
    f.Prepare(BuildCopyTrackLists(doc.song(), sound));
    f.show();
    // Enter with nothing chosen: the message, the dialog stays.
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(c.messages, QStringList{"Please select the source midi channel!"});
    EXPECT_TRUE(f.isVisible());
    windowtest::choose(f.CB_SourceMidiChannel, "3 - Sound 3");
    QTest::keyClick(&f, Qt::Key_Return);
    // The list isn't cleared between the tries, so only the newest message is compared.
    EXPECT_EQ(c.messages.last(), "Please select the destination midi channel!");
    windowtest::choose(f.CB_DestMidiChannel, "6");
    // Taken before the copy, because the copy goes into a track of its own instead of joining an
    // existing one.
    const size_t tracks = doc.song().MidiTrack.size();
    QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(copiedFrom, 2);
    EXPECT_EQ(copiedTo, 5);
    EXPECT_EQ(doc.song().MidiTrack.size(), tracks + 1);
    EXPECT_TRUE(doc.song().MidiData[5].Active);
    int copiedNotes = 0;
    // Adds 1 for each note of key 67 on channel 6. The source has one such note in each of its
    // eight bars, so a complete copy gives 8.
    for (const NoteTuple& n : testutil::scanNotes(save(doc.song()))) copiedNotes += std::get<0>(n) == 5 && std::get<1>(n) == 67;
    EXPECT_EQ(copiedNotes, 8);
}

// Runs the same dialog twice, first answering No and then Yes. The callbacks hold references to
// the locals here, so changing `answer` between the runs is enough to change the reply.
TEST(ToolDialogsWindow, DeleteTrackAsksUnsolosAndCloses)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    // With the strip soloed, the test can see that the solo is taken off even when the deletion is
    // then declined.
    doc.song().MidiData[2].Solo = true;
    Collected c;
    QStringList questions;
    bool answer = false;
    int unsoloed = -1;
    DeleteTrackResult outcome;
    TrackDialogServices s = c.track();
    s.Unsolo = [&](int strip) {
        unsoloed = strip;
        doc.song().MidiData[size_t(strip)].Solo = false;
    };
    // The dialog gets its delete services from a function. The inner callbacks refer to
    // `questions` and `answer` in the test body, not to anything local to this lambda, so they
    // stay valid after it returns.
    s.DeleteServices = [&] {
        DeleteTrackServices d;
        d.AskYesNo = [&](const QString& q) {
            questions << q;
            return answer;
        };
        d.PatchName = sound;
        return d;
    };
    s.ActiveStrip = [] { return 2; };
    s.Deleted = [&](const DeleteTrackResult& r) { outcome = r; };
    TDeleteTrackForm f(doc, s);
    f.Prepare(DeleteTrackList(doc.song(), sound, 2));
    EXPECT_EQ(f.CB_MidiChannel->currentText(), "3 - Sound 3");
    // No: nothing deleted, yet the solo is off and the dialog closed.
    f.show();
    QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(unsoloed, 2);
    // The question carries the one-based channel and the patch name, with carriage returns as line
    // breaks; one entry means it was asked once.
    EXPECT_EQ(questions, QStringList{"On midi channel 3 is a \"Sound 3\" playing\rDelete all events on this midi channel?\r"});
    EXPECT_EQ(outcome.Outcome, DeleteTrackOutcome::Declined);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(doc.song().MidiData[2].Active);
    // Yes: the strip goes and the next active strip above it takes its place.
    answer = true;
    // Shown again without Prepare, so the dialog still has to stand on strip 2 from the first run.
    f.show();
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(outcome.Outcome, DeleteTrackOutcome::Deleted);
    // Strips 3 to 8 have no notes and are inactive, so the search upwards from 2 ends at the drums
    // on strip 9.
    EXPECT_EQ(outcome.NextActiveStrip, 9);
    EXPECT_FALSE(doc.song().MidiData[2].Active);
    EXPECT_FALSE(f.isVisible());
    // The saved file is scanned as well, since an inactive strip alone would not prove that its
    // notes are gone.
    for (const NoteTuple& n : testutil::scanNotes(save(doc.song()))) EXPECT_NE(std::get<0>(n), 2);
}

// Unlike the copy and delete dialogs, this one stays open after Ok, so a second click moves the
// same channel again by the same offset.
TEST(ToolDialogsWindow, MoveTrackProcessesAndStaysOpen)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    Collected c;
    int moved = 0;
    TrackDialogServices s = c.track();
    s.Moved = [&] { ++moved; };
    TMoveTrackForm f(doc, s);
    f.Prepare(MoveTrackList(doc.song(), sound, 0));
    f.show();
    // Returns false and reports nothing: `moved` counts only the two clicks further down.
    EXPECT_FALSE(f.Btn_OkClick());  // offset 0: nothing
    EXPECT_EQ(f.E_Ticks->maximum(), 999);
    EXPECT_EQ(f.E_Ticks->minimum(), -999);
    f.E_Ticks->setValue(10);
    QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
    QTest::mouseClick(f.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(moved, 2);
    EXPECT_TRUE(f.isVisible());
    const std::vector<NoteTuple> notes = testutil::scanNotes(save(doc.song()));
    ASSERT_FALSE(notes.empty());
    // The first piano note ran from tick 0 to 480. Two moves of 10 ticks take it to 20 and 500;
    // the last two values are its start and end, so its length is unchanged.
    EXPECT_EQ(notes.front(), (NoteTuple{0, 60, 20, 500}));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// Tries six texts that must be refused and then one valid song, in each language. Open must not be
// called before the tempo is accepted.
TEST(ToolDialogsWindow, NewSongRefusesTemposThatDoNotFit)
{
    for (bool de : {false, true}) {
        QStringList messages;
        std::vector<NewSongParams> opened;
        NewSongDialogServices s;
        s.German = de;
        s.Message = [&](const QString& m) { messages << m; };
        // Supplies a sound set code that this test sets through no control, so finding 87 again at
        // the end shows that the defaults reach Open.
        s.Defaults = [] {
            NewSongParams p;
            p.SoundSetCode = 87;
            return p;
        };
        s.Open = [&](const NewSongParams& p) {
            opened.push_back(p);
            return true;
        };
        TNewMidiDataForm f(s);
        f.show();
        // The tempo event stores microseconds per quarter in three bytes, at most 16777215. A
        // tempo of 3 would need 60000000 / 3 = 20000000, while 4 needs 15000000 and fits. 65536 is
        // one more than 16 bits can hold.
        for (const char* bad : {"abc", "-1", "0", "3", "65536", ""}) {
            f.E_Tempo->setText(bad);
            QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
            EXPECT_TRUE(f.isVisible()) << bad;
        }
        // One message for each of the six texts, the empty one included.
        EXPECT_EQ(messages.size(), 6);
        EXPECT_EQ(messages.first(), de ? QString::fromUtf8("Bitte geben Sie ein gültiges Tempo ein.") : "Please enter a valid tempo.");
        EXPECT_TRUE(opened.empty());
        f.E_Tempo->setText("96");
        windowtest::choose(f.CB_Resolution, "480");
        windowtest::choose(f.CB_TimeSignature, "6/8");
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
        // An ASSERT, because the lines below read opened[0], which doesn't exist if Open was not
        // called.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].Tempo, 96);
        EXPECT_EQ(opened[0].Resolution, 480);
        EXPECT_EQ(opened[0].Meter, "6/8");
        EXPECT_EQ(opened[0].SoundSetCode, 87);
        EXPECT_FALSE(f.isVisible());
    }
}

// With a drop-down holding the focus, as the dialogs open and as a click on
// it leaves them, the keys the program's keyboard plays go on to it, press
// and release: a letter, "ö", Space and a digit reach the keyboard and leave
// the drop-down's entry as it was. Down steps the drop-down; Esc closes the
// dialog.
TEST(ToolDialogsWindow, DropDownsPassTheKeyboardsKeysOn)
{
    SongDocument doc;
    load(doc, threeStrips());
    activate(doc.song());
    // Writes down the keys handed on by a dialog, "+" for a press and "-" for a release, each
    // followed by the event's text. The callbacks capture `this`, so it is declared before the
    // form and outlives it.
    struct Sent {
        QStringList keys;
        TrackDialogServices track()
        {
            TrackDialogServices s;
            s.KeyPress = [this](QKeyEvent* e) { keys << "+" + e->text(); };
            s.KeyRelease = [this](QKeyEvent* e) { keys << "-" + e->text(); };
            return s;
        }
        RangeDialogServices range()
        {
            RangeDialogServices s;
            s.KeyPress = [this](QKeyEvent* e) { keys << "+" + e->text(); };
            s.KeyRelease = [this](QKeyEvent* e) { keys << "-" + e->text(); };
            return s;
        }
    };
    // Sends press and release with the text given by the caller, so "ö" arrives as exactly that
    // character.
    auto type = [](QWidget* to, Qt::Key key, const QString& text) {
        QTest::sendKeyEvent(QTest::Click, to, key, text, Qt::NoModifier);
    };
    // Expects a prepared dialog, an enabled drop-down and an empty `sent`, and leaves the dialog
    // closed. A failing ASSERT leaves only this lambda, so the remaining dialogs are still tried.
    auto check = [&](QDialog& dialog, QComboBox* box, Sent& sent) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        box->setFocus();
        // focusWidget() is the dialog's own focus child and doesn't depend on the window being the
        // active one on the desktop.
        ASSERT_EQ(dialog.focusWidget(), box);
        const int entry = box->currentIndex();
        // A plain drop-down would use these keys itself: letters and digits search for an entry,
        // and Space opens the list. The "3" matters most, as it could jump to "3 - Sound 3".
        type(box, Qt::Key_A, "a");
        type(box, Qt::Key_Odiaeresis, QString::fromUtf8("\u00f6"));
        type(box, Qt::Key_Space, " ");
        type(box, Qt::Key_3, "3");
        EXPECT_EQ(sent.keys, (QStringList{"+a", "-a", QString::fromUtf8("+\u00f6"), QString::fromUtf8("-\u00f6"), "+ ", "- ",
                                          "+3", "-3"}));
        EXPECT_EQ(box->currentIndex(), entry);
        sent.keys.clear();
        QTest::keyPress(box, Qt::Key_Down);
        // Down goes one entry further but not past the last; with nothing chosen the index goes
        // from -1 to 0.
        EXPECT_EQ(box->currentIndex(), std::min(entry + 1, box->count() - 1));
        // The Down key has no text, so a press that was handed on would appear as a bare "+".
        // contains() compares whole entries.
        EXPECT_FALSE(sent.keys.contains("+"));
        QTest::keyRelease(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    };
    {
        SCOPED_TRACE("copy track");
        Sent sent;
        TCopyTrackForm f(doc, sent.track());
        f.Prepare(BuildCopyTrackLists(doc.song(), sound));
        // The same dialog serves both lists: check closes it with Esc and shows it again for the
        // second one.
        for (QComboBox* box : {f.CB_SourceMidiChannel, f.CB_DestMidiChannel}) {
            check(f, box, sent);
            // check compares the complete list of keys, so anything recorded after its own clear,
            // such as the release of Down, has to go before the next round.
            sent.keys.clear();
        }
    }
    {
        SCOPED_TRACE("delete track");
        Sent sent;
        TDeleteTrackForm f(doc, sent.track());
        f.Prepare(DeleteTrackList(doc.song(), sound, 0));
        check(f, f.CB_MidiChannel, sent);
    }
    {
        SCOPED_TRACE("move track");
        Sent sent;
        TMoveTrackForm f(doc, sent.track());
        f.Prepare(MoveTrackList(doc.song(), sound, 0));
        check(f, f.CB_SourceMidiChannel, sent);
    }
    {
        SCOPED_TRACE("transpose range");
        Sent sent;
        TTransposeRangeForm f(doc, {sent.range(), {}});
        f.Prepare(TransposeChannelList(doc.song(), sound, false));
        f.RB_OnlyOnChannel->setChecked(true);
        // A disabled drop-down can't take the focus, and checking the radio button from code sends
        // no click that would enable it.
        f.CB_OnlyOnChannel->setEnabled(true);
        check(f, f.CB_OnlyOnChannel, sent);
    }
}
