// `smftool sounds delay` on a hand-built song whose GS delay messages carry
// another device byte than the model's keyboard takes: the slider writes a
// message of the keyboard's own device byte, and the song's messages are
// saved as they came.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One track: the delay time 109 and feedback 102 messages with device byte
// `device`, then a note.
QByteArray gsDelaySong(int device)
{
    using testutil::bytes, testutil::ev, testutil::eot;
    const QByteArray time = bytes({0x41, device, 0x42, 0x12, 0x40, 0x01, 0x52, 0x6D, 0x00, 0xF7});
    const QByteArray feedback = bytes({0x41, device, 0x42, 0x12, 0x40, 0x01, 0x59, 0x66, 0x00, 0xF7});
    const QByteArray t1 = testutil::sysex(0, time) + testutil::sysex(0, feedback) + ev(0, {0xC0, 1}) +
                          ev(0, {0x90, 60, 100}) + ev(1920, {0x80, 60, 0});
    return testutil::header(1, 2, 480) + testutil::chunk(eot()) + testutil::chunk(t1 + eot());
}

}  // namespace

TEST(SmftoolGsDelay, Mp11SlidersWriteTheirOwnDeviceByte)
{
    QTemporaryDir dir;
    qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
    qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    const QString in = dir.filePath("gs.mid"), out = dir.filePath("out.mid");
    ASSERT_TRUE(testutil::writeFileBytes(in, gsDelaySong(0x10)));
    const QByteArray songTime = testutil::hexText("41104212400152" "6D00F7");
    const QByteArray songFeedback = testutil::hexText("41104212400159" "6600F7");
    const struct {
        const char* option;
        const char* value;
        const char* printed;
        QByteArray written;   // the MP11's message, device 00
        int64_t tick;
    } cases[] = {
        // 100: 40 + 01 + 52 + 64 = 247, checksum 128 - 119 = 09.
        {"--time", "100", "delay time 100 (400)\n", testutil::hexText("41004212400152" "6409F7"), 80},
        // 100: 40 + 01 + 59 + 64 = 254, checksum 128 - 126 = 02.
        {"--feedback", "100", "delay feedback 100 (36)\n", testutil::hexText("41004212400159" "6402F7"), 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const testutil::ToolRun r = testutil::runSmftool({"sounds", "delay", in, out, "--model", "67", c.option, c.value});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QLatin1String(c.printed));
        const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
        const std::vector<testutil::SysexHit> mine = testutil::findSysex(f, c.written);
        ASSERT_EQ(mine.size(), 1u);
        EXPECT_EQ(mine[0].tick, c.tick);
        // The song's own messages, untouched.
        EXPECT_EQ(testutil::findSysex(f, songTime).size(), 1u);
        EXPECT_EQ(testutil::findSysex(f, songFeedback).size(), 1u);
    }
}
