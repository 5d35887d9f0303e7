// Transpose range over every channel moves the chord lines of the lyrics
// that stand alone within the range, keeps the lines' breaks in the saved
// lyric events, and the undo gives the file back byte for byte.
#include "support/TestUtil.h"
#include "playback/Lyrics.h"
#include "tools/EditUndo.h"
#include "tools/ToolTestUtil.h"
#include "tools/TransposeRange.h"

using namespace vlx;
using namespace tooltest;

namespace {

using testutil::kBar;

Ev lyric(int tick, const char* text)
{
    QByteArray t(text);
    QByteArray b = bytes({0xFF, 0x05, int(t.size())});
    return {tick, b + t};
}

QStringList lyricTexts(const QByteArray& file)
{
    QStringList out;
    for (const auto& trk : testutil::scanSmf(file).tracks)
        for (const testutil::ScannedEvent& e : trk)
            if (e.status == 0xFF && e.metaType == 5) out << QString::fromLatin1(e.data);
    return out;
}

}  // namespace

TEST(TransposeRange, ChordLinesOfTheLyricsInTheRangeMoveWithTheirBreaks)
{
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2), lyric(0, "Hello\r"), lyric(kBar, "C G\r"),
                         lyric(kBar + 480, "Sing\r"), lyric(3 * kBar, "F C\r"), lyric(4 * kBar - 5, "A E\r"),
                         lyric(6 * kBar, "D G\r"), lyric(7 * kBar, "La\r")},
                        {on(0, 0, 60), off(480, 0, 60), on(kBar, 0, 62), off(kBar + 480, 0, 62), cc(8 * kBar - 10, 0, 121, 0)}}));
    Song& s = doc.song();
    s.MidiData[0].Active = true;
    ReadHyphensOptions opt;
    opt.SongLength = s.MaxSongPositionTime;
    ReadHyphens(s, opt);
    ASSERT_TRUE(s.ChordsFoundInLyrics);
    const QByteArray before = save(s);

    // One channel: the lyrics stay.
    ASSERT_TRUE(TransposeRange(doc, {{"2", "1"}, {"5", "1"}, 2, 0}, {}, ToolContext{}).Ok);
    EXPECT_EQ(lyricTexts(save(s)), lyricTexts(before));
    ASSERT_TRUE(UndoSongTool(doc));

    // Every channel: the lines from bar 2 up to 8 ticks before bar 5 move by 2.
    ASSERT_TRUE(TransposeRange(doc, {{"2", "1"}, {"5", "1"}, 2, -1}, {}, ToolContext{}).Ok);
    const QByteArray after = save(s);
    // Each event keeps its line break; the chord names move (the transposer may pad the line).
    QStringList lines;
    for (const QString& t : lyricTexts(after)) {
        EXPECT_TRUE(t.endsWith(QLatin1Char('\r'))) << t.toStdString();
        lines << t.trimmed();
    }
    EXPECT_EQ(lines, QStringList({"Hello", "D A", "Sing", "G D", "A E", "D G", "La"}));
    // Read again, the song still has its seven lines.
    ReadHyphens(s, opt);
    int breaks = 0;
    for (int k = 0; k < s.HyphenArrayElements; ++k) breaks += s.HyphenArray[size_t(k)].Text == QLatin1String("\r");
    EXPECT_EQ(breaks, 7);
    ASSERT_TRUE(UndoSongTool(doc));
    EXPECT_EQ(save(s), before);
}
