// `smftool edit ... longer` on songs whose drum track is not track 10: the
// end marker stays on the drum channel, the saved song brings no other strip
// into use, and every further run keeps one marker.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace testutil;

// A tempo track; piano on channel 1 in track 1; drums on channel 10 in
// track 2, ending with `drumTail` (a marker an earlier save left there).
QByteArray pianoAndDrums(const QByteArray& drumTail = {})
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot();
    const QByteArray t1 = ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + ev(7 * 1920 - 480, {0xB0, 7, 90}) + eot();
    const QByteArray t2 = ev(0, {0x99, 36, 100}) + ev(240, {0x89, 36, 0}) + ev(7 * 1920 - 240, {0xB9, 7, 90}) + drumTail + eot(1);
    return header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2);
}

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
