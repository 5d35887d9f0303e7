// The Genos vocal effect window: its rows and sizes per type, "No Effect"
// from the menu and by the keys, the keys on real handlers, the wheel, the
// program's buttons and the harmony window's panels, and pictures of the
// window and the slot dialog in both languages (artifacts/).
#include "effects/ui/VocalWindowTestUtil.h"

#include "app/ui/EffectPanel.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "mixer/EffectButtons.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/Artifacts.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>

using namespace vlx;
using vocaltest::VocalRig;

namespace {

using GvewVE = VocalEffectController;

int gvewShownRows(VocalEffectWindow& w)
{
    int n = 0;
    for (int k = 1; k <= 16; ++k)
        if (w.nameLabel(k)->isVisibleTo(&w)) ++n;
    return n;
}

void gvewKey(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, Qt::Key(k), mods); }

}  // namespace

// Rows from y 37, 23 apart, the switch 10 below them; the middle panel and
// the client area follow; "No Effect" by the keys keeps the switch row, from
// the menu only the type row.
TEST(GenosVocalEffectWindow, LayoutByType)
{
    VocalRig rig(87);
    VocalEffectWindow& w = *rig.ve;
    struct Case {
        const char* type;
        int rows;
        int switchY;
        int client;
    } cases[] = {{"Tempo Auto Pan", 13, 346, 438}, {"Overdriven", 5, 162, 254}, {"Vocal Doubler", 11, 300, 392}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        w.ChooseRow(rig.effectRow(c.type));
        EXPECT_EQ(gvewShownRows(w), c.rows);
        EXPECT_FALSE(w.nameLabel(10)->isVisibleTo(&w));
        EXPECT_EQ(w.nameLabel(GvewVE::kSwitch)->y(), c.switchY);
        EXPECT_EQ(w.nameLabel(1)->y(), 37);
        EXPECT_EQ(w.height(), c.client);
        EXPECT_FALSE(w.valueLabel(GvewVE::kOutputLevel)->isVisibleTo(&w));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_DSPType"))->toolTip(), QString::number(rig.effectRow(c.type)));
    }
    QWidget* middle = w.nameLabel(1)->parentWidget();
    w.ChooseRow(rig.effectRow("Tempo Auto Pan"));
    EXPECT_EQ(middle->height(), 366);
    // Ctrl+Down from "Tempo Auto Pan": "No Effect" as a type, the switch kept.
    rig.c->Effect.SetValue(GvewVE::kSwitch, 1);
    w.show();
    gvewKey(&w, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
    EXPECT_EQ(w.height(), 139);
    EXPECT_TRUE(rig.c->Effect.switchOn());
    // Ctrl+Down at the last row does nothing.
    rig.out->Sent.clear();
    gvewKey(&w, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(rig.out->Sent.empty());
    // From the menu: 00 00 on, the switch on with 0, the type row alone.
    QAction* none = nullptr;
    for (QAction* a : w.effectMenu()->actions())
        if (a->text() == QStringLiteral("No effect")) none = a;
    ASSERT_NE(none, nullptr);
    none->trigger();
    EXPECT_EQ(rig.rec().VocalEffect.FxType->Meta, testutil::hexText("43104C0400600000F7"));
    EXPECT_EQ(rig.rec().VocalEffect.FxType->DLength, 9);
    EXPECT_EQ(rig.rec().VocalEffect.Switch->Meta, testutil::hexText("43104C04007600F7"));
    EXPECT_EQ(rig.rec().VocalEffect.Switch->DLength, 8);
    EXPECT_EQ(w.height(), 96);
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
}

// A row that the type change does not move (Plate's feedback level at its
// minimum 1, then "EQ Tel", whose input mode 1 is both default and maximum)
// keeps "-----"; the row that moves shows its value.
TEST(GenosVocalEffectWindow, UnmovedRowKeepsItsDashes)
{
    VocalRig rig(87);
    VocalEffectWindow& w = *rig.ve;
    w.ChooseRow(rig.effectRow("Plate"));
    rig.c->Effect.SetValue(15, 1);
    w.ChooseRow(rig.effectRow("EQ Tel"));
    EXPECT_TRUE(w.valueLabel(15)->isVisibleTo(&w));
    EXPECT_EQ(w.valueLabel(15)->text(), QStringLiteral("-----"));
    EXPECT_EQ(w.valueLabel(1)->text(), QStringLiteral("-12dB"));
}

// The keys on the window's handlers: Up and Down over the used rows with
// slot 10 passed over, then the switch and the level; Left and Right one
// step; Ctrl+Up at the first type nothing; Esc closes; the rest to the
// program's keyboard; the wheel only with a song.
TEST(GenosVocalEffectWindow, KeysAndWheel)
{
    VocalRig rig(87);
    VocalEffectWindow& w = *rig.ve;
    VocalEffectController& c = w.controller();
    w.show();
    w.ChooseRow(rig.effectRow("Overdriven"));
    w.NameLabelPressed(5);
    const int down[] = {17, 18, 18};
    for (int expect : down) {
        gvewKey(&w, Qt::Key_Down);
        EXPECT_EQ(c.ActiveParameter, expect);
    }
    w.ChooseRow(rig.effectRow("Romantic Reverb"));
    w.NameLabelPressed(12);
    gvewKey(&w, Qt::Key_Up);
    EXPECT_EQ(c.ActiveParameter, 11);
    gvewKey(&w, Qt::Key_Up);
    EXPECT_EQ(c.ActiveParameter, 5);
    const int v = c.control(5).Value;
    rig.out->Sent.clear();
    gvewKey(&w, Qt::Key_Left);
    EXPECT_EQ(c.control(5).Value, v - 1);
    ASSERT_EQ(rig.out->Sent.size(), 1u);
    gvewKey(&w, Qt::Key_Right);
    EXPECT_EQ(c.control(5).Value, v);
    EXPECT_EQ(rig.rec().VocalEffect.Parameter[4]->DLength, 0);   // back at the default
    // Ctrl+Up at the first type: nothing.
    rig.out->Sent.clear();
    gvewKey(&w, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(c.VocalEffectIndex(), 0);
    EXPECT_TRUE(rig.out->Sent.empty());
    gvewKey(&w, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(c.VocalEffectIndex(), 1);
    EXPECT_EQ(c.ActiveParameter, 1);
    // The wheel without a song does nothing; with one, away from the user lowers.
    rig.loaded = false;
    const int p1 = c.control(1).Value;
    w.SliderWheel(1, 120);
    EXPECT_EQ(c.control(1).Value, p1);
    rig.loaded = true;
    w.SliderWheel(1, 120);
    EXPECT_EQ(c.control(1).Value, p1 - 1);
    // Other keys go on; Esc closes and is kept.
    rig.passed.clear();
    gvewKey(&w, Qt::Key_Return);
    gvewKey(&w, Qt::Key_A);
    EXPECT_EQ(rig.passed, (QList<int>{Qt::Key_Return, Qt::Key_A}));
    gvewKey(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rig.passed.size(), 2);
}

// In the program: the Genos vocal effect window is made with the vocal
// harmony window; the panel's vocal effect button and both vocal effect
// fields of the harmony window show and hide it.
TEST(GenosVocalEffectWindow, ShownFromThePanelAndTheHarmonyWindow)
{
    QTemporaryDir dir;
    QByteArray t1 = testutil::sysex(0, testutil::hexText("43104C0400000C21F7")) +
                    testutil::sysex(0, testutil::hexText("43104C0400604C10F7")) +
                    testutil::sysex(0, testutil::hexText("43104C04007601F7")) + testutil::ev(0, {0x90, 60, 100}) +
                    testutil::ev(1920 * 4, {0x80, 60, 0}) + testutil::eot(0);
    const QString song = effecttest::writeOneTrackSong(dir, t1, QStringLiteral("genos_ve.mid"));
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    p.ctx->settings.YamahaVocalHarmony = true;
    p.form->Prompts.AskSaveDiscardCancel = [](const QString&) { return 1; };
    ASSERT_TRUE(p.form->OpenChosenFile(song));
    const EffectModelDesc* m = EffectModel(87);
    ASSERT_NE(m, nullptr);
    auto* vh = dynamic_cast<VocalHarmonyWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::VocalHarmony));
    auto* ve = dynamic_cast<VocalEffectWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::VocalEffect));
    ASSERT_TRUE(vh && ve);
    EXPECT_EQ(ve->typeLabel()->text(), QStringLiteral("EQ Hi-Fi"));
    EXPECT_TRUE(p.ctx->SongChanged);   // the editors took the song as a user would
    auto* button = p.form->findChild<TStripButton*>(QStringLiteral("Btn_GenosVocalEffect"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->State(), QStringLiteral("Button on"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("EQ Hi-Fi"));
    p.form->Effects->Btn_GenosMouseDown(GenosButton::VocalEffect, 0, false);
    EXPECT_TRUE(ve->isVisible());
    p.form->Effects->Btn_GenosMouseDown(GenosButton::VocalEffect, 0, false);
    EXPECT_FALSE(ve->isVisible());
    ve->controller().ActiveParameter = 5;
    QWidget* panel = vh->findChild<QWidget*>(QStringLiteral("Panel_VocalEffect"));
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_TRUE(ve->isVisible());
    EXPECT_EQ(ve->controller().ActiveParameter, 1);
    vh->ChooseType(vh->controller().view()->GetFxIndex(13, 0));   // a synth vocoder type
    QWidget* svPanel = vh->findChild<QWidget*>(QStringLiteral("Panel_SVVocalEffect"));
    ASSERT_NE(svPanel, nullptr);
    QTest::mouseClick(svPanel, Qt::LeftButton);
    EXPECT_FALSE(ve->isVisible());
}

// Pictures: "Tempo Auto Pan", the menu's "No Effect" and the slot dialog.
TEST(GenosVocalEffectWindow, Pictures)
{
    for (const bool german : {true, false}) {
        const QString lang = german ? QStringLiteral("de") : QStringLiteral("en");
        VocalRig rig(87, german);
        VocalEffectWindow& w = *rig.ve;
        auto save = [&](QWidget& x, const QString& name) {
            x.show();
            QApplication::processEvents();
            effecttest::checkLabelsFit(x, [](const QLabel* l) { return bool(l->alignment() & Qt::AlignRight); });
            EXPECT_TRUE(x.grab().save(testutil::artifactsDir() + QStringLiteral("/%1_%2.png").arg(name, lang)));
        };
        w.ChooseRow(rig.effectRow("Tempo Auto Pan"));
        save(w, QStringLiteral("genos_vocal_effect_tempo_auto_pan"));
        w.ChooseNoEffect();
        save(w, QStringLiteral("genos_vocal_effect_no_effect"));
        rig.vh->ChooseType(rig.harmonyRow("Standard Duet"));
        VocalSlotDialog slot(rig.c->Harmony, rig.store, german, {});
        slot.nameEdit()->setText(QStringLiteral("Duet"));
        slot.slotBox()->setCurrentIndex(6);
        EXPECT_EQ(slot.slotBox()->count(), 33);
        EXPECT_EQ(slot.windowTitle(), german ? QStringLiteral("Vocal Harmony User-Data speichern")
                                              : QStringLiteral(" save Vocal Harmony User settings"));
        save(slot, QStringLiteral("genos_vocal_slot_dialog"));
    }
}
