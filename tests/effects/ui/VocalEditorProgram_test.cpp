// The vocal editors in the program: made by the set-up when a song is opened
// for a model with vocal harmony editing on, set by the song's vocal sync
// (the song's type on screen, nothing marked changed), shown and hidden by
// the PSR-S970 panel's vocal harmony button; their edits show on the panel's
// vocal buttons.
#include "app/ui/EffectPanel.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "effects/ui/VocalEffectWindow.h"
#include "effects/ui/VocalHarmonyWindow.h"
#include "mixer/EffectButtons.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace vlx;

namespace {

// A one-track song carrying these vocal messages at its start.
QString vpSong(const QTemporaryDir& dir, std::initializer_list<const char*> messages)
{
    QByteArray t1;
    for (const char* m : messages) t1 += testutil::sysex(0, testutil::hexText(m));
    t1 += testutil::ev(0, {0x90, 60, 100}) + testutil::ev(1920 * 4, {0x80, 60, 0}) + testutil::eot(0);
    const QString song = dir.filePath("vocal.mid");
    QFile f(song);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testutil::header(0, 1, 480) + testutil::chunk(t1));
    return song;
}

// The song opened in the program for the model with sound-set code `code`,
// effect and vocal harmony editing on; the model's two vocal windows.
std::pair<VocalHarmonyWindow*, VocalEffectWindow*> vpOpen(windowtest::Program& p, int code, const QString& song)
{
    p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    p.ctx->settings.YamahaVocalHarmony = true;
    p.form->Prompts.AskSaveDiscardCancel = [](const QString&) { return 1; };
    EXPECT_TRUE(p.form->OpenChosenFile(song));
    const EffectModelDesc* m = EffectModel(code);
    EXPECT_NE(m, nullptr);
    if (!m) return {nullptr, nullptr};
    return {dynamic_cast<VocalHarmonyWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::VocalHarmony)),
            dynamic_cast<VocalEffectWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::VocalEffect))};
}

}  // namespace

TEST(VocalEditorProgram, TheSongsVocalTypeShowsInTheWindows)
{
    QTemporaryDir dir;
    // "Studio Vocals" (0C 21) with its switch on, at the song's start.
    const QString song = vpSong(dir, {"43104C0400000C21F7", "43104C04000C40F7"});
    windowtest::Program p("en");
    for (const int code : {80, 97}) {
        SCOPED_TRACE(code);
        const auto [vh, ve] = vpOpen(p, code, song);
        ASSERT_NE(vh, nullptr);
        ASSERT_NE(ve, nullptr);
        EXPECT_EQ(vh->typeLabel()->text(), QStringLiteral("Studio Vocals"));
        EXPECT_TRUE(vh->controller().switchOn());
        EXPECT_EQ(vh->view(), VocalHarmonyWindow::View::Setup);
        // The editors took the song as a user would.
        EXPECT_TRUE(p.ctx->SongChanged);
        // The PSR-S970 panel's vocal harmony button shows the window and hides it again.
        if (code != 80) continue;
        // Pictures of what the song's open leaves on screen, with the label checks.
        auto picture = [](QWidget& w, const QString& name) {
            w.show();
            QApplication::processEvents();
            effecttest::checkLabelsFit(w, [](const QLabel* l) { return bool(l->alignment() & Qt::AlignRight); });
            EXPECT_TRUE(w.grab().save(windowtest::artifact(name)));
            w.hide();
        };
        picture(*vh, QStringLiteral("vocal_program_psrs970_setup_en"));
        vh->ChooseView(VocalHarmonyWindow::View::Overview);
        picture(*vh, QStringLiteral("vocal_program_psrs970_overview_en"));
        picture(*ve, QStringLiteral("vocal_program_psrs970_effect_en"));
        vh->ChooseView(VocalHarmonyWindow::View::Setup);
        EXPECT_FALSE(vh->isVisible());
        p.form->Effects->Btn_YamahaVocalClick(false);
        EXPECT_TRUE(vh->isVisible());
        p.form->Effects->Btn_YamahaVocalClick(false);
        EXPECT_FALSE(vh->isVisible());
    }
}

// The panel's vocal buttons follow the editors on every vocal model: lit
// while the block is switched on, the type's name as their hint, whether the
// change comes from the type menu, the switch or "No Effect"; a click on a
// button shows or hides its window and leaves the button as the switch has
// it. The PSR-SX900 has its buttons on the Genos panel, the others on the
// Yamaha panel.
TEST(VocalEditorProgram, PanelButtonsFollowTheEditors)
{
    QTemporaryDir dir;
    // "Studio Vocals" switched on, no vocal effect type.
    const QString song = vpSong(dir, {"43104C0400000C21F7", "43104C04000C40F7"});
    windowtest::Program p("en");
    const std::pair<int, const char*> models[] = {{80, "Btn_Yamaha"}, {97, "Btn_Genos"}, {62, "Btn_Yamaha"}, {74, "Btn_Yamaha"}};
    for (const auto& [code, prefix] : models) {
        SCOPED_TRACE(code);
        const auto [vh, ve] = vpOpen(p, code, song);
        ASSERT_TRUE(vh && ve);
        auto* hb = p.form->findChild<TStripButton*>(QLatin1String(prefix) + QStringLiteral("VocalHarmony"));
        auto* eb = p.form->findChild<TStripButton*>(QLatin1String(prefix) + QStringLiteral("VocalEffect"));
        ASSERT_TRUE(hb && eb);
        auto state = [](TStripButton* b) { return std::make_pair(b->State(), b->toolTip()); };
        using S = std::pair<QString, QString>;
        const QString on = QStringLiteral("Button on"), off = QStringLiteral("Button off");
        EXPECT_EQ(state(hb), S(on, "Studio Vocals"));
        EXPECT_EQ(state(eb), S(on, "Tempo Delay"));

        vh->controller().SetValue(VocalHarmonyController::kSwitch, VocalHarmonyController::kSwitchOff);
        EXPECT_EQ(state(hb), S(off, "Studio Vocals"));
        vh->ChooseType(vh->controller().view()->GetFxIndex(12, 37));   // "Heavy Voice": on, its companion vocal effect on
        EXPECT_EQ(state(hb), S(on, "Heavy Voice"));
        EXPECT_EQ(state(eb), S(on, ve->controller().rowName()));
        EXPECT_NE(ve->controller().rowName(), QStringLiteral("Tempo Delay"));
        ve->controller().SetValue(VocalEffectController::kSwitch, 0);
        EXPECT_EQ(eb->State(), off);
        ve->controller().SetValue(VocalEffectController::kSwitch, 1);
        EXPECT_EQ(eb->State(), on);
        ve->ChooseNoEffect();
        EXPECT_EQ(state(eb), S(off, "No Effect"));

        // A click shows the window and hides it again; the buttons keep their state.
        for (const bool shown : {true, false}) {
            if (code == 97) p.form->Effects->Btn_GenosMouseDown(GenosButton::VocalHarmony, 0, false);
            else p.form->Effects->Btn_YamahaVocalClick(false);
            EXPECT_EQ(vh->isVisible(), shown);
            EXPECT_EQ(state(hb), S(on, "Heavy Voice"));
            if (code == 97) p.form->Effects->Btn_GenosMouseDown(GenosButton::VocalEffect, 0, false);
            else p.form->Effects->Btn_YamahaVocalClick(true);
            EXPECT_EQ(ve->isVisible(), shown);
            EXPECT_EQ(state(eb), S(off, "No Effect"));
        }
    }
}

// A PSR-SX900 song whose chordal type is "ScaleDiatonic" (parameter 17 =
// 39) on "Standard Trio": the overview shows the key root and key type the
// song set, not the session table of the type's own chordal type.
TEST(VocalEditorProgram, TheSongsChordalTypeShowsItsRows)
{
    QTemporaryDir dir;
    const QString song = vpSong(dir, {"43104C0400000C01F7", "43104C04002627F7", "43104C04002002F7"});
    windowtest::Program p("en");
    VocalHarmonyWindow* vh = vpOpen(p, 97, song).first;
    ASSERT_NE(vh, nullptr);
    vh->ChooseView(VocalHarmonyWindow::View::Overview);
    QWidget* page = vh->pageWidget(VocalHarmonyWindow::kHarmonyOverview);
    auto shown = [&](int control) {
        return vh->slider(vh->rowOf(VocalHarmonyWindow::kHarmonyOverview, control))->isVisibleTo(page);
    };
    EXPECT_EQ(vh->selectorText(QStringLiteral("ChordalType"))->text(), QStringLiteral("ScaleDiatonic"));
    EXPECT_FALSE(shown(9));
    EXPECT_TRUE(shown(11));
    EXPECT_TRUE(shown(12));
    EXPECT_EQ(vh->valueLabel(vh->rowOf(VocalHarmonyWindow::kHarmonyOverview, 11))->text(), QStringLiteral("D"));
    // The Overview tab gives the overview its designed height, key rows or not.
    EXPECT_EQ(vh->height(), 362);
    EXPECT_TRUE(p.ctx->SongChanged);   // the editors took the song as a user would
}

