// `smftool edit ... longer` on songs whose drum track is not track 10: the
// end marker stays on the drum channel, the saved song brings no other strip
// into use, and every further run keeps one marker.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "tools/PianoAndDrumsSong.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace testutil;

bool playsChannel2(const ScannedFile& f)
{
    for (const auto& t : f.tracks)
        for (const ScannedEvent& e : t)
            if (e.status >= 0x80 && e.status < 0xF0 && (e.status & 0x0F) == 1) return true;
    return false;
}

}  // namespace

// "longer" twice in a row, on a fresh song and on one saved with the marker
// on channel 2: one marker, on channel 10 in the drum track, one tick before
// the end; the drum track reads back as channel 10 and strip 2 stays unused.
TEST(SmftoolLonger, TheMarkerStaysOnTheDrumChannelOverRuns)
{
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "saved with the marker on channel 2" : "fresh song");
        QTemporaryDir dir;
        const QString in = dir.filePath("in.mid"), once = dir.filePath("once.mid"), twice = dir.filePath("twice.mid");
        ASSERT_TRUE(writeFileBytes(in, pianoAndDrums(earlier ? ev(9, {0xB1, 121, 0}) : QByteArray())));
        QString from = in;
        for (const QString& out : {once, twice}) {
            SCOPED_TRACE(out.toStdString());
            const ToolRun r = runSmftool({"edit", from, out, "longer"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const ScannedFile f = scanSmf(readFileBytes(out));
            ASSERT_EQ(f.tracks.size(), 3u);
            const std::vector<ScannedReset> resets = resetsOf(f);
            ASSERT_EQ(resets.size(), 1u);
            EXPECT_EQ(resets[0].track, 2);
            EXPECT_EQ(resets[0].status, 0xB9);
            EXPECT_EQ(resets[0].tick + 1, f.tracks[2].back().tick);
            EXPECT_FALSE(playsChannel2(f));

            const ToolRun dump = runSmftool({"dump", out});
            ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
            EXPECT_TRUE(dump.out.contains(QLatin1String("track 2 name \"\" channel 9 "))) << dump.out.toStdString();
            const ToolRun mixer = runSmftool({"mixer", out, dir.filePath("mixed.mid"), "2", "volume", "90"});
            EXPECT_EQ(mixer.code, 1);
            EXPECT_TRUE(mixer.err.contains(QLatin1String("strip 2 is not in use"))) << mixer.err.toStdString();
            from = out;
        }
    }
}
