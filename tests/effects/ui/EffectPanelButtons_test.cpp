// The effect panel's buttons clicked with the mouse: a button shows or hides
// its block's editor and stays lit only by what the song sets in the block;
// the PSR-S970 panel offers its vocal harmony and vocal effect buttons; the
// Genos panel shows a block button for each of the model's blocks.
#include "support/WindowTestUtil.h"

#include "app/ui/EffectPanel.h"
#include "effects/BlockEditorRules.h"
#include "effects/ui/BlockEditorWindow.h"
#include "effects/ui/EffectWindowSetup.h"
#include "mixer/ui/MixerWidgets.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <tuple>

using namespace vlx;

namespace {

QString songWith(const QTemporaryDir& dir, const std::vector<QByteArray>& messages)
{
    const QString in = dir.filePath("fx.mid");
    const QByteArray corpus =
        testutil::readFileBytes(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid"));
    EXPECT_FALSE(corpus.isEmpty());
    EXPECT_TRUE(testutil::writeFileBytes(in, testutil::withSysexMessages(corpus, {{0, messages}}, {})));
    return in;
}

TStripButton* button(windowtest::Program& p, const char* name)
{
    auto* b = p.form->findChild<TStripButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

}  // namespace

// An untouched block's button stays off while its editor is shown; a block
// the song sets stays lit while its editor is hidden again.
TEST(EffectPanelButtons, LitByTheBlockNotByItsWindow)
{
    QTemporaryDir dir;
    const QString in = songWith(dir, {testutil::hexText("43104C0201204108F7")});  // chorus "Chorus 8"
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 54;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 3");
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    TStripButton* r = button(p, "Btn_YamahaReverb");
    TStripButton* c = button(p, "Btn_YamahaChorus");
    ASSERT_TRUE(r && c);
    IEffectWindow* reverb = p.ctx->effectWindows->Find(EffectModelId::Tyros3, EffectWindowKind::Reverb);
    IEffectWindow* chorus = p.ctx->effectWindows->Find(EffectModelId::Tyros3, EffectWindowKind::Chorus);
    ASSERT_TRUE(reverb && chorus);
    EXPECT_EQ(r->State(), "Button off");
    EXPECT_EQ(c->State(), "Button on");

    const struct {
        TStripButton* button;
        IEffectWindow* window;
        const char* lit;
    } cases[] = {{r, reverb, "Button off"}, {c, chorus, "Button on"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button->objectName().toStdString());
        for (const bool shown : {true, false}) {
            QTest::mouseClick(k.button, Qt::LeftButton);
            EXPECT_EQ(k.window->IsShown(), shown);
            EXPECT_EQ(k.button->State(), QLatin1String(k.lit));
        }
    }
    EXPECT_FALSE(p.ctx->SongChanged);
}

// The PSR-S970 panel: the master EQ button where block 6 would be, VH and VE
// in the next column; blocks 5 to 7, which the model lacks, have no button.
// With "Vocal Harmony" on, VH and VE show and hide their windows; with it off
// the message says what to switch on.
TEST(EffectPanelButtons, Psrs970VocalButtonsOpenTheVocalWindows)
{
    QTemporaryDir dir;
    const QString in = songWith(dir, {testutil::hexText("43104C0400000C21F7")});  // vocal harmony "Studio Vocals"
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 80;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha PSR-S970");
    p.ctx->settings.YamahaVocalHarmony = true;
    p.ctx->settings.YamahaMasterEQ = true;
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    ASSERT_NE(p.form->Effects, nullptr);
    QWidget* panel = p.form->Effects->Panel_YamahaDSPs;
    ASSERT_TRUE(panel->isVisible());
    TStripButton* vh = button(p, "Btn_YamahaVocalHarmony");
    TStripButton* ve = button(p, "Btn_YamahaVocalEffect");
    TStripButton* eq = button(p, "Btn_YamahaMasterEQ");
    ASSERT_TRUE(vh && ve && eq);
    for (TStripButton* b : {vh, ve, eq}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(panel->rect().contains(b->geometry()));
    }
    for (const char* lacking : {"Btn_YamahaDSP5", "Btn_YamahaDSP6", "Btn_YamahaDSP7"})
        EXPECT_FALSE(button(p, lacking)->isVisible()) << lacking;
    // No two shown buttons on one place.
    std::vector<TStripButton*> shown;
    for (TStripButton* b : p.form->Effects->YamahaButtons)
        if (b->isVisible()) shown.push_back(b);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " / " << shown[j]->objectName().toStdString();
    EXPECT_EQ(eq->geometry().topLeft(), button(p, "Btn_YamahaDSP4")->geometry().topLeft() + QPoint(30, 0));
    EXPECT_EQ(vh->x(), eq->x() + 30);
    EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("psrs970_panel_vh_ve"))));

    IEffectWindow* harmony = p.ctx->effectWindows->Find(EffectModelId::PSRS970, EffectWindowKind::VocalHarmony);
    IEffectWindow* effect = p.ctx->effectWindows->Find(EffectModelId::PSRS970, EffectWindowKind::VocalEffect);
    ASSERT_TRUE(harmony && effect);
    for (const auto& [b, w] : {std::pair{vh, harmony}, std::pair{ve, effect}})
        for (const bool open : {true, false}) {
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(w->IsShown(), open) << b->objectName().toStdString();
        }
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();

    // Opened with "Vocal Harmony" off: the message, no window.
    p.ctx->settings.YamahaVocalHarmony = false;
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    QTest::mouseClick(vh, Qt::LeftButton);
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_EQ(p.messages.last(), "Please enabled \"Vocal Harmony\", to gain access to the Vocal Harmony.");
    QTest::mouseClick(ve, Qt::LeftButton);
    EXPECT_EQ(p.messages.last(), "Please enabled \"Vocal Harmony\", to gain access to the Vocal Effect.");
    EXPECT_FALSE(harmony->IsShown());
}

// The Motif XF panel: one row of four buttons (reverb, chorus, master EQ,
// master effect) wholly inside the panel; the reverb and chorus buttons show
// and hide the Motif editors. Without automatic System Exclusive insertion
// the panel stays away.
TEST(EffectPanelButtons, MotifXfPanelOpensChorusAndReverb)
{
    QTemporaryDir dir;
    const QString in = songWith(dir, {});
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 69;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Motif XF");
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.MotifDSPsEnabled = true;
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    ASSERT_NE(p.form->Effects, nullptr);
    QWidget* panel = p.form->Effects->Panel_YamahaDSPs;
    ASSERT_TRUE(panel->isVisible());

    // Reverb, chorus, master EQ, master effect ("R", "C", "Eq", "Fx" in the artifact).
    const struct {
        const char* name;
    } row[] = {{"Btn_YamahaReverb"}, {"Btn_YamahaDSP1"}, {"Btn_YamahaDSP3"}, {"Btn_YamahaDSP5"}};
    int lastX = -1;
    for (const auto& k : row) {
        SCOPED_TRACE(k.name);
        TStripButton* b = button(p, k.name);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(panel->rect().contains(b->geometry()));
        EXPECT_GT(b->x(), lastX);
        lastX = b->x();
    }
    for (TStripButton* b : p.form->Effects->YamahaButtons) {
        const bool inRow = std::any_of(std::begin(row), std::end(row),
                                       [b](const auto& k) { return b->objectName() == QLatin1String(k.name); });
        EXPECT_EQ(b->isVisible(), inRow) << b->objectName().toStdString();
    }
    EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QStringLiteral("motifxf_panel"))));

    IEffectWindow* reverb = p.ctx->effectWindows->Find(EffectModelId::MotifXF, EffectWindowKind::Reverb);
    IEffectWindow* chorus = p.ctx->effectWindows->Find(EffectModelId::MotifXF, EffectWindowKind::Chorus);
    ASSERT_TRUE(reverb && chorus);
    for (const auto& [name, w] : {std::pair{"Btn_YamahaReverb", reverb}, std::pair{"Btn_YamahaDSP1", chorus}})
        for (const bool open : {true, false}) {
            QTest::mouseClick(button(p, name), Qt::LeftButton);
            EXPECT_EQ(w->IsShown(), open) << name;
        }
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
    QTest::mouseClick(button(p, "Btn_YamahaDSP1"), Qt::LeftButton);
    ASSERT_TRUE(chorus->IsShown());
    auto* chorusWindow = dynamic_cast<QWidget*>(chorus);
    ASSERT_NE(chorusWindow, nullptr);
    EXPECT_TRUE(chorusWindow->isVisible());
    EXPECT_TRUE(chorusWindow->grab().save(windowtest::artifact(QStringLiteral("motifxf_panel_chorus"))));
    QTest::mouseClick(button(p, "Btn_YamahaDSP1"), Qt::LeftButton);

    p.ctx->settings.AutoSysex = false;
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    EXPECT_FALSE(panel->isVisible());
}

// The Tyros 5 chorus and reverb buttons show and hide their editors; the
// editors' menu "No Effect" folds each to its type field, sends 00 00 and
// lights its button. Pictures of both editors folded.
TEST(EffectPanelButtons, Tyros5ChorusAndReverbFoldOnNoEffect)
{
    QTemporaryDir dir;
    const QString in = songWith(dir, {});
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 74;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 5");
    ASSERT_TRUE(p.form->OpenChosenFile(in));
    const struct {
        const char* button;
        EffectWindowKind kind;
        const char* caption;
        const char* artifact;
    } cases[] = {{"Btn_YamahaChorus", EffectWindowKind::Chorus, "Tyros5 - Chorus", "tyros5_chorus_no_effect"},
                 {"Btn_YamahaReverb", EffectWindowKind::Reverb, "Tyros5 - Reverb", "tyros5_reverb_no_effect"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TStripButton* b = button(p, c.button);
        ASSERT_TRUE(b);
        auto* w = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(EffectModelId::Tyros5, c.kind));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(BlockEditorCaption(w->controller()), QString::fromLatin1(c.caption));
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(b->State(), "Button off");
        const int unfolded = w->height();
        QAction* noEffect = nullptr;
        for (QAction* a : w->effectMenu()->actions())
            if (!a->menu() && a->text() == QLatin1String("No effect")) noEffect = a;
        ASSERT_NE(noEffect, nullptr);
        noEffect->trigger();
        QApplication::processEvents();
        EXPECT_EQ(w->height(), 96);
        EXPECT_GT(unfolded, 96);
        EXPECT_EQ(b->State(), "Button on");
        EXPECT_TRUE(w->grab().save(windowtest::artifact(QString::fromLatin1(c.artifact))));
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
}

// The Genos panel for the Genos (sixteen insertion blocks) and the PSR-SX900
// (six): a block button shows exactly for a block the model has, the places
// of the SX900's missing blocks 7 and 8 stay empty while every other button
// keeps its place, and every shown button opens its editor and closes it
// again without a message.
TEST(EffectPanelButtons, GenosPanelShowsAButtonForEveryBlockOfTheModel)
{
    QTemporaryDir dir;
    const QString in = songWith(dir, {});
    const struct Model {
        int code;
        const char* instrument;
        EffectModelId id;
        int blocks;
        int lowerRowY;  // the reverb to vocal effect row
        const char* artifact;
    } models[] = {{87, "Yamaha Genos", EffectModelId::Genos, 16, 120, "genos_panel_87"},
                  {97, "Yamaha PSR-SX900", EffectModelId::PSRSX900, 6, 85, "genos_panel_97"}};
    const struct Other {
        const char* name;
        EffectWindowKind kind;
    } others[] = {{"Btn_GenosReverb", EffectWindowKind::Reverb},
                  {"Btn_GenosChorus", EffectWindowKind::Chorus},
                  {"Btn_GenosVariation", EffectWindowKind::Variation},
                  {"Btn_GenosMasterEQ", EffectWindowKind::MasterEQ},
                  {"Btn_GenosVocalHarmony", EffectWindowKind::VocalHarmony},
                  {"Btn_GenosVocalEffect", EffectWindowKind::VocalEffect}};
    std::map<QString, QRect> genosPlaces;
    for (const Model& model : models) {
        SCOPED_TRACE(model.code);
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(model.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(model.instrument);
        p.ctx->settings.AutoSysex = true;
        p.ctx->settings.YamahaDSPsEnabled = true;
        p.ctx->settings.YamahaMasterEQ = true;
        p.ctx->settings.YamahaVocalHarmony = true;
        ASSERT_TRUE(p.form->OpenChosenFile(in));
        ASSERT_NE(p.form->Effects, nullptr);
        QWidget* panel = p.form->Effects->Panel_GenosDSPs;
        ASSERT_TRUE(panel->isVisible());

        // What each button should open; a block button only for the model's blocks.
        std::vector<std::tuple<TStripButton*, EffectWindowKind, int>> shown;
        for (int n = 1; n <= 16; ++n) {
            TStripButton* b = button(p, QStringLiteral("Btn_GenosDSP%1").arg(n).toLatin1().constData());
            ASSERT_TRUE(b);
            EXPECT_EQ(b->isVisible(), n <= model.blocks) << n;
            if (n <= model.blocks) shown.emplace_back(b, EffectWindowKind::Insertion, n);
        }
        for (const Other& o : others) {
            TStripButton* b = button(p, o.name);
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->isVisible()) << o.name;
            EXPECT_EQ(b->y(), model.lowerRowY) << o.name;
            shown.emplace_back(b, o.kind, 0);
        }
        // Whole inside the panel, none on another's place; the buttons both
        // panels show stand where they stand on the Genos (the lower row
        // moves up with the SX900's shorter panel).
        for (size_t i = 0; i < shown.size(); ++i) {
            TStripButton* b = std::get<0>(shown[i]);
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_TRUE(panel->rect().contains(b->geometry()));
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(b->geometry().intersects(std::get<0>(shown[j])->geometry()))
                    << std::get<0>(shown[j])->objectName().toStdString();
            if (model.code == 87) genosPlaces[b->objectName()] = b->geometry();
            else if (std::get<1>(shown[i]) == EffectWindowKind::Insertion)
                EXPECT_EQ(b->geometry(), genosPlaces[b->objectName()]);
            else EXPECT_EQ(b->x(), genosPlaces[b->objectName()].x());
        }
        EXPECT_EQ(shown.size(), size_t(model.blocks + 6));
        EXPECT_TRUE(p.form->grab().save(windowtest::artifact(QLatin1String(model.artifact))));

        for (const auto& [b, kind, dsp] : shown) {
            SCOPED_TRACE(b->objectName().toStdString());
            IEffectWindow* w = p.ctx->effectWindows->Find(model.id, kind, dsp);
            ASSERT_NE(w, nullptr);
            auto* widget = dynamic_cast<QWidget*>(w);
            ASSERT_NE(widget, nullptr);
            for (const bool open : {true, false}) {
                QTest::mouseClick(b, Qt::LeftButton);
                EXPECT_EQ(w->IsShown(), open);
                EXPECT_EQ(widget->isVisible(), open);
            }
        }
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
    }
}
