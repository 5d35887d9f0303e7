// The dialogs that open centred on the main window have their frame, title
// bar included, centred on the main window's frame at every opening: the
// first one too, before the window manager has framed the dialog once, and
// again after the main window was moved.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "app/ui/XScreen.h"
#include "controls/ui/FormPlaceWindow.h"
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace vlx;

namespace {

// The window's frame as the screen shows it now.
QRect frameOf(const QWidget& w) { return xscreen::FrameOnScreen(w.winId()); }

// Until the window manager has framed the shown window and put the frame
// where the program placed it.
void settle(QWidget& w)
{
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] {
            const QRect f = frameOf(w);
            return WindowFramed(w) && StoredFrameCorner(w) == f.topLeft() && f.contains(w.geometry()) &&
                   f.size() != w.size();
        },
        30000))
        << "frame " << QDebug::toString(frameOf(w)).toStdString() << ", placed at "
        << QDebug::toString(StoredFrameCorner(w)).toStdString();
    QApplication::processEvents();
}

// How far the frame's centre lies from the main window's, each way.
QPoint offCentre(const QWidget& w, const QWidget& main)
{
    const QPoint d = frameOf(w).center() - frameOf(main).center();
    return QPoint(std::abs(d.x()), std::abs(d.y()));
}

}  // namespace

TEST(DialogCentring, EveryDialogOpensCentredOnTheMainWindowOnAnXDisplay)
{
    if (!windowtest::onXDisplay()) GTEST_SKIP() << "runs under a window manager only";
    windowtest::Program p{"en"};
    p.ctx->MidiRouting[0].InstrumValue = 19;  // a model the drum splitter serves
    settle(*p.form);
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::pianoAndKitSong())));
    TEditMenu& edit = *p.form->EditMenu;
    const auto dialogNamed = [&p](const char* name) {
        return p.form->findChild<QDialog*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    };
    // How each dialog opens: modal ones come to the program's modal prompt,
    // the others are looked up by their name once opened.
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* shownName;  // a dialog shown without a modal loop; null for a modal one
    };
    const Case cases[] = {
        {"settings", [&] { p.form->MMS_ShowSettings->trigger(); }, "OptionsForm"},
        {"copy track", [&] { edit.Item(EditTool::TrackCopy)->trigger(); }, nullptr},
        {"delete track", [&] { edit.Item(EditTool::TrackDelete)->trigger(); }, nullptr},
        {"move track", [&] { edit.Item(EditTool::TrackMove)->trigger(); }, "TMoveTrackForm"},
        {"fade out", [&] { edit.Item(EditTool::FadeOut)->trigger(); }, nullptr},
        {"drum splitter", [&] { edit.Item(EditTool::DrumSplitter)->trigger(); }, nullptr},
        {"new song", [&] { p.form->MMF_NewMidifile->trigger(); }, "TNewMidiDataForm"},
        {"about", [&] { p.form->MMS_About->trigger(); }, nullptr},
    };
    int shift = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            // The main window moves before every opening.
            shift += 16;
            p.form->move(30 + shift, 20 + shift / 2);
            settle(*p.form);
            bool measured = false;
            QPointer<QDialog> opened;
            const auto measure = [&](QDialog& d) {
                settle(d);
                measured = true;
                opened = &d;
                const QPoint off = offCentre(d, *p.form);
                EXPECT_LE(off.x(), 2) << d.objectName().toStdString();
                EXPECT_LE(off.y(), 2) << d.objectName().toStdString() << ": top " << frameOf(d).top() << ", height "
                                      << frameOf(d).height() << ", main " << frameOf(*p.form).top() << "+"
                                      << frameOf(*p.form).height();
            };
            p.modal = [&](QDialog& d) {
                d.show();
                measure(d);
                d.reject();
            };
            c.open();
            if (c.shownName) {
                QDialog* d = c.shownName == QLatin1String("OptionsForm")
                                 ? qobject_cast<QDialog*>(p.form->window(QStringLiteral("TOptionsForm")))
                                 : dialogNamed(c.shownName);
                ASSERT_NE(d, nullptr);
                ASSERT_TRUE(d->isVisible());
                measure(*d);
                d->reject();
            }
            ASSERT_TRUE(measured) << p.messages.join('|').toStdString();
            ASSERT_TRUE(!opened || !opened->isVisible());
        }
    }
}

TEST(DialogCentring, EveryDialogOpensCentredOnTheMainWindowUnderAWindowManager)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "the run on the X display itself";
    windowtest::runUnderWindowManager(QStringLiteral("DialogCentring.EveryDialogOpensCentredOnTheMainWindowOnAnXDisplay"));
}
