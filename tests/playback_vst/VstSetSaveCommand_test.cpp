// smftool vstset save: a set is written only when every plug-in named on the
// command line is loaded; otherwise the tool fails and leaves the folder (and
// an existing pair) as it was.
#include "platform_audio/AudioTestUtil.h"
#include "support/SmftoolRun.h"

#include <QDir>
#include <QTemporaryDir>

using namespace audiotest;
using namespace testutil;

TEST(VstSetSaveCommand, APlugInThatDoesNotLoadFailsAndWritesNothing)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    QTemporaryDir dir;
    const QString junk = dir.path() + "/junk.so";
    ASSERT_TRUE(writeFileBytes(junk, "no plug-in"));
    const struct {
        const char* what;
        QStringList plugins;
    } cases[] = {
        {"an instrument file that is no plug-in", {"--vsti", junk}},
        {"an effect file that is no plug-in", {"--vsti", karsPath(), "--vst", junk}},
        {"a missing instrument file", {"--vsti", dir.path() + "/missing.so"}},
        {"an effect given as the instrument", {"--vsti", freeverbPath()}},
        {"a good instrument before a bad one", {"--vsti", karsPath(), "--vsti", junk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        ASSERT_TRUE(writeFileBytes(junk, "no plug-in"));
        const QString set = dir.path() + "/song.osvsti";
        const ToolRun r = runSmftool(QStringList{"vstset", "save", set} + c.plugins);
        EXPECT_EQ(r.code, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(set));
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/song.osvst"));
        EXPECT_FALSE(r.err.isEmpty());

        // An existing pair stays exactly as it was.
        ASSERT_TRUE(writeFileBytes(set, "old set"));
        ASSERT_TRUE(writeFileBytes(dir.path() + "/song.osvst", "old effects"));
        EXPECT_EQ(runSmftool(QStringList{"vstset", "save", set} + c.plugins).code, 1);
        EXPECT_EQ(readFileBytes(set), QByteArray("old set"));
        EXPECT_EQ(readFileBytes(dir.path() + "/song.osvst"), QByteArray("old effects"));
    }
}

TEST(VstSetSaveCommand, LoadedPlugInsAreSavedAsAPair)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    QTemporaryDir dir;
    const QString set = dir.path() + "/song.osvsti";
    const ToolRun r = runSmftool({"vstset", "save", set, "--vsti", karsPath(), "--vst", freeverbPath()});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    // Kars keeps no state chunk: its slot header names it with chunk length 0.
    const QByteArray b = readFileBytes(set);
    ASSERT_EQ(b.size(), 68);
    EXPECT_EQ(b.left(16), QByteArray("VSTi_Format_1.2:"));
    EXPECT_NE(b.mid(16, 4), QByteArray(4, '\0'));
    EXPECT_EQ(b.mid(21, 4), QByteArray(4, '\0'));
    EXPECT_EQ(b.mid(25, 36), QByteArray(36, '\0'));
    EXPECT_EQ(b.right(7), QByteArray("VSTiEnd"));
    EXPECT_TRUE(QFileInfo(dir.path() + "/song.osvst").size() > 0);
}

// A set named without the usual ending is written under exactly that name,
// its effect file under that name without the last character.
TEST(VstSetSaveCommand, ANameWithoutTheEndingIsTakenAsGiven)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    QTemporaryDir dir;
    const ToolRun r = runSmftool({"vstset", "save", dir.path() + "/myset", "--vsti", karsPath()});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"myse", "myset"}));
    EXPECT_EQ(readFileBytes(dir.path() + "/myset").left(16), QByteArray("VSTi_Format_1.2:"));
    EXPECT_TRUE(readFileBytes(dir.path() + "/myse").startsWith("osVST_format_1.0\r\n"));
}

// smftool vstset load: the effect settings file beside the set (its name
// without the last character) is applied to the loaded effect with its ID; a
// stored effect that is not loaded is named.
TEST(VstSetSaveCommand, LoadAppliesTheEffectFileBesideTheSet)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    QTemporaryDir dir;
    // An instrument set without chunks: tag, five empty headers, end tag.
    const QString set = dir.path() + "/myset";
    ASSERT_TRUE(writeFileBytes(set, QByteArray("VSTi_Format_1.2:") + QByteArray(45, '\0') + "VSTiEnd"));
    // MaFreeverb's block bypassed at 30, -5 with four values; a second block
    // for an effect that is not loaded.
    ASSERT_TRUE(writeFileBytes(dir.path() + "/myse",
                               "osVST_format_1.0\r\n-\r\n"
                               "1145923190\r\nOff\r\n0\r\n30\r\n-5\r\n0\r\nno\r\n0.25/0.5/0.75/0\r\n0\r\nMaFreeverb\r\n"
                               "42\r\nOn\r\n0\r\n0\r\n0\r\n0\r\nno\r\n\r\n0\r\nGone Verb\r\n"));
    const ToolRun r = runSmftool({"vstset", "load", set, "--vsti", karsPath(), "--vst", freeverbPath()});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("The VST-plugin Gone Verb is not available\rand therefor ignodered.")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("instrument 1 Kars (VSTi): state kept")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("effect 1 MaFreeverb: bypassed, place 30 -5, parameters 0.25/0.5/0.75/0"))
        << r.out.toStdString();

    EXPECT_EQ(runSmftool({"vstset", "load", dir.path() + "/missing.osvsti", "--vsti", karsPath()}).code, 1);
}
