// The track lists of the list editor and the key editor in the running
// program: as the editors open them, after a drum split, a drum merge, a
// channel exchange and a track that a strip's REC button adds. Each names a
// track by its entry (its name, else "Track n" and its strip's sound) or,
// after a merge or an exchange, by its name alone, and keeps the line chosen
// before: by its text, or after an exchange or an added track by its place.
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
#include <QCoreApplication>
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

// The same song as a format-0 file: one track with the tempo, the piano on
// channel 2 and the kit on channel 10.
QByteArray pianoAndKitFormat0()
{
    const QByteArray t = meta(0, 0x51, bytes({7, 0xA1, 0x20})) + ev(0, {0xB9, 0, 127}) + ev(0, {0xC9, 0}) +
                         ev(0, {0xC1, 4}) + ev(10, {0x91, 60, 100}) + ev(0, {0x99, 36, 90}) + ev(200, {0x89, 36, 0}) +
                         ev(1280, {0x81, 60, 0}) + eot();
    return header(0, 1, 480) + chunk(t);
}

// The program with the song open and both editors open on it.
struct Editors {
    windowtest::Program p;
    TEventListForm* list = nullptr;
    TKeyEditorForm* keys = nullptr;

    explicit Editors(const char* lang = "en", const QByteArray& file = pianoAndKit(), int mainCode = 80) : p(lang)
    {
        p.ctx->settings.AutoProgChange = true;
        p.ctx->MidiRouting[0].InstrumValue = mainCode;  // 80, PSR-S970: the drum tools serve its kits
        p.ctx->settings.MidiInputName = QStringLiteral("Keyboard");  // the strips' REC buttons record
        const QString f = apptest::writeFile(p.dir.path() + "/song.mid", file);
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

// REC on a strip out of use gives it a track: in a format-1 song both lists
// get the new track's name after the song's tracks; in a song read from a
// format-0 file the channel's track was listed already and its line now names
// the strip's sound. The lines chosen before stay chosen.
TEST(EditorTrackLists, ATrackAddedByRecIsListedInBothEditors)
{
    struct Case {
        const char* what;
        const char* lang;
        QByteArray file;
        QString word, noteless;  // how format 0 lines name a track out of use
    };
    const std::vector<Case> cases{
        {"format 1", "en", pianoAndKit(), {}, {}},
        {"format 0", "en", pianoAndKitFormat0(), "Track ", ", noteless"},
        {"format 0, German", "de", pianoAndKitFormat0(), "Spur ", ", notenlos"},
    };
    const int s = 4;  // channel 5
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editors e(c.lang, c.file);
        ASSERT_NE(e.list, nullptr);
        ASSERT_NE(e.keys, nullptr);
        const bool format0 = e.song().MidiFileOrgFormat == 0;
        ASSERT_EQ(format0, !c.word.isEmpty());
        const QStringList listBefore = lines(e.list->CB_TrackList), keysBefore = lines(e.keys->CB_TrackList);
        // The list editor on its last line (format 0: the track that gets the
        // events), the key editor on the piano.
        const int chosen = format0 ? s + 1 : int(listBefore.size()) - 1;
        e.list->CB_TrackList->setCurrentIndex(chosen);
        const int piano = e.keys->CB_TrackList->findText(format0 ? c.word + "2, " + e.sound(1) : QStringLiteral("Piano"));
        ASSERT_GE(piano, 0);
        e.keys->CB_TrackList->setCurrentIndex(piano);
        if (format0) ASSERT_EQ(listBefore.value(s + 1), c.word + "5" + c.noteless);

        e.p.form->Mixer->RecMouseDown(s, Qt::LeftButton);
        ASSERT_TRUE(e.song().MidiData[size_t(s)].Active) << e.p.messages.join(" | ").toStdString();

        QStringList list = listBefore, keys = keysBefore;
        if (format0) {
            const QString line = c.word + "5, " + e.sound(s);
            list[s + 1] = line;
            keys[s] = line;
        } else {
            list << QStringLiteral("Piano");
            keys << QStringLiteral("Piano");
        }
        EXPECT_EQ(lines(e.list->CB_TrackList), list);
        EXPECT_EQ(lines(e.keys->CB_TrackList), keys);
        EXPECT_EQ(e.list->CB_TrackList->currentIndex(), chosen);
        EXPECT_EQ(e.list->ShowingTrack, chosen);
        EXPECT_EQ(e.keys->CB_TrackList->currentIndex(), piano);
        if (format0) {
            QCoreApplication::processEvents();  // the list editor lists the track's new events
            EXPECT_TRUE(e.list->grab().save(windowtest::artifact(QStringLiteral("list_editor_track_added_format0"))));
            EXPECT_TRUE(e.keys->grab().save(windowtest::artifact(QStringLiteral("key_editor_track_added_format0"))));
        }
    }
}

// With the effect track listed last, the added track's line comes before it,
// and the list editor showing the effect track goes on showing it.
TEST(EditorTrackLists, ATrackAddedByRecComesBeforeTheEffectTrack)
{
    Editors e("en", pianoAndKit(), 62);  // Tyros 4: the list editor offers its effect track
    ASSERT_NE(e.list, nullptr);
    const QStringList before = lines(e.list->CB_TrackList);
    ASSERT_EQ(before.size(), 4) << before.join(" | ").toStdString();
    e.list->CB_TrackList->setCurrentIndex(3);
    const QString effect = e.list->CB_TrackList->currentText();
    e.p.form->Mixer->RecMouseDown(4, Qt::LeftButton);
    ASSERT_TRUE(e.song().MidiData[4].Active);
    EXPECT_EQ(lines(e.list->CB_TrackList), QStringList({before[0], before[1], before[2], "Piano", effect}));
    EXPECT_EQ(e.list->CB_TrackList->currentText(), effect);
    EXPECT_EQ(e.list->ShowingTrack, 4);
}
