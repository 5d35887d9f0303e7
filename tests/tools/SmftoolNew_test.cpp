// `smftool new`: the new song goes through the load pipeline as File > New
// does, so the main output model's reset message is in the saved file.
#include "../../tools/smftool/cmd_edit.cpp"

#include "tools/ToolTestUtil.h"

#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

using namespace vlx;
using namespace tooltest;

TEST(SmftoolNew, TheSavedSongCarriesTheModelsResetAndTheDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    struct Case {
        const char* model;
        QByteArray reset;  // the System Exclusive bytes after F0 and the length
    };
    const Case cases[] = {
        {"0", bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})},                    // General MIDI System On
        {"19", bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})},  // XG System On
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const QString out = dir.filePath(QStringLiteral("new%1.mid").arg(c.model));
        ASSERT_EQ(smftoolNew({out, "--model", c.model, "--meter", "3/4"}), 0);
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto scan = testutil::scanSmf(f.readAll());
        ASSERT_GE(scan.tracks.size(), 17u);
        int resets = 0;
        for (const auto& t : scan.tracks)
            for (const testutil::ScannedEvent& e : t)
                if (e.status == 0xF0 && e.data == c.reset) ++resets;
        EXPECT_EQ(resets, 1);
        // Channel 1's controllers stay at their ticks (the load's program
        // preparation may move the program and bank select), the click
        // starts in measure 2.
        std::vector<std::pair<int64_t, int>> ch1;
        for (const testutil::ScannedEvent& e : scan.tracks[1])
            if (e.status == 0xB0) ch1.emplace_back(e.tick, uint8_t(e.data[0]));
        EXPECT_NE(std::find(ch1.begin(), ch1.end(), std::make_pair(int64_t(252), 121)), ch1.end());
        EXPECT_NE(std::find(ch1.begin(), ch1.end(), std::make_pair(int64_t(384 + 4), 7)), ch1.end());
        EXPECT_NE(std::find(ch1.begin(), ch1.end(), std::make_pair(int64_t(384 + 48), 74)), ch1.end());
        int64_t firstClick = -1;
        for (const auto& t : scan.tracks)
            for (const testutil::ScannedEvent& e : t)
                if (e.status == 0x99 && firstClick < 0) firstClick = e.tick;
        EXPECT_EQ(firstClick, 3 * 384);
    }
    EXPECT_EQ(smftoolNew({dir.filePath("zero.mid"), "--tempo", "0"}), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("zero.mid")));
    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}

// `smftool edit copy-track` says what the tool said, and nothing else: the
// refusal of a track that plays several channels, or nothing on success;
// like the dialog, it copies only to a free strip.
TEST(SmftoolNew, CopyTrackPrintsOnlyTheToolsMessage)
{
    QTemporaryDir dir;
    const QString corpus = QString::fromLatin1(testutil::kCorpus);
    ASSERT_TRUE(QFile::exists(corpus + "/chuggachugga.mid")) << "the openttd-openmsx package is missing";
    struct Case {
        const char* song;
        int rc;
        const char* said;
    };
    const Case cases[] = {
        {"chuggachugga.mid 5", 0, ""},
        {"5432gone_redfarn.mid", 1, "Format 1 midifiles with more than 1 midi channel per track are not suported!\n"},
        {"busy_schedule.mid 2", 1, "strip 2 is in use\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        const QString out = dir.filePath(QStringLiteral("copy.mid"));
        testing::internal::CaptureStderr();
        const QStringList song = QString::fromLatin1(c.song).split(' ');
        const int rc = smftoolEdit({corpus + "/" + song[0], out, "copy-track", "1", song.value(1, "12")});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(QFile::exists(out), c.rc == 0);
        QFile::remove(out);
    }
}

// The saved new song, read back by the test's own reader: every channel's
// program change with its bank selects 4 and 2 ticks before it, the click
// on channel 10 from the second measure (the third in 2/4). Two load steps
// that every opened song goes through shape it beyond the builder's list:
// program changes before tick 300 (at 384 ticks per quarter; 375 at 480) go
// behind the model's reset to 300 + 4 x channel + 2, and notes shorter than
// the shortest note length (20 ticks) are lengthened, so the clicks end 20
// ticks after they start.
TEST(SmftoolNew, SavedLayoutOfProgramsBanksAndClicks)
{
    QTemporaryDir dir;
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    struct Case {
        const char* model;
        int resolution;
        const char* meter;
        int drumMsb, otherMsb;  // -1: the model's set has no bank selects
        int measure, clickStep, firstClick;
    };
    const Case cases[] = {
        {"19", 384, "4/4", 127, 0, 1536, 384, 1536},    // XG
        {"42", 480, "6/8", 120, 121, 1440, 240, 1440},  // GM2 type (Korg Pa800)
        {"0", 384, "2/4", -1, -1, 768, 384, 1536},      // General MIDI: no bank selects
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const QString out = dir.filePath(QStringLiteral("layout%1.mid").arg(c.model));
        ASSERT_EQ(smftoolNew({out, "--model", c.model, "--resolution", QString::number(c.resolution), "--meter", c.meter}), 0);
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto scan = testutil::scanSmf(f.readAll());
        ASSERT_EQ(scan.tracks.size(), 17u);
        EXPECT_EQ(scan.division, c.resolution);
        const int L = c.resolution * 300 / 384;
        for (int ch = 0; ch < 16; ++ch) {
            SCOPED_TRACE(ch + 1);
            const int built = 284 + 6 * ch;
            const int program = built < L ? L + 4 * ch + 2 : built;
            std::map<std::pair<int, int>, int64_t> at;  // (status, first data byte) -> tick
            std::map<int, int> value;                   // controller -> value
            for (const testutil::ScannedEvent& e : scan.tracks[size_t(ch + 1)]) {
                if (e.status == 0xC0 + ch) at[{0xC0, 0}] = e.tick;
                if (e.status == 0xB0 + ch && (e.data[0] == 0 || e.data[0] == 32)) {
                    at[{0xB0, int(e.data[0])}] = e.tick;
                    value[int(e.data[0])] = uint8_t(e.data[1]);
                }
            }
            const auto tick = [&at](int status, int byte) { return at[std::make_pair(status, byte)]; };
            EXPECT_EQ(tick(0xC0, 0), program);
            if (c.drumMsb < 0) {
                EXPECT_EQ(value.size(), 0u);
                continue;
            }
            EXPECT_EQ(tick(0xB0, 0), program - 4);
            EXPECT_EQ(tick(0xB0, 32), program - 2);
            EXPECT_EQ(value[0], ch == 9 ? c.drumMsb : c.otherMsb);
            EXPECT_EQ(value[32], 0);
        }
        std::vector<std::pair<int64_t, int>> clicks;  // tick, status
        for (const testutil::ScannedEvent& e : scan.tracks[10])
            if ((e.status == 0x99 || e.status == 0x89) && clicks.size() < 4) clicks.emplace_back(e.tick, e.status);
        const std::vector<std::pair<int64_t, int>> expected = {{c.firstClick, 0x99},
                                                               {c.firstClick + 20, 0x89},
                                                               {c.firstClick + c.clickStep, 0x99},
                                                               {c.firstClick + c.clickStep + 20, 0x89}};
        EXPECT_EQ(clicks, expected);
        // The song ends at the end of measure 999.
        EXPECT_EQ(scan.tracks[0].back().tick, 999 * c.measure - 1);
        EXPECT_EQ(scan.tracks[0].back().metaType, 0x2F);
    }
    qunsetenv("VELMORA_CONFIG_DIR");
    qunsetenv("VELMORA_DATA_DIR");
}
