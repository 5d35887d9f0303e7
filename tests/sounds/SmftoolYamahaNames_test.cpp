// `smftool sounds name` for the Yamaha arrangers, and the strip names every
// corpus song shows on their routes (what `smftool dump --names` prints).
#include "../../tools/smftool/cmd_yamaha_names.cpp"

#include "app/SongIO.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testutil;

TEST(SmftoolYamahaNames, SoundsNamePrintsTheProgramChangeOrKitName)
{
    struct Case {
        QStringList args;
        int code;
        const char* out;
    };
    const Case cases[] = {
        {{"41", "63/5/10"}, 0, "Custom Voice 11\n"},
        {{"41", "0/0/25", "--kit"}, 0, "Standard Kit 1\n"},
        {{"80", "126/0/114", "--kit"}, 0, "Indian Kit\n"},
        {{"62", "5/0/12"}, 0, "Unknown sound\n"},
        {{"62", "5/0/12", "--german"}, 0, "Unbek. Sound\n"},
        {{"70", "121/5/0", "--auto-prog", "on"}, 0, "GrandPiano (GM2)\n"},
        {{"70", "255/255/0", "--auto-prog", "off"}, 0, "Unknown sound\n"},
        // refused: a code of another maker, a program past 127, a missing value
        {{"0", "0/0/0"}, 2, ""},
        {{"41", "0/0/128"}, 2, ""},
        {{"41", "0/0"}, 2, ""},
        {{"41", "0/0/0", "--auto-prog", "yes"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = runSmftool(QStringList{"sounds", "name"} + c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out));
        if (c.code != 0) EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST(SmftoolYamahaNames, EveryCorpusStripWithAProgramIsNamed)
{
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing";
    for (int code : {41, 59, 70, 80, 97, 31, 54, 62, 74, 87}) {
        for (bool autoProg : {false, true}) {
            vlx::SettingsValues settings;
            settings.AutoProgChange = autoProg;
            vlx::HeadlessSong t(code, settings);
            for (const QString& name : files) {
                SCOPED_TRACE(testing::Message() << code << ' ' << name.toStdString() << (autoProg ? " auto" : ""));
                ASSERT_TRUE(t.open(QString(kCorpus) + "/" + name)) << t.Loaded.Message.toStdString();
                for (int s = 0; s < 16; ++s) {
                    if (!t.song.MidiData[size_t(s)].Active || t.song.MidiData[size_t(s)].Patch == -1) continue;
                    EXPECT_NE(t.Loaded.StripNames[size_t(s)], "???") << "strip " << s;
                    EXPECT_FALSE(t.Loaded.StripNames[size_t(s)].isEmpty()) << "strip " << s;
                }
            }
        }
    }
}

// The name a strip shows right after the load repaired a kit the model lacks
// (bank select LSB and program set to 0), with the automatic program change
// on and off. The Tyros 5 keeps the text its kit answer gives; the Genos
// asks the repaired kit again, as the kit that plays there under MSB 126 is
// not the standard kit.
TEST(SmftoolYamahaNames, DumpNamesRightAfterAKitRepair)
{
    struct Case {
        const char* code;
        int ch, msb, lsb, program;
        const char* autoProg;
        const char* line;
    };
    const Case cases[] = {
        {"74", 9, 127, 0, 47, "on", "track 1 channel 10: Standard Kit 1 (Live!Drum)\n"},
        {"74", 9, 127, 0, 47, "off", "track 1 channel 10: Unknown Drum Kit\n"},
        {"74", 4, 127, 5, 47, "on", "track 1 channel 5: Standard Kit 1 (Live!Drum)\n"},
        // a kit the table has is named by it, the LSB not looked at
        {"74", 9, 127, 5, 0, "on", "track 1 channel 10: Standard Kit (Live!)\n"},
        {"74", 2, 126, 0, 5, "on", "track 1 channel 3: SFX Kit 1\n"},
        {"87", 2, 126, 5, 3, "on", "track 1 channel 3: Kit 126-0-001 Legacy\n"},
        {"87", 2, 126, 5, 3, "off", "track 1 channel 3: Unknown Drum Kit\n"},
        {"87", 9, 127, 0, 47, "on", "track 1 channel 10: Standard Kit (Live!)\n"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.msb << '/' << c.lsb << '/' << c.program << ' '
                                        << c.autoProg);
        const int ch = c.ch;
        const QByteArray t = ev(0, {0xB0 | ch, 0, c.msb}) + ev(0, {0xB0 | ch, 32, c.lsb}) +
                             ev(0, {0xC0 | ch, c.program}) + ev(480, {0x90 | ch, 36, 100}) +
                             ev(480, {0x80 | ch, 36, 0}) + eot();
        const QString path = dir.filePath("kit.mid");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t));
        f.close();
        const ToolRun r = runSmftool({"dump", "--names", c.code, "--auto-prog", c.autoProg, path});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.line));
    }
}
