// A drum strip moved to another output: the drum editor of its channel reads
// the new model's default kit, its page switch is free, and the Edit menu's
// and the drum popup's entries name that model in parentheses.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "editors/ui/DrumEditorForm.h"
#include "mixer/ui/MixerPanel.h"
#include "sounds/SoundNameProvider.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace vlx;
using namespace testutil;

namespace {

// Format 1 file with three tracks at 96 ticks per quarter note: tempo, piano on channel 0, drums
// on channel 9. The tempo bytes 07 A1 20 are 500000 microseconds per quarter note, 120 beats a
// minute.
QByteArray routeDrumSong()
{
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot();
    QByteArray drums = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
    // Times are deltas, so each note starts where the last one ended: 36 at tick 0, 38 at 96, 42
    // at 192.
    for (int n : {36, 38, 42}) drums += ev(0, {0x99, n, 100}) + ev(96, {0x89, n, 0});
    drums += eot();
    return header(1, 3, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(piano) + chunk(drums);
}

}  // namespace

TEST(RouteDrumEditors, TheEditorOfTheChannelReadsTheNewModelsKit)
{
    struct Case {
        const char* lang;
        const char* entry;  // %1 the kit
    };
    const Case cases[] = {
        {"en", "show 1. Drum Editor - (Roland SC-88) \"%1\" on midi channel 10"},
        {"de", "zeige 1. Drum Editor - (Roland SC-88) \"%1\" auf Midikanal 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        windowtest::Program p(c.lang);
        p.ctx->MidiRouting[0].InstrumValue = 19;
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha XG");
        // A copy of the first output, so the two differ only in the model's number and name.
        TMidiRouting second = p.ctx->MidiRouting[0];
        second.InstrumValue = 15;
        second.Instrument = QStringLiteral("Roland SC-88");
        p.ctx->MidiRouting.push_back(second);
        p.ctx->settings.MultiMidi = true;
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/drums.mid", routeDrumSong())));
        TEditMenu& menu = *p.form->EditMenu;
        menu.Item(EditTool::DrumEditor1)->trigger();
        TDrumEditorForm* editor = DrumEditorWindow(0);
        ASSERT_NE(editor, nullptr);
        // Channels count from 0 here; the menu entries show this one as 10.
        ASSERT_EQ(editor->DrumMidiChannel, 9);
        // Disabled by hand, so that finding it enabled below proves the move did it.
        editor->Switch->setEnabled(false);

        p.form->Mixer->SetMidiChannel(9);
        p.form->Mixer->RouteItemClick(1);
        const TMidiChannelData& d = p.ctx->song.MidiData[9];
        // The file selects bank 127 with this controller; the lookup below passes 0 in its place,
        // so the move must have changed it.
        ASSERT_EQ(d.CtrlArray[0].CtrlValue, 0);
        // The expected name comes from the bank and patch the song holds after the move; 15 is the
        // second output's InstrumValue.
        const QString kit = p.ctx->soundNames->DrumsChangeName(15, 0, int8_t(d.CtrlArray[32].CtrlValue), d.Patch);
        // Two empty names would compare equal below.
        ASSERT_FALSE(kit.isEmpty());
        EXPECT_EQ(editor->DrumSetName, kit);
        EXPECT_TRUE(editor->Switch->isEnabled());
        const QString entry = QString::fromUtf8(c.entry).arg(kit);
        EXPECT_EQ(menu.Item(EditTool::DrumEditor1)->text(), entry);
        // Counted because the loop would check nothing if the popup lacked the entry.
        int popupItems = 0;
        for (QAction* a : menu.PM_Drums->actions())
            if (EditTool(a->data().toInt()) == EditTool::DrumEditor1) {
                ++popupItems;
                EXPECT_EQ(a->text(), entry);
            }
        EXPECT_EQ(popupItems, 1);
    }
}
