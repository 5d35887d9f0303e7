// The drum merger in the running program, driven by clicks from the Edit
// menu after a split: a kit that keeps notes has its editor shown again; an
// emptied kit's channel is deleted only on Yes, and a No keeps everything
// left on it, its drum block among it.
#include "app/AppTestUtil.h"
#include "app/ui/DrumSplitByHand.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/DrumMergerForm.h"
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

// A tempo track and an XG kit on channel 10 playing a bass drum and the
// closed and pedal hi-hats; the closed hi-hat has a pitch of its own.
QByteArray hiHatPitchKit()
{
    QByteArray kit = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) + ev(0, {0xB9, 99, 24}) +
                     ev(0, {0xB9, 98, 42}) + ev(0, {0xB9, 6, 70});
    for (int bar = 0; bar < 4; ++bar)
        kit += ev(bar ? 200 : 10, {0x99, 36, 90}) + ev(0, {0x99, 42, 80}) + ev(0, {0x99, 44, 70}) +
               ev(200, {0x89, 36, 0}) + ev(0, {0x89, 42, 0}) + ev(0, {0x89, 44, 0});
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(kit + eot());
}

// Channel 1's controllers and programs that play, "status d1 d2" in hex.
QStringList restPlayingOnChannel1(const Song& s)
{
    QStringList out;
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->DType == 1 && e->DLength > 0 && e->Command >= 0xA0 && e->Command < 0xF0 && (e->Command & 0x0F) == 0)
                out << QStringLiteral("%1 %2 %3")
                           .arg(e->Command, 2, 16, QChar('0'))
                           .arg(e->Value[0], 2, 16, QChar('0'))
                           .arg(e->Value[1], 2, 16, QChar('0'))
                           .toUpper();
    return out;
}

void clickMergerLine(QListWidget* list, const QString& start)
{
    const QList<QListWidgetItem*> items = list->findItems(start, Qt::MatchStartsWith);
    ASSERT_EQ(items.size(), 1) << start.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
}

struct SplitHiHats {
    windowtest::Program p{"en"};
    QStringList questions;
    bool answer = true;

    // Notes 42 and 44 go to channel 1, which becomes the second drum part.
    SplitHiHats()
    {
        p.ctx->MidiRouting[0].InstrumValue = 80;  // PSR-S970: the drum tools serve its kits
        const QString f = apptest::writeFile(p.dir.path() + "/kit.mid", hiHatPitchKit());
        if (!p.form->OpenChosenFile(f)) return;
        p.modal = windowtest::splitToChannel1({"42 ", "44 "});
        p.form->EditMenu->Item(EditTool::DrumSplitter)->trigger();
        p.form->Prompts.AskYesNo = [this](const QString& q) {
            questions << q;
            return answer;
        };
    }
    // The merger takes `notes` back to the main kit, clicked line by line.
    void mergeBack(std::vector<const char*> notes)
    {
        p.modal = [notes](QDialog& d) {
            auto* w = qobject_cast<TDrumMergerForm*>(&d);
            if (!w) return;
            w->show();
            for (const char* n : notes) {
                clickMergerLine(w->LB_OtherDrumKitInstruments, QLatin1String(n));
                QTest::mouseClick(w->Btn_MoveToMainInstrument, Qt::LeftButton);
            }
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        };
        p.form->EditMenu->Item(EditTool::DrumMerger)->trigger();
    }
};

}  // namespace

// The second kit keeps its pedal hi-hat: its editor, closed before, is shown
// on it again, with the one note left.
TEST(DrumMergeInProgram, KitThatKeepsNotesHasItsEditorShown)
{
    SplitHiHats s;
    ASSERT_TRUE(s.p.ctx->song.MidiData[0].Active) << s.p.messages.join(" | ").toStdString();
    TDrumEditorForm* second = DrumEditorWindow(1);
    ASSERT_TRUE(second);
    second->close();
    s.mergeBack({"42 "});
    EXPECT_TRUE(s.p.ctx->song.MidiData[9].DrumArray[42].Active);
    EXPECT_TRUE(s.questions.isEmpty());
    ASSERT_TRUE(DrumEditorWindow(1));
    EXPECT_TRUE(DrumEditorWindow(1)->isVisible());
    EXPECT_EQ(DrumEditorWindow(1)->DrumMidiChannel, 0);
    EXPECT_EQ(s.p.ctx->song.MidiData[0].ActiveNotes, 1);
}

// Both notes go back: the question names channel 1; No keeps the channel's
// kit and its drum block (the pitch of 42 has gone with 42 all the same),
// Yes deletes them. Either way the second part is released.
TEST(DrumMergeInProgram, EmptiedKitKeepsItsChannelOnNo)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        SplitHiHats s;
        ASSERT_TRUE(s.p.ctx->song.MidiData[0].Active) << s.p.messages.join(" | ").toStdString();
        const QStringList rest = restPlayingOnChannel1(s.p.ctx->song);
        ASSERT_TRUE(rest.contains(QStringLiteral("B0 63 18")) && rest.contains(QStringLiteral("B0 65 7F")))
            << rest.join(", ").toStdString();
        s.answer = yes;
        s.mergeBack({"42 ", "44 "});
        ASSERT_EQ(s.questions.size(), 1);
        EXPECT_TRUE(s.questions[0].startsWith(QLatin1String("On midi channel 1 is a "))) << s.questions[0].toStdString();
        EXPECT_EQ(restPlayingOnChannel1(s.p.ctx->song), yes ? QStringList{} : rest);
        EXPECT_EQ(s.p.ctx->song.MidiData[0].Active, !yes);
        EXPECT_EQ(s.p.ctx->song.MidiData[9].DrumArray[42].Pitch, 70);
        QAction* item = s.p.form->EditMenu->Item(EditTool::DrumEditor2);
        EXPECT_EQ(item->text(), "show 2. Drum Editor");
        EXPECT_FALSE(item->isEnabled());
        EXPECT_FALSE(DrumEditorWindow(1) && DrumEditorWindow(1)->isVisible());
    }
}
