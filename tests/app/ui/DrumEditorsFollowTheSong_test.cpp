// The drum editors in the running program follow the song: after another
// song opens an open editor shows that song's rows (or goes when the song
// has no such part), notes drawn in the key editor reach the editor of their
// channel, the logical editor's note picker names a drum part's drums, and a
// part sent on channel 10 that is soloed off while stopped is silenced at
// the next start.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/LoadFinishing.h"
#include "core/Song.h"
#include "editors/drums/DrumEditing.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "editors/ui/LogicalEditorForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"
#include "tools/ui/NewSongForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace vlx;
using namespace testutil;

namespace {

// A drum part on `channel` (0-based) with the kit of bank `msb`, program 0.
QByteArray drumPartTrack(int channel, int msb, std::initializer_list<int> notes)
{
    QByteArray t = ev(0, {0xB0 + channel, 0, msb}) + ev(0, {0xB0 + channel, 32, 0}) + ev(0, {0xC0 + channel, 0});
    for (int n : notes) t += ev(0, {0x90 + channel, n, 100}) + ev(96, {0x80 + channel, n, 0});
    return t + eot();
}

// Tempo track, a piano on channel 1, drums on channel 10 playing `drums`, and
// with `second` a second drum part on channel 11.
QByteArray drumSongFile(std::initializer_list<int> drums, bool second)
{
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot();
    QByteArray tracks = chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(piano) +
                        chunk(drumPartTrack(9, 0, drums));
    if (second) tracks += chunk(drumPartTrack(10, 127, {36, 38, 40}));
    return header(1, second ? 4 : 3, 96) + tracks;
}

// The program on the XG set (its second drum parts), every question
// answered with `answer`.
struct DrumProgram {
    windowtest::Program p{"en"};
    bool answer = true;
    DrumProgram()
    {
        p.form->Prompts.AskYesNo = [this](const QString&) { return answer; };
        p.ctx->MidiRouting[0].InstrumValue = 19;
    }
    bool open(const QString& name, const QByteArray& file)
    {
        return p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/" + name, file));
    }
    Song& song() { return p.ctx->song; }
    TEditMenu& menu() { return *p.form->EditMenu; }
};

// The rows show the notes the channel plays now, each with its drum's name.
void rowsShowTheChannel(const TDrumEditorForm& w, const Song& song, const std::vector<int>& notes)
{
    ASSERT_LE(w.DrumMidiChannel, 15);
    const TMidiChannelData& d = song.MidiData[size_t(w.DrumMidiChannel)];
    EXPECT_EQ(ShownDrumNotes(d), notes);
    EXPECT_EQ(w.height(), DrumEditorClientHeight(int(notes.size())));
    for (int r = 0; r < 20; ++r) {
        const bool shown = r < int(notes.size());
        EXPECT_EQ(w.L_DrumName[size_t(r)]->isVisible(), shown) << r;
        if (!shown) continue;
        EXPECT_EQ(w.RowNote(r), notes[size_t(r)]);
        const QString name = d.DrumArray[size_t(notes[size_t(r)])].Name;
        EXPECT_FALSE(name.isEmpty()) << notes[size_t(r)];
        EXPECT_EQ(w.L_DrumName[size_t(r)]->text(), name) << r;
    }
}

void wheelOver(QWidget* w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// Open editors, another song: the first editor stays open with the new
// song's rows and names, its sliders edit the notes they name; the second
// goes with the second part the new song lacks.
TEST(DrumEditorsFollowTheSong, AnotherSongRebuildsTheOpenEditors)
{
    DrumProgram dp;
    ASSERT_TRUE(dp.open("two_parts.mid", drumSongFile({36, 38, 42, 46}, true)));
    dp.menu().Item(EditTool::DrumEditor1)->trigger();
    dp.menu().Item(EditTool::DrumEditor2)->trigger();
    TDrumEditorForm* w1 = DrumEditorWindow(0);
    TDrumEditorForm* w2 = DrumEditorWindow(1);
    ASSERT_TRUE(w1 && w2);
    ASSERT_TRUE(w1->isVisible());
    ASSERT_TRUE(w2->isVisible());
    EXPECT_EQ(w2->DrumMidiChannel, 10);
    rowsShowTheChannel(*w1, dp.song(), {36, 38, 42, 46});

    ASSERT_TRUE(dp.open("other_kit.mid", drumSongFile({35, 44, 49, 51, 57}, false)));
    EXPECT_TRUE(w1->isVisible());
    rowsShowTheChannel(*w1, dp.song(), {35, 44, 49, 51, 57});
    EXPECT_FALSE(w2->isVisible());
    EXPECT_EQ(w2->DrumMidiChannel, 16);
    EXPECT_FALSE(dp.menu().Item(EditTool::DrumEditor2)->isEnabled());
    // The velocity slider of the second row moves note 44 of this song.
    ASSERT_EQ(w1->DisplayMode, DrumColumn::Velocity);
    wheelOver(w1->Dr_Slider[1], 120);
    EXPECT_NE(dp.song().MidiData[9].DrumArray[44].DeltaVelocity, 0);
    for (int n : {35, 49, 51, 57}) EXPECT_EQ(dp.song().MidiData[9].DrumArray[size_t(n)].DeltaVelocity, 0) << n;

    // A corpus song with a fuller kit: the same, and the picture.
    for (const QString& song : apptest::corpusSongs()) {
        if (!dp.p.form->OpenChosenFile(song)) continue;
        if (!dp.p.ctx->LastLoad.DrumEditors[0].Enabled || dp.song().MidiData[9].ActiveNotes < 8) continue;
        ASSERT_TRUE(w1->isVisible()) << song.toStdString();
        const std::vector<int> notes = ShownDrumNotes(dp.song().MidiData[9]);
        if (notes.size() > 20) {
            // Two pages: the first one shows the first twenty.
            EXPECT_TRUE(w1->Switch->isVisible());
            EXPECT_EQ(w1->RowNote(19), notes[19]);
            EXPECT_EQ(w1->L_DrumName[19]->text(), dp.song().MidiData[9].DrumArray[size_t(notes[19])].Name);
        } else {
            rowsShowTheChannel(*w1, dp.song(), notes);
        }
        EXPECT_TRUE(w1->grab().save(windowtest::artifact("drum_editor_after_second_song")));
        break;
    }
}

// File > New while both editors are open: the first one shows the new
// song's click (the closed hi-hat of its kit), the second goes.
TEST(DrumEditorsFollowTheSong, ANewSongRebuildsTheOpenEditors)
{
    DrumProgram dp;
    ASSERT_TRUE(dp.open("two_parts.mid", drumSongFile({36, 38, 46, 49}, true)));
    dp.menu().Item(EditTool::DrumEditor1)->trigger();
    dp.menu().Item(EditTool::DrumEditor2)->trigger();
    TDrumEditorForm* w1 = DrumEditorWindow(0);
    TDrumEditorForm* w2 = DrumEditorWindow(1);
    ASSERT_TRUE(w1 && w2 && w1->isVisible() && w2->isVisible());

    dp.p.form->MMF_NewMidifile->trigger();
    auto* form = dp.p.form->findChild<TNewMidiDataForm*>(QStringLiteral("TNewMidiDataForm"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->Btn_OK, Qt::LeftButton);
    ASSERT_TRUE(dp.song().MidiFileLoaded);
    ASSERT_TRUE(dp.song().MidiFileName.isEmpty());
    EXPECT_TRUE(w1->isVisible());
    rowsShowTheChannel(*w1, dp.song(), {42});
    EXPECT_FALSE(w2->isVisible());
    EXPECT_TRUE(w1->grab().save(windowtest::artifact("drum_editor_after_new_song")));
}

// A drum note of a new pitch drawn in the key editor on the drum track is
// listed by the drum editor once the key editor closes or goes to another
// track; the drum statistics count it.
TEST(DrumEditorsFollowTheSong, KeyEditorDrumNotesReachTheDrumEditor)
{
    for (bool viaTrackList : {false, true}) {
        SCOPED_TRACE(viaTrackList ? "track switch" : "close");
        DrumProgram dp;
        dp.answer = false;  // keep the changes when leaving
        ASSERT_TRUE(dp.open("drums.mid", drumSongFile({36, 38, 42}, false)));
        dp.menu().Item(EditTool::DrumEditor1)->trigger();
        TDrumEditorForm* w1 = DrumEditorWindow(0);
        ASSERT_TRUE(w1 && w1->isVisible());
        auto* ke = qobject_cast<TKeyEditorForm*>(dp.p.form->ensureWindow(QStringLiteral("TKeyEditorForm")));
        ASSERT_TRUE(ke);
        ke->OpenOnTrack(2);  // the drum track
        ke->resize(1084, 700);
        QApplication::processEvents();
        ke->VertScrollBar->setValue(3);
        ke->PanelNotes->repaint();
        // Insert mode, one click on the row of note 49 in the second bar.
        ke->SetEditMode(1);
        const QPoint at(ke->View.SongPosToPix(4 * 96 + 10, 96), ke->View.RowEdge(49) - 2);
        QTest::mouseClick(ke->PanelNotes, Qt::LeftButton, {}, at);
        const TDrumsRec& added = dp.song().MidiData[9].DrumArray[49];
        ASSERT_EQ(ke->View.PixToNote(at.y()), 49);
        rowsShowTheChannel(*w1, dp.song(), {36, 38, 42});  // not yet

        if (viaTrackList) {
            ke->CB_TrackList->setCurrentIndex(0);
            emit ke->CB_TrackList->activated(0);
            EXPECT_EQ(ke->Track, 1);
        } else {
            QTest::keyClick(ke, Qt::Key_Escape);
            EXPECT_FALSE(ke->isVisible());
        }
        EXPECT_TRUE(added.Active);
        EXPECT_EQ(added.NotesCnt, 1);
        EXPECT_EQ(dp.song().MidiData[9].ActiveNotes, 4);
        rowsShowTheChannel(*w1, dp.song(), {36, 38, 42, 49});
    }
}

// From the key editor on the drum track, the logical editor's note picker
// lists the kit's drum names; on the piano's track the note names.
TEST(DrumEditorsFollowTheSong, NotePickerNamesTheDrums)
{
    for (int track : {2, 1}) {
        SCOPED_TRACE(track);
        DrumProgram dp;
        ASSERT_TRUE(dp.open("drums.mid", drumSongFile({36, 38, 42}, false)));
        auto* ke = qobject_cast<TKeyEditorForm*>(dp.p.form->ensureWindow(QStringLiteral("TKeyEditorForm")));
        ASSERT_TRUE(ke);
        ke->OpenOnTrack(track);
        TLogicalEditorForm* logical = nullptr;
        dp.p.modal = [&](QDialog& d) {
            logical = qobject_cast<TLogicalEditorForm*>(&d);
            d.show();
        };
        dp.menu().Item(EditTool::LogicalEditor)->trigger();
        ASSERT_TRUE(logical);
        logical->CB_FilterValue1->setCurrentIndex(1);  // Equal: the field and its button
        auto* button = logical->E_FilterValue1First->findChild<QToolButton*>();
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(logical->LB_NoteNames->count(), 128);
        const QString kick = dp.song().MidiData[9].DrumArray[36].Name;
        if (track == 2) {
            ASSERT_FALSE(kick.isEmpty());
            EXPECT_NE(kick, QStringLiteral("C1"));
            EXPECT_EQ(logical->LB_NoteNames->item(36)->text(), QStringLiteral("36 - ") + kick);
            EXPECT_TRUE(logical->grab().save(windowtest::artifact("logical_editor_drum_picker")));
        } else {
            EXPECT_EQ(logical->LB_NoteNames->item(36)->text(), QStringLiteral("36 - C1"));
        }
        logical->close();
    }
}

// The second part sent on channel 10, the player stopped and its port not
// held open: soloing that part off while another strip stays soloed mutes it,
// and its All Sound Off waits for the next start; no other strip gets one.
TEST(DrumEditorsFollowTheSong, ForcedPartSoloedOffWhileStoppedIsSilencedAtTheNextStart)
{
    DrumProgram dp;
    ASSERT_TRUE(dp.open("two_parts.mid", drumSongFile({36, 38, 42, 46}, true)));
    TMidiPlayer* player = dp.p.ctx->Player;
    ASSERT_TRUE(player);
    player->Options.GrabMidiDriver = false;
    dp.menu().Item(EditTool::DrumEditor2)->trigger();
    TDrumEditorForm* w2 = DrumEditorWindow(1);
    ASSERT_TRUE(w2 && w2->isVisible());
    const int strip = w2->DrumMidiChannel;
    ASSERT_EQ(strip, 10);
    w2->PM_FC10->trigger();
    ASSERT_TRUE(w2->ForceToChannel10);
    for (int s = 0; s < 16; ++s) ASSERT_NE(player->Realtime[size_t(s)].SoundOff, 1) << s;

    QTest::mouseClick(dp.p.form->Mixer->Btn_Solo[0], Qt::LeftButton);
    ASSERT_TRUE(dp.song().MidiData[0].Solo);
    QTest::mouseClick(w2->L_Solo, Qt::LeftButton);
    ASSERT_TRUE(dp.song().MidiData[size_t(strip)].Solo);
    QTest::mouseClick(w2->L_Solo, Qt::LeftButton);
    ASSERT_FALSE(dp.song().MidiData[size_t(strip)].Solo);
    ASSERT_TRUE(dp.song().MidiData[size_t(strip)].Mute);
    for (int s = 0; s < 16; ++s) EXPECT_EQ(player->Realtime[size_t(s)].SoundOff == 1, s == strip) << s;
}

// A drum editor's solo while stopped with the port not held open sends
// nothing now, and every strip it mutes has its meter fall all the same.
TEST(DrumEditorsFollowTheSong, DrumSoloLetsEveryMutedStripsMeterFall)
{
    const EditTool editors[] = {EditTool::DrumEditor1, EditTool::DrumEditor2};
    for (int part = 0; part < 2; ++part) {
        SCOPED_TRACE(part);
        DrumProgram dp;
        ASSERT_TRUE(dp.open("two_parts.mid", drumSongFile({36, 38, 42, 46}, true)));
        TMidiPlayer* player = dp.p.ctx->Player;
        ASSERT_TRUE(player);
        player->Options.GrabMidiDriver = false;
        dp.menu().Item(editors[part])->trigger();
        TDrumEditorForm* w = DrumEditorWindow(part);
        ASSERT_TRUE(w && w->isVisible());
        const int strip = w->DrumMidiChannel;
        ASSERT_TRUE(strip >= 0 && strip <= 15);
        for (auto& m : player->RMSValue) m.NotesOn = 2;  // notes sounding on every meter
        QTest::mouseClick(w->L_Solo, Qt::LeftButton);
        ASSERT_TRUE(dp.song().MidiData[size_t(strip)].Solo);
        for (int s = 0; s < 16; ++s) EXPECT_EQ(player->RMSValue[size_t(s)].NotesOn, s == strip ? 2 : 0) << s;
    }
}

// The Stop command pressed while stopped goes back to the song start with the
// channels' first values: a drum editor that showed the kit of a later
// program (as after playing past a kit change) names the first kit again,
// and its value column is drawn anew.
TEST(DrumEditorsFollowTheSong, StopWhileStoppedNamesTheFirstKitAgain)
{
    DrumProgram dp;
    QByteArray drums = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
    for (int n : {36, 38, 42}) drums += ev(0, {0x99, n, 100}) + ev(96, {0x89, n, 0});
    drums += ev(96, {0xC9, 8}) + ev(0, {0x99, 36, 100}) + ev(96, {0x89, 36, 0}) + eot();
    const QByteArray file =
        header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(drums);
    ASSERT_TRUE(dp.open("kit_change.mid", file));
    dp.menu().Item(EditTool::DrumEditor1)->trigger();
    TDrumEditorForm* w1 = DrumEditorWindow(0);
    ASSERT_TRUE(w1 && w1->isVisible());
    const QString first = w1->DrumSetName;
    ASSERT_FALSE(first.isEmpty());

    // The player took the later program; a refresh named its kit.
    TMidiChannelData& d = dp.song().MidiData[9];
    ASSERT_EQ(d.Patch, 0);
    d.Patch = 8;
    w1->ForceUpdate = true;
    w1->UpdateDrumsNames(127, 0, 8);
    const QString later = w1->DrumSetName;
    ASSERT_NE(later, first);
    w1->SelectColumn(DrumColumn::Pitch);
    d.DrumArray[38].Pitch = 70;  // a value the column does not show yet
    ASSERT_EQ(w1->L_VelocityRow[1]->text(), "---");

    dp.p.form->Transport->StopButtonClick();
    EXPECT_EQ(d.Patch, 0);
    EXPECT_EQ(w1->DrumSetName, first);
    EXPECT_EQ(w1->L_DrumSetName->text(), first);
    EXPECT_EQ(w1->DisplayMode, DrumColumn::Pitch);
    EXPECT_EQ(w1->L_VelocityRow[1]->text(), "6");
    // Pressed again nothing changed: no rebuild, the kit stays.
    dp.p.form->Transport->StopButtonClick();
    EXPECT_EQ(w1->DrumSetName, first);
}

// A drum editor's solo makes its drum strip the mixer's current strip, as
// the strip's own selection does, before the strip's solo turns on; the
// mute buttons rest while the strip is soloed. Each of the three parts, with
// the piano strip current before.
TEST(DrumEditorsFollowTheSong, DrumSoloMakesTheDrumStripCurrent)
{
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot();
    const QByteArray file = header(1, 5, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(piano) +
                            chunk(drumPartTrack(9, 0, {36, 38})) + chunk(drumPartTrack(10, 127, {36, 38, 40})) +
                            chunk(drumPartTrack(11, 127, {35, 36, 37, 38}));
    const EditTool editors[] = {EditTool::DrumEditor1, EditTool::DrumEditor2, EditTool::DrumEditor3};
    for (int part = 0; part < 3; ++part) {
        SCOPED_TRACE(part);
        DrumProgram dp;
        ASSERT_TRUE(dp.open("three_parts.mid", file));
        dp.p.ctx->Player->Options.GrabMidiDriver = false;
        ASSERT_EQ(dp.p.ctx->mixer.ActiveMidiIndex, 0);
        dp.menu().Item(editors[part])->trigger();
        TDrumEditorForm* w = DrumEditorWindow(part);
        ASSERT_TRUE(w && w->isVisible());
        const int strip = w->DrumMidiChannel;
        ASSERT_EQ(strip, 9 + part);
        QTest::mouseClick(w->L_Solo, Qt::LeftButton);
        ASSERT_TRUE(dp.song().MidiData[size_t(strip)].Solo);
        EXPECT_EQ(dp.p.ctx->mixer.ActiveMidiIndex, strip);
        EXPECT_EQ(dp.p.ctx->mixer.ActiveMidiChannel, strip);
        EXPECT_EQ(w->L_Solo->color(), 0xFFFFFF00);
        for (int s = 0; s < 16; ++s) EXPECT_FALSE(dp.p.form->Mixer->Btn_Mute[size_t(s)]->isEnabled()) << s;
        QTest::mouseClick(w->L_Solo, Qt::LeftButton);
        EXPECT_FALSE(dp.song().MidiData[size_t(strip)].Solo);
        EXPECT_EQ(dp.p.ctx->mixer.ActiveMidiIndex, strip);  // a second click keeps it current
        EXPECT_EQ(w->L_Solo->color(), 0xFFC0C0C0);
        for (int s = 0; s < 16; ++s) EXPECT_TRUE(dp.p.form->Mixer->Btn_Mute[size_t(s)]->isEnabled()) << s;
        w->close();
    }
}

// The drum editors' peak marks follow the main window's display ticks while
// playing: a tick lights the mark of a note struck within the last 300 ms
// and puts out that of one struck before; with the display off a tick
// leaves the marks and the hits alone; the stop puts every mark out, also
// in a window closed meanwhile. Nothing else drives them.
TEST(DrumEditorsFollowTheSong, PeakMarksFollowTheDisplayTicks)
{
    DrumProgram dp;
    ASSERT_TRUE(dp.open("drums.mid", drumSongFile({36, 38, 42}, false)));
    dp.menu().Item(EditTool::DrumEditor1)->trigger();
    TDrumEditorForm* w = DrumEditorWindow(0);
    ASSERT_TRUE(w && w->isVisible());
    TTransportControls& t = *dp.p.form->Transport;
    TMidiPlayer& player = t.player();
    ASSERT_GE(w->RowNote(0), 0);
    TDrumsRec& hit = dp.song().MidiData[size_t(w->DrumMidiChannel)].DrumArray[size_t(w->RowNote(0))];
    const auto lit = [&] { return w->Peak[0]->styleSheet().contains(QStringLiteral("#c7d8d2")); };
    ASSERT_FALSE(lit());

    // Played as far as 1 s; the display timer itself is not running.
    player.State = stPlaying;
    player.TimePosition = 1000;
    struct Tick {
        const char* what;
        bool display;
        int32_t struck;  // the note's last hit
        bool lit;
        int32_t hitAfter;
    };
    const Tick ticks[] = {
        {"struck 100 ms before", true, 900, true, 900},
        {"display off, struck 400 ms before", false, 600, true, 600},
        {"display on again", true, 600, false, 0},
        {"struck again", true, 950, true, 950},
    };
    for (const Tick& k : ticks) {
        SCOPED_TRACE(k.what);
        player.Options.DisplayActive = k.display;
        hit.XValue = k.struck;
        t.DisplayTimerTimer();
        EXPECT_EQ(lit(), k.lit);
        EXPECT_EQ(hit.XValue, k.hitAfter);
    }

    w->close();
    t.StopButtonClick();
    ASSERT_EQ(player.State, stStopped);
    EXPECT_EQ(hit.XValue, 0);
    EXPECT_FALSE(lit());
}
