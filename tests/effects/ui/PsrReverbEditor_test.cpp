// The reverb editors of the PSR-S900 to PSR-SX900: where the type field's
// name stands per model, and the row the arrow keys act on after a choice
// of the "User Fx" menu.
#include "effects/ui/BlockEditorTestUtil.h"

#include "support/Artifacts.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QLabel>
#include <QMenu>

using namespace vlx;
using edtest::EditorRig;

// The PSR-S970 and PSR-SX900 chorus and reverb editors put "Effect type" at
// x 25, 115 wide, beside their "User Fx" label; the older three at x 21, 120
// wide. The type field is as wide on all five.
TEST(PsrReverbEditor, TypeNameStandsWhereEachModelPutsIt)
{
    const struct {
        int code;
        int x, width;
    } cases[] = {{41, 21, 120}, {59, 21, 120}, {70, 21, 120}, {80, 25, 115}, {97, 25, 115}};
    for (const auto& c : cases)
        for (EffectBlockId block : {EffectBlockId::Reverb, EffectBlockId::Chorus}) {
            SCOPED_TRACE(testing::Message() << c.code << " block " << int(block));
            effecttest::MapSlotStore store;
            EditorRig rig(c.code);
            rig.slotStore = &store;
            BlockEditorWindow& w = rig.open(block);
            const QLabel* name = w.findChild<QLabel*>(QStringLiteral("L_DSPType"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->x(), c.x);
            EXPECT_EQ(name->width(), c.width);
            EXPECT_EQ(name->y(), 2);
            // The type field beside it, 166 wide on every model, with or without "User Fx".
            EXPECT_EQ(w.typeLabel()->parentWidget()->geometry(), QRect(148, 0, 166, 23));
            EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_User")) != nullptr, c.code == 80 || c.code == 97);
        }
}

// Only a recall or a reset that chooses a type puts the keys back on the
// first row; a save, a "No" and a recall refused before any change keep the
// row whose name the user pressed.
TEST(PsrReverbEditor, UserMenuKeepsTheRowTheUserChose)
{
    enum Item { Set = 0, Save = 1, Reset = 2 };
    const struct {
        Item item;
        bool answer;
        const char* stored;   // the slot before the choice; "" empty
        int rowAfter;
        const char* message;  // "" none
    } cases[] = {
        {Save, false, "", 3, ""},
        {Save, true, "", 3, ""},
        {Reset, false, "", 3, ""},
        {Set, true, "", 3, ""},   // offered only once a setting is stored
        {Set, true, "298;64;64;0", 3, "DSP not valid!"},
        {Set, false, "0;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0", 3, ""},
        {Set, true, "0;64;64;18,10,8,13,49,0,0,0,0,0,0,4,50,8,64,0", 1, ""},
        {Reset, true, "", 1, ""},
    };
    for (const int code : {80, 97}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << code << " item " << c.item << " answer " << c.answer << " slot "
                                            << c.stored);
            effecttest::MapSlotStore store;
            const QString key = code == 80 ? QStringLiteral("Yamaha PSR-S970") : QStringLiteral("Yamaha PSR-SX900");
            if (*c.stored) store.Values[{key, QStringLiteral("ReverbUserData")}] = QString::fromLatin1(c.stored);
            EditorRig rig(code);
            rig.slotStore = &store;
            rig.answer = c.answer;
            BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
            w.ChooseRow(rig.row("Hall 2"));
            w.show();
            QTest::mousePress(w.nameLabel(3), Qt::LeftButton);
            ASSERT_EQ(w.controller().ActiveParameter, 3);
            ASSERT_NE(w.userMenu(), nullptr);
            w.userMenu()->actions().at(c.item)->trigger();
            EXPECT_EQ(w.controller().ActiveParameter, c.rowAfter);
            EXPECT_EQ(rig.messages, *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
            const QString after = store.ReadStr(key, QStringLiteral("ReverbUserData"), QString());
            if (c.item == Save) EXPECT_EQ(after, c.answer ? QStringLiteral("1;64;64;18,10,16,10,52,0,0,0,0,0,14,4,74,7,64,0") : QString());
        }
    }
}

// The menu's "No Effect" shows no type and leaves the row the keys act on
// (the folded window keeps the pan and return rows for them); a type chosen
// afterwards puts them back on the first row.
TEST(PsrReverbEditor, MenuNoEffectKeepsTheActiveRow)
{
    for (const int code : {41, 59, 70, 80, 97}) {
        SCOPED_TRACE(code);
        EditorRig rig(code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
        w.ChooseRow(rig.row("Hall 2"));
        w.show();
        QTest::mousePress(w.nameLabel(BlockController::kReturn), Qt::LeftButton);
        ASSERT_EQ(w.controller().ActiveParameter, BlockController::kReturn);
        w.effectMenu()->actions().last()->trigger();
        ASSERT_EQ(w.height(), 96);
        EXPECT_EQ(w.controller().ActiveParameter, BlockController::kReturn);
        w.ChooseRow(rig.row("Hall 1"));
        EXPECT_EQ(w.controller().ActiveParameter, 1);
    }
}

// The reverb type menu of the five models: the heading, the categories and
// "No Effect" ("No effect" on the two later models) last at the top level,
// with no separator line before it.
TEST(PsrReverbEditor, TypeMenuHasNoSeparatorBeforeNoEffect)
{
    const struct {
        int code;
        const char* name;
        QStringList top;
    } cases[] = {
        {41, "psr_s900", {"Kategorien", "Reverb", "Room", "Stage / Plate", "Misc", "No Effect"}},
        {59, "psr_s910", {"Kategorien", "Reverb", "Room", "Stage / Plate", "Misc", "No Effect"}},
        {70, "psr_s950", {"Kategorien", "Reverb", "Room", "Stage / Plate", "Misc", "No Effect"}},
        {80, "psr_s970", {"Kategorien", "Reverb", "Legacy", "No effect"}},
        {97, "psr_sx900", {"Kategorien", "Reverb", "Legacy", "No effect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
        QMenu* menu = w.effectMenu();
        ASSERT_NE(menu, nullptr);
        QStringList top;
        for (QAction* a : menu->actions())
            if (a->isVisible()) top << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(top, c.top);
        // The picture: the window with its menu open beside it.
        w.show();
        menu->popup(w.mapToGlobal(QPoint(w.width() + 8, 0)));
        QApplication::processEvents();
        QImage img(w.width() + menu->width() + 8, std::max(w.height(), menu->height()), QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.drawPixmap(0, 0, w.grab());
        p.drawPixmap(w.width() + 8, 0, menu->grab());
        p.end();
        EXPECT_TRUE(img.save(testutil::artifactsDir() + QStringLiteral("/block_editor_%1_reverb_menu.png").arg(c.name)));
        menu->hide();
    }
}
