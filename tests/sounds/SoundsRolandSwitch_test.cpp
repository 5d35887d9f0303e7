// The Roland multi-bank windows beyond the plain lists: the fantom XR GM2
// tones as families, capital tones and variations, and what the bank radios
// of the Integra-7, Juno-Stage, SonicCell and fantom XR select.
#include "GroupedRig.h"
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QTemporaryDir>

#include <array>
#include <memory>
#include <vector>

namespace rolandswitchtest {

using namespace vlx;

namespace {

struct SwitchRig : soundtest::GroupedRig<soundtest::SentMessages> {
    int s;

    SwitchRig(int code, int strip, std::array<int, 3> v, bool drumPart = false, bool autoProg = false)
        : GroupedRig(code, strip, v, drumPart), s(strip)
    {
        OpenRequest r;
        r.Strip = strip;
        r.AutoProgChange = autoProg;
        r.UserRequest = true;
        EXPECT_TRUE(b->Prepare(r).Message.isEmpty());
    }
    void radio(const char* token) { b->SwitchGroup(set->groupIndex(QString::fromUtf8(token))); }
    std::array<int, 3> events() { return GroupedRig::events(s); }
    QString category() const
    {
        const CategoryView& v = b->current();
        return v.CategoryRow < 0 ? QString() : v.Categories[v.CategoryRow];
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// fantom XR GM2 tones

TEST(RolandGm2Structure, OpenerSelectsFamilyCapitalToneAndVariation)
{
    struct Case {
        std::array<int, 3> v;
        bool autoOn;
        int category, capital, variation;
        std::array<int, 3> after;
    };
    const Case cases[] = {
        {{121, 2, 25}, false, 3, 1, 2, {121, 2, 25}},  // "Steel-String Guitar", variation 2 (Mandolin)
        {{0, 0, 25}, false, 3, 1, 0, {0, 0, 25}},      // any MSB but 87 is a GM2 tone
        {{0, 9, 25}, true, 3, 1, 0, {0, 0, 25}},       // no variation 9: the converter moves to the capital tone
        {{0, 9, 25}, false, 3, 1, -1, {0, 9, 25}},
        {{121, 0, 8}, false, 1, 0, 0, {121, 0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "/" << c.v[1] << "/" << c.v[2] << " auto " << c.autoOn);
        SwitchRig rig(25, 3, c.v, false, c.autoOn);
        ASSERT_TRUE(rig.b->View.structureShown());
        const GmStructureView& g = rig.b->View.Gm2;
        ASSERT_EQ(g.Categories.size(), 16);
        EXPECT_EQ(g.CategoryRow, c.category);
        EXPECT_EQ(g.CapitalRow, c.capital);
        EXPECT_EQ(g.VariationRow, c.variation);
        EXPECT_EQ(g.CapitalTones.size(), 8);
        EXPECT_EQ(g.Variations.value(0), g.CapitalTones.value(c.capital));
        EXPECT_EQ(rig.events(), c.after);
    }
    SwitchRig rig(25, 3, {121, 2, 25});
    EXPECT_EQ(rig.b->View.Gm2.Variations,
              QStringList({"GM2 Steel-String Guitar ", "GM2 12-String Guitar ", "GM2 Mandolin ", "GM2 Steel + Body "}));
}

TEST(RolandGm2Structure, CapitalToneAndVariationClicksSendUntilOk)
{
    SwitchRig rig(25, 3, {87, 64, 0});
    rig.radio("gm2");
    ASSERT_TRUE(rig.b->View.structureShown());
    const GmStructureView& g = rig.b->View.Gm2;
    // A preset was chosen: the GM2 lists start empty.
    EXPECT_EQ(g.CategoryRow, -1);
    EXPECT_TRUE(g.CapitalTones.isEmpty());
    rig.b->LB_CategoriesClick(2);  // "Organ"
    ASSERT_EQ(g.CapitalTones.size(), 8);
    EXPECT_TRUE(g.Variations.isEmpty());
    EXPECT_TRUE(rig.out.Sent.empty());

    // The capital tone at position 4 of "Organ" is program 20 on 121/0, heard at
    // once; its variations follow with the tone itself selected; the revoicer
    // button waits for a variation.
    rig.b->LB_CapitalTonesClick(4);
    EXPECT_EQ(g.Variations.value(0), g.CapitalTones[4]);
    EXPECT_EQ(g.VariationRow, 0);
    EXPECT_FALSE(rig.b->SaveToRevoicerEnabled);
    ASSERT_EQ(rig.out.Sent.size(), 3u);
    EXPECT_EQ(rig.out.Sent[0], (std::array<int, 3>{0xB3, 0, 121}));
    EXPECT_EQ(rig.out.Sent[1], (std::array<int, 3>{0xB3, 32, 0}));
    EXPECT_EQ(rig.out.Sent[2], (std::array<int, 3>{0xC3, 20, 0}));
    EXPECT_EQ(rig.events(), (std::array<int, 3>{87, 64, 0}));

    // "Steel-String Guitar" (family 3, tone 1), variation 2.
    rig.b->LB_CategoriesClick(3);
    rig.b->LB_CapitalTonesClick(1);
    rig.out.Sent.clear();
    rig.b->LB_VariationsClick(2);
    ASSERT_EQ(rig.out.Sent.size(), 3u);
    EXPECT_EQ(rig.out.Sent[1], (std::array<int, 3>{0xB3, 32, 2}));
    EXPECT_EQ(rig.out.Sent[2], (std::array<int, 3>{0xC3, 25, 0}));
    EXPECT_TRUE(rig.b->SaveToRevoicerEnabled);
    EXPECT_EQ(rig.events(), (std::array<int, 3>{87, 64, 0}));
    // Rows outside the lists choose nothing.
    rig.b->LB_VariationsClick(4);
    rig.b->LB_CapitalTonesClick(8);
    EXPECT_EQ(rig.out.Sent.size(), 3u);
    rig.b->Btn_OKClick();
    EXPECT_EQ(rig.events(), (std::array<int, 3>{121, 2, 25}));
}

// ---------------------------------------------------------------------------
// The bank radios

TEST(RolandGroupSwitch, Integra7TonesCarryTheCategoryOfTheChoicesBank)
{
    {
        // A SuperNATURAL piano, then PCM: the PCM pianos, none selected, choice unchanged.
        SwitchRig rig(71, 2, {89, 64, 0});
        ASSERT_EQ(rig.category(), "Ac.Piano");
        rig.radio("pcm");
        EXPECT_EQ(rig.category(), "Ac.Piano");
        EXPECT_FALSE(rig.b->current().Sounds.isEmpty());
        EXPECT_EQ(rig.b->current().SoundRow, -1);
        EXPECT_EQ(rig.b->CC00, 89);
        EXPECT_TRUE(rig.out.Sent.empty());
    }
    {
        // An SRX phrase, then GM2: GM2 has no "Phrase".
        SwitchRig rig(71, 2, {93, 2, 70});
        ASSERT_EQ(rig.category(), "Phrase");
        rig.radio("gm2");
        EXPECT_EQ(rig.b->current().CategoryRow, -1);
        EXPECT_TRUE(rig.b->current().Sounds.isEmpty());
    }
    // The user lists stay for a PCM or synth user tone, not for an acoustic one.
    const struct {
        std::array<int, 3> v;
        bool kept;
    } users[] = {{{87, 0, 5}, true}, {{95, 3, 5}, true}, {{89, 1, 5}, false}};
    for (const auto& u : users) {
        SCOPED_TRACE(u.v[0]);
        SwitchRig rig(71, 2, u.v);
        const CategoryView before = rig.b->current();
        ASSERT_GE(before.SoundRow, 0);
        rig.radio("pcm");  // a user tone is of no tone bank: PCM keeps its lists
        EXPECT_EQ(rig.b->current().CategoryRow, -1);
        rig.radio("user");
        EXPECT_EQ(rig.b->current().CategoryRow, u.kept ? before.CategoryRow : -1);
        EXPECT_EQ(rig.b->current().SoundRow, u.kept ? before.SoundRow : -1);
        EXPECT_EQ(rig.b->current().Sounds.isEmpty(), !u.kept);
    }
}

// A held choice on an LSB no tone list uses lies in no tone bank, even where
// the opener showed that bank's lists: a category the user picked there is
// not carried, and the radio's lists keep what they held.
TEST(RolandGroupSwitch, Integra7ChoiceOutsideTheToneBanksCarriesNoCategory)
{
    const struct {
        std::array<int, 3> v;
        const char* shown;  // the bank the opener shows
        const char* radio;
    } cases[] = {
        {{87, 5, 0}, "pcm", "gm2"},
        {{97, 9, 0}, "pcm", "supernatural"},
        {{89, 2, 0}, "supernatural", "pcm"},
        {{95, 80, 0}, "supernatural", "srx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "/" << c.v[1]);
        SwitchRig rig(71, 2, c.v);
        ASSERT_EQ(rig.b->View.Current, rig.set->groupIndex(QString::fromUtf8(c.shown)));
        const int piano = int(rig.b->current().Categories.indexOf(QStringLiteral("Ac.Piano")));
        ASSERT_GE(piano, 0);
        rig.b->LB_CategoriesClick(piano);
        rig.radio(c.radio);
        EXPECT_EQ(rig.b->current().CategoryRow, -1);
        EXPECT_TRUE(rig.b->current().Sounds.isEmpty());
        EXPECT_EQ(rig.events(), c.v);
    }
}

TEST(RolandGroupSwitch, Integra7RadiosShowKitsOnlyOnADrumPart)
{
    {
        SwitchRig rig(71, 2, {86, 64, 3}, true);
        ASSERT_TRUE(rig.b->View.KitMode);
        EXPECT_EQ(rig.b->current().KitRow, 3);
        for (const char* g : {"pcm", "srx", "user"}) {
            SCOPED_TRACE(g);
            rig.radio(g);
            EXPECT_TRUE(rig.b->View.KitMode);
            EXPECT_EQ(rig.b->View.Current, rig.set->groupIndex(g));
            EXPECT_EQ(rig.b->current().KitRow, -1);
        }
        EXPECT_EQ(rig.b->current().Kits.size(), 96);
    }
    {
        // The tenth strip without a drum part opens the kits, but a radio shows tones.
        SwitchRig rig(71, 9, {92, 2, 0});
        ASSERT_TRUE(rig.b->View.KitMode);
        rig.radio("pcm");
        EXPECT_FALSE(rig.b->View.KitMode);
        EXPECT_EQ(rig.b->View.Heading, "Categories");
        EXPECT_EQ(rig.b->current().Categories.size(), 33);
    }
}

// On a drum part the Integra-7 User radio lists the user kits as "... Drum
// Kit N", where the opener shows the same rows as "... Drumkit N"; the
// other banks' radios list the rows the opener shows. A kit row chooses the
// same kit under either name.
TEST(RolandGroupSwitch, Integra7UserRadioSpellsItsKitsDrumKit)
{
    SwitchRig rig(71, 2, {88, 0, 5}, true);
    ASSERT_TRUE(rig.b->View.KitMode);
    ASSERT_EQ(rig.b->current().Kits.size(), 96);
    EXPECT_EQ(rig.b->current().Kits[5], "User SuperNATURAL Drumkit 6");

    const struct {
        const char* radio;
        int row;
        const char* kit;
    } cases[] = {
        {"user", 0, "User SuperNATURAL Drum Kit 1"}, {"user", 63, "User SuperNATURAL Drum Kit 64"},
        {"user", 64, "User PCM Drum Kit 1"},         {"user", 95, "User PCM Drum Kit 32"},
        {"pcm", 14, "ExPCM Kit 1"},                  {"supernatural", 26, "ExSN6: SFX 1"},
        {"srx", 79, "SRX-03: SRX-03 Kit 1"},         {"gm2", 4, "GM2 Analog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kit);
        rig.radio(c.radio);
        ASSERT_TRUE(rig.b->View.KitMode);
        EXPECT_EQ(rig.b->current().Kits.value(c.row), QString::fromUtf8(c.kit));
    }
    rig.radio("user");
    rig.b->LB_DrumsClick(64);
    EXPECT_EQ((std::array<int, 3>{rig.b->CC00, rig.b->CC32, rig.b->Patch}), (std::array<int, 3>{86, 0, 0}));

    // The next opening builds the list under the opener's names again.
    OpenRequest r;
    r.Strip = 2;
    r.UserRequest = true;
    EXPECT_TRUE(rig.b->Prepare(r).Message.isEmpty());
    EXPECT_EQ(rig.b->current().Kits.value(5), "User SuperNATURAL Drumkit 6");
    EXPECT_EQ(rig.b->current().KitRow, 5);
}

TEST(RolandGroupSwitch, JunoStageRadiosFollowTheChoicesBank)
{
    {
        SwitchRig rig(68, 2, {121, 0, 0});
        ASSERT_EQ(rig.category(), "Ac.Piano");
        rig.radio("presets");  // from the GM2 category: the first "Ac.Piano"
        EXPECT_EQ(rig.b->current().CategoryRow, rig.b->current().Categories.indexOf("Ac.Piano"));
        EXPECT_EQ(rig.b->current().SoundRow, -1);
    }
    {
        // An SRX sound (a bank the window never shows) leaves no selection.
        SwitchRig rig(68, 2, {121, 0, 0});
        rig.b->CC00 = 93;
        for (const char* g : {"presets", "gm2", "user"}) {
            SCOPED_TRACE(g);
            rig.radio(g);
            EXPECT_EQ(rig.b->current().CategoryRow, -1);
            EXPECT_TRUE(rig.b->current().Sounds.isEmpty());
        }
    }
    {
        // A choice of no bank: Presets keeps its lists, GM2 fills its category anew.
        SwitchRig rig(68, 2, {121, 0, 0});
        const int gm2Category = rig.b->current().CategoryRow;
        rig.b->CC00 = 0;
        rig.radio("presets");
        EXPECT_EQ(rig.b->current().CategoryRow, -1);
        rig.radio("gm2");
        EXPECT_EQ(rig.b->current().CategoryRow, gm2Category);
        EXPECT_FALSE(rig.b->current().Sounds.isEmpty());
        EXPECT_EQ(rig.b->current().SoundRow, -1);
    }
}

// The SonicCell radios line the lists up with the bank of the choice: the
// category of the choice's own bank, found whatever its letter case; a
// choice outside the module's banks leaves Presets and User as they were.
TEST(RolandGroupSwitch, SonicCellRadiosFollowTheChoicesBank)
{
    {
        SwitchRig rig(45, 2, {87, 65, 17});
        ASSERT_EQ(rig.category(), "BELL");
        rig.radio("user");
        EXPECT_EQ(rig.category(), "BELL");
        EXPECT_EQ(rig.b->current().SoundRow, -1);
        rig.radio("gm2");
        EXPECT_EQ(rig.category(), "BELL");
    }
    {
        SwitchRig rig(45, 2, {121, 0, 61});
        const QString gm2Category = rig.category();
        ASSERT_FALSE(gm2Category.isEmpty());
        rig.b->CC00 = 0;
        rig.radio("presets");
        EXPECT_EQ(rig.b->current().CategoryRow, -1);
        rig.radio("user");
        EXPECT_EQ(rig.b->current().CategoryRow, -1);
        rig.radio("gm2");
        EXPECT_EQ(rig.category(), gm2Category);
    }
    {
        // A GM2 list of the user's own whose categories are spelt otherwise.
        QTemporaryDir dir;
        QByteArray gm2;
        for (int i = 0; i < 256; ++i)
            gm2 += QByteArray(i < 8 ? "Bell" : "Other") + "\tTone " + QByteArray::number(i) + "\t121\t" +
                   QByteArray::number(i / 128) + "\t" + QByteArray::number(i % 128) + "\r\n";
        soundtest::writeFile(dir.path() + "/_Roland_SonicCell_GM2.txt", gm2);
        auto set = soundtest::groupedSetOf(45, dir.path());
        SongDocument doc;
        soundtest::addChannel(doc.song(), 2, 87, 65, 17);
        doc.song().MidiFileLoaded = true;
        soundtest::SentMessages out;
        GroupedBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = 2;
        r.UserRequest = true;
        ASSERT_TRUE(b.Prepare(r).Message.isEmpty());
        b.SwitchGroup(set->groupIndex("gm2"));
        const CategoryView& v = b.current();
        ASSERT_GE(v.CategoryRow, 0);
        EXPECT_EQ(v.Categories[v.CategoryRow], "Bell");
        EXPECT_EQ(v.Sounds.size(), 8);
    }
}

TEST(RolandGroupSwitch, FantomBanksKeepTheirSelectionOnlyForTheirOwnChoice)
{
    {
        // The drum strip: a card kit chosen, then Presets: no preset kit selected.
        SwitchRig rig(25, 9, {86, 64, 5});
        ASSERT_EQ(rig.b->current().KitRow, 5);
        rig.radio("presets");
        EXPECT_EQ(rig.b->current().KitRow, 5);
        rig.radio("card");
        rig.b->LB_DrumsClick(2);
        rig.radio("presets");
        EXPECT_EQ(rig.b->current().KitRow, -1);
        rig.radio("card");
        EXPECT_EQ(rig.b->current().KitRow, 2);
    }
    {
        SwitchRig rig(25, 3, {121, 2, 25});
        rig.radio("presets");  // a GM2 tone: no preset category
        EXPECT_EQ(rig.b->current().CategoryRow, -1);
        EXPECT_TRUE(rig.b->current().Sounds.isEmpty());
        rig.radio("gm2");  // bank 121: the GM2 lists as they were
        EXPECT_EQ(rig.b->View.Gm2.CategoryRow, 3);
        EXPECT_EQ(rig.b->View.Gm2.VariationRow, 2);
    }
    {
        // A user sound, then Card: the card list without a selected sound.
        SwitchRig rig(25, 3, {87, 33, 10});
        ASSERT_EQ(rig.b->current().SoundRow, 138);
        rig.radio("user");
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_SoundsClick(0);
        rig.radio("card");
        EXPECT_EQ(rig.b->current().SoundRow, -1);
        EXPECT_EQ(rig.b->current().Sounds.size(), 256);
    }
}

TEST(RolandGroupSwitch, FantomCardsAreOneFullListWhateverTheChoice)
{
    // A GM2 tone, never a card opened before: Card lists all 256 card
    // sounds, none selected, and a click picks by the list position.
    SwitchRig rig(25, 3, {121, 2, 25});
    rig.radio("card");
    const GroupedView::Group& card = rig.b->View.Groups[size_t(rig.set->groupIndex("card"))];
    EXPECT_TRUE(card.Flat);
    EXPECT_EQ(rig.b->current().CategoryRow, 0);
    ASSERT_EQ(rig.b->current().Sounds.size(), 256);
    EXPECT_EQ(rig.b->current().Sounds[255], "Card Programm 256");
    EXPECT_EQ(rig.b->current().SoundRow, -1);
    struct Pick {
        int row;
        std::array<int, 3> sent;  // MSB, LSB, program
    };
    for (const Pick& p : {Pick{127, {87, 32, 127}}, Pick{128, {87, 33, 0}}, Pick{255, {87, 33, 127}}}) {
        SCOPED_TRACE(p.row);
        rig.out.Sent.clear();
        rig.b->LB_SoundsClick(p.row);
        ASSERT_EQ(rig.out.Sent.size(), 3u);
        EXPECT_EQ(rig.out.Sent[0], (std::array<int, 3>{0xB3, 0, p.sent[0]}));
        EXPECT_EQ(rig.out.Sent[1], (std::array<int, 3>{0xB3, 32, p.sent[1]}));
        EXPECT_EQ(rig.out.Sent[2], (std::array<int, 3>{0xC3, p.sent[2], 0}));
    }
    EXPECT_EQ(rig.events(), (std::array<int, 3>{121, 2, 25}));  // written at OK only
    // The labels over the sound lists of the other banks.
    EXPECT_EQ(rig.b->View.Groups[size_t(rig.set->groupIndex("presets"))].SoundsLabel, "Presets");
    EXPECT_EQ(rig.b->View.Groups[size_t(rig.set->groupIndex("user"))].SoundsLabel, "Patches");
}

}  // namespace rolandswitchtest
