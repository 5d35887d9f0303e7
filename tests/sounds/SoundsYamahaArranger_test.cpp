// The Yamaha arrangers' voice tables: the shipped tables' figures, lines
// read from hand-built tables and user files (names, bad lines, effect data,
// kits, Custom voices, the Genos Superior lines), sorting and saving.
#include "SoundsTestUtil.h"

#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

using namespace vlx;

namespace yamaha_arranger_test {

QByteArray crlf(const QStringList& lines)
{
    QByteArray b;
    for (const QString& l : lines) b += l.toLatin1() + "\r\n";
    return b;
}

// A set whose built-in tables are the given lines (every other table of
// the row empty) and whose user folder holds the given files.
struct HandSet {
    QTemporaryDir shipped, user;
    QStringList messages;
    std::unique_ptr<GroupedSet> set;

    HandSet(int code, const std::map<QString, QStringList>& tables, const std::map<QString, QStringList>& files = {},
            GroupedOptions options = {})
    {
        const GroupedSetDesc* d = yamahaArrangerSetDesc(code);
        EXPECT_TRUE(d && d->Arranger);
        const YamahaArrangerDesc& a = *d->Arranger;
        QStringList names = a.KitLists;
        for (const ArrangerGroup& g : a.Groups) {
            for (const ArrangerTable& t : g.Tables) names << t.List;
            for (const ArrangerTable& t : g.Effects) names << t.List;
            for (const ArrangerTable& t : g.KitEffects) names << t.List;
        }
        for (const ArrangerKitTable& k : a.Kits) names << k.List;
        if (!a.CustomTable.isEmpty()) names << a.CustomTable;
        if (!a.CustomKitSrc.isEmpty()) names << a.CustomKitSrc;
        if (!a.CustomKitNamesSrc.isEmpty()) names << a.CustomKitNamesSrc;
        const QString folder = shipped.path() + "/sounds/" + soundSetFolderName(code) + "/";
        QDir().mkpath(folder);
        for (const QString& n : names) {
            const auto it = tables.find(n);
            soundtest::writeFile(folder + n + ".txt", it == tables.end() ? QByteArray() : crlf(it->second));
        }
        for (const auto& [name, lines] : files) soundtest::writeFile(user.path() + "/" + name, crlf(lines));
        set = GroupedSet::create(*d, shipped.path(), user.path() + "/", false, options, messages);
    }
    const SoundGroup& group(const char* token) const
    {
        return set->Groups[size_t(set->groupIndex(QString::fromLatin1(token)))];
    }
    QStringList names(const char* token) const
    {
        QStringList out;
        for (const SoundEntry& e : group(token).Sounds.Entries) out << e.Name;
        return out;
    }
};

std::array<int, 3> keyOf(const SoundEntry& e) { return {int8_t(e.CC00), int8_t(e.CC32), int8_t(e.Patch)}; }
std::array<int, 3> keyOf(const KitRecord& k) { return {k.CC00, k.CC32, k.Patch}; }

std::array<int, 4> eqOf(const YamahaVoiceData& v) { return {v.BassFreq, v.BassGain, v.TrebleFreq, v.TrebleGain}; }

std::unique_ptr<GroupedSet> shippedSet(int code, const QString& userDir, QStringList* messages = nullptr,
                                       GroupedOptions options = {})
{
    QStringList m;
    auto set = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), userDir + "/", false, options, m);
    if (messages) *messages = m;
    else EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
    return set;
}

}  // namespace yamaha_arranger_test

using namespace yamaha_arranger_test;

TEST(YamahaArranger, ShippedTablesHaveTheModelsFigures)
{
    QTemporaryDir user;
    struct Case {
        int code;
        const char* group;
        int sounds, categories, kits;
    };
    const Case cases[] = {
        {41, "panel", 392, 15, 0},   {41, "xg", 480, 16, 0},     {41, "gm2", 256, 16, 0},    {41, "drums", 0, 0, 28},
        {59, "panel", 491, 14, 0},   {59, "legacy", 187, 10, 0}, {59, "drums", 0, 0, 37},    {70, "panel", 575, 14, 0},
        {70, "legacy", 211, 11, 0},  {70, "drums", 0, 0, 42},    {80, "panel", 668, 14, 0},  {80, "legacy", 325, 12, 0},
        {80, "custom", 128, 18, 0},  {80, "drums", 0, 0, 50},    {97, "panel", 1523, 31, 107}, {97, "legacy", 594, 14, 8},
        {97, "gm2", 256, 16, 9},     {97, "custom", 903, 20, 2}, {31, "panel", 547, 16, 0},  {31, "drums", 0, 0, 38},
        {54, "panel", 611, 19, 0},   {54, "legacy", 211, 14, 0}, {54, "drums", 0, 0, 55},    {62, "panel", 1236, 29, 0},
        {62, "legacy", 264, 15, 0},  {62, "drums", 0, 0, 94},    {74, "panel", 2185, 60, 0}, {74, "legacy", 407, 14, 0},
        {74, "drums", 0, 0, 97},     {87, "panel", 1653, 38, 89}, {87, "legacy", 697, 15, 9}, {87, "custom", 1044, 23, 2},
        {87, "gm2", 256, 16, 9},
    };
    std::map<int, std::unique_ptr<GroupedSet>> sets;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.group);
        auto& set = sets[c.code];
        if (!set) set = shippedSet(c.code, user.path());
        const int g = set->groupIndex(QString::fromLatin1(c.group));
        ASSERT_GE(g, 0);
        const SoundGroup& group = set->Groups[size_t(g)];
        EXPECT_EQ(int(group.Sounds.Entries.size()), c.sounds);
        EXPECT_EQ(int(group.Sounds.Categories.size()), c.categories);
        EXPECT_EQ(int(group.Kits.size()), c.kits);
    }
    // XG: 438 voices on MSB 0 and 42 on MSB 64.
    const SoundGroup& xg = sets[41]->Groups[size_t(sets[41]->groupIndex("xg"))];
    EXPECT_EQ(std::count_if(xg.Sounds.Entries.begin(), xg.Sounds.Entries.end(), [](auto& e) { return e.CC00 == 0; }), 438);
    // The kit rows' banks: S900 0-13 drum kits, 14-18 SFX, 19-27 GM2; Tyros 2 28-37 custom kits 0-9.
    const SoundGroup& s900 = sets[41]->Groups[size_t(sets[41]->groupIndex("drums"))];
    EXPECT_EQ(keyOf(s900.Kits[13]), (std::array<int, 3>{127, 0, 88}));
    EXPECT_EQ(keyOf(s900.Kits[14]), (std::array<int, 3>{126, 0, 0}));
    EXPECT_EQ(keyOf(s900.Kits[19]), (std::array<int, 3>{120, 0, 0}));
    const SoundGroup& t2 = sets[31]->Groups[size_t(sets[31]->groupIndex("drums"))];
    EXPECT_EQ(keyOf(t2.Kits[28]), (std::array<int, 3>{62, 0, 0}));
    EXPECT_EQ(keyOf(t2.Kits[37]), (std::array<int, 3>{62, 0, 9}));
    // Tyros 5: SFX rows 48-59 on LSB 1; SX900 Panel kit "127-0-18" is program 17, Legacy kits named " (Legacy)".
    const SoundGroup& t5 = sets[74]->Groups[size_t(sets[74]->groupIndex("drums"))];
    EXPECT_EQ(t5.Kits[37 + 47].CC32, 0);
    EXPECT_EQ(t5.Kits[37 + 48].CC32, 1);
    // The Tyros 5 kits carry the programs and names the keyboard gives them.
    const struct {
        size_t row;
        std::array<int, 3> key;
        const char* name;
    } t5Kits[] = {
        {1, {127, 0, 1}, "Standard Kit 2 (Live!)"}, {2, {127, 0, 4}, "Hit Kit"},
        {27, {127, 0, 109}, "Vintage Drumkit (Live!)"}, {37 + 8, {126, 0, 35}, "Arabic Kit"},
        {37 + 41, {126, 0, 118}, "Brazil Kit 2 (Live!)"}, {37 + 48, {126, 1, 7}, "Spanish Cajon Kit"},
        {37 + 58, {126, 1, 98}, "Brasil Kit2"},
    };
    for (const auto& k : t5Kits) {
        EXPECT_EQ(keyOf(t5.Kits[k.row]), k.key) << k.name;
        EXPECT_EQ(t5.Kits[k.row].Name, k.name);
    }
    const SoundGroup& sxPanel = sets[97]->Groups[size_t(sets[97]->groupIndex("panel"))];
    EXPECT_EQ(sxPanel.Kits[17].Name, "Rock Drum Kit (Live!)");
    EXPECT_EQ(keyOf(sxPanel.Kits[17]), (std::array<int, 3>{127, 0, 17}));
    const SoundGroup& sxLegacy = sets[97]->Groups[size_t(sets[97]->groupIndex("legacy"))];
    EXPECT_EQ(sxLegacy.Kits[2].Name, "Rock Kit (Legacy)");
    const SoundGroup& genosGm2 = sets[87]->Groups[size_t(sets[87]->groupIndex("gm2"))];
    EXPECT_EQ(genosGm2.Kits[1].Name, "Room Set GM2");
    // The Genos Custom kits of the expansion maker: LSB and program equal.
    const SoundGroup& genosCustom = sets[87]->Groups[size_t(sets[87]->groupIndex("custom"))];
    EXPECT_EQ(keyOf(genosCustom.Kits[0]), (std::array<int, 3>{62, 104, 103}));
}

// The Tyros rows the keyboards' own lists fix, read as the window reads them
// (programs from 0, tags appended by each model's rule).
TEST(YamahaArranger, TheTyrosTablesHoldTheKeyboardsTellingRows)
{
    QTemporaryDir user;
    struct Case {
        int code;
        const char* group;
        int row;  // -1: the last
        int cat;
        const char* name;
        std::array<int, 3> key;
    };
    const Case cases[] = {
        {62, "panel", 0, 0, "ConcertGrand (S.Art!)", {0, 122, 0}},
        {62, "gm2", -1, 15, "Explosion (GM2)", {121, 3, 127}},
        {62, "xg", 0, 0, "GrandPiano (XG)", {0, 0, 0}},
        {54, "panel", 0, 0, "ConcertGrand (Live!)", {0, 115, 0}},
        {54, "panel", 1, 0, "PopGrand (Live!)", {104, 5, 0}},
        {54, "legacy", 2, 0, "Harpsichord (Live!)", {0, 112, 6}},
        {54, "xg", 0, 0, "GrandPiano (XG)", {0, 0, 0}},
        {31, "xg", 0, 0, "GrandPiano (XG)", {0, 0, 0}},
    };
    std::map<int, std::unique_ptr<GroupedSet>> sets;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.group << ' ' << c.row);
        auto& set = sets[c.code];
        if (!set) set = shippedSet(c.code, user.path());
        const int g = set->groupIndex(QString::fromLatin1(c.group));
        ASSERT_GE(g, 0);
        const auto& entries = set->Groups[size_t(g)].Sounds.Entries;
        ASSERT_FALSE(entries.empty());
        const SoundEntry& e = entries[c.row < 0 ? entries.size() - 1 : size_t(c.row)];
        EXPECT_EQ(e.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(e.CatIndex, c.cat);
        EXPECT_EQ(keyOf(e), c.key);
    }
    // The Tyros 4 Panel effect table opens with the line of the voice on 0/121/22.
    QFile dsp(builtInListPath(62, QStringLiteral("Panel_DSPData"), shippedDataDir()));
    ASSERT_TRUE(dsp.open(QIODevice::ReadOnly));
    EXPECT_EQ(dsp.readLine().trimmed(), QByteArray("0\t121\t21\t64\t94\t64\t64\t30\t0\t239\t10\t16\t64\t47\t64"));
}

// The PSR-S900, S910 and S950 tables hold the keyboard's own first lines
// (the XG and GM2 grand piano by that name, not the standard's spelling),
// and the PSR-S950 Panel voices also carry the tags "Cool" and "Sweet".
TEST(YamahaArranger, PsrS900ToS950TablesHoldTheKeyboardsOwnLines)
{
    QTemporaryDir user;
    struct Case {
        int code;
        const char* group;
        std::array<int, 3> key;
        const char* name;
    };
    const Case cases[] = {
        {41, "xg", {0, 0, 0}, "GrandPiano (XG)"},   {41, "gm2", {121, 0, 0}, "GrandPiano (GM2)"},
        {59, "xg", {0, 0, 0}, "GrandPiano (XG)"},   {59, "gm2", {121, 0, 0}, "GrandPiano (GM2)"},
        {70, "xg", {0, 0, 0}, "GrandPiano (XG)"},   {70, "gm2", {121, 0, 0}, "GrandPiano (GM2)"},
        {59, "legacy", {0, 118, 5}, "JazzChorus (Legacy)"}, {70, "panel", {0, 115, 0}, "ConcertGrand (Live!)"},
    };
    std::map<int, std::unique_ptr<GroupedSet>> sets;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.group);
        auto& set = sets[c.code];
        if (!set) set = shippedSet(c.code, user.path());
        const SoundGroup& g = set->Groups[size_t(set->groupIndex(QString::fromLatin1(c.group)))];
        ASSERT_FALSE(g.Sounds.Entries.empty());
        EXPECT_EQ(keyOf(g.Sounds.Entries[0]), c.key);
        EXPECT_EQ(g.Sounds.Entries[0].Name, c.name);
    }
    for (const char* tag : {" (Cool)", " (Sweet)"}) {
        const SoundGroup& panel = sets[70]->Groups[size_t(sets[70]->groupIndex("panel"))];
        EXPECT_TRUE(std::any_of(panel.Sounds.Entries.begin(), panel.Sounds.Entries.end(),
                                [tag](const SoundEntry& e) { return e.Name.endsWith(QString::fromLatin1(tag)); }))
            << tag;
    }
}

// The PSR-S kit lists show the keyboard's kit names at their programs: a
// name at another row's program would send the wrong kit.
TEST(YamahaArranger, KitListsNameEachRowsProgram)
{
    QTemporaryDir user;
    const struct {
        int code;
        size_t row;
        std::array<int, 3> key;
        const char* name;
    } cases[] = {
        {41, 1, {127, 0, 1}, "Standard Kit 2"},         {41, 16, {126, 0, 35}, "SFX Arabic Kit"},
        {41, 18, {126, 0, 43}, "SFX PopLatin Kit"},     {59, 18, {127, 0, 127}, "Chinese Mix Kit"},
        {59, 31, {126, 0, 36}, "Arabic Kit 2"},         {70, 20, {127, 0, 91}, "Real Drums"},
        {70, 33, {126, 0, 8}, "Noise Kit"},             {70, 39, {126, 0, 67}, "Turkish Kit"},
        {80, 1, {127, 0, 1}, "Standard Kit 2 (Live!)"}, {80, 10, {127, 0, 41}, "Real Brushes (Live!)"},
        {80, 36, {126, 0, 2}, "New SFX Kit 1 (Live!)"}, {80, 39, {126, 0, 20}, "BassDrum Kit"},
        {80, 40, {126, 0, 21}, "Reverse BD Kit"},       {80, 46, {126, 0, 64}, "Arabic Mix Kit"},
    };
    std::map<int, std::unique_ptr<GroupedSet>> sets;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " row " << c.row);
        auto& set = sets[c.code];
        if (!set) set = shippedSet(c.code, user.path());
        const SoundGroup& drums = set->Groups[size_t(set->groupIndex("drums"))];
        ASSERT_LT(c.row, drums.Kits.size());
        EXPECT_EQ(keyOf(drums.Kits[c.row]), c.key);
        EXPECT_EQ(drums.Kits[c.row].Name, c.name);
    }
}

TEST(YamahaArranger, SixthFieldNamesTheVoiceByTheModelsRule)
{
    // Line forms: five fields, an empty sixth (a TAB at the end adds no
    // field: a seventh follows), a tag; and a name with "(".
    const QStringList lines{"Cat\tGrand\t0\t1\t1", "\tGrand\t0\t1\t2\t\tx", "\tGrand\t0\t1\t3\tLive!",
                            "\tGrand (x)\t0\t1\t4"};
    struct Case {
        int code;
        const char* group;
        const char* file;
        QStringList names;
    };
    const Case cases[] = {
        {41, "xg", "_Yamaha_PSR-S900_XG.txt", {"Grand", "Grand", "Grand (Live!)", "Grand (x)"}},
        {59, "panel", "_Yamaha_PSR-S910_Panel.txt", {"Grand", "Grand", "Grand (Live!)", "Grand (x)"}},
        {59, "xg", "_Yamaha_PSR-S910_XG.txt", {"Grand (XG)", "Grand (XG)", "Grand (Live!)", "Grand (x) (XG)"}},
        {70, "legacy", "_Yamaha_PSR-S950_Legacy.txt",
         {"Grand (Legacy)", "Grand (Legacy)", "Grand (Live!)", "Grand (x) (Legacy)"}},
        {54, "gm2", "_Yamaha_Tyros3_GM2.txt", {"Grand (GM2)", "Grand (GM2)", "Grand (Live!)", "Grand (x) (GM2)"}},
        {62, "xg", "_Yamaha_Tyros4_XG.txt", {"Grand", "Grand (XG)", "Grand (Live!)", "Grand (x)"}},
        {80, "gm2", "_Yamaha_PSR-S970_GM2.txt", {"Grand", "Grand (GM2)", "Grand (Live!)", "Grand (x)"}},
        {87, "legacy", "_Yamaha_Genos_Legacy.txt", {"Grand (Legacy)", "Grand (Legacy)", "Grand (Live!)", "Grand (x)"}},
        {74, "panel", "_Yamaha_Tyros5_Panel.txt", {"Grand", "Grand", "Grand (Live!)", "Grand (x)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HandSet h(c.code, {}, {{c.file, lines}});
        EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join('\n').toStdString();
        EXPECT_EQ(h.names(c.group), c.names);
        // Programs from 1 on the PSR-S900/S910/S950 and Tyros 2/3, else from 0.
        const bool fromOne = c.code == 41 || c.code == 59 || c.code == 70 || c.code == 54;
        EXPECT_EQ(int(h.group(c.group).Sounds.Entries[0].Patch), fromOne ? 0 : 1);
    }
}

TEST(YamahaArranger, BadLinesAreToldAndLeaveNoEmptyEntries)
{
    {
        // A four-field third line ends the list: two entries, not one per line of the file.
        HandSet h(59, {}, {{"_Yamaha_PSR-S910_Panel.txt", {"Piano\tA\t0\t1\t1", "\tB\t0\t1\t2", "\tC\t0\t1", "\tD\t0\t1\t4"}}});
        EXPECT_EQ(h.names("panel"), QStringList({"A", "B"}));
        ASSERT_EQ(h.messages.size(), 1);
        EXPECT_EQ(h.messages[0], "Fehler in Zeile 3 beim Import der Panel Sounds für PSR-S910\r\tC\t0\t1");
    }
    {
        // Program 0 in a table counted from 1, and 200, are refused: no -1, no -56.
        HandSet h(54, {}, {{"_Yamaha_Tyros3_Panel.txt", {"Piano\tA\t0\t1\t0", "\tB\t0\t1\t1", "\tC\t200\t1\t2"}}});
        EXPECT_EQ(h.names("panel"), QStringList({"B"}));
        ASSERT_EQ(h.messages.size(), 2);
        EXPECT_EQ(h.messages[0], "Fehler in Zeile 1 beim Import der Panel Sounds für Tyros3\rPiano\tA\t0\t1\t0");
    }
    {
        // Genos Custom voices: a short line is told with the count and passed over.
        HandSet h(87, {}, {{"_Yamaha_Genos_Custom.txt", {"Pack\tA\t1\t2", "Pack\tB\t1", "Pack\tC\t1\t3"}}});
        EXPECT_EQ(h.names("custom"), QStringList({"A", "C"}));
        ASSERT_EQ(h.messages.size(), 1);
        EXPECT_EQ(h.messages[0], "Weniger als 4 Felder in Zeile 2 von 3 beim Import der Custom Sounds für Genos\r\"Pack\tB\t1\"");
        EXPECT_EQ(keyOf(h.group("custom").Sounds.Entries[1]), (std::array<int, 3>{63, 1, 3}));
    }
}

// The PSR-S900 to S970 and the SX900 open a line's category before they
// read its numbers: a line passed over for a bad number still adds its
// category; too few fields end the group before the category. The Tyros 3
// opens a category with its first voice.
TEST(YamahaArranger, ABadNumberStillAddsItsCategoryOnTheS970AndSX900)
{
    const QStringList lines{"A\tOne\t0\t1\t1", "B\tTwo\tzz\t1\t2", "C\tThree\t0\t1\t3"};
    const QStringList shortLine{"A\tOne\t0\t1\t1", "B\tTwo\t0\t1", "C\tThree\t0\t1\t3"};
    struct Case {
        int code;
        const char* group;
        const char* file;
        QStringList lines;
        QStringList categories;
        std::vector<int> catIndex;
        QString message;
    };
    const Case cases[] = {
        {80, "panel", "_Yamaha_PSR-S970_Panel.txt", lines, {"A", "B", "C"}, {0, 2},
         "Fehler in Zeile 2 beim Import der Panel Sounds für PSR-S970\r" + lines[1]},
        {80, "xg", "_Yamaha_PSR-S970_XG.txt", lines, {"A", "B", "C"}, {0, 2},
         "Fehler in Zeile 2 beim Import der XG Sounds für PSR-S970\r" + lines[1]},
        {97, "legacy", "_Yamaha_PSR-SX900_Legacy.txt", lines, {"A", "B", "C"}, {0, 2},
         "Fehler in Zeile 2 beim Import der Legacy Sounds für PSR-SX900\r" + lines[1]},
        {97, "custom", "_Yamaha_PSR-SX900_Custom.txt", {"A\tOne\t1\t1", "B\tTwo\tzz\t2", "C\tThree\t1\t3"},
         {"A", "B", "C"}, {0, 2}, "Fehler in Zeile 2 beim Import der Custom Sounds für PSR-SX900\rB\tTwo\tzz\t2"},
        {80, "panel", "_Yamaha_PSR-S970_Panel.txt", shortLine, {"A"}, {0},
         "Fehler in Zeile 2 beim Import der Panel Sounds für PSR-S970\r" + shortLine[1]},
        {97, "custom", "_Yamaha_PSR-SX900_Custom.txt", {"A\tOne\t1\t1", "B\tTwo\t1", "C\tThree\t1\t3"}, {"A"}, {0},
         "Weniger als 4 Felder in Zeile 2 beim Import der Custom Sounds für PSR-SX900\rB\tTwo\t1"},
        {59, "panel", "_Yamaha_PSR-S910_Panel.txt", lines, {"A", "B", "C"}, {0, 2},
         "Fehler in Zeile 2 beim Import der Panel Sounds für PSR-S910\r" + lines[1]},
        {41, "xg", "_Yamaha_PSR-S900_XG.txt", lines, {"A", "B", "C"}, {0, 2},
         "Fehler in Zeile 2 beim Import der XG Sounds für PSR-S900\r" + lines[1]},
        {70, "legacy", "_Yamaha_PSR-S950_Legacy.txt", lines, {"A", "B", "C"}, {0, 2},
         "Fehler in Zeile 2 beim Import der Legacy Sounds für PSR-S950\r" + lines[1]},
        {54, "panel", "_Yamaha_Tyros3_Panel.txt", lines, {"A", "C"}, {0, 1},
         "Fehler in Zeile 2 beim Import der Panel Sounds für Tyros3\r" + lines[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << ' ' << c.lines[1].toStdString());
        HandSet h(c.code, {}, {{c.file, c.lines}});
        const SoundGroup& g = h.group(c.group);
        EXPECT_EQ(g.Sounds.Categories, c.categories);
        std::vector<int> cats;
        for (const SoundEntry& e : g.Sounds.Entries) cats.push_back(e.CatIndex);
        EXPECT_EQ(cats, c.catIndex);
        EXPECT_EQ(h.messages, QStringList{c.message});
    }
    // The SX900 Custom kits: too few fields told in its own words, the list ended there.
    HandSet kits(97, {}, {{"_Yamaha_PSR-SX900_CustomDrums.txt", {"Kit 1\t1\t1", "Kit 2\t1", "Kit 3\t1\t3"}}});
    EXPECT_EQ(kits.group("custom").Kits.size(), 1u);
    EXPECT_EQ(kits.messages,
              QStringList{"Weniger als 3 Felder in Zeile 2 beim Import der Custom Drums für PSR-SX900\rKit 2\t1"});
}

// On the PSR-S900, S910 and S950 a blank line of a user list is a line with
// too few fields: it is told and ends the list there, also as the last line.
TEST(YamahaArranger, ABlankLineEndsTheListOnThePsrS900ToS950)
{
    struct Case {
        int code;
        const char* group;
        const char* file;
        QStringList lines;
        QStringList names;
        QString message;
    };
    const Case cases[] = {
        {41, "panel", "_Yamaha_PSR-S900_Panel.txt", {"Piano\tA\t0\t1\t1", "", "\tB\t0\t1\t2"}, {"A"},
         "Fehler in Zeile 2 beim Import der Panel Sounds für PSR-S900\r"},
        {59, "legacy", "_Yamaha_PSR-S910_Legacy.txt", {"Piano\tA\t0\t1\t1", "  ", "\tB\t0\t1\t2"},
         {"A (Legacy)"}, "Fehler in Zeile 2 beim Import der Legacy Sounds für PSR-S910\r  "},
        {70, "gm2", "_Yamaha_PSR-S950_GM2.txt", {"Piano\tA\t121\t1\t1", "\tB\t121\t1\t2", ""},
         {"A (GM2)", "B (GM2)"}, "Fehler in Zeile 3 beim Import der GM2 Sounds für PSR-S950\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HandSet h(c.code, {}, {{c.file, c.lines}});
        EXPECT_EQ(h.names(c.group), c.names);
        EXPECT_EQ(h.messages, QStringList{c.message});
    }
}

// The window reads Custom and GM2 first, then Legacy, Panel and XG: a bad
// line in each of the user files is told in that order.
TEST(YamahaArranger, ThePsrS900ToS950TellTheirListsInTheOrderTheyAreRead)
{
    struct Case {
        int code;
        const char* model;
        QStringList groups;  // in the order they are told
    };
    const Case cases[] = {
        {41, "PSR-S900", {"GM2", "Panel", "XG"}},
        {59, "PSR-S910", {"GM2", "Legacy", "Panel", "XG"}},
        {70, "PSR-S950", {"GM2", "Legacy", "Panel", "XG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        std::map<QString, QStringList> files;
        QStringList expected;
        for (const QString& g : c.groups) {
            files[QStringLiteral("_Yamaha_%1_%2.txt").arg(QString::fromLatin1(c.model), g)] = {"Piano\tA\t0\t1\t1",
                                                                                               "\tB\tx\t1\t2"};
            expected << "Fehler in Zeile 2 beim Import der " + g + QString::fromUtf8(" Sounds f\xC3\xBCr ") +
                            QString::fromLatin1(c.model) + "\r\tB\tx\t1\t2";
        }
        HandSet h(c.code, {}, files);
        EXPECT_EQ(h.messages, expected);
    }
}

TEST(YamahaArranger, TheGenosReadsEachGroupsKitsBeforeItsVoices)
{
    // Every voice table has a bad number in its second line; every effect
    // table a line of fifteen parameters, which the Genos tells.
    const QStringList voices{"Piano\tA\t0\t1\t0", "Piano\tB\tx\t1\t1"};
    const QString fifteen =
        "\t64\t64\t64\t64\t19\t0\t237\t1;2;3;4;5;6;7;8;9;0;1;2;3;4;5\t22\t64\t42\t64";
    const QString voiceDsp = "0\t1\t0" + fifteen, kitDsp = "127\t0\t0" + fifteen;
    HandSet h(87, {{"GM2_Sounds", voices},
                   {"GM2_Drums", {"0 Standard Set\t35 Kick"}},
                   {"Legacy_Sounds", voices},
                   {"Legacy_SoundsDSP", {voiceDsp}},
                   {"Legacy_Drums", {"127-0-1 Old Kit\t36 Kick"}},
                   {"Legacy_DrumsDSP", {kitDsp}},
                   {"Panel_Voices", voices},
                   {"Panel_VoicesDSP", {voiceDsp}},
                   {"Panel_Drums", {"127-0-1 New Kit\t36 Kick"}},
                   {"Panel_DrumsDSP", {kitDsp}},
                   {"XG_Sounds", voices}});
    const QString tail = QString::fromUtf8(" f\xC3\xBCr Genos\r");
    auto bad = [&](const char* what) {
        return "Fehler in Zeile 2 beim Import der " + QString::fromLatin1(what) + tail + voices[1];
    };
    auto dsp = [&](const char* what, const QString& line) {
        return "Fehler in Zeile 1 beim Import der DSPs bei " + QString::fromLatin1(what) + tail + line;
    };
    EXPECT_EQ(h.messages, QStringList({bad("GM2 Sounds"), dsp("Legacy Drums", kitDsp), bad("Legacy Sounds"),
                                       dsp("Legacy Voices", voiceDsp), dsp("Panel Drum Voices", kitDsp),
                                       bad("Panel Sounds"), dsp("Panel Voices", voiceDsp), bad("XG Sounds")}));
    // Read in that order, the browser still shows the groups and their kits as before.
    EXPECT_EQ(h.group("legacy").KitNames, QStringList({"Old Kit Legacy"}));
    EXPECT_EQ(h.group("panel").KitNames, QStringList({"New Kit"}));
    EXPECT_EQ(h.names("panel"), QStringList({"A"}));
}

TEST(YamahaArranger, TheReadOrderNamesOnlyGroupsAndKitsTheRowHas)
{
    struct Case {
        const char* order;
        const char* refused;  // the token the reader names, "" when the row is read
    };
    const Case cases[] = {{"gm2 drums-kits xg", ""}, {"xg-kits gm2", "xg-kits"}, {"customkits xg", "customkits"},
                          {"gm2 gm3", "gm3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.txt"));
        soundtest::writeFile(path, QByteArray("[X]\ncode = 41\nclass = X\ncaption = X | X\nsubkey = X\nbuildorder = ") +
                                       c.order +
                                       "\ngroup = xg | XG/GM | XG_Sounds | XG\ngroup = gm2 | GM2 | GM_Sounds | GM2\n"
                                       "group = drums | Drums | | | nosave\nkits = drums | DrumSets | 127\n");
        QString error;
        const bool read = !*c.refused;
        EXPECT_EQ(readYamahaArrangerRows(path, &error).size(), read ? 1u : 0u) << error.toStdString();
        if (!read) EXPECT_TRUE(error.endsWith(": buildorder " + QString::fromLatin1(c.refused))) << error.toStdString();
    }
}

TEST(YamahaArranger, EffectLinesGiveTheVoicesTheirData)
{
    // A/B/A: two entries share a key (only the first gets data), two lines
    // share one (the later wins); a line with a bad field keeps what came
    // before it; a voice without a line gets the model's Through type, no
    // parameters and a flat part EQ.
    const QStringList panel{"Piano\tA\t0\t121\t21", "Piano\tB\t0\t5\t0", "Piano\tA2\t0\t121\t21", "Piano\tC\t0\t6\t0",
                            "Piano\tD\t0\t7\t0"};
    const QStringList dsp{"0\t121\t21\t64\t94\t64\t64\t30\t1\t200\t5\t1\t2\t3\t4",
                          "0\t121\t21\t64\t94\t64\t64\t19\t0\t239\t10\t16\t64\t47\t64",
                          "0\t5\t0\t64\t94\t64\t64\t25\t7\tx\t10\t16\t64\t47\t64",
                          "9\t9\t9\t64\t94\t64\t64\t19\t0\t239\t10\t16\t64\t47\t64"};
    HandSet h(80, {{"Panel_Sounds", panel}, {"Panel_DSPData", dsp}});
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join('\n').toStdString();
    const auto& v = h.group("panel").VoiceData;
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].Ctrl91, 19);
    EXPECT_EQ(v[0].Ctrl93, 0);
    EXPECT_EQ(v[0].Type, 239);
    EXPECT_EQ(v[0].Params[9], 10);
    EXPECT_EQ(eqOf(v[0]), (std::array<int, 4>{16, 64, 47, 64}));
    EXPECT_EQ(v[0].Ctrl71, 64);
    YamahaVoiceData thru;
    thru.Type = 318;
    EXPECT_EQ(v[2], thru);  // the second entry of the key
    EXPECT_EQ(v[3], thru);  // no line
    EXPECT_EQ(v[1].Ctrl91, 25);
    EXPECT_EQ(v[1].Ctrl93, 7);
    EXPECT_EQ(v[1].Type, 318);
    EXPECT_EQ(eqOf(v[1]), (std::array<int, 4>{12, 64, 54, 64}));
    // XG voices carry no effect data.
    EXPECT_TRUE(h.group("xg").VoiceData.empty());

    // Sixteen values with ";" (SX900, Genos): one value sets parameter 10
    // and unsets the rest; another count keeps the parameters, the Genos
    // telling the line.
    const QStringList one{"0\t1\t0\t64\t98\t64\t64\t19\t0\t237\t87;72;0;0;0;28;64;46;64;127;40;64;10;64;0;0\t22\t64\t42\t64",
                          "0\t1\t0\t64\t98\t64\t64\t19\t0\t237\t15\t22\t64\t42\t64"};
    const QStringList fifteen{"0\t1\t0\t64\t98\t64\t64\t19\t0\t237\t87;72;0;0;0;28;64;46;64;127;40;64;10;64;0\t22\t64\t42\t64"};
    HandSet sx(97, {{"PanelSoundsTable", {"Piano\tA\t0\t1\t0"}}, {"PanelDSPTable", one}});
    std::array<int, 16> p10{};
    p10.fill(-1);
    p10[9] = 15;
    EXPECT_EQ(sx.group("panel").VoiceData[0].Params, p10);
    EXPECT_EQ(sx.group("panel").VoiceData[0].Type, 237);
    HandSet sx15(97, {{"PanelSoundsTable", {"Piano\tA\t0\t1\t0"}}, {"PanelDSPTable", fifteen}});
    EXPECT_TRUE(sx15.messages.isEmpty());
    EXPECT_EQ(sx15.group("panel").VoiceData[0].Params, YamahaVoiceData{}.Params);
    EXPECT_EQ(sx15.group("panel").VoiceData[0].TrebleFreq, 42);
    HandSet genos(87, {{"Panel_Voices", {"Piano\tA\t0\t1\t0"}}, {"Panel_VoicesDSP", fifteen}});
    ASSERT_EQ(genos.messages.size(), 1);
    EXPECT_EQ(genos.messages[0], "Fehler in Zeile 1 beim Import der DSPs bei Panel Voices für Genos\r" + fifteen[0]);
    EXPECT_EQ(genos.group("panel").VoiceData[0].Params, YamahaVoiceData{}.Params);
    EXPECT_EQ(genos.group("panel").VoiceData[0].Ctrl91, 19);
}

TEST(YamahaArranger, GenosSuperiorLinesReplacePremiumLinesAndKeepTheirKind)
{
    const QStringList voices{"Piano\tV\t104\t1\t14"};
    const QStringList superior{"Superior Pack\tS1\t104\t1\t14", "Superior Pack\tS2\t104\t1\t14"};
    const QStringList premium{"Premium Pack\tP1\t104\t1\t14", "Premium Pack\tP2\t104\t1\t15",
                              "Premium Pack\tP3\t104\t1\t14", "Premium Pack\tP4\t104\t1\t14"};
    const QStringList premiumDsp{"104\t1\t14\t64\t64\t64\t64\t20\t0\t73\t21\t16\t64\t47\t64"};
    HandSet h(87, {{"Panel_Voices", voices}, {"Panel_Superior", superior}, {"Panel_Premium", premium},
                   {"Panel_PremiumDSP", premiumDsp}});
    EXPECT_EQ(h.names("panel"), QStringList({"V", "S1", "S2", "P2", "P4"}));
    EXPECT_EQ(h.group("panel").CatTypes, (std::vector<int>{0, 2, 2, 1, 1}));
    // The Premium table's line goes to the first Premium entry of its key, not the Panel voice.
    const auto& v = h.group("panel").VoiceData;
    EXPECT_EQ(v[0].Type, 358);
    EXPECT_EQ(v[3].Type, 358);
    EXPECT_EQ(v[4].Type, 73);
    EXPECT_EQ(v[4].Params[9], 21);
    // A user Panel file replaces all three tables.
    HandSet user(87, {{"Panel_Voices", voices}, {"Panel_Superior", superior}, {"Panel_Premium", premium}},
                 {{"_Yamaha_Genos_Panel.txt", {"Mine\tM\t0\t0\t0"}}});
    EXPECT_EQ(user.names("panel"), QStringList({"M"}));
    // The kind follows how the category's name begins, nothing else in it.
    HandSet kinds(87, {}, {{"_Yamaha_Genos_Panel.txt", {"My Premium\tA\t0\t0\t0", "Premium Mine\tB\t0\t0\t1",
                                                      "Old Superior\tC\t0\t0\t2", "Superior Mine\tD\t0\t0\t3",
                                                      "Premium Superior\tE\t0\t0\t4"}}});
    EXPECT_EQ(kinds.group("panel").CatTypes, (std::vector<int>{0, 1, 0, 2, 1}));
}

TEST(YamahaArranger, KitsAndCustomKits)
{
    // S970: kit tables on MSB 127, 120, 126; the user's Custom kits behind them.
    HandSet h(80,
              {{"DrumKits", {"0 Standard Kit 1 (Live!Drum)\t36 Kick", "1 Standard Kit 2\t+"}},
               {"GM2DrumSets", {"0 GM2 Standard Set\t36 Kick"}},
               {"SFXDrumKits", {"8 Noise Kit\t+"}}},
              {{"_Yamaha_PSR-S970_CustomDrums.txt", {"My Kit\t3\t5", "Bad\tx\t1", "Short\t1"}}});
    const auto& kits = h.group("drums").Kits;
    ASSERT_EQ(kits.size(), 5u);
    EXPECT_EQ(keyOf(kits[1]), (std::array<int, 3>{127, 0, 1}));
    EXPECT_EQ(keyOf(kits[2]), (std::array<int, 3>{120, 0, 0}));
    EXPECT_EQ(keyOf(kits[3]), (std::array<int, 3>{126, 0, 8}));
    EXPECT_EQ(kits[4].Name, "Custom My Kit");
    EXPECT_EQ(keyOf(kits[4]), (std::array<int, 3>{62, 3, 4}));
    ASSERT_EQ(h.messages.size(), 2);
    EXPECT_EQ(h.messages[0], "Fehler in Zeile 2 beim Import der Custom Drums für PSR-S970\rBad\tx\t1");
    // The drum editors read the tables by name.
    ASSERT_NE(h.set->kitList("DrumKits"), nullptr);
    EXPECT_EQ(h.set->kitList("DrumKits")->value(1), "1 Standard Kit 2\t+");

    // Tyros 5: the Custom kits follow the 97 built-in rows, listed as "Custom "
    // and the name, while the name queries answer the plain name.
    HandSet t5(74,
               {{"DrumKits", {"0 Standard Kit (Live!)\t36 Kick"}},
                {"GM2DrumSets", {"0 GM2 Standard Set\t36 Kick"}},
                {"SFXDrumKits", {"0 SFX Kit 1\t+"}}},
               {{"_Yamaha_Tyros5_CustomDrums.txt", {"Mine\t 5\t1", "Bad\tx\t1", "Blank\t5 \t1", "Second\t0\t3"}}});
    const SoundGroup& t5drums = t5.group("drums");
    ASSERT_EQ(t5drums.Kits.size(), 5u);
    EXPECT_EQ(t5drums.KitNames, (QStringList{"Standard Kit (Live!)", "GM2 Standard Set", "SFX Kit 1", "Custom Mine",
                                             "Custom Second"}));
    EXPECT_EQ(keyOf(t5drums.Kits[3]), (std::array<int, 3>{62, 5, 0}));
    EXPECT_EQ(keyOf(t5drums.Kits[4]), (std::array<int, 3>{62, 0, 2}));
    const NameQuerySettings plain{false, false};
    // A blank before a number counts for nothing, one after it fails the line.
    EXPECT_EQ(t5.messages, (QStringList{"Fehler in Zeile 2 beim Import der Custom Drums für Tyros5\rBad\tx\t1",
                                        "Fehler in Zeile 3 beim Import der Custom Drums für Tyros5\rBlank\t5 \t1"}));
    EXPECT_EQ(t5.set->DrumsChangeName(62, 5, 0, plain), "Mine");
    Song song;
    soundtest::addChannel(song, 9, 62, 0, 2);
    EXPECT_EQ(t5.set->PatchName(song, 9, plain).Name, "Second");

    // Tyros 3 and 4: the user's file names the custom kit rows in turn, by the
    // first field without its program; the kits keep their numbers, and the
    // drum editors read the file's lines. Lines past the rows name nothing.
    for (const int code : {54, 62}) {
        SCOPED_TRACE(code);
        const QString file = code == 54 ? "_Yamaha_Tyros3_CustomDrums.txt" : "_Yamaha_Tyros4_CustomDrums.txt";
        HandSet t(code, {{"CustomDrumKits", {"0 Custom DrumKit 1\t36 Kick", "1 Custom DrumKit 2\t+", "2 Custom DrumKit 3\t+"}}},
                  {{file, {"0 My Kit\t36 Big Kick", "Plain", "7 Third One", "9 Extra\t38 Snare"}}});
        std::vector<QString> names;
        std::vector<std::array<int, 3>> keys;
        for (const KitRecord& k : t.group("drums").Kits)
            if (k.CC00 == 62) {
                names.push_back(k.Name);
                keys.push_back(keyOf(k));
            }
        EXPECT_EQ(names, (std::vector<QString>{"My Kit", "Plain", "Third One"}));
        EXPECT_EQ(keys, (std::vector<std::array<int, 3>>{{62, 0, 0}, {62, 0, 1}, {62, 0, 2}}));
        ASSERT_NE(t.set->kitList("CustomDrumKits"), nullptr);
        EXPECT_EQ(t.set->kitList("CustomDrumKits")->value(3), "9 Extra\t38 Snare");
        EXPECT_TRUE(t.messages.isEmpty()) << t.messages.join('\n').toStdString();
    }

    // SX900: the built-in Custom kits and their names while the user has no names file.
    HandSet sx(97, {{"Panel_Drums", {"127-0-18 Rock Drum Kit (Live!)\t+"}},
                    {"PanelDrumsDSPTable", {"127\t0\t17\t64\t64\t64\t64\t8\t0\t10\t30\t16\t64\t42\t64"}},
                    {"CustomDrumsSrc", {"Maker 1\t104\t104"}},
                    {"CustomDrumNamesSrc", {"Maker 1\t##18"}}});
    EXPECT_EQ(keyOf(sx.group("custom").Kits.at(0)), (std::array<int, 3>{62, 104, 103}));
    ASSERT_NE(sx.set->kitList("CustomDrumNames"), nullptr);
    EXPECT_EQ(*sx.set->kitList("CustomDrumNames"), QStringList({"Maker 1\t##18"}));
    ASSERT_NE(sx.set->kitRecords("PanelDrums"), nullptr);
    EXPECT_EQ(sx.set->kitRecords("PanelDrums")->at(0).Data, "+");
    const YamahaVoiceData& kit = sx.group("panel").KitVoiceData.at(0);
    EXPECT_EQ(kit.Type, 10);
    EXPECT_EQ(eqOf(kit), (std::array<int, 4>{16, 64, 42, 64}));
}

// The PSR-S970's and SX900's Custom kit numbers are read as they stand, as on
// the Tyros 5: a blank before a number counts for nothing, one after it fails
// the line, which is told and passed over.
TEST(YamahaArranger, CustomKitNumbersReadAsTheyStandOnThePsrS970AndSx900)
{
    struct Case {
        int code;
        const char* file;
        const char* group;
        const char* word;
    };
    for (const Case& c : {Case{80, "_Yamaha_PSR-S970_CustomDrums.txt", "drums", "PSR-S970"},
                          Case{97, "_Yamaha_PSR-SX900_CustomDrums.txt", "custom", "PSR-SX900"}}) {
        SCOPED_TRACE(c.code);
        HandSet h(c.code, {}, {{c.file, {"Mine\t 5\t 1", "Blank\t5 \t1", "Tail\t0\t3 \tx", "Second\t0\t3"}}});
        std::vector<std::array<int, 3>> keys;
        for (const KitRecord& k : h.group(c.group).Kits)
            if (k.CC00 == 62) keys.push_back(keyOf(k));
        EXPECT_EQ(keys, (std::vector<std::array<int, 3>>{{62, 5, 0}, {62, 0, 2}}));
        const QString context = QStringLiteral(" beim Import der Custom Drums für ") + c.word + '\r';
        EXPECT_EQ(h.messages, (QStringList{"Fehler in Zeile 2" + context + "Blank\t5 \t1",
                                           "Fehler in Zeile 3" + context + "Tail\t0\t3 \tx"}));
    }
}

TEST(YamahaArranger, CustomVoiceRows)
{
    {
        // Line i of the file names row i; rows without a line keep their design.
        HandSet h(41, {{"Custom_Names", yamahaDefaultCustomNames()}},
                  {{"_Yamaha_PSR-S900_Custom.txt", {"Mine 1", "Mine 2", "Mine 3"}}});
        const auto& e = h.group("custom").Sounds.Entries;
        ASSERT_EQ(e.size(), 128u);
        EXPECT_EQ(e[2].Name, "Mine 3");
        EXPECT_EQ(e[3].Name, "Custom Voice 4");
        EXPECT_EQ(keyOf(e[10]), (std::array<int, 3>{63, 0, 10}));
    }
    // Tyros 4: one stored name wins over the file; the reset leaves the
    // numbered names, which differ from the design and are stored.
    QStringList design = yamahaDefaultCustomNames();
    design[127] = "Pack Voice 30";
    GroupedOptions stored;
    stored.CustomVoiceNames[62] = QStringList(128, QString());
    stored.CustomVoiceNames[62][5] = "Stored";
    HandSet h(62, {{"Custom_Names", design}}, {{"_Yamaha_Tyros4_Custom.txt", {"File 1"}}}, stored);
    const auto& e = h.group("custom").Sounds.Entries;
    EXPECT_EQ(e[0].Name, "Custom Voice 1");
    EXPECT_EQ(e[5].Name, "Stored");
    EXPECT_EQ(e[127].Name, "Pack Voice 30");
    yamahaResetCustomVoices(*h.set);
    const auto toStore = yamahaCustomSettingsToStore(*h.set);
    EXPECT_EQ(toStore.at("CustomVoice005"), "Custom Voice 6");
    EXPECT_EQ(toStore.at("CustomVoice127"), "Custom Voice 128");
    // Read back at the next start.
    GroupedOptions next;
    for (int i = 0; i < 128; ++i)
        next.CustomVoiceNames[62] << toStore.at(QStringLiteral("CustomVoice%1").arg(i, 3, 10, QLatin1Char('0')));
    HandSet again(62, {{"Custom_Names", design}}, {}, next);
    EXPECT_EQ(again.group("custom").Sounds.Entries[127].Name, "Custom Voice 128");
}

TEST(YamahaArranger, SortingKeepsContinuationRowsInTheirCategory)
{
    GroupedOptions sorted;
    sorted.SortedSets.insert(62);
    HandSet h(62, {{"Panel_Sounds", {"Piano\tZed\t0\t1\t0", "\tAlpha\t0\t1\t1", "Bass\tMid\t0\t1\t2"}},
                   {"XG_Sounds", {"Piano\tZ\t0\t0\t0", "Bass\tA\t0\t0\t1"}}},
              {}, sorted);
    EXPECT_EQ(h.group("panel").Sounds.Categories, QStringList({"Bass", "Piano"}));
    EXPECT_EQ(h.names("panel"), QStringList({"Mid", "Alpha", "Zed"}));
    EXPECT_EQ(h.group("panel").Sounds.Entries[1].CatIndex, 1);
    // Off by default for the tests' options; the row's default is on.
    HandSet off(62, {{"Panel_Sounds", {"Piano\tZed\t0\t1\t0", "Bass\tMid\t0\t1\t2"}}});
    EXPECT_EQ(off.names("panel"), QStringList({"Zed", "Mid"}));
    EXPECT_TRUE(yamahaArrangerSetDesc(62)->SortDefault);
    EXPECT_FALSE(yamahaArrangerSetDesc(41)->SortDefault);
    EXPECT_EQ(yamahaArrangerSetDesc(62)->SortMenuEn, "Sort sounds");
    // A blank line of a user file, sorted to the front, is passed over: the
    // group keeps its voices and nothing is told.
    GroupedOptions s970;
    s970.SortedSets.insert(80);
    HandSet blank(80, {}, {{"_Yamaha_PSR-S970_Panel.txt", {"Piano\tZed\t0\t1\t0", "", "Bass\tAlpha\t0\t1\t2"}}},
                  s970);
    EXPECT_TRUE(blank.messages.isEmpty()) << blank.messages.join('\n').toStdString();
    EXPECT_EQ(blank.names("panel"), QStringList({"Alpha", "Zed"}));
    EXPECT_EQ(blank.group("panel").Sounds.Categories, QStringList({"Bass", "Piano"}));
}

// With sorting on, the Custom voices of the models with a Custom list are
// sorted like every other voice group: a category that came back after
// another one is one category again.
TEST(YamahaArranger, SortingAlsoSortsTheCustomList)
{
    const std::pair<int, const char*> models[] = {
        {80, "Custom_Sounds"}, {97, "CustomSoundsTable"}, {74, "Custom_Sounds"}, {87, "Custom_Sounds"}};
    for (const auto& [code, table] : models) {
        SCOPED_TRACE(code);
        GroupedOptions sorted;
        sorted.SortedSets.insert(code);
        HandSet h(code, {{table, {"Pack B\tBeta\t0\t1", "Pack A\tAlpha\t0\t2", "Pack B\tGamma\t0\t3"}}}, {},
                  sorted);
        EXPECT_EQ(h.group("custom").Sounds.Categories, QStringList({"Pack A", "Pack B"}));
        EXPECT_EQ(h.names("custom"), QStringList({"Alpha", "Beta", "Gamma"}));
        const auto& e = h.group("custom").Sounds.Entries;
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(int(e[0].Patch), 2);
        EXPECT_EQ(int(e[0].CC00), 63);
        // Unsorted the file's order stays, Pack B standing twice.
        HandSet off(code, {{table, {"Pack B\tBeta\t0\t1", "Pack A\tAlpha\t0\t2", "Pack B\tGamma\t0\t3"}}});
        EXPECT_EQ(off.group("custom").Sounds.Categories, QStringList({"Pack B", "Pack A", "Pack B"}));
    }
}

TEST(YamahaArranger, SavedGroupsReadBackEqual)
{
    // Every savable group of every model, from the shipped tables: save,
    // start again from the file, the same entries.
    for (const int code : {41, 59, 70, 80, 97, 31, 54, 62, 74, 87}) {
        QTemporaryDir user;
        auto set = shippedSet(code, user.path());
        for (size_t g = 0; g < set->Groups.size(); ++g) {
            const SoundGroupDesc& gd = set->desc().Groups[g];
            if (gd.SaveMenuDe.isEmpty()) continue;
            SCOPED_TRACE(testing::Message() << code << ' ' << gd.Token.toStdString());
            const GroupedSaveResult r = saveGroupedList(*set, int(g), user.path() + "/", true);
            ASSERT_TRUE(r.Written) << r.Message.toStdString();
            auto again = shippedSet(code, user.path());
            EXPECT_TRUE(again->Groups[g].FromUserFile);
            EXPECT_EQ(again->Groups[g].Sounds, set->Groups[g].Sounds);
            EXPECT_EQ(again->Groups[g].VoiceData, set->Groups[g].VoiceData);
        }
    }
    // No Tyros 3 Legacy save; the Custom groups and kits have none.
    EXPECT_TRUE(yamahaArrangerSetDesc(54)->Groups[1].SaveMenuDe.isEmpty());
    EXPECT_EQ(yamahaArrangerSetDesc(59)->Groups[0].SaveMenuEn, "save panel voices");
    EXPECT_EQ(yamahaArrangerSetDesc(80)->Groups[1].SaveMenuEn, "save Legacy voices");
}

TEST(YamahaArranger, SaveWritesTheBuiltInTableOrTheEntriesAsHeld)
{
    // The PSR-S and Tyros 2/3 groups save their built-in table, also when a
    // user file replaced it: the user gets the factory list back.
    const QStringList mine{"Mine\tA\t0\t1\t1\tLive!", "\tB\t0\t1\t2"};
    const QStringList table{"Piano\tBuilt\t0\t1\t1", "\tTwo\t0\t1\t2\tLive!"};
    const struct {
        int code;
        const char* group;
        const char* list;
        const char* file;
    } cases[] = {
        {41, "panel", "Panel_Sounds", "_Yamaha_PSR-S900_Panel.txt"},
        {41, "gm2", "GM_Sounds", "_Yamaha_PSR-S900_GM2.txt"},
        {59, "panel", "Panel_Sounds", "_Yamaha_PSR-S910_Panel.txt"},
        {59, "legacy", "Legacy_Sounds", "_Yamaha_PSR-S910_Legacy.txt"},
        {70, "xg", "XG_Sounds", "_Yamaha_PSR-S950_XG.txt"},
        {31, "panel", "Panel_Sounds", "_Yamaha_Tyros2_Panel.txt"},
        {54, "panel", "Panel_Sounds", "_Yamaha_Tyros3_Panel.txt"},
        {54, "gm2", "GM_Sounds", "_Yamaha_Tyros3_GM2.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        HandSet h(c.code, {{c.list, table}}, {{c.file, mine}});
        const int g = h.set->groupIndex(QString::fromLatin1(c.group));
        ASSERT_TRUE(h.set->Groups[size_t(g)].FromUserFile);
        EXPECT_TRUE(h.names(c.group).value(0).startsWith("A"));
        EXPECT_EQ(h.set->savedLines(g), table);
    }
    // The S950 Legacy save writes the list held, so a user file's voices.
    HandSet user950(70, {{"Legacy_Sounds", table}}, {{"_Yamaha_PSR-S950_Legacy.txt", mine}});
    EXPECT_EQ(user950.set->savedLines(1),
              QStringList({"Mine\tA\t0\t1\t1\tLive!", "Mine\tB\t0\t1\t2"}));
    // The S950 Legacy save: five columns, the name as the line gave it (a
    // five-column row reads back with " (Legacy)"); a voice of another tag
    // keeps it as a sixth field, which five columns could not bring back.
    HandSet s950(70, {{"Legacy_Sounds",
                       {"Piano\tBalladStack\t0\t114\t3", "\tOld\t0\t114\t4\tCool!", "\tSpelt\t0\t114\t5\tLegacy",
                        "\tMark (2)\t0\t114\t6"}}});
    EXPECT_EQ(s950.set->savedLines(1),
              QStringList({"Piano\tBalladStack\t0\t114\t3", "Piano\tOld\t0\t114\t4\tCool!",
                           "Piano\tSpelt\t0\t114\t5", "Piano\tMark (2)\t0\t114\t6"}));
    // The newer models: the entries as held, the category on every line, five fields.
    HandSet s970(80, {{"Legacy_Sounds", {"Piano\tGrand\t0\t1\t0", "\tPopGrand\t104\t5\t0\t"}}});
    EXPECT_EQ(s970.set->savedLines(1),
              QStringList({"Piano\tGrand (Legacy)\t0\t1\t0", "Piano\tPopGrand (Legacy)\t104\t5\t0"}));
    EXPECT_EQ(s970.names("legacy"), QStringList({"Grand (Legacy)", "PopGrand (Legacy)"}));
}

TEST(YamahaArranger, LabelMenuOpensUnderEveryGroup)
{
    QTemporaryDir user;
    auto t4 = shippedSet(62, user.path());
    const ArrangerLabelMenu custom = yamahaLabelMenu(*t4, t4->groupIndex("custom"), false);
    EXPECT_EQ(custom.Save, "-");
    EXPECT_FALSE(custom.SaveEnabled);
    EXPECT_EQ(custom.Sort, "Sort sounds");
    EXPECT_EQ(custom.Reset, "Custom Voices zurücksetzen");
    EXPECT_TRUE(custom.ResetEnabled);
    const ArrangerLabelMenu panel = yamahaLabelMenu(*t4, t4->groupIndex("panel"), true);
    EXPECT_EQ(panel.Save, "Panel-Voices speichern");
    EXPECT_TRUE(panel.SaveEnabled);
    EXPECT_EQ(panel.Sort, "Sounds sortieren");
    EXPECT_FALSE(panel.ResetEnabled);
    auto t2 = shippedSet(31, user.path());
    const ArrangerLabelMenu xg = yamahaLabelMenu(*t2, t2->groupIndex("xg"), false);
    EXPECT_EQ(xg.Save, "save XG/GM voices");
    EXPECT_TRUE(xg.Sort.isEmpty());
    EXPECT_TRUE(xg.Reset.isEmpty());
}
