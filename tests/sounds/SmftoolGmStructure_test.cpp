// smftool on the GM-structure sets: their pages, choices in each view made on
// every corpus song and saved, the strips' names.
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"
#include "support/SmftoolRun.h"

#include "../../tools/smftool/cmd_gmstructure.cpp"

#include "core/MidiFileReader.h"

// Runs the sounds command inside the test process, so its output can be captured. The tests below
// expect 0 for a run that worked and 2 for a refused argument.
int smftoolSounds(const QStringList& args);

#include <QTemporaryDir>

namespace {

// The order matters: PagesCountEachSet pairs these codes by index with its expected lines, so a
// code added or moved here needs the same change there.
const int kGsCodes[] = {9, 24, 23, 29, 27};

// Builds a fresh set on each call and hands it to the caller. The description is dereferenced
// unchecked, so the code must be one gmStructureDesc knows; load messages are dropped.
std::unique_ptr<vlx::GmStructureSet> gsSet(int code)
{
    QStringList messages;
    return vlx::GmStructureSet::create(*vlx::gmStructureDesc(code), soundtest::sourceData(), messages);
}

}  // namespace

TEST(SmftoolGmStructure, PagesCountEachSet)
{
    // One line for each entry of kGsCodes, in the same order.
    const char* expected[] = {
        "sounds 1140, capital tones 128, kits 36, megavoices 10",
        "sounds 448, capital tones 128, kits 40, bank 1 128, bank 2 64, bank 3 128",
        "sounds 421, capital tones 128, kits 6, bank 4 71, bank 8 94, bank 12 128",
        "sounds 339, capital tones 128, kits 10, bank 3 46, bank 4 32, bank 5 20, bank 26 79, bank 27 34",
        "sounds 385, capital tones 128, kits 10, bank 3 49, bank 4 34, bank 5 20, bank 26 101, bank 27 53",
    };
    for (size_t i = 0; i < std::size(kGsCodes); ++i) {
        const QString pages = smftoolGmStructurePages(*gsSet(kGsCodes[i]));
        // Section 1 is the second line of the page text; the first is the title with name and
        // code, as the Tyros check below spells out.
        EXPECT_EQ(pages.section('\n', 1, 1), expected[i]) << kGsCodes[i];
    }
    EXPECT_TRUE(smftoolGmStructurePages(*gsSet(9)).startsWith(
        "Yamaha Tyros (code 9, TTyrosPatches)\nsounds 1140, capital tones 128, kits 36, megavoices 10\n"
        "category 0 Piano\n  0/0 program 0 GrandPiano\n  0/1 program 0 GrndPianoKSP\n"));
    EXPECT_TRUE(smftoolGmStructurePages(*gsSet(24)).contains("  0/4 program 109 Analog 2 Kit (shown as Analog Kit 2)\n"));
    // 104 is not among kGsCodes, and the command answers it with -1.
    EXPECT_EQ(smftoolGmStructurePagesCommand(104), -1);
}

// On every corpus song and every set, with the converter off: a choice in
// the GM structure, in a bank, in the MegaVoice list and among the kits.
// Only that strip's bank select and program bytes change; Cancel leaves the
// file as a plain save writes it.
TEST(SmftoolGmStructure, ChooseOnEveryCorpusSongChangesOnlyThatStrip)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    // With no songs the loops below would check nothing, so the test stops here.
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    const QString base = files.path("base.mid"), out = files.path("out.mid");
    int chosen = 0;
    for (const int code : kGsCodes) {
        auto set = gsSet(code);
        // -1 marks a set without numbered banks. The picks below then turn to MegaVoices[0], so
        // such a set must have a MegaVoice list.
        const int bank = set->Banks.empty() ? -1 : set->Banks.back().Number;
        for (const QString& in : songs) {
            SCOPED_TRACE(in.toStdString() + " code " + std::to_string(code));
            vlx::SettingsValues sv;
            // Matches the "--auto-prog off" passed to the tool below; base and out are comparable
            // only when both are opened with the same setting.
            sv.AutoProgChange = false;
            vlx::HeadlessSong plain(code, sv);
            ASSERT_TRUE(plain.open(in));
            // The baseline is the song opened and saved with no choice made. Results are compared
            // with it and not with the input, so changes that saving itself makes don't count as
            // differences.
            ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
            // Finds the first strip, counted from 0, that is active, has a program and plays no
            // drums. It stays -1 when the song has none, and the melodic picks are then skipped.
            int melodic = -1;
            for (int s = 0; s < 16 && melodic < 0; ++s) {
                const vlx::TMidiChannelData& d = plain.song.MidiData[size_t(s)];
                if (s != 9 && d.Active && d.Patch >= 0 && !set->isDrumStrip(plain.song, s)) melodic = s;
            }
            const bool drums = plain.song.MidiData[9].Active && plain.song.MidiData[9].Patch >= 0;
            // strip counts from 0, while the command line counts from 1; want holds the bank and
            // program the saved file should carry.
            struct Pick {
                int strip;
                QStringList args;
                vlx::GmEntry want;
            };
            std::vector<Pick> picks;
            if (melodic >= 0) {
                // Variation 1 is the second entry under program 17, entry 0 being the capital
                // tone, so each set needs at least two sounds there.
                picks.push_back({melodic, {"--program", "17", "--variation", "1"}, set->Map[17][1]});
                if (bank >= 0) {
                    const vlx::GmBankSound& b = set->bank(bank)->Sounds[0];
                    // The bank number goes into one bank select byte and the other is 0: bank 3 is
                    // expected as 3/0 in a set that uses the MSB, otherwise as 0/3.
                    const bool msb = set->desc().BankByte == vlx::GmBankByte::Msb;
                    picks.push_back({melodic, {"--bank", QString::number(bank), "--row", "0"},
                                     {msb ? bank : 0, msb ? 0 : bank, b.Program, b.Name}});
                    // The GM radio of the bank-wise view: the row is the program.
                    if (code == 29) picks.push_back({melodic, {"--bank", "gm", "--row", "5"}, set->Map[5][0]});
                } else {
                    picks.push_back({melodic, {"--group", "megavoices", "--row", "0"}, set->MegaVoices[0]});
                }
            }
            if (drums) picks.push_back({9, {"--kit", "2"}, set->Kits[2]});
            for (const Pick& p : picks) {
                SCOPED_TRACE(p.args.join(' ').toStdString());
                const QStringList common{"choose", in, out, "--model", QString::number(code), "--strip",
                                         QString::number(p.strip + 1), "--auto-prog", "off"};
                // Cancel is tried once per song and set, on the first pick. The address comparison
                // works because p is a reference into picks.
                if (&p == &picks.front()) {
                    ASSERT_EQ(smftoolSounds(common + p.args + QStringList{"--cancel"}), 0);
                    EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(base));
                }
                // All picks write to the same out file, so a failed run must end the test here, or
                // the checks below could read the result of an earlier pick.
                ASSERT_EQ(smftoolSounds(common + p.args), 0);
                const vlx::Song before = soundtest::readSongFile(base), after = soundtest::readSongFile(out);
                EXPECT_EQ(soundtest::eventsBesideSound(after, p.strip), soundtest::eventsBesideSound(before, p.strip));
                const soundtest::FirstSound f = soundtest::firstSound(after, p.strip);
                EXPECT_EQ(f.Program, p.want.Program);
                // A bank byte is compared only where firstSound reports one, a negative value
                // standing for none; the program is compared for every pick.
                if (f.Msb >= 0) {
                    EXPECT_EQ(f.Msb, p.want.Msb);
                }
                if (f.Lsb >= 0) {
                    EXPECT_EQ(f.Lsb, p.want.Lsb);
                }
                ++chosen;
            }
        }
    }
    // Songs without a usable strip add no picks, so this count keeps the test from passing when
    // nearly everything was skipped.
    EXPECT_GT(chosen, 30);
    const QString in = songs.value(0);

    // Refusals: no choice, a bank the set lacks, the MegaVoices outside the Tyros 1, a row past the list.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "24", "--strip", "1"}), 2);
    // The page of code 24 lists banks 1, 2 and 3 only.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "24", "--strip", "1", "--bank", "4", "--row", "0"}), 2);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "23", "--strip", "1", "--group", "megavoices", "--row", "0"}), 2);
    // Rows count from 0 and this set has ten MegaVoices, so 9 is the last valid row and 10 is just
    // past the end.
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "9", "--strip", "1", "--group", "megavoices", "--row", "10"}), 2);
}

TEST(SmftoolGmStructure, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    soundtest::expectEveryStripNamed(kGsCodes, soundtest::corpusSongs());
}

// `sounds open` on the Tyros 1: the three-column view or the kits by the
// strip's bank, the variation matched by its bank LSB and name prefix, and
// the window kept hidden for a user voice (MSB 63) or user kit (MSB 62).
TEST(SmftoolGmStructure, OpenOnTheTyrosShowsWhatItsOpenerSelects)
{
    using namespace testutil;
    const soundtest::ScratchDirs files;
    struct Strip {
        int channel, msb, lsb, program;
    };
    // Channels count from 0 here, so {1, 64, 0, 0} is strip 2 in the cases below. Channel 0 must
    // stay first, because its note-off carries the time step for all the others.
    const Strip strips[] = {{0, 0, 0, 0}, {1, 64, 0, 0}, {2, 63, 0, 0}, {3, 126, 0, 0},
                            {4, 120, 0, 0}, {5, 62, 0, 0}, {6, 0, 5, 0}, {9, 0, 0, 8}};
    QByteArray t1;
    for (const Strip& s : strips)
        t1 += ev(0, {0xB0 | s.channel, 0, s.msb}) + ev(0, {0xB0 | s.channel, 32, s.lsb}) + ev(0, {0xC0 | s.channel, s.program});
    for (const Strip& s : strips) t1 += ev(0, {0x90 | s.channel, 60, 100});
    // The first note-off waits 96 ticks and the rest follow with delta 0, so all notes end
    // together after one quarter note.
    for (const Strip& s : strips) t1 += ev(s.channel ? 0 : 96, {0x80 | s.channel, 60, 0});
    const QString in = files.path("tyros.mid");
    // The header announces two tracks, matching the two chunks: one with the tempo, 0x07A120 or
    // 500000 microseconds per quarter, and one with all the strips.
    soundtest::writeFile(in, header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(t1 + eot()));
    const QByteArray before = readFileBytes(in);
    struct Case {
        int strip;
        const char* autoProg;
        // Matched as one unbroken piece of the output, so the lines must be adjacent and in this
        // order. Lines that stand apart need a case of their own, which is why strips 3 and 6
        // appear twice.
        const char* shows;  // the lines that must be printed
    };
    const Case cases[] = {
        {1, "off", "view structure\nheading Categories\ncategory 0 Piano\ncapital tone 0 GrandPiano\nvariation 0 GrandPiano\n"},
        {2, "off", "category 0 Piano\ncapital tone 0 GrandPiano\nvariation 7 SFX CuttingNoise\n"},
        {3, "off", "view structure\nheading Categories\ncategory 0 Piano\ncapital tone 0 GrandPiano\nvariation -1\n"},
        {3, "off", "not listed: the strip plays a sound the set does not list; a refresh hides the window\n"},
        {4, "off", "view kits\nheading Drumsets\nkit 22 SFX Kit 1\n"},
        {5, "off", "kit 27 GM2 Standard Set\n"},
        {6, "off", "view kits\nheading Drumsets\nkit -1\n"},
        {6, "off", "not listed: the strip plays a sound the set does not list; a refresh hides the window\n"},
        {7, "off", "variation -1\n"},
        {10, "off", "caption Yamaha Tyros - midi-channel 10\nview kits\nheading Drumsets\nkit 3 Room Kit\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strip);
        // The capture is closed before anything is checked, so failure messages don't land in the
        // captured text. Only one stdout capture can be open at a time, so each needs its matching
        // GetCapturedStdout.
        testing::internal::CaptureStdout();
        const int rc = smftoolSounds({"open", in, "--model", "9", "--strip", QString::number(c.strip), "--auto-prog", c.autoProg});
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(out.contains(QLatin1String(c.shows))) << out.toStdString();
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(smftoolSounds({"open", in, "--model", "9", "--strip", "1", "--german"}), 0);
    const QString german = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(german.contains("caption Yamaha Tyros - Midikanal 1\n") && german.contains("heading Kategorien\n"))
        << german.toStdString();
    // Strips run from 1 to 16, so 17 is refused. The error text is captured only to keep it out of
    // the test log.
    testing::internal::CaptureStderr();
    EXPECT_EQ(smftoolSounds({"open", in, "--model", "9", "--strip", "17"}), 2);
    testing::internal::GetCapturedStderr();
    // Comes last so that it covers every open above, including the German and the refused one.
    EXPECT_EQ(readFileBytes(in), before) << "the file is only read";
}
