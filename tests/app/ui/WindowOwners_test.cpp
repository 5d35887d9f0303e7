// The main window owns its editor windows: a click on it leaves them in front
// (the window system keeps a window above the one it is transient for), and
// the modal tool dialogs carry no title-bar buttons, the About box only its
// system menu and close box.
#include "app/AppTestUtil.h"
#include "app/ui/AboutForm.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "app/options/ui/OptionsForm.h"
#include "editors/ui/DrumMergerForm.h"
#include "editors/ui/DrumSplitterForm.h"
#include "effects/ui/SongEventWindow.h"
#include "support/WindowTestUtil.h"
#include "tools/ui/CopyTrackForm.h"
#include "tools/ui/DeleteTrackForm.h"
#include "tools/ui/MoveTrackForm.h"
#include "tools/ui/NewSongForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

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

}  // namespace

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
