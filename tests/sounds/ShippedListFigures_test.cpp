// The shipped lists hold the names and counts the keyboards' lists are known
// to have: line and category counts, banks, the kits that must be there and
// the few names that are given.
#include "SoundsTestUtil.h"

#include "sounds/GroupedSet.h"
#include "sounds/SoundSet.h"
#include "sounds/SoundSetDesc.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace {

std::unique_ptr<vlx::SoundSet> shippedSet(int code, const QString& userDir, QStringList& messages)
{
    return vlx::SoundSet::create(*vlx::soundSetDesc(code), soundtest::sourceData(), userDir, true, messages);
}

}  // namespace

TEST(ShippedListFigures, KetronListsCoverBankZeroAndRepeatOnlyTheirKnownPairs)
{
    QTemporaryDir empty;
    struct Case {
        int code;
        std::vector<int> missingMsb0;  // programs bank MSB 0 lacks
        int repeated;                  // (MSB, program) pairs listed twice; -1: not looked at
    };
    const Case cases[] = {
        {55, {}, 7},  {20, {}, -1}, {46, {}, -1}, {76, {119}, -1}, {10, {}, 1}, {30, {}, -1},
        {40, {}, 1},  {47, {}, -1}, {32, {65}, 1}, {79, {}, -1},  {92, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QStringList messages;
        auto set = shippedSet(c.code, empty.path() + "/", messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        std::map<std::pair<int, int>, int> seen;
        std::set<int> msb0;
        for (const vlx::SoundEntry& e : set->Sounds.Entries) {
            ++seen[{e.CC00, e.Patch}];
            if (e.CC00 == 0) msb0.insert(e.Patch);
        }
        std::vector<int> missing;
        for (int p = 0; p < 128; ++p)
            if (!msb0.count(p)) missing.push_back(p);
        EXPECT_EQ(missing, c.missingMsb0);
        int twice = 0;
        for (const auto& [pair, n] : seen) twice += n > 1;
        if (c.repeated >= 0) EXPECT_EQ(twice, c.repeated);
    }
    // The SD2's second line is the bank-2 "Alpen", and bank 0 program 1 has a name of its own.
    QStringList messages;
    auto sd2 = shippedSet(40, empty.path() + "/", messages);
    ASSERT_GE(sd2->Sounds.Entries.size(), 2u);
    EXPECT_EQ(sd2->Sounds.Entries[1].Name, "Alpen (Preset)");
    EXPECT_EQ(sd2->Sounds.Entries[1].CC00, 2);
    bool named = false;
    for (const vlx::SoundEntry& e : sd2->Sounds.Entries) named |= e.CC00 == 0 && e.Patch == 1 && !e.Name.isEmpty();
    EXPECT_TRUE(named);
}

TEST(ShippedListFigures, V3SoundListsHaveTheirCountsAndGivenKits)
{
    QTemporaryDir empty;
    struct Case {
        int code;
        int sounds, categories, kits;  // TR521 with its Tradition 200 sounds and kit
        const char* firstKit;
        const char* firstCategory;     // nullptr: not given
    };
    const Case cases[] = {
        {94, 766, 19, 3, "Standard Drums", "Piano"},
        {88, 1035, 36, 11, "Standard Kit", nullptr},
        {96, 1144, 24, 14, "Standard Kit", nullptr},
        {89, 1495, 38, 14, "Standard Kit", nullptr},
        {95, 997, 34, 38, "Standard Kit", nullptr},
        {81, 317 + 224, 23 + 30, 16 + 1, "General MIDI Kit", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QStringList messages;
        auto set = shippedSet(c.code, empty.path() + "/", messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(int(set->Sounds.Entries.size()), c.sounds);
        EXPECT_EQ(set->Sounds.Categories.size(), c.categories);
        EXPECT_EQ(set->LB_Drums.size(), c.kits);
        EXPECT_EQ(set->LB_Drums.value(0), QString::fromUtf8(c.firstKit));
        if (c.firstCategory) EXPECT_EQ(set->Sounds.Categories.value(0), QString::fromUtf8(c.firstCategory));
    }
    // The MM-Edition's three kits, on programs 79 to 81.
    QStringList messages;
    auto mm = shippedSet(94, empty.path() + "/", messages);
    EXPECT_EQ(mm->LB_Drums, (QStringList{"Standard Drums", "Classic Orchestra Perc.", "Drums & Percussion"}));
    std::vector<int> mmPrograms;
    for (const vlx::KitRecord& k : mm->DrumsArray) mmPrograms.push_back(k.Patch);
    EXPECT_EQ(mmPrograms, (std::vector<int>{79, 80, 81}));
    // The MPR5+ names program 29 with a kit line of its own.
    auto mpr5 = shippedSet(88, empty.path() + "/", messages);
    int own29 = 0;
    for (const vlx::KitRecord& k : mpr5->DrumsArray) own29 += k.Patch == 29 && !k.Name.isEmpty();
    EXPECT_EQ(own29, 1);
}

// The Okyweb4, VIMA JM-8 and KN6000 lists open with the sound the
// keyboards' own lists begin with, in the category "Piano"; four TR521 lines
// end with a tab that adds no column.
TEST(ShippedListFigures, SingleModelListsBeginWithTheirGivenSound)
{
    QTemporaryDir empty;
    struct Case {
        int code;
        const char* name;
        int msb, lsb, program;
    };
    const Case cases[] = {
        {99, "Stereo Grand Piano", 0, 0, 0},
        {60, "Brite Piano", 1, 4, 1},
        {53, "Bright Piano", 32, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QStringList messages;
        auto set = shippedSet(c.code, empty.path() + "/", messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        ASSERT_FALSE(set->Sounds.Entries.empty());
        const vlx::SoundEntry& e = set->Sounds.Entries.front();
        EXPECT_EQ(set->Sounds.Categories.value(e.CatIndex), QStringLiteral("Piano"));
        EXPECT_EQ(e.Name, QString::fromUtf8(c.name));
        EXPECT_EQ((std::array<int, 3>{e.CC00, e.CC32, e.Patch}), (std::array<int, 3>{c.msb, c.lsb, c.program}));
    }
    QFile tr521(soundtest::sourceData() + QStringLiteral("/sounds/V3SoundTR521/Sounds.txt"));
    ASSERT_TRUE(tr521.open(QIODevice::ReadOnly));
    int tabEnds = 0;
    for (const QByteArray& line : tr521.readAll().split('\n')) tabEnds += line.endsWith("\t\r") || line.endsWith('\t');
    EXPECT_EQ(tabEnds, 4);
}

// The banks the Okyweb4, VIMA JM-8 and KN6000 lists span: Okyweb4 MSB 0 to
// 99; VIMA JM-8 MSB 0 to 116 on LSB 4, six sounds on LSB 2; KN6000 MSB 32,
// 34, 36, 40 and 121 with LSB 0 to 120.
TEST(ShippedListFigures, SingleModelListsSpanTheirBanks)
{
    QTemporaryDir empty;
    struct Case {
        int code;
        std::set<int> msbs;  // every MSB there is; empty: only the lowest and the highest are looked at
        int lowMsb, highMsb;
        std::map<int, int> perLsb;  // lines per LSB; empty: only the ends below
        int lowLsb, highLsb;
    };
    const Case cases[] = {
        {99, {}, 0, 99, {{0, 366}}, 0, 0},
        {60, {}, 0, 116, {{2, 6}, {4, 1086}}, 2, 4},
        {53, {32, 34, 36, 40, 121}, 32, 121, {}, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QStringList messages;
        auto set = shippedSet(c.code, empty.path() + "/", messages);
        std::set<int> msbs, lsbs;
        std::map<int, int> perLsb;
        for (const vlx::SoundEntry& e : set->Sounds.Entries) {
            msbs.insert(e.CC00);
            lsbs.insert(e.CC32);
            ++perLsb[e.CC32];
        }
        ASSERT_FALSE(msbs.empty());
        EXPECT_EQ(*msbs.begin(), c.lowMsb);
        EXPECT_EQ(*msbs.rbegin(), c.highMsb);
        if (!c.msbs.empty()) EXPECT_EQ(msbs, c.msbs);
        EXPECT_EQ(*lsbs.begin(), c.lowLsb);
        EXPECT_EQ(*lsbs.rbegin(), c.highLsb);
        if (!c.perLsb.empty()) EXPECT_EQ(perLsb, c.perLsb);
    }
}

TEST(ShippedListFigures, LimexHqBanksHoldTheirLineCounts)
{
    QTemporaryDir empty;
    for (const int code : {65, 66}) {
        SCOPED_TRACE(code);
        QStringList messages;
        auto set = shippedSet(code, empty.path() + "/", messages);
        std::map<int, int> perMsb;
        for (const vlx::SoundEntry& e : set->Sounds.Entries)
            if (e.CC32 == 0) ++perMsb[e.CC00];
        EXPECT_EQ(perMsb[0], 128);
        EXPECT_EQ(perMsb[5], 38);
        EXPECT_EQ(perMsb[23], 81);
        EXPECT_EQ(perMsb[28], 9);
        EXPECT_EQ(int(set->Sounds.Entries.size()), code == 65 ? 282 : 317);
        EXPECT_EQ(set->Sounds.Categories.size(), 23);
        // The expansion banks stand under the categories of their instruments.
        const std::map<int, const char*> under = {{7, "Orgel"}, {8, "Akkordeon"}, {9, "Bass"},     {10, "Gitarre"},
                                                  {11, "Gitarre"}, {12, "Gitarre"}, {28, "Synth bass"}};
        for (const vlx::SoundEntry& e : set->Sounds.Entries) {
            const QString category = set->Sounds.Categories.value(e.CatIndex);
            SCOPED_TRACE(e.Name.toStdString());
            if (const auto it = under.find(e.CC00); it != under.end()) EXPECT_EQ(category, it->second);
            if (e.CC00 == 23) EXPECT_TRUE(category.startsWith("Synth")) << category.toStdString();
        }
    }
}

TEST(ShippedListFigures, KronosBanksHaveTheirCategoryCountsAndGivenNames)
{
    QTemporaryDir empty;
    for (const bool y2015 : {true, false}) {
        SCOPED_TRACE(y2015);
        vlx::GroupedOptions options;
        options.Kronos2015 = y2015;
        QStringList messages;
        auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(78), soundtest::sourceData(), empty.path() + "/",
                                           true, options, messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        const int presets = set->groupIndex("presets"), gm2 = set->groupIndex("gm2"), user = set->groupIndex("user");
        ASSERT_GE(presets, 0);
        ASSERT_GE(gm2, 0);
        ASSERT_GE(user, 0);
        EXPECT_EQ(set->Groups[size_t(presets)].Sounds.Categories.size(), y2015 ? 38 : 39);
        EXPECT_EQ(set->Groups[size_t(user)].Sounds.Categories.size(), 39);
        EXPECT_EQ(set->Groups[size_t(gm2)].Sounds.Categories.size(), 37);
        EXPECT_TRUE(set->Groups[size_t(gm2)].Sounds.Categories.contains("Keyboard_A.Piano"));
        if (y2015) EXPECT_EQ(set->ProgramChangeName(0, 0, 0, {}), "Berlin Grand SW2 U.C.");
        EXPECT_EQ(set->ProgramChangeName(121, 0, 0, {}), "Acoustic Piano");
    }
}

// The PA-800 factory bank: bank select LSB 0 to 36 under MSB 121 (one sound
// on MSB 123), one LSB-0 sound per program, and every category's names in
// ascending order, which puts "Ac. Piano Dark" ahead of the program's other
// sounds and "Dark Organ 1V." at the head of "Organ".
TEST(ShippedListFigures, Pa800FactoryBankSpansItsLsbsAndSortsEachCategory)
{
    QTemporaryDir empty;
    QStringList messages;
    auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(42), soundtest::sourceData(), empty.path() + "/", true,
                                       {}, messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const int factory = set->groupIndex("factory");
    ASSERT_GE(factory, 0);
    const vlx::SoundTable& t = set->Groups[size_t(factory)].Sounds;
    ASSERT_EQ(t.Entries.size(), 972u);
    std::set<int> lsbs;
    std::map<int, int> lsb0, msb;
    for (const vlx::SoundEntry& e : t.Entries) {
        lsbs.insert(e.CC32);
        ++msb[e.CC00];
        if (e.CC32 == 0) ++lsb0[e.Patch];
    }
    EXPECT_EQ(*lsbs.begin(), 0);
    EXPECT_EQ(*lsbs.rbegin(), 36);
    EXPECT_EQ(msb, (std::map<int, int>{{121, 971}, {123, 1}}));
    EXPECT_EQ(lsb0.size(), 128u);
    for (const auto& [program, n] : lsb0) EXPECT_EQ(n, 1) << program;
    for (const std::vector<size_t>& rows : t.entriesByCategory())
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_LT(t.Entries[rows[i - 1]].Name, t.Entries[rows[i]].Name) << t.Entries[rows[i]].Name.toStdString();
    const auto first = [&](const QString& category) {
        const qsizetype c = t.Categories.indexOf(category);
        const auto it = std::find_if(t.Entries.begin(), t.Entries.end(),
                                     [&](const vlx::SoundEntry& e) { return e.CatIndex == c; });
        return it == t.Entries.end() ? QString() : it->Name;
    };
    EXPECT_EQ(first("Accordion"), "2 Voices Musette");
    EXPECT_EQ(first("Organ"), "Dark Organ 1V.");
    EXPECT_EQ(first("Piano"), "Ac. Piano Dark");
}
