// The shipped lists hold the names and counts the keyboards' lists are known
// to have: line and category counts, banks, the kits that must be there and
// the few names that are given.
#include "SoundsTestUtil.h"

#include "sounds/GroupedSet.h"
#include "sounds/SoundSet.h"
#include "sounds/SoundSetDesc.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/YamahaArranger.h"

#include "core/Song.h"

#include <QFile>
#include <QRegularExpression>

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

// The SD40, SD1000, XD3 and XD9 first kits name their notes from their
// lowest up to their highest; the SD1000 list names the category on every
// line, in the keyboard's group order.
TEST(ShippedListFigures, KetronArrangerFirstKitsAndSd1000Categories)
{
    const auto lines = [](const char* folder, const char* list) {
        QFile f(soundtest::sourceData() + "/sounds/" + folder + "/" + list + ".txt");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << folder;
        QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    };
    struct Kit {
        const char* folder;
        const char* head;
        int low, high;
    };
    for (const Kit& k : {Kit{"KetronSD40", "0 Standard 1 (SD)", 2, 100}, Kit{"KetronSD1000", "0 Standard 1 (SD)", 2, 100},
                         Kit{"XD3", "0 Standard", 24, 126}, Kit{"XD9", "0 Standard", 24, 126}}) {
        SCOPED_TRACE(k.folder);
        QStringList fields = lines(k.folder, "DrumSet").value(0).split(u'\t');
        EXPECT_EQ(fields.takeFirst(), k.head);
        fields.removeAll(QString());
        std::vector<int> notes;
        for (const QString& f : fields) notes.push_back(f.section(u' ', 0, 0).toInt());
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.front(), k.low);
        EXPECT_EQ(notes.back(), k.high);
        EXPECT_EQ(int(notes.size()), k.high - k.low + 1);
    }
    const QStringList sd1000 = lines("KetronSD1000", "Sounds");
    ASSERT_EQ(sd1000.size(), 512);
    QStringList groups;
    for (const QString& l : sd1000) {
        const QString cat = l.section(u'\t', 0, 0);
        EXPECT_FALSE(cat.isEmpty()) << l.toStdString();
        if (groups.isEmpty() || groups.last() != cat) groups << cat;
    }
    EXPECT_EQ(groups, QStringList({"Piano", "Chromatic", "Organ", "Accordion", "Guitar", "Strings/Choir", "Brass",
                                   "Sax/Flute", "Pad", "Synth", "Ethnic", "Bass", "SFX"}));
    EXPECT_TRUE(sd1000.contains(QStringLiteral("Piano\tDark Grand\t1\t2")));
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

// Kit lines that list only what differs from a base line carry "+" (the
// list's first line) or "++" (its second) as their second column: the VIMA
// JM-8 list 9 and 10 of them, the KN6000 NX list 18 "+", its GM2 list 6.
TEST(ShippedListFigures, KitListsMarkTheirSharingLines)
{
    struct Case {
        const char* file;
        int lines, plus, plusPlus;
    };
    const Case cases[] = {
        {"RolandVimaJM8/DrumSets.txt", 57, 9, 10},
        {"KN6000/NX_DrumSets.txt", 24, 18, 0},
        {"KN6000/GM2_DrumSets.txt", 9, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile f(soundtest::sourceData() + QStringLiteral("/sounds/") + QString::fromLatin1(c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = f.readAll().split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        int plus = 0, plusPlus = 0;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.trimmed().split('\t');
            if (fields.size() < 2) continue;
            plus += fields[1] == "+";
            plusPlus += fields[1] == "++";
        }
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(plus, c.plus);
        EXPECT_EQ(plusPlus, c.plusPlus);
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

// The Deebach Max II lists: the presets on MSB 121 with LSB 0 to 37 (and one
// MSB 8 sound), 144 bank and program pairs shared between the lists, two
// expansion sounds standing twice in their category, ten complete kits.
TEST(ShippedListFigures, DeebachListsShareTheirPairsAndHoldTheirKits)
{
    const auto lines = [](const char* list) {
        QFile f(soundtest::sourceData() + "/sounds/DeebachMaxII/" + list + ".txt");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
        return out;
    };
    std::map<std::array<int, 3>, std::set<int>> listsOfPair;
    std::map<int, int> presetMsbs;
    std::set<int> presetLsbs;
    const char* lists[] = {"PresetSounds", "EXPSounds", "GM2Sounds"};
    for (int list = 0; list < 3; ++list) {
        std::map<QString, int> sameLine;
        for (const QString& line : lines(lists[list])) {
            const QStringList f = line.split(u'\t');
            ASSERT_EQ(f.size(), 5) << line.toStdString();
            const std::array<int, 3> pair{f[2].toInt(), f[3].toInt(), f[4].toInt()};
            listsOfPair[pair].insert(list);
            ++sameLine[f[0].trimmed() + u'\t' + f[1] + u'\t' + f[2] + u'\t' + f[3] + u'\t' + f[4]];
            if (list == 0) {
                ++presetMsbs[pair[0]];
                if (pair[0] == 121) presetLsbs.insert(pair[1]);
            }
        }
        const auto twice = std::count_if(sameLine.begin(), sameLine.end(), [](const auto& s) { return s.second == 2; });
        const auto more = std::count_if(sameLine.begin(), sameLine.end(), [](const auto& s) { return s.second > 2; });
        EXPECT_EQ(twice, list == 1 ? 2 : 0) << lists[list];
        EXPECT_EQ(more, 0) << lists[list];
    }
    EXPECT_EQ(presetMsbs, (std::map<int, int>{{8, 1}, {121, 940}}));
    EXPECT_EQ(*presetLsbs.begin(), 0);
    EXPECT_EQ(*presetLsbs.rbegin(), 37);
    EXPECT_EQ(std::count_if(listsOfPair.begin(), listsOfPair.end(), [](const auto& p) { return p.second.size() > 1; }),
              144);
    int complete = 0, kits = 0;
    for (const QString& line : lines("DrumSet")) {
        ++kits;
        const QStringList f = line.split(u'\t');
        if (f.size() > 1 && f[1] != QLatin1String("+")) ++complete;
    }
    EXPECT_EQ(kits, 192);
    EXPECT_EQ(complete, 10);
}

// The Limex G4, G4 Plus, Alpin Master 128 and Doppelpack 256 kit lines: the
// mark behind each kit's name and the number of notes it names of its own.
TEST(ShippedListFigures, LimexKitLinesNameTheirOwnNotes)
{
    struct Kit {
        int program;
        const char* mark;
        int notes;
    };
    const std::vector<Kit> g4 = {{0, "", 83},    {1, "", 75},    {4, "", 75},    {8, "++", 2},
                                 {16, "++", 10}, {24, "++", 10}, {25, "++", 27}, {29, "+", 0},
                                 {32, "++", 5},  {40, "+", 19},  {48, "++", 25}, {50, "++", 10}};
    std::vector<Kit> dp = {{0, "", 83},    {1, "", 75},   {8, "++", 2},  {16, "++", 10}, {24, "++", 10}, {25, "++", 27},
                           {29, "+", 0},   {32, "++", 5}, {40, "+", 19}, {48, "++", 25}, {49, "++", 10}};
    std::vector<Kit> am = dp;
    am.erase(am.begin() + 6);  // no "Volksmusik Kit"
    const std::pair<const char*, const std::vector<Kit>*> sets[] = {
        {"LimexG4", &g4}, {"LimexG4plus", &g4}, {"LimexAlpinMaster128", &am}, {"LimexDoppelpack256", &dp}};
    for (const auto& [folder, kits] : sets) {
        SCOPED_TRACE(folder);
        QFile f(soundtest::sourceData() + "/sounds/" + folder + "/DrumSet.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        ASSERT_EQ(lines.size(), qsizetype(kits->size()));
        for (size_t i = 0; i < kits->size(); ++i) {
            const Kit& k = (*kits)[i];
            SCOPED_TRACE(k.program);
            QStringList fields = lines[qsizetype(i)].split(u'\t');
            EXPECT_EQ(fields.takeFirst().section(u' ', 0, 0).toInt(), k.program);
            const QString mark = !fields.isEmpty() && fields.first().startsWith(u'+') ? fields.takeFirst() : QString();
            EXPECT_EQ(mark, QString::fromLatin1(k.mark));
            fields.removeAll(QString());
            EXPECT_EQ(fields.size(), k.notes);
        }
    }
}

// The Tradition Exclusiv lists: the one kit line begins with 30 (Tradition
// Exclusiv) or 29 (Tradition Exclusiv 200) and both kits are program 29; the
// Tradition Exclusiv sounds use the LSB 31 on three rows, and "F-Tuba" stands
// on a line without its category, with its note.
TEST(ShippedListFigures, TraditionKitsAreProgram29WhateverTheirLineBeginsWith)
{
    QTemporaryDir empty;
    for (const auto& [code, head] : {std::pair{44, "30 TRADITION EX KIT\t"}, std::pair{58, "29 Tradition Exclusiv Kit\t"}}) {
        SCOPED_TRACE(code);
        QStringList messages;
        auto set = shippedSet(code, empty.path() + "/", messages);
        EXPECT_TRUE(messages.isEmpty());
        ASSERT_EQ(set->DrumsArray.size(), 1u);
        EXPECT_EQ(int(set->DrumsArray[0].Patch), 29);
        EXPECT_EQ(int(set->DrumsArray[0].CC00), 0);
        QFile f(soundtest::sourceData() + "/sounds/" + (code == 44 ? "LimexTraditionExclusiv" : "LimexTraditionExclusiv200") +
                "/DrumSets.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(head));
        if (code != 44) continue;
        EXPECT_EQ(std::count_if(set->Sounds.Entries.begin(), set->Sounds.Entries.end(),
                                [](const vlx::SoundEntry& e) { return e.CC32 == 31; }),
                  3);
        QFile sounds(soundtest::sourceData() + "/sounds/LimexTraditionExclusiv/Sounds.txt");
        ASSERT_TRUE(sounds.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromLatin1(sounds.readAll()).contains(QStringLiteral("\r\n\tF-Tuba\t30\t0\t123\tBlasmusik\r\n")));
    }
}

// The Tradition Exclusiv 200 sounds the HQ sets add: 117 lines on the banks
// 30 (69), 31 (6), 32 (32) and 33 (10), LSB 0, list programs 1 to 126.
TEST(ShippedListFigures, Te200SoundsSpanTheirBanksAndPrograms)
{
    for (const char* folder : {"LimexHQ200", "LimexHQ260"}) {
        SCOPED_TRACE(folder);
        QFile f(soundtest::sourceData() + "/sounds/" + folder + "/TE200Sounds.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        EXPECT_EQ(lines.size(), 117);
        std::map<int, int> perMsb;
        int first = 999, last = -1;
        for (const QString& line : lines) {
            const QStringList c = line.split(u'\t');
            ASSERT_GE(c.size(), 5) << line.toStdString();
            ++perMsb[c[2].toInt()];
            EXPECT_EQ(c[3], QStringLiteral("0"));
            first = std::min(first, c[4].toInt());
            last = std::max(last, c[4].toInt());
        }
        EXPECT_EQ(perMsb, (std::map<int, int>{{30, 69}, {31, 6}, {32, 32}, {33, 10}}));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 126);
    }
}

// Each Limex G5 bank is one category row "Bank n" whose lines reach from its
// lowest program field to its highest (fields counted from 1).
TEST(ShippedListFigures, LimexG5BanksSpanTheirProgramFields)
{
    QTemporaryDir empty;
    QStringList messages;
    auto set = shippedSet(93, empty.path() + "/", messages);
    EXPECT_TRUE(messages.isEmpty());
    struct Bank {
        int msb, lines, first, last;
    };
    const Bank banks[] = {{0, 128, 1, 128}, {1, 128, 1, 128}, {3, 21, 1, 103},  {4, 10, 1, 94},   {5, 7, 17, 51},
                          {6, 3, 17, 19},   {7, 1, 19, 19},   {8, 15, 1, 18},   {9, 39, 1, 46},   {11, 44, 3, 122},
                          {12, 45, 21, 101}, {26, 87, 7, 113}, {30, 117, 1, 127}, {31, 49, 1, 128}, {32, 117, 1, 127},
                          {33, 29, 1, 33},  {34, 7, 1, 7},    {35, 23, 1, 63}};
    ASSERT_EQ(set->Sounds.Categories.size(), qsizetype(std::size(banks)));
    for (size_t row = 0; row < std::size(banks); ++row) {
        const Bank& b = banks[row];
        SCOPED_TRACE(b.msb);
        EXPECT_EQ(set->Sounds.Categories[qsizetype(row)], QStringLiteral("Bank %1").arg(b.msb));
        int lines = 0, first = 999, last = -1;
        for (const vlx::SoundEntry& e : set->Sounds.Entries) {
            if (e.CatIndex != int(row)) continue;
            EXPECT_EQ(e.CC00, b.msb);
            EXPECT_EQ(e.CC32, 0);
            ++lines;
            first = std::min(first, e.Patch + 1);
            last = std::max(last, e.Patch + 1);
        }
        EXPECT_EQ(lines, b.lines);
        EXPECT_EQ(first, b.first);
        EXPECT_EQ(last, b.last);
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

// The Pa1X+XMS-1 sounds share bank LSB and program only in the user bank's
// two organs, listed under Organ and again under Piano.
TEST(ShippedListFigures, Pa1XRepeatsOnlyItsTwoUserOrgans)
{
    QTemporaryDir empty;
    QStringList messages;
    auto set = shippedSet(48, empty.path() + "/", messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    std::map<std::pair<int, int>, std::vector<int>> categories;
    for (const vlx::SoundEntry& e : set->Sounds.Entries) categories[{e.CC32, e.Patch}].push_back(e.CatIndex);
    std::vector<std::pair<int, int>> repeated;
    for (const auto& [pair, cats] : categories)
        if (cats.size() > 1) repeated.push_back(pair);
    EXPECT_EQ(repeated, (std::vector<std::pair<int, int>>{{64, 56}, {64, 57}}));
    for (const auto& pair : repeated) {
        const std::vector<int>& cats = categories[pair];
        ASSERT_EQ(cats.size(), 2u);
        EXPECT_EQ(set->Sounds.Categories.value(cats[0]), "Organ");
        EXPECT_EQ(set->Sounds.Categories.value(cats[1]), "Piano");
    }
}

// The Ketron kits' own note lists begin at note 2 or 14; the "Jazz 2" kit's
// list opens with an entry without a note number, then note 3.
TEST(ShippedListFigures, KetronKitNoteListsBeginWhereTheKeyboardsDo)
{
    QTemporaryDir empty;
    for (const int code : {104, 101}) {
        SCOPED_TRACE(code);
        QStringList messages;
        auto set = shippedSet(code, empty.path() + "/", messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        for (const vlx::KitRecord& k : set->DrumsArray) {
            const QStringList notes = k.Data.split(u'\t');
            if (k.Data.startsWith(QLatin1String("##")) || notes.size() < 2) continue;
            SCOPED_TRACE(k.Name.toStdString());
            const QString first = notes[0].section(u' ', 0, 0);
            if (k.Patch == 14) {
                bool number = false;
                first.toInt(&number);
                EXPECT_FALSE(number) << notes[0].toStdString();
                EXPECT_EQ(notes[1].section(u' ', 0, 0), "3");
            } else {
                EXPECT_TRUE(first == "2" || first == "14") << notes[0].toStdString();
            }
        }
    }
}

// The Tyros 2 to 4 kit lists name each kit of bank MSB 127 and 126 as the
// mixer names it (a pack kit with its " - Premium" pack name behind), so
// that a kit line and the Old Voice button read as the strip does; the
// lines the browsers are known to word otherwise keep their own names.
TEST(ShippedListFigures, TyrosKitListsNameTheirKitsAsTheMixerDoes)
{
    const soundtest::ScratchDirs files;
    const QRegularExpression placeholder("^Kit \\d+-\\d+-\\d{3}$");
    struct Given {
        int code;
        size_t line;
        const char* name;
    };
    // Lines the browsers' kit lists name.
    const Given given[] = {{31, 13, "Power Kit 2 (Live!)"},
                           {31, 23, "SFX Kit 1"},
                           {31, 25, "SFX Arabic Kit"},
                           {31, 27, "SFX PopLatin Kit (Live!)"},
                           {54, 0, "Standard Kit 1 (Live!Drum)"},
                           {54, 34, "Turkish Kit (Live!)"},
                           {62, 18, "Schlager Kit (Live!) - Premium Entertainer Pack"}};
    for (const int code : {31, 54, 62}) {
        SCOPED_TRACE(code);
        QStringList messages;
        auto set = vlx::GroupedSet::create(*vlx::yamahaArrangerSetDesc(code), soundtest::sourceData(),
                                           files.dir.path() + "/", false, vlx::GroupedOptions{}, messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        const vlx::SoundGroup& drums = set->Groups[size_t(set->groupIndex(QStringLiteral("drums")))];
        vlx::SoundNameProvider names(soundtest::sourceData(), files.dir.path() + "/");
        ASSERT_TRUE(names.createSoundSet(code));
        int checked = 0;
        for (size_t line = 0; line < drums.Kits.size(); ++line) {
            const vlx::KitRecord& k = drums.Kits[line];
            if (k.CC00 != 127 && k.CC00 != 126) continue;
            ++checked;
            if (std::any_of(std::begin(given), std::end(given),
                            [&](const Given& g) { return g.code == code && g.line == line; }))
                continue;
            SCOPED_TRACE(k.Name.toStdString());
            EXPECT_FALSE(placeholder.match(k.Name).hasMatch());
            vlx::Song song;
            soundtest::addChannel(song, 9, k.CC00, 0, k.Patch);
            const QString mixer = names.PatchName(code, song, 9);
            // The Tyros 2 names its SFX kits "SFX ..." in the list alone.
            const QString shown = code == 31 && k.CC00 == 126 && !mixer.startsWith("SFX") ? "SFX " + mixer : mixer;
            EXPECT_EQ(k.Name.section(" - Premium", 0, 0), shown);
        }
        EXPECT_EQ(checked, code == 31 ? 19 : code == 54 ? 26 : 65);
        for (const Given& g : given)
            if (g.code == code) {
                ASSERT_LT(g.line, drums.Kits.size());
                EXPECT_EQ(drums.Kits[g.line].Name, QString::fromUtf8(g.name));
            }
    }
}
