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
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QMenu>

namespace groupedsearchtest {

using namespace vlx;
using windowtest::artifact;

namespace {

// The rig of every multi-bank window test; these sets' lists say nothing.
struct SearchFormRig : soundtest::GroupedWindowRig {
    // An EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. A set that reports a message while loading fails the test but still leaves a
    // usable window.
    SearchFormRig(int code, bool german, int strip, std::array<int, 3> v) : GroupedWindowRig(code, german, strip, v)
    {
        EXPECT_TRUE(messages.isEmpty());
    }
};

// "Suchen" pressed: the panel's slide, tick by tick, to its end.
void slideSearchPanel(TGroupedBrowserForm& w)
{
    // The same button also shuts an open panel, so this helper opens the panel only when it starts
    // shut.
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    // The timer's handler is called directly, so the slide needs no event loop and no real time.
    // The limit of 200 ends the loop if the timer never stops; a full opening takes 51 ticks.
    for (int i = 0; i < 200 && w.SearchPanelTimer->isActive(); ++i) w.SearchPanelTimerTimer();
}

}  // namespace

// Each state is built in a fresh rig, checked by title, visible lists and hit count, then saved as
// a picture. The pictures are only written, not compared, so a changed drawing fails nothing here.
TEST(GroupedSearchForm, ScreenshotsOfTheWindowStates)
{
    struct Shot {
        const char* name;
        int code;
        bool german;
        // Counted from 0, while the title counts channels from 1: strip 1 reads "Midikanal 2",
        // strip 9 "Midikanal 10".
        int strip;
        std::array<int, 3> v;
        const char* search;  // typed into the opened search panel, or null
        const char* title;
        bool kits;
        // Compared only when search is set; the 0 in the other rows is not checked.
        int hits;
    };
    // German and English rows come in pairs with the same set, strip and sound, so the language
    // may change the title but not the 42 hits for "pia".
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
        // The kit case is decided before the language: both languages show "Drumsets:", and only
        // the sound view has two captions.
        EXPECT_EQ(w.L_Categories->text(), s.kits ? "Drumsets:" : s.german ? "Kategorien:" : "Categories:");
        // The else belongs to the test of s.kits, because gtest's macros are written so that they
        // do not capture a following else.
        if (s.kits) EXPECT_EQ(w.LB_Drums->currentItem()->text(), QStringLiteral("User Drumkit 200"));
        else EXPECT_GE(w.LB_Sounds->currentRow(), 0);
        if (s.search) {
            slideSearchPanel(w);
            ASSERT_TRUE(w.Panel_SoundsCover->isVisible());
            // The hits are counted straight after the last letter: typing searches at once, unlike
            // a change of bank, which waits for the delayed search.
            QTest::keyClicks(w.E_SelectSoundName, QString::fromUtf8(s.search));
            EXPECT_EQ(w.SelectedSoundsList->count(), s.hits);
        }
        // Checked for every shot, so a window opened without a search must also keep the panel
        // hidden.
        EXPECT_EQ(w.Panel_SoundsCover->isVisible(), s.search != nullptr);
        EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("grouped_") + QString::fromUtf8(s.name))));
    }
}

// Two counters watch the window from outside: one for keys handed to the program's keyboard, one
// for the closing. The first must stay 0 from the first letter to the final Enter.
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
    slideSearchPanel(w);
    w.E_SelectSoundName->setFocus();
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("italian"));
    EXPECT_EQ(forwarded, 0);
    // Stops the test unless exactly one sound matches, so the row clicked next exists and is the
    // only possible choice.
    ASSERT_EQ(w.SelectedSoundsList->count(), 1);
    soundtest::clickRow(w.SelectedSoundsList, 0);
    const TMidiChannelData& d = rig.doc.song().MidiData[1];
    // The strip opened with 13 as its bank select LSB (controller 32), so 14 in the song's data
    // shows that the click chose the hit and wrote it.
    EXPECT_EQ(d.CtrlArray[32].CtrlValue, 14);
    // The label menu names the save item after the checked bank.
    w.PrepareLabelMenu();
    // The menu's texts are set by PrepareLabelMenu, so it has to run again after the radio is
    // clicked before the item can name the Legacy bank.
    EXPECT_EQ(w.PM_SavePatches->text(), QStringLiteral("save Factory sounds"));
    EXPECT_EQ(w.PM_SortPatches->text(), QStringLiteral("Sort sounds"));
    QTest::mouseClick(w.RB_Groups[1], Qt::LeftButton);
    w.PrepareLabelMenu();
    EXPECT_EQ(w.PM_SavePatches->text(), QStringLiteral("save Legacy sounds"));
    // Enter in the search box confirms.
    QTest::keyClick(w.E_SelectSoundName, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closed, 1);
    // Checked again at the end because Enter, too, must be handled by the window and not
    // forwarded.
    EXPECT_EQ(forwarded, 0);
}

// The clicked hit stays marked after the choice; a new search marks none.
TEST(GroupedSearchForm, TheClickedHitStaysMarked)
{
    SearchFormRig rig(82, true, 1, {121, 13, 0});
    TGroupedBrowserForm& w = *rig.w;
    slideSearchPanel(w);
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("pia"));
    ASSERT_GT(w.SelectedSoundsList->count(), 3);
    // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
    // to the list widget itself.
    auto click = [&](int row) {
        QListWidget* l = w.SelectedSoundsList;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    };
    // Row 2 first, then row 0: a list that fell back to its first row or to no row after a choice
    // would fail on the first click.
    click(2);
    EXPECT_EQ(w.SelectedSoundsList->currentRow(), 2);
    ASSERT_NE(w.SelectedSoundsList->currentItem(), nullptr);
    EXPECT_TRUE(w.SelectedSoundsList->currentItem()->isSelected());
    EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("grouped_pa4x_search_hit_marked_de"))));
    click(0);
    EXPECT_EQ(w.SelectedSoundsList->currentRow(), 0);
    QTest::keyClick(w.E_SelectSoundName, Qt::Key_N);
    // Qt gives -1 as the current row when there is none, so the mark of the last hit must not
    // carry over to the refilled list.
    EXPECT_EQ(w.SelectedSoundsList->currentRow(), -1);
}

}  // namespace groupedsearchtest

namespace groupedsearchtest {

// The window's designed places: 460 by 315, the four or five radios of the
// model, the lists, the buttons and the search panel's controls.
TEST(GroupedSearchForm, ControlsStandAtTheirPlaces)
{
    struct Place {
        const char* name;
        QRect rect;  // a width or height of 0: not compared
    };
    // Positions are compared with pos(), which counts from the parent widget's corner, so a
    // control inside a panel is placed relative to that panel. The panel's height of 0 is left
    // uncompared here and checked on its own further down.
    const Place common[] = {
        {"L_VoiceType", {15, 5, 0, 0}},           {"L_Categories", {15, 25, 0, 0}},
        {"L_Sounds", {205, 25, 0, 0}},            {"LB_Categories", {10, 45, 185, 231}},
        {"LB_Sounds", {200, 45, 250, 231}},       {"LB_Drums", {10, 45, 440, 231}},
        {"Btn_SaveToRevoicer", {10, 285, 150, 22}}, {"Btn_GoToFirstNote", {170, 285, 40, 22}},
        {"Btn_Search", {220, 285, 60, 22}},       {"Btn_Cancel", {290, 285, 0, 0}},
        {"Btn_OK", {380, 285, 70, 22}},           {"Panel_SoundsCover", {10, 28, 440, 0}},
        {"L_SearchForSounds", {0, 0, 440, 32}},   {"L_SoundName", {14, 37, 0, 0}},
        {"E_SelectSoundName", {100, 35, 330, 22}}, {"SelectedSoundsList", {10, 60, 420, 181}},
    };
    struct Model {
        int code;
        // In the order of RB_Groups; the list's length is also the number of radios the model must
        // have.
        std::vector<std::pair<int, int>> radios;  // x, width
        int soloX;
    };
    const Model models[] = {
        {82, {{80, 90}, {170, 80}, {250, 60}, {310, 60}}, 400},
        {103, {{80, 90}, {170, 80}, {250, 60}, {310, 60}}, 400},
        {90, {{80, 90}, {170, 80}, {250, 60}, {310, 60}}, 400},
        {91, {{70, 70}, {142, 80}, {225, 70}, {295, 50}, {350, 55}}, 402},
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.code);
        SearchFormRig rig(m.code, false, 1, {121, 0, 0});
        TGroupedBrowserForm& w = *rig.w;
        EXPECT_EQ(w.size(), QSize(460, 315));
        for (const Place& p : common) {
            SCOPED_TRACE(p.name);
            // Looks through all nested children by object name, so renaming a control's object
            // name breaks this lookup even if the member keeps its name.
            const QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(p.name));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->pos(), p.rect.topLeft());
            if (p.rect.width() > 0) EXPECT_EQ(c->width(), p.rect.width());
            if (p.rect.height() > 0) EXPECT_EQ(c->height(), p.rect.height());
        }
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(w.RB_Groups.size(), m.radios.size());
        for (size_t i = 0; i < m.radios.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(w.RB_Groups[i]->geometry().topLeft(), QPoint(m.radios[i].first, 5));
            EXPECT_EQ(w.RB_Groups[i]->width(), m.radios[i].second);
        }
        EXPECT_EQ(w.CB_Solo->pos(), QPoint(m.soloX, 5));
        // Here 0 is the expected value: a new window starts with the panel shut.
        EXPECT_EQ(w.Panel_SoundsCover->height(), 0);
        // The panel's heading in its large type, whole within its 440 pixels.
        EXPECT_EQ(w.L_SearchForSounds->font().pointSize(), 24);
        EXPECT_LE(w.L_SearchForSounds->fontMetrics().horizontalAdvance(w.L_SearchForSounds->text()), 440);
    }
    // The German row of buttons with the revoicer's button shown: every text fits.
    SearchFormRig rig(91, true, 1, {121, 1, 2});
    TGroupedBrowserForm& w = *rig.w;
    // The flag is set on the browser, and the window takes it over only in ShowState, so the call
    // has to follow the change.
    rig.b->SaveToRevoicerVisible = true;
    w.ShowState();
    // Six pixels of each button are kept free of text: a button 60 wide may carry a caption of at
    // most 54.
    for (QPushButton* b : {w.Btn_SaveToRevoicer, w.Btn_GoToFirstNote, w.Btn_Search, w.Btn_Cancel, w.Btn_OK})
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 6) << b->text().toStdString();
    EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("grouped_pa1000_revoicer_de"))));
}

// The panel slides open to 251 and gives the box the focus, slides shut and
// gives "Suchen" the focus; the "Sounds" label opens its menu on any button.
TEST(GroupedSearchForm, PanelSlidesAndTheLabelOpensTheMenu)
{
    SearchFormRig rig(82, true, 1, {121, 13, 0});
    TGroupedBrowserForm& w = *rig.w;
    w.show();
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    EXPECT_TRUE(w.SearchPanelTimer->isActive());
    EXPECT_EQ(w.SearchPanelTimer->interval(), 6);
    // The first tick is made by hand to see the size of one step; it is why the count below starts
    // at 1.
    w.SearchPanelTimerTimer();
    EXPECT_EQ(w.Panel_SoundsCover->height(), 5);
    EXPECT_TRUE(w.Panel_SoundsCover->isVisible());
    int ticks = 1;
    while (w.SearchPanelTimer->isActive() && ticks < 200) {
        w.SearchPanelTimerTimer();
        ++ticks;
    }
    // Fifty steps of 5 pixels reach 250, so the last pixel up to 251 takes one more tick. The
    // count is exact only while the timer does not also fire by itself, hence no event loop runs
    // between the calls.
    EXPECT_EQ(ticks, 51);
    EXPECT_EQ(w.Panel_SoundsCover->height(), 251);
    EXPECT_EQ(w.focusWidget(), w.E_SelectSoundName);
    EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("grouped_pa4x_search_open_de"))));
    QTest::mouseClick(w.Btn_Search, Qt::LeftButton);
    ticks = 0;
    while (w.SearchPanelTimer->isActive() && ticks < 200) {
        w.SearchPanelTimerTimer();
        ++ticks;
    }
    // Shutting takes one tick more than opening, and the panel must then be hidden, not merely of
    // no height.
    EXPECT_EQ(ticks, 52);
    EXPECT_FALSE(w.Panel_SoundsCover->isVisible());
    EXPECT_EQ(w.focusWidget(), w.Btn_Search);

    QTest::mouseClick(w.L_VoiceType, Qt::RightButton);
    EXPECT_EQ(w.PM_SavePatches->text(), QStringLiteral("Factory-Sounds speichern"));
    // The click has already returned while the menu is up, so the menu must open without blocking;
    // a blocking one would hold the test here.
    EXPECT_TRUE(w.PopupMenu->isVisible());
    // An open popup takes the mouse and keyboard input, so it is closed before the window goes.
    w.PopupMenu->close();
}

}  // namespace groupedsearchtest

namespace groupedsearchtest {

// With the panel open, another bank's radio lists that bank's hits in the
// window once the delayed search has run.
TEST(GroupedSearchForm, ARadioShowsTheNewBanksHitsAfterTheDelay)
{
    // Declared first and so destroyed last: the window goes before the browser, and the browser
    // before the set, the document and the folder they were built on.
    QTemporaryDir dir;
    QStringList messages;
    auto set = GroupedSet::create(*groupedSetDesc(82), soundtest::sourceData(), dir.path() + "/", false,
                                  GroupedOptions{}, messages);
    SongDocument doc;
    soundtest::addChannel(doc.song(), 1, 121, 13, 0);
    NoBrowserOutput out;
    std::vector<std::function<void()>> due;
    BrowserHooks hooks;
    // Keeps the delayed work instead of waiting, so the test itself decides when the 100 ms are
    // over.
    hooks.After = [&due](int ms, std::function<void()> done) {
        EXPECT_EQ(ms, 100);
        due.push_back(std::move(done));
    };
    GroupedBrowser b(*set, doc, out, hooks);
    TGroupedBrowserForm w(b, false);
    OpenRequest r;
    r.Strip = 1;
    // Prepare loads strip 1, the channel added to the song above, into the browser; ShowState then
    // shows that state in the window.
    b.Prepare(r);
    w.ShowState();
    w.show();
    slideSearchPanel(w);
    QTest::keyClicks(w.E_SelectSoundName, QStringLiteral("sound 12"));
    const int factoryHits = w.SelectedSoundsList->count();
    // More than the 11 hits expected later, so the final count cannot be met by a list that never
    // changed.
    EXPECT_GT(factoryHits, 11);
    QTest::mouseClick(w.RB_Groups[3], Qt::LeftButton);  // User
    // Exactly one delayed call, and it comes from the radio: typing the search text has queued
    // none.
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(w.SelectedSoundsList->count(), factoryHits);  // not before the delay
    due.front()();
    // Ends the test on a wrong count, so item 0 is read only from a filled list.
    ASSERT_EQ(w.SelectedSoundsList->count(), 11);
    EXPECT_EQ(w.SelectedSoundsList->item(0)->text(), QStringLiteral("Usersound 12"));
}

}  // namespace groupedsearchtest
