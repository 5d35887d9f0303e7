// smftool on the Roland sets (Integra-7, Juno-Stage, BK-9, fantom XR,
// SD-50): their pages, choices on corpus songs that touch only the chosen
// strip's bank selects and program change, the saved bank lists, and every
// strip with a program named.
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"

#include "app/SongIO.h"
#include "sounds/GroupedSet.h"
#include "sounds/RolandGrouped.h"
#include "support/SmftoolRun.h"

#include <QTemporaryDir>

int smftoolSounds(const QStringList& args);

namespace {

const int kRolandCodes[] = {71, 68, 72, 25, 61};

}  // namespace

TEST(SmftoolRoland, PagesShowEveryBankWithItsSizes)
{
    const soundtest::ScratchDirs files;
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
    for (size_t i = 0; i < std::size(kRolandCodes); ++i)
        EXPECT_EQ(soundtest::pagesGroupHeads(kRolandCodes[i]), QString::fromUtf8(expected[i])) << kRolandCodes[i];
}

TEST(SmftoolRoland, ChoicesChangeOnlyThatStripAtOk)
{
    const soundtest::ScratchDirs files;
    QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    songs = songs.mid(0, 3);
    QTemporaryDir dir;
    const QString base = dir.path() + "/base.mid", out = dir.path() + "/out.mid";
    struct Pick {
        int code;
        bool drums;
        QStringList args;
        std::array<int, 3> bank;  // what the strip holds afterwards (-1: not looked at)
    };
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
            vlx::HeadlessSong plain(p.code);
            ASSERT_TRUE(plain.open(in));
            ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
            const vlx::Song song = soundtest::readSongFile(base);
            int strip = -1;
            for (int s = 0; s < 16 && strip < 0; ++s) {
                const auto& d = plain.song.MidiData[size_t(s)];
                if (d.Active && d.Patch >= 0 && (p.drums ? s == 9 : s != 9)) strip = s;
            }
            if (strip < 0) continue;
            const QStringList common{"choose", base, out, "--model", c, "--strip", QString::number(strip + 1),
                                     "--auto-prog", "off"};
            ASSERT_EQ(smftoolSounds(common + p.args), 0);
            const vlx::Song after = soundtest::readSongFile(out);
            EXPECT_EQ(soundtest::eventsBesideSound(after, strip), soundtest::eventsBesideSound(song, strip));
            // Read back without the converter; a bank select the song lacks stays missing.
            vlx::SettingsValues plainSettings;
            plainSettings.AutoProgChange = false;
            vlx::HeadlessSong check(p.code, plainSettings);
            ASSERT_TRUE(check.open(out));
            const auto& d = check.song.MidiData[size_t(strip)];
            const auto& had = plain.song.MidiData[size_t(strip)];
            const std::array<int, 3> got{int(d.CtrlArray[0].CtrlValue), int(d.CtrlArray[32].CtrlValue), int(d.Patch)};
            const std::array<bool, 3> present{had.CtrlArray[0].CtrlEvent != nullptr,
                                              had.CtrlArray[32].CtrlEvent != nullptr, true};
            for (int k = 0; k < 3; ++k)
                if (p.bank[size_t(k)] >= 0 && present[size_t(k)]) EXPECT_EQ(got[size_t(k)], p.bank[size_t(k)]) << k;
            // Cancel gives the song back byte for byte.
            ASSERT_EQ(smftoolSounds(common + p.args + QStringList{"--cancel"}), 0);
            EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(base));
            ++chosen;
        }
    }
    EXPECT_GT(chosen, 20);
    const QString in = songs.value(0);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "25", "--strip", "1", "--group", "gm2", "--program", "25",
                             "--variation", "9"}),
              2);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "68", "--strip", "1", "--group", "srx", "--category", "0",
                             "--row", "0"}),
              2);
}

TEST(SmftoolRoland, SaveListWritesTheBankAsItIsRead)
{
    const soundtest::ScratchDirs files;
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "save-list", "72"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray bytes = testutil::readFileBytes(files.path("_Roland_BK-9_Sounds.txt"));
    // Every line with its category, programs counted from 1, CR LF, Windows-1252 (0x96 the en dash).
    EXPECT_TRUE(bytes.startsWith("SuperNATURAL\tGrand Piano 1\t90\t67\t1\r\nSuperNATURAL\tGrand Piano 2\t90\t67\t2\r\n"));
    EXPECT_TRUE(bytes.contains("Piano \x96 E.Piano\tNaturalPiano\t0\t4\t1\r\n"));
    EXPECT_TRUE(bytes.endsWith("Percuss \x96 Sfx\tHarm.Bar\t110\t0\t1\r\n"));
    // Read back, the bank is the same.
    QStringList m;
    auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(72), soundtest::sourceData(), files.dir.path() + "/",
                                       false, {}, m);
    EXPECT_TRUE(m.isEmpty());
    EXPECT_EQ(set->Groups[0].Sounds.Entries.size(), 1719u);
    EXPECT_EQ(set->ProgramChangeName(0, 4, 0, {}), "NaturalPiano");
    // The file exists now: without --overwrite the answer is No.
    EXPECT_EQ(testutil::runSmftool({"sounds", "save-list", "72"}).code, 1);
    const testutil::ToolRun juno = testutil::runSmftool({"sounds", "save-list", "68", "--group", "user"});
    ASSERT_EQ(juno.code, 0) << juno.err.toStdString();
    EXPECT_TRUE(testutil::readFileBytes(files.path("_Roland_Juno-Stage_User.txt")).endsWith("Init\tInit Patch\t87\t1\t127\r\n"));
    EXPECT_EQ(testutil::runSmftool({"sounds", "save-list", "68", "--group", "drums"}).code, 2);
}

TEST(SmftoolRoland, SortOptionTellsItsRestart)
{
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
    sorted.SortedSets.insert(68);
    auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(68), soundtest::sourceData(), dir.path() + "/", false,
                                       sorted, m);
    EXPECT_EQ(set->Groups[0].Sounds.Categories.size(), 37);
    EXPECT_EQ(set->Groups[1].Sounds.Categories.size(), 34);
}

TEST(SmftoolRoland, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    soundtest::expectEveryStripNamed(kRolandCodes, soundtest::corpusSongs());
}
