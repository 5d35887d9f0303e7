// The Tyros 1 to 4 chorus editors' menu item "No Effect": the type written
// with the levels back at 64, the window folded to its type field until the
// next type lays the rows out again.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"

#include <QAction>
#include <QMenu>

using namespace vlx;
using edtest::EditorRig;

TEST(TyrosChorusWindow, NoEffectFoldsTheWindowToItsTypeField)
{
    for (const int code : {9, 31, 54, 62}) {
        SCOPED_TRACE(code);
        EditorRig rig(code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
        w.ChooseRow(rig.row("Chorus 1"));
        const int rows = w.controller().shownRows();
        ASSERT_GT(rows, 0);
        w.slider(BlockController::kPan)->setValue(20);
        w.slider(BlockController::kReturn)->setValue(90);
        QAction* noEffect = nullptr;
        for (QAction* a : w.effectMenu()->actions())
            if (!a->menu() && a->text().compare(QLatin1String("No Effect"), Qt::CaseInsensitive) == 0) noEffect = a;
        ASSERT_NE(noEffect, nullptr);
        noEffect->trigger();
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
        EXPECT_EQ(w.middlePanel()->height(), 24);
        EXPECT_EQ(w.height(), 96);
        EXPECT_FALSE(w.slider(BlockController::kPan)->isVisibleTo(&w));
        for (int n : {BlockController::kPan, BlockController::kReturn, BlockController::kSend})
            EXPECT_EQ(w.controller().control(n).Value, 64) << n;
        EXPECT_EQ(rig.rec().Chorus.FxType->Meta, testutil::hexText("43104C0201200000F7"));
        // The next type brings the rows back.
        w.ChooseRow(rig.row("Chorus 1"));
        EXPECT_EQ(w.height(), 50 + 23 * rows + 113 + 22);
        EXPECT_TRUE(w.slider(BlockController::kPan)->isVisibleTo(&w));
    }
}
