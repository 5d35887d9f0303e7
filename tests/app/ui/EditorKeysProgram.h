#pragma once
// For the tests of the editors' own keys: the program on a Sound Canvas with
// a song that enables every main-window item an editor key could meet (three
// drum parts for the three drum editors, the insertion effects, the range
// tools, the undo of a range copy), keys pressed on the active window as a
// user presses them, and a record of everything the main window did about
// them: its menu items run, the questions and messages it showed, the windows
// that opened.
#include "app/AppTestUtil.h"
#include "app/MainFormTexts.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "app/ui/RangeDialogRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace editorkeystest {

using namespace testutil;

// A drum part on `channel` (0-based): kit bank 0/0, program 0, a note a beat.
inline QByteArray kitTrack(int channel)
{
    QByteArray t = ev(0, {0xB0 + channel, 0, 0}) + ev(0, {0xB0 + channel, 32, 0}) + ev(0, {0xC0 + channel, 0});
    for (int beat = 0; beat < 32; ++beat) t += ev(beat ? 10 : 0, {0x90 + channel, 36, 100}) + ev(470, {0x80 + channel, 36, 0});
    return t + eot();
}

// A Roland GS "use for rhythm part" message making GS block `block` a drum part.
inline QByteArray rhythmPart(int block)
{
    const int sum = 0x40 + block + 0x15 + 0x02;
    return sysex(0, bytes({0x41, 0x10, 0x42, 0x12, 0x40, block, 0x15, 0x02, (128 - sum % 128) % 128, 0xF7}));
}

// Eight 4/4 bars at 480 ticks: a piano on channel 1 playing C4, E4 and G4
// (each 300 ticks, 10 ticks after the first beats of bars 1, 2 and 3), and
// drum parts on channels 10, 11 and 12.
inline QByteArray threeKitsSong()
{
    const QByteArray conductor = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) +
                                 sysex(0, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})) +
                                 rhythmPart(0x1A) + rhythmPart(0x1B) + eot(8 * 1920);
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(10, {0x90, 60, 90}) + ev(300, {0x80, 60, 0}) +
                             ev(1620, {0x90, 64, 90}) + ev(300, {0x80, 64, 0}) + ev(1620, {0x90, 67, 90}) +
                             ev(300, {0x80, 67, 0}) + eot();
    return header(1, 5, 480) + chunk(conductor) + chunk(piano) + chunk(kitTrack(9)) + chunk(kitTrack(10)) +
           chunk(kitTrack(11));
}

struct Program {
    windowtest::Program p{"en"};
    vlx::TMainForm& main = *p.form;
    QStringList asked;              // questions, links and modal dialogs
    std::vector<std::string> ran;   // main-window items run, by name

    Program()
    {
        main.Prompts.AskYesNo = [this](const QString& q) {
            asked << q;
            return false;
        };
        main.Prompts.AskSaveDiscardCancel = [this](const QString& q) {
            asked << q;
            return 2;  // cancel
        };
        main.Prompts.ShowWarning = [this](const QString&, const QString& text) { asked << text; };
        main.Prompts.ChooseOpenFile = [this](const QString& title, const QString&, const QString&) {
            asked << title;
            return QString();
        };
        main.Prompts.ChooseSaveFile = [this](const QString& title, const QString&, const QString&, const QString&) {
            asked << title;
            return QString();
        };
        main.Prompts.ChooseSaveFileOf = [this](const QString& title, const QString&, const QString&, const QStringList&,
                                               int) {
            asked << title;
            return QString();
        };
        main.Prompts.OpenUrl = [this](const QUrl& u) {
            asked << u.toString();
            return true;
        };
        p.modal = [this](QDialog& d) { asked << QString::fromLatin1(d.metaObject()->className()); };
        p.ctx->MidiRouting[0].InstrumValue = 4;  // SC-8850
        p.ctx->settings.AutoSysex = true;
        EXPECT_TRUE(main.OpenChosenFile(apptest::writeFile(p.dir.path() + "/kits.mid", threeKitsSong())));
        QApplication::processEvents();
        // A step the main window's undo would take back: bars 6 and 7 copied after themselves.
        rangetest::runRange(main, p.messages, vlx::EditTool::RangeCopy, "TCopyRangeForm", "6", "7", "8");
        QApplication::processEvents();
        for (const vlx::ControlShortcut& s : vlx::MainFormShortcuts())
            if (QAction* a = main.findChild<QAction*>(QLatin1String(s.Name)))
                QObject::connect(a, &QAction::triggered, a, [this, n = std::string(s.Name)] { ran.push_back(n); });
    }

    QAction* item(const char* name) const { return main.findChild<QAction*>(QLatin1String(name)); }

    // The windows on screen.
    static std::set<QWidget*> shown()
    {
        std::set<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) out.insert(w);
        return out;
    }

    static void activate(QWidget& window)
    {
        window.show();
        window.raise();
        window.activateWindow();
        // A main window counts as active while its tool window is: wait for the window itself.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
    }

    // A key pressed as the user presses it: on the active window, to its
    // control with the focus, through the shortcut handling.
    static void press(QWidget& window, int key, Qt::KeyboardModifiers mods)
    {
        ASSERT_EQ(QApplication::activeWindow(), &window);
        QWidget* to = QApplication::focusWidget();
        if (!to || to->window() != &window) to = &window;
        QTest::keyClick(to, Qt::Key(key), mods);
        QApplication::processEvents();
    }

    // What the main window did so far is left out of what follows.
    void forget()
    {
        ran.clear();
        asked.clear();
        p.messages.clear();
    }

    // Nothing done by the main window since the last call.
    void mainWindowStayedOut(const std::set<QWidget*>& before)
    {
        EXPECT_TRUE(ran.empty()) << ran.front();
        EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
        EXPECT_EQ(shown(), before) << "a window opened or closed";
        forget();
    }
};

}  // namespace editorkeystest
