// The drum editors' column headers after a split and a merge in the running
// program, on a Roland VIMA JM8: the split takes the level header away from
// the first editor (the second keeps it), the merge gives it back.
#include "app/AppTestUtil.h"
#include "app/ui/DrumSplitByHand.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/DrumMergerForm.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace vlx;
using namespace testutil;

namespace {

// The headers a drum editor shows, in their order on the window, and where
// the velocity header stands.
QString headersOf(const TDrumEditorForm* w)
{
    QStringList shown;
    for (const TDrumLabel* l : {w->L_Velocity, w->L_Pitch, w->L_Reverb, w->L_LowPass, w->L_Level})
        if (l->isVisible()) shown << l->text();
    return shown.join(' ') + QStringLiteral(" @%1").arg(w->L_Velocity->x());
}

}  // namespace

TEST(DrumHeadersAfterSplit, FirstEditorLosesItsLevelHeaderUntilTheMerge)
{
    windowtest::Program p{"en"};
    p.ctx->MidiRouting[0].InstrumValue = 60;  // Roland VIMA JM8
    const QString f = apptest::writeFile(p.dir.path() + "/kit.mid", windowtest::hiHatKitSong(127, 0, 0));
    ASSERT_TRUE(p.form->OpenChosenFile(f));
    p.form->EditMenu->Item(EditTool::DrumEditor1)->trigger();
    TDrumEditorForm* first = DrumEditorWindow(0);
    ASSERT_TRUE(first && first->isVisible());
    EXPECT_EQ(headersOf(first), "Velo Pitch Rev Lev @34");

    p.modal = windowtest::splitToChannel1({"42 ", "44 "});
    p.form->EditMenu->Item(EditTool::DrumSplitter)->trigger();
    ASSERT_TRUE(p.ctx->song.MidiData[0].Active) << p.messages.join(" | ").toStdString();
    TDrumEditorForm* second = DrumEditorWindow(1);
    ASSERT_TRUE(second && second->isVisible());
    EXPECT_EQ(headersOf(first), "Velo Pitch Rev @68");
    EXPECT_EQ(headersOf(second), "Velo Pitch Rev Lev @34");
    EXPECT_TRUE(first->grab().save(windowtest::artifact("drum_editor_headers_after_split")));
    EXPECT_TRUE(second->grab().save(windowtest::artifact("drum_editor2_headers_after_split")));

    // The closed hi-hat goes back to the main kit.
    p.modal = [](QDialog& d) {
        auto* w = qobject_cast<TDrumMergerForm*>(&d);
        if (!w) return;
        w->show();
        const QList<QListWidgetItem*> items = w->LB_OtherDrumKitInstruments->findItems("42 ", Qt::MatchStartsWith);
        ASSERT_EQ(items.size(), 1);
        QListWidget* list = w->LB_OtherDrumKitInstruments;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        QTest::mouseClick(w->Btn_MoveToMainInstrument, Qt::LeftButton);
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
    };
    p.form->EditMenu->Item(EditTool::DrumMerger)->trigger();
    ASSERT_TRUE(p.ctx->song.MidiData[9].DrumArray[42].Active) << p.messages.join(" | ").toStdString();
    EXPECT_EQ(headersOf(first), "Velo Pitch Rev Lev @34");
    EXPECT_EQ(headersOf(second), "Velo Pitch Rev Lev @34");
}
