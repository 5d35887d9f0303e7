// The Roland synthesizer sets on the multi-bank view (Integra-7, Juno-Stage,
// BK-9, fantom XR, SD-50): their lists and user files, the name rules with
// the converter's repairs, clicks that only send until OK, and the opener.
#include "GroupedRig.h"
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/NameQueries.h"
#include "sounds/RolandGrouped.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <optional>

namespace rolandtest {

using namespace vlx;

namespace {

// Loads the set for one model code with userDir as the folder of the user's files. The tests hand
// in a temporary folder: left empty it gives the built-in lists, and a test that needs a user file
// writes it there before this call. Pass messages when the test checks what the load has to tell.
std::unique_ptr<GroupedSet> rolandSet(int code, const QString& userDir, QStringList* messages = nullptr)
{
    return soundtest::groupedSetOf(code, userDir, messages);
}

// A set, a song with one channel and a browser whose output is recorded instead of sent. The
// inherited constructor takes the model code, the strip, the triple of controller 0, controller 32
// and program, and, where a test needs it, the drum part flag.
struct Rig : soundtest::GroupedRig<soundtest::SentMessages> {
    using GroupedRig::GroupedRig;
    // Opens the browser on a strip and returns the message for the user; an empty string means
    // that the opening was not refused. autoProg is the converter switch, so with true the opening
    // may also rewrite the strip's events in the song.
    QString open(int strip, bool autoProg, bool german = false)
    {
        OpenRequest r;
        r.Strip = strip;
        r.AutoProgChange = autoProg;
        r.German = german;
        // Without this flag a refused opening counts as a refresh and gives no message, so a test
        // for an empty message would pass even when the opening was refused.
        r.UserRequest = true;
        return b->Prepare(r).Message;
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Lists

TEST(RolandSets, BuiltInBanksHaveTheSizesOfTheInstruments)
{
    // A category count of -1 leaves the categories unchecked. A count of 0, as for the Juno-Stage
    // "srx" group, is a real expectation: without a user file that group is there but empty.
    struct Case {
        int code;
        const char* group;
        int sounds, categories, kits;
    };
    // fantom XR GM2: the 256 GM2 tones and the three variations of "Steel-String Guitar".
    const Case cases[] = {
        {71, "gm2", 256, 30, 9},          {71, "pcm", 896 + 512, 33, 33},  {71, "srx", 2637, 35, 174},
        {71, "supernatural", 1473, 30, 33}, {71, "user", 1024, 3, 96},     {68, "presets", 1027, -1, 73},
        {68, "gm2", 256, -1, 0},          {68, "user", 256, -1, 0},       {68, "srx", 0, 0, 0},
        {72, "sounds", 1719, 10, 95},     {25, "presets", 1024, 37, 40},  {25, "user", 256, 34, 32},
        {25, "card", 256, 1, 32},         {25, "gm2", 259, 16, 9},         {61, "sounds", 899, 29, 23},
    };
    // No user file is put here, so the user groups show their default size. For the Integra-7 that
    // is 256 PCM, 256 acoustic and 512 synth tones, together the 1024 of the table.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.group);
        auto set = rolandSet(c.code, dir.path());
        const int g = set->groupIndex(QString::fromLatin1(c.group));
        // Has to stop the test and not just note the failure: a negative index cast to size_t
        // below would read far outside Groups.
        ASSERT_GE(g, 0);
        const SoundGroup& group = set->Groups[size_t(g)];
        EXPECT_EQ(int(group.Sounds.Entries.size()), c.sounds);
        if (c.categories >= 0) EXPECT_EQ(group.Sounds.Categories.size(), c.categories);
        EXPECT_EQ(int(group.Kits.size()), c.kits);
    }
}

TEST(RolandSets, Integra7TablesAreSortedAndNamedByTheirList)
{
    QTemporaryDir dir;
    auto set = rolandSet(71, dir.path());
    const auto& srx = set->Groups[size_t(set->groupIndex("srx"))];
    EXPECT_TRUE(srx.Sounds.Categories.contains("Phrase"));
    EXPECT_TRUE(srx.Sounds.Categories.contains("Ensemble Strings"));
    // Categories come out in alphabetical order, one run each.
    QStringList sorted = srx.Sounds.Categories;
    // Both names are lowered first, so that upper and lower case do not decide the order. The
    // comparison has to follow the same rule as the one that sorted the set, or correct lists
    // would fail here.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
    });
    EXPECT_EQ(srx.Sounds.Categories, sorted);
    // Both flags gather over the whole list: no tone may sit on LSB 25, and at least one SRX-12
    // tone has to sit on LSB 26. The board table below cannot show this, as it would accept 25 for
    // SRX-12 too.
    bool lsb25 = false, srx12OnLsb26 = false;
    for (const SoundEntry& e : srx.Sounds.Entries) {
        lsb25 = lsb25 || e.CC32 == 25;
        srx12OnLsb26 = srx12OnLsb26 || (e.CC32 == 26 && e.Name.endsWith(" (SRX-12)"));
    }
    EXPECT_FALSE(lsb25);
    EXPECT_TRUE(srx12OnLsb26);
    // Every SRX tone is named with the board its LSB belongs to, the first
    // board too: (highest LSB, board, tones).
    const struct {
        // The highest LSB of the board, inclusive. A board starts one above the row before it, so
        // SRX-05 covers 4 to 6. The rows must stay in ascending order, and their tones add up to
        // the 2637 sounds of the size test.
        int lastLsb;
        const char* board;
        int tones;
    } boards[] = {{0, "SRX-01", 41},   {1, "SRX-02", 50},   {2, "SRX-03", 128},  {3, "SRX-04", 128},
                  {6, "SRX-05", 312},  {10, "SRX-06", 449}, {14, "SRX-07", 475}, {18, "SRX-08", 448},
                  {22, "SRX-09", 414}, {23, "SRX-10", 100}, {24, "SRX-11", 42},  {26, "SRX-12", 50}};
    std::map<std::string, int> named;
    for (const SoundEntry& e : srx.Sounds.Entries) {
        // Takes the first row whose upper bound is not below the tone's LSB. LSB 5 passes over the
        // bounds 0, 1, 2 and 3 and stops at 6, which is SRX-05.
        const auto* b = std::find_if(std::begin(boards), std::end(boards), [&](const auto& b) { return e.CC32 <= b.lastLsb; });
        // An LSB above 26 finds no row, and the end pointer must not be followed for the board's
        // name in the next check.
        ASSERT_NE(b, std::end(boards)) << e.Name.toStdString();
        ASSERT_TRUE(e.Name.endsWith(QStringLiteral(" (%1)").arg(QString::fromLatin1(b->board))))
            << e.Name.toStdString() << " LSB " << int(e.CC32);
        ++named[b->board];
    }
    // The map's index operator creates a missing board with the count 0, so a board that lost all
    // its tones fails with 0 against its number.
    for (const auto& b : boards) EXPECT_EQ(named[b.board], b.tones) << b.board;
    const auto& gm2 = set->Groups[size_t(set->groupIndex("gm2"))];
    for (const SoundEntry& e : gm2.Sounds.Entries) ASSERT_TRUE(e.Name.endsWith(" (GM2)")) << e.Name.toStdString();
    const auto& pcm = set->Groups[size_t(set->groupIndex("pcm"))];
    int expcm = 0;
    // Adds 1 for a tone that has both the suffix and MSB 97, otherwise 0. The 512 is the second
    // part of the 896 + 512 that the size test expects of this group.
    for (const SoundEntry& e : pcm.Sounds.Entries) expcm += e.Name.endsWith(" (ExPCM_HQ)") && e.CC00 == 97;
    EXPECT_EQ(expcm, 512);
}

TEST(RolandSets, Integra7UserFilesFillUpWithNumberedNames)
{
    // lines is the length of the PCM user file, entry a zero-based index into the whole user
    // group. Entry 256 is therefore already the first acoustic tone.
    struct Case {
        int lines;
        int entry;
        const char* name;
    };
    const Case cases[] = {{0, 200, "PCM Synth User Tone 201"}, {10, 9, "Mine 10"}, {10, 10, "PCM Synth User Tone 11"},
                          {300, 255, "Mine 256"}, {300, 256, "SN Acoustic User Tone 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        QTemporaryDir dir;
        // Zero lines means no file at all, which is not the same case as an empty file.
        if (c.lines > 0) {
            QByteArray text;
            for (int i = 1; i <= c.lines; ++i) text += "Mine " + QByteArray::number(i) + "\r\n";
            soundtest::writeFile(dir.path() + "/_Roland_Integra7_PCMUser.txt", text);
        }
        auto set = rolandSet(71, dir.path());
        const auto& user = set->Groups[size_t(set->groupIndex("user"))].Sounds;
        EXPECT_EQ(user.Entries[size_t(c.entry)].Name, QString::fromLatin1(c.name));
    }
    QTemporaryDir dir;
    auto set = rolandSet(71, dir.path());
    const auto& e = set->Groups[size_t(set->groupIndex("user"))].Sounds.Entries;
    // The index splits into bank and program by 128: 200 = 1 * 128 + 72, so LSB 1 and program 72.
    // The program is kept zero-based while the name counts from one, hence tone 201 for index 200.
    EXPECT_EQ((std::array<int, 3>{e[200].CC00, e[200].CC32, e[200].Patch}), (std::array<int, 3>{87, 1, 72}));
    // The synth tones begin at 512, behind 256 PCM and 256 acoustic ones, and run through their
    // own LSBs from 0. Three full banks and five more give LSB 3, program 5, the tone that the
    // name test knows as number 390 (3 * 128 + 5 + 1).
    const SoundEntry& sns = e[512 + 3 * 128 + 5];
    EXPECT_EQ((std::array<int, 3>{sns.CC00, sns.CC32, sns.Patch}), (std::array<int, 3>{95, 3, 5}));
    EXPECT_EQ(set->Groups[size_t(set->groupIndex("user"))].Sounds.Categories,
              QStringList({"PCM Synth User", "SuperNATURAL Acoustic User", "SuperNATURAL Synth User"}));
}

// The Integra-7 tells a tone row of its built-in lists that cannot be read,
// in German in both languages, with the row as sorted (its list word last):
// the SRX bank names a row too short "SRX-Sounds", one with a bad number
// "SRX Sounds". The first board's list carries its word as the others do,
// so a row of four fields reads its word as the program. Only an edited list
// of the program's data reaches it.
TEST(RolandSets, Integra7SrxRowMessagesOfAnEditedList)
{
    // told is the whole message: a first line with the line number, two carriage returns, then the
    // row with its TABs and the list word added at the end.
    struct Case {
        const char* list;
        QByteArray row;
        QString told;
    };
    // A row needs five fields: category, name, MSB, LSB and program. "Aa, Short" has three even
    // with its list word. "Aa, Four, 93, 0" reaches five through the word SRX-01, passes the
    // length test, and then fails because that word is no number, so it gets the other wording.
    const Case cases[] = {
        {"SRX02_Sounds.txt", "Aa\tShort",
         QStringLiteral("Fehler in Zeile 1 beim Import der SRX-Sounds für Roland Integra-7\r\rAa\tShort\tSRX-02")},
        {"SRX02_Sounds.txt", "Aa\tBad\tx\t0\t1",
         QStringLiteral("Fehler in Zeile 1 beim Import der SRX Sounds für Roland Integra-7\r\rAa\tBad\tx\t0\t1\tSRX-02")},
        {"SRX01_Sounds.txt", "Aa\tShort",
         QStringLiteral("Fehler in Zeile 1 beim Import der SRX-Sounds für Roland Integra-7\r\rAa\tShort\tSRX-01")},
        {"SRX01_Sounds.txt", "Aa\tFour\t93\t0",
         QStringLiteral("Fehler in Zeile 1 beim Import der SRX Sounds für Roland Integra-7\r\rAa\tFour\t93\t0\tSRX-01")},
    };
    // The expected text does not depend on the language, so both runs compare with the same
    // string.
    for (const Case& c : cases)
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::string(c.list) + " " + c.row.toStdString() + (german ? " de" : " en"));
            // Two separate folders: share stands in for the program's data, which this test edits,
            // and user stays empty so that no user file can add a message of its own.
            QTemporaryDir share, user;
            const QString from = soundtest::sourceData() + "/sounds/RolandIntegra7";
            const QString to = share.path() + "/sounds/RolandIntegra7";
            ASSERT_TRUE(QDir().mkpath(to));
            // All lists are copied, not just the one under test, because a missing list could
            // bring further messages and the PCM bank is expected in full at the end.
            for (const QString& name : QDir(from).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(from + "/" + name, to + "/" + name));
            // Removed first so that a new file is written. QFile::copy takes over the permissions
            // of the source, and a copy from a read-only source tree could not be overwritten.
            QFile::remove(to + "/" + c.list);
            soundtest::writeFile(to + "/" + c.list, c.row + "\r\n");
            QStringList messages;
            // Called directly because the data folder and the language have to be given here,
            // which rolandSet does not offer.
            auto set = GroupedSet::create(*groupedSetDesc(71), share.path(), user.path() + "/", german, {}, messages);
            EXPECT_EQ(messages, QStringList{c.told});
            // The bank ends at that row; the others are built in full.
            EXPECT_TRUE(set->Groups[size_t(set->groupIndex("srx"))].Sounds.Entries.empty());
            EXPECT_EQ(set->Groups[size_t(set->groupIndex("pcm"))].Sounds.Entries.size(), size_t(896 + 512));
        }
}

TEST(RolandSets, UnreadableUserFilesKeepTheDefaultsAndSaySo)
{
    // One folder for three models: their file names differ, so each set meets just its own
    // unreadable entry.
    QTemporaryDir dir;
    // A folder in place of the file: it exists but cannot be read.
    QDir(dir.path()).mkdir("_Roland_Integra7_SNAUser.txt");
    QDir(dir.path()).mkdir("_Roland_Juno-Stage_Presets.txt");
    QDir(dir.path()).mkdir("_Fantom_User_Sounds.txt");
    QStringList m;
    auto i7 = rolandSet(71, dir.path(), &m);
    // Index 256 is the first acoustic tone, the start of the block that the unreadable file would
    // have named.
    EXPECT_EQ(i7->Groups[size_t(i7->groupIndex("user"))].Sounds.Entries[256].Name, "SN Acoustic User Tone 1");
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("_Roland_Integra7_SNAUser.txt"));
    auto juno = rolandSet(68, dir.path(), &m);
    EXPECT_EQ(juno->Groups[0].Sounds.Entries.size(), 1027u);
    EXPECT_EQ(m.size(), 1);
    auto fantom = rolandSet(25, dir.path(), &m);
    EXPECT_EQ(m.size(), 1);
}

// The three lengths lie around the one accepted count. A file of another length is dropped as a
// whole and without a message; it is neither cut nor filled up, and the group stays empty.
TEST(RolandSets, JunoSrxFileCountsOnlyWithExactly128Lines)
{
    for (int lines : {127, 128, 129}) {
        SCOPED_TRACE(lines);
        QTemporaryDir dir;
        QByteArray text;
        for (int i = 0; i < lines; ++i) text += "Pad\tSRX Pad " + QByteArray::number(i) + "\t93\t4\t" + QByteArray::number(i % 128) + "\r\n";
        soundtest::writeFile(dir.path() + "/_Roland_Juno-Stage_SRX.txt", text);
        QStringList m;
        auto set = rolandSet(68, dir.path(), &m);
        EXPECT_TRUE(m.isEmpty());
        EXPECT_EQ(int(set->Groups[size_t(set->groupIndex("srx"))].Sounds.Entries.size()), lines == 128 ? 128 : 0);
    }
    // An empty Presets file leaves the built-in list; a file of one good line is the bank.
    QTemporaryDir dir;
    // For this file empty counts as no list, so the 1027 built-in presets remain. The User file
    // next to it shows the other side: one good line replaces the whole default bank of 256
    // sounds.
    soundtest::writeFile(dir.path() + "/_Roland_Juno-Stage_Presets.txt", "");
    soundtest::writeFile(dir.path() + "/_Roland_Juno-Stage_User.txt", "Mine\tMy Sound\t87\t0\t0\r\n");
    auto set = rolandSet(68, dir.path());
    EXPECT_EQ(set->Groups[0].Sounds.Entries.size(), 1027u);
    EXPECT_EQ(set->Groups[size_t(set->groupIndex("user"))].Sounds.Entries.size(), 1u);
}

TEST(RolandSets, FantomUserFileInListOrTableForm)
{
    // The first line of the text names the form, "list" or "table". An unknown word there makes
    // the file count for nothing, without a message.
    struct Case {
        QByteArray text;
        const char* sound1;  // user sound 1 (87/0/0) as the User bank lists it
        int messages;
    };
    QByteArray list = "list\r\n";
    // In list form the position is the address: the line after the header is sound 1. Empty lines
    // still count towards the 256 and leave their sound as it is, so only sound 1 is replaced
    // here.
    for (int i = 1; i <= 256; ++i) list += (i == 1 ? QByteArray("AC.PIANO\tMy Grand") : QByteArray("")) + "\r\n";
    // One line short of 256. The one message expected shows that the header in capitals is
    // recognised too, since an unknown header is passed over silently.
    QByteArray shortList = "LIST\r\n";
    for (int i = 1; i <= 255; ++i) shortList += "Pad\tX\r\n";
    // In table form the number is the line of the file, so 2 is sound 1 and 257 is sound 256. When
    // a number comes twice the later line wins. Lines that must have no effect carry the category
    // "Pad", so that taking one by mistake would change the category as well as the name.
    const Case cases[] = {
        {list, "My Grand (Custom)", 0},
        {shortList, "UltimatGrand", 1},
        {"table\r\n2\tAC.PIANO\tMy Grand\r\n", "My Grand (Custom)", 0},
        // Line numbers outside 2..257 and lines without a TAB are passed over.
        {"table\r\n1\tPad\tNo\r\n258\tPad\tNo\r\nx\tPad\tNo\r\nno tab\r\n", "UltimatGrand", 0},
        {"table\r\n2\tPad\tFirst\r\n2\tAC.PIANO\tLater\r\n", "Later (Custom)", 0},
        {"something else\r\n2\tPad\tNo\r\n", "UltimatGrand", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        QTemporaryDir dir;
        soundtest::writeFile(dir.path() + "/_Fantom_User_Sounds.txt", c.text);
        QStringList m;
        auto set = rolandSet(25, dir.path(), &m);
        EXPECT_EQ(m.size(), c.messages);
        const int g = set->groupIndex("user");
        // Looked up by bank and program and not by index, because the group is arranged by
        // category and sound 1 need not be its first entry.
        const int e = set->findSound(g, 87, 0, 0, GroupKeys::MsbLsbProgram);
        ASSERT_GE(e, 0);
        const SoundEntry& s = set->Groups[size_t(g)].Sounds.Entries[size_t(e)];
        EXPECT_EQ(s.Name, QString::fromLatin1(c.sound1));
        // Holds for the replaced and for the built-in sound alike. The file writes "AC.PIANO", and
        // the sound still has to land in the existing category in the set's own spelling.
        EXPECT_EQ(set->Groups[size_t(g)].Sounds.Categories[s.CatIndex], "Ac.Piano");
        // The names of the event list stay the built-in ones.
        EXPECT_EQ(set->ProgramChangeName(87, 0, 0, {}), "USER UltimatGrand");
    }
}

// ---------------------------------------------------------------------------
// Names

TEST(RolandSets, NameQueriesAndRepairs)
{
    // v is what the strip holds before the question, as controller 0, controller 32 and program.
    // drumPart marks the strip as a drum part, and autoOn is the converter, without which the
    // strip has to stay as it is.
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        bool drumPart, autoOn, german;
        const char* patchName;                      // PatchName of the strip
        std::optional<std::array<int, 3>> written;  // the strip's events afterwards
    };
    // Three outcomes recur. A known sound is just named. An unknown one without the converter gets
    // an "Unknown" text. With the converter it is moved to a fallback, or kept if the written
    // triple equals v. Limits are tested from both sides: SRX-05 has 312 tones on LSB 4 to 6, so
    // 93/6/55 is the last (2 * 128 + 55 + 1) and 93/6/56 the first unknown. A repair may keep
    // parts: 121/5/25 on a drum part becomes 120/5/25, with just the MSB changed.
    const Case cases[] = {
        // Integra-7
        {71, 2, {87, 1, 72}, false, false, false, "PCM Synth User Tone 201", std::nullopt},
        {71, 2, {95, 3, 5}, false, false, false, "SN Synth User Tone 390", std::nullopt},
        {71, 2, {87, 5, 3}, false, false, false, "Unknown PCM Synth Tone", std::nullopt},
        {71, 2, {87, 5, 3}, false, true, false, "Piano 1 (GM2)", std::array<int, 3>{121, 0, 0}},
        {71, 2, {0, 1, 0}, false, true, false, "Piano 1 w (GM2)", std::array<int, 3>{121, 1, 0}},
        {71, 2, {92, 2, 12}, true, true, true, "SRX-03: Unbek. Drumkit", std::array<int, 3>{92, 2, 12}},
        {71, 2, {92, 3, 0}, true, true, false, "GM2 Standard", std::array<int, 3>{120, 0, 0}},
        {71, 2, {121, 5, 25}, true, true, false, "GM2 Analog", std::array<int, 3>{120, 5, 25}},
        {71, 9, {0, 0, 0}, false, false, false, "Piano 1 (GM2)", std::nullopt},
        // Juno-Stage
        {68, 2, {93, 6, 55}, false, false, false, "SRX-05 Sound 312", std::nullopt},
        {68, 2, {93, 6, 56}, false, false, false, "Unbek. SRX-05 Sound", std::nullopt},
        {68, 2, {87, 72, 50}, false, true, true, "Unbek. Preset", std::array<int, 3>{87, 72, 50}},
        {68, 2, {0, 0, 0}, false, true, false, "Piano 1 (GM2)", std::array<int, 3>{121, 0, 0}},
        {68, 2, {86, 64, 40}, false, true, false, "SF Std Kit", std::array<int, 3>{86, 64, 0}},
        {68, 2, {86, 0, 0}, false, true, false, "USER SF Stdl Kit", std::nullopt},
        {68, 2, {86, 3, 5}, false, true, false, "SF Std Kit", std::array<int, 3>{86, 64, 0}},
        {68, 2, {87, 64, 8}, true, true, false, "GM2 ROOM", std::array<int, 3>{120, 64, 8}},
        // BK-9
        {72, 2, {111, 7, 3}, true, true, false, "New Pop", std::array<int, 3>{111, 4, 3}},
        {72, 2, {111, 4, 4}, true, true, false, "Unknown drumset", std::array<int, 3>{111, 4, 4}},
        {72, 2, {120, 4, 0}, false, true, false, "NaturalPiano", std::array<int, 3>{0, 4, 0}},
        {72, 2, {120, 4, 0}, false, false, false, "Unknown sound", std::nullopt},
        // fantom XR
        {25, 9, {86, 0, 40}, false, true, false, "User StudioX Kit 1", std::array<int, 3>{86, 0, 0}},
        {25, 9, {86, 5, 45}, false, true, false, "Standard Kit 1", std::array<int, 3>{86, 64, 0}},
        {25, 9, {0, 0, 26}, false, true, false, "GM2 Standard", std::array<int, 3>{120, 0, 0}},
        {25, 3, {87, 1, 5}, false, false, false, "USER User Sound 134", std::nullopt},
        {25, 3, {87, 35, 0}, false, true, false, "GM2 Piano 1 ", std::array<int, 3>{121, 0, 0}},
        {25, 3, {0, 9, 25}, false, true, false, "GM2 Steel-String Guitar ", std::array<int, 3>{121, 0, 25}},
        {25, 9, {120, 7, 25}, false, true, false, "GM2 Analog", std::array<int, 3>{120, 0, 25}},
        // SD-50
        {61, 2, {86, 5, 3}, true, true, false, "Rock Kit", std::array<int, 3>{86, 0, 3}},
        {61, 2, {0, 0, 0}, true, true, false, "GM2 Standard", std::array<int, 3>{120, 0, 0}},
        {61, 2, {87, 7, 10}, false, true, false, "GM2 Tone 0-011 (GM2)", std::array<int, 3>{121, 0, 10}},
        {61, 2, {89, 64, 40}, false, false, false, "Violin (Solo)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.v[0] << "/" << c.v[1] << "/" << c.v[2]);
        Rig rig(c.code, c.strip, c.v, c.drumPart);
        const NameQuerySettings s{c.autoOn, c.german};
        // The answer holds the name to show and, where the converter wants a change, a Repair.
        // Writing it to the song is a separate step, which the test does itself below.
        const PatchAnswer a = rig.set->PatchName(rig.doc.song(), c.strip, s);
        EXPECT_EQ(a.Name, QString::fromUtf8(c.patchName));
        if (a.Repair) ApplyStripRepair(rig.doc.song(), *a.Repair);
        // nullopt stands for "unchanged", so the events are then compared with the triple the
        // strip began with.
        EXPECT_EQ(rig.events(c.strip), c.written.value_or(c.v));
        // The names are asked again at every redraw: a repaired strip stays
        // as it is, its bank select events switched on or off as before.
        const std::array<int, 2> lengths{rig.strip(c.strip).CtrlArray[0].CtrlEvent->DLength,
                                         rig.strip(c.strip).CtrlArray[32].CtrlEvent->DLength};
        // Asked with the same settings on the repaired song. If the fallback were itself unknown,
        // the name would change again here and the strip would wander at each redraw.
        const PatchAnswer again = rig.set->PatchName(rig.doc.song(), c.strip, s);
        EXPECT_EQ(again.Name, a.Name);
        // The second answer may still carry a repair, but applying it has to report that nothing
        // changed. Otherwise a mere redraw would go on changing the song.
        if (again.Repair) EXPECT_FALSE(ApplyStripRepair(rig.doc.song(), *again.Repair));
        EXPECT_EQ(rig.events(c.strip), c.written.value_or(c.v));
        EXPECT_EQ(rig.strip(c.strip).CtrlArray[0].CtrlEvent->DLength, lengths[0]);
        EXPECT_EQ(rig.strip(c.strip).CtrlArray[32].CtrlEvent->DLength, lengths[1]);
    }
}

// On an SD-50 drum part the converter sends the kit with its bank LSB: an
// LSB event switched off is switched on, with value 0.
TEST(RolandSets, Sd50DrumPartSwitchesTheLsbEventOn)
{
    // lsbLength is the length of the controller 32 event afterwards. 3 is a complete controller
    // message of status, controller number and value; 0 is an event that is switched off.
    const struct {
        std::array<int, 3> v;
        bool autoOn;
        const char* name;
        int lsbLength;
    } cases[] = {
        {{86, 0, 3}, true, "Rock Kit", 3},
        {{120, 0, 8}, true, "GM2 Room", 3},
        {{86, 0, 3}, false, "Rock Kit", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "/" << c.v[1] << "/" << c.v[2] << " auto " << c.autoOn);
        Rig rig(61, 2, c.v, true);
        // Set after the rig is built, as the strip starts with its bank events in place.
        rig.strip(2).CtrlArray[32].CtrlEvent->DLength = 0;
        const PatchAnswer a = rig.set->PatchName(rig.doc.song(), 2, {c.autoOn, false});
        EXPECT_EQ(a.Name, c.name);
        if (a.Repair) ApplyStripRepair(rig.doc.song(), *a.Repair);
        // Checked apart from the triple, because the values alone cannot tell an event switched on
        // with value 0 from one that is switched off. In the last row the converter is off and the
        // length has to stay 0.
        EXPECT_EQ(rig.strip(2).CtrlArray[32].CtrlEvent->DLength, c.lsbLength);
        EXPECT_EQ(rig.events(2), c.v);
    }
}

// An unknown Juno-Stage user kit becomes user kit 1 under the fallback's
// own name; the repaired strip then reads as its kit-list row.
TEST(RolandSets, JunoStageUnknownUserKitFallsBackToUserKitOne)
{
    // The fallback's name is the same in both languages; just the text for the unknown kit at the
    // end is translated.
    for (const bool german : {false, true}) {
        Rig rig(68, 2, {86, 0, 40}, false);
        const NameQuerySettings s{true, german};
        // Program 40 lies outside the 32 user kits, and MSB 86 alone marks the strip as drums
        // here, since the rig is built without the drum part flag.
        const PatchAnswer a = rig.set->PatchName(rig.doc.song(), 2, s);
        EXPECT_EQ(a.Name, "User SF Std Kit");
        ASSERT_TRUE(a.Repair);
        ApplyStripRepair(rig.doc.song(), *a.Repair);
        EXPECT_EQ(rig.events(2), (std::array<int, 3>{86, 0, 0}));
        EXPECT_EQ(rig.set->PatchName(rig.doc.song(), 2, s).Name, "USER SF Stdl Kit");
        // Without the converter: the unknown kit told, the strip as it is.
        Rig off(68, 2, {86, 0, 40}, false);
        EXPECT_EQ(off.set->PatchName(off.doc.song(), 2, {false, german}).Name,
                  german ? "Unbek. User DrumKit" : "Unknown user drumkit");
    }
}

TEST(RolandSets, EventListNames)
{
    // These names come from the three values alone, without a song or a strip, so nothing can be
    // repaired and the caller has to say whether drums are meant.
    struct Case {
        int code;
        bool drums;
        std::array<int, 3> v;
        bool german;
        const char* name;
    };
    // Several rows stand just behind the end of a bank. The fantom XR has 40 preset kits, so
    // 86/64/39 is the last one and 86/64/40 falls back to the name of kit 1, while the Integra-7
    // and the Juno-Stage report an unknown kit with its raw numbers. Those numbers are printed
    // zero-based, as they stand in the event.
    const Case cases[] = {
        {71, false, {93, 25, 4}, true, "Unb.Tone MSB=93,LSB=25,PC=4"},
        {71, false, {93, 25, 4}, false, "Unk.tone MSB=93,LSB=25,PC=4"},
        {71, true, {86, 0, 5}, false, "User PCM Drumkit 6"},
        {71, true, {88, 101, 0}, false, "SFX 1"},
        {71, true, {86, 64, 14}, true, "Unb.Drum MSB=86,LSB=64,PC=14"},
        {68, false, {93, 6, 56}, true, "Unb.Preset MSB=93,LSB=6,PC=56"},
        {68, false, {0, 1, 0}, false, "Piano 1w (GM2)"},
        {68, false, {5, 1, 0}, true, "Unb.Preset MSB=5,LSB=1,PC=0"},
        {68, true, {120, 0, 25}, false, "GM2 Analog"},
        {68, true, {86, 64, 32}, false, "Unk.drum MSB=86,LSB=64,PC=32"},
        {68, false, {-128, 0, 0}, true, "Unb.Preset MSB=-128,LSB=0,PC=0"},
        {72, false, {0, 4, 0}, false, "NaturalPiano"},
        {72, true, {111, 5, 0}, false, "WD Std Kit"},
        {25, true, {86, 64, 39}, false, "Arpeggiate!"},
        {25, true, {86, 64, 40}, false, "Standard Kit 1"},
        {25, true, {120, 0, 7}, false, "GM2 Standard"},
        {25, false, {121, 2, 25}, false, "GM2 Mandolin "},
        {61, true, {86, 5, 3}, false, "Unknown drum kit"},
        {61, false, {89, 64, 41}, false, "Unknown sound"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = rolandSet(c.code, dir.path());
        const NameQuerySettings s{false, c.german};
        // The queries take signed bytes. The values 0 to 127 pass unchanged, and the row with -128
        // shows that a byte with its top bit set is printed as a negative number and does not lead
        // outside a table.
        const int8_t m = int8_t(c.v[0]), l = int8_t(c.v[1]), p = int8_t(c.v[2]);
        EXPECT_EQ(c.drums ? set->DrumsChangeName(m, l, p, s) : set->ProgramChangeName(m, l, p, s),
                  QString::fromUtf8(c.name));
    }
}

TEST(RolandSets, DrumEditorsFindTheKitLines)
{
    // The kit's line starts with the zero-based program, a space, the name and a TAB. Names of
    // user kits count from one, so program 5 reads "5 User SuperNATURAL Kit 6".
    struct Case {
        int code;
        std::array<int, 3> v;
        const char* line;  // how the kit's note line begins
    };
    const Case cases[] = {
        {71, {92, 2, 0}, "0 SRX-03 Kit 1\t"},      {71, {88, 0, 5}, "5 User SuperNATURAL Kit 6\t+"},
        {68, {86, 64, 0}, "0 SF Std Kit\t"},       {72, {111, 5, 0}, "0 WD Std Kit\t"},
        {72, {111, 4, 127}, "127 CM-64/32L\t"},    {25, {86, 32, 2}, "2 Card Drumset 3\t"},
        {61, {120, 0, 25}, "25 GM2 Analog\t"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto set = rolandSet(c.code, dir.path());
        const KitLines k = FindDrumKit(c.code, set.get(), int8_t(c.v[0]), int8_t(c.v[1]), int8_t(c.v[2]));
        // The TAB in the expected text closes the name, so a longer name with the same beginning
        // does not match. On a failure just the first 40 characters are printed, as the line goes
        // on with the notes.
        EXPECT_TRUE(k.Kit.startsWith(QString::fromUtf8(c.line))) << k.Kit.left(40).toStdString();
    }
}

// ---------------------------------------------------------------------------
// Browser

TEST(RolandBrowser, ClicksSendUntilOkWritesAndCancelRestores)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        // MSB 87 on strip 2 without the drum part flag opens the sound view, which the category
        // and sound clicks need.
        Rig rig(71, 2, {87, 64, 0}, false);
        rig.open(2, false);
        ASSERT_FALSE(rig.b->View.KitMode);
        // The clicks act on the current group, so the order is group, category, sound. Row 0 is
        // chosen in both lists because the test needs some SRX tone, not a certain one.
        rig.b->SwitchGroup(rig.set->groupIndex("srx"));
        rig.b->LB_CategoriesClick(0);
        rig.b->LB_SoundsClick(0);
        // Read after the click: the browser's own fields follow the selection at once, while the
        // song's events wait for OK.
        const std::array<int, 3> chosen{rig.b->CC00, rig.b->CC32, rig.b->Patch};
        EXPECT_EQ(chosen[0], 93);
        // Heard, but the song is not touched before OK.
        EXPECT_EQ(rig.events(2), (std::array<int, 3>{87, 64, 0}));
        // One click sends bank MSB, bank LSB and program change. The program comes last because a
        // bank select takes effect with the next program change; 0xC2 is that message on channel
        // index 2.
        ASSERT_EQ(rig.out.Sent.size(), 3u);
        EXPECT_EQ(rig.out.Sent[2], (std::array<int, 3>{0xC2, chosen[2], 0}));
        if (ok) rig.b->Btn_OKClick();
        else rig.b->Btn_CancelClick();
        const std::array<int, 3> before{87, 64, 0};
        EXPECT_EQ(rig.events(2), ok ? chosen : before);
    }
}

// Cancel gives the drum editors the opening kit only when the opening bank
// is one of the set's kit banks; the fantom XR and Korg Pa browsers always.
TEST(RolandBrowser, CancelShowsTheOpeningKitOnlyFromAKitBank)
{
    // shown tells whether the hook for the drum editors is called. A window in kit view is not
    // enough: the BK-9 on strip 9 with MSB 0 opens its kits, yet 0 is no kit bank of the set, so
    // Cancel stays silent.
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        bool shown;
    };
    const Case cases[] = {
        {72, 9, {111, 0, 0}, true}, {72, 9, {0, 0, 0}, false},  {71, 9, {96, 0, 0}, true},
        {71, 9, {121, 0, 0}, false}, {68, 9, {92, 0, 0}, true}, {68, 9, {87, 0, 0}, false},
        {61, 3, {86, 0, 0}, true},  {61, 3, {87, 0, 0}, false}, {25, 3, {87, 0, 0}, true},
        {82, 3, {121, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.v[0]);
        QTemporaryDir dir;
        // The browser is put together by hand here, because the hook has to be filled in before it
        // is handed to the constructor.
        auto set = rolandSet(c.code, dir.path());
        SongDocument doc;
        soundtest::addChannel(doc.song(), c.strip, c.v[0], c.v[1], c.v[2]);
        doc.song().MidiFileLoaded = true;
        soundtest::SentMessages out;
        QStringList restored;
        BrowserHooks hooks;
        // Notes each call as text, so the comparison below also finds a second call or one with
        // wrong values. The list is captured by reference and declared before the browser, so it
        // outlives it.
        hooks.KitRestored = [&restored](int ch, int msb, int lsb, int p) {
            restored << QStringLiteral("%1 %2/%3/%4").arg(ch).arg(msb).arg(lsb).arg(p);
        };
        GroupedBrowser b(*set, doc, out, hooks);
        OpenRequest r;
        r.Strip = c.strip;
        b.Prepare(r);
        // Cancelled without any click, so the opening bank is the one thing that can decide.
        b.Btn_CancelClick();
        const QString opening = QStringLiteral("%1 %2/%3/%4").arg(c.strip).arg(c.v[0]).arg(c.v[1]).arg(c.v[2]);
        EXPECT_EQ(restored, c.shown ? QStringList{opening} : QStringList{});
    }
}

TEST(RolandBrowser, KitRowsGiveTheirBank)
{
    // row counts through the group's whole kit list, across its banks, so the click has to find
    // both the bank and the program from it.
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        const char* group;
        int row;
        std::array<int, 3> written;
        size_t messages;  // sent on the click
    };
    // The Juno-Stage list shows the mapping: 32 preset kits, then 9 GM2 kits, then 32 user kits,
    // 73 in all. Row 36 is the fifth GM2 kit, 120/0/25, and row 41 the first user kit, 86/0/0. On
    // the BK-9 rows 60 and 61 lie on either side of a bank border, from 111/4/127 to 111/5/0.
    const Case cases[] = {
        {71, 9, {120, 0, 0}, "srx", 130, {92, 11, 0}, 3},
        {71, 9, {120, 0, 0}, "srx", 79, {92, 2, 0}, 3},
        {71, 9, {120, 0, 0}, "pcm", 14, {96, 0, 0}, 3},
        {71, 9, {120, 0, 0}, "supernatural", 26, {88, 101, 0}, 3},
        {71, 9, {120, 0, 0}, "user", 64, {86, 0, 0}, 3},
        {71, 9, {120, 0, 0}, "gm2", 4, {120, 0, 25}, 3},
        {68, 9, {86, 64, 0}, "presets", 36, {120, 0, 25}, 3},
        {68, 9, {86, 64, 0}, "presets", 41, {86, 0, 0}, 3},
        {72, 9, {111, 4, 0}, "sounds", 60, {111, 4, 127}, 3},
        {72, 9, {111, 4, 0}, "sounds", 61, {111, 5, 0}, 3},
        // A fantom XR GM2 kit sends controller 0 and the program only.
        {25, 9, {86, 64, 3}, "gm2", 4, {120, 0, 25}, 2},
        {25, 9, {86, 64, 3}, "card", 2, {86, 32, 2}, 3},
        {61, 2, {86, 0, 0}, "sounds", 18, {120, 0, 25}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.group << " " << c.row);
        Rig rig(c.code, c.strip, c.v, true);
        rig.open(c.strip, false);
        ASSERT_TRUE(rig.b->View.KitMode);
        rig.b->SwitchGroup(rig.set->groupIndex(c.group));
        rig.b->LB_DrumsClick(c.row);
        ASSERT_EQ(rig.out.Sent.size(), c.messages);
        // The first message has to be the one for controller 0, whichever of the two lengths is
        // sent. The mask in the next check drops the channel, as the cases use different strips.
        EXPECT_EQ(rig.out.Sent[0][1], 0);
        EXPECT_EQ(rig.out.Sent.back()[0] & 0xF0, 0xC0);
        // The kit has been sent by now, but the song keeps its old triple until OK.
        EXPECT_EQ(rig.events(c.strip), c.v);
        rig.b->Btn_OKClick();
        std::array<int, 3> w = rig.events(c.strip);
        EXPECT_EQ(w, c.written);
        // What was sent and what is written have to agree: the GM2 kit went out without an LSB, so
        // the strip's LSB event is switched off. The triple reads 0 for it either way, so the
        // length is tested as well.
        if (c.code == 25 && c.written[0] == 120) EXPECT_EQ(rig.strip(c.strip).CtrlArray[32].CtrlEvent->DLength, 0);
    }
}

TEST(RolandBrowser, OpenerChoosesViewBankAndRow)
{
    // kits is the view expected, group the bank radio. For row, -1 expects no selection and -2
    // leaves the row unchecked.
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        bool drumPart, autoOn;
        bool kits;
        const char* group;
        int row;  // kit row, or sound row in its category (-1 none)
        std::array<int, 3> after;
    };
    // Rows follow from the banks before them. The Integra-7 user kits begin with 64 SuperNATURAL
    // ones, so 86/0/31 is row 64 + 31 = 95. In its PCM group 14 kits precede MSB 96, so 96/0/18 is
    // row 32. Sounds count alike: 87/1/5 is row 128 + 5 = 133, and the fantom XR card starts at
    // LSB 32, so 87/33/10 is row 138.
    const Case cases[] = {
        {71, 9, {88, 101, 3}, false, false, true, "supernatural", 29, {88, 101, 3}},
        {71, 9, {92, 2, 0}, false, false, true, "srx", 79, {92, 2, 0}},
        {71, 9, {92, 0, 79}, false, false, true, "srx", -1, {92, 0, 79}},
        {71, 9, {96, 0, 18}, false, false, true, "pcm", 32, {96, 0, 18}},
        {71, 9, {86, 0, 31}, false, false, true, "user", 95, {86, 0, 31}},
        {71, 9, {120, 5, 25}, false, true, true, "gm2", 4, {120, 5, 25}},
        {71, 3, {87, 1, 5}, false, false, false, "user", 133, {87, 1, 5}},
        {71, 3, {95, 4, 0}, false, false, false, "supernatural", -2, {95, 4, 0}},
        {68, 9, {86, 0, 0}, false, false, true, "presets", 41, {86, 0, 0}},
        {68, 9, {0, 0, 25}, false, false, true, "presets", 36, {0, 0, 25}},
        {72, 9, {111, 93, 33}, false, false, true, "sounds", 94, {111, 93, 33}},
        {72, 2, {0, 0, 0}, true, false, true, "sounds", -1, {0, 0, 0}},
        {25, 9, {0, 0, 8}, false, false, true, "gm2", 1, {0, 0, 8}},
        {25, 9, {86, 64, 5}, false, false, true, "presets", 5, {86, 64, 5}},
        {25, 9, {86, 0, 5}, false, false, true, "user", 5, {86, 0, 5}},
        {25, 3, {87, 33, 10}, true, false, false, "card", 138, {87, 33, 10}},
        // fantom XR GM2: category program div 8, the variation of the LSB; a
        // variation the program lacks becomes the capital tone with the converter.
        {25, 3, {0, 0, 25}, false, false, false, "gm2", 3, {0, 0, 25}},
        {25, 3, {0, 9, 25}, false, true, false, "gm2", 3, {0, 0, 25}},
        {25, 3, {0, 9, 25}, false, false, false, "gm2", -1, {0, 9, 25}},
        {61, 2, {86, 3, 2}, false, false, true, "sounds", 2, {86, 3, 2}},
        {61, 2, {120, 0, 16}, true, false, true, "sounds", 16, {120, 0, 16}},
        // No kit of that program: with the converter the window selects row
        // 0 and the strip gets that kit; without it nothing is selected and
        // the strip stays as it is.
        {61, 2, {120, 0, 1}, true, true, true, "sounds", 0, {86, 0, 0}},
        {61, 2, {86, 0, 20}, true, true, true, "sounds", 0, {86, 0, 0}},
        {61, 2, {120, 0, 1}, true, false, true, "sounds", -1, {120, 0, 1}},
        {61, 2, {86, 0, 20}, true, false, true, "sounds", -1, {86, 0, 20}},
        {61, 9, {0, 0, 0}, false, false, false, "sounds", -2, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.strip << " " << c.v[0] << "/" << c.v[1] << "/" << c.v[2]);
        Rig rig(c.code, c.strip, c.v, c.drumPart);
        // autoOn goes to the opening itself. Unlike a name query, which hands back a repair, the
        // opening writes its fallback straight to the strip, as the after column shows.
        EXPECT_TRUE(rig.open(c.strip, c.autoOn).isEmpty());
        EXPECT_EQ(rig.b->View.KitMode, c.kits);
        EXPECT_EQ(rig.b->View.Current, rig.set->groupIndex(c.group));
        const CategoryView& v = rig.b->current();
        // The view keeps a kit row and a sound row side by side, so the one that belongs to the
        // open view has to be picked.
        if (c.row != -2) EXPECT_EQ(c.kits ? v.KitRow : v.SoundRow, c.row);
        EXPECT_EQ(rig.events(c.strip), c.after);
    }
    {   // The SD-50 kit fallback writes data bytes only: a switched-off LSB event stays off.
        // The name query's repair for an SD-50 drum part switches the same event on, so the two
        // ways must not be merged: here the values become 86/0/0 while the length stays 0.
        Rig rig(61, 2, {120, 0, 1}, true);
        rig.strip(2).CtrlArray[32].CtrlEvent->DLength = 0;
        EXPECT_TRUE(rig.open(2, true).isEmpty());
        EXPECT_EQ(rig.b->current().KitRow, 0);
        EXPECT_EQ(rig.events(2), (std::array<int, 3>{86, 0, 0}));
        EXPECT_EQ(rig.strip(2).CtrlArray[32].CtrlEvent->DLength, 0);
    }
}

TEST(RolandBrowser, WhichStripsOpenTheKitView)
{
    // LSB and program are 0 in all cases, so just the strip, the MSB and the drum part flag can
    // make the difference.
    struct Case {
        int code, strip, msb;
        bool drumPart, kits;
    };
    // The models differ in what counts. On the Juno-Stage and the fantom XR the drum part flag
    // alone opens no kits. On the SD-50 strip 9 alone does not either, while the flag or a kit MSB
    // does. MSB 120 is a kit bank for the Integra-7, the Juno-Stage and the SD-50, but on strip 2
    // of the BK-9 it is a sound bank.
    const Case cases[] = {
        {71, 9, 87, false, true},  {71, 2, 87, true, true},   {71, 2, 86, false, true},  {71, 2, 88, false, true},
        {71, 2, 92, false, true},  {71, 2, 96, false, true},  {71, 2, 120, false, true}, {71, 2, 87, false, false},
        {68, 9, 87, false, true},  {68, 2, 86, false, true},  {68, 2, 92, false, true},  {68, 2, 120, false, true},
        {68, 2, 87, true, false},  {72, 9, 0, false, true},   {72, 2, 0, true, true},    {72, 2, 111, false, true},
        {72, 2, 120, false, false}, {25, 9, 87, false, true}, {25, 2, 86, true, false},  {61, 2, 0, true, true},
        {61, 2, 86, false, true},  {61, 2, 120, false, true}, {61, 9, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " strip " << c.strip << " MSB " << c.msb);
        Rig rig(c.code, c.strip, {c.msb, 0, 0}, c.drumPart);
        EXPECT_EQ(rig.set->isDrumStrip(rig.doc.song(), c.strip), c.kits);
    }
}

// An SRX sound (bank select MSB 93) on the SonicCell or the Juno-Stage,
// after a sound or a kit was opened: the browser takes the strip (channel,
// index, opening sound and name, caption, the sound view's heading) before
// it refuses the sound; the window goes away for the message, and the bank
// radio, the lists, their selections and the solo box stay as the last
// opening left them. The song is not touched.
TEST(RolandBrowser, SrxRefusalTakesTheStripAndKeepsTheLists)
{
    struct Case {
        int code;
        bool german;
        int before;  // the strip opened first: 2 a preset sound, 9 a kit
        const char* caption;
        const char* heading;
        const char* message;
    };
    // The umlauts are written as escapes and read back with fromUtf8, so the compiler's execution
    // character set has to be UTF-8. The carriage return is the line break within the message.
    const char* de = "Sound nicht unterst\u00FCtzt!\rBitte von Hand im Event Editor \u00E4ndern.";
    const Case cases[] = {
        {45, false, 2, "Roland ConicCell sound set - midi-channel 5", "Categories", "Edit not allowed!"},
        {45, true, 9, "Roland SonicCell Soundset - Midikanal 5", "Kategorien", de},
        {68, false, 9, "Roland Juno-Stage sound set - midi-channel 5", "Categories", "Edit not allowed!"},
        {68, true, 2, "Roland Juno-Stage Soundset - Midikanal 5", "Kategorien", de},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.german ? " de" : " en") << " after strip " << c.before);
        Rig rig(c.code, 2, {87, 64, 0});
        // Both strips are added before the first opening, so one song serves both orders: sound
        // view first or kit view first.
        soundtest::addChannel(rig.doc.song(), 4, 93, 4, 7);
        soundtest::addChannel(rig.doc.song(), 9, 86, 64, 9);
        // Solo is set just on the strip that will be refused. If the refusal came after the solo
        // step, the tick would change and the comparison at the end would notice.
        rig.strip(4).Solo = true;
        OpenRequest r;
        r.Strip = c.before;
        r.German = c.german;
        ASSERT_TRUE(rig.b->Prepare(r).Message.isEmpty());
        ASSERT_EQ(rig.b->View.KitMode, c.before == 9);
        // A copy on purpose: the next opening works on the same View object, and a reference would
        // compare it with itself.
        const GroupedView before = rig.b->View;
        const bool solo = rig.b->SoloTick;

        // The request is used again, so the language stays that of the first opening; strip, name
        // and revoicer are changed for the second.
        r.Strip = 4;
        r.SoundName = QStringLiteral("SRX 01");
        r.RevoicerVisible = true;
        const OpenResult o = rig.b->Prepare(r);
        EXPECT_EQ(o.Message, QString::fromUtf8(c.message));
        EXPECT_TRUE(o.HidesWindow);
        const GroupedBrowser& b = *rig.b;
        EXPECT_EQ(b.Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(b.MidiIndex, 4);
        EXPECT_EQ(b.MidiChannel, 4);
        EXPECT_EQ((std::array<int, 3>{b.BackupCC00, b.BackupCC32, b.BackupPatch}), (std::array<int, 3>{93, 4, 7}));
        // The refused triple is taken both as the current choice and as the backup, so nothing of
        // the strip opened before is left in the browser.
        EXPECT_EQ((std::array<int, 3>{b.CC00, b.CC32, b.Patch}), (std::array<int, 3>{93, 4, 7}));
        EXPECT_EQ(b.BackupName, "SRX 01");
        // The sound view's first steps are done: the kits go, the heading is
        // the categories', the revoicer button is offered but off.
        EXPECT_FALSE(b.View.KitMode);
        EXPECT_EQ(b.View.categoriesLabel(), QString::fromUtf8(c.heading));
        EXPECT_TRUE(b.SaveToRevoicerVisible);
        EXPECT_FALSE(b.SaveToRevoicerEnabled);
        // Nothing after the bank test: radio, lists, selections, solo.
        EXPECT_EQ(b.View.Current, before.Current);
        // All groups are compared, not just the current one, since a partly done opening could
        // have filled a list that is out of sight.
        for (size_t g = 0; g < before.Groups.size(); ++g) {
            SCOPED_TRACE(g);
            const CategoryView& now = b.View.Groups[g].View;
            const CategoryView& was = before.Groups[g].View;
            EXPECT_EQ(now.CategoryRow, was.CategoryRow);
            EXPECT_EQ(now.Sounds, was.Sounds);
            EXPECT_EQ(now.SoundRow, was.SoundRow);
            EXPECT_EQ(now.KitRow, was.KitRow);
        }
        EXPECT_EQ(b.SoloTick, solo);
        // The refusal must not write to the song, so the strip still holds the SRX sound it came
        // with.
        EXPECT_EQ(rig.values(4), (std::array<int, 3>{93, 4, 7}));
        EXPECT_EQ(rig.events(4), (std::array<int, 3>{93, 4, 7}));
        // A refresh hides the window again and says nothing.
        r.UserRequest = false;
        // Same strip and same bank, but not asked for by the user: the refusal is repeated, just
        // without its text, so that a refresh does not bring the message up again.
        const OpenResult refresh = rig.b->Prepare(r);
        EXPECT_TRUE(refresh.Message.isEmpty());
        EXPECT_TRUE(refresh.HidesWindow);
    }
    // On the drum strip an SRX bank is a kit bank and opens.
    Rig rig(68, 9, {93, 0, 0});
    // The same MSB 93 that is refused on strip 4 passes here, so the test for SRX has to look at
    // the kind of strip before the bank.
    EXPECT_TRUE(rig.open(9, false).isEmpty());
    EXPECT_TRUE(rig.b->View.KitMode);
}

TEST(RolandBrowser, FantomCaptionsAndNoSoundChosenAtOpening)
{
    // One browser is opened three times, which shows that the caption is built anew with each
    // language and view. The channel in it is the strip plus one: strip 9 reads 10.
    Rig rig(25, 9, {86, 64, 0});
    rig.open(9, false, true);
    EXPECT_EQ(rig.b->Caption, "Rolang fantom XR Soundset - Midikanal 10");
    rig.open(9, false, false);
    EXPECT_EQ(rig.b->Caption, "Roland fantom XR sound set - midi-channel 10");
    soundtest::addChannel(rig.doc.song(), 3, 87, 64, 0);
    // The sound view has a German caption of its own, which begins with a space. The comparison is
    // exact, so a trimmed text would fail.
    rig.open(3, false, true);
    EXPECT_EQ(rig.b->Caption, " Roland fantom XR Soundset - Midikanal 4");
}

// The texts an opening shows: the captions as the models' windows spell
// them, and the Integra-7's user kit rows.
TEST(RolandBrowser, OpenerCaptionsAndUserKitNames)
{
    struct Case {
        int code, strip;
        std::array<int, 3> v;
        bool german;
        const char* caption;
        const char* kit;  // the selected kit row's text, or nullptr
    };
    // The kit rows count from one: 88/0/63 is "Drumkit 64" and 86/0/31 is "Drumkit 32". They say
    // "Drumkit" where the note lines of the drum editors say "Kit", so the two texts cannot stand
    // in for each other.
    const Case cases[] = {
        {25, 9, {86, 64, 0}, true, "Rolang fantom XR Soundset - Midikanal 10", nullptr},
        {25, 9, {86, 64, 0}, false, "Roland fantom XR sound set - midi-channel 10", nullptr},
        {45, 3, {87, 64, 0}, false, "Roland ConicCell sound set - midi-channel 4", nullptr},
        {45, 3, {87, 64, 0}, true, "Roland SonicCell Soundset - Midikanal 4", nullptr},
        {68, 3, {87, 64, 0}, false, "Roland Juno-Stage sound set - midi-channel 4", nullptr},
        {71, 9, {88, 0, 0}, false, "Roland Integra-7 sound set - midi-channel 10", "User SuperNATURAL Drumkit 1"},
        {71, 9, {88, 0, 63}, true, "Roland Integra-7 Soundset - Midikanal 10", "User SuperNATURAL Drumkit 64"},
        {71, 9, {86, 0, 0}, false, "Roland Integra-7 sound set - midi-channel 10", "User PCM Drumkit 1"},
        {71, 9, {86, 0, 31}, false, "Roland Integra-7 sound set - midi-channel 10", "User PCM Drumkit 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.v[0] << "/" << c.v[1] << "/" << c.v[2] << " " << c.german);
        Rig rig(c.code, c.strip, c.v);
        EXPECT_TRUE(rig.open(c.strip, false, c.german).isEmpty());
        EXPECT_EQ(rig.b->Caption, QString::fromUtf8(c.caption));
        // Rows without a kit text check the caption alone; some of them open the sound view, where
        // no kit is selected.
        if (!c.kit) continue;
        const CategoryView& v = rig.b->current();
        // Stops the test before a row of -1 or one past the end is used as an index into the
        // names.
        ASSERT_TRUE(v.KitRow >= 0 && v.KitRow < v.Kits.size());
        EXPECT_EQ(v.Kits[v.KitRow], QString::fromUtf8(c.kit));
    }
}

// A sound bank that none of the window's groups holds (MSB 0 on these
// models) leaves the bank radio, the lists and their selections as the last
// opening left them; only the caption, the headings and the Solo box follow
// the new strip.
TEST(RolandBrowser, SoundBankOfNoGroupKeepsTheLastOpening)
{
    struct Case {
        int code;
        std::array<int, 3> first;  // a user tone on strip 3
    };
    // The three models whose window has a "user" group and no group for MSB 0. The first tone is
    // from the second user bank (LSB 1), so the kept selection is not simply the top of the list.
    const Case cases[] = {{45, {87, 1, 0}}, {68, {87, 1, 0}}, {71, {87, 1, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rig rig(c.code, 2, c.first);
        soundtest::addChannel(rig.doc.song(), 5, 0, 0, 0);
        // Strip 2 is left without solo, so a ticked box after the second opening can come from
        // strip 5 alone.
        rig.strip(5).Solo = true;
        ASSERT_TRUE(rig.open(2, false).isEmpty());
        const int user = rig.set->groupIndex("user");
        ASSERT_EQ(rig.b->View.Current, user);
        // Copied, because the next opening works on the same view and the old state would be gone.
        const CategoryView before = rig.b->current();
        // The first opening must really have selected a sound; with no selection before and none
        // after, the comparison below would prove nothing.
        ASSERT_GE(before.SoundRow, 0);

        // Opened with the converter on, and the strip still keeps 0/0/0 at the end. A name query
        // with the converter would move such a strip to a GM2 bank, as the name test shows for the
        // Juno-Stage; the opening does not.
        EXPECT_TRUE(rig.open(5, true).isEmpty());
        EXPECT_FALSE(rig.b->View.KitMode);
        EXPECT_TRUE(rig.b->Caption.endsWith(" - midi-channel 6"));
        EXPECT_EQ(rig.b->View.Heading, "Categories");
        EXPECT_TRUE(rig.b->SoloTick);
        EXPECT_EQ(rig.b->View.Current, user);
        const CategoryView& after = rig.b->current();
        EXPECT_EQ(after.CategoryRow, before.CategoryRow);
        EXPECT_EQ(after.Sounds, before.Sounds);
        EXPECT_EQ(after.SoundRow, before.SoundRow);
        EXPECT_EQ(rig.events(5), (std::array<int, 3>{0, 0, 0}));
    }
}

}  // namespace rolandtest
