// smftool on the multi-bank sets: their pages, a choice by bank saved on
// corpus songs (only the chosen strip's bank selects and program change
// differ), and every strip with a program named.
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"
#include "support/SmftoolRun.h"

#include "../../tools/smftool/cmd_grouped.cpp"

#include "core/MidiFileReader.h"

// Checks seven multi-bank sets at three levels: the page builder called directly on a set created
// here, choices made through smftoolSounds, and whole smftool runs whose printed text is compared.
// Including the command's source file gives this test the page function without a header. The
// choice test reads each set's descriptor to decide which banks to try, so sets with different
// banks share one loop. The opener test needs no corpus: it assembles a small MIDI file byte by
// byte, so that the banks on its strips are known exactly.
int smftoolSounds(const QStringList& args);

#include <QTemporaryDir>

namespace {

// Matched by index with the expected page heads, so the order of both lists must stay the same.
const int kGroupedCodes[] = {42, 43, 52, 64, 75, 67, 78};

}  // namespace

TEST(SmftoolGrouped, PagesShowEveryBankWithItsSizes)
{
    const soundtest::ScratchDirs files;
    const char* expected[] = {
        "group factory: sounds 972, categories 17, kits 63|group user: sounds 256, categories 1, kits 64",
        "group factory: sounds 1030, categories 18, kits 64|group user: sounds 256, categories 1, kits 64",
        "group factory: sounds 997, categories 14, kits 64|group user: sounds 128, categories 1, kits 64",
        "group factory: sounds 1303, categories 25, kits 111|group user: sounds 512, categories 1, kits 128",
        "group factory: sounds 1201, categories 47, kits 78|group user: sounds 512, categories 2, kits 128",
        "group factory: sounds 316, categories 29, kits 26",
        "group presets: sounds 768, categories 38, kits 78|group gm2: sounds 256, categories 37, kits 9|"
        "group user: sounds 1024, categories 39, kits 0",
    };
    for (size_t i = 0; i < std::size(kGroupedCodes); ++i) {
        QStringList messages;
        // The set is built from the source data with default options and the scratch folder as its
        // user folder. Any message it reports fails the test, since counts from a set that loaded
        // with complaints would prove little.
        auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(kGroupedCodes[i]), soundtest::sourceData(),
                                           files.dir.path() + "/", false, vlx::GroupedOptions{}, messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(soundtest::groupHeads(smftoolGroupedPages(*set)), QString::fromUtf8(expected[i])) << kGroupedCodes[i];
    }
}

TEST(SmftoolGrouped, ChooseByBankChangesOnlyThatStrip)
{
    const soundtest::ScratchDirs files;
    QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    songs = songs.mid(0, 4);
    QTemporaryDir dir;
    const QString base = dir.path() + "/base.mid", out = dir.path() + "/out.mid";
    int chosen = 0;
    for (const int code : kGroupedCodes) {
        const QString c = QString::number(code);
        for (const QString& in : songs) {
            SCOPED_TRACE(in.toStdString() + " code " + std::to_string(code));
            // The song as the program saves it unchanged.
            vlx::HeadlessSong plain(code);
            ASSERT_TRUE(plain.open(in));
            // Saved again for every code and song, because the opened song depends on the model.
            // Each choice starts from this file and is compared with it.
            ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
            const vlx::Song song = soundtest::readSongFile(base);
            const auto& strips = plain.song.MidiData;
            int melodic = -1;
            // Stops at the first active strip that has a program; index 9 is left to the kit pick.
            for (int s = 0; s < 16 && melodic < 0; ++s)
                if (s != 9 && strips[size_t(s)].Active && strips[size_t(s)].Patch >= 0) melodic = s;
            struct Pick {
                int strip;
                QStringList args;
            };
            std::vector<Pick> picks;
            const vlx::GroupedSetDesc& d = *vlx::groupedSetDesc(code);
            const QString first = d.Groups.front().Token;
            // True only if the set has more than one bank, its second bank is shown and its last
            // bank is "user". A set with a single bank, such as one listing only factory, gets no
            // user pick.
            const bool user = d.Groups.size() > 1 && d.Groups[1].Shown && d.Groups.back().Token == QLatin1String("user");
            // The bank with kits on MSB 120 (Kronos: GM2), else the first.
            QString kits = first;
            // If several banks carried this kind of kits, the last one would win; without one, the
            // first bank's token stays.
            for (const vlx::SoundGroupDesc& g : d.Groups)
                if (g.Kits == vlx::GroupKits::Gm2) kits = g.Token;
            if (melodic >= 0) {
                // Category 1 is the second one, as categories and rows count from zero, so the
                // pick does not rest on the very first entry of the list.
                picks.push_back({melodic, {"--group", first, "--category", "1", "--row", "0"}});
                if (user) picks.push_back({melodic, {"--group", "user", "--category", "0", "--row", "3"}});
            }
            // A kit is tried only if channel 10 has a program; otherwise the song adds nothing
            // here and the final count makes up for it.
            if (strips[9].Active && strips[9].Patch >= 0)
                picks.push_back({9, {"--group", kits, "--kit", "2"}});
            for (const Pick& p : picks) {
                const QStringList common{"choose", base, out, "--model", c, "--strip", QString::number(p.strip + 1),
                                         "--auto-prog", "off"};
                ASSERT_EQ(smftoolSounds(common + p.args), 0) << p.args.join(' ').toStdString();
                // Has to be read before the cancel run, which replaces the output file with the
                // opening song.
                const vlx::Song after = soundtest::readSongFile(out);
                EXPECT_EQ(soundtest::eventsBesideSound(after, p.strip), soundtest::eventsBesideSound(song, p.strip));
                // Every click wrote the song; Cancel gives the opening file back byte for byte.
                ASSERT_EQ(smftoolSounds(common + p.args + QStringList{"--cancel"}), 0);
                EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(base));
                ++chosen;
            }
        }
    }
    // With at most three picks for each of seven sets and four songs, 84 is the ceiling. The bound
    // keeps the test from passing when nearly every pick was skipped.
    EXPECT_GT(chosen, 30);
    const QString in = songs.value(0);
    // Code 43 lists the banks factory and user only, so "drums" is refused as a usage error.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "43", "--strip", "1", "--group", "drums", "--kit", "0"}), 2);
    // The user bank of code 78 exists but has 0 kits, so even kit 0 is out of range.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "78", "--strip", "1", "--group", "user", "--kit", "0"}), 2);
}

TEST(SmftoolGrouped, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    soundtest::expectEveryStripNamed(kGroupedCodes, soundtest::corpusSongs());
}

// `sounds open` prints what the multi-bank openers show, on a song built by
// hand: strip 3 on the SonicCell's and Juno-Stage's user kit 86/0/5 (kit row
// 41 + 5), strip 5 on an SRX tone (refused after the browser took the strip:
// its caption and opening sound, the window's first layout, the window
// hidden for the message), strip 10 on 0/0/0 (the first factory kit of the
// Pa800); the file stays as it was.
TEST(SmftoolGrouped, OpenShowsTheOpenersViewGroupAndRow)
{
    QByteArray track;
    auto add = [&track](std::initializer_list<int> bytes) {
        // Values such as 0xB0 and above do not fit a signed char in a braced list, so the bytes
        // travel as int and are narrowed here.
        for (int b : bytes) track.append(char(b));
    };
    // Channels count from zero here, so 2, 4 and 9 are strips 3, 5 and 10.
    for (const auto& [ch, msb, lsb, prog] : {std::array{2, 86, 0, 5}, std::array{4, 93, 0, 0}, std::array{9, 0, 0, 0}}) {
        // Both bank selects come before the program change, since a bank select takes effect with
        // the program change that follows. Each event carries its own delta time and status byte:
        // for channel 2 that is B2 00 56, B2 20 00, C2 05.
        add({0, 0xB0 | ch, 0, msb, 0, 0xB0 | ch, 32, lsb, 0, 0xC0 | ch, prog});
        // One note for each channel: on after 16 ticks, off 96 ticks later.
        add({0x10, 0x90 | ch, 60, 100, 0x60, 0x80 | ch, 60, 0});
    }
    add({0, 0xFF, 0x2F, 0});
    // The length 18 must be given, as the zero bytes would otherwise end the string early. It
    // covers a header of format 0, one track and 0x01E0 = 480 ticks to the quarter, followed by
    // the track's tag.
    QByteArray file("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk", 18);
    // The track length is stored big-endian in four bytes. Three channels of 19 bytes and the
    // 4-byte end of track make 61, written as 00 00 00 3D.
    for (int shift : {24, 16, 8, 0}) file.append(char((track.size() >> shift) & 0xFF));
    file += track;
    const soundtest::ScratchDirs files;
    const QString song = files.path("kits.mid");
    soundtest::writeFile(song, file);
    struct Case {
        const char* code;
        int strip;
        QStringList lines;  // the first lines printed
    };
    const Case cases[] = {
        {"45", 3, {"caption Roland ConicCell sound set - midi-channel 3", "view kits", "heading Drumsets"}},
        {"68", 3, {"caption Roland Juno-Stage sound set - midi-channel 3", "view kits", "heading Drumsets"}},
        {"45", 5, {"caption Roland ConicCell sound set - midi-channel 5", "view sounds", "heading Categories"}},
        {"68", 5, {"caption Roland Juno-Stage sound set - midi-channel 5", "view sounds", "heading Categories"}},
        {"42", 10, {"caption Korg Pa800 sound set - midi-channel 10", "view kits", "heading Drumsets", "group factory",
                    "kit 0 Standard Kit GM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " strip " + std::to_string(c.strip));
        const testutil::ToolRun r = testutil::runSmftool(
            {"sounds", "open", song, "--model", c.code, "--strip", QString::number(c.strip), "--auto-prog", "off"});
        // The opener exits with 0 even for strip 5, where the edit is refused; the refusal shows
        // only in the printed text.
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QStringList lines = r.out.split('\n');
        // Only as many lines as the case lists are compared, so the rest of the view may change
        // without failing here.
        EXPECT_EQ(lines.mid(0, c.lines.size()), c.lines) << r.out.toStdString();
        // The line break before and the space after the number keep kit 146 or 460 from matching.
        if (c.strip == 3) EXPECT_TRUE(r.out.contains("\nkit 46 ")) << r.out.toStdString();
        if (c.strip == 5)
            EXPECT_TRUE(r.out.endsWith("solo off\nopening 93/0 program 0\nstrip bank 93/0 program 0\n"
                                       "window hidden for the message\nmessage Edit not allowed!\n"))
                << r.out.toStdString();
    }
    // Opening must not write to the song, not even on the refused strip.
    EXPECT_EQ(testutil::readFileBytes(song), file);
}
