// Where the effect editors open: with no stored place they are centred on the
// main window, both ways, at their first opening and with the size the
// song's types gave them after they were made; a stored place is used as it
// is; a type chosen later changes the size and keeps the place.
#include "controls/ui/FormPlaceWindow.h"
#include "effects/ui/BlockEditorTestUtil.h"
#include "effects/ui/EffectProgramTestUtil.h"
#include "sounds/SoundsTestUtil.h"
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <set>

using namespace vlx;

namespace {

// The model's effect windows the set-up made, with their slots.
std::vector<std::pair<EffectWindowSlot, QWidget*>> centringWindows(AppContext& ctx, const EffectModelDesc& m)
{
    std::vector<std::pair<EffectWindowSlot, QWidget*>> out;
    for (const EffectWindowSlot& s : m.Windows)
        if (auto* w = dynamic_cast<QWidget*>(ctx.effectWindows->Find(m.Id, s.Kind, s.Dsp))) out.emplace_back(s, w);
    return out;
}

// Until the window system has framed the shown window where the program
// placed it (at once offscreen).
void centringSettle(QWidget& w)
{
    QApplication::processEvents();
    if (!windowtest::onXDisplay()) return;
    // Framed around its whole own area: while the window manager takes the
    // window in, its frame can for a moment be of another size.
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] {
            const QRect f = w.frameGeometry();
            return WindowFramed(w) && StoredFrameCorner(w) == f.topLeft() && f.contains(w.geometry()) &&
                   f.size() != w.size();
        },
        30000));
    QApplication::processEvents();
}

// How far the window's centre lies from the main window's, each way.
QPoint offCentre(const QWidget& w, const QWidget& main)
{
    const QPoint d = w.frameGeometry().center() - main.frameGeometry().center();
    return QPoint(std::abs(d.x()), std::abs(d.y()));
}

}  // namespace

// Every effect editor of the models, none with a stored place: made when the
// song opens, sized by the song's types, and opened by the user after the
// main window was moved. Each opens with its centre on the main window's;
// the windows come in several heights, so the vertical centring cannot
// hold by chance.
TEST(EffectWindowCentring, FirstOpeningCentresEveryEditorBothWays)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    struct Model {
        int code;
        const char* instrument;
    } const models[] = {{41, "Yamaha PSR-S900"}, {74, "Yamaha Tyros 5"}, {87, "Yamaha Genos"},
                        {69, "Yamaha Motif XF"}, {64, "Korg Pa3X Musikant"}};
    std::set<int> heights;
    std::set<EffectWindowKind> kinds;
    int shift = 0;
    for (const Model& model : models) {
        SCOPED_TRACE(model.code);
        const EffectModelDesc* m = EffectModel(model.code);
        ASSERT_NE(m, nullptr);
        effecttest::useModelWithEveryEffectWindow(p, model.code, model.instrument);
        p.form->Prompts.AskSaveDiscardCancel = [](const QString&) { return 1; };
        ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
        const auto windows = centringWindows(*p.ctx, *m);
        EXPECT_FALSE(windows.empty());
        // The main window moves between the song's opening and the editors' first opening.
        shift += 20;
        p.form->move(40 + shift, 30 + shift);
        centringSettle(*p.form);
        for (const auto& [slot, w] : windows) {
            SCOPED_TRACE(w->objectName().toStdString());
            auto* ew = dynamic_cast<IEffectWindow*>(w);
            ew->SetShown(true);
            centringSettle(*w);
            const QPoint off = offCentre(*w, *p.form);
            EXPECT_LE(off.x(), 2);
            EXPECT_LE(off.y(), 2) << "height " << w->height() << ", top " << w->frameGeometry().top() << ", main "
                                  << p.form->frameGeometry().top() << "+" << p.form->frameGeometry().height();
            heights.insert(w->height());
            kinds.insert(slot.Kind);
            ew->SetShown(false);
        }
    }
    EXPECT_GE(heights.size(), 4u);
    for (const EffectWindowKind k : {EffectWindowKind::Chorus, EffectWindowKind::Reverb, EffectWindowKind::Variation,
                                     EffectWindowKind::Insertion, EffectWindowKind::MasterEQ, EffectWindowKind::MultiPart,
                                     EffectWindowKind::VocalHarmony, EffectWindowKind::VocalEffect,
                                     EffectWindowKind::MasterEffect, EffectWindowKind::KorgPartEQ})
        EXPECT_TRUE(kinds.count(k)) << int(k);
}

// Centred once: a type chosen afterwards, taller or shorter, changes the
// window's height and keeps its place; hidden and shown again, it opens
// where it was, also after the main window moved.
TEST(EffectWindowCentring, ALaterTypeResizesWithoutMoving)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    effecttest::useModelWithEveryEffectWindow(p, 41, "Yamaha PSR-S900");
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    const EffectModelDesc* m = EffectModel(41);
    for (const EffectWindowKind kind : {EffectWindowKind::Chorus, EffectWindowKind::Reverb}) {
        auto* w = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, kind));
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        w->SetShown(true);
        centringSettle(*w);
        const QPoint at = w->pos();
        std::set<int> heights{w->height()};
        // Taller, shorter and back to the song's own height.
        const char* const types[2][3] = {{"Symphonic 1", "Karaoke 1", "Flanger 1"}, {"White Room", "Karaoke 1", "Plate 1"}};
        for (const char* type : types[kind == EffectWindowKind::Chorus ? 0 : 1]) {
            w->ChooseRow(edtest::rowNamed(w->controller(), type));
            QApplication::processEvents();
            EXPECT_EQ(w->pos(), at) << type;
            heights.insert(w->height());
        }
        EXPECT_EQ(heights.size(), 3u);
        p.form->move(p.form->pos() + QPoint(30, 20));
        w->SetShown(false);
        w->SetShown(true);
        centringSettle(*w);
        EXPECT_EQ(w->pos(), at);
        w->SetShown(false);
    }
}

// A place is stored unless a coordinate is below -9998: -9998 is a real
// place, used as it is (the screen fit pulls the shown window onto the
// screen from there); -9999 in either coordinate centres the window.
TEST(EffectWindowCentring, StoredPlaceUsedAsStored)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    effecttest::useModelWithEveryEffectWindow(p, 41, "Yamaha PSR-S900");
    const QString subkey = QStringLiteral("Yamaha PSR-S900");
    struct Case {
        EffectWindowKind kind;
        int dsp;
        const char* stem;
        int left, top;
        bool centred;
    } const cases[] = {
        {EffectWindowKind::Chorus, 0, "ChorusForm", -9998, -9998, false},
        {EffectWindowKind::Reverb, 0, "ReverbForm", -9999, 40, true},
        {EffectWindowKind::Variation, 0, "Dsp1Form", 200, -9999, true},
        {EffectWindowKind::Insertion, 2, "Dsp2Form", 123, 77, false},
        {EffectWindowKind::Insertion, 3, "Dsp3Form", -9998, 300, false},
    };
    for (const Case& k : cases) {
        FormPlace& place = p.ctx->settings.formPlace(QLatin1String(k.stem), subkey);
        place.Left = k.left;
        place.Top = k.top;
    }
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    const EffectModelDesc* m = EffectModel(41);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stem);
        auto* w = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, k.kind, k.dsp));
        ASSERT_NE(w, nullptr);
        if (!k.centred) EXPECT_EQ(w->pos(), QPoint(k.left, k.top));
        w->SetShown(true);
        centringSettle(*w);
        const QPoint off = offCentre(*w, *p.form);
        if (k.centred) {
            EXPECT_LE(off.x(), 2);
            EXPECT_LE(off.y(), 2);
        } else {
            EXPECT_GT(off.x() + off.y(), 100);
            // On the screen, as near the stored place as the screen allows.
            const QRect screen = w->screen()->availableGeometry();
            EXPECT_EQ(w->pos(), QPoint(std::max(k.left, screen.left()), std::max(k.top, screen.top())));
        }
        w->SetShown(false);
    }
}

// The same on an X display under a window manager, whose frames make a
// window's own area and its frame differ: the frame is centred.
TEST(EffectWindowCentringUnderAWindowManager, FirstOpeningCentresEveryEditorBothWays)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "runs the offscreen case on its own display";
    windowtest::runUnderWindowManager(QStringLiteral("EffectWindowCentring.FirstOpeningCentresEveryEditorBothWays"), 1,
                                      QStringLiteral("1600x1000"));
}
