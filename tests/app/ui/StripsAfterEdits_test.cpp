// An edit made while the song stands in its middle leaves the mixer's strips
// as the edit's own steps leave them: unchanged, on the song's first values
// (list editor deletion, undo) or brought up to the position again. No strip
// that was usable turns grey, every fader still moves its event, and playing
// on or going back to the start leaves every strip that shows a value usable.
// The song: 40 bars; strips 1 to 4 play notes from bar 1 and set no volume;
// strip 5 sets volume 100 in bar 1 and 60 in bar 5; strip 13 has a note in
// bar 15, then volume 80, pan 30, reverb 70 and a program in bar 20; strip 14
// a note in bar 15 and volume 90 in bar 25.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "app/ui/RangeDialogRun.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/ListEditorForm.h"
#include "editors/logical/LogicalSession.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "playback/Recording.h"
#include "playback/ui/TransportControls.h"
#include "support/SmftoolRun.h"
#include "support/StripsShown.h"
#include "support/WindowTestUtil.h"
#include "tools/ToolTestUtil.h"
#include "tools/ui/CopyTrackForm.h"
#include "tools/ui/RangeForm.h"
#include "tools/ui/TransposeRangeForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace vlx;
using namespace tooltest;

namespace {

constexpr int editsBar(int n) { return (n - 1) * testutil::kBar; }

QByteArray lateSong()
{
    std::vector<std::vector<Ev>> tracks{{tempo(0, 500000), meter(0, 4, 2)}};
    const auto notes = [](std::vector<Ev>& t, int ch, int from, int key) {
        for (int b = from; b <= 40; ++b) {
            t.push_back(on(editsBar(b) + 240, ch, key));
            t.push_back(off(editsBar(b) + 720, ch, key));
        }
    };
    for (int ch = 0; ch < 4; ++ch) {
        std::vector<Ev> t;
        notes(t, ch, 1, 60 + ch);
        if (ch == 0) t.push_back(cc(editsBar(41) - 10, 0, 121, 0));
        tracks.push_back(t);
    }
    std::vector<Ev> five{cc(0, 4, 7, 100), cc(editsBar(5), 4, 7, 60)};
    notes(five, 4, 1, 64);
    std::vector<Ev> thirteen{on(editsBar(15), 12, 67), off(editsBar(15) + 480, 12, 67), cc(editsBar(20), 12, 7, 80),
                             cc(editsBar(20), 12, 10, 30), cc(editsBar(20), 12, 91, 70), program(editsBar(20), 12, 5)};
    notes(thirteen, 12, 20, 69);
    std::vector<Ev> fourteen{on(editsBar(15), 13, 71), off(editsBar(15) + 480, 13, 71), cc(editsBar(25), 13, 7, 90)};
    notes(fourteen, 13, 25, 72);
    tracks.push_back(five);
    tracks.push_back(thirteen);
    tracks.push_back(fourteen);
    return smf(480, tracks);
}

// The tracks of the song as the program holds it (format 1): 1-4 strips 1-4, 5 strip 5, 6 strip 13, 7 strip 14.
constexpr int kTrack1 = 1, kTrack13 = 6;

using rangetest::dialogNamed;

PtrMidiEvent firstEventOf(const Song& song, int track, int status, int data1 = -1)
{
    for (PtrMidiEvent e = song.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command == status && e->DLength > 0 && (data1 < 0 || e->Value[0] == data1)) return e;
    return nullptr;
}

// The program on the keyboard model `code` with the song open, stopped at the start of bar `at`.
struct Stopped {
    windowtest::Program p{"en"};
    Song& song = p.ctx->song;
    TMainForm& main = *p.form;

    Stopped(int code, int at)
    {
        if (code != 0) {
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
            p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 5");
        }
        p.form->Prompts.AskYesNo = [](const QString&) { return true; };
        const QString f = apptest::writeFile(p.dir.path() + "/late.mid", lateSong());
        if (!p.form->OpenChosenFile(f)) return;
        p.form->Mixer->SetMidiChannel(12);  // the controller rows show strip 13
        seek(at);
    }
    int32_t timeAt(int b) const { return TimeAtTick(*song.TimeZone, editsBar(b)); }
    void seek(int b)
    {
        main.Sliders.TrackBar->setValue(timeAt(b));
        settle();
    }
    // The player's and the editors' timers have done their work.
    void settle()
    {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        main.Transport->SlidersUpdateTimerTimer();
    }
    QString stripName(int s) const { return main.Mixer->L_StripName[size_t(s)]->text(); }
    TEventListForm& listOn(int track)
    {
        QAction* a = main.findChild<QAction*>("MME_ListEditor");
        auto* list = main.findChild<TEventListForm*>();
        if (a && list && !list->isVisible()) a->trigger();
        list = main.findChild<TEventListForm*>();
        list->CB_TrackList->setCurrentIndex(track);
        list->Confirm = [](const QString&) { return true; };
        QApplication::processEvents();
        return *list;
    }
    static int rowOf(TEventListForm& list, const QString& type, const QString& value1 = {})
    {
        const auto& rows = list.model()->rows();
        for (int r = 1; r <= int(rows.size()); ++r)
            if (rows[size_t(r - 1)][4] == type && (value1.isEmpty() || rows[size_t(r - 1)][5] == value1)) return r;
        return 0;
    }
    // Deletes the first row of `type` (and `value1`) with Yes, as the popup's Delete does.
    static void deleteRow(TEventListForm& list, const QString& type, const QString& value1 = {})
    {
        const int row = rowOf(list, type, value1);
        ASSERT_GT(row, 0) << type.toStdString();
        list.ASG_EventList->setCurrentIndex(list.model()->index(row - 1, 0));
        list.PM_DeleteMidiEventClick();
        settleList(list);
    }
    static void settleList(TEventListForm& list)
    {
        QTRY_COMPARE_WITH_TIMEOUT(list.UpdateTimer.isActive(), false, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(list.UpdateFadersTimer.isActive(), false, 5000);
        QApplication::processEvents();
    }
    TKeyEditorForm& keysOn(int track)
    {
        main.EditMenu->Item(EditTool::KeyEditor)->trigger();
        auto* ke = qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm")));
        ke->OpenOnTrack(track);
        return *ke;
    }
    void range(EditTool tool, const char* dialog, const QString& from, const QString& to, const QString& dest = {})
    {
        rangetest::runRange(main, p.messages, tool, dialog, from, to, dest);
    }
};

enum class Gives { Unchanged, FirstValues };

struct Edit {
    const char* name;
    Gives gives;
    std::function<void(Stopped&)> run;
    int newStrip = -1;  // a strip the edit brings into use
};

const std::vector<Edit>& edits()
{
    static const std::vector<Edit> all = {
        {"list editor: a note deleted", Gives::FirstValues,
         [](Stopped& s) { Stopped::deleteRow(s.listOn(kTrack1), "Note"); }},
        {"list editor: a controller inserted before the position", Gives::Unchanged,
         [](Stopped& s) {
             TEventListForm& list = s.listOn(kTrack1);
             const int row = Stopped::rowOf(list, "Note");
             ASSERT_GT(row, 0);
             list.ASG_EventList->setCurrentIndex(list.model()->index(row, 0));  // the second note, bar 2
             list.CB_Insert->setCurrentIndex(2);  // a controller: volume 100
             list.PM_InsertMidiEventClick();
             Stopped::settleList(list);
         }},
        {"key editor: a note deleted", Gives::Unchanged,
         [](Stopped& s) {
             TKeyEditorForm& ke = s.keysOn(kTrack1);
             ASSERT_TRUE(ke.Session.NoteDeleted(firstEventOf(s.song, kTrack1, 0x90)));
         }},
        {"key editor: a note moved", Gives::Unchanged,
         [](Stopped& s) {
             TKeyEditorForm& ke = s.keysOn(kTrack1);
             ASSERT_TRUE(ke.Session.NoteMoved(firstEventOf(s.song, kTrack1, 0x90), 62, editsBar(2)));
         }},
        {"delete range bars 6 and 7", Gives::Unchanged,
         [](Stopped& s) { s.range(EditTool::RangeDelete, "TDeleteRangeForm", "6", "8"); }},
        {"copy range bars 2 and 3 to bar 30", Gives::Unchanged,
         [](Stopped& s) { s.range(EditTool::RangeCopy, "TCopyRangeForm", "2", "4", "30"); }},
        {"transpose range bars 2 and 3", Gives::Unchanged,
         [](Stopped& s) {
             s.main.EditMenu->Item(EditTool::RangeTranspose)->trigger();
             auto* d = qobject_cast<TTransposeRangeForm*>(dialogNamed(s.main, "TTransposeRangeForm"));
             ASSERT_NE(d, nullptr);
             d->E_SourceFromMeasure->setText("2");
             d->E_SourceToMeasure->setText("4");
             d->SetAmount(2);
             QTest::mouseClick(d->Btn_Ok, Qt::LeftButton);
             ASSERT_FALSE(d->isVisible()) << s.p.messages.join('|').toStdString();
         }},
        {"copy track: strip 1 to strip 6", Gives::Unchanged,
         [](Stopped& s) {
             bool ran = false;
             s.p.modal = [&](QDialog& d) {
                 auto* c = qobject_cast<TCopyTrackForm*>(&d);
                 if (!c) return;
                 c->CB_SourceMidiChannel->setCurrentIndex(c->CB_SourceMidiChannel->findText("1 - ", Qt::MatchStartsWith));
                 c->CB_DestMidiChannel->setCurrentIndex(c->CB_DestMidiChannel->findText("6"));
                 c->Btn_OkClick();
                 ran = true;
             };
             s.main.EditMenu->Item(EditTool::TrackCopy)->trigger();
             ASSERT_TRUE(ran) << s.p.messages.join('|').toStdString();
         },
         5},
        {"undo of delete range", Gives::FirstValues,
         [](Stopped& s) {
             s.range(EditTool::RangeDelete, "TDeleteRangeForm", "6", "8");
             QAction* undo = s.main.EditMenu->Item(EditTool::Undo);
             ASSERT_TRUE(undo->isEnabled());
             undo->trigger();
         }},
        {"a take recorded on the empty strip 7", Gives::Unchanged,
         [](Stopped& s) {
             s.p.ctx->settings.MidiInputName = QStringLiteral("Keyboard");
             s.main.Mixer->RecMouseDown(6, Qt::LeftButton);
             ASSERT_TRUE(s.song.MidiData[6].Active);
             TRecorder rec;
             const int32_t t = s.timeAt(8);
             rec.RecordMessages({{t, testutil::bytes({0x96, 65, 100})}, {t + 500, testutil::bytes({0x86, 65, 0})}}, 6, 0,
                                s.song);
             RecordingImportOptions o;
             o.RecMidiChannel = o.RecMidiIndex = 6;
             ASSERT_TRUE(ImportRecordedEvents(s.p.ctx->doc, rec, o));
             s.main.Mixer->RecMouseDown(6, Qt::LeftButton);  // disarmed
             s.main.Mixer->SetMidiChannel(12);  // REC chose strip 7 for the controller rows
         },
         6},
        {"the song transposed up while it plays", Gives::Unchanged,
         [](Stopped& s) {
             s.main.Transport->PlayButtonClick();
             ASSERT_EQ(s.main.Transport->player().State, stPlaying);
             s.main.Mixer->SongTransposeClick(1);
             ASSERT_EQ(s.p.ctx->mixer.SongTranspose, 1);
             s.main.Transport->StopButtonClick();
             ASSERT_EQ(s.main.Transport->player().State, stStopped);
         }},
    };
    return all;
}

// The strips the edit leaves, from what they showed before: strip 5 back on
// its first volume where the edit reads the first values again, a strip the
// edit brings into use left out.
QStringList expected(QStringList before, Gives gives, int newStrip)
{
    if (gives == Gives::FirstValues) before[4] = QStringLiteral("strip 5: 100 on \"100\"");
    if (newStrip >= 0) before.removeAt(newStrip);
    return before;
}

}  // namespace

TEST(StripsAfterEdits, EachEditLeavesTheStripsAsItsStepsSay)
{
    for (const int code : {0, 74}) {
        // The bytes each edit saves at the song's start: the same edit in bar 10 saves the same.
        std::map<std::string, QByteArray> savedAtStart;
        for (const int at : {1, 10}) {
            for (const Edit& e : edits()) {
                SCOPED_TRACE(QStringLiteral("code %1, bar %2: %3").arg(code).arg(at).arg(e.name).toStdString());
                Stopped s(code, at);
                ASSERT_TRUE(s.song.MidiFileLoaded);
                const QStringList before = windowtest::stripsShown(s.main);
                // Strip 5 stands on its bar 5 volume in bar 10; strips 13 and 14
                // show the values they set later, from the song's start.
                ASSERT_EQ(before[4], at == 1 ? "strip 5: 100 on \"100\"" : "strip 5: 60 on \"60\"");
                ASSERT_EQ(before[12], "strip 13: 80 on \"80\"");
                ASSERT_EQ(before[13], "strip 14: 90 on \"90\"");
                for (int strip = 0; strip < 4; ++strip)
                    ASSERT_EQ(before[strip], QStringLiteral("strip %1: 100 on \"100\"").arg(strip + 1));
                ASSERT_EQ(before[16], "TB_Panorama: 30 \"-34\"");
                const QString name13 = s.stripName(12);
                ASSERT_FALSE(name13.isEmpty());

                e.run(s);
                if (::testing::Test::HasFatalFailure()) return;
                s.settle();
                QStringList after = windowtest::stripsShown(s.main);
                if (e.newStrip >= 0) {
                    EXPECT_TRUE(s.song.MidiData[size_t(e.newStrip)].Active);
                    after.removeAt(e.newStrip);
                }
                // At the start every edit leaves the song's first values.
                EXPECT_EQ(after, expected(before, at == 1 ? Gives::Unchanged : e.gives, e.newStrip));
                EXPECT_EQ(s.stripName(12), name13);
                if (code == 74 && at == 10 && &e == &edits().front())
                    EXPECT_TRUE(s.main.grab().save(windowtest::artifact(QStringLiteral("strips_after_a_list_deletion_in_bar_10"))));

                const QByteArray bytes = tooltest::save(s.song);
                if (at == 1) savedAtStart[e.name] = bytes;
                else EXPECT_EQ(bytes.toHex().toStdString(), savedAtStart[e.name].toHex().toStdString());

                // Every fader of a strip in use moves its own event.
                for (const int strip : {0, 4, 12, 13}) {
                    s.main.Sliders.TB_Volume[size_t(strip)]->setValue(77);
                    const TCtrlEntry& entry = s.song.MidiData[size_t(strip)].CtrlArray[7];
                    if (!entry.CtrlEvent) {
                        ADD_FAILURE() << "strip " << strip + 1 << " has no volume event";
                        continue;
                    }
                    EXPECT_EQ(entry.CtrlEvent->Value[1], 77) << strip;
                    EXPECT_EQ(entry.CtrlValue, 77) << strip;
                }
            }
        }
    }
}

// The list editor's deletion of strip 13's volume (bar 20, after the
// position) lets go of the strip's value as the deletion says; a deleted note
// of strip 13 leaves its values where they are.
TEST(StripsAfterEdits, DeletingStrip13sEventsInTheListEditor)
{
    Stopped s(0, 10);
    ASSERT_TRUE(s.song.MidiFileLoaded);
    TMidiChannelData& d = s.song.MidiData[12];
    const TCtrlEntry pan = d.CtrlArray[10], reverb = d.CtrlArray[91];
    const PtrMidiEvent patch = d.PatchEvent;
    ASSERT_NE(pan.CtrlEvent, nullptr);
    ASSERT_NE(patch, nullptr);

    TEventListForm& list = s.listOn(kTrack13);
    Stopped::deleteRow(list, "Note");
    s.settle();
    EXPECT_EQ(d.CtrlArray[10].CtrlEvent, pan.CtrlEvent);
    EXPECT_EQ(d.CtrlArray[91].CtrlEvent, reverb.CtrlEvent);
    EXPECT_EQ(d.PatchEvent, patch);
    EXPECT_EQ(windowtest::stripsShown(s.main)[12], "strip 13: 80 on \"80\"");

    Stopped::deleteRow(list, "Controller", "7");
    s.settle();
    // Its first and only volume gone: the fader shows the default and has no
    // event to move; pan, reverb and sound stay.
    EXPECT_EQ(windowtest::stripsShown(s.main)[12], "strip 13: 100 off \"100\"");
    EXPECT_EQ(d.CtrlArray[7].CtrlEvent, nullptr);
    EXPECT_EQ(d.CtrlArray[7].CtrlValue, 255);
    EXPECT_EQ(d.CtrlArray[10].CtrlEvent, pan.CtrlEvent);
    EXPECT_EQ(d.CtrlArray[91].CtrlEvent, reverb.CtrlEvent);
    EXPECT_EQ(d.PatchEvent, patch);
    EXPECT_EQ(windowtest::stripsShown(s.main)[13], "strip 14: 90 on \"90\"");
}

// After an edit in bar 10, going back to the start shows the song's first
// values on usable faders, and playing on past bar 25 gives strips 13 and 14
// the song's values there, their faders usable.
TEST(StripsAfterEdits, StopAtTheStartAndPlayingOnAfterAnEdit)
{
    for (const bool playOn : {false, true}) {
        SCOPED_TRACE(playOn ? "playing on" : "stop at the start");
        Stopped s(0, 10);
        ASSERT_TRUE(s.song.MidiFileLoaded);
        s.range(EditTool::RangeDelete, "TDeleteRangeForm", "6", "8");
        s.settle();
        if (!playOn) {
            s.main.Transport->StopButtonClick();  // stopped: back to the start
            s.settle();
            const QStringList shown = windowtest::stripsShown(s.main);
            EXPECT_EQ(shown[4], "strip 5: 100 on \"100\"");
            EXPECT_EQ(shown[12], "strip 13: 80 on \"80\"");
            EXPECT_EQ(shown[13], "strip 14: 90 on \"90\"");
            continue;
        }
        TMidiPlayer& player = s.main.Transport->player();
        s.main.Transport->PlayButtonClick();
        ASSERT_EQ(player.State, stPlaying);
        // The clock put past bar 25 (now bar 23 after the cut): the next
        // steps play everything up to there at once.
        const int32_t past = s.timeAt(24);
        player.StartTime = player.ElapsedMs() - past;
        ASSERT_TRUE(playertest::waitFor([&] { return player.TimePosition.load() >= past; }, 20000));
        s.settle();
        const QStringList shown = windowtest::stripsShown(s.main);
        EXPECT_EQ(shown[12], "strip 13: 80 on \"80\"");
        EXPECT_EQ(shown[13], "strip 14: 90 on \"90\"");
        EXPECT_EQ(s.song.MidiData[13].CtrlArray[7].CtrlEvent->Position, editsBar(23));
        s.main.Transport->StopButtonClick();
        for (const int strip : {12, 13}) {
            s.main.Sliders.TB_Volume[size_t(strip)]->setValue(66);
            EXPECT_EQ(s.song.MidiData[size_t(strip)].CtrlArray[7].CtrlEvent->Value[1], 66) << strip;
        }
    }
}

// A cut before the position that takes a strip's current volume with it
// sets that volume again at the cut: the strip goes on showing it, usable,
// and its fader moves the event the cut put there.
TEST(StripsAfterEdits, ACutTakingAStripsCurrentVolumeLeavesTheStripUsable)
{
    for (const int code : {0, 74}) {
        SCOPED_TRACE(code);
        Stopped s(code, 10);
        ASSERT_TRUE(s.song.MidiFileLoaded);
        s.range(EditTool::RangeDelete, "TDeleteRangeForm", "3", "9");  // strip 5's volume of bar 5 goes with it
        s.settle();
        EXPECT_EQ(windowtest::stripsShown(s.main)[4], "strip 5: 60 on \"60\"");
        s.main.Sliders.TB_Volume[4]->setValue(77);
        const PtrMidiEvent v = s.song.MidiData[4].CtrlArray[7].CtrlEvent;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Position, editsBar(3) + 1);  // the volume the cut set again
        EXPECT_EQ(v->Value[1], 77);
    }
}

// A cut after the position that takes what strip 13 sets in bar 20 sets it
// again at the cut: strip 13 keeps its volume and its sound, in the middle of
// the song and at its start.
TEST(StripsAfterEdits, ACutTakingAStripsFirstValuesKeepsThem)
{
    for (const int at : {10, 1}) {
        SCOPED_TRACE(at);
        Stopped s(0, at);
        ASSERT_TRUE(s.song.MidiFileLoaded);
        const QString name13 = s.stripName(12);
        s.range(EditTool::RangeDelete, "TDeleteRangeForm", "18", "23");
        s.settle();
        EXPECT_EQ(windowtest::stripsShown(s.main)[12], "strip 13: 80 on \"80\"");
        EXPECT_EQ(s.stripName(12), name13);
        if (at != 1) {
            s.main.Transport->StopButtonClick();  // stopped: back to the start
            s.settle();
        }
        EXPECT_EQ(windowtest::stripsShown(s.main)[12], "strip 13: 80 on \"80\"");
        EXPECT_EQ(s.stripName(12), name13);
    }
}

// A logical-editor pass that turns strip 5's volume events into pan events
// leaves its volume fader without an event: the fader never moves a pan
// event.
TEST(StripsAfterEdits, VolumeTurnedIntoPanIsNoLongerTheStripsVolume)
{
    for (const int at : {10, 1}) {
        SCOPED_TRACE(at);
        Stopped s(0, at);
        ASSERT_TRUE(s.song.MidiFileLoaded);
        LogicalSession logical(s.p.ctx->doc);
        LogicalSource source;
        source.kind = LogicalSource::ActiveChannel;
        source.channel = 4;
        logical.Open(5, source);
        LogicalEntries e;
        e.typeOp = FilterOp::Equal;
        e.type = LogicalEventType::CtrlChange;
        e.value1Op = FilterOp::Equal;
        e.value1First = QStringLiteral("7");
        e.value1Change = ChangeOp::Set;
        e.value1Amount = QStringLiteral("10");
        ASSERT_EQ(logical.Execute(e, QLocale::c(), false).result.counter, 2);
        s.settle();
        const TCtrlEntry& volume = s.song.MidiData[4].CtrlArray[7];
        EXPECT_TRUE(!volume.CtrlEvent || volume.CtrlEvent->Value[0] == 7);
        s.main.Sliders.TB_Volume[4]->setValue(33);
        for (PtrMidiEvent p = s.song.MidiTrack[5].TrkFirstEvent; p; p = p->NextEvent)
            if (p->Command == 0xB4 && p->Value[0] == 10) EXPECT_NE(p->Value[1], 33) << p->Position;
    }
}

// A real song stopped in its middle: deleting one note in the list editor
// saves every other event as before. The first values read again keep the
// first program change's switched-off bank placeholder; a later program
// change's own bank select taken for it was switched off by the name query,
// and the save lost it (tttheme2, channel 2 in bar 32).
TEST(StripsAfterEdits, ANoteDeletedInARealSongKeepsEveryOtherEvent)
{
    const QString file = QStringLiteral("/usr/share/games/openttd/baseset/openmsx/tttheme2.mid");
    if (!QFile::exists(file)) GTEST_SKIP() << "no corpus song";
    std::map<bool, std::vector<testutil::ScannedEvent>> saved;
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "a note deleted" : "no edit");
        windowtest::Program p("en");
        p.form->Prompts.AskYesNo = [](const QString&) { return true; };
        ASSERT_TRUE(p.form->OpenChosenFile(file));
        p.form->Sliders.TrackBar->setValue(p.ctx->song.MaxSongPositionTime / 2);
        QApplication::processEvents();
        QAction* a = p.form->findChild<QAction*>("MME_ListEditor");
        a->trigger();
        auto* list = p.form->findChild<TEventListForm*>();
        list->CB_TrackList->setCurrentIndex(2);
        list->Confirm = [](const QString&) { return true; };
        QApplication::processEvents();
        if (edit) Stopped::deleteRow(*list, "Note");
        const QString out = p.dir.filePath("saved.mid"), again = p.dir.filePath("again.mid");
        ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, out, 1).Ok);
        ASSERT_TRUE(p.form->OpenChosenFile(out));
        ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, again, 1).Ok);
        EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(again));
        saved[edit] = tooltest::chunk(testutil::readFileBytes(out), 2);
    }
    // The edit took the track's first note-on and its note-off, nothing else.
    std::vector<testutil::ScannedEvent> kept = saved[false];
    const auto firstOn = std::find_if(kept.begin(), kept.end(), [](const testutil::ScannedEvent& e) { return (e.status & 0xF0) == 0x90; });
    ASSERT_NE(firstOn, kept.end());
    const int key = firstOn->data.isEmpty() ? -1 : uint8_t(firstOn->data[0]);
    const int channel = firstOn->status & 0x0F;
    kept.erase(firstOn);
    const auto itsOff = std::find_if(kept.begin(), kept.end(), [&](const testutil::ScannedEvent& e) {
        return ((e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data.size() > 1 && e.data[1] == 0)) &&
               (e.status & 0x0F) == channel && !e.data.isEmpty() && uint8_t(e.data[0]) == key;
    });
    ASSERT_NE(itsOff, kept.end());
    kept.erase(itsOff);
    ASSERT_EQ(kept.size(), saved[true].size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].tick, saved[true][i].tick) << i;
        EXPECT_EQ(kept[i].status, saved[true][i].status) << i;
        EXPECT_EQ(kept[i].data, saved[true][i].data) << i;
    }
}
