// The song tools through the main window: the Edit menu opens every tool's
// dialog on a corpus song, the one Undo entry follows the whole-song backup
// and a recording's take alike, the position slider's popup fills the range
// dialogs, and File > New builds a song the menu then offers to shorten.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/RecordInput.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"
#include "tools/ToolTestUtil.h"
#include "tools/ui/CopyTrackForm.h"
#include "tools/ui/NewSongForm.h"
#include "tools/ui/RangeForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace vlx;

namespace {

QDialog* dialogNamed(TMainForm& main, const char* name)
{
    return main.findChild<QDialog*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

QAction* popupItem(TMainForm& main, const char* name)
{
    auto* menu = main.Sliders.TrackBar->findChild<QMenu*>(QStringLiteral("PopupMenu_Copy"));
    return menu ? menu->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

QByteArray saved(Song& s) { return tooltest::save(s); }

}  // namespace

TEST(EditMenuTools, EveryToolOpensItsDialogOnACorpusSong)
{
    const QStringList songs = apptest::corpusSongs();
    if (songs.isEmpty()) GTEST_SKIP() << "no corpus songs (scripts/setup installs them)";
    for (const char* lang : {"en", "de"}) {
        windowtest::Program p(lang);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        TEditMenu& m = *p.form->EditMenu;
        QStringList modal;
        p.modal = [&](QDialog& d) { modal << d.objectName(); };
        const std::pair<EditTool, const char*> tools[] = {
            {EditTool::RangeCopy, "TCopyRangeForm"},       {EditTool::RangeDelete, "TDeleteRangeForm"},
            {EditTool::RangeTranspose, "TTransposeRangeForm"}, {EditTool::TrackCopy, "TCopyTrackForm"},
            {EditTool::TrackDelete, "TDeleteTrackForm"},   {EditTool::TrackMove, "TMoveTrackForm"},
            {EditTool::FadeOut, "TFadeOutForm"},
        };
        for (const auto& [tool, name] : tools) {
            QAction* item = m.Item(tool);
            ASSERT_TRUE(m.Connected(tool)) << name;
            EXPECT_TRUE(item->isEnabled()) << name;
            item->trigger();
            QDialog* d = dialogNamed(*p.form, name);
            ASSERT_NE(d, nullptr) << name;
            EXPECT_TRUE(d->isVisible() || modal.contains(QLatin1String(name))) << name;
            EXPECT_TRUE(p.messages.isEmpty()) << name << " " << p.messages.join('|').toStdString();
            d->close();
        }
        // A corpus song is shorter than 999 measures: it may grow, not shrink.
        EXPECT_TRUE(m.Item(EditTool::MidiLonger)->isEnabled());
        EXPECT_FALSE(m.Item(EditTool::MidiShorter)->isEnabled());
        const int32_t measures = p.ctx->song.MaxSongPositionMeasure;
        m.Item(EditTool::MidiLonger)->trigger();
        EXPECT_EQ(p.ctx->song.MaxSongPositionMeasure, measures + 1);
        EXPECT_EQ(p.ctx->SongLength, p.ctx->song.MaxSongPositionTime);
        EXPECT_EQ(p.form->Sliders.TrackBar->MaxValue(), p.ctx->SongLength);

        // With the delete-range dialog open, the other range and track tools say so.
        m.Item(EditTool::RangeDelete)->trigger();
        m.Item(EditTool::TrackMove)->trigger();
        EXPECT_EQ(p.messages, QStringList{QLatin1String(lang) == QLatin1String("de")
                                              ? QString::fromUtf8("Bitte schliessen Sie das Fenster \"Bereich löschen\".")
                                              : QStringLiteral("Please close the \"Delete range\" window.")});
        dialogNamed(*p.form, "TDeleteRangeForm")->close();

        // The opened menu with its range submenu.
        QMenu* edit = p.form->MM_Edit;
        QMenu* range = m.MME_Range;
        edit->popup(p.form->mapToGlobal(QPoint(60, 24)));
        QTest::qWait(50);
        edit->setActiveAction(range->menuAction());
        QTest::qWait(300);
        QPixmap shot = p.form->grab();
        QPainter painter(&shot);
        for (QMenu* menu : {edit, range})
            if (menu->isVisible()) painter.drawPixmap(p.form->mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        ASSERT_TRUE(shot.save(windowtest::artifact(QStringLiteral("edit_menu_range_%1").arg(lang))));
        edit->hide();
    }
}

TEST(EditMenuTools, OneUndoEntryFollowsTheToolsAndTheRecording)
{
    const QStringList songs = apptest::corpusSongs();
    if (songs.isEmpty()) GTEST_SKIP() << "no corpus songs";
    windowtest::Program p("en");
    QStringList questions;
    p.form->Prompts.AskYesNo = [&](const QString& q) {
        questions << q;
        return true;
    };
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    TEditMenu& m = *p.form->EditMenu;
    QAction* undo = m.Item(EditTool::Undo);
    QAction* pmcUndo = popupItem(*p.form, "PMC_Undo");
    ASSERT_NE(pmcUndo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_FALSE(pmcUndo->isEnabled());
    Song& song = p.ctx->song;
    const QByteArray original = saved(song);

    // Delete bars 2 to 3 through the dialog.
    m.Item(EditTool::RangeDelete)->trigger();
    auto* del = qobject_cast<TRangeForm*>(dialogNamed(*p.form, "TDeleteRangeForm"));
    ASSERT_NE(del, nullptr);
    del->E_SourceFromMeasure->setText("2");
    del->E_SourceToMeasure->setText("4");
    QTest::mouseClick(del->Btn_Ok, Qt::LeftButton);
    EXPECT_FALSE(del->isVisible()) << p.messages.join('|').toStdString();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo - delete range");
    EXPECT_EQ(pmcUndo->text(), "Undo - delete range");
    EXPECT_TRUE(pmcUndo->isEnabled());
    EXPECT_NE(saved(song), original);

    // The popup's undo: the question, then the song as it was, and the entries go back.
    questions.clear();
    pmcUndo->trigger();
    EXPECT_EQ(questions, QStringList{"Undo the command \"delete range\"?"});
    EXPECT_EQ(saved(song), original);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_FALSE(pmcUndo->isEnabled());

    // A take replaces a tool's backup: one step, the take's.
    m.Item(EditTool::RangeDelete)->trigger();
    del->E_SourceFromMeasure->setText("2");
    del->E_SourceToMeasure->setText("3");
    QTest::mouseClick(del->Btn_Ok, Qt::LeftButton);
    ASSERT_TRUE(p.ctx->doc.Undo.present());
    const QByteArray afterDelete = saved(song);
    p.ctx->doc.setUndo(kUndoRecording, QStringLiteral("Undo - Recording on midi channel 1"), TrackSnapshot::Take(song, 1));
    EXPECT_EQ(p.ctx->doc.Undo.Code, kUndoRecording);
    EXPECT_EQ(undo->text(), "Undo - Recording on midi channel 1");
    EXPECT_TRUE(undo->isEnabled());
    questions.clear();
    undo->trigger();
    EXPECT_EQ(questions, QStringList{"Undo the command \"Recording on midi channel 1\"?"});
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(saved(song), afterDelete);  // the range delete stays: only the take was undone
}

TEST(EditMenuTools, PositionPopupFillsTheRangeDialogsInItsOrder)
{
    windowtest::Program p("en");
    const QString f = apptest::writeFile(p.dir.path() + "/bars.mid", tooltest::barSong8());
    ASSERT_TRUE(p.form->OpenChosenFile(f));
    TMainForm& main = *p.form;
    QAction* copyStart = popupItem(main, "PMC_CopyStartPosition");
    QAction* copyEnd = popupItem(main, "PMC_CopyEndPosition");
    QAction* copyDest = popupItem(main, "PMC_CopyDestPosition");
    QAction* delStart = popupItem(main, "PMC_DeleteStartPosition");
    QAction* delEnd = popupItem(main, "PMC_DeleteEndPosition");
    ASSERT_TRUE(copyStart && copyEnd && copyDest && delStart && delEnd);
    EXPECT_TRUE(copyStart->isEnabled());
    EXPECT_FALSE(copyEnd->isEnabled());
    EXPECT_FALSE(copyDest->isEnabled());
    EXPECT_EQ(copyDest->text(), "Set \"To\" Position");

    // 120 BPM 4/4: 4 bars and 2 beats are 9 s: measure 5, beat 3 (the slider moves the player).
    main.Sliders.TrackBar->setValue(9000);
    ASSERT_EQ(p.ctx->Player->TimePosition.load(), 9000);
    copyStart->trigger();
    auto* copy = qobject_cast<TRangeForm*>(dialogNamed(main, "TCopyRangeForm"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->E_SourceFromMeasure->text(), "5");
    EXPECT_EQ(copy->E_SourceFromBeat->text(), "03");
    EXPECT_TRUE(copyEnd->isEnabled());
    EXPECT_FALSE(copyDest->isEnabled());
    copyEnd->trigger();
    EXPECT_TRUE(copyDest->isEnabled());
    copyStart->trigger();  // a new start asks for a new end first
    EXPECT_FALSE(copyDest->isEnabled());
    // The Edit menu's copy keeps what the popup set.
    main.EditMenu->Item(EditTool::RangeCopy)->trigger();
    EXPECT_EQ(copy->E_SourceFromMeasure->text(), "5");

    // While the copy dialog is open the delete start is refused; its end is not.
    delStart->trigger();
    EXPECT_EQ(p.messages, QStringList{"Please close the \"Copy range\" window."});
    EXPECT_EQ(dialogNamed(main, "TDeleteRangeForm"), nullptr);
    copy->close();
    EXPECT_FALSE(copyEnd->isEnabled());  // closing the dialog disables end and destination again
    delStart->trigger();
    EXPECT_TRUE(delEnd->isEnabled());
    EXPECT_TRUE(dialogNamed(main, "TDeleteRangeForm")->isVisible());
}

// A range the delete refuses ends the run as a cut does, with the song as
// it was: its message, the dialog closed with its four fields "-" and the
// popup's end entry disabled, and the undo step taken before it still
// offered under its own name. Only the start at the song's first beat keeps
// the dialog open with its entries.
TEST(EditMenuTools, RefusedDeleteRangeClosesTheDialogAndKeepsTheEarlierUndo)
{
    using namespace tooltest;
    using testutil::kBar;
    windowtest::Program p("en");
    // Eight 4/4 bars whose first note starts in bar 2.
    const QString file = apptest::writeFile(
        p.dir.path() + "/late.mid",
        smf(480, {{tempo(0, 500000), meter(0, 4, 2)},
                  {on(kBar, 0, 60), off(kBar + 480, 0, 60), on(4 * kBar, 0, 62), off(4 * kBar + 480, 0, 62),
                   cc(8 * kBar - 10, 0, 121, 0)}}));
    ASSERT_TRUE(p.form->OpenChosenFile(file));
    TMainForm& main = *p.form;
    Song& song = p.ctx->song;
    QAction* undo = main.EditMenu->Item(EditTool::Undo);
    QAction* pmcUndo = popupItem(main, "PMC_Undo");
    QAction* delStart = popupItem(main, "PMC_DeleteStartPosition");
    QAction* delEnd = popupItem(main, "PMC_DeleteEndPosition");
    ASSERT_TRUE(undo && pmcUndo && delStart && delEnd);
    const QByteArray original = saved(song);

    // The earlier step: bars 3 to 4 copied after themselves.
    main.EditMenu->Item(EditTool::RangeCopy)->trigger();
    auto* copy = qobject_cast<TRangeForm*>(dialogNamed(main, "TCopyRangeForm"));
    ASSERT_NE(copy, nullptr);
    copy->SetPosition(TRangeForm::From, "3", "1");
    copy->SetPosition(TRangeForm::To, "4", "1");
    copy->SetPosition(TRangeForm::Dest, "3", "1");
    QTest::mouseClick(copy->Btn_Ok, Qt::LeftButton);
    ASSERT_FALSE(copy->isVisible()) << p.messages.join('|').toStdString();
    ASSERT_EQ(undo->text(), "Undo - copy range");
    const QByteArray afterCopy = saved(song);
    ASSERT_NE(afterCopy, original);
    p.ctx->doc.SongChanged = false;
    const QString end = QString::number(song.MaxSongPositionMeasure);
    const QString past = QString::number(song.MaxSongPositionMeasure + 1);

    struct Case {
        QString fromMeasure, fromBeat, toMeasure, toBeat;
        QStringList messages;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"x", "1", "3", "1",
         {"Please enter measure and beat into the \"From\" field, e.g. \"8:04\", \"16:01\".",
          "Error calculating the \"from\" position"},
         true},
        {"3", "1", "3", "x",
         {"Please enter measure and beat into the \"End\" field, e.g. \"8:04\", \"16:01\".",
          "Error calculating the \"to\" position"},
         true},
        {"3", "1", past, "1", {"\"End-Position\" must be smaller than \"End of song = " + end + "\"!"}, true},
        {past, "1", "20", "1", {"\"Start-Position\" must be smaller than \"End of song = " + end + "\"!"}, true},
        {"4", "1", "4", "1", {"\"Start-Position\" must be smaller than \"End-Position\"!"}, true},
        {"5", "1", "3", "2", {"\"Start-Position\" must be smaller than \"End-Position\"!"}, true},
        {"1", "2", "3", "1", {"Do not delete the starting measures!"}, true},
        // Last: the refusal that keeps the dialog open.
        {"1", "1", "3", "1", {"The \"From\" position is too low!"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.fromMeasure + ":" + c.fromBeat + " to " + c.toMeasure + ":" + c.toBeat).toStdString());
        p.messages.clear();
        delStart->trigger();
        auto* del = qobject_cast<TRangeForm*>(dialogNamed(main, "TDeleteRangeForm"));
        ASSERT_NE(del, nullptr);
        ASSERT_TRUE(del->isVisible());
        ASSERT_TRUE(delEnd->isEnabled());
        del->SetPosition(TRangeForm::From, c.fromMeasure, c.fromBeat);
        del->SetPosition(TRangeForm::To, c.toMeasure, c.toBeat);
        QTest::mouseClick(del->Btn_Ok, Qt::LeftButton);
        EXPECT_EQ(p.messages, c.messages);
        EXPECT_EQ(del->isVisible(), !c.closes);
        EXPECT_EQ(delEnd->isEnabled(), !c.closes);
        const QStringList fields = {del->E_SourceFromMeasure->text(), del->E_SourceFromBeat->text(),
                                    del->E_SourceToMeasure->text(), del->E_SourceToBeat->text()};
        const QStringList entered = {c.fromMeasure, c.fromBeat, c.toMeasure, c.toBeat};
        EXPECT_EQ(fields, c.closes ? QStringList(4, "-") : entered);
        EXPECT_EQ(saved(song), afterCopy);
        EXPECT_FALSE(p.ctx->doc.SongChanged);
        EXPECT_EQ(p.ctx->doc.Undo.Code, kUndoCopyRange);
        EXPECT_EQ(undo->text(), "Undo - copy range");
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_EQ(pmcUndo->text(), "Undo - copy range");
        EXPECT_TRUE(pmcUndo->isEnabled());
    }
    dialogNamed(main, "TDeleteRangeForm")->close();

    // The step kept is the copy's own: it puts the song back as it was before it.
    pmcUndo->trigger();
    EXPECT_EQ(saved(song), original);
}

// The right button on the position slider opens the popup at the pointer's
// column, under the slider, so that the slider stays in view.
TEST(EditMenuTools, PositionPopupOpensUnderTheSlider)
{
    windowtest::Program p("en");
    TMainForm& main = *p.form;
    TCustomTrackBar* bar = main.Sliders.TrackBar;
    auto* menu = bar->findChild<QMenu*>(QStringLiteral("PopupMenu_Copy"));
    ASSERT_NE(menu, nullptr);
    // Room under the slider on the test screen for the whole menu.
    main.move(0, -bar->mapTo(&main, QPoint(0, 0)).y() + 20);
    const QPoint at(40, bar->height() / 2);
    emit bar->customContextMenuRequested(at);
    EXPECT_FALSE(menu->isVisible());  // no song: no popup
    const QString f = apptest::writeFile(p.dir.path() + "/bars.mid", tooltest::barSong8());
    ASSERT_TRUE(main.OpenChosenFile(f));
    emit bar->customContextMenuRequested(at);
    ASSERT_TRUE(menu->isVisible());
    const QPoint under = bar->mapToGlobal(QPoint(at.x(), bar->height()));
    ASSERT_LE(under.y() + menu->height(), menu->screen()->geometry().bottom());
    EXPECT_EQ(menu->pos(), under);
    menu->close();
}

TEST(EditMenuTools, FileNewBuildsASongTheMenuOffersToShorten)
{
    windowtest::Program p("en");
    EXPECT_TRUE(p.form->MMF_NewMidifile->isEnabled());
    p.form->MMF_NewMidifile->trigger();
    auto* form = qobject_cast<TNewMidiDataForm*>(dialogNamed(*p.form, "TNewMidiDataForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->L_Taktart->text(), "Taktart");  // the dialog is German in both languages
    QTest::mouseClick(form->Btn_OK, Qt::LeftButton);
    const Song& song = p.ctx->song;
    ASSERT_TRUE(song.MidiFileLoaded) << p.messages.join('|').toStdString();
    EXPECT_EQ(song.MidiTrack.size(), 17u);
    EXPECT_EQ(song.MaxSongPosition, 999 * 1536 - 1);
    EXPECT_EQ(p.form->L_FileName->text(), "new midi file.");
    EXPECT_TRUE(song.MidiFileName.isEmpty());
    TEditMenu& m = *p.form->EditMenu;
    EXPECT_TRUE(p.form->MM_Edit->menuAction()->isEnabled());
    EXPECT_TRUE(m.Item(EditTool::MidiShorter)->isEnabled());
    EXPECT_FALSE(m.Item(EditTool::MidiLonger)->isEnabled());
    // Only the click track plays: shorter finds nothing to cut after it.
    m.Item(EditTool::MidiShorter)->trigger();
    EXPECT_EQ(song.MaxSongPosition, 1536) << "the song ends after the first measure with no material";
}

TEST(EditMenuTools, MuteRightClickDeletesAStripAndTheLastOneClearsTheSong)
{
    using namespace tooltest;
    windowtest::Program p("en");
    QStringList questions;
    p.form->Prompts.AskYesNo = [&](const QString& q) {
        questions << q;
        return true;
    };
    const QString f = apptest::writeFile(
        p.dir.path() + "/two.mid",
        smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, {program(0, 0, 0), on(0, 0, 60), off(480, 0, 60)},
                  {program(0, 2, 48), on(0, 2, 67), off(480, 2, 67), cc(1910, 2, 121, 0)}}));
    ASSERT_TRUE(p.form->OpenChosenFile(f));
    Song& song = p.ctx->song;
    ASSERT_TRUE(song.MidiData[0].Active && song.MidiData[2].Active);
    ASSERT_EQ(p.ctx->mixer.ActiveMidiIndex, 0);
    QTest::mouseClick(p.form->Mixer->Btn_Mute[2], Qt::RightButton);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("On midi channel 3 is a \"")) << questions[0].toStdString();
    EXPECT_FALSE(song.MidiData[2].Active);
    EXPECT_EQ(p.ctx->mixer.ActiveMidiIndex, 0);
    EXPECT_TRUE(p.messages.isEmpty());

    // The last strip: the song goes, the menu follows.
    QTest::mouseClick(p.form->Mixer->Btn_Mute[0], Qt::RightButton);
    EXPECT_EQ(p.messages, QStringList{"There are no more midi events left to process. Please reopen the midifile."});
    EXPECT_FALSE(song.MidiFileLoaded);
    EXPECT_FALSE(p.form->MM_Edit->menuAction()->isEnabled());
}

// The track copy gives the free strip the source's route and nothing pending
// from its earlier life: a program, volume or sound-off request left there
// would be sent at the next start although the copied part carries none.
TEST(EditMenuTools, TrackCopyClearsWhatTheFreeStripStillHadPending)
{
    using namespace tooltest;
    windowtest::Program p("en");
    const QString f = apptest::writeFile(
        p.dir.path() + "/one.mid",
        smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, {on(0, 0, 60), off(480, 0, 60), cc(1910, 0, 121, 0)}}));
    ASSERT_TRUE(p.form->OpenChosenFile(f));
    ASSERT_NE(p.ctx->Player, nullptr);
    TRealtimeChannel& rt = p.ctx->Player->Realtime[5];
    rt.Patch = 7;
    rt.SoundOff = 1;
    rt.Velocity = 12;
    rt.Volume = 50;
    bool ran = false;
    p.modal = [&](QDialog& d) {
        auto* c = qobject_cast<TCopyTrackForm*>(&d);
        if (!c) return;
        c->CB_SourceMidiChannel->setCurrentIndex(c->CB_SourceMidiChannel->findText("1 - ", Qt::MatchStartsWith));
        c->CB_DestMidiChannel->setCurrentIndex(c->CB_DestMidiChannel->findText("6"));
        ASSERT_GT(c->CB_SourceMidiChannel->currentIndex(), 0);
        ASSERT_GT(c->CB_DestMidiChannel->currentIndex(), 0);
        c->Btn_OkClick();
        ran = true;
    };
    p.form->EditMenu->Item(EditTool::TrackCopy)->trigger();
    ASSERT_TRUE(ran) << p.messages.join(" | ").toStdString();
    EXPECT_TRUE(p.ctx->song.MidiData[5].Active);
    EXPECT_EQ(rt.Patch, TRealtimeChannel{}.Patch);
    EXPECT_EQ(rt.SoundOff, TRealtimeChannel{}.SoundOff);
    EXPECT_EQ(rt.Velocity.load(), 0);
    EXPECT_EQ(rt.Volume, TRealtimeChannel{}.Volume);
}

// A copied channel whose source has no volume event of its own (its fader
// works through the opening's switched-off default volume): the copied
// strip's fader is lit at 100, stays so while playing and after going back
// to the start, and its move writes the new channel's volume; unmoved, the
// saved song has no volume event of the new channel.
TEST(EditMenuTools, TrackCopyOfAChannelWithoutVolumeHasAUsableFader)
{
    using namespace tooltest;
    const std::pair<int, const char*> models[] = {{0, ""}, {74, "Yamaha Tyros 5"}, {82, "Korg Pa4X Musikant"}};
    for (const auto& [code, instrument] : models) {
        SCOPED_TRACE(code);
        windowtest::Program p("en");
        if (code != 0) {
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
            p.ctx->MidiRouting[0].Instrument = QLatin1String(instrument);
        }
        std::vector<Ev> piano{program(0, 0, 19)};
        for (int b = 0; b < 4; ++b) {
            piano.push_back(on(b * 1920, 0, 60 + b));
            piano.push_back(off(b * 1920 + 480, 0, 60 + b));
        }
        const QString f = apptest::writeFile(p.dir.path() + "/piano.mid", smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, piano}));
        ASSERT_TRUE(p.form->OpenChosenFile(f));
        TCustomTrackBar* fader = p.form->Sliders.TB_Volume[3];
        ASSERT_TRUE(p.form->Sliders.TB_Volume[0]->isEnabled());
        p.modal = [&](QDialog& d) {
            auto* c = qobject_cast<TCopyTrackForm*>(&d);
            if (!c) return;
            windowtest::choose(c->CB_SourceMidiChannel,
                               c->CB_SourceMidiChannel->itemText(c->CB_SourceMidiChannel->findText("1 - ", Qt::MatchStartsWith)));
            windowtest::choose(c->CB_DestMidiChannel, "4");
            c->Btn_OkClick();
        };
        p.form->EditMenu->Item(EditTool::TrackCopy)->trigger();
        ASSERT_TRUE(p.ctx->song.MidiData[3].Active) << p.messages.join(" | ").toStdString();
        EXPECT_TRUE(fader->isEnabled());
        EXPECT_EQ(fader->Value(), 100);
        EXPECT_EQ(p.form->L_VolumeValue[3]->text(), "100");

        p.form->Transport->PlayButtonClick();
        ASSERT_EQ(p.form->Transport->player().State, stPlaying);
        EXPECT_TRUE(fader->isEnabled());
        p.form->Transport->StopButtonClick();
        p.form->Transport->StopButtonClick();  // back to the start
        ASSERT_EQ(p.form->Transport->player().State, stStopped);
        EXPECT_TRUE(fader->isEnabled());
        EXPECT_EQ(fader->Value(), 100);

        const auto volumesOfChannel4 = [&](const QByteArray& file) {
            std::vector<int> v;
            for (const auto& trk : testutil::scanSmf(file).tracks)
                for (const testutil::ScannedEvent& e : trk)
                    if (e.status == 0xB3 && e.data.size() == 2 && e.data[0] == 7) v.push_back(uint8_t(e.data[1]));
            return v;
        };
        EXPECT_EQ(volumesOfChannel4(saved(p.ctx->song)), std::vector<int>{});
        fader->setValue(80);
        const QByteArray moved = saved(p.ctx->song);
        EXPECT_EQ(volumesOfChannel4(moved), std::vector<int>{80});
        EXPECT_TRUE(moved.contains(testutil::bytes({0xB3, 0x07, 0x50})));
    }
}
