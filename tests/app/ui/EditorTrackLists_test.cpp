// The track lists of the list editor and the key editor in the running
// program: as the editors open them, after a drum split, a drum merge and a
// channel exchange. Each names a track by its entry (its name, else "Track n"
// and its strip's sound) or, after a merge or an exchange, by its name alone,
// and keeps the line chosen before: by its text, or after an exchange by its
// place.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "editors/ui/DrumMergerForm.h"
#include "app/ui/DrumSplitByHand.h"
#include "editors/ui/DrumSplitterForm.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/ListEditorForm.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vlx;
using namespace testutil;

namespace {

// A tempo track, a piano named "Piano" on channel 2 and an unnamed kit on
// channel 10 playing a bass drum and the closed and pedal hi-hats.
QByteArray pianoAndKit()
{
    QByteArray kit = ev(0, {0xB9, 0, 127}) + ev(0, {0xC9, 0}) + ev(0, {0xB9, 7, 110});
    for (int bar = 0; bar < 4; ++bar)
        kit += ev(bar ? 200 : 10, {0x99, 36, 90}) + ev(0, {0x99, 42, 80}) + ev(0, {0x99, 44, 70}) +
               ev(200, {0x89, 36, 0}) + ev(0, {0x89, 42, 0}) + ev(0, {0x89, 44, 0});
    const QByteArray piano = meta(0, 0x03, QByteArray("Piano")) + ev(0, {0xC1, 4}) + ev(10, {0x91, 60, 100}) +
                             ev(1480, {0x81, 60, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(piano + eot()) +
           chunk(kit + eot());
}

QStringList lines(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// The program with the song open and both editors open on it.
struct Editors {
    windowtest::Program p{"en"};
    TEventListForm* list = nullptr;
    TKeyEditorForm* keys = nullptr;

    Editors()
    {
        p.ctx->settings.AutoProgChange = true;
        p.ctx->MidiRouting[0].InstrumValue = 80;  // PSR-S970: the drum tools serve its kits
        const QString f = apptest::writeFile(p.dir.path() + "/song.mid", pianoAndKit());
        if (!p.form->OpenChosenFile(f)) return;
        p.form->EditMenu->Item(EditTool::ListEditor)->trigger();
        p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
        list = qobject_cast<TEventListForm*>(p.form->window(QStringLiteral("TEventListForm")));
        keys = qobject_cast<TKeyEditorForm*>(p.form->window(QStringLiteral("TKeyEditorForm")));
    }
    QString sound(int strip) { return StripSoundName(p.ctx->mixerContext, strip); }
    Song& song() { return p.ctx->song; }

    // Notes 42 and 44 of the kit go to channel 1 (strip 0).
    void split()
    {
        p.modal = windowtest::splitToChannel1({"42 ", "44 "});
        p.form->EditMenu->Item(EditTool::DrumSplitter)->trigger();
    }

    // Note 42 goes back from the split kit to the main kit; 44 stays.
    void mergeOneBack()
    {
        p.modal = [](QDialog& d) {
            auto* w = qobject_cast<TDrumMergerForm*>(&d);
            if (!w) return;
            w->show();
            ASSERT_GE(w->CB_OtherDrumKitMidiChannel->count(), 1);
            w->CB_OtherDrumKitMidiChannel->setCurrentIndex(0);
            const QList<QListWidgetItem*> items =
                w->LB_OtherDrumKitInstruments->findItems(QStringLiteral("42 "), Qt::MatchStartsWith);
            ASSERT_EQ(items.size(), 1);
            w->LB_OtherDrumKitInstruments->setCurrentItem(items[0]);
            QTest::mouseClick(w->Btn_MoveToMainInstrument, Qt::LeftButton);
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        };
        p.form->EditMenu->Item(EditTool::DrumMerger)->trigger();
    }
};

}  // namespace

// Opened: "Master" and each track's entry; the key editor the same without "Master".
TEST(EditorTrackLists, TheEditorsOpenWithEachTracksEntry)
{
    Editors e;
    ASSERT_NE(e.list, nullptr);
    ASSERT_NE(e.keys, nullptr);
    const QString kit = QStringLiteral("Track 2, ") + e.sound(9);
    EXPECT_EQ(lines(e.list->CB_TrackList), QStringList({"Master", "Piano", kit}));
    EXPECT_EQ(lines(e.keys->CB_TrackList), QStringList({"Piano", kit}));
    EXPECT_EQ(e.list->CB_TrackList->currentText(), "Piano");
}

// A drum split adds the new kit's track to both lists (named by its kit);
// the lines chosen before stay chosen.
TEST(EditorTrackLists, ADrumSplitListsTheNewTrackInBothEditors)
{
    Editors e;
    ASSERT_NE(e.list, nullptr);
    e.list->CB_TrackList->setCurrentIndex(2);
    const QString kit = QStringLiteral("Track 2, ") + e.sound(9);
    ASSERT_EQ(e.list->CB_TrackList->currentText(), kit);
    e.split();
    ASSERT_EQ(e.song().MidiTrack.size(), 4u) << e.p.messages.join(" | ").toStdString();
    const QString split = e.song().MidiTrack[3].TrkName;
    EXPECT_FALSE(split.isEmpty());
    EXPECT_EQ(lines(e.list->CB_TrackList), QStringList({"Master", "Piano", kit, split}));
    EXPECT_EQ(e.list->CB_TrackList->currentText(), kit);
    EXPECT_EQ(lines(e.keys->CB_TrackList), QStringList({"Piano", kit, split}));
    EXPECT_EQ(e.keys->CB_TrackList->currentText(), "Piano");

    // Undone, the track is gone from both lists again.
    e.p.form->EditMenu->Item(EditTool::Undo)->trigger();
    ASSERT_EQ(e.song().MidiTrack.size(), 3u);
    EXPECT_EQ(lines(e.list->CB_TrackList), QStringList({"Master", "Piano", kit}));
    EXPECT_EQ(lines(e.keys->CB_TrackList), QStringList({"Piano", kit}));
}

// A drum merge whose other kit keeps notes names the list editor's tracks by
// their names, else "Track n": a chosen line whose text is gone leaves no line
// chosen. The key editor's list stays as it was.
TEST(EditorTrackLists, ADrumMergeNamesTheListEditorsTracks)
{
    struct Case {
        int chosen;          // the list editor's line before the merge
        int chosenAfter;     // and after it
    };
    for (const Case c : {Case{3, 3}, Case{2, -1}, Case{1, 1}}) {
        SCOPED_TRACE(c.chosen);
        Editors e;
        ASSERT_NE(e.list, nullptr);
        e.split();
        ASSERT_EQ(e.song().MidiTrack.size(), 4u) << e.p.messages.join(" | ").toStdString();
        const QString split = e.song().MidiTrack[3].TrkName;
        const QStringList keysBefore = lines(e.keys->CB_TrackList);
        e.list->CB_TrackList->setCurrentIndex(c.chosen);
        e.mergeOneBack();
        ASSERT_TRUE(e.song().MidiData[0].Active);
        EXPECT_EQ(lines(e.list->CB_TrackList), QStringList({"Master", "Piano", "Track 2", split}));
        EXPECT_EQ(e.list->CB_TrackList->currentIndex(), c.chosenAfter);
        EXPECT_EQ(lines(e.keys->CB_TrackList), keysBefore);
    }
}

// A channel exchange names the list editor's tracks by their names, else
// "Track n", and keeps the chosen line by its place; the key editor's list
// stays as it was.
TEST(EditorTrackLists, AChannelExchangeNamesTheListEditorsTracksAndKeepsTheLine)
{
    Editors e;
    ASSERT_NE(e.list, nullptr);
    const QString kit = QStringLiteral("Track 2, ") + e.sound(9);
    e.list->CB_TrackList->setCurrentIndex(2);
    TMixerPanel& m = *e.p.form->Mixer;
    m.ChannelLabelClick(1);
    m.ChannelItemClick(4);  // the piano to channel 5, whose strip has no events
    ASSERT_EQ(e.song().MidiData[1].MidiChannel, 4);
    EXPECT_EQ(lines(e.list->CB_TrackList), QStringList({"Master", "Piano", "Track 2"}));
    EXPECT_EQ(e.list->CB_TrackList->currentIndex(), 2);
    EXPECT_EQ(lines(e.keys->CB_TrackList), QStringList({"Piano", kit}));
}
