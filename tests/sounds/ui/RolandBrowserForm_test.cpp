// The multi-bank window of the Roland sets: the Integra-7 SRX bank and its
// SRX kits, the fantom XR GM2 tones and the BK-9, in both languages.
#include "support/WindowTestUtil.h"

#include "sounds/ui/GroupedWindowRig.h"

#include "sounds/SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace rolandtest {

using namespace vlx;
using windowtest::artifact;

TEST(RolandBrowserForm, ScreenshotsOfTheBanksAndKits)
{
    using Shot = soundtest::GroupedShot;
    const Shot shots[] = {
        {"roland_integra7_srx_de", 71, true, 1, {93, 4, 3}, "Roland Integra-7 Soundset - Midikanal 2", "RB_srx", false},
        {"roland_integra7_srx_en", 71, false, 1, {93, 4, 3}, "Roland Integra-7 sound set - midi-channel 2", "RB_srx", false},
        {"roland_integra7_kits_de", 71, true, 9, {92, 2, 0}, "Roland Integra-7 Soundset - Midikanal 10", "RB_srx", true},
        {"roland_integra7_kits_en", 71, false, 9, {92, 2, 0}, "Roland Integra-7 sound set - midi-channel 10", "RB_srx", true},
        {"roland_fantom_gm2_de", 25, true, 1, {121, 2, 25}, " Roland fantom XR Soundset - Midikanal 2", "RB_gm2", false},
        {"roland_fantom_gm2_en", 25, false, 1, {121, 2, 25}, " Roland fantom XR sound set - midi-channel 2", "RB_gm2", false},
        {"roland_bk9_de", 72, true, 1, {0, 4, 0}, "Roland BK-9 Soundset - Midikanal 2", "RB_sounds", false},
        {"roland_bk9_en", 72, false, 1, {0, 4, 0}, "Roland BK-9 sound set - midi-channel 2", "RB_sounds", false},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        soundtest::GroupedWindowRig rig(s.code, s.german, s.strip, s.v);
        EXPECT_TRUE(rig.messages.isEmpty());
        GroupedBrowser& b = *rig.b;
        TGroupedBrowserForm& w = *rig.w;
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(s.title));
        EXPECT_EQ(w.LB_Drums->isVisible(), s.kits);
        if (s.kits) EXPECT_GE(w.LB_Drums->currentRow(), 0);
        else if (b.View.structureShown()) {
            // The GM2 tones: family, capital tone and variation side by side.
            EXPECT_FALSE(w.LB_Sounds->isVisible());
            EXPECT_TRUE(w.LB_CapitalTones->isVisible());
            EXPECT_EQ(w.LB_Categories->currentRow(), 3);
            EXPECT_EQ(w.LB_CapitalTones->currentRow(), 1);
            EXPECT_EQ(w.LB_Variations->currentRow(), 2);
            EXPECT_EQ(w.L_Variations->text(), s.german ? "Variationen" : "Variations");
            EXPECT_EQ(w.L_Categories->text(), s.german ? "Kategorien" : "Categories");
            EXPECT_LE(w.LB_Variations->geometry().right(), w.width());
            EXPECT_FALSE(w.LB_Categories->geometry().intersects(w.LB_CapitalTones->geometry()));
            EXPECT_FALSE(w.LB_CapitalTones->geometry().intersects(w.LB_Variations->geometry()));
        } else {
            EXPECT_GE(w.LB_Sounds->currentRow(), 0);
        }
        auto* rb = w.findChild<QRadioButton*>(QString::fromUtf8(s.group));
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->isChecked());
        // One bank: no radio button.
        EXPECT_EQ(rb->isVisible(), s.code != 72);
        // The bank buttons stand apart and before the solo box.
        for (QRadioButton* o : w.RB_Groups) {
            if (o == rb || !o->isVisible()) continue;
            EXPECT_FALSE(o->geometry().intersects(rb->geometry()));
            EXPECT_LE(o->geometry().right(), w.CB_Solo->geometry().left());
        }
        EXPECT_EQ(w.Btn_Cancel->text(), s.german ? "Abbrechen" : "Cancel");
        EXPECT_TRUE(w.grab().save(artifact(QString::fromUtf8(s.name))));
    }
}

// The Integra-7, Juno-Stage, BK-9, SD-50 and SonicCell head their sound list
// "Voices" in both languages, beside "Kategorien" / "Categories".
TEST(RolandBrowserForm, SoundListIsHeadedVoices)
{
    const struct {
        int code;
        std::array<int, 3> v;
    } cases[] = {{71, {89, 64, 0}}, {71, {121, 0, 0}}, {68, {87, 64, 0}}, {68, {87, 0, 0}}, {72, {0, 4, 0}},
                 {61, {87, 0, 0}},  {45, {87, 64, 0}},  {45, {121, 0, 0}}, {45, {87, 0, 0}}};
    for (const auto& c : cases)
        for (const bool german : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.code << " " << c.v[0] << (german ? " de" : " en"));
            soundtest::GroupedWindowRig rig(c.code, german, 1, c.v);
            EXPECT_TRUE(rig.w->L_Sounds->isVisible());
            EXPECT_EQ(rig.w->L_Sounds->text(), "Voices");
            EXPECT_EQ(rig.w->L_Categories->text(), german ? "Kategorien" : "Categories");
        }
}

// The Integra-7, Juno-Stage and SonicCell head their bank radios "Sounds";
// the Integra-7's GM2 and User radios stand in a second row under PCM and
// SRX, and the Juno-Stage's and SonicCell's kit list shows no radio. Their
// label menu opens from that heading.
TEST(RolandBrowserForm, BankRadiosUnderTheirSoundsHeading)
{
    for (const bool german : {true, false}) {
        SCOPED_TRACE(german);
        {
            soundtest::GroupedWindowRig rig(71, german, 1, {89, 64, 0});
            TGroupedBrowserForm& w = *rig.w;
            ASSERT_NE(w.L_Voices, nullptr);
            EXPECT_TRUE(w.L_Voices->isVisible());
            EXPECT_EQ(w.L_Voices->text(), "Sounds");
            auto rb = [&](const char* t) { return w.findChild<QRadioButton*>(QString::fromUtf8(t))->geometry(); };
            EXPECT_LT(w.L_Voices->geometry().right(), rb("RB_supernatural").left());
            EXPECT_EQ(rb("RB_pcm").top(), rb("RB_supernatural").top());
            EXPECT_EQ(rb("RB_srx").top(), rb("RB_supernatural").top());
            EXPECT_GT(rb("RB_gm2").top(), rb("RB_pcm").bottom() - 2);
            EXPECT_EQ(rb("RB_gm2").left(), rb("RB_pcm").left());
            EXPECT_EQ(rb("RB_user").top(), rb("RB_gm2").top());
            EXPECT_FALSE(rb("RB_user").intersects(rb("RB_gm2")));
            for (QRadioButton* o : w.RB_Groups) {
                EXPECT_LE(o->geometry().right(), w.CB_Solo->geometry().left());
                EXPECT_LT(o->geometry().bottom(), w.L_Categories->geometry().top());
            }
            EXPECT_TRUE(w.grab().save(artifact(german ? "roland_integra7_radios_de" : "roland_integra7_radios_en")));
        }
        // The Juno-Stage and the SonicCell: the label menu opens from the heading.
        const struct {
            int code;
            const char* save;  // the Presets bank's save item
            const char* name;  // of the screenshots
        } menus[] = {
            {68, german ? "Preset-Patches speichern" : "save Preset patches", "junostage"},
            {45, german ? "Presets speichern" : "save presets", "soniccell"},
        };
        for (const auto& m : menus) {
            SCOPED_TRACE(m.code);
            const QString shot = QStringLiteral("roland_%1_%2_%3").arg(QString::fromLatin1(m.name));
            {
                soundtest::GroupedWindowRig rig(m.code, german, 1, {87, 64, 0});
                TGroupedBrowserForm& w = *rig.w;
                ASSERT_NE(w.L_Voices, nullptr);
                EXPECT_EQ(w.L_Voices->text(), "Sounds");
                EXPECT_TRUE(w.RB_Groups[0]->isVisible());
                EXPECT_LT(w.L_Voices->geometry().right(), w.RB_Groups[0]->geometry().left());
                ASSERT_NE(w.PopupMenu, nullptr);
                // The menu opens on a press of the heading, not of the category label.
                QMouseEvent onCategories(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                                         Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w.L_Categories, &onCategories);
                EXPECT_FALSE(w.PopupMenu->isVisible());
                QMouseEvent onHeading(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                                      Qt::RightButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w.L_Voices, &onHeading);
                EXPECT_TRUE(w.PopupMenu->isVisible());
                EXPECT_EQ(w.PM_SavePatches->text(), QString::fromUtf8(m.save));
                w.PopupMenu->hide();
                EXPECT_TRUE(w.grab().save(artifact(shot.arg("radios").arg(german ? "de" : "en"))));
            }
            {
                soundtest::GroupedWindowRig rig(m.code, german, 9, {86, 64, 0});
                TGroupedBrowserForm& w = *rig.w;
                EXPECT_TRUE(w.LB_Drums->isVisible());
                ASSERT_NE(w.L_Voices, nullptr);
                EXPECT_FALSE(w.L_Voices->isVisible());
                for (QRadioButton* o : w.RB_Groups) EXPECT_FALSE(o->isVisible());
                EXPECT_TRUE(w.grab().save(artifact(shot.arg("kits").arg(german ? "de" : "en"))));
            }
        }
    }
}

TEST(RolandBrowserForm, FantomLabelsFollowTheBankAndCardsFillTheWidth)
{
    for (bool german : {true, false}) {
        SCOPED_TRACE(german);
        QTemporaryDir dir;
        SongDocument doc;
        NoBrowserOutput out;
        QStringList messages;
        auto set = GroupedSet::create(*groupedSetDesc(25), soundtest::sourceData(), dir.path() + "/", german,
                                      GroupedOptions{}, messages);
        soundtest::addChannel(doc.song(), 1, 87, 64, 0);
        GroupedBrowser b(*set, doc, out);
        TGroupedBrowserForm w(b, german);
        OpenRequest r;
        r.Strip = 1;
        r.German = german;
        b.Prepare(r);
        w.ShowState();
        w.show();
        QCoreApplication::processEvents();
        const QString categories = german ? "Kategorien" : "Categories";
        // The window's own heading until a bank radio retitles it; the
        // opening heads the preset sounds "Sounds", the radios name the bank.
        EXPECT_EQ(w.L_Categories->text(), categories + ":");
        EXPECT_EQ(w.L_Sounds->text(), "Sounds");
        EXPECT_TRUE(w.L_Sounds->isVisible());
        w.findChild<QRadioButton*>("RB_user")->click();
        EXPECT_EQ(w.L_Sounds->text(), "Patches");
        EXPECT_TRUE(w.L_Sounds->isVisible());
        EXPECT_TRUE(w.LB_Categories->isVisible());
        w.findChild<QRadioButton*>("RB_card")->click();
        // One list of every card sound under "Sounds", no category list.
        EXPECT_EQ(w.L_Categories->text(), "Sounds");
        EXPECT_FALSE(w.LB_Categories->isVisible());
        EXPECT_FALSE(w.L_Sounds->isVisible());
        ASSERT_TRUE(w.LB_Sounds->isVisible());
        EXPECT_EQ(w.LB_Sounds->count(), 256);
        EXPECT_EQ(w.LB_Sounds->currentRow(), -1);
        EXPECT_EQ(w.LB_Sounds->geometry().left(), w.LB_Categories->geometry().left());
        EXPECT_LE(w.LB_Sounds->geometry().right(), w.width());
        EXPECT_TRUE(w.grab().save(artifact(german ? "roland_fantom_card_de" : "roland_fantom_card_en")));
        w.findChild<QRadioButton*>("RB_presets")->click();
        EXPECT_EQ(w.L_Categories->text(), categories);
        EXPECT_EQ(w.L_Sounds->text(), "Presets");
        EXPECT_TRUE(w.LB_Categories->isVisible());
        EXPECT_FALSE(w.LB_Sounds->geometry().intersects(w.LB_Categories->geometry()));
        // A user opening shows the user sounds without a heading over them.
        soundtest::addChannel(doc.song(), 4, 87, 0, 3);
        r.Strip = 4;
        b.Prepare(r);
        w.ShowState();
        EXPECT_TRUE(w.LB_Sounds->isVisible());
        EXPECT_FALSE(w.L_Sounds->isVisible());
        EXPECT_TRUE(w.grab().save(artifact(german ? "roland_fantom_user_open_de" : "roland_fantom_user_open_en")));
        w.findChild<QRadioButton*>("RB_user")->click();
        EXPECT_EQ(w.L_Sounds->text(), "Patches");
        EXPECT_TRUE(w.L_Sounds->isVisible());
    }
}

// The fantom XR category heading over one run of openings and radios: the
// window's own "Kategorien:" / "Categories:" until a GM2 opening or a bank
// radio of the sound view retitles it "Kategorien" / "Categories"; an
// opening of the other banks keeps what it reads. The kit view reads
// "Drumsets", the card list "Sounds"; a preset or user opening after the
// kit view gets the window's own heading back. A GM2 opening titles the
// variations "Variationen" / "Variations".
TEST(RolandBrowserForm, FantomCategoryHeadingOverOpeningsAndRadios)
{
    struct Step {
        int strip;          // >= 0: the window opened for this strip
        const char* radio;  // else this bank radio pressed
        const char* de;
        const char* en;
        const char* varDe = nullptr;  // the variations' heading, where shown
        const char* varEn = nullptr;
    };
    const Step steps[] = {
        {1, nullptr, "Kategorien:", "Categories:"},  // presets, as created
        {2, nullptr, "Kategorien", "Categories", "Variationen", "Variations"},  // GM2 tones
        {4, nullptr, "Kategorien", "Categories"},  // user patches
        {3, nullptr, "Sounds", "Sounds"},            // card sounds
        {-1, "RB_gm2", "Kategorien", "Categories", "Variationen", "Variations"},
        {1, nullptr, "Kategorien", "Categories"},
        {-1, "RB_card", "Sounds", "Sounds"},
        {-1, "RB_user", "Kategorien", "Categories"},
        {9, nullptr, "Drumsets", "Drumsets"},
        {-1, "RB_card", "Drumsets", "Drumsets"},
        {2, nullptr, "Kategorien", "Categories", "Variationen", "Variations"},
        {9, nullptr, "Drumsets", "Drumsets"},
        {4, nullptr, "Kategorien:", "Categories:"},
        {-1, "RB_presets", "Kategorien", "Categories"},
    };
    for (const bool german : {true, false}) {
        SCOPED_TRACE(german ? "de" : "en");
        soundtest::GroupedWindowRig rig(25, german, 1, {87, 64, 0});
        soundtest::addChannel(rig.doc.song(), 2, 121, 0, 0);
        soundtest::addChannel(rig.doc.song(), 3, 87, 32, 5);
        soundtest::addChannel(rig.doc.song(), 4, 87, 0, 3);
        soundtest::addChannel(rig.doc.song(), 9, 86, 64, 0);
        TGroupedBrowserForm& w = *rig.w;
        int n = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "step " << n++ << (s.radio ? s.radio : " open"));
            if (s.radio) {
                auto* rb = w.findChild<QRadioButton*>(QString::fromUtf8(s.radio));
                ASSERT_NE(rb, nullptr);
                rb->click();
            } else if (s.strip != 1 || n > 1) {
                OpenRequest r;
                r.Strip = s.strip;
                r.German = german;
                rig.b->Prepare(r);
                w.ShowState();
            }
            EXPECT_TRUE(w.L_Categories->isVisible());
            EXPECT_EQ(w.L_Categories->text(), QString::fromUtf8(german ? s.de : s.en));
            EXPECT_EQ(w.L_Variations->isVisible(), s.varDe != nullptr);
            if (s.varDe) EXPECT_EQ(w.L_Variations->text(), QString::fromUtf8(german ? s.varDe : s.varEn));
            if (n == 5)
                EXPECT_TRUE(w.grab().save(artifact(german ? "roland_fantom_gm2_radio_de" : "roland_fantom_gm2_radio_en")));
        }
        EXPECT_TRUE(w.grab().save(artifact(german ? "roland_fantom_heading_de" : "roland_fantom_heading_en")));
    }
}

TEST(RolandBrowserForm, LabelMenuSortsAndSavesTheShownBank)
{
    for (bool german : {true, false}) {
        SCOPED_TRACE(german);
        QTemporaryDir dir;
        SongDocument doc;
        NoBrowserOutput out;
        QStringList messages;
        auto set = GroupedSet::create(*groupedSetDesc(68), soundtest::sourceData(), dir.path() + "/", german,
                                      GroupedOptions{}, messages);
        soundtest::addChannel(doc.song(), 1, 121, 0, 0);
        GroupedBrowser b(*set, doc, out);
        TGroupedBrowserForm w(b, german);
        OpenRequest r;
        r.Strip = 1;
        r.German = german;
        b.Prepare(r);
        w.ShowState();
        w.show();
        bool sortOn = true;
        int saved = -1, toggled = 0;
        w.SortOn = [&] { return sortOn; };
        w.OnSortPatches = [&] { ++toggled; };
        w.OnSavePatches = [&](int g) { saved = g; };
        ASSERT_NE(w.PopupMenu, nullptr);
        w.L_CategoriesMouseDown();
        EXPECT_EQ(w.PM_SavePatches->text(), german ? "GM2-Patches speichern" : "save GM2 patches");
        EXPECT_EQ(w.PM_SortPatches->text(), german ? "Patches sortieren" : "Sort patches");
        EXPECT_TRUE(w.PM_SortPatches->isChecked());
        w.PM_SavePatches->trigger();
        EXPECT_EQ(saved, set->groupIndex("gm2"));
        w.PopupMenu->hide();
        w.RB_Groups[0]->click();
        w.L_CategoriesMouseDown();
        EXPECT_EQ(w.PM_SavePatches->text(), german ? "Preset-Patches speichern" : "save Preset patches");
        w.PM_SortPatches->trigger();
        EXPECT_EQ(toggled, 1);
        w.PopupMenu->hide();
    }
}

// An Integra-7 drum part: a click on the User radio lists the user kits
// spelt "Drum Kit", where the opening listed them as "Drumkit".
TEST(RolandBrowserForm, Integra7UserRadioListsTheUserKits)
{
    soundtest::GroupedWindowRig rig(71, false, 2, {86, 64, 3});
    rig.doc.song().MidiData[2].DrumPart = 1;
    OpenRequest r;
    r.Strip = 2;
    rig.b->Prepare(r);
    rig.w->ShowState();
    TGroupedBrowserForm& w = *rig.w;
    ASSERT_TRUE(w.LB_Drums->isVisible());
    EXPECT_EQ(w.LB_Drums->currentRow(), 3);
    QRadioButton* user = w.findChild<QRadioButton*>(QStringLiteral("RB_user"));
    ASSERT_NE(user, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), user->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), user->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(user, &press);
    QCoreApplication::sendEvent(user, &release);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.LB_Drums->isVisible());
    ASSERT_EQ(w.LB_Drums->count(), 96);
    EXPECT_EQ(w.LB_Drums->item(0)->text(), "User SuperNATURAL Drum Kit 1");
    EXPECT_EQ(w.LB_Drums->item(95)->text(), "User PCM Drum Kit 32");
    EXPECT_EQ(w.LB_Drums->currentRow(), -1);
    EXPECT_TRUE(w.grab().save(artifact("roland_integra7_user_kits_en")));
}

// Which bank radios a window shows: the SonicCell and Juno-Stage kit view
// has one fixed kit list and shows none, their sound view the Presets, User
// and GM2 radios (SRX never); the Integra-7 kit view keeps its banks' radios.
TEST(RolandBrowserForm, BankRadiosOfTheKitAndSoundViews)
{
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        const char* shown;  // the visible radios' names, in order
    };
    const Case cases[] = {
        {45, 9, {86, 64, 9}, ""},
        {45, 3, {120, 0, 25}, ""},
        {68, 9, {86, 0, 5}, ""},
        {45, 3, {87, 64, 0}, "RB_presets RB_gm2 RB_user"},
        {68, 3, {87, 1, 0}, "RB_presets RB_gm2 RB_user"},
        {71, 9, {92, 2, 0}, "RB_supernatural RB_pcm RB_srx RB_gm2 RB_user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " strip " << c.strip << " " << c.v[0] << "/" << c.v[1]);
        soundtest::GroupedWindowRig rig(c.code, false, c.strip, c.v);
        QStringList shown;
        for (QRadioButton* rb : rig.w->RB_Groups)
            if (rb->isVisible()) shown << rb->objectName();
        EXPECT_EQ(shown.join(' '), QString::fromUtf8(c.shown));
    }
}

// Each Roland window keeps its own client size and places: the category list
// 150 wide, the sound list 225, the kit list 380, the bank radios, the solo
// box and the button row where the model puts them. Every shown control lies
// inside the window, shows its whole text and overlaps no other.
TEST(RolandBrowserForm, ClientSizeAndPlacesPerModel)
{
    using Places = std::vector<std::pair<const char*, int>>;
    const struct {
        int code;
        int strip;
        std::array<int, 3> v;
        QSize client;
        int listTop;  // -1: the model names no top
        Places radioX;
        bool buttonRow;  // the model places the buttons
        bool heading = false;  // the "Sounds" heading before the radios
    } cases[] = {
        {71, 1, {89, 64, 0}, {400, 340}, -1, {}, false},
        {71, 9, {88, 64, 0}, {400, 340}, -1, {}, false},
        {68, 1, {87, 64, 0}, {400, 315}, 45, {{"RB_presets", 70}, {"RB_gm2", 140}, {"RB_user", 200}}, true, true},
        {68, 9, {86, 64, 0}, {400, 315}, 45, {}, true},
        {72, 1, {0, 4, 0}, {400, 295}, 25, {}, true},
        {25, 1, {87, 64, 0}, {400, 315}, -1, {{"RB_presets", 15}, {"RB_gm2", 90}, {"RB_user", 150}, {"RB_card", 210}}, false},
        {61, 1, {87, 0, 0}, {400, 295}, -1, {}, false},
        {45, 3, {87, 64, 0}, {400, 315}, 45, {{"RB_presets", 70}, {"RB_gm2", 145}, {"RB_user", 205}}, true, true},
    };
    for (const auto& c : cases)
        for (const bool german : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.code << " strip " << c.strip << (german ? " de" : " en"));
            soundtest::GroupedWindowRig rig(c.code, german, c.strip, c.v);
            TGroupedBrowserForm& w = *rig.w;
            EXPECT_EQ(w.size(), c.client);
            const int top = c.listTop >= 0 ? c.listTop : w.LB_Categories->y();
            EXPECT_EQ(w.LB_Categories->geometry(), QRect(10, top, 150, 231));
            EXPECT_EQ(w.LB_Sounds->geometry(), QRect(165, top, 225, 231));
            EXPECT_EQ(w.LB_Drums->geometry(), QRect(10, top, 380, 231));
            EXPECT_EQ(w.CB_Solo->x(), 340);
            for (const auto& [name, x] : c.radioX) {
                auto* rb = w.findChild<QRadioButton*>(QString::fromUtf8(name));
                ASSERT_NE(rb, nullptr) << name;
                EXPECT_EQ(rb->pos(), QPoint(x, 5)) << name;
            }
            // The bank radios follow their "Sounds" heading, which opens the label menu.
            if (c.heading) {
                auto* heading = w.findChild<QLabel*>(QStringLiteral("L_Voices"));
                ASSERT_NE(heading, nullptr);
                EXPECT_EQ(heading->pos(), QPoint(15, 5));
                EXPECT_EQ(heading->text(), QStringLiteral("Sounds"));
            }
            if (c.buttonRow) {
                // The list headings 20 above the lists.
                EXPECT_EQ(w.L_Categories->pos(), QPoint(15, top - 20));
                if (w.L_Sounds->isVisible()) EXPECT_EQ(w.L_Sounds->pos(), QPoint(170, top - 20));
                const int y = top + 240;
                // The top row at 5; the two left buttons 22 high.
                EXPECT_EQ(w.CB_Solo->geometry().topLeft(), QPoint(340, 5));
                EXPECT_EQ(w.Btn_SaveToRevoicer->geometry(), QRect(10, y, 140, 22));
                EXPECT_EQ(w.Btn_GoToFirstNote->geometry(), QRect(165, y, 40, 22));
                // Shown only beside the revoicer: its text still fits.
                EXPECT_LE(w.Btn_SaveToRevoicer->fontMetrics().horizontalAdvance(w.Btn_SaveToRevoicer->text()) + 6, 140);
                EXPECT_EQ(w.Btn_GoToFirstNote->geometry().topLeft(), QPoint(165, y));
                EXPECT_EQ(w.Btn_GoToFirstNote->width(), 40);
                EXPECT_EQ(w.Btn_Cancel->geometry().topLeft(), QPoint(220, y));
                EXPECT_EQ(w.Btn_OK->geometry().topLeft(), QPoint(310, y));
            }
            std::vector<QWidget*> shown;
            for (QWidget* o : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (o->isVisible() && !qobject_cast<QMenu*>(o)) shown.push_back(o);
            for (QWidget* o : shown) {
                SCOPED_TRACE(o->objectName().toStdString());
                EXPECT_TRUE(w.rect().contains(o->geometry()));
                // A push button's size hint has a style minimum: its text must fit.
                if (auto* pb = qobject_cast<QPushButton*>(o))
                    EXPECT_LE(pb->fontMetrics().horizontalAdvance(pb->text()) + 6, pb->width());
                else if (qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o))
                    EXPECT_LE(o->sizeHint().width(), o->width());
                for (QWidget* p : shown)
                    if (p != o) EXPECT_FALSE(o->geometry().intersects(p->geometry())) << p->objectName().toStdString();
            }
            EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("roland_places_%1_%2_%3")
                                                   .arg(c.code)
                                                   .arg(c.strip)
                                                   .arg(german ? "de" : "en"))));
        }
}

}  // namespace rolandtest
