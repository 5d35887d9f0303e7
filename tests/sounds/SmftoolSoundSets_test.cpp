// smftool on the sets outside the General MIDI order: their pages, a choice
// made on every corpus song and saved, the strips' names, the list writer.
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"
#include "support/SmftoolRun.h"

#include "../../tools/smftool/cmd_soundsets.cpp"

#include "core/MidiFileReader.h"

int smftoolSounds(const QStringList& args);

#include <QTemporaryDir>

namespace {

const int kCodes[] = {104, 101, 100, 105, 98};

}  // namespace

TEST(SmftoolSoundSets, PagesCountSoundsCategoriesAndKits)
{
    const soundtest::ScratchDirs files;
    QTemporaryDir dir;
    const char* expected[] = {"sounds 789, categories 15, kits 62", "sounds 711, categories 16, kits 62",
                              "sounds 320, categories 15, kits 20", "sounds 314, categories 16, kits 24",
                              "sounds 512, categories 27, kits 60"};
    for (size_t i = 0; i < std::size(kCodes); ++i) {
        QStringList messages;
        auto set = vlx::SoundSet::create(*vlx::soundSetDesc(kCodes[i]), soundtest::sourceData(), dir.path() + "/",
                                         false, messages);
        const QString pages = smftoolSetPages(*set);
        EXPECT_EQ(pages.section('\n', 1, 1), expected[i]) << kCodes[i];
    }
    QStringList messages;
    auto mb = vlx::SoundSet::create(*vlx::soundSetDesc(100), soundtest::sourceData(), dir.path() + "/", false, messages);
    EXPECT_TRUE(smftoolSetPages(*mb).startsWith(
        "MB Music - PRO.MAX/SX sound set (code 100, TMBProMax_Patches)\nsounds 320, categories 15, kits 20\n"
        "category 0 Piano\n  0/0 program 0 Grand Piano\n  0/0 program 0 Rock Piano\n  8/0 program 1 Rock B-Grand\n"));
    EXPECT_EQ(smftoolSetPagesCommand(7), -1);  // a GM-ordered code is not one of these
}

// On every corpus song and every set: a sound on the first melodic strip and a kit
// on strip 10, with the converter off. Only that strip's bank select and program
// bytes change; Cancel leaves the file as a plain save writes it.
TEST(SmftoolSoundSets, ChooseOnEveryCorpusSongChangesOnlyThatStrip)
{
    const soundtest::ScratchDirs files;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    const QString base = files.path("base.mid"), out = files.path("out.mid");
    int chosen = 0;
    for (const int code : kCodes) {
        QStringList messages;
        QTemporaryDir empty;
        auto set = vlx::SoundSet::create(*vlx::soundSetDesc(code), soundtest::sourceData(), empty.path() + "/", false,
                                         messages);
        for (const QString& in : songs) {
            SCOPED_TRACE(in.toStdString() + " code " + std::to_string(code));
            vlx::SettingsValues sv;
            sv.AutoProgChange = false;
            vlx::HeadlessSong plain(code, sv);
            ASSERT_TRUE(plain.open(in));
            ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
            int melodic = -1;
            for (int s = 0; s < 16 && melodic < 0; ++s)
                if (s != 9 && plain.song.MidiData[size_t(s)].Active && plain.song.MidiData[size_t(s)].Patch >= 0)
                    melodic = s;
            const bool drums = plain.song.MidiData[9].Active && plain.song.MidiData[9].Patch >= 0;
            const QString c = QString::number(code);
            struct Pick {
                int strip;
                QStringList args;
            };
            std::vector<Pick> picks;
            if (melodic >= 0 && plain.song.MidiData[size_t(melodic)].DrumPart == 0)
                picks.push_back({melodic, {"--category", "1", "--row", "0"}});
            if (drums) picks.push_back({9, {"--kit", "2"}});
            for (const Pick& p : picks) {
                const QStringList common{"choose", in, out, "--model", c, "--strip", QString::number(p.strip + 1),
                                         "--auto-prog", "off"};
                ASSERT_EQ(smftoolSounds(common + p.args + QStringList{"--cancel"}), 0);
                EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(base));
                ASSERT_EQ(smftoolSounds(common + p.args), 0);
                const vlx::Song before = soundtest::readSongFile(base), after = soundtest::readSongFile(out);
                EXPECT_EQ(soundtest::eventsBesideSound(after, p.strip), soundtest::eventsBesideSound(before, p.strip));
                const soundtest::FirstSound f = soundtest::firstSound(after, p.strip);
                if (p.strip == 9) {
                    const vlx::KitRecord& k = set->DrumsArray[2];
                    const std::array<int, 3> want{0, k.CC32, k.Patch};
                    EXPECT_EQ((std::array<int, 3>{f.Msb, f.Lsb, f.Program}), want);
                } else {
                    const vlx::SoundEntry& e = set->Sounds.Entries[size_t(set->entryOf(1, 0))];
                    const std::array<int, 3> want{e.CC00, e.CC32, e.Patch};
                    EXPECT_EQ((std::array<int, 3>{f.Msb, f.Lsb, f.Program}), want);
                }
                ++chosen;
            }
        }
    }
    EXPECT_GT(chosen, 20);
    // Refusals: no choice, a row the category lacks, a strip out of range.
    const QString in = songs.value(0);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "104", "--strip", "1"}), 2);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "104", "--strip", "1", "--category", "0", "--row", "999"}), 2);
    EXPECT_EQ(smftoolSounds({"choose", in, out, "--model", "104", "--strip", "17", "--kit", "0"}), 2);
}

// Every corpus song named by each set: a strip with a program always has a name.
TEST(SmftoolSoundSets, DumpNamesNamesEveryStrip)
{
    const soundtest::ScratchDirs files;
    soundtest::expectEveryStripNamed(kCodes, soundtest::corpusSongs());
}

TEST(SmftoolSoundSets, SaveListWritesTheBuiltInSoundsOnce)
{
    const soundtest::ScratchDirs files;
    const QString path = files.path("_M-Live_DIVO.txt");
    ASSERT_EQ(smftoolSounds({"save-list", "105"}), 0);
    const QByteArray written = testutil::readFileBytes(path);
    EXPECT_TRUE(written.startsWith("Klaviere\tStage Grand Piano\t0\t1\r\n"));
    EXPECT_EQ(written.count('\n'), 314);
    // An existing file: the question is answered No.
    EXPECT_EQ(smftoolSounds({"save-list", "105"}), 1);
    soundtest::writeFile(path, "x\ty\t0\t1\r\n");
    EXPECT_EQ(smftoolSounds({"save-list", "105", "--overwrite"}), 0);
    EXPECT_EQ(testutil::readFileBytes(path), written);
    EXPECT_EQ(smftoolSounds({"save-list", "105", "--group", "drums"}), 2);
    EXPECT_EQ(smftoolSounds({"save-list", "7"}), 1);
    // The saved list reads back to the same sounds (DIVO counts programs from 1).
    QStringList messages;
    auto fromUser = vlx::SoundSet::create(*vlx::soundSetDesc(105), soundtest::sourceData(), files.dir.path() + "/",
                                          true, messages);
    QTemporaryDir empty;
    auto shipped = vlx::SoundSet::create(*vlx::soundSetDesc(105), soundtest::sourceData(), empty.path() + "/", true,
                                         messages);
    EXPECT_TRUE(fromUser->FromUserFile);
    EXPECT_EQ(fromUser->Sounds, shipped->Sounds);
}

// `sounds open` on a corpus song: each opener's caption, view, heading and
// selection for a melodic strip (German) and for strip 10 (English). The
// Limex, Korg, Roland VIMA, Technics and Ketron sets head their lists without
// a colon, the Limex sets that take strip 10 alone as drums write "Drumset";
// the file stays as it was.
TEST(SmftoolSoundSets, OpenShowsCaptionHeadingAndSelection)
{
    const soundtest::ScratchDirs files;
    const QString song = soundtest::corpusSongs().value(0);
    ASSERT_TRUE(song.endsWith("5432gone_redfarn.mid")) << "the openttd-openmsx package is missing";
    const QByteArray before = testutil::readFileBytes(song);
    struct O {
        int code;
        const char *melodicCaption, *melodicHeading, *kitHeading, *kit;
    };
    const O table[] = {
        {104, " Ketron Event - Midikanal 2", "Kategorien:", "Drumsets:", "kit 0 Standard 1 (SD)"},
        {102, " Deebach Max II - Midikanal 2", "Kategorien:", "Drumsets:", "kit 0 GM2 - Standard Set"},
        {85, "Limex G4 Soundset - Midikanal 2", "Kategorien", "Drumset", "kit 0 Drum General MIDI"},
        {93, " Limex G5 Soundset - Midikanal 2", "Kategorien:", "Drumset:", "kit 0 Standard Kit"},
        {65, "Limex HQ200 Soundset - Midikanal 2", "Kategorien", "Drumsets", "kit 0 General MIDI Kit"},
        {66, "Limex HQ260 Soundset - Midikanal 2", "Kategorien", "Drumsets", nullptr},
        {57, "Limex Alpin Master 128 Soundset - Midikanal 2", "Kategorien", "Drumset", "kit 0 Standard Kit"},
        {56, "Limex Doppelpack 256 Soundset - Midikanal 2", "Kategorien", "Drumset", nullptr},
        {77, "Limex Quattropack Soundset - Midikanal 2", "Kategorien", "Drumsets", "kit 0 General MIDI HQ"},
        {44, "Limex Tradition Exclusiv Soundset - Midikanal 2", "Kategorien", "Drumset", nullptr},
        {58, "Limex Tradition Exclusiv 200 Soundset - Midikanal 2", "Kategorien", "Drumset", nullptr},
        {63, "Korg MP10Pro Soundset - Midikanal 2", "Kategorien", "Drumsets", "kit 0 Standard Kit GM"},
        {48, "Korg Pa1X+XMS-1 Soundset - Midikanal 2", "Kategorien", "Drumsets", "kit 0 XMV StdKit 1"},
        {60, "Roland VIMA JM-8 Soundset - Midikanal 2", "Kategorien", "Drumsets", "kit 0 Standard 1"},
        {53, "Technics KN6000 Soundset - Midikanal 2", "Kategorien", "Drumsets", nullptr},
        {94, " V3Sound MM-Edition Soundset - Midikanal 2", "Kategorien:", "Drumsets:", nullptr},
        {99, " M-Live Okyweb4 - Midikanal 2", "Kategorien:", "Drumsets:", nullptr},
        {10, "Ketron SD1 - Midikanal 2", "Kategorien", "Drumsets", nullptr},
    };
    for (const O& o : table) {
        SCOPED_TRACE(o.code);
        const QString c = QString::number(o.code);
        const testutil::ToolRun melodic = testutil::runSmftool({"sounds", "open", song, "--model", c, "--strip", "2", "--german"});
        ASSERT_EQ(melodic.code, 0) << melodic.err.toStdString();
        const QStringList m = melodic.out.split('\n');
        EXPECT_EQ(m.value(0), QString("caption ") + o.melodicCaption);
        EXPECT_EQ(m.value(1), "view sounds");
        EXPECT_EQ(m.value(2), QString("heading ") + o.melodicHeading);
        const testutil::ToolRun kits = testutil::runSmftool({"sounds", "open", song, "--model", c, "--strip", "10"});
        ASSERT_EQ(kits.code, 0) << kits.err.toStdString();
        const QStringList k = kits.out.split('\n');
        EXPECT_TRUE(k.value(0).endsWith(" - midi-channel 10")) << k.value(0).toStdString();
        EXPECT_EQ(k.value(1), "view kits");
        EXPECT_EQ(k.value(2), QString("heading ") + o.kitHeading);
        if (o.kit) EXPECT_EQ(k.value(3), o.kit);
        EXPECT_EQ(k.value(5), "opening " + k.value(6).mid(QString("strip bank ").size()));
    }
    // The English sound heading; a strip without a program is refused.
    const testutil::ToolRun en = testutil::runSmftool({"sounds", "open", song, "--model", "65", "--strip", "2"});
    EXPECT_TRUE(en.out.contains("\nheading Categories\n")) << en.out.toStdString();
    EXPECT_EQ(testutil::runSmftool({"sounds", "open", song, "--model", "65", "--strip", "16"}).code, 1);
    EXPECT_EQ(testutil::readFileBytes(song), before);
}

// Blank lines in a user sound list are passed over where the set sorts its
// lines (a blank line sorted to the front would otherwise end the import at
// line 1 and leave the list empty) and where its import skips them. Where an
// unsorted import reads a blank line as too short, the leading blank line
// ends it at line 1.
TEST(SmftoolSoundSets, BlankLinesInUserListsArePassedOver)
{
    struct Case {
        int code;
        const char* file;
        const char* first;   // sorted after `second` where the set sorts
        const char* second;
        const char* counts;  // the pages' count line (the Yamaha arrangers: the group's)
        const char* told;    // the import message, empty: none
    };
    const Case cases[] = {
        {63, "_Korg_MP10pro.txt", "Piano\tZed\t121\t0\t0", "Bass\tAlpha\t121\t0\t1", "sounds 2, categories 2,", ""},
        {65, "_Limex_HQ200.txt", "Piano\tGrand\t0\t0\t1", "Orgel\tJazz\t0\t0\t2", "sounds 0, categories 0,",
         "Fehler in Zeile 1 beim Import der Sounds für Limex HQ200"},
        {94, "_V3Sound_MMEdition.txt", "Piano\tGrand\t0\t0\t1", "Orgel\tJazz\t0\t0\t2", "sounds 0, categories 0,",
         "Fehler in Zeile 1 beim Import der Sounds für V3Sound MM-Edition"},
        {84, "_Ketron_SD40.txt", "Piano\tGrand\t0\t1", "Orgel\tJazz\t0\t2", "sounds 2, categories 2,", ""},
        {73, "_Ketron_SD1000.txt", "Piano\tGrand\t0\t1", "Orgel\tJazz\t0\t2", "sounds 0, categories 0,",
         "Fehler in Zeile 1 beim Import der Sounds für Ketron SD1000"},
        // smftool reads the arrangers' lists unsorted: the PSR-S970 ends at
        // the blank first line, the PSR-SX900 drops the blank lines.
        {80, "_Yamaha_PSR-S970_Panel.txt", "Piano\tZed\t0\t1\t0", "Bass\tAlpha\t0\t1\t2",
         "group panel: sounds 0, categories 0,", "Fehler in Zeile 1 beim Import der Panel Sounds für PSR-S970"},
        {97, "_Yamaha_PSR-SX900_Panel.txt", "Piano\tZed\t0\t1\t0", "Bass\tAlpha\t0\t1\t2",
         "group panel: sounds 2, categories 2,", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const soundtest::ScratchDirs files;
        testutil::writeFileBytes(files.path(c.file),
                                 QByteArray("\r\n") + c.first + "\r\n\r\n  \r\n" + c.second + "\r\n\r\n");
        const testutil::ToolRun r = testutil::runSmftool({"sounds", "pages", QString::number(c.code)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        if (*c.told)
            EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.told))) << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.counts))) << r.out.left(300).toStdString();
    }
}

// An unsorted list whose import needs more fields than a blank line has reads
// a blank line as too short: it is told with its line number and, by the
// set's rule for a short line, ends the import there, keeping the sounds
// before it. A list sorted before reading still passes blank lines over, and
// a file's final line break makes no blank line.
TEST(SmftoolSoundSets, ABlankLineOfAnUnsortedUserListIsTooShort)
{
    struct Case {
        int code;
        const char* file;
        QByteArray text;
        const char* told;    // the whole first message line, empty: none
        const char* counts;  // the pages' count line of the bank read
    };
    // The XD3 and XD9 take a list of exactly 295 lines: a blank second line
    // and 293 good ones.
    QByteArray xdList = "Piano\tA\t0\t0\t1\r\n\r\n";
    for (int i = 0; i < 293; ++i) xdList += QByteArray("Piano\tS\t0\t0\t") + QByteArray::number(i % 128 + 1) + "\r\n";
    const Case cases[] = {
        {104, "_Ketron_Event.txt", "Piano\tA\t0\t1\r\n\r\nPiano\tB\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron Event", "sounds 1, categories 1,"},
        {100, "_MBMusic_ProMax.txt", "Piano\tA\t0\t0\r\n  \r\nPiano\tB\t1\t0\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für MB Music PRO.MAX", "sounds 1, categories 1,"},
        {85, "_Limex_G4.txt", "Piano\tA\t0\t0\t1\r\n\r\nOrgel\tB\t0\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Limex G4", "sounds 1, categories 1,"},
        {85, "_Limex_G4.txt", "Piano\tA\t0\t0\t1\r\nOrgel\tB\t0\t0\t2\r\n\r\n",
         "Fehler in Zeile 3 beim Import der Sounds für Limex G4", "sounds 2, categories 2,"},
        {85, "_Limex_G4.txt", "Piano\tA\t0\t0\t1\r\nOrgel\tB\t0\t0\t2\r\n", "", "sounds 2, categories 2,"},
        {93, "_Limex_G5.txt", "Piano\tA\t0\t1\r\n\r\nPiano\tB\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Limex G5", "sounds 1, categories 1,"},
        {65, "_Limex_HQ200.txt", "Piano\tA\t0\t0\t1\r\n\r\nPiano\tB\t0\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Limex HQ200", "sounds 1, categories 1,"},
        {94, "_V3Sound_MMEdition.txt", "Piano\tA\t0\t0\t1\r\n\r\nPiano\tB\t0\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für V3Sound MM-Edition", "sounds 1, categories 1,"},
        {55, "_Ketron_Audya.txt", "Piano\tA\t0\t0\t1\r\n\r\nPiano\tB\t0\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron Audya", "sounds 1, categories 1,"},
        {76, "_Ketron_SD1000.txt", "Piano\tA\t0\t1\r\n\r\nPiano\tB\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron SD1000", "sounds 1, categories 1,"},
        {73, "_Ketron_SD1000.txt", "Piano\tA\t0\t1\r\n\r\nPiano\tB\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Ketron SD1000", "sounds 1, categories 1,"},
        {49, "_Ketron_XD3.txt", xdList, "Fehler in Zeile 2 beim Import der Sounds für Ketron XD3",
         "sounds 1, categories 1,"},
        {50, "_Ketron_XD9.txt", xdList, "Fehler in Zeile 2 beim Import der Sounds für Ketron XD9",
         "sounds 1, categories 1,"},
        {99, "_M-Live_Okyweb4.txt", "Piano\tA\t0\t1\r\n\r\nPiano\tB\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für M-Live Okyweb4", "sounds 1, categories 1,"},
        {60, "_Roland_VIMA_JM-8.txt", "Piano\tA\t0\t4\t1\r\n  \r\nPiano\tB\t0\t4\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Roland VIMA JM-8", "sounds 1, categories 1,"},
        {53, "_Technics_KN6000.txt", "Piano\tA\t32\t0\t1\r\n\r\nPiano\tB\t32\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Technics KN6000", "sounds 1, categories 1,"},
        {64, "_Korg_Pa3Xm_User.txt", "Piano\tA\t121\t64\t0\r\n\r\nPiano\tB\t121\t64\t1\r\n",
         "Fehler in Zeile 2 beim Import der User-Sounds für Korg Pa3Xm", "group user: sounds 1, categories 1,"},
        {67, "_Miditemp_MP11.txt", "Piano\tA\t0\t1\r\n\r\nPiano\tB\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Sounds für Miditemp MP11", "group factory: sounds 1, categories 1,"},
        {78, "_Korg_Kronos.txt", "Piano\tA\t0\t0\r\n\r\nPiano\tB\t1\t0\r\n",
         "Fehler in Zeile 2 beim Import der Voices für Korg Kronos", "group presets: sounds 1, categories 1,"},
        {82, "_Korg_Pa4Xm_Factory.txt", "Piano\tA\t0\t0\t1\r\n\r\nPiano\tB\t0\t0\t2\r\n",
         "Fehler 1 in Zeile 2 beim Import der Factory-Sounds für Korg Pa4Xm", "group factory: sounds 1, categories 1,"},
        {68, "_Roland_Juno-Stage_Presets.txt", "Piano\tA\t0\t0\t1\r\n\r\nPiano\tB\t0\t0\t2\r\n",
         "Fehler in Zeile 2 beim Import der Presets für Roland Juno-Stage:", "group presets: sounds 1, categories 1,"},
        // the Tyros read their lists unsorted here (the Tyros 4 sorts only in the window)
        {31, "_Yamaha_Tyros2_GM2.txt", "Piano\tA\t121\t1\t1\r\n\r\nPiano\tB\t121\t1\t2\r\n",
         "Fehler in Zeile 2 beim Import der GM2 Sounds für Tyros2", "group gm2: sounds 1, categories 1,"},
        {54, "_Yamaha_Tyros3_Panel.txt", "Piano\tA\t0\t1\t1\r\n  \r\nPiano\tB\t0\t1\t2\r\n",
         "Fehler in Zeile 2 beim Import der Panel Sounds für Tyros3", "group panel: sounds 1, categories 1,"},
        {62, "_Yamaha_Tyros4_XG.txt", "Piano\tA\t0\t1\t1\r\n\r\nPiano\tB\t0\t1\t2\r\n",
         "Fehler in Zeile 2 beim Import der XG Sounds für Tyros4", "group xg: sounds 1, categories 1,"},
        {62, "_Yamaha_Tyros4_XG.txt", "Piano\tA\t0\t1\t1\r\nPiano\tB\t0\t1\t2\r\n", "",
         "group xg: sounds 2, categories 1,"},
        {74, "_Yamaha_Tyros5_Legacy.txt", "Piano\tA\t0\t1\t1\r\n\r\nPiano\tB\t0\t1\t2\r\n",
         "Fehler in Zeile 2 beim Import der Legacy Sounds für Tyros5", "group legacy: sounds 1, categories 1,"},
        // the Genos passes blank lines over, counting from the first line that is not blank
        {87, "_Yamaha_Genos_XG.txt", "\r\nPiano\tA\t0\t1\t1\r\n\r\nPiano\tB\t0\t1\t2\r\n", "",
         "group xg: sounds 2, categories 1,"},
        {87, "_Yamaha_Genos_XG.txt", "\r\nPiano\tA\t0\t1\t1\r\nPiano\tB\t0\t1\r\nPiano\tC\t0\t1\t3\r\n",
         "Fehler in Zeile 2 beim Import der XG Sounds für Genos", "group xg: sounds 1, categories 1,"},
        // its Custom voices and kits: blanks around the numbers do not count; a
        // short line is told with the fields it lacks
        {87, "_Yamaha_Genos_Custom.txt", "P\tA\t 1 \t 2 \r\nP\tShort\t1\r\nP\tB\t1\t3\r\n",
         "Weniger als 4 Felder in Zeile 2 von 3 beim Import der Custom Sounds für Genos",
         "group custom: sounds 2, categories 1,"},
        {87, "_Yamaha_Genos_CustomDrums.txt", "K1\t 5 \t 2 \r\nK2\t5\r\nK3\t1\t1\r\n",
         "Weniger als 3 Felder in Zeile 2 beim Import der Custom Drums für Genos", "kits 1\n"},
        // sorted before reading: the blank line is passed over
        {86, "_Limex_G4Plus.txt", "Piano\tA\t0\t0\t1\r\n\r\nOrgel\tB\t0\t0\t2\r\n", "", "sounds 2, categories 2,"},
        {95, "_V3Sound_SonorityXXL.txt", "Piano\tA\t0\t0\t1\r\n\r\nOrgel\tB\t0\t0\t2\r\n", "",
         "sounds 2, categories 2,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text.left(60).toStdString());
        const soundtest::ScratchDirs files;
        testutil::writeFileBytes(files.path(c.file), c.text);
        const testutil::ToolRun r = testutil::runSmftool({"sounds", "pages", QString::number(c.code)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err.section(u'\n', 0, 0), QString::fromUtf8(c.told)) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.counts))) << r.out.left(300).toStdString();
    }
}
