// The multi-bank sets (Korg PA-800, Pa2Xpro, Pa500/Pa3X/Pa900 Musikant,
// Kronos, Miditemp MP11): their lists, name queries with the converter's
// repairs, the bank switch and clicks of the grouped view, and the opener.
#include "GroupedRig.h"
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QTemporaryDir>

#include <optional>

namespace groupedtest {

using namespace vlx;

namespace {

std::unique_ptr<GroupedSet> groupedSet(int code, const QString& userDir, QStringList* messages = nullptr,
                                       GroupedOptions options = {})
{
    return soundtest::groupedSetOf(code, userDir, messages, options);
}

struct Rig : soundtest::GroupedRig<NoBrowserOutput> {
    using GroupedRig::GroupedRig;
    void open(int strip, bool autoProg)
    {
        OpenRequest r;
        r.Strip = strip;
        r.AutoProgChange = autoProg;
        b->Prepare(r);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Lists

TEST(GroupedSet, BuiltInListsHaveTheSizesOfTheSets)
{
    struct Case {
        int code;
        const char* group;
        int sounds, categories, kits;
    };
    const Case cases[] = {
        {42, "factory", 972, 17, 63}, {42, "user", 256, 1, 64},  {43, "factory", 1030, 18, 64},
        {43, "user", 256, 1, 64},     {52, "factory", 997, 14, 64}, {52, "user", 128, 1, 64},
        {64, "factory", 1303, 25, 111}, {64, "user", 512, 1, 128}, {75, "factory", 1201, 47, 78},
        {75, "user", 512, 2, 128},    {67, "factory", 316, 29, 26}, {78, "gm2", 256, -1, 9},
        {78, "presets", 768, -1, 78}, {78, "user", 1024, -1, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        auto set = groupedSet(c.code, dir.path());
        const int g = set->groupIndex(QString::fromLatin1(c.group));
        ASSERT_GE(g, 0) << c.code << c.group;
        const SoundGroup& group = set->Groups[size_t(g)];
        EXPECT_EQ(int(group.Sounds.Entries.size()), c.sounds) << c.code << ' ' << c.group;
        if (c.categories >= 0) EXPECT_EQ(group.Sounds.Categories.size(), c.categories) << c.code << ' ' << c.group;
        EXPECT_EQ(int(group.Kits.size()), c.kits) << c.code << ' ' << c.group;
    }
    // Kronos without the 2015 generation: six User banks.
    auto older = groupedSet(78, dir.path(), nullptr, GroupedOptions{false, false});
    EXPECT_EQ(older->Groups[size_t(older->groupIndex("user"))].Sounds.Entries.size(), 768u);
    // The note lists of the drum editors: Kronos note names became numbers.
    auto kronos = groupedSet(78, dir.path());
    const QStringList* notes = kronos->kitList(QStringLiteral("Drumset00"));
    ASSERT_TRUE(notes && !notes->isEmpty());
    EXPECT_TRUE(notes->front().startsWith(QStringLiteral("28 "))) << notes->front().toStdString();
    auto pa3x = groupedSet(64, dir.path());
    EXPECT_EQ(pa3x->kitList(QStringLiteral("GM2_DrumSets"))->size(), 55);
    EXPECT_EQ(pa3x->kitList(QStringLiteral("Extra_DrumSets"))->size(), 50);
}

// Kit rows the sets name: the list's text, and the drum editors' note line
// that begins with the kit's program.
TEST(GroupedSet, NamedKitRowsOfTheLists)
{
    struct Case {
        int code;
        const char* group;
        int row;
        const char* shown;
        const char* notes;    // the note list
        int line;
        const char* lineHead;  // its line's first field
    };
    const Case cases[] = {
        {42, "factory", 3, "Ambient Kit", "GM2_DrumSets", 5, "3 Ambient Kit RX"},
        {43, "factory", 3, "Ambient Kit", nullptr, 0, nullptr},
        {75, "user", 0, "Entertn. Kit RX", "User_DrumSets", 0, "0 Entertn. Kit RX"},
        {75, "user", 8, "Groove Kit", "User_DrumSets", 8, "8 Groove Kit"},
        {75, "user", 9, "User Drumkit 10", "User_DrumSets", 9, "9 User DrumKit 10"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.group << " " << c.row);
        auto set = groupedSet(c.code, dir.path());
        const SoundGroup& g = set->Groups[size_t(set->groupIndex(QString::fromLatin1(c.group)))];
        EXPECT_EQ(g.KitNames.value(c.row), QString::fromUtf8(c.shown));
        if (!c.notes) continue;
        const QStringList* notes = set->kitList(QString::fromLatin1(c.notes));
        ASSERT_TRUE(notes);
        EXPECT_EQ(notes->value(c.line).section(u'\t', 0, 0), QString::fromUtf8(c.lineHead));
    }
    // The queries answer the list's text.
    EXPECT_EQ(groupedSet(42, dir.path())->DrumsChangeName(0, 0, 3, {}), QStringLiteral("Ambient Kit"));
}

// The factory kits' note lines of the Pa2Xpro and Pa500 Musikant: how many
// take the first, second and third line as their base.
TEST(GroupedSet, BaseKitMarkersOfTheFactoryNoteLists)
{
    struct Case {
        int code;
        int plus, plusPlus, plusPlusPlus;
    };
    const Case cases[] = {{43, 40, 8, 11}, {52, 39, 8, 12}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto set = groupedSet(c.code, dir.path());
        const QStringList* lines = set->kitList(QStringLiteral("GM2_DrumSets"));
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 64);
        int counts[3] = {0, 0, 0};
        for (const QString& l : *lines) {
            const QString marker = l.section(u'\t', 1, 1);
            if (marker == QLatin1String("+")) ++counts[0];
            else if (marker == QLatin1String("++")) ++counts[1];
            else if (marker == QLatin1String("+++")) ++counts[2];
        }
        EXPECT_EQ(counts[0], c.plus);
        EXPECT_EQ(counts[1], c.plusPlus);
        EXPECT_EQ(counts[2], c.plusPlusPlus);
    }
}

TEST(GroupedSet, UserFilesReplaceABankByTheSetsRule)
{
    QTemporaryDir dir;
    auto linesOf = [](int n, int lsbBase) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += QStringLiteral("%1\tMine %2\t121\t%3\t%4\r\n")
                     .arg(i == 0 ? "Mine" : "")
                     .arg(i + 1)
                     .arg(lsbBase + i / 128)
                     .arg(i % 128)
                     .toLatin1();
        return b;
    };
    // PA-800: exactly 972 factory and 256 user lines, else the built-in bank without a message.
    for (auto [n, taken] : {std::pair{971, false}, std::pair{972, true}}) {
        soundtest::writeFile(dir.path() + "/_Korg_PA-800_GM2.txt", linesOf(n, 0));
        QStringList m;
        auto set = groupedSet(42, dir.path(), &m);
        EXPECT_EQ(set->Groups[0].FromUserFile, taken) << n;
        EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
        EXPECT_EQ(set->Groups[0].Sounds.Categories.front(), taken ? QStringLiteral("Mine") : QStringLiteral("Accordion"));
    }
    for (auto [n, taken] : {std::pair{255, false}, std::pair{256, true}}) {
        soundtest::writeFile(dir.path() + "/_Korg_PA-800_User.txt", linesOf(n, 64));
        auto set = groupedSet(42, dir.path());
        EXPECT_EQ(set->Groups[1].FromUserFile, taken) << n;
    }
    // Pa2X: an existing empty file is an empty bank.
    soundtest::writeFile(dir.path() + "/_Korg_Pa2Xpro_User.txt", QByteArray());
    auto pa2x = groupedSet(43, dir.path());
    EXPECT_TRUE(pa2x->Groups[1].FromUserFile);
    EXPECT_TRUE(pa2x->Groups[1].Sounds.Entries.empty());
    NameQuerySettings autoOn{true, false};
    EXPECT_EQ(pa2x->ProgramChangeName(121, 64, 0, autoOn), QString());
    // MP11: a file of any length.
    soundtest::writeFile(dir.path() + "/_Miditemp_MP11.txt", "Piano\tOne\t0\t1\r\nPiano\tTwo\t3\t1\r\nBass\tThree\t0\t34\r\n");
    auto mp11 = groupedSet(67, dir.path());
    EXPECT_EQ(mp11->Groups[0].Sounds.Entries.size(), 3u);
    EXPECT_EQ(mp11->ProgramChangeName(3, 0, 0, {}), QStringLiteral("Two"));
    // An unreadable user file: the built-in list and a message.
    const QString locked = dir.path() + "/_Korg_Pa500m_User.txt";
    soundtest::writeFile(locked, linesOf(128, 64));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (!QFile(locked).open(QIODevice::ReadOnly)) {
        QStringList m;
        auto pa500 = groupedSet(52, dir.path(), &m);
        EXPECT_FALSE(pa500->Groups[1].FromUserFile);
        EXPECT_EQ(pa500->Groups[1].Sounds.Entries.size(), 128u);
        EXPECT_TRUE(m.join('\n').contains(QStringLiteral("cannot be read"))) << m.join('\n').toStdString();
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ---------------------------------------------------------------------------
// Name queries

TEST(GroupedSet, NameTablesOfTheSets)
{
    enum Q { Patch, Program, Drums };
    struct Case {
        int code;
        Q query;
        int strip;  // PatchName: the strip (0-based)
        std::array<int, 3> v;
        bool autoOn, german, drumPart;
        const char* name;
        std::optional<std::array<int, 3>> written;  // PatchName: the strip afterwards
    };
    const std::array<int, 3> same{-9, -9, -9};
    const Case cases[] = {
        {43, Drums, 0, {120, 64, 63}, false, false, false, "User Drumkit 64", {}},
        {43, Drums, 0, {120, 64, 64}, false, true, false, "Unbek. User Drumkit", {}},
        {43, Drums, 0, {120, 0, 125}, false, false, false, "Brush Kit 1", {}},
        {43, Drums, 0, {120, 0, 29}, false, false, false, "Unknown Drumkit", {}},
        {43, Program, 0, {121, 65, 10}, false, false, false, "Usersound 139", {}},
        {43, Program, 0, {0, 65, 10}, false, true, false, "Unbek. User-Sound", {}},
        {43, Program, 0, {0, 65, 10}, true, false, false, "Usersound 1", {}},
        {43, Program, 0, {0, 16, 21}, false, false, false, "2 Voices Musette", {}},
        {43, Patch, 9, {0, 0, 29}, true, false, false, "Standard Kit GM", std::array{120, 0, 0}},
        {43, Patch, 9, {0, 0, 29}, false, false, false, "Unknown Drumkit", same},
        {43, Patch, 2, {0, 65, 3}, true, false, false, "Usersound 4", std::array{121, 64, 3}},
        {52, Program, 0, {0, 64, 5}, false, false, false, "Usersound 6", {}},
        // A user kit beyond the 64 rows: named as on the Pa2X.
        {52, Drums, 0, {120, 64, 70}, false, true, false, "Unbek. User Drumkit", {}},
        {52, Patch, 9, {120, 64, 70}, false, false, false, "Unknown User Drumkit", same},
        {52, Drums, 0, {120, 0, 37}, false, false, false, "2nd Line Kit", {}},
        {64, Patch, 2, {127, 0, 8}, false, false, false, "Room Kit XG", same},
        {64, Patch, 2, {127, 64, 3}, false, false, false, "Unknown XG Drumkit", same},
        {64, Patch, 2, {127, 0, 5}, true, false, false, "Standard Kit1 XG", std::array{127, 0, 0}},
        {64, Drums, 0, {127, 64, 3}, false, false, false, "User Drumkit 4", {}},
        {64, Program, 0, {0, 65, 10}, false, false, false, "Unknown User-sound", {}},
        {64, Patch, 2, {0, 64, 5}, true, false, false, "Usersound 6", std::array{121, 64, 5}},
        {75, Drums, 0, {120, 0, 20}, false, false, false, "Unknown Drumkit", {}},
        {42, Program, 0, {0, 7, 16}, false, false, false, "Digital Drawbars", {}},
        {42, Patch, 9, {0, 0, 25}, true, false, false, "Analog Kit GM", std::array{120, 0, 25}},
        {42, Patch, 9, {120, 0, 58}, true, false, false, "Standard Kit GM", std::array{120, 0, 0}},
        {42, Patch, 2, {121, 66, 0}, false, false, false, "Unknown GM2-sound", same},
        {67, Patch, 3, {0, 0, 25}, true, false, true, "TR-808 Set", same},
        {67, Program, 0, {8, 0, 4}, false, false, false, "Detuned EP 1", {}},
        // The user banks hold nothing: the fallback names nothing.
        {67, Program, 0, {0, 64, 4}, true, false, false, "", {}},
        {67, Program, 0, {0, 64, 4}, false, false, false, "Unknown User-sound", {}},
        {67, Patch, 2, {0, 64, 4}, true, false, false, "", same},
        {67, Patch, 2, {0, 66, 4}, true, false, false, "", std::array{0, 64, 4}},
        {67, Program, 0, {0, 66, 4}, false, true, false, "Unbek. User-Sound", {}},
        // The converter moves a user sound to LSB 64, with the empty name.
        {67, Patch, 2, {0, 65, 4}, true, false, false, "", std::array{0, 64, 4}},
        {67, Patch, 2, {0, 65, 4}, false, false, false, "Unknown User-sound", same},
        {67, Patch, 9, {120, 0, 4}, false, false, false, "Unknown sound", same},
        {78, Patch, 3, {0, 16, 26}, false, false, false, "Trance Kit", same},
        {78, Drums, 0, {0, 16, 26}, false, false, false, "Trance Kit", {}},
        {78, Patch, 9, {120, 0, 1}, true, false, false, "GM2 Standard", std::array{120, 0, 0}},
        {78, Patch, 9, {120, 0, 1}, false, true, false, "Unbek. GM2 Drumkit", same},
        // The SFX kit is listed as "GM2 SFX" but named "GM2 SFZ".
        {78, Drums, 0, {120, 0, 56}, false, false, false, "GM2 SFZ", {}},
        {78, Patch, 9, {120, 0, 56}, true, false, false, "GM2 SFZ", same},
        {78, Drums, 0, {120, 0, 40}, false, false, false, "GM2 Brush", {}},
        // No Kronos kit on strip 10: the converter writes the kit it names.
        {78, Patch, 9, {0, 0, 0}, true, false, false, "Trance Kit", std::array{0, 16, 26}},
        {78, Patch, 9, {5, 0, 3}, true, false, false, "GM2 Standard", std::array{120, 0, 0}},
        {78, Patch, 2, {0, 14, 3}, true, false, false, "Unknown user voice", same},
        {78, Patch, 2, {5, 0, 3}, false, false, false, "Unknown voice", same},
        {78, Patch, 2, {121, 8, 0}, true, false, false, "Acoustic Piano", std::array{121, 0, 0}},
        {78, Program, 0, {121, 8, 0}, false, false, false, "Unknown GM2 voice", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.name);
        const NameQuerySettings s{c.autoOn, c.german};
        if (c.query != Patch) {
            QTemporaryDir dir;
            auto set = groupedSet(c.code, dir.path());
            const QString got = c.query == Program
                                    ? set->ProgramChangeName(int8_t(c.v[0]), int8_t(c.v[1]), int8_t(c.v[2]), s)
                                    : set->DrumsChangeName(int8_t(c.v[0]), int8_t(c.v[1]), int8_t(c.v[2]), s);
            EXPECT_EQ(got, QString::fromUtf8(c.name));
            continue;
        }
        Rig rig(c.code, c.strip, c.v, c.drumPart);
        const PatchAnswer a = rig.set->PatchName(rig.doc.song(), c.strip, s);
        EXPECT_EQ(a.Name, QString::fromUtf8(c.name));
        if (a.Repair) ApplyStripRepair(rig.doc.song(), *a.Repair);
        const std::array<int, 3> expect = *c.written == same ? c.v : *c.written;
        EXPECT_EQ(rig.values(c.strip), expect);
        EXPECT_EQ(rig.events(c.strip), expect);
    }
}

// A list file without a sound of the strip's program leaves the fallback
// nothing to name: the empty name, with the set's MSB and the bank's own
// LSB written all the same.
TEST(GroupedSet, FallbackWithoutASoundOfTheProgramIsTheEmptyName)
{
    struct Case {
        int code;
        const char* file;
        const char* lines;
        std::array<int, 3> v;
        const char* patchName;
        std::array<int, 3> written;
        const char* programName;
    };
    const Case cases[] = {
        {43, "_Korg_Pa2Xpro.txt", "Piano\tOne\t121\t0\t0\r\n", {0, 5, 3}, "", {121, 5, 3}, ""},
        {43, "_Korg_Pa2Xpro_User.txt", "Mine\tOne\t121\t64\t0\r\n", {121, 65, 3}, "", {121, 64, 3}, "One"},
        {52, "_Korg_Pa500m_User.txt", "Mine\tOne\t121\t64\t0\r\n", {121, 64, 3}, "", {121, 0, 3}, "One"},
        {52, "_Korg_Pa500m_GM2.txt", "Piano\tOne\t121\t0\t0\r\n", {121, 9, 3}, "", {121, 0, 3}, ""},
        {64, "_Korg_Pa3Xm_User.txt", "", {0, 66, 3}, "", {121, 64, 3}, ""},
        {75, "_Korg_Pa900m.txt", "Factory Piano\r\nOne\t121\t0 0\r\n", {121, 7, 3}, "", {121, 7, 3}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.file);
        Rig rig(c.code, 2, c.v);
        soundtest::writeFile(rig.dir.path() + "/" + c.file, QByteArray(c.lines));
        rig.set = groupedSet(c.code, rig.dir.path());
        const NameQuerySettings s{true, false};
        const PatchAnswer a = rig.set->PatchName(rig.doc.song(), 2, s);
        EXPECT_EQ(a.Name, QString::fromUtf8(c.patchName));
        if (a.Repair) ApplyStripRepair(rig.doc.song(), *a.Repair);
        EXPECT_EQ(rig.values(2), c.written);
        EXPECT_EQ(rig.events(2), c.written);
        EXPECT_EQ(rig.set->ProgramChangeName(int8_t(c.v[0]), int8_t(c.v[1]), int8_t(c.v[2]), s),
                  QString::fromUtf8(c.programName));
    }
    // The PA-800 takes a user file of exactly 256 lines: here every one on program 0.
    Rig pa800(42, 2, {121, 65, 3});
    QByteArray user;
    for (int i = 0; i < 256; ++i) user += QStringLiteral("%1\tMine %2\t121\t64\t0\r\n").arg(i ? "" : "Mine").arg(i + 1).toLatin1();
    soundtest::writeFile(pa800.dir.path() + "/_Korg_PA-800_User.txt", user);
    pa800.set = groupedSet(42, pa800.dir.path());
    ASSERT_TRUE(pa800.set->Groups[1].FromUserFile);
    const PatchAnswer a = pa800.set->PatchName(pa800.doc.song(), 2, {true, false});
    EXPECT_EQ(a.Name, QString());
    if (a.Repair) ApplyStripRepair(pa800.doc.song(), *a.Repair);
    EXPECT_EQ(pa800.values(2), (std::array{121, 64, 3}));
}

// The import messages of the MP11 and Kronos list files: a short line is told
// without its text; the Kronos reads its GM2 bank before Presets and User.
TEST(GroupedSet, ImportMessagesInReadingOrder)
{
    struct Case {
        int code;
        std::vector<std::pair<const char*, QByteArray>> files;
        QStringList messages;
    };
    const Case cases[] = {
        {67,
         {{"_Miditemp_MP11.txt", "Piano\tOne\t0\t1\r\nPiano\tBad\tx\t2\r\nBass\tShort\t0\r\nBass\tNever\t0\t35\r\n"}},
         {QStringLiteral("Fehler in Zeile 2 beim Import der Sounds für Miditemp MP11\r\rPiano\tBad\tx\t2"),
          QStringLiteral("Fehler in Zeile 3 beim Import der Sounds für Miditemp MP11")}},
        {78,
         {{"_Korg_Kronos.txt", "Piano\tP1\t0\t0\r\nPiano\tP2\tq\t0\r\nPiano\tP3\r\n"},
          {"_Korg_Kronos_GM2.txt", "Keyboard\tA.Piano\tBad\t121\tz\t2\r\nKeyboard\tA.Piano\tMy Piano\t121\t0\t1\r\n"},
          {"_Korg_Kronos_User.txt", "Piano\tU1\t0\t8\r\nPiano\tU2\t0\r\n"}},
         {QStringLiteral("Fehler in Zeile 1 beim Import der GM2-Sounds für Korg Kronos\r"
                         "Keyboard\tA.Piano\tBad\t121\tz\t2"),
          QStringLiteral("Fehler in Zeile 2 beim Import der Voices für Korg Kronos\rPiano\tP2\tq\t0"),
          QStringLiteral("Fehler in Zeile 3 beim Import der Voices für Korg Kronos"),
          QStringLiteral("Fehler in Zeile 2 beim Import der User-Sounds für Korg Kronos")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QTemporaryDir dir;
        for (const auto& [name, bytes] : c.files) soundtest::writeFile(dir.path() + "/" + name, bytes);
        QStringList m;
        groupedSet(c.code, dir.path(), &m);
        EXPECT_EQ(m, c.messages);
    }
}

// A line passed over for a bad number still opens its category, so the
// category list keeps it and the next line of the first name opens a new row.
TEST(GroupedSet, ABadLineOpensItsCategory)
{
    struct Case {
        int code;
        const char* file;
        QByteArray text;
        const char* group;
        const char* categories;
        int lastCategory;  // of the last entry
    };
    const Case cases[] = {
        {67, "_Miditemp_MP11.txt", "Piano\tA\t0\t1\r\nOrgel\tBad\tx\t2\r\nPiano\tB\t0\t3\r\n", "factory",
         "Piano|Orgel|Piano", 2},
        {78, "_Korg_Kronos.txt", "Piano\tA\t0\t0\r\nOrgel\tBad\tx\t0\r\nPiano\tB\t2\t0\r\n", "presets",
         "Piano|Orgel|Piano", 2},
        {78, "_Korg_Kronos_GM2.txt", "Bass\tx\tBad\t121\tz\t1\r\nPiano\tx\tA\t121\t0\t1\r\n", "gm2", "Bass_x|Piano_x", 1},
        {43, "_Korg_Pa2Xpro.txt", "Piano\tA\t121\t0\t0\r\nOrgel\tBad\t121\tx\t1\r\nPiano\tB\t121\t0\t2\r\n", "factory",
         "Piano|Orgel|Piano", 2},
        {43, "_Korg_Pa2Xpro_User.txt", "Mine\tA\t121\t64\t0\r\nMore\tBad\tx\t64\t1\r\nMine\tB\t121\t64\t2\r\n", "user",
         "Mine|More|Mine", 2},
        {82, "_Korg_Pa4Xm_Legacy.txt", "Piano\tA\t121\t0\t0\r\nOrgel\tBad\tx\t0\t1\r\nPiano\tB\t121\t0\t2\r\n",
         "legacy", "Piano|Orgel|Piano", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        soundtest::writeFile(dir.path() + "/" + c.file, c.text);
        QStringList m;
        auto set = groupedSet(c.code, dir.path(), &m);
        EXPECT_EQ(m.size(), 1);
        const SoundTable& t = set->Groups[size_t(set->groupIndex(QString::fromLatin1(c.group)))].Sounds;
        EXPECT_EQ(t.Categories.join(u'|'), QString::fromUtf8(c.categories));
        ASSERT_FALSE(t.Entries.empty());
        EXPECT_EQ(t.Entries.back().CatIndex, c.lastCategory);
    }
}

// User lists without a sound of the strip's program: with the converter on
// the name is empty and the strip still takes the bank's LSB.
TEST(GroupedSet, ConverterWithoutASoundOfTheProgram)
{
    QTemporaryDir dir;
    soundtest::writeFile(dir.path() + "/_Miditemp_MP11.txt", "Piano\tOne\t0\t1\r\nPiano\tOne v8\t8\t1\r\n");
    soundtest::writeFile(dir.path() + "/_Korg_Kronos_GM2.txt", "Keyboard\tA.Piano\tMy Piano\t121\t0\t1\r\n");
    struct Case {
        int code;
        bool program;  // ProgramChangeName, else PatchName on strip 3
        std::array<int, 3> v;
        bool autoOn;
        const char* name;
        std::array<int, 3> written;
    };
    const Case cases[] = {
        {67, false, {8, 5, 0}, true, "One v8", {8, 0, 0}},
        {67, false, {3, 5, 0}, true, "One", {0, 0, 0}},
        // No sound of program 10: the empty name; LSB 0 but the MSB stays.
        {67, false, {3, 5, 9}, true, "", {3, 0, 9}},
        {67, false, {3, 5, 9}, false, "Unknown sound", {3, 5, 9}},
        {67, true, {3, 5, 9}, true, "", {}},
        {67, true, {3, 5, 9}, false, "Unknown sound", {}},
        {78, false, {121, 3, 0}, true, "My Piano", {121, 0, 0}},
        {78, false, {121, 3, 9}, true, "", {121, 0, 9}},
        {78, false, {121, 3, 9}, false, "Unknown GM2 voice", {121, 3, 9}},
        {78, true, {121, 3, 9}, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.v[0] << "/" << c.v[1] << "/" << c.v[2] << " auto "
                                        << c.autoOn);
        const NameQuerySettings s{c.autoOn, false};
        if (c.program) {
            auto set = groupedSet(c.code, dir.path());
            EXPECT_EQ(set->ProgramChangeName(int8_t(c.v[0]), int8_t(c.v[1]), int8_t(c.v[2]), s),
                      QString::fromUtf8(c.name));
            continue;
        }
        auto set = groupedSet(c.code, dir.path());
        SongDocument doc;
        soundtest::addChannel(doc.song(), 3, c.v[0], c.v[1], c.v[2]);
        const PatchAnswer a = set->PatchName(doc.song(), 3, s);
        EXPECT_EQ(a.Name, QString::fromUtf8(c.name));
        if (a.Repair) ApplyStripRepair(doc.song(), *a.Repair);
        const TMidiChannelData& d = doc.song().MidiData[3];
        EXPECT_EQ((std::array<int, 3>{int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch}),
                  c.written);
        EXPECT_EQ((std::array<int, 3>{d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1],
                                      d.PatchEvent->Value[0]}),
                  c.written);
    }
}

// The MP11 converter writes the LSB of every strip it names (and a drum
// part's MSB when not 0), so a bank select event switched off goes on again;
// one it leaves alone stays off. A strip already on and equal is not changed.
TEST(GroupedSet, Mp11ConverterSwitchesTheBankSelectItWritesOn)
{
    struct Case {
        std::array<int, 3> v;
        bool drumPart, autoOn, msbOff, lsbOff;
        const char* name;
        std::array<int, 3> written;
        int msbLength, lsbLength;
        bool changed;
    };
    const Case cases[] = {
        {{0, 0, 25}, true, true, false, true, "TR-808 Set", {0, 0, 25}, 3, 3, true},
        // MSB 0 of a drum part is not written: its event stays off.
        {{0, 0, 25}, true, true, true, true, "TR-808 Set", {0, 0, 25}, 0, 3, true},
        {{5, 0, 25}, true, true, true, false, "TR-808 Set", {0, 0, 25}, 3, 3, true},
        {{8, 0, 4}, false, true, true, true, "Detuned EP 1", {8, 0, 4}, 0, 3, true},
        {{0, 64, 4}, false, true, false, true, "", {0, 64, 4}, 3, 3, true},
        // An unknown variation: MSB 0 is written and goes on.
        {{3, 0, 4}, false, true, true, true, "El. Piano 5", {0, 0, 4}, 3, 3, true},
        // Without the converter nothing is written.
        {{8, 0, 4}, false, false, false, true, "Detuned EP 1", {8, 0, 4}, 3, 0, false},
        {{0, 0, 25}, true, false, false, true, "TR-808 Set", {0, 0, 25}, 3, 0, false},
        // Already on and equal: nothing changes, so no undo step.
        {{0, 0, 25}, true, true, false, false, "TR-808 Set", {0, 0, 25}, 3, 3, false},
        {{8, 0, 4}, false, true, false, false, "Detuned EP 1", {8, 0, 4}, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "/" << c.v[1] << "/" << c.v[2] << " drum " << c.drumPart
                                        << " auto " << c.autoOn);
        Rig rig(67, 2, c.v, c.drumPart);
        if (c.msbOff) rig.strip(2).CtrlArray[0].CtrlEvent->DLength = 0;
        if (c.lsbOff) rig.strip(2).CtrlArray[32].CtrlEvent->DLength = 0;
        const PatchAnswer a = rig.set->PatchName(rig.doc.song(), 2, {c.autoOn, false});
        EXPECT_EQ(a.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(a.Repair && ApplyStripRepair(rig.doc.song(), *a.Repair), c.changed);
        EXPECT_EQ(rig.values(2), c.written);
        EXPECT_EQ(rig.events(2), c.written);
        EXPECT_EQ(rig.strip(2).CtrlArray[0].CtrlEvent->DLength, c.msbLength);
        EXPECT_EQ(rig.strip(2).CtrlArray[32].CtrlEvent->DLength, c.lsbLength);
    }
}

// ---------------------------------------------------------------------------
// The grouped view: clicks and the bank switch

TEST(GroupedBrowser, ClicksWriteTheChoiceAtOnce)
{
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        const char* group;
        int kit;
        std::array<int, 3> written;
    };
    const Case cases[] = {
        // A factory kit on a strip without MSB 120 keeps MSB 0 and writes LSB 0.
        {43, 9, {0, 5, 3}, "factory", 20, {0, 0, 24}},
        {43, 9, {0, 0, 3}, "user", 5, {0, 64, 5}},
        {64, 9, {120, 0, 0}, "factory", 105, {127, 0, 24}},
        {64, 9, {120, 0, 0}, "factory", 100, {120, 0, 127}},
        // A user kit after an XG kit leaves the XG bank.
        {64, 9, {127, 0, 8}, "user", 5, {120, 64, 5}},
        // Any other bank MSB stays with the user kit.
        {64, 9, {0, 0, 3}, "user", 5, {0, 64, 5}},
        {75, 9, {120, 0, 0}, "user", 7, {120, 64, 7}},
        {75, 9, {0, 0, 3}, "user", 5, {0, 64, 5}},
        {67, 3, {120, 0, 0}, "factory", 11, {0, 0, 25}},
        {78, 9, {0, 16, 26}, "presets", 0, {0, 16, 26}},
        {78, 9, {120, 0, 0}, "gm2", 6, {120, 0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.group << " " << c.kit);
        Rig rig(c.code, c.strip, c.v, true);
        rig.open(c.strip, false);
        ASSERT_TRUE(rig.b->View.KitMode);
        rig.b->SwitchGroup(rig.set->groupIndex(c.group));
        rig.b->LB_DrumsClick(c.kit);
        EXPECT_EQ(rig.values(c.strip), c.written);
        EXPECT_EQ(rig.events(c.strip), c.written);
    }
    // A Kronos kit click with no row does nothing.
    Rig k(78, 9, {0, 16, 26});
    k.open(9, false);
    k.b->LB_DrumsClick(-1);
    k.b->LB_DrumsClick(78);
    EXPECT_EQ(k.values(9), (std::array{0, 16, 26}));

    // Sounds: factory by position, user by name; the choice is in the song before OK.
    Rig pa(43, 2, {121, 16, 21});
    pa.open(2, false);
    EXPECT_EQ(pa.b->View.Current, pa.set->groupIndex("factory"));
    EXPECT_EQ(pa.b->current().CategoryRow, 0);
    EXPECT_EQ(pa.b->current().Sounds.value(pa.b->current().SoundRow), QStringLiteral("2 Voices Musette"));
    pa.b->LB_SoundsClick(1);
    const SoundEntry& second = pa.set->Groups[0].Sounds.Entries[1];
    EXPECT_EQ(pa.values(2), (std::array{int(second.CC00), int(second.CC32), int(second.Patch)}));
    pa.b->SwitchGroup(pa.set->groupIndex("user"));  // built-in user list: its first category
    EXPECT_EQ(pa.b->current().CategoryRow, 0);
    pa.b->LB_SoundsClick(10);
    EXPECT_EQ(pa.values(2), (std::array{121, 64, 10}));
    // Back to the factory bank from "Usersounds" (LSB 64): no factory category of that name.
    pa.b->SwitchGroup(pa.set->groupIndex("factory"));
    EXPECT_EQ(pa.b->current().CategoryRow, -1);
    EXPECT_TRUE(pa.b->current().Sounds.isEmpty());
    pa.b->Btn_CancelClick();
    EXPECT_EQ(pa.values(2), (std::array{121, 16, 21}));
}

namespace {

struct LiveKitOutput : IBrowserOutput {
    std::vector<std::array<int, 3>> sent;
    bool CanSendNow(int, bool) override { return true; }
    void Send(int, uint8_t status, uint8_t d1, uint8_t d2) override { sent.push_back({status, d1, d2}); }
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

}  // namespace

// A drum part also played on channel 10 hears a factory kit there too; a
// user kit is heard on the strip's own channel alone.
TEST(GroupedBrowser, OnlyAFactoryKitIsCopiedToChannel10)
{
    using Sent = std::vector<std::array<int, 3>>;
    struct Case {
        int code;
        const char* group;
        int row;
        Sent sent;
    };
    const Case cases[] = {
        {42, "factory", 1, {{0xB3, 0, 120}, {0xB3, 32, 0}, {0xC3, 1, 0}, {0xB9, 0, 120}, {0xB9, 32, 0}, {0xC9, 1, 0}}},
        {42, "user", 5, {{0xB3, 0, 120}, {0xB3, 32, 64}, {0xC3, 5, 0}}},
        {43, "user", 5, {{0xB3, 0, 120}, {0xB3, 32, 64}, {0xC3, 5, 0}}},
        {52, "user", 63, {{0xB3, 0, 120}, {0xB3, 32, 64}, {0xC3, 63, 0}}},
        {64, "user", 5, {{0xB3, 0, 120}, {0xB3, 32, 64}, {0xC3, 5, 0}}},
        {75, "user", 5, {{0xB3, 0, 120}, {0xB3, 32, 64}, {0xC3, 5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.group << " " << c.row);
        soundtest::GroupedRig<LiveKitOutput> rig(c.code, 3, {120, 0, 0}, true);
        BrowserHooks h;
        h.ForcedToChannel10 = [](int channel) { return channel == 3; };
        rig.b = std::make_unique<GroupedBrowser>(*rig.set, rig.doc, rig.out, h);
        OpenRequest r;
        r.Strip = 3;
        rig.b->Prepare(r);
        ASSERT_TRUE(rig.b->View.KitMode);
        rig.b->SwitchGroup(rig.set->groupIndex(c.group));
        rig.b->LB_DrumsClick(c.row);
        EXPECT_EQ(rig.out.sent, c.sent);
    }
}

// The second and the third drum editor may both play the strip's part on
// channel 10: a live kit click goes there once for each of them, none when
// neither does.
TEST(GroupedBrowser, KitGoesToChannel10OnceForEachForcedEditor)
{
    struct Case {
        int code;
        const char* group;
        int row;
        std::array<int, 3> kit;
    };
    const Case cases[] = {
        {45, "presets", 36, {120, 0, 25}},
        {45, "presets", 41, {86, 0, 0}},
        {33, "presets", 3, {63, 32, 2}},
        {34, "user", 1, {63, 40, 1}},
    };
    for (const Case& c : cases)
        for (int copies : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << c.code << " row " << c.row << " copies " << copies);
            soundtest::GroupedRig<LiveKitOutput> rig(c.code, 9, {c.code == 45 ? 86 : 63, c.code == 45 ? 64 : 32, 0}, true);
            BrowserHooks h;
            h.ForcedToChannel10 = [copies](int channel) { return channel == 9 ? copies : 0; };
            rig.b = std::make_unique<GroupedBrowser>(*rig.set, rig.doc, rig.out, h);
            OpenRequest r;
            r.Strip = 9;
            r.ChannelLabel = 10;
            rig.b->Prepare(r);
            ASSERT_TRUE(rig.b->View.KitMode);
            rig.b->SwitchGroup(rig.set->groupIndex(c.group));
            rig.out.sent.clear();
            rig.b->LB_DrumsClick(c.row);
            const auto [m, l, p] = c.kit;
            std::vector<std::array<int, 3>> want;
            for (int i = 0; i <= copies; ++i) want.insert(want.end(), {{0xB9, 0, m}, {0xB9, 32, l}, {0xC9, p, 0}});
            EXPECT_EQ(rig.out.sent, want);
        }
}

// ---------------------------------------------------------------------------
// The opener

// The Kronos radios: each bank takes the category of the same name only
// from the bank its rule names; the kit lists lose their selection.
TEST(GroupedBrowser, KronosRadiosCarryTheCategoryTheirOwnWay)
{
    struct Case {
        int strip;
        std::array<int, 3> v;
        const char* pressed;
        const char* category;  // the selected category afterwards; "" none
    };
    const Case cases[] = {
        // A Preset sound: GM2 keeps its own (empty) selection, User carries it.
        {3, {0, 0, 25}, "gm2", ""},
        {3, {0, 0, 25}, "user", "Brass_Section"},
        // A GM2 sound: Presets and User carry the GM2 category.
        {3, {121, 0, 0}, "presets", "Keyboard_A.Piano"},
        {3, {121, 0, 0}, "user", "Keyboard_A.Piano"},
        // A User sound: both other banks carry it.
        {3, {0, 8, 0}, "gm2", "Keyboard_A.Piano"},
        {3, {0, 8, 0}, "presets", "Keyboard_A.Piano"},
        // Another bank: User shows its first category, Presets none.
        {3, {5, 0, 3}, "user", "Bass_Synth"},
        {3, {5, 0, 3}, "presets", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "/" << c.v[1] << "/" << c.v[2] << " " << c.pressed);
        Rig rig(78, c.strip, c.v);
        rig.open(c.strip, false);
        ASSERT_FALSE(rig.b->View.KitMode);
        const int g = rig.set->groupIndex(QString::fromLatin1(c.pressed));
        rig.b->SwitchGroup(g);
        const CategoryView& v = rig.b->View.Groups[size_t(g)].View;
        EXPECT_EQ(v.Categories.value(v.CategoryRow), QString::fromUtf8(c.category));
        if (!*c.category) EXPECT_TRUE(v.Sounds.isEmpty());
        EXPECT_EQ(rig.values(c.strip), c.v);
    }
    // Kit mode: the chosen kit's own list loses its selection too.
    Rig kit(78, 9, {0, 16, 26});
    kit.open(9, false);
    ASSERT_EQ(kit.b->current().KitRow, 0);
    kit.b->SwitchGroup(kit.set->groupIndex("presets"));
    EXPECT_TRUE(kit.b->View.KitMode);
    EXPECT_EQ(kit.b->current().KitRow, -1);
}

// The radios take a choice for the user bank only on LSB 64: a user sound on
// another of its LSBs is switched as a factory sound, so the factory lists
// keep their selection and the built-in user list opens on its first category.
TEST(GroupedBrowser, RadiosTakeOnlyLsb64ForTheUserBank)
{
    struct Case {
        int code;
        std::array<int, 3> opening;  // a factory sound
    };
    const Case cases[] = {{42, {121, 16, 21}}, {43, {121, 16, 21}}, {64, {121, 16, 21}}, {75, {121, 10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rig rig(c.code, 2, c.opening);
        rig.open(2, false);
        const int factory = rig.set->groupIndex("factory"), user = rig.set->groupIndex("user");
        const CategoryView opened = rig.b->View.Groups[size_t(factory)].View;
        ASSERT_GE(opened.SoundRow, 0);
        rig.b->SwitchGroup(user);
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_SoundsClick(140);
        ASSERT_EQ(rig.values(2), (std::array{121, 65, 12}));
        rig.b->SwitchGroup(factory);
        const CategoryView& f = rig.b->View.Groups[size_t(factory)].View;
        EXPECT_EQ(f.CategoryRow, opened.CategoryRow);
        EXPECT_EQ(f.SoundRow, opened.SoundRow);
        EXPECT_EQ(f.Sounds, opened.Sounds);
        rig.b->SwitchGroup(user);
        const CategoryView& u = rig.b->View.Groups[size_t(user)].View;
        EXPECT_EQ(u.CategoryRow, 0);
        EXPECT_EQ(u.SoundRow, -1);
        EXPECT_EQ(rig.values(2), (std::array{121, 65, 12}));
    }
}

TEST(GroupedBrowser, OpenerChoosesViewBankAndRow)
{
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        bool drumPart, autoOn;
        bool kits;
        const char* group;
        int row;  // kit row, or sound row in its category
        std::array<int, 3> after;
    };
    const Case cases[] = {
        {42, 9, {120, 0, 125}, false, false, true, "factory", 62, {120, 0, 125}},
        {42, 9, {120, 64, 70}, false, true, true, "user", -1, {120, 64, 70}},
        // No kit: row 0 selected and its kit written.
        {42, 9, {120, 0, 58}, false, true, true, "factory", 0, {120, 0, 0}},
        {43, 9, {120, 0, 58}, false, false, true, "factory", 41, {120, 0, 58}},
        {52, 2, {121, 64, 5}, false, false, false, "user", 5, {121, 64, 5}},
        {52, 2, {121, 65, 5}, false, false, false, "factory", -1, {121, 65, 5}},
        {64, 2, {127, 0, 17}, false, false, true, "factory", 110, {127, 0, 17}},
        {64, 9, {120, 66, 5}, false, false, true, "factory", 5, {120, 66, 5}},
        // The Pa3X's own user kits (LSB 64): the user list selects the strip's kit.
        {64, 9, {120, 64, 5}, false, true, true, "user", 5, {120, 64, 5}},
        {64, 9, {120, 64, 127}, false, true, true, "user", 127, {120, 64, 127}},
        {75, 9, {120, 66, 5}, false, false, true, "user", 5, {120, 66, 5}},
        {78, 3, {0, 16, 26}, false, false, true, "presets", 0, {0, 16, 26}},
        {78, 9, {121, 0, 0}, false, true, true, "presets", 0, {0, 16, 26}},
        {78, 9, {120, 0, 25}, false, false, true, "gm2", 4, {120, 0, 25}},
        {78, 2, {0, 8, 3}, false, false, false, "user", -2, {0, 8, 3}},
        {78, 2, {0, 7, 3}, false, false, false, "user", -1, {0, 7, 3}},
        {78, 2, {5, 0, 3}, false, false, false, "presets", -1, {5, 0, 3}},
        {67, 9, {0, 0, 0}, false, false, false, "factory", 0, {0, 0, 0}},
        {67, 3, {0, 0, 127}, true, false, true, "factory", 25, {0, 0, 127}},
        {67, 3, {0, 4, 9}, true, true, true, "factory", 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " strip " << c.strip + 1 << " " << c.v[0] << "/" << c.v[1] << "/"
                                        << c.v[2]);
        Rig rig(c.code, c.strip, c.v, c.drumPart);
        rig.doc.SongChanged = rig.doc.AutoBackupChanged = false;
        rig.open(c.strip, c.autoOn);
        // A fallback writes the song's bytes, but opening is no edit of the song.
        EXPECT_FALSE(rig.doc.SongChanged);
        EXPECT_FALSE(rig.doc.AutoBackupChanged);
        EXPECT_EQ(rig.b->View.KitMode, c.kits);
        EXPECT_EQ(rig.b->View.Current, rig.set->groupIndex(c.group));
        const CategoryView& v = rig.b->current();
        if (c.kits) EXPECT_EQ(v.KitRow, c.row);
        else if (c.row == -2) EXPECT_GE(v.SoundRow, 0);  // found in its category
        else EXPECT_EQ(v.SoundRow, c.row);
        EXPECT_EQ(rig.values(c.strip), c.after);
        EXPECT_EQ(rig.events(c.strip), c.after);
    }
    // A second opening selects the strip's user kit again, not the row the
    // user kit list showed before (nor the factory list's row of that number).
    Rig pa3x(64, 9, {120, 64, 5});
    pa3x.open(9, true);
    ASSERT_EQ(pa3x.b->current().KitRow, 5);
    pa3x.b->LB_DrumsClick(9);
    EXPECT_EQ(pa3x.values(9), (std::array{120, 64, 9}));
    pa3x.b->Btn_CancelClick();
    ASSERT_EQ(pa3x.values(9), (std::array{120, 64, 5}));
    pa3x.open(9, true);
    EXPECT_EQ(pa3x.b->View.Current, pa3x.set->groupIndex("user"));
    EXPECT_EQ(pa3x.b->current().KitRow, 5);
    EXPECT_EQ(pa3x.events(9), (std::array{120, 64, 5}));
}

}  // namespace groupedtest
