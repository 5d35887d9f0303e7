// The category-list browser window for the Limex, Korg Pa1X+XMS-1 and V3Sound
// sets: sound and kit views in both languages, looked at as screenshots.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "core/SongDocument.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundSetBrowser.h"
#include "sounds/ui/SoundBrowserForm.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using windowtest::artifact;

TEST(ListFileBrowserForm, SoundAndKitViewsInBothLanguages)
{
    struct Shot {
        int code;
        bool te200;
        int strip;
        const char* name;
        int width;
        int kitRows;  // kit view: the rows listed
    };
    const Shot shots[] = {
        {85, false, 1, "browser_limex_g4_sounds", 500, 0},
        {65, true, 9, "browser_limex_hq200_kits_te200", 400, 14},
        {48, false, 1, "browser_korg_pa1x_xms_sounds", 400, 0},
        {88, false, 1, "browser_v3sound_mpr5_sounds", 650, 0},
    };
    for (const Shot& s : shots) {
        for (const bool german : {true, false}) {
            const QString name = QString::fromUtf8(s.name) + (german ? "_de" : "_en");
            SCOPED_TRACE(name.toStdString());
            QTemporaryDir dir;
            SongDocument doc;
            NoBrowserOutput out;
            QStringList messages;
            auto set = SoundSet::create(*soundSetDesc(s.code), soundtest::sourceData(), dir.path() + "/", german,
                                        messages, SoundSet::Switches{std::nullopt, s.te200});
            EXPECT_TRUE(messages.isEmpty());
            // Strip 2 on the set's second sound, strip 10 on the Tradition 200 kit (program 29).
            const SoundEntry& e = set->Sounds.Entries[1];
            soundtest::addChannel(doc.song(), 1, e.CC00, e.CC32, e.Patch);
            soundtest::addChannel(doc.song(), 9, 0, 0, 29);
            doc.song().MidiData[9].DrumPart = 1;  // the HQ window shows the kits of a drum part
            SoundSetBrowser b(*set, doc, out);
            TSoundBrowserForm w(b, german);
            OpenRequest r;
            r.Strip = s.strip;
            r.German = german;
            r.RevoicerVisible = true;
            b.Prepare(r);
            w.ShowState();
            w.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(w.width(), s.width);
            if (s.width == 400) {
                // The narrow window: categories 150 pixels, sounds 225 from x 165, kits 380.
                EXPECT_EQ(w.LB_Categories->width(), 150);
                EXPECT_EQ(w.LB_Sounds->geometry(), QRect(165, w.LB_Sounds->y(), 225, w.LB_Sounds->height()));
                EXPECT_EQ(w.LB_Drums->width(), 380);
                EXPECT_LE(w.Btn_OK->geometry().right(), 400);
            }
            const bool kits = s.strip == 9;
            EXPECT_EQ(w.LB_Drums->isVisible(), kits);
            EXPECT_EQ(w.LB_Categories->isVisible(), !kits);
            if (kits) {
                EXPECT_EQ(w.LB_Drums->count(), s.kitRows);
                EXPECT_EQ(w.LB_Drums->currentRow(), s.kitRows - 1);  // the Tradition 200 kit
                EXPECT_EQ(w.LB_Drums->item(s.kitRows - 1)->text(), "Tradition 200 Kit");
            } else {
                EXPECT_EQ(w.LB_Categories->currentRow(), 0);
                EXPECT_EQ(w.LB_Sounds->currentRow(), 1);
            }
            EXPECT_TRUE(w.windowTitle().contains(german ? "Midikanal" : "midi-channel"));
            // The save command sits on the category label's menu where the set has one.
            EXPECT_EQ(w.PM_SaveVoices != nullptr, s.code != 48);
            // The label over the sounds, the same in both languages.
            EXPECT_EQ(w.L_Sounds->text(), s.code == 48 ? "Sounds" : "Voices");
            EXPECT_TRUE(w.grab().save(artifact(name)));
        }
    }
}

// The MP10 Pro, Pa1X and Ketron SD2 windows name their "< >" button "goto first
// note" in English, as its tooltip; every button keeps "< >", which fits it.
TEST(ListFileBrowserForm, FirstNoteButtonKeepsItsTextAndNamesItselfInEnglish)
{
    struct Case {
        int code;
        bool german;
        const char* hint;  // the words do not fit the 40-pixel button
    };
    const Case cases[] = {
        {63, false, "goto first note"}, {48, false, "goto first note"}, {63, true, ""},
        {48, true, ""},                 {85, false, ""},                {57, false, ""},
        {40, false, "goto first note"}, {40, true, ""},                 {10, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.german ? " de" : " en"));
        QTemporaryDir dir;
        SongDocument doc;
        NoBrowserOutput out;
        QStringList messages;
        auto set = SoundSet::create(*soundSetDesc(c.code), soundtest::sourceData(), dir.path() + "/", c.german,
                                    messages, SoundSet::Switches{});
        SoundSetBrowser b(*set, doc, out);
        TSoundBrowserForm w(b, c.german);
        EXPECT_EQ(w.Btn_GoToFirstNote->text(), QStringLiteral("< >"));
        EXPECT_EQ(w.Btn_GoToFirstNote->toolTip(), QString::fromUtf8(c.hint));
    }
}

// The Alpin Master 128, Tradition Exclusiv and MP10 Pro windows open the save
// menu on a press of any mouse button on the category label; the others only
// on its context menu.
TEST(ListFileBrowserForm, CategoryLabelPressOpensTheSaveMenu)
{
    for (const auto& [code, opens] : {std::pair{57, true}, std::pair{44, true}, std::pair{63, true},
                                      std::pair{85, false}, std::pair{56, false}}) {
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
            SCOPED_TRACE(std::to_string(code) + " button " + std::to_string(int(button)));
            QTemporaryDir dir;
            SongDocument doc;
            NoBrowserOutput out;
            QStringList messages;
            auto set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), dir.path() + "/", true, messages,
                                        SoundSet::Switches{});
            soundtest::addChannel(doc.song(), 1, 0, 0, 0);
            SoundSetBrowser b(*set, doc, out);
            TSoundBrowserForm w(b, true);
            OpenRequest r;
            r.Strip = 1;
            r.German = true;
            b.Prepare(r);
            w.ShowState();
            w.show();
            QCoreApplication::processEvents();
            ASSERT_NE(w.PM_SaveVoices, nullptr);
            QTest::mousePress(w.L_Categories, button, {}, QPoint(5, 5));
            QCoreApplication::processEvents();
            EXPECT_EQ(w.PopupMenu->isVisible(), opens);
            if (code == 63) EXPECT_EQ(w.PM_SaveVoices->text(), "GM2-Voices speichern");
            w.PopupMenu->hide();
        }
    }
}
