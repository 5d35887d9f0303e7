// `smftool launch` tells what the Edit menu would do with the song: an entry
// the menu offers disabled reads "disabled" (with the menu's reason), never
// "opens"; an unknown model code is refused instead of standing for GM.
#include "../../tools/smftool/cmd_launch.cpp"

#include "app/AppTestUtil.h"
#include "app/SongIO.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>

using namespace vlx;

namespace {

// The report's lines as tool name -> what it says.
QMap<QString, QString> launchLines(const QString& path, bool german, bool noteCheck)
{
    SettingsValues settings;
    settings.GeneralMidiCheck = noteCheck;
    settings.GermanLanguage = german;
    HeadlessSong t(0, settings);
    if (!t.open(path)) return {};
    QMap<QString, QString> lines;
    for (const QString& line : smftoolLaunchReport(t, german).split('\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf('\t');
        lines.insert(line.left(tab), line.mid(tab + 1));
    }
    return lines;
}

}  // namespace

TEST(SmftoolLaunch, DisabledEntriesReadDisabledNotOpens)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    const QString song = apptest::writeFile(dir.filePath("song.mid"), apptest::smallSong(60));
    ASSERT_FALSE(song.isEmpty());

    const QMap<QString, QString> en = launchLines(song, false, true);
    ASSERT_EQ(en.size(), int(EditTool::Count));
    const std::pair<const char*, const char*> checked[] = {
        {"ListEditor", "opens"},
        {"Tempo", "opens"},
        {"RangeCopy", "opens"},  // the note check passed
        {"MidiLonger", "opens"},
        {"MidiShorter", "disabled"},  // the song ends long before measure 999
        {"Undo", "disabled"},         // nothing to undo after opening
        {"RolandInsertFX", "disabled"},  // a GM song: only the Sound Canvas models have the editor
        {"DrumEditor1", "opens"},     // the drum part on channel 10
        {"DrumEditor2", "disabled"},  // no second drum part
    };
    for (const auto& [tool, what] : checked) EXPECT_EQ(en.value(tool), QString::fromUtf8(what)) << tool;

    // The note check switched off: the range tools are disabled with the menu's reason.
    const QMap<QString, QString> unchecked = launchLines(song, false, false);
    for (const char* tool : {"RangeCopy", "RangeDelete", "RangeTranspose"})
        EXPECT_EQ(unchecked.value(tool), QStringLiteral("disabled: General MIDI check is disabled!")) << tool;
    const QMap<QString, QString> de = launchLines(song, true, false);
    EXPECT_EQ(de.value("RangeCopy"), QStringLiteral("disabled: Midifile-Überprüfung ist abgeschaltet!"));
    EXPECT_EQ(de.value("RolandInsertFX"), QStringLiteral("disabled"));

    // Only the codes of the models are accepted.
    for (const char* code : {"999", "-1", "106", "x"})
        EXPECT_EQ(smftoolLaunch({"--model", code, song}), 2) << code;
    testing::internal::CaptureStdout();
    EXPECT_EQ(smftoolLaunch({"--model", "105", song}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Tempo\topens"), std::string::npos);

    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}

// The drum splitter waits for "Check program changes": off, it is disabled
// with the caption that names the setting, in either language.
TEST(SmftoolLaunch, DrumSplitterFollowsCheckProgramChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    const QString song = apptest::writeFile(dir.filePath("song.mid"), apptest::smallSong(60));
    ASSERT_FALSE(song.isEmpty());
    const std::pair<QStringList, const char*> cases[] = {
        {{"--model", "19", "--auto-prog", "off", song}, "DrumSplitter\tdisabled: Drum splitter (activate \"Check program changes\")\n"},
        {{"--de", "--model", "19", "--auto-prog", "off", song},
         "DrumSplitter\tdisabled: Drum Splitter (\"Program Change anpassen\" aktivieren)\n"},
        {{"--model", "19", "--auto-prog", "on", song}, "DrumSplitter\topens\n"},
        {{"--model", "19", song}, "DrumSplitter\topens\n"},
    };
    for (const auto& [args, line] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        testing::internal::CaptureStdout();
        EXPECT_EQ(smftoolLaunch(args), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find(line), std::string::npos);
    }
    EXPECT_EQ(smftoolLaunch({"--auto-prog", "maybe", song}), 2);
    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}
