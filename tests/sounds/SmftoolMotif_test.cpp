// smftool on the Motif-Rack ES, Motif XF and Motif-Rack XS: their pages,
// choices by group that touch only the chosen strip, the voices' insertion
// settings, what the opener shows, and every strip of the corpus songs named.
#include "CorpusChoice.h"
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"

#include "../../tools/smftool/cmd_motif.cpp"

#include "support/SmftoolRun.h"

#include <QTemporaryDir>

namespace {

// Runs smftool on three related sets and compares its printed pages, insertion settings and opener
// views with fixed text, then makes choices on corpus songs through the shared chooseOnCorpusSong
// helper. The expected banks follow from the pages: a kit's row is its place in the group's list,
// which need not equal its program number. Codes 69 and 51 share their group sizes, while 26 is
// smaller and has no insertion settings to print. Exit code 2 stands for arguments that the set or
// the command cannot accept.
const int kMotifCodes[] = {26, 69, 51};

}  // namespace

TEST(SmftoolMotif, PagesShowEveryGroupWithItsSizes)
{
    const soundtest::ScratchDirs files;
    EXPECT_EQ(soundtest::pagesGroupHeads(26), "group presets: sounds 768, categories 41, kits 65|"
                                              "group user: sounds 384, categories 37, kits 32|"
                                              "group gm: sounds 128, categories 16, kits 0");
    // Both sets must give the same heads; the code is streamed out so that a failure tells which
    // one differs.
    for (int code : {69, 51})
        EXPECT_EQ(soundtest::pagesGroupHeads(code), "group presets: sounds 1024, categories 69, kits 65|"
                                                    "group user: sounds 512, categories 64, kits 32|"
                                                    "group gm: sounds 128, categories 16, kits 0")
            << code;
    // With --inserts, a line for slots A and B follows the voice it belongs to, so the checks
    // below match the voice line and the start of its insert line as one piece.
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "pages", "69", "--inserts"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("gm 129\n"));
    EXPECT_TRUE(r.out.contains("  127/0 program 0 Stereo GM\n    inserts A 53/0 -,-,-,-,-,-,-,-,-,-,-,-,-,-,-,- "
                               "connection 2 B 53/0 -,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-\n"));
    EXPECT_TRUE(r.out.contains("  63/0 program 0 Full Concert Grand [Piano_APno]\n    inserts A 47/0 "));
    EXPECT_TRUE(r.out.contains("\nkits 64\n"));
}

TEST(SmftoolMotif, Inserts)
{
    const soundtest::ScratchDirs files;
    struct Case {
        QStringList args;
        int code;
        const char* out;
    };
    // A voice is addressed as MSB/LSB/program, and --kit looks the address up among the kits, so
    // 63/40/3 is user kit 3. The printed connection goes with its sign: 0 is ||, 1 is -> and 2 is
    // <-. The last three cases are refused: a set without these settings, an address lacking its
    // program, and program 128, one past the top of 0 to 127.
    const Case cases[] = {
        {{"--model", "69", "63/0/0"}, 0,
         "A type 47 preset 0 values -,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-\n"
         "B type 50 preset 0 values -,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-\nconnection 1 ->\n"},
        {{"--model", "51", "127/0/0", "--kit"}, 0,
         "A type 53 preset 0 values -,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-\n"
         "B type 53 preset 0 values -,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-\nconnection 2 <-\n"},
        {{"--model", "69", "63/40/3", "--kit"}, 0,
         "A type 53 preset 0 values -,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-\n"
         "B type 53 preset 0 values -,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-\nconnection 0 ||\n"},
        {{"--model", "26", "63/0/0"}, 2, ""},
        {{"--model", "69", "63/0"}, 2, ""},
        {{"--model", "69", "63/0/128"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const testutil::ToolRun r = testutil::runSmftool(QStringList{"sounds", "inserts"} + c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // The output is compared only for accepted calls; the refused cases check nothing but the
        // exit code.
        if (c.code == 0) EXPECT_EQ(r.out, c.out);
    }
}

TEST(SmftoolMotif, ChoicesByGroupChangeOnlyThatStrip)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    // An ASSERT, because an empty corpus would let the loops below run zero times.
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    QTemporaryDir dir;
    struct Pick {
        int code;
        bool drums;
        QStringList args;
        std::array<int, 3> bank;
    };
    // The preset kits start with the GM kit at 127/0/0, which shifts the others by one: row 5 is
    // 63/32/4. The user kits have no such first entry, so row 7 is program 7. Sounds follow their
    // category and not their program, so the first piano of code 69 is program 69. In the gm group
    // each category holds eight sounds: category 1, row 2 is 8 + 2 = 10.
    const Pick picks[] = {
        {69, false, {"--group", "presets", "--category", "0", "--row", "0"}, {63, 0, 69}},
        {26, false, {"--group", "presets", "--category", "0", "--row", "0"}, {63, 0, 0}},
        {51, false, {"--group", "user", "--category", "0", "--row", "0"}, {63, 8, 0}},
        {69, false, {"--group", "gm", "--category", "1", "--row", "2"}, {0, 0, 10}},
        {26, true, {"--group", "presets", "--kit", "0"}, {127, 0, 0}},
        {69, true, {"--group", "presets", "--kit", "5"}, {63, 32, 4}},
        {51, true, {"--group", "user", "--kit", "7"}, {63, 40, 7}},
    };
    int chosen = 0;
    for (const QString& in : songs.mid(0, 2)) {
        for (const Pick& p : picks) {
            SCOPED_TRACE(in.toStdString() + " code " + std::to_string(p.code) + " " + p.args.join(' ').toStdString());
            // Declared anew for every pick, so that a strip or bank from the previous choice
            // cannot be taken for this one's result.
            soundtest::CorpusChoice r;
            soundtest::chooseOnCorpusSong(p.code, in, p.drums, true, p.args, dir.path(), r);
            // A negative strip means that no choice was made on this song, so there is no bank to
            // compare.
            if (r.Strip < 0) continue;
            EXPECT_EQ(r.Got, p.bank);
            ++chosen;
        }
    }
    // Seven picks on two songs give 14 at most. The four sound picks alone would give 8 and the
    // three kit picks 6, so either kind is enough to pass the bound.
    EXPECT_GT(chosen, 4);
}

TEST(SmftoolMotif, OpenShowsTheStripsView)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    const testutil::ToolRun kits = testutil::runSmftool({"sounds", "open", songs.first(), "--model", "69", "--strip", "10"});
    ASSERT_EQ(kits.code, 0) << kits.err.toStdString();
    // The kit view offers no GM radio, in line with the gm group's 0 kits. The sound view checked
    // further down lists all three.
    EXPECT_TRUE(kits.out.startsWith("caption: Yamaha Motif XF sound set - midi channel 10\nview: kits\n"
                                    "radios: Presets,User\ngroup: presets\nheading: Drumsets\n"))
        << kits.out.toStdString();
    const testutil::ToolRun es = testutil::runSmftool({"sounds", "open", songs.first(), "--model", "26", "--strip", "10"});
    ASSERT_EQ(es.code, 0);
    // The ES names no kit for a bank of no kit list; its caption carries the strip's channel.
    EXPECT_TRUE(es.out.startsWith("caption: Yamaha Motif ES sound set - midi-channel 10\n")) << es.out.toStdString();
    const testutil::ToolRun de = testutil::runSmftool({"sounds", "open", songs.first(), "--model", "51", "--strip", "2",
                                                       "--german"});
    // The German run covers the translated caption and headings; the radio names stay the same in
    // both languages.
    ASSERT_EQ(de.code, 0);
    EXPECT_TRUE(de.out.contains("radios: Presets,User,GM\n")) << de.out.toStdString();
    EXPECT_TRUE(de.out.contains("heading: Kategorien\nsounds heading: Presets\n"));
    EXPECT_TRUE(de.out.startsWith("caption: Yamaha Motif XS Soundset - Midikanal 2\n"));
    // Strips run from 1 to 16, so 17 is a usage error.
    EXPECT_EQ(testutil::runSmftool({"sounds", "open", songs.first(), "--model", "69", "--strip", "17"}).code, 2);
}

TEST(SmftoolMotif, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    soundtest::expectEveryStripNamed(kMotifCodes, soundtest::corpusSongs());
    const QStringList songs = soundtest::corpusSongs();
    for (int code : kMotifCodes) {
        const testutil::ToolRun r = testutil::runSmftool({"dump", "--names", QString::number(code), songs.first()});
        EXPECT_EQ(r.code, 0) << code << r.err.toStdString();
        // Exit code 0 alone does not prove that names were found, so the dump is also searched for
        // the question marks.
        EXPECT_FALSE(r.out.contains("???")) << code << r.out.toStdString();
    }
}
