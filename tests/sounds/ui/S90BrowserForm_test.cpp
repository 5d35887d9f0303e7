// The multi-bank window of the Yamaha S90 (its user group) and the Roland
// SonicCell (its kits), in both languages.
#include "support/WindowTestUtil.h"

#include "sounds/ui/GroupedWindowRig.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace vlx;
using windowtest::artifact;

// Opens the grouped browser through a rig that takes a set code, a language, a strip and a start
// sound, then reads the widgets back. The first test walks a table of such openings and checks
// title, visible list, selected row, bank radio and captions; the second measures the layout for
// codes 33 and 34. Each pass builds its own rig, so no selection carries over from one row to the
// next.
TEST(S90BrowserForm, ScreenshotsOfTheUserGroupAndTheSonicCellKits)
{
    using Shot = soundtest::GroupedShot;
    // Strips and programs count from 0 while titles and default names count from 1: strip 1 shows
    // as channel 2, and program 5 in {63, 8, 5} selects "UserVoice006".
    const Shot shots[] = {
        {"s90_user_de", 33, true, 1, {63, 8, 5}, " Yamaha S90 - Midikanal 2", "RB_user", false, "UserVoice006"},
        {"s90_user_en", 33, false, 1, {63, 8, 5}, " Yamaha S90 - midi-channel 2", "RB_user", false, "UserVoice006"},
        {"s90es_kits_en", 34, false, 9, {63, 32, 3}, "Yamaha S90 ES - midi-channel 10", "RB_presets", true,
         "Preset Kit 4"},
        {"soniccell_kits_de", 45, true, 9, {86, 64, 31}, "Roland SonicCell Soundset - Midikanal 10", "RB_presets", true,
         "Scrh&Voi&Wld"},
        {"soniccell_kits_en", 45, false, 9, {86, 64, 31}, "Roland ConicCell sound set - midi-channel 10", "RB_presets",
         true, "Scrh&Voi&Wld"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        soundtest::GroupedWindowRig rig(s.code, s.german, s.strip, s.v);
        EXPECT_TRUE(rig.messages.isEmpty());
        TGroupedBrowserForm& w = *rig.w;
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(s.title));
        EXPECT_EQ(w.LB_Drums->isVisible(), s.kits);
        // Kits have one list of their own; the selected row must be looked for in the list this
        // view shows.
        QListWidget* list = s.kits ? w.LB_Drums : w.LB_Sounds;
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), QString::fromUtf8(s.row));
        // Looked up by object name, so the table's group string must equal the radio's objectName,
        // otherwise this is null.
        auto* rb = w.findChild<QRadioButton*>(QString::fromUtf8(s.group));
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->isChecked());
        // Just the two code 33 shots get here; the heading and category are the same in German and
        // English.
        if (s.code != 45 && !s.kits) {
            EXPECT_EQ(w.L_Sounds->text(), "Presets");
            EXPECT_EQ(w.LB_Categories->currentItem()->text(), "Ba_Syn.Bass");
        }
        EXPECT_EQ(w.Btn_Cancel->text(), s.german ? "Abbrechen" : "Cancel");
        EXPECT_TRUE(w.grab().save(artifact(QString::fromUtf8(s.name))));
    }
}

// Both models keep the designed 400 x 315 window: the radios at their own
// places, the lists and the button row where the form puts them; only the
// voice list's heading stands 5 further left on the S90 ES.
TEST(S90BrowserForm, DesignedPlacesOfBothModels)
{
    for (int code : {33, 34}) {
        SCOPED_TRACE(code);
        soundtest::GroupedWindowRig rig(code, true, 1, {63, 0, 0});
        TGroupedBrowserForm& w = *rig.w;
        EXPECT_EQ(w.size(), QSize(400, 315));
        ASSERT_EQ(w.RB_Groups.size(), 3u);
        const int radioX[] = {15, 90, 150};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(w.RB_Groups[i]->x(), radioX[i]) << i;
            EXPECT_EQ(w.RB_Groups[i]->y(), 5) << i;
        }
        EXPECT_EQ(w.CB_Solo->pos(), QPoint(340, 5));
        EXPECT_EQ(w.L_Categories->pos(), QPoint(15, 25));
        EXPECT_EQ(w.L_Sounds->pos(), QPoint(code == 34 ? 165 : 170, 25));
        EXPECT_EQ(w.LB_Categories->geometry(), QRect(10, 45, 150, 231));
        EXPECT_EQ(w.LB_Sounds->geometry(), QRect(165, 45, 225, 231));
        // The kit list spans both other lists: it starts at 10 like the categories and ends at 10
        // + 380 = 390, as the voices do with 165 + 225.
        EXPECT_EQ(w.LB_Drums->geometry(), QRect(10, 45, 380, 231));
        const std::pair<QPushButton*, QRect> buttons[] = {
            {w.Btn_SaveToRevoicer, QRect(10, 285, 140, 22)},
            {w.Btn_GoToFirstNote, QRect(165, 285, 40, 22)},
            {w.Btn_Cancel, QRect(220, 285, 80, 22)},
            {w.Btn_OK, QRect(310, 285, 80, 22)},
        };
        for (const auto& [b, r] : buttons) EXPECT_EQ(b->geometry(), r) << b->objectName().toStdString();
    }
}
