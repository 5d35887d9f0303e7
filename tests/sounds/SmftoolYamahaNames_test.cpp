// `smftool sounds name` for the Yamaha arrangers, and the strip names every
// corpus song shows on their routes (what `smftool dump --names` prints).
#include "../../tools/smftool/cmd_yamaha_names.cpp"

#include "app/SongIO.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>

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
