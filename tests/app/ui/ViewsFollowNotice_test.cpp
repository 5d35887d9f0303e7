// The main window's views follow the song's change notices: an edit made by
// a tool's core function (no wiring code in between) shows on the mixer's
// strips, the position bar and an open key editor; the strips of an earlier
// song leave nothing behind on the next load; a strip a drum split brings
// into use shows its volume at once.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "editors/ui/DrumSplitterForm.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/WindowTestUtil.h"
#include "tools/SongLength.h"
#include "tools/TrackTools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vlx;
using namespace testutil;

namespace {

// A tempo track, a piano on MIDI channel `channel` (volume `volume`) and,
// with `drums`, a kit on channel 10 playing two instruments with a volume.
QByteArray noticeSong(int channel, int volume, bool drums)
{
    const int c = channel - 1;
    QByteArray piano = meta(0, 0x03, "Piano") + ev(0, {0xC0 + c, 4}) + ev(0, {0xB0 + c, 7, volume}) +
                       ev(0, {0x90 + c, 60, 100}) + ev(1480, {0x80 + c, 60, 0});
    QByteArray out = header(1, drums ? 3 : 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                     chunk(piano + eot());
    if (drums)
        out += chunk(ev(0, {0xB9, 7, 110}) + ev(0, {0x99, 36, 90}) + ev(0, {0x99, 38, 90}) +
                     ev(400, {0x89, 36, 0}) + ev(0, {0x89, 38, 0}) + eot());
    return out;
}

struct NoticeShell {
    windowtest::Program p{"en"};
    int notices = 0;

    NoticeShell() { QObject::connect(&p.ctx->doc.notifier(), &SongNotifier::tracksChanged, [this] { ++notices; }); }
    bool open(const QByteArray& bytes, const QString& name = "song.mid")
    {
        return p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/" + name, bytes));
    }
    TCustomTrackBar* volume(int s) { return p.form->Sliders.TB_Volume[size_t(s)]; }
    QString volumeText(int s) { return p.form->L_VolumeValue[size_t(s)]->text(); }
    std::vector<int> framed()
    {
        std::vector<int> out;
        for (int s = 0; s < 16; ++s)
            if (volume(s)->TrackBitmap() == QLatin1String("TBV_bgrGray")) out.push_back(s);
        return out;
    }
};

void pressStripButton(QWidget* w)
{
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(4, 4));
}

}  // namespace

// The strip's octave button: one notice, and the open key editor draws the
// notes a row of twelve higher.
TEST(ViewsFollowNotice, KeyEditorShowsTheStripsOctaveStep)
{
    NoticeShell s;
    ASSERT_TRUE(s.open(noticeSong(1, 90, false)));
    s.p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
    auto* ke = qobject_cast<TKeyEditorForm*>(s.p.form->window(QStringLiteral("TKeyEditorForm")));
    ASSERT_NE(ke, nullptr);
    QApplication::processEvents();  // the window on screen
    ke->PanelNotes->repaint();
    ASSERT_EQ(ke->View.fNoteMap.size(), 1u);
    ASSERT_EQ(ke->View.fNoteMap[0].Y, ke->View.RowEdge(60));

    s.notices = 0;
    pressStripButton(s.p.form->findChild<TStripButton*>(QStringLiteral("TransposePlus00")));
    EXPECT_EQ(s.notices, 1);
    ASSERT_EQ(ke->View.fNoteMap.size(), 1u);
    EXPECT_EQ(ke->View.fNoteMap[0].Y, ke->View.RowEdge(72));
}

// Track tools run as their core functions, with none of the tool windows'
// wiring: the strips and the position bar show what they did.
TEST(ViewsFollowNotice, ToolEditsShowOnTheMixerWithoutTheWiring)
{
    NoticeShell s;
    ASSERT_TRUE(s.open(noticeSong(1, 90, false)));
    SongDocument& doc = s.p.ctx->doc;
    ASSERT_FALSE(s.volume(5)->isEnabled());

    ASSERT_TRUE(CopyTrackToStrip(doc, 0, 5, 0, false, nullptr).Ok);
    EXPECT_TRUE(s.volume(5)->isEnabled());
    EXPECT_EQ(s.volume(5)->Value(), 90);
    EXPECT_EQ(s.volumeText(5), QStringLiteral("90"));
    EXPECT_FALSE(s.p.form->Mixer->L_StripName[5]->text().isEmpty());

    DeleteTrackServices none;
    ASSERT_EQ(DeleteMidiIndex(doc, 0, 5, none).Outcome, DeleteTrackOutcome::Deleted);
    EXPECT_FALSE(s.volume(0)->isEnabled());
    EXPECT_EQ(s.volumeText(0), QString());
    EXPECT_TRUE(s.p.form->Mixer->L_StripName[0]->text().isEmpty());

    TCustomTrackBar* bar = s.p.form->Sliders.TrackBar;
    const int before = bar->MaxValue();
    ASSERT_TRUE(SongLonger(doc));
    EXPECT_GT(bar->MaxValue(), before);
    EXPECT_EQ(bar->MaxValue(), doc.song().MaxSongPositionTime);
    EXPECT_EQ(s.p.ctx->SongLength, doc.song().MaxSongPositionTime);
}

// Two songs opened one after the other: only the new song's active strip
// keeps the frame, every other volume slider has the normal look.
TEST(ViewsFollowNotice, OnlyTheNewSongsActiveStripIsFramed)
{
    NoticeShell s;
    ASSERT_TRUE(s.open(noticeSong(4, 90, false), "first.mid"));
    EXPECT_EQ(s.framed(), std::vector<int>{3});
    ASSERT_TRUE(s.open(noticeSong(1, 70, false), "second.mid"));
    EXPECT_EQ(s.framed(), std::vector<int>{0});
    EXPECT_EQ(s.volumeText(0), QStringLiteral("70"));
    EXPECT_FALSE(s.volume(3)->isEnabled());
    EXPECT_TRUE(s.p.form->grab().save(windowtest::artifact("mixer_after_two_loads")));
}

// The drum splitter's OK moves an instrument to a strip of its own: that
// strip shows its volume at once, not only once playback starts.
TEST(ViewsFollowNotice, StripOfADrumSplitShowsItsVolume)
{
    NoticeShell s;
    s.p.ctx->settings.AutoProgChange = true;
    s.p.ctx->MidiRouting[0].InstrumValue = 19;  // an XG model: the splitter works on its kits
    ASSERT_TRUE(s.open(noticeSong(1, 90, true)));
    int dest = -1;
    s.p.modal = [&dest](QDialog& d) {
        auto* w = qobject_cast<TDrumSplitterForm*>(&d);
        if (!w) return;
        w->show();
        ASSERT_GE(w->CB_DestMidiIndex->count(), 1);
        dest = w->CB_DestMidiIndex->currentText().toInt() - 1;  // the channel's line
        w->LB_SourceDrumInstruments->setCurrentRow(0);
        QTest::mouseClick(w->Btn_MoveInstrument, Qt::LeftButton);
        ASSERT_EQ(w->LB_DestDrumInstruments->count(), 1);
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
    };
    ASSERT_TRUE(s.p.form->EditMenu->Item(EditTool::DrumSplitter)->isEnabled());
    s.p.form->EditMenu->Item(EditTool::DrumSplitter)->trigger();
    ASSERT_GE(dest, 0) << s.p.messages.join(" | ").toStdString();
    ASSERT_TRUE(s.p.ctx->song.MidiData[size_t(dest)].Active);
    ASSERT_NE(s.p.ctx->song.MidiData[size_t(dest)].CtrlArray[7].CtrlEvent, nullptr);
    EXPECT_TRUE(s.volume(dest)->isEnabled());
    EXPECT_EQ(s.volumeText(dest), QStringLiteral("110"));
}
