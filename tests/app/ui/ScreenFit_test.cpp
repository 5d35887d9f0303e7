// Windows fit the screen when they are shown: editors placed off the screen
// come back onto it, one larger than the screen shrinks, and on a screen of
// 1024 x 768 the main window leaves room for its title bar.
#include "app/ui/ScreenFit.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>

using namespace vlx;

namespace {

// The window's frame as the window system will draw it lies in the screen's free area.
void expectOnScreen(const QWidget& w)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame(w.pos(), w.size().grownBy(WindowFrameMargins(w)));
    EXPECT_TRUE(area.contains(frame)) << w.objectName().toStdString() << ": " << frame.x() << ',' << frame.y() << ' '
                                      << frame.width() << 'x' << frame.height();
}

}  // namespace

TEST(ScreenFit, EditorsOffTheScreenComeBackWhenShown)
{
    windowtest::Program p;
    QWidget* keys = p.form->ensureWindow("TKeyEditorForm");
    QWidget* list = p.form->ensureWindow("TEventListForm");
    ASSERT_TRUE(keys && list);
    // Places a larger screen, or a second one, left behind.
    keys->move(2400, 1300);
    list->move(-900, -300);
    list->resize(2000, 1400);
    for (QWidget* w : {keys, list}) {
        w->show();
        expectOnScreen(*w);
        w->hide();
    }
    // A window that fits keeps its place.
    keys->move(200, 150);
    keys->show();
    EXPECT_EQ(keys->pos(), QPoint(200, 150));
}

TEST(ScreenFit, MainWindowOnA1024x768Screen)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen != QSize(1024, 768)) {
        // The test runs again in a process of its own with the small screen.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_TEST_SCREEN", "1024x768");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ScreenFit.MainWindowOnA1024x768Screen"});
        ASSERT_TRUE(child.waitForFinished(300000));
        const QByteArray out = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }
    windowtest::Program p;
    TMainForm& main = *p.form;
    // The title band gives up what the title bar and menu need, no more.
    const int cut = MainWindowBandCut(main);
    EXPECT_GT(cut, 0);
    EXPECT_LE(cut, 62);
    const QMargins frame = WindowFrameMargins(main);
    EXPECT_GE(main.y(), 0);
    EXPECT_EQ(main.y() + frame.top() + main.height() + frame.bottom(), 768) << "no more cut than needed";
    EXPECT_EQ(main.x(), 0);
    // The controls below the band are all there, at their places.
    EXPECT_EQ(main.DisplayPanel->mapTo(&main, QPoint(0, 0)).y(), main.menuBar()->height() + 75 - cut);
    EXPECT_EQ(main.Panel_Sliders->mapTo(&main, QPoint(0, 0)).y() + main.Panel_Sliders->height(),
              main.menuBar()->height() + 714 - cut);
    EXPECT_TRUE(main.grab().save(windowtest::artifact("main_1024x768")));
    // Editors open on the small screen as well.
    for (const char* name : {"TKeyEditorForm", "TEventListForm", "TVSTiForm"}) {
        QWidget* w = main.ensureWindow(name);
        ASSERT_NE(w, nullptr) << name;
        w->show();
        expectOnScreen(*w);
        w->hide();
    }
}
