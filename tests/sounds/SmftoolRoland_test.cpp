// smftool on the Roland sets (Integra-7, Juno-Stage, BK-9, fantom XR,
// SD-50): their pages, choices on corpus songs that touch only the chosen
// strip's bank selects and program change, the saved bank lists, and every
// strip with a program named.
#include "CorpusChoice.h"
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"

#include "app/SongIO.h"
#include "sounds/GroupedSet.h"
#include "sounds/RolandGrouped.h"
#include "support/SmftoolRun.h"

#include <QRegularExpression>
#include <QTemporaryDir>

// Runs the smftool sound commands on five grouped sound sets, partly in process through
// smftoolSounds and partly through testutil::runSmftool, and compares printed text, exit codes and
// written files with fixed values. The codes in kRolandCodes drive both the page test and the
// strip name test. Each test that runs a command holds a ScratchDirs object for its whole body,
// and saved lists are looked for below it. The save and sort tests also build a GroupedSet
// directly, to check entries and categories in memory. The last test writes its own small MIDI
// file so that each strip lands in a chosen bank.
int smftoolSounds(const QStringList& args);

namespace {

// The order matters: the page test pairs the i-th code with the i-th entry of its expected array,
// so a code added or moved here needs the same change there.
const int kRolandCodes[] = {71, 68, 72, 25, 61};

}  // namespace

TEST(SmftoolRoland, PagesShowEveryBankWithItsSizes)
{
    const soundtest::ScratchDirs files;
    // One entry per model, its group lines joined by "|". Adjacent literals fuse into one string,
    // so the commas and not the line ends separate the models: the first entry spans three lines
    // and holds five groups.
    const char* expected[] = {
        "group supernatural: sounds 1473, categories 30, kits 33|group pcm: sounds 1408, categories 33, kits 33|"
        "group srx: sounds 2637, categories 35, kits 174|group gm2: sounds 256, categories 30, kits 9|"
        "group user: sounds 1024, categories 3, kits 96",
        "group presets: sounds 1027, categories 55, kits 73|group gm2: sounds 256, categories 65, kits 0|"
        "group user: sounds 256, categories 45, kits 0",
        "group sounds: sounds 1719, categories 10, kits 95",
        "group presets: sounds 1024, categories 37, kits 40|group gm2: sounds 259, categories 16, kits 9|"
        "group user: sounds 256, categories 34, kits 32|group card: sounds 256, categories 1, kits 32",
        "group sounds: sounds 899, categories 29, kits 23",
    };
    // The bound comes from the codes, so expected must hold at least as many entries.
    for (size_t i = 0; i < std::size(kRolandCodes); ++i)
        EXPECT_EQ(soundtest::pagesGroupHeads(kRolandCodes[i]), QString::fromUtf8(expected[i])) << kRolandCodes[i];
}

TEST(SmftoolRoland, ChoicesChangeOnlyThatStripAtOk)
{
    const soundtest::ScratchDirs files;
    QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    // Three songs with the eleven picks below give at most 33 choices, the figure behind the
    // minimum checked after the loop.
    songs = songs.mid(0, 3);
    QTemporaryDir dir;
    const QString base = dir.path() + "/base.mid", out = dir.path() + "/out.mid";
    struct Pick {
        int code;
        bool drums;
        QStringList args;
        // In the order bank select MSB, LSB, program counted from 0: "--program 25 --variation 2"
        // in gm2 gives {121, 2, 25}.
        std::array<int, 3> bank;  // what the strip holds afterwards (-1: not looked at)
    };
    // Rows and kits are positions in a list, not program numbers. Card row 130 is 128 + 2, so it
    // moves on one LSB from 32 to 33 and ends at program 2; gm2 kit 4 on code 25 is program 25.
    const Pick picks[] = {
        {71, false, {"--group", "srx", "--category", "0", "--row", "0"}, {93, -1, -1}},
        {71, true, {"--group", "srx", "--kit", "130"}, {92, 11, 0}},
        {71, true, {"--group", "user", "--kit", "64"}, {86, 0, 0}},
        {68, false, {"--group", "user", "--category", "0", "--row", "3"}, {87, 0, 3}},
        {68, true, {"--group", "presets", "--kit", "41"}, {86, 0, 0}},
        {72, false, {"--group", "sounds", "--category", "1", "--row", "0"}, {0, 4, 0}},
        {72, true, {"--group", "sounds", "--kit", "61"}, {111, 5, 0}},
        {25, false, {"--group", "gm2", "--program", "25", "--variation", "2"}, {121, 2, 25}},
        {25, false, {"--group", "card", "--row", "130"}, {87, 33, 2}},
        {25, true, {"--group", "gm2", "--kit", "4"}, {120, 0, 25}},
        {61, true, {"--group", "sounds", "--kit", "18"}, {120, 0, 25}},
    };
    int chosen = 0;
    for (const QString& in : songs) {
        for (const Pick& p : picks) {
            const QString c = QString::number(p.code);
            SCOPED_TRACE(in.toStdString() + " code " + c.toStdString() + " " + p.args.join(' ').toStdString());
            soundtest::CorpusChoice r;
            soundtest::chooseOnCorpusSong(p.code, in, p.drums, false, p.args, dir.path(), r);
            // A song without a fitting strip is passed over silently, so only the count after the
            // loops shows that enough choices really ran.
            if (r.Strip < 0) continue;
            // A position is compared only if the pick gives a value for it and the result marks it
            // as present. With {93, -1, -1} just the MSB can be compared.
            for (int k = 0; k < 3; ++k)
                if (p.bank[size_t(k)] >= 0 && r.Present[size_t(k)]) EXPECT_EQ(r.Got[size_t(k)], p.bank[size_t(k)]) << k;
            ++chosen;
        }
    }
    // At least 21 of the 33 possible choices must have run; otherwise the skips above could leave
    // the test passing on next to nothing.
    EXPECT_GT(chosen, 20);
    const QString in = songs.value(0);
    // The same program is accepted with variation 2 in the picks above; variation 9 is refused
    // with exit code 2.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "25", "--strip", "1", "--group", "gm2", "--program", "25",
                             "--variation", "9"}),
              2);
    // "srx" is a group of code 71, while the pages of code 68 list only presets, gm2 and user, so
    // the group itself is refused.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "68", "--strip", "1", "--group", "srx", "--category", "0",
                             "--row", "0"}),
              2);
}

TEST(SmftoolRoland, SaveListWritesTheBankAsItIsRead)
{
    const soundtest::ScratchDirs files;
    // No --group is given here: the pages of code 72 show a single group. The call for code 68
    // further down has to pick one of three.
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "save-list", "72"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray bytes = testutil::readFileBytes(files.path("_Roland_BK-9_Sounds.txt"));
    // Every line with its category, programs counted from 1, CR LF, Windows-1252 (0x96 the en dash).
    EXPECT_TRUE(bytes.startsWith("SuperNATURAL\tGrand Piano 1\t90\t67\t1\r\nSuperNATURAL\tGrand Piano 2\t90\t67\t2\r\n"));
    // The blank after \x96 also ends the hex escape; a letter E directly behind it would be read
    // as a further hex digit.
    EXPECT_TRUE(bytes.contains("Piano \x96 E.Piano\tNaturalPiano\t0\t4\t1\r\n"));
    EXPECT_TRUE(bytes.endsWith("Percuss \x96 Sfx\tHarm.Bar\t110\t0\t1\r\n"));
    // Read back, the bank is the same.
    QStringList m;
    // The set is built on the scratch directory the command has just written to. The slash is
    // added by hand because path() returns the directory without one.
    auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(72), soundtest::sourceData(), files.dir.path() + "/",
                                       false, {}, m);
    EXPECT_TRUE(m.isEmpty());
    // The same count as in the page test, so no line was lost or doubled on the way through the
    // file.
    EXPECT_EQ(set->Groups[0].Sounds.Entries.size(), 1719u);
    // Programs count from 0 in memory: the line ending in 0, 4, 1 comes back as bank 0/4 program
    // 0.
    EXPECT_EQ(set->ProgramChangeName(0, 4, 0, {}), "NaturalPiano");
    // The file exists now: without --overwrite the answer is No.
    EXPECT_EQ(testutil::runSmftool({"sounds", "save-list", "72"}).code, 1);
    // This list keeps programs counted from 0, unlike the one of code 72. Its end, 87/1/127, fits
    // the last of 256 user sounds: 1 * 128 + 127 = 255.
    const testutil::ToolRun juno = testutil::runSmftool({"sounds", "save-list", "68", "--group", "user"});
    ASSERT_EQ(juno.code, 0) << juno.err.toStdString();
    EXPECT_TRUE(testutil::readFileBytes(files.path("_Roland_Juno-Stage_User.txt")).endsWith("Init\tInit Patch\t87\t1\t127\r\n"));
    // A group the model does not have gives 2, distinct from the 1 for a file that is already
    // there.
    EXPECT_EQ(testutil::runSmftool({"sounds", "save-list", "68", "--group", "drums"}).code, 2);
}

TEST(SmftoolRoland, SortOptionTellsItsRestart)
{
    // The first argument picks sorted or not sorted, the second German or English. The program
    // name brings its own leading blank, so the message must not add another.
    EXPECT_EQ(vlx::sortSoundsMessage(true, true, " Velmora XI", true),
              "Nach dem Neustart des Velmora XI werden die Patches sortiert angezeigt");
    EXPECT_EQ(vlx::sortSoundsMessage(false, true, " Velmora XI", true),
              "Nach dem Neustart des Velmora XI werden die Patches nicht mehr sortiert angezeigt");
    EXPECT_EQ(vlx::sortSoundsMessage(true, false, " Velmora XI", true), "After restarting the Velmora XI the patches will be sorted");
    EXPECT_EQ(vlx::sortSoundsMessage(false, false, " Velmora XI", true),
              "After restarting the Velmora XI the patches will not be sorted anymore");
    // With the option on, each category name occurs once.
    QTemporaryDir dir;
    QStringList m;
    vlx::GroupedOptions sorted;
    // The option is kept per set code, so only code 68 is sorted here.
    sorted.SortedSets.insert(68);
    // The directory is new and empty, so no saved list can influence the category counts.
    auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(68), soundtest::sourceData(), dir.path() + "/", false,
                                       sorted, m);
    // Unsorted, the page test counts 55 categories for the presets; merging repeated names leaves
    // 37.
    EXPECT_EQ(set->Groups[0].Sounds.Categories.size(), 37);
    EXPECT_EQ(set->Groups[1].Sounds.Categories.size(), 34);
}

TEST(SmftoolRoland, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    soundtest::expectEveryStripNamed(kRolandCodes, soundtest::corpusSongs());
}

// The fantom XR opening titles the sound view by the bank it shows, and
// smftool prints those headings as the window shows them: the GM2 tones
// under "Kategorien", "Grund-Sounds" and "Variationen" (English "Categories"
// without a colon, "Capital tones:" with one), the preset
// sounds under "Sounds", the user sounds without a heading over them, the
// card list as one list under "Sounds".
TEST(SmftoolRoland, FantomOpeningHeadingsPerBank)
{
    QByteArray track;
    // Takes int because computed values such as 0xB0 | ch are ints, which a braced list of a
    // narrower type would reject; each one is cut to a byte on appending.
    auto add = [&track](std::initializer_list<int> bytes) {
        for (int b : bytes) track.append(char(b));
    };
    // Strips 2 to 5: user 87/0, presets 87/64, GM2 121/0, card 87/32.
    const int banks[][3] = {{87, 0, 3}, {87, 64, 5}, {121, 0, 25}, {87, 32, 4}};
    for (int i = 0; i < 4; ++i) {
        // Channels count from 0 in the status byte and strips from 1: i = 0 gives channel 1,
        // status 0xB1, which is strip 2.
        const int ch = i + 1;
        // Both bank selects come before the program change, since a bank select takes effect only
        // with the program change that follows it. Each event starts with its delta time, here 0.
        add({0, 0xB0 | ch, 0, banks[i][0], 0, 0xB0 | ch, 32, banks[i][1], 0, 0xC0 | ch, banks[i][2]});
        add({0x10, 0x90 | ch, 60, 100, 0x60, 0x80 | ch, 60, 0});
    }
    add({0, 0xFF, 0x2F, 0});
    // The size is passed because the literal contains zero bytes that would end it early: 14 bytes
    // of header chunk (format 0, one track, 0x01E0 = 480 ticks per quarter) plus the four of
    // "MTrk".
    QByteArray file("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk", 18);
    // The track length is big-endian and counts the end-of-track event, so it is written once the
    // track is complete: 4 * 19 + 4 = 80 bytes, stored as 0, 0, 0, 80.
    for (int shift : {24, 16, 8, 0}) file.append(char((track.size() >> shift) & 0xFF));
    file += track;
    const soundtest::ScratchDirs files;
    const QString song = files.path("fantom.mid");
    soundtest::writeFile(song, file);
    struct Case {
        int strip;
        bool german;
        const char* group;
        const char* heading;     // over the categories
        const char* sounds;      // over the sounds; null: none shown
        const char* capitals;    // over the GM2 capital tones; null: none shown
        const char* variations;  // over the GM2 variations; null: none shown
    };
    const Case cases[] = {
        {2, true, "user", "Kategorien:", nullptr, nullptr, nullptr},
        {3, false, "presets", "Categories:", "Sounds", nullptr, nullptr},
        {4, true, "gm2", "Kategorien", nullptr, "Grund-Sounds", "Variationen"},
        {4, false, "gm2", "Categories", nullptr, "Capital tones:", "Variations"},
        {5, false, "card", "Sounds", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strip) + (c.german ? " de" : " en"));
        QStringList args{"sounds", "open", song, "--model", "25", "--strip", QString::number(c.strip), "--auto-prog", "off"};
        if (c.german) args << "--german";
        const testutil::ToolRun r = testutil::runSmftool(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QStringList lines = r.out.split('\n');
        EXPECT_TRUE(lines.contains(QStringLiteral("group ") + c.group)) << r.out.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("heading ") + c.heading)) << r.out.toStdString();
        // Filtering by line start collects every heading of that kind, so the comparisons below
        // also fail on a doubled heading, or on any heading where the case has null.
        const QStringList sounds = lines.filter(QRegularExpression("^sounds heading "));
        const QStringList capitals = lines.filter(QRegularExpression("^capital tones heading "));
        const QStringList variations = lines.filter(QRegularExpression("^variations heading "));
        EXPECT_EQ(sounds, c.sounds ? QStringList{QStringLiteral("sounds heading ") + c.sounds} : QStringList{});
        EXPECT_EQ(capitals, c.capitals ? QStringList{QStringLiteral("capital tones heading ") + c.capitals}
                                       : QStringList{});
        EXPECT_EQ(variations, c.variations ? QStringList{QStringLiteral("variations heading ") + c.variations}
                                           : QStringList{});
    }
    // Opening must only read: after all five runs the song still has the bytes written above.
    EXPECT_EQ(testutil::readFileBytes(song), file);
}
