// The Motif part insertion and master effect editor windows: their heights,
// texts and menus, their keys and wheel through the window's own handlers,
// the reset before the next song, and pictures for a reviewer (artifacts/)
// in German and English.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "support/Artifacts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>

using namespace vlx;
using edtest::EditorRig;

// Named apart: the test files of this folder build together.
namespace motifinsertui {

constexpr int kWinES = 26, kWinXF = 69, kWinXS = 51;

QImage composeWithMenu(QWidget& w, QWidget* menu)
{
    const int width = w.width() + (menu ? menu->width() + 8 : 0);
    const int height = std::max(w.height(), menu ? menu->height() : 0);
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPixmap(0, 0, w.grab());
    if (menu) p.drawPixmap(w.width() + 8, 0, menu->grab());
    return img;
}

QStringList itemTexts(QMenu* m)
{
    QStringList t;
    for (QAction* a : m->actions()) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

QMenu* submenu(QMenu* m, const char* text)
{
    for (QAction* a : m->actions())
        if (a->text() == QLatin1String(text)) return a->menu();
    return nullptr;
}

}  // namespace motifinsertui

using namespace motifinsertui;

// Client heights: an insertion 152 + 23 per row (116 without rows, also
// before its first type), the master effect 140 (ES) or 165 (XF, XS) + 23 per
// row, its switch 10 pixels below the last row.
TEST(MotifInsertEditor, Heights)
{
    const struct {
        int code;
        EffectBlockId block;
        int dsp;
        const char* type;   // nullptr: as made
        int height;
    } cases[] = {
        {kWinXF, EffectBlockId::Insertion, 0, nullptr, 116},      {kWinXF, EffectBlockId::Insertion, 0, "Thru", 116},
        {kWinXF, EffectBlockId::Insertion, 0, "SPX Hall", 405},   {kWinXS, EffectBlockId::Insertion, 1, "Classic Flanger", 520},
        {kWinXF, EffectBlockId::Insertion, 31, "Auto Synth", 520}, {kWinES, EffectBlockId::MasterEffect, 0, "MultiBand Compressor", 255},
        {kWinES, EffectBlockId::MasterEffect, 0, "Dynamic Filter", 462}, {kWinXF, EffectBlockId::MasterEffect, 0, "Isolator", 326},
        {kWinXF, EffectBlockId::MasterEffect, 0, "Multi Band Compressor", 510},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "as made");
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block, c.dsp);
        if (c.block == EffectBlockId::Insertion) w.ResetInsertion(53, false, QString());
        if (c.type) w.ChooseRow(rig.row(c.type));
        EXPECT_EQ(w.height(), c.height);
        EXPECT_EQ(w.width(), 420);
        if (c.block == EffectBlockId::MasterEffect) {
            // The switch row stands 10 pixels below the last parameter row.
            int last = -1;
            for (int n = 1; n <= 16; ++n)
                if (w.nameLabel(n)->isVisibleTo(&w)) last = std::max(last, w.nameLabel(n)->y());
            ASSERT_TRUE(w.nameLabel(17)->isVisibleTo(&w));
            EXPECT_EQ(w.nameLabel(17)->y(), last + 23 + 10);
            EXPECT_EQ(w.nameLabel(17)->text(), QStringLiteral("Master FX on/off"));
        }
    }
    // SPX Hall's parameter 10 takes the sixth row.
    EditorRig rig(kWinXF);
    BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 0);
    w.ChooseRow(rig.row("SPX Hall"));
    EXPECT_EQ(w.nameLabel(10)->y(), 81 + 5 * 23);
    EXPECT_EQ(w.nameLabel(1)->y(), 81);
    EXPECT_TRUE(w.presetPanel()->isVisibleTo(&w));
    w.ChooseRow(53);
    EXPECT_FALSE(w.presetPanel()->isVisibleTo(&w));
}

// Caption, part line, the one text that turns English, the menus.
TEST(MotifInsertEditor, TextsAndMenus)
{
    for (const bool german : {true, false}) {
        EditorRig rig(kWinXS, QString(), german);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 5, false, german);
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_FormCaption"))->text(), QStringLiteral("Motif-Rack XS Insert B"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LL_PartNumber"))->text(), QStringLiteral("MIDI Kanal"));
        EXPECT_EQ(w.partLabel()->text(), QStringLiteral("Ch. 3"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_DSPType"))->text(),
                  german ? QStringLiteral("Effekt Typ") : QStringLiteral("Effect type"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_Presets"))->text(), QStringLiteral("Presets"));
        // The patch-name display names the part; a reset for the next song
        // gives the plain part line back.
        w.SetPartNumberText(QStringLiteral("Ch 3 - Full Concert"));
        EXPECT_EQ(w.partLabel()->text(), QStringLiteral("Ch 3 - Full Concert"));
        w.ResetInsertion(53, false, QStringLiteral("Ch. 3"));
        EXPECT_EQ(w.partLabel()->text(), QStringLiteral("Ch. 3"));
        const QStringList top = itemTexts(w.effectMenu());
        EXPECT_EQ(top, (QStringList{"Kategorien", "Reverb", "Delay", "Chorus", "Flanger", "Phaser", "Tremolo / Rotary",
                                    "Distortion", "Compressor", "Wah", "Lo-Fi", "Tech", "Misc", "-", "Thru"}));
        QMenu* dist = submenu(w.effectMenu(), "Distortion");
        ASSERT_NE(dist, nullptr);
        EXPECT_EQ(itemTexts(dist), (QStringList{"Amp Simulator 1", "Amp Simulator 2", "Compressor + Distortion",
                                                "Compressor + Distortion + Delay"}));
        // A choice shows the table's name; the check marks follow it.
        w.ChooseRow(29);
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Compr. + Distortion"));
        EXPECT_TRUE(submenu(w.effectMenu(), "Distortion")->menuAction()->isChecked());
        EXPECT_FALSE(submenu(w.effectMenu(), "Misc")->menuAction()->isChecked());
    }
    EditorRig xf(kWinXF);
    EXPECT_EQ(itemTexts(xf.open(EffectBlockId::MasterEffect).effectMenu()),
              (QStringList{"Delay LR (Stereo)", "Comp Distortion Delay", "VCM Compressor 376", "Multi Band Compressor", "Lo-Fi",
                           "Ring Modulator", "Dynamic Filter", "Isolator", "Slice"}));
    EXPECT_EQ(xf.w->findChild<QLabel*>(QStringLiteral("L_FormCaption"))->text(), QStringLiteral("Motif XF - Master FX"));
    EditorRig es(kWinES);
    EXPECT_EQ(itemTexts(es.open(EffectBlockId::MasterEffect).effectMenu()),
              (QStringList{"Control Delay Stereo", "V-Distortion", "Multi Band Compressor", "Lo-Fi", "Isolator", "Slice",
                           "Ring Modulator", "Dynamic Filter"}));
    EXPECT_EQ(es.w->findChild<QLabel*>(QStringLiteral("L_FormCaption"))->text(), QStringLiteral("Motif-Rack ES - Master FX"));
    EXPECT_EQ(es.w->presetPanel(), nullptr);
}

// Reset before the next song is read: the window shows "Thru", the song on
// screen keeps its insertion, nothing is sent or marked changed.
TEST(MotifInsertEditor, ResetTouchesNoSong)
{
    EditorRig rig(kWinXF);
    BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 4);
    w.ChooseRow(rig.row("Auto Pan"));
    const TMotifXSInsertData& r = rig.rec().Motif.Inserts[4].DSPData;
    const QByteArray type = r.FxType->Meta;
    ASSERT_EQ(r.FxType->DLength, 10);
    rig.out.Sent.clear();
    rig.h.doc.SongChanged = false;
    w.ResetInsertion(53, false, QStringLiteral("Ch. 3"));
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Thru"));
    EXPECT_EQ(w.height(), 116);
    EXPECT_EQ(r.FxType->Meta, type);
    EXPECT_EQ(r.FxType->DLength, 10);
    EXPECT_TRUE(rig.out.Sent.empty());
    EXPECT_FALSE(rig.h.doc.SongChanged);
}

// Keys and wheel through the window.
TEST(MotifInsertEditor, KeysAndWheel)
{
    EditorRig rig(kWinXF);
    BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 0);
    BlockController& c = w.controller();
    w.ChooseRow(rig.row("SPX Hall"));
    w.NameLabelPressed(10);
    rig.key(Qt::Key_Up);
    EXPECT_EQ(c.ActiveParameter, 5);
    w.NameLabelPressed(10);
    rig.key(Qt::Key_Down);
    EXPECT_EQ(c.ActiveParameter, 11);
    w.NameLabelPressed(15);
    rig.key(Qt::Key_Down);
    EXPECT_EQ(c.ActiveParameter, 15);
    // A press on a slider makes its row active too.
    QTest::mouseClick(w.slider(3), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(c.ActiveParameter, 3);
    w.ChooseRow(52);
    rig.key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(c.row(), 53);
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Thru"));
    rig.key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(c.row(), 53);
    w.ChooseRow(rig.row("VCM Phaser Mono"));
    for (int i = 0; i < 20; ++i) rig.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(c.preset(), 16);
    // Esc hides the window; other keys go on to the program's keyboard.
    rig.passed.clear();
    rig.key(Qt::Key_Escape);
    EXPECT_TRUE(rig.passed.isEmpty());
    rig.key(Qt::Key_Space);
    EXPECT_EQ(rig.passed, (QList<int>{Qt::Key_Space}));

    // The wheel: the XF raises on a turn away from the user, the XS lowers;
    // nothing without a song.
    for (const auto& [code, sense] : {std::pair{kWinXF, +1}, std::pair{kWinXS, -1}}) {
        EditorRig wr(code);
        BlockEditorWindow& ww = wr.open(EffectBlockId::Insertion, 0);
        ww.ChooseRow(wr.row("SPX Hall"));
        const int v = ww.controller().control(1).Value;
        ww.SliderWheel(1, 120);
        EXPECT_EQ(ww.controller().control(1).Value, v + sense) << code;
        wr.loaded = false;
        ww.SliderWheel(1, 120);
        EXPECT_EQ(ww.controller().control(1).Value, v + sense) << code;
    }

    // The master effect: Down from the last row to the switch, which stays
    // the last; Left there does nothing; the ES Shift+Up moves the row.
    EditorRig xf(kWinXF);
    BlockEditorWindow& m = xf.open(EffectBlockId::MasterEffect);
    m.ChooseRow(xf.row("Delay LR Stereo"));
    m.NameLabelPressed(16);
    xf.key(Qt::Key_Down);
    EXPECT_EQ(m.controller().ActiveParameter, 17);
    xf.key(Qt::Key_Down);
    EXPECT_EQ(m.controller().ActiveParameter, 17);
    xf.key(Qt::Key_Right);
    EXPECT_EQ(m.controller().control(17).Value, 0);
    xf.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(m.controller().preset(), 1);
    m.ValueDoubleClicked(17);
    EXPECT_EQ(m.controller().control(17).Value, 0);
    m.SliderWheel(17, 120);
    EXPECT_EQ(m.controller().control(17).Value, 1);
    m.ValueDoubleClicked(17);
    EXPECT_EQ(m.controller().control(17).Value, 0);
    EditorRig es(kWinES);
    BlockEditorWindow& e = es.open(EffectBlockId::MasterEffect);
    e.ChooseRow(es.row("Lo-Fi"));
    e.NameLabelPressed(10);
    es.key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(e.controller().ActiveParameter, 8);
    es.key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(e.controller().rowName(), QStringLiteral("V-Distortion"));
    EditorRig xs(kWinXS);
    BlockEditorWindow& s = xs.open(EffectBlockId::MasterEffect);
    s.ChooseRow(xs.row("Lo-Fi"));
    const int v = s.controller().control(2).Value;
    s.SliderWheel(2, 120);
    EXPECT_EQ(s.controller().control(2).Value, v - 1);
}

// The pictures: every label fits and lies inside the window.
TEST(MotifInsertEditor, Look)
{
    const struct {
        const char* name;
        int code;
        EffectBlockId block;
        int dsp;
        const char* type;   // nullptr: reset to "Thru"
        bool presetMenu;
    } cases[] = {
        {"motif_xf_insert_a1", kWinXF, EffectBlockId::Insertion, 0, "SPX Hall", false},
        {"motif_xs_insert_b1", kWinXS, EffectBlockId::Insertion, 1, "Classic Flanger", false},
        {"motif_xf_insert_thru", kWinXF, EffectBlockId::Insertion, 6, nullptr, false},
        {"motif_es_master_fx", kWinES, EffectBlockId::MasterEffect, 0, "Lo-Fi", false},
        {"motif_xf_master_fx", kWinXF, EffectBlockId::MasterEffect, 0, "Delay LR Stereo", true},
    };
    for (const bool german : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EditorRig rig(c.code, QString(), german);
            effecttest::MapSlotStore store;
            rig.slotStore = &store;
            BlockEditorWindow& w = rig.open(c.block, c.dsp, false, german);
            EXPECT_EQ(w.userMenu() != nullptr, c.block == EffectBlockId::MasterEffect);
            if (c.type) w.ChooseRow(rig.row(c.type));
            else w.ResetInsertion(53, false, QString());
            if (c.block == EffectBlockId::Insertion) w.SetPartNumberText(QStringLiteral("Ch %1 - Full Concert Grand").arg(c.dsp / 2 + 1));
            w.show();
            QApplication::processEvents();
            effecttest::checkLabelsFit(w, [](const QLabel* l) {
                return l->property("blockRow").toInt() > 0 && !l->property("blockValue").toBool();
            });
            QMenu* menu = nullptr;
            if (c.presetMenu) {
                ASSERT_TRUE(w.presetPanel()->isVisible());
                w.Panel_PresetsClick();
                QApplication::processEvents();
                menu = w.presetMenu();
                EXPECT_EQ(itemTexts(menu).mid(0, 6),
                          (QStringList{"Basic", "Doubling", "Short", "Fast", "Long", "Very Long"}));
            }
            const QString file = testutil::artifactsDir() +
                                 QStringLiteral("/block_editor_%1_%2.png").arg(QLatin1String(c.name), german ? "de" : "en");
            EXPECT_TRUE(composeWithMenu(w, menu).save(file));
            if (menu) menu->hide();
        }
    }
}

// The master effect's type field shows every type's name whole: the label
// in the field is as wide as the longest name needs, by the font's metrics.
TEST(MotifInsertEditor, MasterEffectTypeFieldFitsEveryTypeName)
{
    for (const int code : {kWinES, kWinXF, kWinXS}) {
        SCOPED_TRACE(code);
        EditorRig rig(code);
        BlockEditorWindow& w = rig.open(EffectBlockId::MasterEffect);
        w.show();
        QApplication::processEvents();
        QLabel* name = w.typeLabel();
        const QWidget* field = name->parentWidget();
        const vlx::EffectCatalogueView* v = w.controller().view();
        int longest = 0;
        for (int r = 0; r < v->rowCount(); ++r) {
            w.ChooseRow(r);
            const int need = name->fontMetrics().horizontalAdvance(name->text());
            longest = std::max(longest, need);
            EXPECT_LE(need, name->width()) << name->text().toStdString();
        }
        EXPECT_GT(longest, 0);
        EXPECT_TRUE(field->rect().contains(name->geometry()));
        EXPECT_TRUE(w.rect().contains(QRect(field->mapTo(&w, QPoint(0, 0)), field->size())));
        if (code == kWinXF) {
            w.ChooseRow(rig.row("Multi Band Compressor"));
            EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/block_editor_motif_xf_master_fx_multiband.png"));
        }
    }
}

// "VCM Touch Wah" from the Wah menu: its "Type" row reads its list; a preset
// known by name and number only, pressed in the preset menu, is named and
// leaves the rows as the user set them.
TEST(MotifInsertEditor, ListRowsAndPresetsKnownByNumber)
{
    EditorRig rig(kWinXF);
    BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, 0);
    w.ResetInsertion(53, false, QString());
    QMenu* wah = submenu(w.effectMenu(), "Wah");
    ASSERT_NE(wah, nullptr);
    QAction* touch = nullptr;
    for (QAction* a : wah->actions())
        if (a->text() == QLatin1String("VCM Touch Wah")) touch = a;
    ASSERT_NE(touch, nullptr);
    touch->trigger();
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("VCM Touch Wah"));
    EXPECT_EQ(w.valueLabel(6)->text(), QStringLiteral("High"));
    EXPECT_EQ(w.slider(6)->MaxValue(), 3);
    w.slider(6)->setValue(3);
    EXPECT_EQ(w.valueLabel(6)->text(), QStringLiteral("Bass"));
    QAction* hiQ = nullptr;
    for (QAction* a : w.presetMenu()->actions())
        if (a->text() == QLatin1String("Hi Q")) hiQ = a;
    ASSERT_NE(hiQ, nullptr);
    rig.out.Sent.clear();
    hiQ->trigger();
    EXPECT_EQ(w.presetLabel()->text(), QStringLiteral("Hi Q"));
    EXPECT_EQ(w.valueLabel(6)->text(), QStringLiteral("Bass"));
    ASSERT_EQ(rig.out.Sent.size(), 2u);
    EXPECT_EQ(rig.out.Sent[1], testutil::hexText("43107F1240030201F7"));
}
