// The multi-bank browser window: the Pa3X factory sounds, the Kronos Presets
// and GM2 kits and the MP11, in both languages; a bank switch by its radio
// button and a click through the lists.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/GroupedWindowRig.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace groupedtest {

using namespace vlx;
using windowtest::artifact;

namespace {

using GroupedFormRig = soundtest::GroupedWindowRig;

}  // namespace

TEST(GroupedBrowserForm, ScreenshotsOfTheBanksAndKits)
{
    struct Shot {
        const char* name;
        int code;
        bool german;
        int strip;
        std::array<int, 3> v;
        const char* switchTo;  // a bank chosen by its radio button, or null
        const char* title;
        bool kits;
    };
    const Shot shots[] = {
        {"grouped_pa3x_factory_de", 64, true, 1, {121, 16, 21}, nullptr, "Korg Pa3Xm Soundset - Midikanal 2", false},
        {"grouped_pa3x_factory_en", 64, false, 1, {121, 16, 21}, nullptr, "Korg Pa3Xm sound set - midi-channel 2", false},
        {"grouped_kronos_presets_de", 78, true, 1, {0, 0, 0}, nullptr, "Korg Kronos Soundset - Midikanal 2", false},
        {"grouped_kronos_presets_en", 78, false, 1, {0, 0, 0}, nullptr, "Korg Kronos sound set - midi-channel 2", false},
        {"grouped_kronos_gm2kits_de", 78, true, 9, {120, 0, 40}, nullptr, "Korg Kronos Soundset - Midikanal 10", true},
        {"grouped_kronos_gm2kits_en", 78, false, 9, {120, 0, 40}, nullptr, "Korg Kronos sound set - midi-channel 10", true},
        // The narrowest bank radio: "User Sounds" in 97.
        {"grouped_pa2x_user_de", 43, true, 1, {121, 64, 0}, nullptr, "Korg Pa2Xpro Soundset - Midikanal 2", false},
        {"grouped_pa2x_user_en", 43, false, 1, {121, 64, 0}, nullptr, "Korg Pa2Xpro sound set - midi-channel 2", false},
        {"grouped_pa800_user_de", 42, true, 1, {121, 64, 3}, nullptr, "Korg Pa800 Soundset - Midikanal 2", false},
        {"grouped_pa800_user_en", 42, false, 1, {121, 64, 3}, nullptr, "Korg Pa800 sound set - midi-channel 2", false},
        {"grouped_mp11_de", 67, true, 1, {8, 0, 4}, nullptr, "Miditemp MP11 Soundset - Midikanal 2", false},
        {"grouped_mp11_en", 67, false, 1, {8, 0, 4}, nullptr, "Miditemp MP11 sound set - midi-channel 2", false},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        GroupedFormRig rig(s.code, s.german, s.strip, s.v);
        TGroupedBrowserForm& w = *rig.w;
        // The sound view's save button, as while the Auto-Revoicer window is open.
        rig.b->SaveToRevoicerVisible = !s.kits;
        w.ShowState();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(s.title));
        EXPECT_EQ(w.LB_Drums->isVisible(), s.kits);
        EXPECT_EQ(w.LB_Categories->isVisible(), !s.kits);
        if (s.kits) EXPECT_GE(w.LB_Drums->currentRow(), 0);
        else EXPECT_GE(w.LB_Sounds->currentRow(), 0);
        EXPECT_EQ(w.Btn_Cancel->text(), s.german ? "Abbrechen" : "Cancel");
        EXPECT_TRUE(w.grab().save(artifact(QString::fromUtf8(s.name))));
    }
}

// Each window's designed client size, the places, widths, heights and texts
// of its bank radios and solo box, each bank's category list width, the sound
// list's heading and the button row along the bottom.
TEST(GroupedBrowserForm, DesignedSizesRadiosAndHeadings)
{
    struct Radio {
        int x;
        const char* text;
        int width = 0;  // 0: the set gives none
    };
    struct Case {
        int code;
        std::array<int, 3> v;
        int width, height;
        std::vector<Radio> radios;  // the visible ones, in order
        const char* sounds;
        int soundsX = 170;             // the sound list heading's left edge
        QRect firstNote{165, 0, 40, 22};  // its top is the buttons' row
        int radioH = 20;                  // the bank radios and the solo box
        int soloW = 55;
        int saveH = 22;                   // "save to Revoicer"
        std::vector<int> catW{};          // per shown bank; empty: 150 each
    };
    const std::vector<Radio> pa800{{15, "Werksklänge"}, {148, "User Sounds"}};
    const std::vector<Radio> pa2x{{15, "Werksklänge", 100}, {148, "User Sounds", 97}};
    const std::vector<Radio> korg{{15, "Werksklänge", 100}, {148, "User Sounds", 100}};
    const Case cases[] = {
        {42, {121, 16, 21}, 400, 315, pa800, "Sounds", 170, {165, 0, 40, 22}, 20, 55, 22, {150, 145}},
        {43, {121, 16, 21}, 400, 315, pa2x, "Sounds:", 170, {165, 0, 40, 22}, 17, 50},
        {52, {121, 3, 0}, 400, 315, korg, "Sounds:", 170, {165, 0, 40, 22}, 17, 50},
        {64, {121, 16, 21}, 400, 315, korg, "Sounds", 170, {165, 0, 40, 22}, 17, 50},
        {75, {121, 10, 0}, 400, 315, korg, "Sounds", 165, {170, 0, 35, 22}, 17, 50},
        {67, {0, 0, 0}, 400, 295, {}, "Sounds:"},
        {78, {0, 0, 0}, 400, 315, {{15, "Werksklänge", 110}, {125, "GM2 Sounds", 100}, {230, "User Sounds", 100}},
         "Sounds", 170, {165, 0, 40, 22}, 17, 50, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GroupedFormRig rig(c.code, false, 2, c.v);
        TGroupedBrowserForm& w = *rig.w;
        EXPECT_EQ(w.size(), QSize(c.width, c.height));
        std::vector<QRadioButton*> shown;
        for (QRadioButton* rb : w.RB_Groups)
            if (rb->isVisible()) shown.push_back(rb);
        ASSERT_EQ(shown.size(), c.radios.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->x(), c.radios[i].x);
            EXPECT_EQ(shown[i]->text(), QString::fromUtf8(c.radios[i].text));
            if (c.radios[i].width > 0) EXPECT_EQ(shown[i]->width(), c.radios[i].width) << c.radios[i].text;
        }
        EXPECT_EQ(w.L_Sounds->text(), QString::fromUtf8(c.sounds));
        EXPECT_EQ(w.L_Sounds->x(), c.soundsX);
        EXPECT_EQ(w.Btn_GoToFirstNote->geometry(), c.firstNote.translated(0, c.height - 30));
        EXPECT_EQ(w.Btn_OK->geometry(), QRect(310, c.height - 30, 80, 22));
        EXPECT_EQ(w.Btn_Cancel->geometry(), QRect(220, c.height - 30, 80, 22));
        EXPECT_EQ(w.Btn_SaveToRevoicer->geometry(), QRect(10, c.height - 30, 140, c.saveH));
        EXPECT_EQ(w.CB_Solo->geometry(), QRect(340, 5, c.soloW, c.radioH));
        for (QRadioButton* rb : shown) EXPECT_EQ(rb->height(), c.radioH) << rb->text().toStdString();
        // Each bank's category list, shown by its radio (one bank: the list shown).
        for (size_t i = 0; i < std::max<size_t>(shown.size(), 1); ++i) {
            if (!shown.empty()) QTest::mouseClick(shown[i], Qt::LeftButton);
            SCOPED_TRACE(i);
            ASSERT_TRUE(w.LB_Categories->isVisible());
            EXPECT_EQ(w.LB_Categories->geometry(), QRect(10, c.height - 270, c.catW.empty() ? 150 : c.catW[i], 231));
        }
    }
}

// Which controls point with the hand, per window: the rest keep the arrow.
// A press just right of the factory radio's box picks no bank.
TEST(GroupedBrowserForm, HandCursorAndTheFactoryRadiosClickArea)
{
    enum Control { Radios, Solo, Save, FirstNote, Cancel, Ok, CategoriesLabel, SoundsLabel, Count };
    struct Case {
        int code;
        std::array<bool, Count> hand;
    };
    //                      radios solo   save   < >    cancel ok     cat.   sounds
    const Case cases[] = {
        {42, {true, true, false, false, false, false, false, false}},
        {43, {true, true, true, true, true, true, false, false}},
        {52, {true, true, true, true, true, true, false, false}},
        {64, {true, true, true, false, true, true, false, false}},
        {75, {true, true, true, true, true, true, false, false}},
        {78, {true, false, true, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        GroupedFormRig rig(c.code, true, 2, {121, 16, 21});
        TGroupedBrowserForm& w = *rig.w;
        const std::pair<Control, QWidget*> controls[] = {
            {Solo, w.CB_Solo},           {Save, w.Btn_SaveToRevoicer},        {FirstNote, w.Btn_GoToFirstNote},
            {Cancel, w.Btn_Cancel},      {Ok, w.Btn_OK},                      {CategoriesLabel, w.L_Categories},
            {SoundsLabel, w.L_Sounds},
        };
        for (const auto& [control, widget] : controls) {
            SCOPED_TRACE(testing::Message() << c.code << " " << widget->objectName().toStdString());
            EXPECT_EQ(widget->cursor().shape(), c.hand[control] ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        for (QRadioButton* rb : w.RB_Groups) {
            SCOPED_TRACE(testing::Message() << c.code << " " << rb->objectName().toStdString());
            EXPECT_EQ(rb->cursor().shape(), c.hand[Radios] ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    // The Pa models' factory radio ends at 115: a press of any button at
    // 130 finds no radio and leaves the user bank shown.
    for (const int code : {43, 52, 64, 75}) {
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            SCOPED_TRACE(testing::Message() << code << (button == Qt::LeftButton ? " left" : " right"));
            GroupedFormRig rig(code, false, 2, {121, 64, 0});
            TGroupedBrowserForm& w = *rig.w;
            ASSERT_EQ(rig.b->View.Current, 1);
            const QPoint p(130, 12);
            QWidget* under = w.childAt(p);
            EXPECT_EQ(under, nullptr);
            QTest::mouseClick(under ? under : &w, button, {}, under ? under->mapFrom(&w, p) : p);
            EXPECT_EQ(rig.b->View.Current, 1);
            EXPECT_TRUE(w.RB_Groups[1]->isChecked());
        }
    }
}

TEST(GroupedBrowserForm, RadioButtonSwitchesTheBankAndAClickWrites)
{
    GroupedFormRig rig(43, false, 2, {121, 16, 21});
    TGroupedBrowserForm& w = *rig.w;
    ASSERT_EQ(w.RB_Groups.size(), 2u);
    EXPECT_TRUE(w.RB_Groups[0]->isChecked());
    QTest::mouseClick(w.RB_Groups[1], Qt::LeftButton);
    EXPECT_TRUE(w.RB_Groups[1]->isChecked());
    EXPECT_EQ(w.LB_Categories->item(0)->text(), QStringLiteral("Usersounds"));
    soundtest::clickRow(w.LB_Sounds, 4);
    const TMidiChannelData& d = rig.doc.song().MidiData[2];
    EXPECT_EQ(d.Patch, 4);
    EXPECT_EQ(d.CtrlArray[32].CtrlValue, 64);
}

// A bank radio shows its bank as the mouse button goes down, before the
// release; a press released away from the radio leaves the pressed bank
// shown and checked.
TEST(GroupedBrowserForm, RadioButtonShowsItsBankOnThePress)
{
    GroupedFormRig rig(43, false, 2, {121, 16, 21});
    TGroupedBrowserForm& w = *rig.w;
    ASSERT_EQ(w.RB_Groups.size(), 2u);
    QTest::mousePress(w.RB_Groups[1], Qt::LeftButton);
    EXPECT_TRUE(w.RB_Groups[1]->isChecked());
    EXPECT_FALSE(w.RB_Groups[0]->isChecked());
    EXPECT_EQ(w.LB_Categories->item(0)->text(), QStringLiteral("Usersounds"));
    QTest::mouseRelease(w.RB_Groups[1], Qt::LeftButton, {}, QPoint(-40, -40));
    EXPECT_TRUE(w.RB_Groups[1]->isChecked());
    EXPECT_FALSE(w.RB_Groups[0]->isChecked());
    EXPECT_EQ(w.LB_Categories->item(0)->text(), QStringLiteral("Usersounds"));
    // Back with a whole click.
    QTest::mouseClick(w.RB_Groups[0], Qt::LeftButton);
    EXPECT_TRUE(w.RB_Groups[0]->isChecked());
    EXPECT_NE(w.LB_Categories->item(0)->text(), QStringLiteral("Usersounds"));
}

// The bank radios act on the press of any mouse button, not the left one
// alone: the pressed bank is shown and its radio checked, in every family
// of these browsers (Korg, Roland, Motif, S90).
TEST(GroupedBrowserForm, AnyMouseButtonShowsTheBankOfItsRadio)
{
    // Korg Pa500, Pa3X, Kronos, Pa4X; Roland SonicCell, fantom XR,
    // Integra-7, Juno-Stage; Yamaha S90, Motif XF.
    for (const int code : {43, 64, 78, 82, 45, 25, 71, 68, 33, 69}) {
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << code << (button == Qt::RightButton ? " right" : " middle"));
            GroupedFormRig rig(code, false, 1, {0, 0, 0});
            TGroupedBrowserForm& w = *rig.w;
            const int before = rig.b->View.Current;
            int target = -1;
            for (size_t i = 0; i < w.RB_Groups.size() && target < 0; ++i)
                if (int(i) != before && w.RB_Groups[i]->isVisible()) target = int(i);
            ASSERT_GE(target, 0);
            QRadioButton* rb = w.RB_Groups[size_t(target)];
            QTest::mousePress(rb, button);
            EXPECT_EQ(rig.b->View.Current, target);
            EXPECT_TRUE(rb->isChecked());
            QTest::mouseRelease(rb, button);
            EXPECT_EQ(rig.b->View.Current, target);
            EXPECT_TRUE(rb->isChecked());
            EXPECT_FALSE(w.RB_Groups[size_t(before)]->isChecked());
            if (code == 64 && button == Qt::RightButton)
                EXPECT_TRUE(w.grab().save(artifact("grouped_pa3x_right_press")));
        }
    }
}

}  // namespace groupedtest
