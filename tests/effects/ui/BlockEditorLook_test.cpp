// Pictures of the block editors for a reviewer (artifacts/), in German and
// English, with the checks a picture cannot make by itself: every shown
// label inside its panel and wide enough for its text, no two shown rows on
// top of each other, the panel heights of the layout.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "support/Artifacts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>

#include <algorithm>

using namespace vlx;
using edtest::EditorRig;

namespace {

QString lookArtifact(const QString& name) { return testutil::artifactsDir() + "/" + name + ".png"; }

// Every visible label of the window fits its text and lies inside the
// window; no two visible rows overlap.
void lookCheckLayout(BlockEditorWindow& w)
{
    effecttest::checkLabelsFit(w, [](const QLabel* l) {
        return l->property("blockRow").toInt() > 0 && !l->property("blockValue").toBool();
    });
}

// The window beside the menus that are open, in one picture.
QImage lookCompose(QWidget& w, const QList<QWidget*>& menus)
{
    int width = w.width(), height = w.height();
    for (QWidget* m : menus) {
        width += m->width() + 8;
        height = std::max(height, m->height());
    }
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPixmap(0, 0, w.grab());
    int x = w.width() + 8;
    for (QWidget* m : menus) {
        p.drawPixmap(x, 0, m->grab());
        x += m->width() + 8;
    }
    return img;
}

QMenu* lookSubmenu(QMenu* menu, const QString& title)
{
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
}

struct LookCase {
    const char* name;
    int code;
    EffectBlockId block;
    int dsp;
    bool depths;
    std::function<void(EditorRig&, BlockEditorWindow&)> set;
};

}  // namespace

TEST(BlockEditorLook, PicturesInBothLanguages)
{
    const std::vector<LookCase> cases = {
        {"psrs900_chorus", 41, EffectBlockId::Chorus, 0, false,
         [](EditorRig& r, BlockEditorWindow& w) { w.ChooseRow(r.row("Chorus 1")); }},
        {"psrs970_variation_system", 80, EffectBlockId::Variation, 0, false,
         [](EditorRig& r, BlockEditorWindow& w) {
             w.ChooseRow(r.row("Hall 1"));
             w.ChoosePartItem(BlockController::kItemSystem);
             EXPECT_EQ(w.partLabel()->text(), QStringLiteral("System"));
         }},
        {"psrsx900_insertion_two_byte", 97, EffectBlockId::Insertion, 1, true,
         [](EditorRig& r, BlockEditorWindow& w) {
             const EffectCatalogueView* v = w.controller().view();
             int pick = -1;
             for (int row : v->menuRows())
                 if (r.d->Row->twoByteInsertionType(v->Rows[size_t(row)].MSB, v->Rows[size_t(row)].LSB)) {
                     pick = row;
                     break;
                 }
             ASSERT_GE(pick, 0);
             w.ChooseRow(pick);
             EXPECT_TRUE(w.controller().twoByteParameters());
             w.ChoosePartItem(2);
         }},
        {"tyros1_variation", 9, EffectBlockId::Variation, 0, false,
         [](EditorRig& r, BlockEditorWindow& w) { w.ChooseRow(r.row("Chorus 1")); }},
        {"psrsx900_reverb", 97, EffectBlockId::Reverb, 0, false,
         [](EditorRig& r, BlockEditorWindow& w) { w.ChooseRow(r.row("Real Small Hall +")); }},
        {"tyros3_reverb", 54, EffectBlockId::Reverb, 0, false,
         [](EditorRig& r, BlockEditorWindow& w) { w.ChooseRow(r.row("Hall 1")); }},
        {"tyros5_insertion_legacy", 74, EffectBlockId::Insertion, 3, false,
         [](EditorRig& r, BlockEditorWindow& w) { w.ChooseRow(r.row("Room 1")); }},
        {"tyros5_variation_legacy", 74, EffectBlockId::Variation, 0, true,
         [](EditorRig& r, BlockEditorWindow& w) { w.ChooseRow(r.row("Atmosphere Hall")); }},
        {"genos_insertion16", 87, EffectBlockId::Insertion, 16, false,
         [](EditorRig& r, BlockEditorWindow& w) {
             w.ChooseRow(r.row("Hall 1"));
             w.ChoosePartItem(15);
         }},
    };
    for (const bool german : {true, false}) {
        for (const LookCase& c : cases) {
            SCOPED_TRACE(c.name);
            EditorRig rig(c.code, QString(), german);
            BlockEditorWindow& w = rig.open(c.block, c.dsp, c.depths, german);
            c.set(rig, w);
            w.show();
            QApplication::processEvents();
            lookCheckLayout(w);
            EXPECT_EQ(w.typeLabel()->text(), w.controller().rowName());
            EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_DSPType"))->text(),
                      german ? QStringLiteral("Effekt Typ") : QStringLiteral("Effect type"));
            QList<QWidget*> menus;
            if (QString::fromLatin1(c.name).contains(QLatin1String("legacy"))) {
                // The categories, with the check mark on "Legacy" and its submenu open.
                QMenu* top = w.effectMenu();
                top->popup(w.mapToGlobal(QPoint(w.width(), 0)));
                QMenu* legacy = lookSubmenu(top, QStringLiteral("Legacy"));
                ASSERT_NE(legacy, nullptr);
                EXPECT_TRUE(legacy->menuAction()->isChecked());
                QMenu* reverb = lookSubmenu(legacy, QStringLiteral("Reverb"));
                ASSERT_NE(reverb, nullptr);
                EXPECT_TRUE(reverb->menuAction()->isChecked());
                legacy->popup(top->mapToGlobal(QPoint(top->width(), 0)));
                reverb->popup(legacy->mapToGlobal(QPoint(legacy->width(), 0)));
                QApplication::processEvents();
                menus << top << legacy << reverb;
            }
            const QString file = lookArtifact(QStringLiteral("block_editor_%1_%2").arg(c.name, german ? "de" : "en"));
            EXPECT_TRUE(lookCompose(w, menus).save(file));
            for (QWidget* m : menus) m->hide();
        }
    }
}

// The panel heights follow the rows: 23 pixels a parameter row, the fixed
// rows below, the depth rows only with "show all parameters" and, in an
// insertion block, only below at least one parameter row (one pixel
// shorter on the Tyros 3 to 5, PSR-S970 and PSR-SX900 than on the Tyros 1
// and 2).
TEST(BlockEditorLook, PanelHeightsFollowTheRows)
{
    struct Case {
        int code;
        EffectBlockId block;
        int dsp;
        bool depths;
        int base;   // middle panel = 23 x rows + base
    };
    const Case cases[] = {{41, EffectBlockId::Chorus, 0, false, 113},   {54, EffectBlockId::Reverb, 0, false, 90},
                          {80, EffectBlockId::Variation, 0, false, 162}, {80, EffectBlockId::Variation, 0, true, 287},
                          {74, EffectBlockId::Insertion, 2, true, 184},  {74, EffectBlockId::Insertion, 2, false, 58},
                          {9, EffectBlockId::Variation, 0, true, 288},   {54, EffectBlockId::Variation, 0, true, 287},
                          {97, EffectBlockId::Variation, 0, true, 287},
                          {62, EffectBlockId::Variation, 0, true, 287},  {74, EffectBlockId::Variation, 0, true, 287},
                          {80, EffectBlockId::Insertion, 2, true, 184},  {80, EffectBlockId::Insertion, 4, false, 58},
                          {97, EffectBlockId::Insertion, 1, true, 184},  {87, EffectBlockId::Insertion, 16, true, 184}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << EffectBlockName(c.block).toStdString() << " " << c.depths);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp, c.depths);
        w.ChooseRow(rig.row("Hall 1"));
        const int rows = w.controller().shownRows();
        EXPECT_GT(rows, 0);
        EXPECT_EQ(w.middlePanel()->height(), 23 * rows + c.base);
        EXPECT_EQ(w.height(), 50 + 23 * rows + c.base + 22);
        if (c.block == EffectBlockId::Insertion) {
            // "Through" uses no parameter: no depth row either, only the
            // type and part fields, from the menu and from a type step alike.
            w.ChooseRow(w.controller().thruRow());
            EXPECT_EQ(w.middlePanel()->height(), 48);
            EXPECT_EQ(w.height(), 120);
            EXPECT_FALSE(w.slider(BlockController::kDepthFirst)->isVisibleTo(&w));
            w.ChooseRow(rig.row("Hall 1"));
            w.controller().SetDSP(w.controller().thruRow());
            w.ShowController();
            EXPECT_EQ(w.height(), 120);
        }
    }
}

// The insertion editors' menus: the heading, the categories and "Through"
// without a separator; the check mark on the category of the type shown
// (and on "Legacy") or on "Through", never on a type's own item or on a
// part.
TEST(BlockEditorLook, InsertionMenusMarkOnlyTheCategory)
{
    const struct {
        int code, dsp;
        const char* type;
        QStringList checked;   // top-level items, then the Legacy submenus
    } cases[] = {
        {80, 2, "Hall 1", {"Reverb"}},      {80, 4, "Isolator", {"Legacy", "Misc"}},
        {97, 1, "Real Rotary", {"Modulation"}}, {97, 6, "Presence Crispy Thin", {"Misc"}},
        {97, 2, "Lo-Fi Drum 4", {"Misc"}},  {87, 16, "Isolator", {"Legacy", "EQ/Enhancer"}},
        {87, 1, "Boutique DC Clean", {"Distortion A"}},
    };
    auto marks = [](QMenu* top) {
        QStringList out;
        for (QAction* a : top->actions()) {
            if (a->isChecked()) out << a->text();
            if (a->menu())
                for (QAction* b : a->menu()->actions()) {
                    if (b->menu() && b->isChecked()) out << b->text();
                    if (!b->menu()) EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
                }
        }
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.type);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, c.dsp);
        QMenu* top = w.effectMenu();
        const QList<QAction*> items = top->actions();
        ASSERT_GE(items.size(), 3);
        EXPECT_EQ(items.first()->text(), QStringLiteral("Kategorien"));
        EXPECT_EQ(items.last()->text(), QStringLiteral("Through"));
        for (QAction* a : items) EXPECT_FALSE(a->isSeparator() && a->isVisible());
        w.ChooseRow(rig.row(c.type));
        EXPECT_EQ(marks(top), c.checked);
        w.ChooseRow(w.controller().thruRow());
        EXPECT_EQ(marks(top), QStringList{QStringLiteral("Through")});
        w.ChoosePartItem(4);
        for (QAction* a : w.partMenu()->actions()) EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
        w.ChoosePartItem(BlockController::kItemOff);
        for (QAction* a : w.partMenu()->actions()) EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
    }
}

// The captions beside the type and part fields: at x 25, 115 wide, in the
// PSR-S970, PSR-SX900 and Tyros 5 insertion editors and the PSR-S970,
// PSR-SX900, Tyros 5 and Genos variation editors; at x 21, 120 wide,
// elsewhere. The part caption stands on y 27 in both.
TEST(BlockEditorLook, InsertionFieldCaptions)
{
    const struct {
        int code;
        EffectBlockId block;
        int dsp;
        QRect type, part;
    } cases[] = {{80, EffectBlockId::Insertion, 3, {25, 2, 115, 19}, {25, 27, 115, 19}},
                 {97, EffectBlockId::Insertion, 5, {25, 2, 115, 19}, {25, 27, 115, 19}},
                 // The variation editors of these two keyboards place them alike.
                 {80, EffectBlockId::Variation, 0, {25, 2, 115, 19}, {25, 27, 115, 19}},
                 {97, EffectBlockId::Variation, 0, {25, 2, 115, 19}, {25, 27, 115, 19}},
                 {74, EffectBlockId::Insertion, 2, {25, 2, 115, 19}, {25, 27, 115, 19}},
                 {74, EffectBlockId::Insertion, 7, {25, 2, 115, 19}, {25, 27, 115, 19}},
                 {87, EffectBlockId::Variation, 0, {25, 2, 115, 19}, {25, 27, 115, 19}},
                 {74, EffectBlockId::Variation, 0, {25, 2, 115, 19}, {25, 27, 115, 19}},
                 {54, EffectBlockId::Variation, 0, {21, 2, 120, 19}, {21, 27, 120, 19}},
                 {62, EffectBlockId::Variation, 0, {21, 2, 120, 19}, {21, 27, 120, 19}},
                 {62, EffectBlockId::Insertion, 2, {21, 2, 120, 19}, {21, 27, 120, 19}},
                 {9, EffectBlockId::Insertion, 6, {21, 2, 120, 19}, {21, 27, 120, 19}},
                 {41, EffectBlockId::Variation, 0, {21, 2, 120, 19}, {21, 27, 120, 19}},
                 {59, EffectBlockId::Insertion, 3, {21, 2, 120, 19}, {21, 27, 120, 19}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " block " << int(c.block));
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        QLabel* type = w.findChild<QLabel*>(QStringLiteral("L_DSPType"));
        QLabel* part = w.findChild<QLabel*>(QStringLiteral("LL_PartNumber"));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(type->geometry(), c.type);
        EXPECT_EQ(part->geometry(), c.part);
        EXPECT_EQ(type->text(), QStringLiteral("Effect type"));
        EXPECT_EQ(part->text(), QStringLiteral("MIDI Kanal"));
    }
}

// The cursors over the insertion editors' type caption and part field: the
// Tyros 3, Tyros 4 and PSR-S910 type caption shows the hand (it does
// nothing; the PSR-S900's keeps the arrow), the Tyros 4 part field the arrow
// around its part name's hand, which opens the part menu as the field does
// elsewhere.
TEST(BlockEditorLook, InsertionFieldCursors)
{
    const struct {
        int code;
        Qt::CursorShape caption, field;
    } cases[] = {{9, Qt::ArrowCursor, Qt::PointingHandCursor},
                 {31, Qt::ArrowCursor, Qt::PointingHandCursor},
                 {54, Qt::PointingHandCursor, Qt::PointingHandCursor},
                 {62, Qt::PointingHandCursor, Qt::ArrowCursor},
                 {74, Qt::ArrowCursor, Qt::PointingHandCursor},
                 {41, Qt::ArrowCursor, Qt::PointingHandCursor},
                 {59, Qt::PointingHandCursor, Qt::PointingHandCursor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 2);
        QLabel* caption = w.findChild<QLabel*>(QStringLiteral("L_DSPType"));
        QWidget* field = w.findChild<QWidget*>(QStringLiteral("Panel_PartNumber"));
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(caption->cursor().shape(), c.caption);
        EXPECT_EQ(field->cursor().shape(), c.field);
        EXPECT_EQ(w.partLabel()->cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy shown(w.partMenu(), &QMenu::aboutToShow);
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(244, 12));
        EXPECT_EQ(shown.count(), 1);
        w.partMenu()->hide();
    }
}

// The chorus menus carry the keyboards' categories, fixed as they stand: no
// check mark follows the type shown, "No Effect" ends the menu, right below
// the categories on the PSR-S900 to S950 and after a separator line on the
// PSR-S970 and PSR-SX900, which call it "No effect" in English. A picture
// of the PSR-S970 chorus menu with "Legacy > Chorus" open.
TEST(BlockEditorLook, ChorusMenusHaveTheirCategories)
{
    auto lastItem = [](QMenu* m) {
        const QList<QAction*> a = m->actions();
        return a.isEmpty() ? QString() : a.last()->text();
    };
    const struct {
        int code;
        bool german;
        const char* noEffect;
        QStringList categories;
        bool separator;   // a separator line stands before "No Effect"
    } cases[] = {
        {41, false, "No Effect", {"Chorus", "Flanger", "Phaser", "Rotary SP"}, false},
        {59, false, "No Effect", {"Reverb", "Delay", "Chorus", "Flanger", "Phaser", "Rotary SP"}, false},
        {70, true, "No Effect", {"Reverb", "Delay", "Chorus", "Flanger", "Phaser", "Rotary SP"}, false},
        {80, false, "No effect", {"Reverb", "Modulation", "Legacy", "Delay"}, true},
        {80, true, "No Effect", {"Reverb", "Modulation", "Legacy", "Delay"}, true},
        {97, false, "No effect", {"Reverb", "Modulation", "Legacy", "Delay"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EditorRig rig(c.code, QString(), c.german);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus, 0, false, c.german);
        QMenu* top = w.effectMenu();
        QStringList cats;
        for (QAction* a : top->actions())
            if (a->menu()) cats << a->text();
        EXPECT_EQ(cats, c.categories);
        EXPECT_EQ(lastItem(top), QString::fromLatin1(c.noEffect));
        EXPECT_FALSE(top->actions().first()->isEnabled());
        const QList<QAction*> items = top->actions();
        ASSERT_GE(items.size(), 2);
        EXPECT_EQ(items[items.size() - 2]->isSeparator(), c.separator);
    }

    for (const bool german : {true, false}) {
        EditorRig rig(80, QString(), german);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus, 0, false, german);
        w.ChooseRow(rig.row("Celeste 1"));
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Celeste 1"));
        w.show();
        QApplication::processEvents();
        lookCheckLayout(w);
        QMenu* top = w.effectMenu();
        top->popup(w.mapToGlobal(QPoint(w.width(), 0)));
        QMenu* legacy = lookSubmenu(top, QStringLiteral("Legacy"));
        ASSERT_NE(legacy, nullptr);
        EXPECT_FALSE(legacy->menuAction()->isChecked());
        EXPECT_FALSE(lookSubmenu(top, QStringLiteral("Modulation"))->menuAction()->isChecked());
        QMenu* chorus = lookSubmenu(legacy, QStringLiteral("Chorus"));
        ASSERT_NE(chorus, nullptr);
        EXPECT_FALSE(chorus->menuAction()->isChecked());
        legacy->popup(top->mapToGlobal(QPoint(top->width(), 0)));
        chorus->popup(legacy->mapToGlobal(QPoint(legacy->width(), 0)));
        QApplication::processEvents();
        EXPECT_TRUE(lookCompose(w, {top, legacy, chorus})
                        .save(lookArtifact(QStringLiteral("block_editor_psrs970_chorus_legacy_%1").arg(german ? "de" : "en"))));
        for (QMenu* m : {chorus, legacy, top}) m->hide();
        // The menu's own caption chooses the row; the type field shows the row's name.
        for (QAction* a : chorus->actions())
            if (a->text() == QStringLiteral("Feedback Chorus")) a->trigger();
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("FB Chorus"));
    }
}

// The effect menu's "No Effect" on the PSR-S and Tyros chorus and reverb
// editors: 00 00 written and switched on, pan, return and
// send back to 64, and the window folded to its type field until the next
// type is shown. A picture of the folded PSR-S900 chorus.
TEST(BlockEditorLook, MenuNoEffectFoldsToTheTypeField)
{
    const struct {
        int code;
        EffectBlockId block;
        const char* type;
        const char* noEffectBytes;
    } cases[] = {
        {41, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {59, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {70, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {80, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {97, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {74, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {9, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {31, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {54, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {62, EffectBlockId::Chorus, "Chorus 1", "43104C0201200000F7"},
        {41, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {59, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {70, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {80, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {97, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {9, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {31, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {54, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {62, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
        {74, EffectBlockId::Reverb, "Hall 2", "43104C0201000000F7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << EffectBlockName(c.block).toStdString());
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block);
        const int base = c.block == EffectBlockId::Chorus ? 113 : 90;
        w.ChooseRow(rig.row(c.type));
        const int rows = w.controller().shownRows();
        w.slider(BlockController::kPan)->setValue(20);
        w.slider(BlockController::kReturn)->setValue(90);
        QAction* noEffect = nullptr;
        for (QAction* a : w.effectMenu()->actions())
            if (!a->menu() && a->text().compare(QLatin1String("No Effect"), Qt::CaseInsensitive) == 0) noEffect = a;
        ASSERT_NE(noEffect, nullptr);
        noEffect->trigger();
        EXPECT_EQ(w.middlePanel()->height(), 24);
        EXPECT_EQ(w.height(), 96);
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
        EXPECT_FALSE(w.slider(BlockController::kPan)->isVisibleTo(&w));
        for (const BlockControlRow& r : w.controller().fixedRows().Rows)
            EXPECT_EQ(w.controller().control(r.N).Value, 64) << r.N;
        const PtrMidiEvent type = c.block == EffectBlockId::Chorus ? rig.rec().Chorus.FxType : rig.rec().Reverb.FxType;
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->Meta, testutil::hexText(c.noEffectBytes));
        EXPECT_EQ(type->DLength, 9);
        EXPECT_EQ(w.controller().button(), (BlockButtonState{true, QStringLiteral("No Effect")}));
        if (c.code == 41) {
            w.show();
            QApplication::processEvents();
            lookCheckLayout(w);
            EXPECT_TRUE(w.grab().save(lookArtifact(QStringLiteral("block_editor_psrs900_chorus_no_effect"))));
            w.hide();
        }
        // The next type brings the rows back.
        w.ChooseRow(rig.row(c.type));
        EXPECT_EQ(w.height(), 50 + 23 * rows + base + 22);
        EXPECT_TRUE(w.slider(BlockController::kPan)->isVisibleTo(&w));
    }
}

// The Tyros reverb and Tyros 5 chorus editors in English: which texts they
// switch and which keep their German, the user-slot menu only from the
// Tyros 3 on, and a picture of the Tyros 5 reverb.
TEST(BlockEditorLook, TyrosReverbAndChorusTextsInEnglish)
{
    const QStringList german{"User Fx setzen", "User Fx speichern", "User Fx zurücksetzen"};
    const QStringList english{"set User Fx", "save User Fx", "reset User Fx"};
    const struct {
        int code;
        EffectBlockId block;
        const char* caption;
        const char* noEffect;
        QStringList user;   // empty: no user slot
    } cases[] = {
        {9, EffectBlockId::Reverb, "Tyros - Reverb", "No Effect", {}},
        {31, EffectBlockId::Reverb, "Tyros2 - Reverb", "No Effect", {}},
        {54, EffectBlockId::Reverb, "Tyros3 - Reverb", "No Effect", german},
        {54, EffectBlockId::Chorus, "Tyros3 - Chorus", "No Effect", german},
        {62, EffectBlockId::Chorus, "Tyros4 - Chorus", "No effect", english},
        {62, EffectBlockId::Reverb, "Tyros4 - Reverb", "No effect", english},
        {74, EffectBlockId::Reverb, "Tyros5 - Reverb", "No effect", english},
        {74, EffectBlockId::Chorus, "Tyros5 - Chorus", "No effect", english},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        effecttest::MapSlotStore store;
        EditorRig rig(c.code);
        rig.slotStore = &store;
        BlockEditorWindow& w = rig.open(c.block);
        EXPECT_EQ(BlockEditorCaption(w.controller()), QString::fromLatin1(c.caption));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_DSPType"))->text(), QStringLiteral("Effect type"));
        const QList<QAction*> items = w.effectMenu()->actions();
        ASSERT_FALSE(items.isEmpty());
        EXPECT_EQ(items.first()->text(), QStringLiteral("Kategorien"));
        EXPECT_FALSE(items.first()->isEnabled());
        EXPECT_EQ(items.last()->text(), QString::fromLatin1(c.noEffect));
        QStringList user;
        if (w.userMenu())
            for (QAction* a : w.userMenu()->actions()) user << a->text();
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_User")) != nullptr, !c.user.isEmpty());
        if (c.code == 74 && c.block == EffectBlockId::Reverb) {
            w.ChooseRow(rig.row("Real Large Hall"));
            w.show();
            QApplication::processEvents();
            lookCheckLayout(w);
            EXPECT_TRUE(w.grab().save(lookArtifact(QStringLiteral("block_editor_tyros5_reverb_en"))));
            w.hide();
        }
    }
}

// An insertion editor shows its depth rows only below a parameter row: a
// type without parameters ("Thru", chosen from the menu or as a row) folds
// the window to its type and part fields (middle panel 48, window 120) also
// with "show all parameters", and no key edits the hidden depths. With the
// depth rows shown every type laid out puts them back to 64 (the message
// 40 sent, the event off); without them they keep their values.
TEST(BlockEditorLook, InsertionDepthRowsNeedAParameterRow)
{
    struct Case {
        int code;
        bool depths;
        bool menuThru;   // the menu's "Through" (else the row, as a browser sets it)
    };
    const Case cases[] = {{41, true, true}, {41, true, false}, {59, true, true}, {59, false, true}, {41, false, false}};
    const int mw = BlockController::kDepthFirst;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " depths " << c.depths << " menu " << c.menuThru);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 3, c.depths);
        w.ChooseRow(rig.row("Compressor"));
        EXPECT_EQ(w.height(), c.depths ? 371 : 245);
        EXPECT_EQ(w.slider(mw)->isVisibleTo(&w), c.depths);
        w.controller().SetValue(mw, 70);
        if (c.menuThru) w.ChooseRow(w.controller().thruRow());
        else w.controller().SetDSP(w.controller().thruRow());
        EXPECT_EQ(w.middlePanel()->height(), 48);
        EXPECT_EQ(w.height(), 120);
        for (int n = mw; n < mw + 5; ++n) EXPECT_FALSE(w.slider(n)->isVisibleTo(&w)) << n;
        rig.out.Sent.clear();
        for (int k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right}) rig.key(k);
        EXPECT_TRUE(rig.out.Sent.empty());

        // A type with parameters: the depths at 64 only while their rows show.
        w.ChooseRow(rig.row("Hall 1"));
        w.controller().SetValue(mw, 70);
        ASSERT_TRUE(w.controller().controlActive(mw));
        rig.out.Sent.clear();
        w.ChooseRow(rig.row("Chorus 1"));
        EXPECT_EQ(w.controller().control(mw).Value, c.depths ? 64 : 70);
        EXPECT_EQ(w.controller().controlActive(mw), !c.depths);
        EXPECT_EQ(w.valueLabel(mw)->text(), QString::fromLatin1(c.depths ? "+0" : "+6"));
        const QByteArray back = testutil::hexText("43104C03010D40F7");
        EXPECT_EQ(std::count(rig.out.Sent.begin(), rig.out.Sent.end(), back), c.depths ? 1 : 0);
    }
}

// The PSR-S900 and S910 insertion menus: the disabled heading, the shown
// categories in the keyboard's order, then "Through" (the Thru row) with
// nothing between them.
TEST(BlockEditorLook, InsertionMenusEndWithThrough)
{
    const QStringList common{"Reverb", "Delay", "ER/Karaoke", "Chorus", "Flanger", "Phaser", "Distortion",
                             "Wah Auto", "Wah Touch", "Dynamic", "Rotary SP", "Tremolo", "Spatial", "EQ/Enhancer"};
    for (int code : {41, 59}) {
        SCOPED_TRACE(code);
        EditorRig rig(code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 2);
        QStringList want = QStringList{"Kategorien"} + common;
        if (code == 59) want << "Misc";
        want << "Through";
        QStringList items;
        for (QAction* a : w.effectMenu()->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(items, want);
        const QList<QAction*> actions = w.effectMenu()->actions();
        EXPECT_FALSE(actions.front()->isEnabled());
        EXPECT_EQ(actions.back()->data().toInt(), w.controller().thruRow());
    }
}

// The Tyros 1 and 2 variation menus: the disabled heading, the nineteen
// categories less the two hidden ones, then "Through" and "No Effect" with
// nothing between them; the Tyros 3 and 4 menus show all nineteen, alike,
// and so do the PSR-S900 to S950 menus after their categories; the
// PSR-S970's and the Tyros 5's set their two apart.
TEST(BlockEditorLook, TyrosVariationMenusEndWithThroughAndNoEffect)
{
    const QStringList tyros{"Kategorien", "Reverb", "Delay", "ER/Karaoke", "Chorus", "Flanger", "Phaser",
                            "Distortion", "Distortion + FX", "Pitch Change", "Wah Auto", "Wah Touch", "Dynamic",
                            "Rotary SP", "Tremolo", "Spatial", "EQ/Enhancer", "Misc", "Through", "No Effect"};
    const QStringList tyros34{"Kategorien", "Reverb", "Delay", "ER/Karaoke", "Chorus", "Flanger", "Phaser",
                              "Vintage Distortion", "Distortion", "Distortion + FX", "Pitch Change", "Wah Auto",
                              "Wah Pedal", "Wah Touch", "Dynamic", "Rotary SP", "Tremolo", "Spatial", "EQ/Enhancer",
                              "Misc", "Through", "No Effect"};
    const QStringList tyros5{"Kategorien", "Reverb", "Modulation", "EQ  Comp", "Distortion A", "Distortion B",
                             "Legacy", "Delay", "-", "Through", "No Effect"};
    for (int code : {9, 31, 54, 62, 74, 80, 41, 59, 70}) {
        SCOPED_TRACE(code);
        EditorRig rig(code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Variation);
        QStringList items;
        for (QAction* a : w.effectMenu()->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (code == 80 || code == 74) {
            ASSERT_GE(items.size(), 3);
            EXPECT_EQ(items.mid(items.size() - 3), (QStringList{"-", "Through", "No Effect"}));
        } else if (code == 41 || code == 59 || code == 70) {
            ASSERT_GE(items.size(), 4);
            EXPECT_EQ(items.front(), QStringLiteral("Kategorien"));
            EXPECT_EQ(items.mid(items.size() - 3),
                      (QStringList{"Misc", code == 59 ? "Thru" : "Through", "No Effect"}));
        } else if (code == 54 || code == 62) {
            // The Tyros 3 and 4 keep the Tyros 1 menu's end, all nineteen categories shown.
            ASSERT_EQ(items.size(), 22);
            EXPECT_EQ(items.mid(items.size() - 3), (QStringList{"Misc", "Through", "No Effect"}));
        } else {
            EXPECT_EQ(items, code == 74 ? tyros5 : code == 54 || code == 62 ? tyros34 : tyros);
        }
    }
}
