// The Genos variation editor window and the keys of the Genos chorus,
// reverb and variation editors: heights with and without the depth rows,
// the menu's "Through" and "No Effect", the category marks, the depth texts,
// keys and wheel through the window's own handlers, pictures for a reviewer.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/GenosVariationTexts.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "effects/ui/EffectWindowSetup.h"
#include "support/Artifacts.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>

using namespace vlx;
using edtest::EditorRig;

namespace {

constexpr int kGvwGenos = 87;

QAction* gvwItem(QMenu* m, const QString& text)
{
    for (QAction* a : m->actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* b = gvwItem(a->menu(), text)) return b;
    }
    return nullptr;
}

QMenu* gvwSubmenu(QMenu* m, const QString& title)
{
    for (QAction* a : m->actions())
        if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
}

}  // namespace

// 23 pixels a row plus 162, or 287 with the depth rows; "System" hides the
// dry/wet row; "Through" laid out as a type; the menu's "Through" and "No
// Effect" leave the type and part fields alone (120) until a type is shown.
TEST(GenosVariationWindow, HeightsThroughAndNoEffect)
{
    for (const bool depths : {false, true}) {
        SCOPED_TRACE(depths);
        EditorRig rig(kGvwGenos);
        BlockEditorWindow& w = rig.open(EffectBlockId::Variation, 0, depths);
        w.ChooseRow(0);
        EXPECT_EQ(w.controller().shownRows(), 11);
        EXPECT_EQ(w.height(), depths ? 612 : 487);
        if (!depths) {
            w.ChoosePartItem(BlockController::kItemSystem);
            EXPECT_EQ(w.controller().shownRows(), 10);
            EXPECT_EQ(w.height(), 464);
            w.ChoosePartItem(BlockController::kItemOff);
        }
        w.controller().SetDSP(358);
        EXPECT_EQ(w.height(), depths ? 359 : 234);
        for (const char* item : {"Through", "No Effect"}) {
            w.ChooseRow(0);
            gvwItem(w.effectMenu(), QString::fromLatin1(item))->trigger();
            EXPECT_EQ(w.middlePanel()->height(), 48);
            EXPECT_EQ(w.height(), 120);
            EXPECT_EQ(w.typeLabel()->text(), QString::fromLatin1(item));
            // Only its own item is checked, no category.
            for (QAction* a : w.effectMenu()->actions())
                if (a->menu()) EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
            EXPECT_TRUE(gvwItem(w.effectMenu(), QString::fromLatin1(item))->isChecked());
        }
        w.ChooseRow(34);
        EXPECT_GT(w.height(), 120);
    }
}

// The check marks: the row's category; "Legacy" and its submenu.
TEST(GenosVariationWindow, CategoryMarks)
{
    EditorRig rig(kGvwGenos);
    BlockEditorWindow& w = rig.open(EffectBlockId::Variation);
    const struct {
        int row;
        const char* top;
        const char* sub;
    } cases[] = {{34, "Delay", nullptr}, {5, "Legacy", "Reverb"}, {349, "Modulation", nullptr}, {261, "Misc", nullptr},
                 {258, "Legacy", "Misc"}, {271, "Legacy", "EQ/Enhancer"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        w.ChooseRow(c.row);
        QStringList checked;
        for (QAction* a : w.effectMenu()->actions())
            if (a->menu() && a->isChecked()) checked << a->text();
        EXPECT_EQ(checked, QStringList{QString::fromLatin1(c.top)});
        if (c.sub) {
            QMenu* legacy = gvwSubmenu(w.effectMenu(), QStringLiteral("Legacy"));
            QStringList subs;
            for (QAction* a : legacy->actions())
                if (a->menu() && a->isChecked()) subs << a->text();
            EXPECT_EQ(subs, QStringList{QString::fromLatin1(c.sub)});
        }
    }
}

// The depth rows read from their centre; pan and sends as numbers.
TEST(GenosVariationWindow, FixedRowTexts)
{
    EditorRig rig(kGvwGenos);
    BlockEditorWindow& w = rig.open(EffectBlockId::Variation, 0, true);
    w.ChooseRow(0);
    const struct {
        int control, value;
        const char* text;
    } cases[] = {{21, 0, "-64"}, {21, 127, "+63"}, {25, 64, "+0"}, {17, 0, "L64"}, {17, 127, "R63"}, {19, 0, "0"}};
    for (const auto& c : cases) {
        w.slider(c.control)->setValue(c.value);
        EXPECT_EQ(w.valueLabel(c.control)->text(), QLatin1String(c.text)) << c.control << " " << c.value;
    }
}

// The value labels for the hand-written cases, in both number formats.
TEST(GenosVariationWindow, ValueLabelsInBothNumberFormats)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german);
        const QLocale before;
        QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        {
            EditorRig rig(kGvwGenos);
            BlockEditorWindow& w = rig.open(EffectBlockId::Variation);
            for (const gvtext::Case& c : gvtext::cases()) {
                SCOPED_TRACE(testing::Message() << "row " << c.row << " param " << c.param << " value " << c.value);
                if (w.controller().row() != c.row) w.ChooseRow(c.row);
                ASSERT_TRUE(w.slider(c.param)->isVisibleTo(&w));
                w.slider(c.param)->setValue(c.value);
                ASSERT_EQ(w.controller().control(c.param).Value, c.value);
                EXPECT_EQ(w.valueLabel(c.param)->text(), QString::fromUtf8(german && c.de ? c.de : c.en));
            }
        }
        QLocale::setDefault(before);
    }
}

// Keys and wheel through the window's handlers.
TEST(GenosVariationWindow, KeysAndWheel)
{
    {
        EditorRig rig(kGvwGenos);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
        w.ChooseRow(0);   // "Hall 1": parameters 1-5, 11-15
        w.NameLabelPressed(15);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, 17);
        rig.key(Qt::Key_Up);
        EXPECT_EQ(w.controller().ActiveParameter, 15);
        w.NameLabelPressed(5);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, 11);   // past the dry/wet row
        w.ChooseRow(0);
        w.controller().SetDSP(273);
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(w.controller().row(), 274);
        EXPECT_EQ(w.height(), 185);   // laid out as a type
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(w.controller().row(), 274);
        // Esc and a note letter go to the program's keyboard.
        w.show();
        rig.key(Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        rig.key(Qt::Key_A);
        EXPECT_TRUE(rig.passed.contains(Qt::Key_Escape));
        EXPECT_TRUE(rig.passed.contains(Qt::Key_A));
        // Its release too, after the press: the note played stops.
        EXPECT_EQ(rig.released.count(Qt::Key_A), 1);
        EXPECT_EQ(rig.passed.count(Qt::Key_A), 1);
        // The wheel away from the user lowers, only with a song.
        w.ChooseRow(53);
        const int pan = w.controller().control(17).Value;
        w.SliderWheel(17, 120);
        EXPECT_EQ(w.controller().control(17).Value, pan - 1);
        rig.loaded = false;
        w.SliderWheel(17, -120);
        EXPECT_EQ(w.controller().control(17).Value, pan - 1);
    }
    {
        EditorRig rig(kGvwGenos);
        BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
        w.controller().SetDSP(32);
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(w.controller().row(), 33);   // not usable in the block, still stepped onto
        w.show();
        rig.key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    {
        EditorRig rig(kGvwGenos);
        BlockEditorWindow& w = rig.open(EffectBlockId::Variation);
        w.ChooseRow(0);
        w.NameLabelPressed(17);
        const int pan = w.controller().control(17).Value;
        rig.key(Qt::Key_Right);
        EXPECT_EQ(w.controller().control(17).Value, pan + 1);
        EXPECT_EQ(w.controller().control(13).Value, w.controller().view()->Rows[0].Params[12].Default);
        w.NameLabelPressed(20);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, 20);   // no depth rows: the last row
        rig.key(Qt::Key_S);
        EXPECT_EQ(rig.passed.count(Qt::Key_S), 1);
        EXPECT_EQ(rig.released.count(Qt::Key_S), 1);
        w.show();
        rig.key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
}

// The menu's "Through" and "No Effect" leave the row the keys act on where
// it was; the parameter rows have gone with the type, so Left and Right
// there write nothing, Up finds no row above, and Down goes on to the pan.
TEST(GenosVariationWindow, ThroughAndNoEffectKeepTheActiveRow)
{
    for (const char* item : {"Through", "No Effect"}) {
        SCOPED_TRACE(item);
        EditorRig rig(kGvwGenos);
        BlockEditorWindow& w = rig.open(EffectBlockId::Variation);
        w.ChooseRow(0);
        w.NameLabelPressed(5);
        gvwItem(w.effectMenu(), QString::fromLatin1(item))->trigger();
        EXPECT_EQ(w.controller().ActiveParameter, 5);
        rig.out.Sent.clear();
        const int pan = w.controller().control(17).Value;
        for (const int k : {Qt::Key_Right, Qt::Key_Left}) rig.key(k);
        EXPECT_TRUE(rig.out.Sent.empty());
        EXPECT_EQ(w.controller().control(17).Value, pan);
        rig.key(Qt::Key_Up);
        EXPECT_EQ(w.controller().ActiveParameter, 5);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, 17);
    }
}

// In the program: the user puts the keys of the chorus, reverb and
// variation windows on row 5; the next song, whose three types the windows
// know, puts them back on the first row, and the arrow keys change its
// value. A song whose types the tables lack leaves the row the user chose.
TEST(GenosVariationWindow, SongLoadPutsTheKeysOnTheFirstRow)
{
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = uint8_t(kGvwGenos);
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    // Chorus, reverb and variation types, then one note.
    auto song = [&p](const char* name, const char* chorus, const char* reverb, const char* variation) {
        return effecttest::writeOneTrackSong(p.dir,
                                             testutil::sysex(0, testutil::hexText(chorus)) +
                                                 testutil::sysex(0, testutil::hexText(reverb)) +
                                                 testutil::sysex(0, testutil::hexText(variation)) +
                                                 testutil::ev(10, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) +
                                                 testutil::eot(960),
                                             QString::fromLatin1(name));
    };
    // "Hall 1" in all three blocks.
    const QString first = song("first.mid", "43104C0201200100F7", "43104C0201000100F7", "43104C0201400100F7");
    const QString known = song("known.mid", "43104C0201200100F7", "43104C0201000100F7", "43104C0201400100F7");
    // "Thru" is no chorus or reverb type; 05 01 is no variation type.
    const QString unknown = song("unknown.mid", "43104C0201204000F7", "43104C0201004000F7", "43104C0201400501F7");
    ASSERT_TRUE(p.form->OpenChosenFile(first));
    const EffectModelDesc* m = EffectModel(kGvwGenos);
    ASSERT_NE(m, nullptr);
    std::vector<BlockEditorWindow*> windows;
    for (const EffectWindowKind k : {EffectWindowKind::Chorus, EffectWindowKind::Reverb, EffectWindowKind::Variation}) {
        auto* w = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, k));
        ASSERT_NE(w, nullptr) << int(k);
        w->SetShown(true);
        windows.push_back(w);
    }
    // Row `row` is the one the keys act on: Right raises its value alone.
    auto keysActOn = [](BlockEditorWindow* w, int row) {
        BlockController& c = w->controller();
        EXPECT_EQ(c.ActiveParameter, row);
        std::vector<int> before;
        for (int n = 1; n <= 16; ++n) before.push_back(c.control(n).Value);
        QTest::keyClick(w, Qt::Key_Right);
        for (int n = 1; n <= 16; ++n) {
            if (n == row) EXPECT_GT(c.control(n).Value, before[size_t(n - 1)]) << n;
            else EXPECT_EQ(c.control(n).Value, before[size_t(n - 1)]) << n;
        }
    };
    for (BlockEditorWindow* w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_EQ(w->typeLabel()->text(), QStringLiteral("Hall 1"));
        w->NameLabelPressed(5);
        ASSERT_EQ(w->controller().ActiveParameter, 5);
    }
    ASSERT_TRUE(p.form->OpenChosenFile(known));
    for (BlockEditorWindow* w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->typeLabel()->text(), QStringLiteral("Hall 1"));
        keysActOn(w, 1);
        // A row every block's default type shows too.
        w->NameLabelPressed(4);
    }
    ASSERT_TRUE(p.form->OpenChosenFile(unknown));
    for (BlockEditorWindow* w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        keysActOn(w, 4);
    }
}

// Pictures of the variation: "Hall 1" with and without the depth rows,
// "System", after the menu's "No Effect"; German and English.
TEST(GenosVariationWindow, Pictures)
{
    for (const bool german : {true, false}) {
        const QString lang = german ? QStringLiteral("de") : QStringLiteral("en");
        const struct {
            const char* name;
            bool depths;
            int part;
        } cases[] = {{"hall1", false, 0}, {"hall1_depths", true, 0}, {"system", false, BlockController::kItemSystem},
                     {"no_effect", false, 0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EditorRig rig(kGvwGenos, QString(), german);
            BlockEditorWindow& w = rig.open(EffectBlockId::Variation, 0, c.depths, german);
            w.ChooseRow(0);
            w.ChoosePartItem(c.part);
            if (QLatin1String(c.name) == QLatin1String("no_effect")) gvwItem(w.effectMenu(), "No Effect")->trigger();
            w.show();
            QApplication::processEvents();
            effecttest::checkLabelsFit(w, [](const QLabel* l) {
                return l->property("blockRow").toInt() > 0 && !l->property("blockValue").toBool();
            });
            EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/genos_variation_" + c.name + "_" + lang + ".png"));
        }
    }
}
