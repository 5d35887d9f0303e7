// Under a window manager: an editor that opens another window (the logical
// editor, a track dialog through its keys), and a save made from an editor,
// leave the editors above the main window; so does a click in the main
// window, for the editors, the lyrics and a sound browser.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "app/ui/XPointerClick.h"
#include "app/ui/XScreen.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/FormPlaceWindow.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/KeyEditorForm.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/LyricsView.h"
#include "playback/ui/TransportControls.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/PatchesForm.h"
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace vlx;
using namespace testutil;

namespace {


// The window manager's stacking order of the program's windows, bottom first.
QList<quint64> stackingOrder()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
                                          QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    EXPECT_TRUE(xprop.waitForFinished(30000));
    const QByteArray out = xprop.readAllStandardOutput();
    QList<quint64> ids;
    const int hash = out.indexOf('#');
    for (const QByteArray& part : out.mid(hash + 1).split(','))
        if (bool ok = false; !part.trimmed().isEmpty()) {
            const quint64 id = part.trimmed().toULongLong(&ok, 16);
            if (ok) ids << id;
        }
    return ids;
}

// Until the window manager has framed `w` and lists it.
void waitUntilManaged(QWidget& w)
{
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] { return w.windowHandle() && !w.windowHandle()->frameMargins().isNull() && stackingOrder().contains(w.winId()); },
        30000));
}

// True when `upper` lies above `lower` in the window manager's stacking.
bool stacksAbove(QWidget& upper, QWidget& lower)
{
    QApplication::processEvents();
    const QList<quint64> order = stackingOrder();
    const qsizetype u = order.indexOf(upper.winId()), l = order.indexOf(lower.winId());
    return u >= 0 && l >= 0 && u > l;
}

// Until the window manager has framed `w` and the screen shows the frame
// where the program has it (a move asked of the window manager is made some
// time later).
void waitUntilPlaced(QWidget& w)
{
    waitUntilManaged(w);
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] { return WindowFramed(w) && xscreen::FrameOnScreen(w.winId()).topLeft() == StoredFrameCorner(w); }, 30000))
        << w.objectName().toStdString();
}

// Clicks the middle of `target` through the X server, once the screen shows
// `window`, the target's window, in front there.
void clickOn(QWidget& target, QWidget& window, int button)
{
    const QPoint at = target.mapToGlobal(target.rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return xscreen::ClientAt(at) == window.winId(); }, 30000))
        << target.objectName().toStdString() << " is not in front";
    QString error;
    ASSERT_TRUE(xpointer::ClickAt(at, button, &error)) << error.toStdString();
}

// Counts the releases of a mouse button that reach a widget or its children.
class Releases : public QObject {
public:
    Releases(QWidget& target, int button) : m_target(target), m_button(button) { qApp->installEventFilter(this); }
    int count() const { return m_count; }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && o->isWidgetType() &&
            (o == &m_target || m_target.isAncestorOf(static_cast<QWidget*>(o))) &&
            static_cast<QMouseEvent*>(e)->button() == (m_button == 3 ? Qt::RightButton : Qt::LeftButton))
            ++m_count;
        return false;
    }

private:
    QWidget& m_target;
    int m_button;
    int m_count = 0;
};

}  // namespace

TEST(WindowStacking, EditorsStayAboveTheMainWindowOnAnXDisplay)
{
    if (!windowtest::onXDisplay()) GTEST_SKIP() << "runs under a window manager only";
    // The key editor opens the logical editor.
    {
        windowtest::Program p{"en"};
        waitUntilManaged(*p.form);
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::pianoAndKitSong())));
        p.form->EditMenu->MME_KeyEditorClick();
        auto* ke = qobject_cast<TKeyEditorForm*>(p.form->window(QStringLiteral("TKeyEditorForm")));
        ASSERT_NE(ke, nullptr);
        waitUntilManaged(*ke);
        ke->activateWindow();
        ASSERT_TRUE(stacksAbove(*ke, *p.form));
        bool shown = false;
        p.modal = [&](QDialog& d) {
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            waitUntilManaged(d);
            shown = true;
            EXPECT_TRUE(stacksAbove(d, *ke));
            EXPECT_TRUE(stacksAbove(*ke, *p.form)) << "the main window came above the key editor";
            d.reject();
        };
        ke->PM_LogicalEditor->trigger();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(stacksAbove(*ke, *p.form));
    }
    // A save from the second drum editor, with the program's own question
    // whether to overwrite the file.
    {
        QTemporaryDir dir;
        const QString store = dir.path() + "/config/store.ini";
        Settings(store).WriteStrToUserRegistry("Lang", "en");
        playertest::Recorder rec;
        AppContext ctx(store);
        ctx.MidiPortsFactory = [&rec] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
        ctx.MidiRouting.resize(std::max<size_t>(ctx.MidiRouting.size(), 1));
        UiPrompts prompts;
        QStringList messages;
        prompts.ShowMessage = [&messages](const QString& m) { messages << m; };
        TMainForm main(ctx, QStringList{"velmora"}, prompts);
        main.show();
        main.RunStartupWindows();
        ctx.MidiRouting[0].InstrumValue = 19;
        waitUntilManaged(main);
        const QString song = apptest::writeFile(dir.path() + "/song.mid", apptest::pianoAndKitSong());
        ASSERT_TRUE(main.OpenChosenFile(song));
        QWidget* w = main.ensureWindow(QStringLiteral("TDrumsSecForm"));
        ASSERT_NE(w, nullptr);
        w->show();
        waitUntilManaged(*w);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(stacksAbove(*w, main));
        bool asked = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || asked) return;
            waitUntilManaged(*box);
            asked = true;
            EXPECT_TRUE(stacksAbove(*box, *w));
            EXPECT_TRUE(stacksAbove(*w, main)) << "the question lifted the main window over the drum editor";
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        poll.start();
        ctx.SongChanged = true;
        QTest::keyClick(w, Qt::Key_F3);
        poll.stop();
        EXPECT_TRUE(asked);
        EXPECT_FALSE(ctx.SongChanged) << messages.join('|').toStdString();
        EXPECT_TRUE(stacksAbove(*w, main)) << "the drum editor went behind the main window";
        // The track dialogs the editor's keys open, each left with Cancel.
        for (const Qt::Key key : {Qt::Key_F6, Qt::Key_F7}) {
            SCOPED_TRACE(QTest::toString(key));
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            QDialog* shown = nullptr;
            QTimer dialogs;
            dialogs.setInterval(10);
            QObject::connect(&dialogs, &QTimer::timeout, [&] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!d || !d->isVisible() || shown) return;
                waitUntilManaged(*d);
                shown = d;
                EXPECT_TRUE(stacksAbove(*d, *w));
                EXPECT_TRUE(stacksAbove(*w, main)) << "the dialog lifted the main window over the drum editor";
                d->reject();
            });
            dialogs.start();
            QTest::keyClick(w, key);
            dialogs.stop();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(stacksAbove(*w, main)) << "the drum editor went behind the main window";
        }
    }
}

// Clicked as a user clicks, through the X server: the window manager raises
// the main window, and the windows it owns stay above it. A right-click on
// the fader whose browser is shown finds the browser in front.
TEST(WindowStacking, OwnedWindowsStayAboveTheClickedMainWindowOnAnXDisplay)
{
    if (!windowtest::onXDisplay()) GTEST_SKIP() << "runs under a window manager only";
    windowtest::Program p{"en"};
    TMainForm& main = *p.form;
    main.move(0, 0);
    ASSERT_NO_FATAL_FAILURE(waitUntilPlaced(main));
    ASSERT_TRUE(main.OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::lyricsAndKitSong())));
    QWidget* fader = main.Sliders.TB_Volume[0];
    // The first strip's browser, from a right-click on its fader.
    ASSERT_NO_FATAL_FAILURE(clickOn(*fader, main, 3));
    auto* sounds = qobject_cast<TPatchesForm*>(main.window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    QWidget* browser = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            browser = sounds->windowOf(p.ctx->MidiRouting[0].InstrumValue);
            return browser && browser->isVisible();
        },
        30000));
    main.Lyrics->Btn_LyricsClick();
    TEditMenu& edit = *main.EditMenu;
    edit.Item(EditTool::ListEditor)->trigger();
    edit.Item(EditTool::KeyEditor)->trigger();
    edit.Item(EditTool::DrumEditor1)->trigger();
    const std::pair<const char*, QWidget*> owned[] = {
        {"browser", browser},
        {"lyrics", main.window(QStringLiteral("TLyricsForm"))},
        {"list editor", main.window(QStringLiteral("TEventListForm"))},
        {"key editor", main.window(QStringLiteral("TKeyEditorForm"))},
        {"drum editor", DrumEditorWindow(0)},
    };
    TTransportControls& t = *main.Transport;
    QWidget* targets[] = {t.PlayButton, t.StopButton, main.SongPosition, fader};
    // Each owned window stands over the main window's right part, clear of
    // what the test clicks.
    int right = 0;
    for (QWidget* target : targets) right = std::max(right, target->mapToGlobal(target->rect().bottomRight()).x());
    int y = 40;
    for (const auto& [name, w] : owned) {
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(w->isVisible()) << name;
        w->move(right + 20, y);
        y += 60;
        ASSERT_NO_FATAL_FAILURE(waitUntilPlaced(*w)) << name;
    }
    for (QWidget* target : targets)
        for (const auto& [name, w] : owned)
            ASSERT_FALSE(w->frameGeometry().contains(target->mapToGlobal(target->rect().center()))) << name;
    // A window of no owner, clear of the others, that each click on the main
    // window has to bring the main window above. Clicked, it comes to the
    // front without taking the focus: the toolkit asks the window manager to
    // activate a window clicked while another has the focus, and that request
    // can come after the click on the main window that follows.
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program's window"));
    other.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    other.resize(200, 100);
    other.move(1600, 900);
    other.show();
    ASSERT_NO_FATAL_FAILURE(waitUntilPlaced(other));

    // Whether the window manager gives the main window the focus at the click
    // does not count: a window opened a moment before may still take it.
    // That it raised the main window does.
    const auto clickMain = [&](QWidget* target, int button) {
        Releases releasedOther(other, 1);
        ASSERT_NO_FATAL_FAILURE(clickOn(other, other, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return releasedOther.count() > 0 && stacksAbove(other, main); }, 30000));
        Releases released(*target, button);
        ASSERT_NO_FATAL_FAILURE(clickOn(*target, main, button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return released.count() > 0 && stacksAbove(main, other); }, 30000))
            << (released.count() > 0 ? "the click did not raise the main window" : "the click did not come");
    };
    const std::pair<const char*, QWidget*> clicks[] = {
        {"PLAY", t.PlayButton}, {"STOP", t.StopButton}, {"STOP again", t.StopButton}, {"song position", main.SongPosition}};
    for (const auto& [what, target] : clicks) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(clickMain(target, 1));
        for (const auto& [name, w] : owned) {
            EXPECT_TRUE(w->isVisible()) << name;
            EXPECT_TRUE(stacksAbove(*w, main)) << name << " went behind the main window";
        }
    }
    // The fader whose browser is shown, right-clicked again.
    ASSERT_NO_FATAL_FAILURE(clickMain(fader, 3));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(stacksAbove(*browser, main)) << "the browser stays behind the main window";
}

TEST(WindowStacking, OwnedWindowsStayAboveTheClickedMainWindowUnderAWindowManager)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "the run on the X display itself";
    windowtest::runUnderWindowManager(
        QStringLiteral("WindowStacking.OwnedWindowsStayAboveTheClickedMainWindowOnAnXDisplay"), 1,
        QStringLiteral("1920x1080"));
}

TEST(WindowStacking, EditorsStayAboveTheMainWindowUnderAWindowManager)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "the run on the X display itself";
    windowtest::runUnderWindowManager(QStringLiteral("WindowStacking.EditorsStayAboveTheMainWindowOnAnXDisplay"));
}
