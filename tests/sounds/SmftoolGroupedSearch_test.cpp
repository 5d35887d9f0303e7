// smftool on the Korg Pa models with search: their pages, choices by bank,
// kit and search hit saved on corpus songs (only the chosen strip's bank
// selects and program change differ), every strip named, and a bank's list
// saved into its user file.
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"

#include "app/SongIO.h"
#include "support/SmftoolRun.h"

// Drives smftool's sound commands for four model codes, partly by calling smftoolSounds in process
// and partly through runSmftool, which also hands back the printed text. The choice test saves
// each song once as a baseline, runs every choice from that baseline, then compares the two files
// with the chosen strip's sound events left out. The page sizes and the choices lean on each
// other: a kit or sound row is only valid within the counts that the page test pins. Each test
// holds its own ScratchDirs before it runs any command, so that files one test saves do not reach
// the next.
int smftoolSounds(const QStringList& args);

#include <QTemporaryDir>

namespace {

// The order matters: PagesShowEveryBankWithItsSizes pairs each code with the expected string at
// the same index, so a new code needs its string at the same place.
const int kSearchCodes[] = {82, 103, 90, 91};

}  // namespace

TEST(SmftoolGroupedSearch, PagesShowEveryBankWithItsSizes)
{
    const soundtest::ScratchDirs files;
    const char* expected[] = {
        "group factory: sounds 1137, categories 16, kits 104|group legacy: sounds 329, categories 16, kits 18|"
        "group gm: sounds 256, categories 15, kits 19|group user: sounds 512, categories 1, kits 256",
        "group factory: sounds 1195, categories 17, kits 120|group legacy: sounds 699, categories 16, kits 19|"
        "group gm: sounds 256, categories 15, kits 19|group user: sounds 512, categories 1, kits 256",
        "group factory: sounds 534, categories 15, kits 68|group legacy: sounds 505, categories 15, kits 19|"
        "group gm: sounds 256, categories 15, kits 19|group user: sounds 512, categories 1, kits 128",
        "group factory: sounds 575, categories 15, kits 71|group musikant: sounds 216, categories 16, kits 27|"
        "group legacy: sounds 502, categories 15, kits 19|group gm: sounds 256, categories 15, kits 19|"
        "group user: sounds 512, categories 1, kits 128",
    };
    for (size_t i = 0; i < std::size(kSearchCodes); ++i)
        EXPECT_EQ(soundtest::pagesGroupHeads(kSearchCodes[i]), QString::fromUtf8(expected[i])) << kSearchCodes[i];
}

TEST(SmftoolGroupedSearch, ChoicesChangeOnlyThatStrip)
{
    // Must be constructed before the first command and live to the end of the test, although
    // nothing below refers to it by name.
    const soundtest::ScratchDirs files;
    QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    // Three songs keep the product of sets, songs and choices small: 25 choices a song over the
    // four sets, so 75 at most.
    songs = songs.mid(0, 3);
    QTemporaryDir dir;
    const QString base = dir.path() + "/base.mid", out = dir.path() + "/out.mid";
    struct Pick {
        bool drums;
        QStringList args;
        int msb, lsb, program;  // -1: not checked
    };
    int chosen = 0;
    for (const int code : kSearchCodes) {
        // These two sets list 256 user kits, so kit 199 exists and falls in the second block of
        // 128: 199 - 128 = 71, giving 120/65/71. The other two list 128 kits, where 199 would be
        // out of range, so they take kit 99 at 120/64/99.
        const bool twoUserBanks = code == 82 || code == 103;
        // Rows count from zero within the list they index, and are not program numbers. User sound
        // row 199 is 128 + 71, hence LSB 65 and program 71, while kit 18 of the gm bank is the
        // last of its 19 and sits on program 48. The factory pick leaves its bank at -1, so only
        // the untouched events are checked for it.
        std::vector<Pick> picks = {
            {false, {"--group", "factory", "--category", "1", "--row", "0"}, -1, -1, -1},
            {false, {"--group", "user", "--category", "0", "--row", "199"}, 121, 65, 71},
            // "Usersound 12", "Usersound 120" ...: hit 1 is user sound 120.
            {false, {"--group", "user", "--search", "sound 12", "--row", "1"}, 121, 64, 119},
            {false, {"--group", "gm", "--search", "piano", "--row", "0"}, 121, 0, 0},
            {true, {"--group", "user", "--kit", twoUserBanks ? "199" : "99"}, 120, twoUserBanks ? 65 : 64,
             twoUserBanks ? 71 : 99},
            {true, {"--group", "gm", "--kit", "18"}, 127, 0, 48},
        };
        // Only code 91 has this bank; the other sets would refuse the token with exit code 2 and
        // stop the test at the choice's ASSERT.
        if (code == 91) picks.push_back({true, {"--group", "musikant", "--kit", "3"}, 100, 0, 3});
        const QString c = QString::number(code);
        for (const QString& in : songs) {
            SCOPED_TRACE(in.toStdString() + " code " + std::to_string(code));
            vlx::HeadlessSong plain(code);
            ASSERT_TRUE(plain.open(in));
            // The baseline is the song as the program itself saves it for this model. Comparing
            // with the corpus file instead would count whatever a plain open and save alters as a
            // change made by the choice.
            ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
            const vlx::Song song = soundtest::readSongFile(base);
            const auto& strips = plain.song.MidiData;
            // The first active strip with a program, skipping index 9, which is MIDI channel 10
            // and is kept for the kit picks. It stays -1 when the song has none.
            int melodic = -1;
            for (int s = 0; s < 16 && melodic < 0; ++s)
                if (s != 9 && strips[size_t(s)].Active && strips[size_t(s)].Patch >= 0) melodic = s;
            const bool drums = strips[9].Active && strips[9].Patch >= 0;
            for (const Pick& p : picks) {
                const int strip = p.drums ? 9 : melodic;
                // A song without a fitting strip is passed over rather than failed; the count
                // after the loops catches the case where too few choices ran.
                if (strip < 0 || (p.drums && !drums)) continue;
                // The tool counts strips from 1, so index 9 is sent as 10. Auto-prog is off so
                // that the run makes no program changes of its own beside the chosen one.
                const QStringList common{"choose", base, out, "--model", c, "--strip", QString::number(strip + 1),
                                         "--auto-prog", "off"};
                ASSERT_EQ(smftoolSounds(common + p.args), 0) << p.args.join(' ').toStdString();
                // Read into memory before the cancel run below, which writes to the same output
                // path; the bank check further down still needs the chosen sound.
                const vlx::Song after = soundtest::readSongFile(out);
                EXPECT_EQ(soundtest::eventsBesideSound(after, strip), soundtest::eventsBesideSound(song, strip));
                // Every click wrote the song; Cancel gives the opening file back byte for byte.
                if (in == songs.first()) {
                    // The same choice with --cancel added, run for the first song only to save
                    // time.
                    ASSERT_EQ(smftoolSounds(common + p.args + QStringList{"--cancel"}), 0);
                    EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(base));
                }
                if (p.msb >= 0) {
                    const soundtest::FirstSound f = soundtest::firstSound(after, strip);
                    EXPECT_EQ((std::array{f.Msb, f.Lsb, f.Program}), (std::array{p.msb, p.lsb, p.program}))
                        << p.args.join(' ').toStdString();
                }
                ++chosen;
            }
        }
    }
    // The melodic picks alone come to 16 a song, 48 over three songs, so the bound holds even if
    // no song has a usable drum strip.
    EXPECT_GT(chosen, 40);
    const QString in = songs.value(0);
    // The Musikant bank is the Pa1000's alone; a search needs a hit row.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "82", "--strip", "1", "--group", "musikant", "--category",
                             "0", "--row", "0"}),
              2);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "82", "--strip", "1", "--search", "piano"}), 2);
    // A two-letter search is refused with code 2 although a bank and a row are given, whereas
    // "piano" on the gm bank is accepted above.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "82", "--strip", "1", "--group", "factory", "--search",
                             "pi", "--row", "0"}),
              2);
}

TEST(SmftoolGroupedSearch, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    // The names are checked on the whole corpus, not just on the three songs used for the choices.
    soundtest::expectEveryStripNamed(kSearchCodes, soundtest::corpusSongs());
}

TEST(SmftoolGroupedSearch, SaveListWritesTheBanksUserFile)
{
    const soundtest::ScratchDirs files;
    // The tool is given no path, so finding the list here also shows that it writes under the
    // scratch folder and under this file name.
    const QString path = files.path("_Korg_Pa1000_Musikant.txt");
    testutil::ToolRun r = testutil::runSmftool({"sounds", "save-list", "91", "--group", "musikant"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // 216 is the sound count that the page test expects for this bank: one line for each sound.
    EXPECT_TRUE(r.out.startsWith("216 lines written")) << r.out.toStdString();
    const QByteArray bytes = testutil::readFileBytes(path);
    EXPECT_TRUE(bytes.startsWith("Piano\t")) << bytes.left(80).toStdString();
    // Equal to the reported line count, so the last line is ended with CRLF too. Splitting at the
    // line feed below therefore leaves an empty last piece, which the loop skips.
    EXPECT_EQ(bytes.count("\r\n"), 216);
    // The file names the category on every line.
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty()) EXPECT_FALSE(line.startsWith('\t')) << line.toStdString();
    // An existing file is kept unless the question is answered yes.
    r = testutil::runSmftool({"sounds", "save-list", "91", "--group", "musikant"});
    // Code 1 marks a save that was declined, as opposed to code 2 for a bank the model does not
    // have.
    EXPECT_EQ(r.code, 1);
    r = testutil::runSmftool({"sounds", "save-list", "91", "--group", "musikant", "--overwrite"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The overwriting run starts with the first file already in place and must still produce the
    // same bytes.
    EXPECT_EQ(testutil::readFileBytes(path), bytes);
    EXPECT_EQ(testutil::runSmftool({"sounds", "save-list", "82", "--group", "musikant"}).code, 2);
}
