// Pictures of the main window for a reviewer, in German and in English:
// stopped, playing, with the loop panel open, and the About box; each kept
// under the build's artifacts/ folder. Besides the pictures, what a user
// sees is checked: no control leaves the window, the window keeps its size,
// and the lit states of the buttons and meters.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/AboutForm.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using namespace apptest;

namespace {

using windowtest::artifact;

struct Program : windowtest::Program {
    using windowtest::Program::Program;
    TTransportControls& t() { return *form->Transport; }
    TMixerPanel& m() { return *form->Mixer; }
};

// Every visible control lies inside its parent: nothing is cut off at an edge.
QStringList controlsOutsideTheirParents(QWidget* top)
{
    QStringList out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || w->isWindow() || !w->parentWidget())
            continue;
        // The controller panel shows as many rows as its height allows.
        if (qobject_cast<QMenu*>(w) || w->parentWidget()->objectName() == "Panel_Controllers")
            continue;
        const QRect inParent(QPoint(0, 0), w->parentWidget()->size());
        if (!inParent.contains(w->geometry()))
            out << w->objectName() + "@" + w->parentWidget()->objectName();
    }
    return out;
}

// A label whose text needs more room than it has.
QStringList clippedLabels(QWidget* top)
{
    QStringList out;
    for (QLabel* l : top->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(top) || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText)
            continue;
        const QSize need = l->fontMetrics().size(0, l->text());
        if (need.width() > l->contentsRect().width() + 1 || need.height() > l->contentsRect().height() + 2)
            out << l->objectName() + " '" + l->text() + "'";
    }
    return out;
}

}  // namespace

class MainWindowLook : public ::testing::TestWithParam<const char*> {};

TEST_P(MainWindowLook, StoppedPlayingLoopPanelAndAbout)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    const QString lang = QLatin1String(GetParam());
    Program p(GetParam());
    TMainForm& f = *p.form;

    // The window fits the screen and keeps its size.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(screen.size(), QSize(1600, 1000));
    EXPECT_TRUE(screen.contains(f.frameGeometry())) << f.frameGeometry().width() << "x" << f.frameGeometry().height();
    const QSize size = f.size();
    f.resize(size + QSize(300, 200));
    EXPECT_EQ(f.size(), size);

    ASSERT_TRUE(f.OpenChosenFile(songs.first()));
    EXPECT_TRUE(controlsOutsideTheirParents(&f).isEmpty()) << controlsOutsideTheirParents(&f).join(", ").toStdString();
    EXPECT_TRUE(clippedLabels(&f).isEmpty()) << clippedLabels(&f).join(", ").toStdString();
    EXPECT_EQ(p.t().PlayButton->property("Bitmap").toString(), "PLAY off");
    EXPECT_TRUE(f.grab().save(artifact("main_stopped_" + lang)));

    // Playing: PLAY is lit and the strips' meters move.
    p.t().PlayButtonClick();
    EXPECT_EQ(p.t().PlayButton->property("Bitmap").toString(), "PLAY on");
    EXPECT_NE(p.t().PlayButton->styleSheet(), p.t().StopButton->styleSheet());
    auto anyMeter = [&] {
        for (TLevelMeter* m : p.m().Vol1Gauge)
            if (m->Value() > 0)
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(anyMeter, 8000));
    (void)QTest::qWaitFor([&] { return f.SongPosition->text() != "1:01"; }, 5000);
    EXPECT_TRUE(f.grab().save(artifact("main_playing_" + lang)));
    p.t().StopButtonClick();
    EXPECT_EQ(p.t().PlayButton->property("Bitmap").toString(), "PLAY off");
    for (TLevelMeter* m : p.m().Vol1Gauge)
        EXPECT_EQ(m->Value(), 0);

    // The loop panel opens under the Loop button, clear of every other control.
    p.t().Btn_LoopClick();
    EXPECT_EQ(p.t().Btn_Loop->property("Bitmap").toString(), "LED orange");
    QWidget* loop = p.t().Panel_Loop;
    ASSERT_TRUE(loop->isVisibleTo(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.t().LoopPanelTimer.isActive(); }, 30000));  // slid open
    const QRect loopRect(loop->mapTo(&f, QPoint(0, 0)), loop->size());
    for (QWidget* w : f.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&f) || w == loop || loop->isAncestorOf(w) || w->isAncestorOf(loop) || w->isWindow())
            continue;
        if (qobject_cast<QMenu*>(w) || w->parentWidget() != loop->parentWidget())
            continue;
        const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
        EXPECT_FALSE(loopRect.intersects(r)) << "the loop panel covers " << w->objectName().toStdString();
    }
    EXPECT_TRUE(clippedLabels(&f).isEmpty()) << clippedLabels(&f).join(", ").toStdString();
    EXPECT_TRUE(f.grab().save(artifact("main_loop_" + lang)));
    p.t().Btn_ActivateLoopClick();
    EXPECT_EQ(p.t().Btn_ActivateLoop->property("Bitmap").toString(), "LED orange");

    // The controller rows are captioned by number and named in their hints;
    // each hint stands whole inside the mixer.
    const std::pair<const char*, const char*> rows[] = {
        {"CtrlPan", "10"}, {"CtrlExpression", "11"}, {"CtrlReverb", "91"}, {"CtrlChorus", "93"},
        {"Ctrl71", "71"},  {"Ctrl72", "72"},         {"Ctrl73", "73"},     {"Ctrl74", "74"},
        {"Ctrl94", "94"},  {"CtrlDelayTimeSx", "Tm"}, {"CtrlDelayFeedback", "Fb"}};
    for (const auto& [name, caption] : rows) {
        QLabel* l = f.findChild<QLabel*>(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->text(), caption);
        EXPECT_FALSE(l->toolTip().isEmpty()) << name;
    }
    EXPECT_EQ(f.findChild<QLabel*>("CtrlReverb")->toolTip(), "Reverb");
    for (TCustomTrackBar* tb : {f.Sliders.TB_Panorama, f.Sliders.TB_Reverb, f.Sliders.TB_Chorus,
                                f.Sliders.TB_DelayFeedbackSysex}) {
        f.TBCtrl_HintMouseEnter(tb);
        QTRY_VERIFY_WITH_TIMEOUT(f.CP_ControllerHint->isVisible(), 2000);
        EXPECT_EQ(f.L_ControllerHint->text(), tb->TagString());
        const QRect hint = f.CP_ControllerHint->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), f.Panel_Sliders->size()).contains(hint)) << tb->TagString().toStdString();
        EXPECT_LE(f.L_ControllerHint->fontMetrics().horizontalAdvance(f.L_ControllerHint->text()),
                  f.L_ControllerHint->width());
        EXPECT_LE(f.L_ControllerHint->geometry().right(), hint.width());
        if (tb == f.Sliders.TB_Reverb)
            EXPECT_TRUE(f.grab().save(artifact("main_reverb_hint_" + lang)));
        f.TBCtrl_HintMouseLeave();
    }

    // The About box.
    bool shown = false;
    p.modal = [&](QDialog& d) {
        d.show();
        EXPECT_TRUE(clippedLabels(&d).isEmpty()) << clippedLabels(&d).join(", ").toStdString();
        EXPECT_TRUE(d.grab().save(artifact("about_" + lang)));
        shown = true;
    };
    f.MMS_AboutClick();
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowLook, ::testing::Values("de", "en"));

TEST(MainWindowLook, QtDialogsSpeakTheChosenLanguage)
{
    {
        Program p("de");
        QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Ja");
        EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Nein");
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), "Abbrechen");
    }
    Program p("en");
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Yes");
}
