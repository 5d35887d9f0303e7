// The main window owns its editor windows: a click on it leaves them in front
// (the window system keeps a window above the one it is transient for), and
// the modal tool dialogs carry no title-bar buttons, the About box only its
// system menu and close box.
#include "app/AppTestUtil.h"
#include "app/ui/AboutForm.h"
#include "app/ui/EditMenu.h"
#include "app/ui/EffectPanel.h"
#include "app/ui/MainForm.h"
#include "app/options/ui/OptionsForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/DrumMergerForm.h"
#include "editors/ui/DrumSplitterForm.h"
#include "effects/ui/SongEventWindow.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/LyricsView.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/PatchesForm.h"
#include "support/WindowManagerRun.h"
#include "support/WindowTestUtil.h"
#include "tools/ui/CopyTrackForm.h"
#include "tools/ui/DeleteTrackForm.h"
#include "tools/ui/MoveTrackForm.h"
#include "tools/ui/NewSongForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>

using namespace vlx;
using namespace testutil;

namespace {


QWidget* shownWindowNamed(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

bool ownedBy(QWidget* w, QWidget* main)
{
    return w && w->windowHandle() && main->windowHandle() && w->windowHandle()->transientParent() == main->windowHandle();
}

// The window the X server's WM_TRANSIENT_FOR of `w` names, 0 for none.
quint64 transientForOnX(QWidget& w)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()), QStringLiteral("WM_TRANSIENT_FOR")});
    EXPECT_TRUE(xprop.waitForFinished(30000));
    const QByteArray out = xprop.readAllStandardOutput();
    const qsizetype hash = out.indexOf('#');
    return hash < 0 ? 0 : out.mid(hash + 1).trimmed().toULongLong(nullptr, 16);
}

// Moves the kit's instrument whose line starts with `note` to the first free
// channel the splitter offers and presses OK.
void splitOff(TDrumSplitterForm& w, const char* note)
{
    w.CB_DestMidiIndex->setCurrentIndex(0);
    const QList<QListWidgetItem*> items = w.LB_SourceDrumInstruments->findItems(QLatin1String(note), Qt::MatchStartsWith);
    ASSERT_EQ(items.size(), 1) << note;
    w.LB_SourceDrumInstruments->setCurrentItem(items[0]);
    QTest::mouseClick(w.Btn_MoveInstrument, Qt::LeftButton);
    QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
}

}  // namespace

// Each window the main window makes a child of itself, opened as the user
// opens it, is transient for the main window once shown: the window system
// keeps it above the main window. On an X display the window manager is
// told so (WM_TRANSIENT_FOR), which it is for dialogs and tool windows only.
TEST(WindowOwners, EveryWindowOfTheMainWindowIsTransientForIt)
{
    windowtest::Program p{"en"};
    p.ctx->MidiRouting[0].InstrumValue = 80;  // PSR-S970: the drum tools serve its kits
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha PSR-S970");
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::lyricsAndKitSong())));
    TMainForm& main = *p.form;
    TEditMenu& edit = *main.EditMenu;
    QStringList checked;
    const auto expectOwned = [&](const char* name, QWidget* w) {
        SCOPED_TRACE(name);
        ASSERT_NE(w, nullptr) << p.messages.join('|').toStdString();
        ASSERT_TRUE(w->isVisible());
        EXPECT_TRUE(ownedBy(w, &main));
        if (windowtest::onXDisplay()) EXPECT_EQ(transientForOnX(*w), quint64(main.winId()));
        checked << QLatin1String(name);
    };
    const auto window = [&main](const char* name) { return main.window(QLatin1String(name)); };
    // The modal tool dialogs are checked as they open, then do their work.
    std::function<void(QDialog&)> dialogWork;
    p.modal = [&](QDialog& d) {
        d.show();
        expectOwned(d.objectName().toUtf8().constData(), &d);
        if (dialogWork) dialogWork(d);
        if (d.isVisible()) d.reject();
    };
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        {"sound window", [&] { main.Effects->Btn_SoundsClick(); return window("TPatchesForm"); }},
        {"sound browser",
         [&] {
             QTest::mouseClick(main.Sliders.TB_Volume[0], Qt::RightButton);
             auto* sounds = qobject_cast<TPatchesForm*>(window("TPatchesForm"));
             return sounds ? static_cast<QWidget*>(sounds->windowOf(80)) : nullptr;
         }},
        {"lyrics", [&] { main.Lyrics->Btn_LyricsClick(); return window("TLyricsForm"); }},
        {"list editor", [&] { edit.Item(EditTool::ListEditor)->trigger(); return window("TEventListForm"); }},
        {"key editor", [&] { edit.Item(EditTool::KeyEditor)->trigger(); return window("TKeyEditorForm"); }},
        {"first drum editor",
         [&] { edit.Item(EditTool::DrumEditor1)->trigger(); return static_cast<QWidget*>(DrumEditorWindow(0)); }},
        // The splitter gives the closed hi-hat a kit of its own, then the pedal hi-hat.
        {"second drum editor",
         [&] {
             dialogWork = [](QDialog& d) { splitOff(static_cast<TDrumSplitterForm&>(d), "42 "); };
             edit.Item(EditTool::DrumSplitter)->trigger();
             edit.Item(EditTool::DrumEditor2)->trigger();
             return static_cast<QWidget*>(DrumEditorWindow(1));
         }},
        {"third drum editor",
         [&] {
             dialogWork = [](QDialog& d) { splitOff(static_cast<TDrumSplitterForm&>(d), "44 "); };
             edit.Item(EditTool::DrumSplitter)->trigger();
             edit.Item(EditTool::DrumEditor3)->trigger();
             return static_cast<QWidget*>(DrumEditorWindow(2));
         }},
        {"drum merger",
         [&] {
             dialogWork = nullptr;
             edit.Item(EditTool::DrumMerger)->trigger();
             return static_cast<QWidget*>(main.findChild<TDrumMergerForm*>());
         }},
        {"VST instruments", [&] { main.MMS_ShowVSTSettings->trigger(); return window("TVSTiForm"); }},
        {"virtual keyboard", [&] { edit.Item(EditTool::VirtualKeyboard)->trigger(); return window("TVirtualKeysForm"); }},
        {"auto revoicer", [&] { edit.Item(EditTool::AutoRevoicer)->trigger(); return window("TAutoRevoicerForm"); }},
        {"controller overview",
         [&] {
             QTest::mouseClick(main.Mixer->L_ControllerOverview, Qt::LeftButton);
             return window("TControllerForm");
         }},
    };
    for (const Case& c : cases) {
        QWidget* w = c.open();
        // The merger was checked as it opened, and is closed again.
        if (w && !w->isVisible() && qobject_cast<QDialog*>(w)) continue;
        expectOwned(c.name, w);
    }
    // Both splits and the merger came through the modal prompt.
    EXPECT_EQ(checked.filter(QStringLiteral("Drum")).size(), 3) << checked.join('|').toStdString();
}

TEST(WindowOwnersUnderAWindowManager, EveryWindowOfTheMainWindowIsTransientForIt)
{
    if (windowtest::onXDisplay()) GTEST_SKIP() << "the run on the X display itself";
    windowtest::runUnderWindowManager(QStringLiteral("WindowOwners.EveryWindowOfTheMainWindowIsTransientForIt"), 1,
                                      QStringLiteral("1600x1000"));
}

TEST(WindowOwners, EditorWindowsStayInFrontOfTheMainWindow)
{
    // The Sound Canvas insertion editor.
    {
        windowtest::Program p{"en"};
        p.ctx->MidiRouting[0].InstrumValue = 4;  // SC-8850
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::pianoAndKitSong())));
        p.form->findChild<QAction*>(QStringLiteral("MME_RolandInsertFX"))->trigger();
        QWidget* w = shownWindowNamed("SCInsertsForm");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(ownedBy(w, p.form.get()));
        EXPECT_TRUE(w->grab().save(windowtest::artifact("owned_sc_insert_fx")));
    }
    // The Integra-7 part EQ editor, from the main window's "Equalizer" label.
    {
        windowtest::Program p{"en"};
        p.ctx->MidiRouting[0].InstrumValue = 71;  // Integra-7
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Roland Integra-7");
        p.ctx->settings.AutoSysex = true;
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::pianoAndKitSong())));
        auto* label = p.form->findChild<QLabel*>(QStringLiteral("L_TrackEqualizer"));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible() && label->isEnabled()) << p.messages.join('|').toStdString();
        QTest::mouseClick(label, Qt::LeftButton);
        QApplication::processEvents();
        QWidget* w = shownWindowNamed("RolandIntegra7PartEQForm");
        ASSERT_NE(w, nullptr) << p.messages.join('|').toStdString();
        EXPECT_TRUE(ownedBy(w, p.form.get()));
    }
    // The second drum editor.
    {
        windowtest::Program p{"en"};
        p.ctx->MidiRouting[0].InstrumValue = 19;
        ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::pianoAndKitSong())));
        QWidget* w = p.form->ensureWindow(QStringLiteral("TDrumsSecForm"));
        ASSERT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(ownedBy(w, p.form.get()));
    }
}

TEST(WindowOwners, ToolDialogsHaveNoTitleBarButtonsAndTheAboutBoxOnlyItsCloseBox)
{
    windowtest::Program p{"en"};
    ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.path() + "/song.mid", apptest::pianoAndKitSong())));
    SongDocument& doc = p.ctx->doc;
    TDrumSplitterForm splitter(doc, DrumToolWindowServices{}, p.form.get());
    TDrumMergerForm merger(doc, DrumToolWindowServices{}, p.form.get());
    TCopyTrackForm copy(doc, TrackDialogServices{}, p.form.get());
    TDeleteTrackForm remove(doc, TrackDialogServices{}, p.form.get());
    TMoveTrackForm move(doc, TrackDialogServices{}, p.form.get());
    TNewMidiDataForm news(NewSongDialogServices{}, p.form.get());
    QWidget* options = p.form->ensureWindow(QStringLiteral("TOptionsForm"));
    ASSERT_NE(options, nullptr);
    TAboutForm about(false, QStringLiteral("1.0"), p.form.get());
    const struct {
        const char* name;
        QWidget* w;
        bool closeBox;
    } windows[] = {{"drum splitter", &splitter, false}, {"drum merger", &merger, false},
                   {"copy track", &copy, false},        {"delete track", &remove, false},
                   {"move track", &move, false},        {"new song", &news, false},
                   {"options", options, false},         {"about", &about, true}};
    for (const auto& c : windows) {
        const Qt::WindowFlags f = c.w->windowFlags();
        // Without the customize hint a window manager draws its default buttons.
        EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint) || c.closeBox) << c.name;
        EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint)) << c.name;
        EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), c.closeBox) << c.name;
        EXPECT_EQ(f.testFlag(Qt::WindowSystemMenuHint), c.closeBox) << c.name;
        EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint)) << c.name;
        EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint)) << c.name;
        EXPECT_FALSE(f.testFlag(Qt::WindowContextHelpButtonHint)) << c.name;
    }
}
