// The effect windows' title bars: the caption label carries a window's
// title, and the title bar of a window without a title of its own stays
// empty on an X display too, where the toolkit would put the program's name
// into it. Read as a window manager reads it: the window's X properties.
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"

#include "effects/ui/EffectProgramTestUtil.h"
#include "effects/ui/EffectWindowSetup.h"
#include "sounds/SoundsTestUtil.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <map>

using namespace vlx;

namespace {

// The text of the window's title property `name` as xprop prints it; empty
// for an empty or missing property.
QString titleProperty(QWidget& w, const char* name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"),
                                          QString::number(quint64(w.winId())), QLatin1String(name)});
    EXPECT_TRUE(xprop.waitForFinished(30000));
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(out.startsWith(QLatin1String(name))) << out.toStdString();
    const qsizetype first = out.indexOf(u'"'), last = out.lastIndexOf(u'"');
    return first >= 0 && last > first ? out.mid(first + 1, last - first - 1) : QString();
}

// The title the window has and, on an X display, the title it gives the
// window manager under both names; `shot`: a picture of the window with
// the frame the window manager drew.
void expectTitle(QWidget& w, const QString& title, const QString& shot = {})
{
    SCOPED_TRACE(w.objectName().toStdString());
    EXPECT_EQ(w.windowTitle(), title);
    if (!windowtest::onXDisplay()) return;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(titleProperty(w, "_NET_WM_NAME"), title);
    EXPECT_EQ(titleProperty(w, "WM_NAME"), title);
    if (!shot.isEmpty()) {
        // Until the frame stands around the window and the window manager
        // has painted its title bar: the bare X root under it is black and
        // white only.
        EXPECT_TRUE(QTest::qWaitFor([&w] { return w.frameGeometry().size() != w.size(); }, 30000));
        QImage picture;
        const auto titleBarPainted = [&w, &picture] {
            const QRect f = w.frameGeometry();
            picture = w.screen()->grabWindow(0, f.x(), f.y(), f.width(), f.height()).toImage();
            const int barHeight = w.geometry().top() - f.top();
            for (int y = 0; y < barHeight && y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
                    if (c != 0 && c != 0xFFFFFF) return true;
                }
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(titleBarPainted, 30000));
        EXPECT_TRUE(picture.save(windowtest::artifact(shot)));
    }
}

}  // namespace

// One window of each kind the models make (a Yamaha arranger's block,
// master EQ, part EQ and vocal windows, the Motif's, the Korg and Integra-7
// part EQ) and the Sound Canvas insertion editor, shown: no title but the
// Integra-7's " Multi Part" and the Sound Canvas editor's name.
TEST(EffectWindowTitles, EmptyTitleBarsStayEmpty)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    // The program's name, as the program gives it (the toolkit's fallback title).
    const struct AppName {
        QString before = QApplication::applicationName();
        AppName() { QApplication::setApplicationName(QStringLiteral("Velmora XI")); }
        ~AppName() { QApplication::setApplicationName(before); }
    } appName;
    const struct Model {
        int code;
        const char* instrument;
        const char* title;
    } models[] = {{97, "Yamaha PSR-SX900", ""}, {69, "Yamaha Motif XF", ""}, {64, "Korg Pa3X Musikant", ""},
                  {71, "Roland Integra-7", " Multi Part"}};
    std::map<EffectWindowKind, int> kinds;
    for (const Model& model : models) {
        SCOPED_TRACE(model.code);
        const EffectModelDesc* m = EffectModel(model.code);
        ASSERT_NE(m, nullptr);
        effecttest::useModelWithEveryEffectWindow(p, model.code, model.instrument);
        ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
        std::map<EffectWindowKind, bool> seen;
        for (const EffectWindowSlot& s : m->Windows) {
            if (seen[s.Kind]) continue;
            IEffectWindow* ew = p.ctx->effectWindows->Find(m->Id, s.Kind, s.Dsp);
            auto* w = dynamic_cast<QWidget*>(ew);
            if (!w) continue;
            seen[s.Kind] = true;
            ++kinds[s.Kind];
            ew->SetShown(true);
            // A picture of the first window of a model.
            expectTitle(*w, QLatin1String(model.title),
                        seen.size() == 1 ? QStringLiteral("title_bar_%1").arg(model.code) : QString());
            ew->SetShown(false);
        }
    }
    for (const EffectWindowKind k : {EffectWindowKind::Chorus, EffectWindowKind::Reverb, EffectWindowKind::Variation,
                                     EffectWindowKind::Insertion, EffectWindowKind::MasterEQ, EffectWindowKind::MultiPart,
                                     EffectWindowKind::VocalHarmony, EffectWindowKind::VocalEffect,
                                     EffectWindowKind::MasterEffect, EffectWindowKind::KorgPartEQ,
                                     EffectWindowKind::Integra7PartEQ})
        EXPECT_TRUE(kinds.count(k)) << int(k);

    // The Sound Canvas insertion editor of the Edit menu names itself.
    p.ctx->MidiRouting[0].InstrumValue = 1;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Roland SC-88Pro");
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    p.form->ShowScInsertion();
    QWidget* sc = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SCInsertsForm")) sc = w;
    ASSERT_NE(sc, nullptr);
    ASSERT_TRUE(sc->isVisible());
    expectTitle(*sc, QStringLiteral("Roland Sound Canvas - Insert Fx"), QStringLiteral("title_bar_sc"));
}

// The same on an X display under a window manager.
TEST(EffectWindowTitlesUnderAWindowManager, EmptyTitleBarsStayEmpty)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "runs the offscreen case on its own display";
    windowtest::runUnderWindowManager(QStringLiteral("EffectWindowTitles.EmptyTitleBarsStayEmpty"), 1,
                                      QStringLiteral("1600x1000"));
}
