// `smftool soundlist`: the list import, the save command and the Kronos kit
// table run headless through the browsers' core functions.
#include "../../tools/smftool/cmd_soundlist.cpp"

#include "SoundsTestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the exit code and replaces `out` with what the command wrote to stdout, so each check
// sees one run alone. Text on stderr is not captured and would not show up in `out`.
int runSoundList(const QStringList& args, std::string& out)
{
    // gtest allows one stdout capture at a time, so each start must be paired with the fetch below
    // before the next run.
    testing::internal::CaptureStdout();
    const int rc = smftoolSoundList(args);
    out = testing::internal::GetCapturedStdout();
    return rc;
}

}  // namespace

// The exit codes differ by outcome: a list with a failed line still reads with 0, a save that
// meets an existing file returns 2 with its question, and a save whose lines all failed returns 1.
TEST(SmftoolSoundList, ReadSaveAndKronos)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("_Limex_G4.txt");
    soundtest::writeFile(in, "Orgel\tDrawbar Orgel\t0\t0\t17\r\n\tJazz\t30\t0\t0\r\nBass\tTuba\t30\t0\t2\r\n");
    // With base 1 the file's program 17 becomes 16, while the 0 in the second line would become
    // -1. The prefix rule puts "GM " before names whose msb is 0.
    const QStringList g4 = {"--columns", "cat,name,msb,lsb,prog,remark", "--base", "1", "--prefix", "msb:0:GM ",
                            "--tail", QString::fromUtf8(" beim Import der Sounds für Limex G4")};
    std::string out;
    EXPECT_EQ(runSoundList(QStringList{"read", in} + g4, out), 0);
    EXPECT_EQ(out, "category 0 Orgel\n"
                   "sound 0 0/0/16 GM Drawbar Orgel\n"
                   "message Fehler in Zeile 2 beim Import der Sounds f\xC3\xBCr Limex G4\\r\\tJazz\\t30\\t0\\t0\n"
                   "entries 1 bad 1 stopped\n");

    // the save command: a list read in a plain layout is written back in the list format
    const QString plain = dir.filePath("plain.txt");
    // The second line leaves its category empty and takes Piano from the line above; the saved
    // file spells it out on both lines.
    soundtest::writeFile(plain, "Piano\tGrand\t121\t0\t0\r\n\tBright\t121\t0\t1\r\n");
    const QString target = dir.filePath("_Korg_Pa700_Factory.txt");
    const QStringList pa = {"--columns", "cat,name,msb,lsb,prog"};
    EXPECT_EQ(runSoundList(QStringList{"save", plain, target} + pa, out), 0);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Piano\tGrand\t121\t0\t0\r\nPiano\tBright\t121\t0\t1\r\n"));
    f.close();
    // The same save again now finds the target written above, so it ends at the question.
    EXPECT_EQ(runSoundList(QStringList{"save", plain, target, "--german"} + pa, out), 2);
    // The literal is split after \xBC because a hex escape takes in all hex digits that follow,
    // and the "be" of "berschreiben" would count as such.
    EXPECT_EQ(out, "question Es existiert bereits eine Datei mit dem Namen \"_Korg_Pa700_Factory.txt\"!\\r"
                   "Wollen Sie diese Datei \xC3\xBC" "berschreiben?\n");

    // A list whose lines all fail writes nothing and says so; an existing target stays.
    const QString broken = dir.filePath("broken.txt");
    soundtest::writeFile(broken, "Piano\tShort\r\n");
    const QString untouched = dir.filePath("untouched.txt");
    EXPECT_EQ(runSoundList(QStringList{"save", broken, untouched} + pa, out), 1);
    EXPECT_EQ(out, "message Fehler in Zeile 1\\rPiano\\tShort\n");
    EXPECT_FALSE(QFile::exists(untouched));

    // `kronos` looks up the row for three numbers, `kronos-row` gives the three numbers of a row.
    EXPECT_EQ(runSoundList({"kronos", "0", "15", "106"}, out), 0);
    EXPECT_EQ(out, "21\n");
    EXPECT_EQ(runSoundList({"kronos-row", "51"}, out), 0);
    EXPECT_EQ(out, "0 15 125\n");
    // Octave 1 starts at 36 here, and D# lies three semitones higher: 39.
    EXPECT_EQ(runSoundList({"note", "D#1"}, out), 0);
    EXPECT_EQ(out, "39\n");
    // The kit's program is counted from 1 in the dashed heading, so 18 is reported as 17.
    EXPECT_EQ(runSoundList({"kit", "127-0-18 Rock Drum Kit (Live!)", "--head", "dashed"}, out), 0);
    EXPECT_EQ(out, "kit 127/0/17 Rock Drum Kit (Live!)\nbase 0\nshares -1\nnotes \n");
}

TEST(SmftoolSoundList, MessageFormsAndNamedSave)
{
    QTemporaryDir dir;
    // Korg Pa: a bad number is "Fehler 2" with the line and passed over, a short line
    // "Fehler 1" without it, and the import stops
    const QString pa = dir.filePath("_Korg_Pa4Xm_Factory.txt");
    soundtest::writeFile(pa, "Piano\tA\t121\t0\t0\r\nPiano\tB\t121 \t0\t1\r\nPiano\tC\t121\t0\r\nPiano\tD\t121\t0\t3\r\n");
    const QString tail = QString::fromUtf8(" beim Import der Factory-Sounds für Korg Pa4Xm");
    std::string out;
    EXPECT_EQ(runSoundList({"read", pa, "--columns", "cat,name,msb,lsb,prog", "--bad", "skip", "--tail", tail,
                            "--short-prefix", "Fehler 1 in Zeile ", "--short-show", "none", "--bad-prefix",
                            "Fehler 2 in Zeile "},
                           out),
              0);
    EXPECT_EQ(out, "category 0 Piano\n"
                   "sound 0 121/0/0 A\n"
                   "message Fehler 2 in Zeile 2 beim Import der Factory-Sounds f\xC3\xBCr Korg Pa4Xm\\rPiano\\tB\\t121 \\t0\\t1\n"
                   "message Fehler 1 in Zeile 3 beim Import der Factory-Sounds f\xC3\xBCr Korg Pa4Xm\n"
                   "entries 1 bad 2 stopped\n");

    // Genos custom voices: trimmed numbers, the short line counted and quoted
    const QString custom = dir.filePath("_Yamaha_Genos_Custom.txt");
    soundtest::writeFile(custom, "Pack\tV1\t 3 \t5 \r\nPack\tShort\t3\r\n");
    // The list has no msb column, so `--msb` supplies 63 for the sounds. With `--short skip` the
    // summary counts the bad line but does not end in "stopped".
    EXPECT_EQ(runSoundList({"read", custom, "--columns", "cat,name,lsb,prog", "--msb", "63", "--trim-numbers",
                            "--short", "skip", "--short-prefix", "Weniger als 4 Felder in Zeile ", "--short-show",
                            "quoted", "--short-total", "--tail", QString::fromUtf8(" beim Import der Custom Sounds für Genos")},
                           out),
              0);
    EXPECT_EQ(out, "category 0 Pack\n"
                   "sound 0 63/3/5 V1\n"
                   "message Weniger als 4 Felder in Zeile 2 von 2 beim Import der Custom Sounds f\xC3\xBCr Genos\\r\"Pack\\tShort\\t3\"\n"
                   "entries 1 bad 1\n");

    // Technics KN6000: the English question names the file without extension, and a
    // message follows the save
    const QString kn = dir.filePath("_Technics_KN6000.txt");
    const QStringList knLayout = {"--columns", "cat,name,msb,lsb,prog", "--named"};
    EXPECT_EQ(runSoundList(QStringList{"save", pa, kn} + knLayout, out), 0);
    EXPECT_EQ(out, "message Fehler in Zeile 2\\rPiano\\tB\\t121 \\t0\\t1\n"
                   "written 1 lines\n"
                   "message The sounds were save in file \"_Technics_KN6000\", into the install dir!\n");
    EXPECT_EQ(runSoundList(QStringList{"save", pa, kn} + knLayout, out), 2);
    EXPECT_EQ(out, "message Fehler in Zeile 2\\rPiano\\tB\\t121 \\t0\\t1\n"
                   "question There is already a file with the name \"_Technics_KN6000\"!\\rDo you want to overwrite it?\n");

    // a list without sounds writes nothing, also over an existing file
    const QString none = dir.filePath("none.txt");
    soundtest::writeFile(none, "\r\n\r\n");
    // `--force` gets past the question, yet an empty list leaves the file alone. Unlike a list
    // whose lines all fail, this counts as success.
    EXPECT_EQ(runSoundList(QStringList{"save", none, kn, "--force"} + knLayout, out), 0);
    EXPECT_EQ(out, "nothing written\n");
    QFile written(kn);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Still the single line from the first save.
    EXPECT_EQ(written.readAll(), QByteArray("Piano\tA\t121\t0\t0\r\n"));
}

TEST(SmftoolSoundList, KronosArgumentsOutsideADataByteAreRefused)
{
    // 256 and 282 would wrap to 0 and 26 in a byte and name kit row 0
    std::string out;
    // Besides the values that are too large for a byte, the list holds text that is no number and
    // a row number too large for a 32-bit int.
    for (const QStringList& args : {QStringList{"kronos", "256", "16", "26"}, QStringList{"kronos", "0", "16", "282"},
                                    QStringList{"kronos", "0", "x", "26"}, QStringList{"kronos-row", "abc"},
                                    QStringList{"kronos-row", "99999999999"}}) {
        EXPECT_EQ(runSoundList(args, out), 1) << args.join(' ').toStdString();
        EXPECT_EQ(out, "") << args.join(' ').toStdString();
    }
    // -1 is accepted as an argument: the lookup finds no row and prints -1 with exit code 0,
    // unlike the refusals above, which print nothing to stdout.
    EXPECT_EQ(runSoundList({"kronos", "-1", "-1", "-1"}, out), 0);
    EXPECT_EQ(out, "-1\n");
    EXPECT_EQ(runSoundList({"kronos-row", "78"}, out), 0);
    EXPECT_EQ(out, "0 -1 -1\n");
}
