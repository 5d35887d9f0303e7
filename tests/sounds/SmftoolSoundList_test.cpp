// `smftool soundlist`: the list import, the save command and the Kronos kit
// table run headless through the browsers' core functions.
#include "../../tools/smftool/cmd_soundlist.cpp"

#include "SoundsTestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int runSoundList(const QStringList& args, std::string& out)
{
    testing::internal::CaptureStdout();
    const int rc = smftoolSoundList(args);
    out = testing::internal::GetCapturedStdout();
    return rc;
}

}  // namespace

TEST(SmftoolSoundList, ReadSaveAndKronos)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("_Limex_G4.txt");
    soundtest::writeFile(in, "Orgel\tDrawbar Orgel\t0\t0\t17\r\n\tJazz\t30\t0\t0\r\nBass\tTuba\t30\t0\t2\r\n");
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
    soundtest::writeFile(plain, "Piano\tGrand\t121\t0\t0\r\n\tBright\t121\t0\t1\r\n");
    const QString target = dir.filePath("_Korg_Pa700_Factory.txt");
    const QStringList pa = {"--columns", "cat,name,msb,lsb,prog"};
    EXPECT_EQ(runSoundList(QStringList{"save", plain, target} + pa, out), 0);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Piano\tGrand\t121\t0\t0\r\nPiano\tBright\t121\t0\t1\r\n"));
    f.close();
    EXPECT_EQ(runSoundList(QStringList{"save", plain, target, "--german"} + pa, out), 2);
    EXPECT_EQ(out, "question Es existiert bereits eine Datei mit dem Namen \"_Korg_Pa700_Factory.txt\"!\\r"
                   "Wollen Sie diese Datei \xC3\xBC" "berschreiben?\n");

    EXPECT_EQ(runSoundList({"kronos", "0", "15", "106"}, out), 0);
    EXPECT_EQ(out, "21\n");
    EXPECT_EQ(runSoundList({"kronos-row", "51"}, out), 0);
    EXPECT_EQ(out, "0 15 125\n");
    EXPECT_EQ(runSoundList({"note", "D#1"}, out), 0);
    EXPECT_EQ(out, "39\n");
    EXPECT_EQ(runSoundList({"kit", "127-0-18 Rock Drum Kit (Live!)", "--head", "dashed"}, out), 0);
    EXPECT_EQ(out, "kit 127/0/17 Rock Drum Kit (Live!)\nbase 0\nshares -1\nnotes \n");
}
