// The Korg Pa browser window with search: Pa4X Factory, the search panel
// with hits, the Pa1000 Musikant bank and the user kits, in both languages;
// the search box keeps its keys from the keyboard; the label menu's items.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/GroupedWindowRig.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace groupedsearchtest {

using namespace vlx;
using windowtest::artifact;

namespace {

// The rig of every multi-bank window test; these sets' lists say nothing.
struct SearchFormRig : soundtest::GroupedWindowRig {
    SearchFormRig(int code, bool german, int strip, std::array<int, 3> v) : GroupedWindowRig(code, german, strip, v)
    {
        EXPECT_TRUE(messages.isEmpty());
    }
};

}  // namespace

TEST(GroupedSearchForm, ScreenshotsOfTheWindowStates)
{
    struct Shot {
        const char* name;
        int code;
        bool german;
        int strip;
        std::array<int, 3> v;
        const char* search;  // typed into the opened search panel, or null
        const char* title;
        bool kits;
        int hits;
    };
    const Shot shots[] = {
        {"pa4x_factory_de", 82, true, 1, {121, 13, 0}, nullptr, " Korg Pa4Xm Soundset - Midikanal 2", false, 0},
        {"pa4x_factory_en", 82, false, 1, {121, 13, 0}, nullptr, " Korg Pa4Xm sound set - midi-channel 2", false, 0},
        {"pa4x_search_de", 82, true, 1, {121, 13, 0}, "pia", " Korg Pa4Xm Soundset - Midikanal 2", false, 42},
        {"pa4x_search_en", 82, false, 1, {121, 13, 0}, "pia", " Korg Pa4Xm sound set - midi-channel 2", false, 42},
        {"pa1000_musikant_de", 91, true, 2, {99, 0, 126}, nullptr, " Korg Pa1000 Soundset - Midikanal 3", false, 0},
        {"pa1000_musikant_en", 91, false, 2, {99, 0, 126}, nullptr, " Korg Pa1000 sound set - midi-channel 3", false, 0},
        {"pa5x_userkits_de", 103, true, 9, {120, 65, 71}, nullptr, " Korg Pa5Xm Soundset - Midikanal 10", true, 0},
        {"pa5x_userkits_en", 103, false, 9, {120, 65, 71}, nullptr, " Korg Pa5Xm sound set - midi-channel 10", true, 0},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        SearchFormRig rig(s.code, s.german, s.strip, s.v);
        TGroupedBrowserForm& w = *rig.w;
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(s.title));
        EXPECT_EQ(w.LB_Drums->isVisible(), s.kits);
        EXPECT_EQ(w.Btn_Search->isVisible(), !s.kits);
        EXPECT_EQ(w.L_Categories->text(), s.kits ? "Drumsets:" : s.german ? "Kategorien:" : "Categories:");
        if (s.kits) EXPECT_EQ(w.LB_Drums->currentItem()->text(), QStringLiteral("User Drumkit 200"));
        else EXPECT_GE(w.LB_Sounds->currentRow(), 0);
        if (s.search) {
            QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
            ASSERT_TRUE(w.Panel_SoundsCover->isVisible());
            QTest::keyClicks(w.E_SelectSoundName, QString::fromUtf8(s.search));
            EXPECT_EQ(w.SelectedSoundsList->count(), s.hits);
        }
        EXPECT_EQ(w.Panel_SoundsCover->isVisible(), s.search != nullptr);
        EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("grouped_") + QString::fromUtf8(s.name))));
    }
}

TEST(GroupedSearchForm, SearchBoxKeepsItsKeysAndAHitChooses)
{
    SearchFormRig rig(82, false, 1, {121, 13, 0});
    TGroupedBrowserForm& w = *rig.w;
    int forwarded = 0, closed = 0;
    w.ForwardKey = [&](QKeyEvent*, bool) {
        ++forwarded;
        return true;
    };
    w.OnClosed = [&] { ++closed; };
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    w.E_SelectSoundName->setFocus();
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("italian"));
    EXPECT_EQ(forwarded, 0);
    ASSERT_EQ(w.SelectedSoundsList->count(), 1);
    soundtest::clickRow(w.SelectedSoundsList, 0);
    const TMidiChannelData& d = rig.doc.song().MidiData[1];
    EXPECT_EQ(d.CtrlArray[32].CtrlValue, 14);
    // The label menu names the save item after the checked bank.
    w.PrepareLabelMenu();
    EXPECT_EQ(w.PM_SavePatches->text(), QStringLiteral("save Factory sounds"));
    EXPECT_EQ(w.PM_SortPatches->text(), QStringLiteral("Sort sounds"));
    QTest::mouseClick(w.RB_Groups[1], Qt::LeftButton);
    w.PrepareLabelMenu();
    EXPECT_EQ(w.PM_SavePatches->text(), QStringLiteral("save Legacy sounds"));
    // Enter in the search box confirms.
    QTest::keyClick(w.E_SelectSoundName, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(forwarded, 0);
}

// The clicked hit stays marked after the choice; a new search marks none.
TEST(GroupedSearchForm, TheClickedHitStaysMarked)
{
    SearchFormRig rig(82, true, 1, {121, 13, 0});
    TGroupedBrowserForm& w = *rig.w;
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("pia"));
    ASSERT_GT(w.SelectedSoundsList->count(), 3);
    auto click = [&](int row) {
        QListWidget* l = w.SelectedSoundsList;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    };
    click(2);
    EXPECT_EQ(w.SelectedSoundsList->currentRow(), 2);
    ASSERT_NE(w.SelectedSoundsList->currentItem(), nullptr);
    EXPECT_TRUE(w.SelectedSoundsList->currentItem()->isSelected());
    EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("grouped_pa4x_search_hit_marked_de"))));
    click(0);
    EXPECT_EQ(w.SelectedSoundsList->currentRow(), 0);
    QTest::keyClick(w.E_SelectSoundName, Qt::Key_N);
    EXPECT_EQ(w.SelectedSoundsList->currentRow(), -1);
}

}  // namespace groupedsearchtest
