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
#include <QCheckBox>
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

// The Deebach Max II window: 500 x 295, the sound view of a strip and the kit
// view of the tenth strip, chosen with mouse clicks on the rows; a click
// writes the strip's bank and program at once and Esc puts the opening sound back.
TEST(ListFileBrowserForm, DeebachWindowChoosesByClickAndEscRestores)
{
    const auto click = [](QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCoreApplication::processEvents();
    };
    for (const bool german : {true, false}) {
        SCOPED_TRACE(german ? "de" : "en");
        QTemporaryDir dir;
        SongDocument doc;
        NoBrowserOutput out;
        QStringList messages;
        auto set = SoundSet::create(*soundSetDesc(102), soundtest::sourceData(), dir.path() + "/", german, messages,
                                    SoundSet::Switches{});
        EXPECT_TRUE(messages.isEmpty());
        soundtest::addChannel(doc.song(), 1, 121, 0, 6);  // "Live Harpsichord", a preset
        soundtest::addChannel(doc.song(), 9, 120, 0, 0);  // "GM2 - Standard Set"
        const auto strip = [&doc](int s) {
            const TMidiChannelData& d = doc.song().MidiData[size_t(s)];
            return std::array<int, 3>{d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1],
                                      d.PatchEvent->Value[0]};
        };
        SoundSetBrowser b(*set, doc, out);
        TSoundBrowserForm w(b, german);
        EXPECT_EQ(w.windowTitle(), german ? "Deebach - Max II" : " Deebach MAX II sound set");
        soundtest::openInWindow(b, w, 1, german);
        EXPECT_EQ(w.size(), QSize(500, 295));
        const std::pair<QWidget*, QRect> places[] = {
            {w.CB_Solo, QRect(440, 5, 50, 17)},          {w.LB_Categories, QRect(10, 25, 230, 231)},
            {w.LB_Sounds, QRect(245, 25, 245, 231)},     {w.LB_Drums, QRect(10, 25, 480, 231)},
            {w.Btn_SaveToRevoicer, QRect(10, 265, 140, 22)}, {w.Btn_GoToFirstNote, QRect(225, 265, 40, 22)},
        };
        for (const auto& [widget, rect] : places) EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
        EXPECT_EQ(w.Btn_Cancel->pos(), QPoint(320, 265));
        EXPECT_EQ(w.Btn_OK->pos(), QPoint(410, 265));
        EXPECT_EQ(w.L_Categories->pos(), QPoint(15, 5));
        EXPECT_EQ(w.L_Sounds->pos(), QPoint(250, 5));
        EXPECT_EQ(w.windowTitle(), QString(german ? " Deebach Max II - Midikanal 2" : " Deebach Max II - midi-channel 2"));
        EXPECT_EQ(w.L_Categories->text(), german ? "Kategorien:" : "Categories:");
        EXPECT_EQ(w.Btn_Cancel->text(), german ? "Abbrechen" : "Cancel");
        EXPECT_EQ(w.Btn_SaveToRevoicer->text(), german ? "in Revoicer speichern" : "save to Revoicer");
        ASSERT_EQ(w.LB_Categories->count(), 52);
        EXPECT_EQ(w.LB_Categories->item(0)->text(), "Preset Accordion");
        EXPECT_EQ(w.LB_Categories->item(51)->text(), "GM2 Woodwind");
        EXPECT_EQ(w.LB_Categories->currentRow(), 0);
        ASSERT_GE(w.LB_Sounds->currentRow(), 0);
        EXPECT_EQ(w.LB_Sounds->currentItem()->text(), "Live Harpsichord");
        // "GM2 Woodwind", its fourth sound "Blown Bottle" (program 76).
        click(w.LB_Categories, 51);
        ASSERT_GT(w.LB_Sounds->count(), 3);
        EXPECT_EQ(w.LB_Sounds->item(3)->text(), "Blown Bottle");
        click(w.LB_Sounds, 3);
        EXPECT_EQ(strip(1), (std::array<int, 3>{121, 0, 76}));
        EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("browser_deebach_sounds_") + (german ? "de" : "en"))));
        QTest::keyClick(w.LB_Sounds, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(strip(1), (std::array<int, 3>{121, 0, 6}));

        // The tenth strip: the 192 kits, its own selected; the DrumComputer kit of program 5.
        soundtest::openInWindow(b, w, 9, german);
        EXPECT_EQ(w.windowTitle(), QString(german ? " Deebach Max II - Midikanal 10" : " Deebach Max II - midi-channel 10"));
        EXPECT_EQ(w.L_Categories->text(), "Drumsets:");
        EXPECT_TRUE(w.LB_Drums->isVisible());
        EXPECT_FALSE(w.LB_Sounds->isVisible());
        ASSERT_EQ(w.LB_Drums->count(), 192);
        EXPECT_EQ(w.LB_Drums->currentRow(), 0);
        click(w.LB_Drums, 190);
        EXPECT_EQ(strip(9), (std::array<int, 3>{110, 125, 5}));
        EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("browser_deebach_kits_") + (german ? "de" : "en"))));
        QTest::keyClick(w.LB_Drums, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(strip(9), (std::array<int, 3>{110, 125, 5}));
    }
}
