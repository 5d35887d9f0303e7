// User list files read line by line: which sounds or kits a file's lines
// give and what the import tells about the lines that do not read (blank
// lines of the PSR-S970 and PSR-SX900 lists, V3Sound kit lines without a
// blank, bad lines of megabytes quoted by their first 80 characters, the
// Korg MP10 Pro categories of bad lines).
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundLists.h"
#include "sounds/SoundSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace vlx;

namespace userlistlines {

namespace {

QByteArray crlf(const QStringList& lines)
{
    QByteArray b;
    for (const QString& l : lines) b += l.toLatin1() + "\r\n";
    return b;
}

QString times(char c, int n) { return QString(n, QLatin1Char(c)); }

struct Listed {
    QStringList Names;
    std::vector<int> Programs;  // of the kits, 255 for one that chooses nothing
    int Categories = -1;        // of a sound list
    QStringList Messages;
};

// The lines as the user's file `file` of set `code`; `list` is an
// arranger group's token (its sounds, or with `kits` its kits) or, for a
// category-list set, "sounds" or "kits".
Listed readUserFile(int code, const QString& file, const QString& list, bool kits, const QStringList& lines,
                    bool sorted)
{
    QTemporaryDir user;
    soundtest::writeFile(user.path() + "/" + file, crlf(lines));
    Listed out;
    if (const GroupedSetDesc* d = yamahaArrangerSetDesc(code)) {
        GroupedOptions options;
        if (sorted) options.SortedSets.insert(code);
        auto set = GroupedSet::create(*d, soundtest::sourceData(), user.path() + "/", true, options, out.Messages);
        const int g = set->groupIndex(list);
        EXPECT_GE(g, 0) << list.toStdString();
        if (g < 0) return out;
        const SoundGroup& group = set->Groups[size_t(g)];
        if (kits) {
            for (const KitRecord& k : group.Kits) {
                out.Names << k.Name;
                out.Programs.push_back(k.Patch);
            }
        } else {
            for (const SoundEntry& e : group.Sounds.Entries) out.Names << e.Name;
            out.Categories = int(group.Sounds.Categories.size());
        }
        return out;
    }
    SoundSetSwitches switches;
    switches.Sort = sorted;
    auto set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), user.path() + "/", true, out.Messages,
                                switches);
    if (kits) {
        for (int row = 0; row < set->LB_Drums.size(); ++row) {
            out.Names << set->LB_Drums[row];
            const int line = set->kitOfRow(row);
            out.Programs.push_back(line < 0 ? -1 : set->DrumsArray[size_t(line)].Patch);
        }
    } else {
        for (const SoundEntry& e : set->Sounds.Entries) out.Names << e.Name;
        out.Categories = int(set->Sounds.Categories.size());
    }
    return out;
}

}  // namespace

TEST(UserListLines, FileLinesGiveTheListAndItsMessages)
{
    const QString longPanel = "B\t" + times('y', 5000);
    const QString longKit = "not a kit " + times('k', 5000);
    const QString longCustomKit = "Kit 2 " + times('z', 5000);
    const QString longSound = times('q', 5000);
    struct Case {
        int code;
        const char* file;
        const char* list;
        bool kits;
        QStringList lines;
        bool sorted;
        QStringList names;
        QStringList messages;
        std::vector<int> programs{};  // empty: not checked
        int categories = -1;          // -1: not checked
    };
    const Case cases[] = {
        // PSR-S970: a blank line is a line of too few fields, told, and the group ends there.
        {80, "_Yamaha_PSR-S970_Panel.txt", "panel", false, {"A\tx\t0\t0\t1", "", "B\tz\t0\t0\t3"}, false, {"x"},
         {"Fehler in Zeile 2 beim Import der Panel Sounds für PSR-S970\r"}, {}, 1},
        {80, "_Yamaha_PSR-S970_Panel.txt", "panel", false, {"", "A\tx\t0\t0\t1"}, false, {},
         {"Fehler in Zeile 1 beim Import der Panel Sounds für PSR-S970\r"}, {}, 0},
        // The file's final line break makes no blank line; a second one does.
        {80, "_Yamaha_PSR-S970_Panel.txt", "panel", false, {"A\tx\t0\t0\t1", "B\tz\t0\t0\t3"}, false, {"x", "z"}, {},
         {}, 2},
        {80, "_Yamaha_PSR-S970_XG.txt", "xg", false, {"A\tx\t0\t0\t1", ""}, false, {"x"},
         {"Fehler in Zeile 2 beim Import der XG Sounds für PSR-S970\r"}},
        {80, "_Yamaha_PSR-S970_Custom.txt", "custom", false, {"C\tc1\t0\t0", "", "C\tc2\t0\t1"}, false, {"c1"},
         {"Fehler in Zeile 2 beim Import der Custom Sounds für PSR-S970\r"}},
        // Sorted, a blank line would sort to the front and empty the group: it is passed over.
        {80, "_Yamaha_PSR-S970_Panel.txt", "panel", false, {"B\tz\t0\t0\t3", "", "A\tx\t0\t0\t1"}, true, {"x", "z"},
         {}},
        // PSR-SX900: blank lines are passed over; the lines count from the first that is not blank.
        {97, "_Yamaha_PSR-SX900_Panel.txt", "panel", false,
         {"", "", "A\tx\t0\t0\t1", "", "B\ty\t0\t0\t2", "B\tw\t0\t0"}, false, {"x", "y"},
         {"Fehler in Zeile 4 beim Import der Panel Sounds für PSR-SX900\rB\tw\t0\t0"}},
        {97, "_Yamaha_PSR-SX900_Panel.txt", "panel", false, {"A\tx\t0\t0\t1", "", "A\ty\tq\t0\t2"}, true, {"x"},
         {"Fehler in Zeile 2 beim Import der Panel Sounds für PSR-SX900\rA\ty\tq\t0\t2"}},
        {97, "_Yamaha_PSR-SX900_Custom.txt", "custom", false, {"", "P\tc\t0\t1", "P\td\t0"}, false, {"c"},
         {"Weniger als 4 Felder in Zeile 2 beim Import der Custom Sounds für PSR-SX900\rP\td\t0"}},
        // V3Sound kits: a first column without a blank is the whole name, the
        // kit of the shipped list's line at its place (MPR5+ line 2: program 8;
        // the MM-Edition has three lines, so a fourth chooses nothing).
        {88, "_V3Sound_MPR5_Drums.txt", "kits", true, {"0 Standard Kit\t35 BD", "NoBlank"}, false,
         {"Standard Kit", "NoBlank"}, {}, {0, 8}},
        {88, "_V3Sound_MPR5_Drums.txt", "kits", true, {"0 Standard Kit\t35 BD", "NoBlank", "", "1 After"}, false,
         {"Standard Kit", "NoBlank"}, {"Fehler in Zeile 3 beim Import der Drums für V3Sound MPR5+\r\r"}, {0, 8}},
        {94, "_V3Sound_MMEdition_Drums.txt", "kits", true, {"79 A", "80 B", "81 C", "Beyond\t36 Kick"}, false,
         {"A", "B", "C", "Beyond"}, {}, {79, 80, 81, 255}},
        // A bad line of megabytes is quoted by its first 80 characters, in every reader.
        {80, "_Yamaha_PSR-S970_Panel.txt", "panel", false, {"A\tx\t0\t0\t1", longPanel}, false, {"x"},
         {"Fehler in Zeile 2 beim Import der Panel Sounds für PSR-S970\r" + longPanel.left(80) + QChar(0x2026)}},
        {94, "_V3Sound_MMEdition_Drums.txt", "kits", true, {"79 A", longKit}, false, {"A"},
         {"Fehler in Zeile 2 beim Import der Drums für V3Sound MM-Edition\r\r" + longKit.left(80) + QChar(0x2026)}},
        {97, "_Yamaha_PSR-SX900_CustomDrums.txt", "custom", true, {"Kit 1\t1\t1", longCustomKit}, false, {"Kit 1"},
         {"Weniger als 3 Felder in Zeile 2 beim Import der Custom Drums für PSR-SX900\r" + longCustomKit.left(80) +
          QChar(0x2026)}},
        {88, "_V3Sound_MPR5.txt", "sounds", false, {"Piano\tGood\t0\t0\t1", longSound}, false, {"Good"},
         {"Fehler in Zeile 2 beim Import der Sounds für V3Sound MPR5+\r\r" + longSound.left(80) + QChar(0x2026)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2: %3").arg(c.code).arg(c.file, c.lines.join(u'|').left(60)).toStdString());
        const Listed got = readUserFile(c.code, QString::fromUtf8(c.file), QString::fromUtf8(c.list), c.kits, c.lines,
                                        c.sorted);
        EXPECT_EQ(got.Names, c.names);
        EXPECT_EQ(got.Messages, c.messages);
        if (!c.programs.empty()) EXPECT_EQ(got.Programs, c.programs);
        if (c.categories >= 0) EXPECT_EQ(got.Categories, c.categories);
    }
}

// The kit lines of the shipped lists go through the same quoting.
TEST(UserListLines, KitLineMessagesQuoteTheirFirst80Characters)
{
    const QString line = "no program\t" + times('p', 100000);
    for (int code : {104, 100, 88}) {
        SCOPED_TRACE(code);
        QStringList messages;
        auto set = SoundSet::fromLines(*soundSetDesc(code), {}, {line}, messages);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Fehler in Zeile 1 beim Import der ")) << messages[0].left(80).toStdString();
        EXPECT_TRUE(messages[0].endsWith(line.left(80) + QChar(0x2026))) << messages[0].right(90).toStdString();
        EXPECT_LT(messages[0].size(), 200);
    }
}

TEST(UserListLines, AQuotedLineKeepsItsCharactersWhole)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        QString line, shown;
    };
    const Case cases[] = {
        {"", ""},
        {times('a', 80), times('a', 80)},
        {times('a', 81), times('a', 80) + QChar(0x2026)},
        {times('a', 79) + smile, times('a', 79) + smile},
        {times('a', 79) + smile + "b", times('a', 79) + smile + QChar(0x2026)},
        {times('a', 80) + smile, times('a', 80) + QChar(0x2026)},
    };
    for (const Case& c : cases) EXPECT_EQ(listLineForMessage(c.line), c.shown) << c.line.size();
}

// A Korg MP10 Pro line whose number does not read still names its category:
// a category of such lines alone is listed, empty, and the categories after
// it keep their places in the list.
TEST(UserListLines, Mp10ProCategoryOfBadNumbersAloneStaysListed)
{
    QTemporaryDir user;
    // Sorted before reading: Bass, Choir (two bad lines), Strings.
    soundtest::writeFile(user.path() + "/_Korg_MP10pro.txt",
                         crlf({"Strings\tMy Strings\t121\t0\t48", "Choir\tBad Aahs\t121\tx\t52",
                               "Bass\tMy Bass\t121\t0\t32", "Choir\tBad Oohs\t121\t0\tz"}));
    QStringList messages;
    auto set = SoundSet::create(*soundSetDesc(63), soundtest::sourceData(), user.path() + "/", true, messages);
    ASSERT_TRUE(set->FromUserFile);
    EXPECT_EQ(messages, (QStringList{"Fehler in Zeile 2 beim Import der Sounds für Korg MP10pro\rChoir\tBad Aahs\t121\tx\t52",
                                     "Fehler in Zeile 3 beim Import der Sounds für Korg MP10pro\rChoir\tBad Oohs\t121\t0\tz"}));
    EXPECT_EQ(set->Sounds.Categories, (QStringList{"Bass", "Choir", "Strings"}));
    EXPECT_TRUE(set->soundsOf(1).isEmpty());
    EXPECT_EQ(set->soundsOf(2), QStringList{"My Strings"});
    ASSERT_EQ(set->Sounds.Entries.size(), 2u);
    EXPECT_EQ(set->Sounds.Entries[1].CatIndex, 2);

    // The browser opened for a strip on the strings selects their category, row 2.
    SongDocument doc;
    soundtest::addChannel(doc.song(), 1, 121, 0, 48);
    doc.song().MidiFileLoaded = true;
    NoBrowserOutput out;
    SoundSetBrowser b(*set, doc, out);
    OpenRequest r;
    r.Strip = 1;
    b.Prepare(r);
    EXPECT_EQ(b.View.Categories, (QStringList{"Bass", "Choir", "Strings"}));
    EXPECT_EQ(b.View.CategoryRow, 2);
    EXPECT_EQ(b.View.Sounds, QStringList{"My Strings"});
    EXPECT_EQ(b.View.SoundRow, 0);
}

}  // namespace userlistlines
