// smftool convert opens a song with the options window's count-in removal
// as the program's open does: the clicks go, an empty lead-in measure is cut.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

using namespace testutil;

namespace {

// Format 1, 480 ticks per quarter, four tracks: a 4/4 conductor; drums on
// channel 10 with four clicks of closed hi-hat (42) a quarter apart, each
// 100 ticks long, then `after`; a melody whose program change stands at 0
// and whose note starts with the music; a lyrics track.
QByteArray countInSong(bool lyricInMeasureTwo)
{
    const QByteArray header = QByteArray::fromHex("4d546864000000060001000401e0");
    const QByteArray conductor = QByteArray::fromHex("4d54726b0000000c" "00ff580404021808" "00ff2f00");
    const QByteArray clicks = QByteArray::fromHex("00992a64" "64892a40" "827c992a64" "64892a40" "827c992a64" "64892a40"
                                                  "827c992a64" "64892a40");
    QByteArray drums, melody, lyrics;
    if (lyricInMeasureTwo) {
        // kick at 3840, the melody's note at 3840, a lyric "la" at 2000
        drums = clicks + QByteArray::fromHex("917c992464" "3c892440" "00ff2f00");
        melody = QByteArray::fromHex("00c001" "9e00903c64" "8360803c00" "00ff2f00");
        lyrics = QByteArray::fromHex("8f50ff05026c61" "00ff2f00");
    } else {
        // side stick at 1920, kick at 1960, the melody's note at 1920
        drums = clicks + QByteArray::fromHex("827c992564" "1e892540" "0a992464" "28892440" "00ff2f00");
        melody = QByteArray::fromHex("00c001" "8f00903c64" "8360803c00" "00ff2f00");
        lyrics = QByteArray::fromHex("00ff2f00");
    }
    auto chunk = [](const QByteArray& body) {
        QByteArray c("MTrk");
        for (int s = 24; s >= 0; s -= 8) c += char((body.size() >> s) & 0xFF);
        return c + body;
    };
    return header + conductor + chunk(drums) + chunk(melody) + chunk(lyrics);
}

}  // namespace

TEST(SmftoolCountIn, ConvertRemovesTheCountInAsTheOptionsSay)
{
    QTemporaryDir dir;
    const QString cut = dir.filePath("cut.mid"), radical = dir.filePath("radical.mid");
    ASSERT_TRUE(writeFileBytes(cut, countInSong(true)));
    ASSERT_TRUE(writeFileBytes(radical, countInSong(false)));
    const NoteTuple hat0{9, 42, 0, 100}, hat1{9, 42, 480, 580}, hat2{9, 42, 960, 1060}, hat3{9, 42, 1440, 1540};

    struct Case {
        const char* name;
        QString in;
        QStringList options;
        std::vector<NoteTuple> notes;  // (channel, key, on, off), sorted
        int64_t lyricTick;             // -1: no lyric
    };
    const std::vector<Case> cases = {
        // off (the default): nothing moves
        {"kept", cut, {}, {{0, 60, 3840, 4320}, hat0, hat1, hat2, hat3, {9, 36, 3840, 3900}}, 2000},
        // the clicks go; measure 2 holds only the lyric: it is cut, the
        // lyric lands 4 ticks into the measure that followed
        {"cut", cut, {"--remove-count-in"}, {{0, 60, 1920, 2400}, {9, 36, 1920, 1980}}, 1924},
        // music in measure 2: nothing is cut; the side stick stays ...
        {"plain", radical, {"--remove-count-in"}, {{0, 60, 1920, 2400}, {9, 36, 1960, 2000}, {9, 37, 1920, 1950}}, -1},
        // ... unless radical
        {"radical", radical, {"--remove-count-in", "--radical"}, {{0, 60, 1920, 2400}, {9, 36, 1960, 2000}}, -1},
    };
    for (const Case& c : cases) {
        const QString out = dir.filePath(QString::fromLatin1(c.name) + ".out.mid");
        QStringList args{"convert", c.in, out, "--format", "1"};
        args += c.options;
        const auto r = testutil::runSmftool(args);
        ASSERT_EQ(r.code, 0) << c.name << ": " << r.err.toStdString();
        const QByteArray written = readFileBytes(out);
        std::vector<NoteTuple> want = c.notes;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(scanNotes(written), want) << c.name;
        int64_t lyric = -1;
        for (const auto& trk : scanSmf(written).tracks)
            for (const ScannedEvent& e : trk)
                if (e.status == 0xFF && e.metaType == 5 && e.data == "la") lyric = e.tick;
        EXPECT_EQ(lyric, c.lyricTick) << c.name;
    }

    // "Radical remove" can only be ticked with the removal on.
    const auto bad = testutil::runSmftool({"convert", radical, dir.filePath("bad.mid"), "--format", "1", "--radical"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("bad.mid")));
}
