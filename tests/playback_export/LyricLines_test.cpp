#include "playback/export/LyricLines.h"

#include "ExportTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using namespace exporttest;

TEST(LyricLines, TimeTexts)
{
    const std::pair<int32_t, const char*> cases[] = {
        {61234, "01:01.234"}, {5, "00:00.005"}, {600000, "10:00.000"}, {0, "00:00.000"}, {59999, "00:59.999"},
        {60000 * 256 + 1500, "00:01.500"},  // minutes modulo 256
        {6000000, "0100:00.000"}, {60000 * 255 + 59999, "0255:59.999"},  // three-digit minutes get a "0" too
    };
    for (const auto& [t, want] : cases) EXPECT_EQ(LyricTimeText(t), QString(want)) << t;
}

TEST(LyricLines, LinesOfTheWorkedExample)
{
    AHyphens h = syllables({{1000, "Hel"}, {1500, "lo "}, {2000, "\r"}, {2500, "world"}});
    EXPECT_EQ(BuildTimedLyricLines(h, 4, 0),
              (QStringList{"00:01.000 Hel-", "00:01.500 lo ", "00:02.000 ***_NL_***", "00:02.500 world"}));
    EXPECT_EQ(h[3].MTC, QString("00:02.500"));

    // An empty syllable gives no line; a syllable before a line end keeps no dash.
    AHyphens g = syllables({{0, "A"}, {100, ""}, {200, "b"}, {300, "\r"}});
    EXPECT_EQ(BuildTimedLyricLines(g, 4, 0), (QStringList{"00:00.000 A-", "00:00.200 b", "00:00.300 ***_NL_***"}));
}

TEST(LyricLines, TimesFromALaterStart)
{
    struct Case { int index; int32_t at; int32_t start; int32_t want; };
    const Case cases[] = {
        {5, 59000, 60000, 50}, {150, 61000, 60000, 1500}, {0, 61000, 60000, 1000}, {3, 70000, 0, 70000},
    };
    for (const Case& c : cases) EXPECT_EQ(SyllableExportTime(c.index, c.at, c.start), c.want) << c.index;
}

TEST(LyricLines, TimingFileBesideTheAudio)
{
    EXPECT_EQ(LyricsTimingFileName("/audio/song.wav"), QString("/audio/song.oke"));
    EXPECT_EQ(LyricsTimingFileName("/audio/song.wave"), QString("/audio/song..oke"));

    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(WriteLyricsTimingFile(dir.filePath("s.wav"), {"00:01.000 Gr\u00fc-", "00:01.500 \u00dfe"}, &error));
    EXPECT_EQ(readAll(dir.filePath("s.oke")), QByteArray("00:01.000 Gr\xfc-\r\n00:01.500 \xdf" "e\r\n"));
    ASSERT_TRUE(WriteLyricsTimingFile(dir.filePath("n.wav"), {}, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("n.oke")));
    EXPECT_FALSE(WriteLyricsTimingFile(dir.filePath("missing/x.wav"), {"00:00.000 a"}, &error));
    EXPECT_TRUE(error.startsWith(dir.filePath("missing/x.oke") + ": ")) << error.toStdString();  // names the file
}

TEST(LyricLines, ClearTextStampsEachLine)
{
    const AHyphens h = syllables({{59900, "Lie"}, {60000, "be "}, {60400, "\r"}, {61000, "Herz"}, {61500, "\r"},
                                  {61800, ""}, {700, "Ende"}});
    EXPECT_EQ(ClearLyricsText(h, int(h.size()), 0, 0), QByteArray("[00:59]Liebe \r\n[01:01]Herz\r\n[00:00]Ende\r\n"));
    // On a Korg Pa800 a [00:00] stamp reads [00:01].
    EXPECT_EQ(ClearLyricsText(h, int(h.size()), 0, 42), QByteArray("[00:59]Liebe \r\n[01:01]Herz\r\n[00:01]Ende\r\n"));
    EXPECT_TRUE(HasLineEnd(h, 3));
    EXPECT_FALSE(HasLineEnd(h, 2));
}

TEST(LyricLines, ClearAndTimedLinesShareTheExportsOrigin)
{
    AHyphens h = syllables({{45000, "Late"}, {45500, "\r"}, {52000, "Later"}});
    const QByteArray clear = ClearLyricsText(h, 3, 30000, 0);
    const QStringList timed = BuildTimedLyricLines(h, 3, 30000);
    EXPECT_EQ(clear, QByteArray("[00:15]Late\r\n[00:22]Later\r\n"));
    EXPECT_EQ(timed, (QStringList{"00:15.000 Late", "00:15.500 ***_NL_***", "00:22.000 Later"}));
}
