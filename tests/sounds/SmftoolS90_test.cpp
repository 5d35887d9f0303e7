// smftool on the Yamaha S90, S90 ES and the Roland SonicCell: their pages,
// choices by group that touch only the chosen strip at OK, and every strip
// of the corpus songs named.
#include "CorpusChoice.h"
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"

#include "app/SongIO.h"
#include "sounds/GroupedSet.h"
#include "support/SmftoolRun.h"

#include <QTemporaryDir>

// Checks the grouped sound sets with codes 33, 34 and 45 through the smftool commands: page sizes,
// choices made on corpus songs, strip names and a saved list read back. Choices go through the
// shared helper chooseOnCorpusSong, which reports the strip it used and the bank and program found
// afterwards. The last test builds the same set twice, once on the directory with the saved file
// and once on an empty one, and compares the two entry by entry.
int smftoolSounds(const QStringList& args);

namespace {

const int kS90Codes[] = {33, 34, 45};

}  // namespace

TEST(SmftoolS90, PagesShowEveryGroupWithItsSizes)
{
    const soundtest::ScratchDirs files;
    EXPECT_EQ(soundtest::pagesGroupHeads(33), "group presets: sounds 384, categories 41, kits 49|"
                                              "group user: sounds 128, categories 41, kits 8|"
                                              "group gm: sounds 128, categories 16, kits 0");
    EXPECT_EQ(soundtest::pagesGroupHeads(34), "group presets: sounds 512, categories 43, kits 65|"
                                              "group user: sounds 256, categories 43, kits 32|"
                                              "group gm: sounds 128, categories 16, kits 0");
    // Only the first group is pinned for code 45; the groups after it may change without failing
    // here.
    EXPECT_TRUE(soundtest::pagesGroupHeads(45).startsWith("group presets: sounds 896, categories 37, kits 73|"));
}

TEST(SmftoolS90, ChoicesByGroupChangeOnlyThatStrip)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    QTemporaryDir dir;
    const QString out = dir.path() + "/out.mid";
    struct Pick {
        int code;
        bool drums;
        QStringList args;
        std::array<int, 3> bank;
    };
    // Positions in a list turn into bank and program: gm has 128 sounds in 16 categories, eight
    // each, so category 1 row 2 is program 1 * 8 + 2 = 10. A kit's position need not be its
    // program: kit 5 on code 34 is program 4.
    const Pick picks[] = {
        {33, false, {"--group", "presets", "--category", "0", "--row", "0"}, {63, 0, 0}},
        {34, false, {"--group", "user", "--category", "0", "--row", "0"}, {63, 8, 0}},
        {33, false, {"--group", "gm", "--category", "1", "--row", "2"}, {0, 0, 10}},
        {33, true, {"--group", "presets", "--kit", "0"}, {127, 0, 0}},
        {34, true, {"--group", "presets", "--kit", "5"}, {63, 32, 4}},
        {33, true, {"--group", "user", "--kit", "7"}, {63, 40, 7}},
        {45, true, {"--group", "presets", "--kit", "31"}, {86, 64, 31}},
    };
    int chosen = 0;
    for (const QString& in : songs.mid(0, 2)) {
        for (const Pick& p : picks) {
            const QString c = QString::number(p.code);
            SCOPED_TRACE(in.toStdString() + " code " + c.toStdString() + " " + p.args.join(' ').toStdString());
            soundtest::CorpusChoice r;
            soundtest::chooseOnCorpusSong(p.code, in, p.drums, true, p.args, dir.path(), r);
            if (r.Strip < 0) continue;
            // The whole triple is compared, so every pick must state MSB, LSB and program; there
            // is no -1 to leave one out.
            EXPECT_EQ(r.Got, p.bank);
            ++chosen;
        }
    }
    // Two songs with seven picks make at most 14 choices. Pairings without a fitting strip are
    // skipped silently, so at least five must have run.
    EXPECT_GT(chosen, 4);
    // A bank the model lacks is refused.
    EXPECT_EQ(smftoolSounds({"choose", songs.first(), out, "--model", "33", "--strip", "1", "--group", "gm2",
                             "--category", "0", "--row", "0"}),
              2);
}

TEST(SmftoolS90, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    soundtest::expectEveryStripNamed(kS90Codes, soundtest::corpusSongs());
    const QStringList songs = soundtest::corpusSongs();
    for (int code : kS90Codes) {
        // Goes through the command as well, once per model on the first song, to look at the
        // printed names themselves.
        const testutil::ToolRun r = testutil::runSmftool({"dump", "--names", QString::number(code), songs.first()});
        EXPECT_EQ(r.code, 0) << code << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("???")) << code << r.out.toStdString();
    }
}

// The SonicCell's GM2 bank written by the save command is the list as
// shipped ("AC.BRASS<TAB>Brass 1<TAB>121<TAB>0<TAB>61" first), without the
// " (GM2)" its names carry on screen, so the file read back at the next
// start names every sound as the shipped list does.
TEST(SmftoolS90, SonicCellGm2ListReadsBackAsShipped)
{
    const soundtest::ScratchDirs files;
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "save-list", "45", "--group", "gm2"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray bytes = testutil::readFileBytes(files.path("_Roland_SonicCell_GM2.txt"));
    EXPECT_TRUE(bytes.startsWith("AC.BRASS\tBrass 1\t121\t0\t61\r\n"));
    EXPECT_FALSE(bytes.contains("(GM2)"));
    // One line for each of the 256 sounds, the last one ended too.
    EXPECT_EQ(bytes.count("\r\n"), 256);
    QStringList m;
    // Both sets share description and source data and differ only in the directory, so any
    // difference between them comes from the saved file.
    auto fromFile = vlx::GroupedSet::create(*vlx::groupedSetDesc(45), soundtest::sourceData(),
                                            files.dir.path() + "/", false, {}, m);
    QTemporaryDir none;
    auto shipped = vlx::GroupedSet::create(*vlx::groupedSetDesc(45), soundtest::sourceData(), none.path() + "/",
                                           false, {}, m);
    EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
    const int g = fromFile->groupIndex("gm2");
    ASSERT_GE(g, 0);
    // Without this check the test could compare the shipped list with itself and pass although the
    // file was never read.
    EXPECT_TRUE(fromFile->Groups[size_t(g)].FromUserFile);
    const auto& read = fromFile->Groups[size_t(g)].Sounds.Entries;
    const auto& built = shipped->Groups[size_t(g)].Sounds.Entries;
    // Must stop the test on a difference, as the loop below indexes both lists by the size of one.
    ASSERT_EQ(read.size(), built.size());
    // The suffix missing from the file is put back on reading.
    EXPECT_EQ(read.front().Name, "Brass 1 (GM2)");
    for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i].Name, built[i].Name) << i;
}
