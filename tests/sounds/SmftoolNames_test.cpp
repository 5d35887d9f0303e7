// `smftool dump --names`: the names the strips show after the song is opened
// as the program opens it.
#include "../../tools/smftool/cmd_names.cpp"
#include "../../tools/smftool/cmd_open.cpp"

#include "SoundsTestUtil.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testutil;

TEST(SmftoolNames, EachTrackShowsTheNameOfItsStripsFirstProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    // Channel 1 starts with program 24 and changes to 40 later; the strip
    // shows the sound it starts with. Channel 3 has a bank select before its
    // program, channel 10 a drum kit.
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    const QByteArray t1 = ev(0, {0xC0, 24}) + ev(0, {0x90, 60, 100}) + ev(96, {0x80, 60, 0}) +
                          ev(384, {0xC0, 40}) + ev(0, {0x90, 62, 100}) + ev(96, {0x80, 62, 0}) + eot();
    const QByteArray t2 = ev(0, {0xB2, 0, 0}) + ev(0, {0xC2, 40}) + ev(0, {0x92, 60, 100}) + ev(96, {0x82, 60, 0}) + eot();
    const QByteArray t3 = ev(0, {0xC9, 0}) + ev(0, {0x99, 36, 100}) + ev(96, {0x89, 36, 0}) + eot();
    const QString path = dir.filePath("names.mid");
    soundtest::writeFile(path, header(1, 4, 96) + chunk(t0) + chunk(t1) + chunk(t2) + chunk(t3));

    vlx::HeadlessSong t(0);
    ASSERT_TRUE(t.open(path)) << t.Loaded.Message.toStdString();
    EXPECT_EQ(smftoolStripNames(t.song, t.Loaded.StripNames), "track 1 channel 1: Nylon-str.Gt\n"
                                                               "track 2 channel 3: Violin\n"
                                                               "track 3 channel 10: Standard\n");
    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}

// With the automatic program change off the strips' names are the queries'
// own answers: a bank the model does not have gets the strip's unknown-sound
// text and the load leaves the bank select as the file has it; on, the name
// falls back to the program's capital voice.
TEST(SmftoolNames, AutomaticProgramChangeOffNamesTheUnknownBank)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    // Tyros 4 channel 1: bank 0/5 program 0, which no voice has.
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    const QByteArray t1 = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 5}) + ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 100}) +
                          ev(96, {0x80, 60, 0}) + eot();
    const QString path = dir.filePath("bank.mid");
    soundtest::writeFile(path, header(1, 2, 96) + chunk(t0) + chunk(t1));
    struct Case {
        bool autoProg;
        const char* lines;
    };
    for (const Case& c : {Case{true, "track 1 channel 1: GrandPiano (XG)\n"}, 
                         Case{false, "track 1 channel 1: Unknown XG-sound\n"}}) {
        SCOPED_TRACE(c.autoProg);
        testing::internal::CaptureStdout();
        EXPECT_EQ(smftoolDumpNames(path, 62, c.autoProg), 0);
        EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()), QLatin1String(c.lines));
    }
    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}
