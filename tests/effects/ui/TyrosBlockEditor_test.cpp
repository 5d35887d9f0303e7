// The Tyros reverb editors and the Tyros 5 chorus editor: where the type
// field's caption stands per model, which edits of a fixed row light or
// darken the block's button, and a type menu without check marks.
#include "effects/ui/BlockEditorTestUtil.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace vlx;
using edtest::EditorRig;

// The Tyros 4 and Tyros 5 reverb editors and the Tyros 5 chorus editor put
// "Effect type" at x 25, 115 wide; the Tyros 1 to 3 reverb editors at x 21,
// 120 wide.
TEST(TyrosBlockEditor, TypeCaptionStandsWhereEachModelPutsIt)
{
    const struct {
        int code;
        EffectBlockId block;
        int x, width;
    } cases[] = {
        {9, EffectBlockId::Reverb, 21, 120},  {31, EffectBlockId::Reverb, 21, 120}, {54, EffectBlockId::Reverb, 21, 120},
        {62, EffectBlockId::Reverb, 25, 115}, {74, EffectBlockId::Reverb, 25, 115}, {74, EffectBlockId::Chorus, 25, 115},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " block " << int(c.block));
        effecttest::MapSlotStore store;
        EditorRig rig(c.code);
        rig.slotStore = &store;
        BlockEditorWindow& w = rig.open(c.block);
        const QLabel* caption = w.findChild<QLabel*>(QStringLiteral("L_DSPType"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->x(), c.x);
        EXPECT_EQ(caption->y(), 2);
        EXPECT_EQ(caption->width(), c.width);
        EXPECT_EQ(w.typeLabel()->parentWidget()->geometry(), QRect(148, 0, 166, 23));
    }
}

// A song whose reverb carries only its pan (or only its return) opens with
// the reverb button on. From the Tyros 3 on, a pan edit asks the type and
// the parameters again, none of which is on, and darkens the button; the
// Tyros 1 and 2 leave it lit. A return edit leaves it lit on every model,
// and so does a chorus pan edit on the Tyros 5.
TEST(TyrosBlockEditor, PanEditAsksTheTypeAndParametersFromTyros3On)
{
    const struct {
        int code;
        EffectBlockId block;
        const char* message;   // the one message of the song's block, after F0
        int control;           // the row edited
        bool litAfter;
    } cases[] = {
        {9, EffectBlockId::Reverb, "43104C02010D46F7", 17, true},
        {31, EffectBlockId::Reverb, "43104C02010D46F7", 17, true},
        {54, EffectBlockId::Reverb, "43104C02010D46F7", 17, false},
        {62, EffectBlockId::Reverb, "43104C02010D46F7", 17, false},
        {74, EffectBlockId::Reverb, "43104C02010D46F7", 17, false},
        {74, EffectBlockId::Reverb, "43104C02010C46F7", 18, true},
        {74, EffectBlockId::Chorus, "43104C02012D46F7", 17, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " block " << int(c.block) << " row " << c.control);
        QTemporaryDir dir;
        const QString song = effecttest::writeOneTrackSong(
            dir, testutil::sysex(0, testutil::hexText(c.message)) + testutil::ev(0, {0x90, 60, 100}) +
                     testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EditorRig rig(c.code, song);
        BlockEditorWindow& w = rig.open(c.block);
        ASSERT_EQ(w.controller().control(c.control).Value, 70);
        ASSERT_TRUE(w.controller().button().On);
        ASSERT_TRUE(w.controller().SetValue(c.control, 71));
        EXPECT_EQ(w.controller().button().On, c.litAfter);
    }
}

namespace {

// The texts of every checked item of `m` and of its submenus.
void tyrosChecked(QMenu* m, QStringList& out)
{
    for (QAction* a : m->actions()) {
        if (a->isChecked()) out << a->text();
        if (a->menu()) tyrosChecked(a->menu(), out);
    }
}

}  // namespace

// The type menus of these editors mark nothing: neither the category of the
// type shown (a top-level one or one inside "Legacy") nor "No Effect".
TEST(TyrosBlockEditor, TypeMenuMarksNothing)
{
    const struct {
        int code;
        EffectBlockId block;
        const char* type;
    } cases[] = {
        {9, EffectBlockId::Reverb, "Room 1"},    {31, EffectBlockId::Reverb, "Tunnel"},
        {54, EffectBlockId::Reverb, "Hall 2"},   {62, EffectBlockId::Reverb, "Vocal Hall 1"},
        {74, EffectBlockId::Reverb, "Room 1"},   {74, EffectBlockId::Reverb, "Real Room"},
        {74, EffectBlockId::Chorus, "Chorus 1"}, {74, EffectBlockId::Chorus, "Celeste 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.type);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block);
        w.ChooseRow(rig.row(c.type));
        ASSERT_EQ(w.controller().rowName(), QLatin1String(c.type));
        QStringList marks;
        tyrosChecked(w.effectMenu(), marks);
        EXPECT_TRUE(marks.isEmpty()) << marks.join(QLatin1Char(',')).toStdString();
        w.ChooseRow(w.controller().noEffectRow());
        marks.clear();
        tyrosChecked(w.effectMenu(), marks);
        EXPECT_TRUE(marks.isEmpty()) << marks.join(QLatin1Char(',')).toStdString();
    }
}

// The Tyros reverb menus: the disabled heading, the categories, then "No
// Effect" right below them, with no separator line between.
TEST(TyrosBlockEditor, ReverbMenuEndsWithNoEffectBelowTheCategories)
{
    // In English the Tyros 4 and 5 name the item "No effect".
    const QStringList old{"Kategorien", "Reverb", "Room", "Stage / Plate", "Misc", "No Effect"};
    QStringList tyros4 = old;
    tyros4.last() = QStringLiteral("No effect");
    const struct {
        int code;
        QStringList items;
    } cases[] = {{9, old},
                 {31, old},
                 {54, old},
                 {62, tyros4},
                 {74, {"Kategorien", "Reverb", "Legacy", "No effect"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        effecttest::MapSlotStore store;
        EditorRig rig(c.code);
        rig.slotStore = &store;
        BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
        QStringList items;
        for (QAction* a : w.effectMenu()->actions())
            if (a->isVisible()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(items, c.items);
    }
}
