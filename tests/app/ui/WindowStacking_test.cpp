// Under a window manager: an editor that opens another window, and a save
// made from an editor, leave the editors above the main window.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "editors/ui/KeyEditorForm.h"
#include "playback/PlayerTestUtil.h"
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QProcess>
#include <QTest>
#include <QWindow>

using namespace vlx;
using namespace testutil;

namespace {

QByteArray stackingSong()
{
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot();
    const QByteArray kit = ev(0, {0xC9, 0}) + ev(0, {0x99, 36, 90}) + ev(0, {0x99, 42, 80}) + ev(96, {0x89, 36, 0}) +
                           ev(0, {0x89, 42, 0}) + eot();
    return header(1, 3, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(piano) + chunk(kit);
}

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

}  // namespace

TEST(WindowStacking, EditorsStayAboveTheMainWindowOnAnXDisplay)
{
    if (!windowtest::onXDisplay()) GTEST_SKIP() << "runs under a window manager only";
    // The key editor opens the logical editor.
    {
        windowtest::Program p{"en"};
        waitUntilManaged(*p.form);
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", stackingSong())));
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
        const QString song = apptest::writeFile(dir.path() + "/song.mid", stackingSong());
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
    }
}

TEST(WindowStacking, EditorsStayAboveTheMainWindowUnderAWindowManager)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "the run on the X display itself";
    windowtest::runUnderWindowManager(QStringLiteral("WindowStacking.EditorsStayAboveTheMainWindowOnAnXDisplay"));
}
