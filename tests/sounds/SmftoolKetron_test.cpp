// smftool on the fifteen Ketron sets: pages, choices on the corpus songs
// (a category row, a user voice, a kit) and the strips' names.
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"
#include "support/SmftoolRun.h"

#include "app/SongIO.h"
#include "core/MidiFileReader.h"
#include "sounds/SoundSet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

int smftoolSounds(const QStringList& args);
QString smftoolSetPages(const vlx::SoundSet& set);

namespace {

const int kKetronCodes[] = {55, 20, 46, 76, 10, 30, 40, 47, 32, 79, 92, 84, 73, 49, 50};

}  // namespace

// A user list whose every line opens a category of its own: the listing
// walks the list once. Taking each category's sounds from the whole list
// again took over a minute at this length; once through takes seconds.
TEST(SmftoolKetron, PagesOfALongListWalkItOnce)
{
    constexpr int kLines = 200000;
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) lines << QStringLiteral("Cat%1\tName %1\t0\t0\t%2").arg(i).arg(i % 128);
    QStringList messages;
    auto set = vlx::SoundSet::fromLines(*vlx::soundSetDesc(55), lines, {}, messages);
    ASSERT_EQ(set->Sounds.Categories.size(), kLines);
    QElapsedTimer clock;
    clock.start();
    const QString pages = smftoolSetPages(*set);
    EXPECT_LT(clock.elapsed(), 40000);
    EXPECT_TRUE(pages.contains(QStringLiteral("category 199999 Cat199999\n  0/0 program 63 Name 199999\n")));
    EXPECT_TRUE(pages.contains(QStringLiteral("category 0 Cat0\n  0/0 program 0 Name 0\ncategory 1 Cat1\n")));
}

TEST(SmftoolKetron, PagesShowEachSetsCounts)
{
    const soundtest::ScratchDirs files;
    const std::map<int, const char*> want{
        {55, "sounds 519, categories 15, kits 54"}, {20, "sounds 229, categories 15, kits 22"},
        {46, "sounds 384, categories 15, kits 32"}, {76, "sounds 512, categories 13, kits 47"},
        {10, "sounds 355, categories 15, kits 48"}, {30, "sounds 348, categories 15, kits 48"},
        {40, "sounds 513, categories 15, kits 32"}, {47, "sounds 307, categories 15, kits 25"},
        {32, "sounds 301, categories 15, kits 48"}, {79, "sounds 544, categories 15, kits 47"},
        {92, "sounds 711, categories 15, kits 61"}, {84, "sounds 619, categories 15, kits 47"},
        {73, "sounds 512, categories 13, kits 47"}, {49, "sounds 295, categories 16, kits 24"},
        {50, "sounds 295, categories 16, kits 24"}};
    for (const int code : kKetronCodes) {
        QStringList messages;
        auto set = vlx::SoundSet::create(*vlx::soundSetDesc(code), soundtest::sourceData(), files.dir.path() + "/",
                                         false, messages);
        const QString pages = smftoolSetPages(*set);
        EXPECT_EQ(pages.section('\n', 1, 1), want.at(code)) << code;
        EXPECT_EQ(pages.contains("user voices 128 (bank 2/0)"), !set->LB_User.isEmpty()) << code;
    }
    QStringList messages;
    auto sd1 = vlx::SoundSet::create(*vlx::soundSetDesc(10), soundtest::sourceData(), files.dir.path() + "/", false,
                                     messages);
    const QString pages = smftoolSetPages(*sd1);
    EXPECT_TRUE(pages.contains("live drums 50 (bank 4/0)\n  4/0 program 0 Live Drum 01\n"));
    EXPECT_TRUE(pages.contains("  2/0 program 2 User Voice 3\n"));
}

// Every corpus song on every Ketron set, the converter off: a factory sound
// on the first melodic strip (refused where the strip's bank is none the set
// edits), a user voice on the user-bank sets and a kit on strip 10. Only the
// chosen strip's bank select and program bytes change, a kit's only its
// program byte.
TEST(SmftoolKetron, ChooseChangesOnlyTheChosenStripsBytes)
{
    const soundtest::ScratchDirs files;
    const QStringList all = soundtest::corpusSongs();
    ASSERT_FALSE(all.isEmpty()) << "the openttd-openmsx package is missing";
    // Every fourth song: fifteen sets times three choices stay within the test's time.
    QStringList songs;
    for (int i = 0; i < all.size(); i += 4) songs << all[i];
    const QString base = files.path("base.mid"), out = files.path("out.mid");
    int sounds = 0, users = 0, kits = 0, refused = 0;
    for (const int code : kKetronCodes) {
        const vlx::SoundSetDesc& d = *vlx::soundSetDesc(code);
        for (const QString& in : songs) {
            SCOPED_TRACE(in.toStdString() + " code " + std::to_string(code));
            vlx::SettingsValues sv;
            sv.AutoProgChange = false;
            vlx::HeadlessSong plain(code, sv);
            ASSERT_TRUE(plain.open(in));
            ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
            int melodic = -1;
            for (int s = 0; s < 16 && melodic < 0; ++s) {
                const vlx::TMidiChannelData& c = plain.song.MidiData[size_t(s)];
                if (s != 9 && c.Active && c.Patch >= 0 && c.DrumPart == 0) melodic = s;
            }
            const bool drums = plain.song.MidiData[9].Active && plain.song.MidiData[9].Patch >= 0;
            const QString c = QString::number(code);
            struct Pick {
                int strip;
                QStringList args;
                bool kit;
            };
            std::vector<Pick> picks;
            if (melodic >= 0) {
                picks.push_back({melodic, {"--category", "1", "--row", "0"}, false});
                if (!d.UserVoiceFile.isEmpty()) picks.push_back({melodic, {"--group", "user", "--row", "5"}, false});
            }
            if (drums) picks.push_back({9, {"--kit", "1"}, true});
            for (const Pick& p : picks) {
                const QStringList common{"choose", in, out, "--model", c, "--strip", QString::number(p.strip + 1),
                                         "--auto-prog", "off"};
                const int msb = int8_t(plain.song.MidiData[size_t(p.strip)].CtrlArray[0].CtrlValue);
                const bool accepted =
                    p.kit || std::find(d.Opener.AcceptedMsb.begin(), d.Opener.AcceptedMsb.end(), msb) !=
                                 d.Opener.AcceptedMsb.end();
                QFile::remove(out);
                if (!accepted) {
                    EXPECT_EQ(smftoolSounds(common + p.args), 1);
                    EXPECT_FALSE(QFile::exists(out));
                    ++refused;
                    continue;
                }
                // Cancel gives back the song as a plain save writes it (the first song of each set).
                if (in == songs.first()) {
                    ASSERT_EQ(smftoolSounds(common + p.args + QStringList{"--cancel"}), 0);
                    EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(base));
                }
                ASSERT_EQ(smftoolSounds(common + p.args), 0);
                const vlx::Song before = soundtest::readSongFile(base), after = soundtest::readSongFile(out);
                EXPECT_EQ(soundtest::eventsBesideSound(after, p.strip, p.kit), soundtest::eventsBesideSound(before, p.strip, p.kit));
                const soundtest::FirstSound f = soundtest::firstSound(after, p.strip);
                if (p.kit) {
                    ++kits;
                    EXPECT_EQ(f.Program, plain.Names.soundSet(code)->DrumsArray[1].Patch);
                } else if (p.args.first() == "--group") {
                    ++users;
                    EXPECT_EQ((std::array<int, 3>{f.Msb, f.Lsb, f.Program}), (std::array<int, 3>{2, 0, 5}));
                } else {
                    ++sounds;
                    const vlx::SoundSet& set = *plain.Names.soundSet(code);
                    const vlx::SoundEntry& e = set.Sounds.Entries[size_t(set.entryOf(1, 0))];
                    EXPECT_EQ((std::array<int, 3>{f.Msb, f.Lsb, f.Program}),
                              (std::array<int, 3>{e.CC00, e.CC32, e.Patch}));
                }
            }
        }
    }
    EXPECT_GT(kits, 50);
    EXPECT_GT(sounds + users + refused, 50);
    // "--group user" on a set without a user bank is a usage error.
    EXPECT_EQ(smftoolSounds({"choose", songs.value(0), out, "--model", "20", "--strip", "1", "--group", "user", "--row",
                             "0"}),
              2);
}

// Every corpus song named by each Ketron set, the converter on (as the
// program opens songs): a strip with a program always has a name.
TEST(SmftoolKetron, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    soundtest::expectEveryStripNamed(kKetronCodes, soundtest::corpusSongs());
}

// A bank the set refuses: the message, then the opening sound the browser
// took from the strip; a set with user voices has named the channel and
// shown its radios first. A fresh browser still shows its first lists.
TEST(SmftoolKetron, ARefusedBankStillTakesTheStripsOpeningSound)
{
    using namespace testutil;
    QTemporaryDir dir;
    const QString song = dir.path() + "/bank.mid";
    const QByteArray strip =
        chunk(ev(0, {0xB1, 0, 4}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, 5}) + ev(0, {0x91, 60, 100}) + ev(480, {0x91, 60, 0}) + eot());
    soundtest::writeFile(song, header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + strip);
    struct Case {
        const char* code;
        const char* out;
    } cases[] = {
        {"20", "message Programm nicht editierbar!\nlists categories sounds\nopening 4/0 program 5\nstrip bank 4/0 program 5\n"},
        {"10", "message Programm nicht editierbar!\ncaption Ketron SD1 - Midikanal 2\nlists categories sounds radios\n"
               "opening 4/0 program 5\nstrip bank 4/0 program 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const ToolRun run = runSmftool({"sounds", "open", song, "--model", c.code, "--strip", "2", "--german", "--auto-prog", "off"});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, QString::fromUtf8(c.out));
    }
}
