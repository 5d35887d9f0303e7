// The effect menu's check marks and the controller-depth rows of the
// arranger block editors: where the depth rows stand, what laying out a
// type does to them, and which slider presses choose the row the keys step.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

using namespace vlx;
using edtest::EditorRig;
using testutil::hexText;

namespace {

// The texts of every checked item of `m` and its submenus, submenus as "Cat/".
void bemChecked(QMenu* m, const QString& path, QStringList& out)
{
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        if (a->isChecked()) out << path + a->text() + (a->menu() ? QStringLiteral("/") : QString());
        if (a->menu()) bemChecked(a->menu(), path + a->text() + QLatin1Char('/'), out);
    }
}

QStringList bemMarks(BlockEditorWindow& w)
{
    QStringList out;
    bemChecked(w.effectMenu(), QString(), out);
    return out;
}

}  // namespace

// The menu marks the category of the type shown (the PSR-S950 and Tyros 1
// and 2 insertion menus, the PSR-S900 to S950 and Tyros 1 to 4 variation
// menus and the PSR-S900 to SX900 chorus menus nothing at all); a type's own
// item inside its category never carries a mark, a top-level "Through" or
// "No Effect" does.
TEST(BlockEditorMarks, CategoryMarkedNeverTheTypeItem)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        const char* type;
        QStringList marks;
    };
    const Case cases[] = {
        {70, EffectBlockId::Insertion, 2, "Hall 1", {}},
        {70, EffectBlockId::Insertion, 2, "Vibe Vibrate", {}},
        {70, EffectBlockId::Insertion, 2, "Thru", {}},
        {41, EffectBlockId::Variation, 0, "Hall 1", {}},
        {41, EffectBlockId::Variation, 0, "Through", {}},
        {59, EffectBlockId::Variation, 0, "Tempo Cross 1", {}},
        {59, EffectBlockId::Variation, 0, "No Effect", {}},
        {70, EffectBlockId::Variation, 0, "Touch Wah 3", {}},
        {80, EffectBlockId::Variation, 0, "Delay LCR2", {QStringLiteral("Delay/")}},
        {80, EffectBlockId::Variation, 0, "Through", {QStringLiteral("Through")}},
        {97, EffectBlockId::Variation, 0, "Loop FX 1", {QStringLiteral("Misc/")}},
        {97, EffectBlockId::Variation, 0, "Voice Cancel", {QStringLiteral("Legacy/"), QStringLiteral("Legacy/Misc/")}},
        {97, EffectBlockId::Variation, 0, "No Effect", {QStringLiteral("No Effect")}},
        {9, EffectBlockId::Variation, 0, "Delay LCR2", {}},
        {9, EffectBlockId::Variation, 0, "Through", {}},
        {31, EffectBlockId::Variation, 0, "Chorus 1", {}},
        {31, EffectBlockId::Variation, 0, "No Effect", {}},
        {54, EffectBlockId::Variation, 0, "Delay LCR2", {}},
        {54, EffectBlockId::Variation, 0, "Through", {}},
        {62, EffectBlockId::Variation, 0, "Gate Reverb 2", {}},
        {62, EffectBlockId::Variation, 0, "No Effect", {}},
        {74, EffectBlockId::Variation, 0, "Gate Reverb 2", {QStringLiteral("Legacy/"), QStringLiteral("Legacy/ER/Karaoke/")}},
        {74, EffectBlockId::Variation, 0, "VCM Flanger", {QStringLiteral("Modulation/")}},
        {74, EffectBlockId::Variation, 0, "British Legend Dirty Clean", {QStringLiteral("Distortion B/")}},
        {74, EffectBlockId::Variation, 0, "Through", {QStringLiteral("Through")}},
        {74, EffectBlockId::Variation, 0, "No Effect", {QStringLiteral("No Effect")}},
        {9, EffectBlockId::Insertion, 2, "Hall 1", {}},
        {31, EffectBlockId::Insertion, 2, "Chorus 1", {}},
        {41, EffectBlockId::Chorus, 0, "Chorus 1", {}},
        {59, EffectBlockId::Chorus, 0, "Hall 1", {}},
        {70, EffectBlockId::Chorus, 0, "Rotary SP 5", {}},
        {80, EffectBlockId::Chorus, 0, "Room 1", {}},
        {80, EffectBlockId::Chorus, 0, "No Effect", {}},
        {97, EffectBlockId::Chorus, 0, "Real Rotary", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.type);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        w.ChooseRow(QString::fromLatin1(c.type) == QLatin1String("Thru") ? w.controller().thruRow() : rig.row(c.type));
        EXPECT_EQ(bemMarks(w), c.marks);
    }
}

// With the depth rows on, an insertion block shows them below its
// parameters only: "Through" and "Thru" leave the type and part fields
// alone, and no key reaches a depth slider there. A variation shows them
// also under a type without parameters.
TEST(BlockEditorMarks, InsertionDepthRowsOnlyBelowParameters)
{
    EditorRig rig(70);   // PSR-S950, second insertion block (address byte 01)
    BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 3, true);
    w.ChooseRow(rig.row("Hall 1"));
    EXPECT_EQ(w.middlePanel()->height(), 23 * 11 + 184);
    EXPECT_TRUE(w.slider(BlockController::kDepthFirst)->isVisibleTo(&w));
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu);
        w.ChooseRow(rig.row("Hall 1"));
        if (menu) {
            w.ChooseRow(w.controller().thruRow());
        } else {
            w.controller().SetDSP(273);
        }
        EXPECT_EQ(w.middlePanel()->height(), 48);
        EXPECT_EQ(w.height(), 120);
        for (int n = BlockController::kDepthFirst; n <= BlockController::kDepthLast; ++n)
            EXPECT_FALSE(w.slider(n)->isVisibleTo(&w)) << n;
        rig.out.Sent.clear();
        for (int k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) rig.key(k);
        EXPECT_TRUE(rig.out.Sent.empty());
    }
    EditorRig v(80);   // PSR-S970 variation: "No Effect" laid out as a type keeps its depth rows
    BlockEditorWindow& vw = v.open(EffectBlockId::Variation, 0, true);
    vw.controller().SetDSP(400);
    EXPECT_TRUE(vw.slider(BlockController::kDepthFirst)->isVisibleTo(&vw));
    EXPECT_EQ(vw.height(), 359);
}

// Laying out a type puts the depth rows in view back to +0 (written,
// sent, switched off); hidden depth rows keep their values, and a row set
// by a browser or a step ("Thru" through SetDSP) leaves them to the layout.
TEST(BlockEditorMarks, TypeLayoutResetsTheDepthsInView)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        bool depths;
        const char* first;
        int next;      // -1: SetDSP past the table
        const char* sent;   // the depth's message after the second type; "" none
    };
    const Case cases[] = {
        {70, EffectBlockId::Insertion, 3, true, "Hall 1", 1, "43104C03010D40F7"},
        {70, EffectBlockId::Insertion, 3, false, "Hall 1", 1, ""},
        {70, EffectBlockId::Insertion, 3, false, "Hall 1", -1, ""},
        {80, EffectBlockId::Variation, 0, true, "Delay LCR1", 0, "43104C02015C40F7"},
        {80, EffectBlockId::Variation, 0, false, "Delay LCR1", 0, ""},
        {97, EffectBlockId::Variation, 0, true, "Delay LCR1", 0, "43104C02015C40F7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.depths ? " depths" : " hidden") + " next " + std::to_string(c.next));
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp, c.depths);
        BlockController& b = w.controller();
        w.ChooseRow(rig.row(c.first));
        ASSERT_TRUE(b.SetValue(BlockController::kDepthFirst, 70));
        ASSERT_TRUE(b.controlActive(BlockController::kDepthFirst));
        rig.out.Sent.clear();
        if (c.next >= 0) {
            w.ChooseRow(c.next);
        } else {
            b.SetDSP(1000);
        }
        const QByteArray depthHead = hexText(c.block == EffectBlockId::Insertion ? "43104C03010D" : "43104C02015C");
        std::vector<QByteArray> depthSent;
        for (const QByteArray& m : rig.out.Sent)
            if (m.startsWith(depthHead)) depthSent.push_back(m);
        if (*c.sent) {
            EXPECT_EQ(depthSent, std::vector<QByteArray>{hexText(c.sent)});
            EXPECT_EQ(b.control(BlockController::kDepthFirst).Value, 64);
            EXPECT_FALSE(b.controlActive(BlockController::kDepthFirst));
        } else {
            EXPECT_TRUE(depthSent.empty());
            EXPECT_EQ(b.control(BlockController::kDepthFirst).Value, 70);
            EXPECT_TRUE(b.controlActive(BlockController::kDepthFirst));
        }
    }
}

// A press on an insertion slider makes its row the one the arrow keys
// step, depth rows included; a variation slider leaves the row as it is.
TEST(BlockEditorMarks, InsertionSliderPressChoosesTheRow)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        int pressed;
        int active;      // the row the keys step afterwards
        const char* sent;   // what Right then sends
    };
    const Case cases[] = {
        {70, EffectBlockId::Insertion, 3, 5, 5, "43104C03010632F7"},   // LPF cutoff 49 + 1
        {70, EffectBlockId::Insertion, 3, BlockController::kDepthFirst, BlockController::kDepthFirst, "43104C03010D41F7"},
        {80, EffectBlockId::Variation, 0, 5, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " slider " + std::to_string(c.pressed));
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp, true);
        w.ChooseRow(rig.row("Hall 1"));
        w.show();
        ASSERT_EQ(w.controller().ActiveParameter, 1);
        TCustomTrackBar* s = w.slider(c.pressed);
        ASSERT_TRUE(s->isVisibleTo(&w));
        // Pressed on the thumb's own place, so the value stays.
        const int before = w.controller().control(c.pressed).Value;
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(2, s->height() / 2));
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(2, s->height() / 2));
        EXPECT_EQ(w.controller().ActiveParameter, c.active);
        if (!c.sent) continue;
        w.controller().SetValue(c.pressed, before);
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        EXPECT_EQ(rig.out.Sent, std::vector<QByteArray>{hexText(c.sent)});
    }
}

// The part menus of these editors carry no check mark, whatever part is chosen.
TEST(BlockEditorMarks, PartMenuUnmarked)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
    };
    for (const Case& c : {Case{70, EffectBlockId::Insertion, 2}, Case{41, EffectBlockId::Variation, 0},
                          Case{59, EffectBlockId::Variation, 0}, Case{70, EffectBlockId::Variation, 0},
                          Case{80, EffectBlockId::Variation, 0},
                          Case{97, EffectBlockId::Variation, 0}, Case{9, EffectBlockId::Variation, 0},
                          Case{31, EffectBlockId::Variation, 0}, Case{54, EffectBlockId::Variation, 0},
                          Case{62, EffectBlockId::Variation, 0}, Case{74, EffectBlockId::Variation, 0},
                          Case{87, EffectBlockId::Variation, 0}}) {
        SCOPED_TRACE(c.code);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        w.ChooseRow(rig.row("Hall 1"));
        for (const int item : {2, int(BlockController::kItemOff), 15}) {
            w.ChoosePartItem(item);
            QStringList checked;
            bemChecked(w.partMenu(), QString(), checked);
            EXPECT_EQ(checked, QStringList()) << item;
        }
    }
}
