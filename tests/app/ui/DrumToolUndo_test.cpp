// The drum splitter's undo from the Edit menu gives the song back whole: the
// bytes a save writes (the effect track's drum-mode messages among them) and
// the drum parts the Edit menu offers, as they were before the split. A
// merge's undo gives the kit it had emptied its name in the menu again.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "app/ui/DrumSplitByHand.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/DrumSplitterForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vlx;
using namespace testutil;

namespace {

// A tempo track, a piano on channel 2 and an XG kit on channel 10 playing a
// bass drum and the closed and pedal hi-hats.
QByteArray kitSong()
{
    QByteArray kit = ev(0, {0xB9, 0, 127}) + ev(0, {0xC9, 0}) + ev(0, {0xB9, 7, 110});
    for (int bar = 0; bar < 4; ++bar)
        kit += ev(bar ? 200 : 10, {0x99, 36, 90}) + ev(0, {0x99, 42, 80}) + ev(0, {0x99, 44, 70}) +
               ev(200, {0x89, 36, 0}) + ev(0, {0x89, 42, 0}) + ev(0, {0x89, 44, 0});
    const QByteArray piano = ev(0, {0xC1, 4}) + ev(10, {0x91, 60, 100}) + ev(1480, {0x81, 60, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(piano + eot()) +
           chunk(kit + eot());
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The second drum editor's entries in the Edit menu and in the drum popup.
QStringList secondEditorEntries(TEditMenu& menu)
{
    QStringList out{menu.Item(EditTool::DrumEditor2)->text()};
    for (QAction* a : menu.PM_Drums->actions())
        if (EditTool(a->data().toInt()) == EditTool::DrumEditor2) out << a->text();
    return out;
}

}  // namespace

TEST(DrumToolUndo, SplitUndoneGivesBackTheSavedBytesAndTheDrumMenu)
{
    windowtest::Program p("en");
    p.ctx->settings.AutoProgChange = true;
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    p.ctx->MidiRouting[0].InstrumValue = 80;  // PSR-S970: the split switches its parts' drum modes
    const QString song = apptest::writeFile(p.dir.path() + "/kit.mid", kitSong());
    ASSERT_TRUE(p.form->OpenChosenFile(song));
    const QString before = p.dir.path() + "/before.mid", after = p.dir.path() + "/after.mid",
                  undone = p.dir.path() + "/undone.mid";
    ASSERT_TRUE(p.ctx->SaveSong(p.ctx->song, before, 1).Ok);
    QAction* second = p.form->EditMenu->Item(EditTool::DrumEditor2);
    const QString secondText = second->text();
    const bool secondEnabled = second->isEnabled();

    // Notes 42 and 44 go to channel 1.
    p.modal = windowtest::splitToChannel1({"42 ", "44 "});
    p.form->EditMenu->Item(EditTool::DrumSplitter)->trigger();
    ASSERT_TRUE(p.ctx->song.MidiData[0].Active) << p.messages.join(" | ").toStdString();
    ASSERT_TRUE(p.ctx->SaveSong(p.ctx->song, after, 1).Ok);
    // The split wrote the parts' drum modes into the effect track.
    ASSERT_NE(fileBytes(after), fileBytes(before));
    ASSERT_TRUE(fileBytes(after).contains(QByteArray::fromHex("43104c08000703f7")));
    ASSERT_NE(second->text(), secondText);

    QAction* undo = p.form->EditMenu->Item(EditTool::Undo);
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo - drum split");
    undo->trigger();
    ASSERT_TRUE(p.ctx->SaveSong(p.ctx->song, undone, 1).Ok);
    EXPECT_EQ(QString(fileBytes(undone).toHex(' ')), QString(fileBytes(before).toHex(' ')));
    EXPECT_FALSE(p.ctx->song.MidiData[0].Active);
    // The Edit menu offers the drum parts of the song as it was.
    EXPECT_EQ(second->text(), secondText);
    EXPECT_EQ(second->isEnabled(), secondEnabled);
    EXPECT_FALSE(p.ctx->LastLoad.DrumEditors[1].Enabled && p.ctx->LastLoad.DrumEditors[1].Strip == 0);
}

// A merge that emptied the second kit, undone: the second editor's entries
// name the kit again as the split left them, before its window is opened
// and after.
TEST(DrumToolUndo, MergeUndoneNamesTheSecondKitAgain)
{
    struct Model {
        int code;
        const char* kit;  // bank 120/0, program 33 as the drum editors name it
    };
    for (const Model m : {Model{82, "Jazz Kit GM"}, Model{87, "Jazz Set GM2"}}) {
        SCOPED_TRACE(m.code);
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = m.code;
        const QString song = apptest::writeFile(p.dir.path() + "/jazz.mid", windowtest::hiHatKitSong(120, 0, 32));
        ASSERT_TRUE(p.form->OpenChosenFile(song));
        TEditMenu& menu = *p.form->EditMenu;

        p.modal = windowtest::splitToChannel1({"42 ", "44 "});
        menu.Item(EditTool::DrumSplitter)->trigger();
        ASSERT_TRUE(p.ctx->song.MidiData[0].Active) << p.messages.join(" | ").toStdString();
        TDrumEditorForm* second = DrumEditorWindow(1);
        ASSERT_TRUE(second && second->isVisible());
        const QString kit = QString::fromLatin1(m.kit);
        ASSERT_EQ(second->DrumSetName, kit);
        const QStringList split = secondEditorEntries(menu);
        const QString entry = "show 2. Drum Editor - \"" + kit + "\" on midi channel 1";
        ASSERT_EQ(split, QStringList({entry, entry}));

        // Both hi-hats go back; Yes deletes what is left on channel 1.
        p.modal = windowtest::mergeToMainKit({"42 ", "44 "});
        menu.Item(EditTool::DrumMerger)->trigger();
        ASSERT_FALSE(p.ctx->song.MidiData[0].Active);
        ASSERT_EQ(menu.Item(EditTool::DrumEditor2)->text(), "show 2. Drum Editor");

        QAction* undo = menu.Item(EditTool::Undo);
        ASSERT_TRUE(undo->isEnabled());
        EXPECT_EQ(undo->text(), "Undo - drum merge");
        undo->trigger();
        ASSERT_TRUE(p.ctx->song.MidiData[0].Active);
        EXPECT_EQ(secondEditorEntries(menu), split);

        menu.Item(EditTool::DrumEditor2)->trigger();
        second = DrumEditorWindow(1);
        ASSERT_TRUE(second && second->isVisible());
        EXPECT_EQ(second->DrumMidiChannel, 0);
        EXPECT_EQ(second->DrumSetName, kit);
        EXPECT_EQ(secondEditorEntries(menu), split);
    }
}
