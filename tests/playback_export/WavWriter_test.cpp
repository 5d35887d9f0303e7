/*
 * Checks the WAV output byte by byte, from the header and the sample conversion up to whole files
 * on disk. The expected headers are built here field by field, independently of WavHeader. A
 * writer goes through open, append as often as needed, then commit; cancelling or dropping it
 * before the commit must leave the target as it was. The file tests work in temporary folders and
 * read the result back.
 */
#include "playback/export/WavWriter.h"

#include "ExportTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace vlx;
using namespace exporttest;

namespace {

// 44 bytes in all, with the integer PCM tag 1. riffSize leaves out the first 8 bytes, so it is 36
// + dataSize.
QByteArray header16(int channels, uint32_t riffSize, uint32_t dataSize)
{
    return QByteArray("RIFF") + le32(riffSize) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(uint16_t(channels)) +
           le32(44100) + le32(44100u * 2u * uint32_t(channels)) + le16(uint16_t(2 * channels)) + le16(16) + "data" +
           le32(dataSize);
}

// The float tag 3 comes with an fmt chunk of 18 bytes, ending in an extension size of 0. The
// header is thus 46 bytes, samples start two bytes later than in the 16-bit file, and riffSize is
// 38 + dataSize.
QByteArray headerFloat(int channels, uint32_t riffSize, uint32_t dataSize)
{
    return QByteArray("RIFF") + le32(riffSize) + "WAVE" + "fmt " + le32(18) + le16(3) + le16(uint16_t(channels)) +
           le32(44100) + le32(44100u * 4u * uint32_t(channels)) + le16(uint16_t(4 * channels)) + le16(32) + le16(0) +
           "data" + le32(dataSize);
}

}  // namespace

TEST(WavWriter, HeadersAsFirstWritten)
{
    EXPECT_EQ(WavHeader(WavSampleFormat::Pcm16, 2, 0), header16(2, 36, 0));
    EXPECT_EQ(WavHeader(WavSampleFormat::Pcm16Dither, 1, 0), header16(1, 36, 0));
    EXPECT_EQ(WavHeader(WavSampleFormat::Float32, 2, 0), headerFloat(2, 38, 0));
    EXPECT_EQ(WavHeader(WavSampleFormat::Float32, 1, 0), headerFloat(1, 38, 0));
    // Indexes outside the known choices, such as -1 and 4, fall back to plain 16-bit.
    for (int idx : {-1, 0, 1, 4}) EXPECT_EQ(WavFormatFromFilterIdx(idx), WavSampleFormat::Pcm16) << idx;
    EXPECT_EQ(WavFormatFromFilterIdx(2), WavSampleFormat::Pcm16Dither);
    EXPECT_EQ(WavFormatFromFilterIdx(3), WavSampleFormat::Float32);
}

// The scale is 32768, so 1.0 would give 32768 and is limited to 32767, while -1.0 just fits.
// Halves go to the even neighbour: 0.5 gives 0, and both 1.5 and 2.5 give 2. NaN has to end at a
// defined value too, the lower limit.
TEST(WavWriter, FloatTo16BitRoundsHalvesToEvenAndLimits)
{
    struct Case { float x; int16_t want; };
    const Case cases[] = {
        {1.0f, 32767}, {-1.0f, -32768}, {0.5f, 16384}, {0.0f, 0}, {2.0f, 32767}, {-3.0f, -32768},
        {0.5f / 32768, 0}, {1.5f / 32768, 2}, {2.5f / 32768, 2}, {-2.5f / 32768, -2}, {3.4f / 32768, 3},
        {std::numeric_limits<float>::quiet_NaN(), -32768}, {std::numeric_limits<float>::infinity(), 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToPcm16(c.x, 0.0f), c.want) << c.x;
}

TEST(WavWriter, FilesCarryTheirSizesAndSamples)
{
    QTemporaryDir dir;
    const float s[] = {1.0f, -1.0f, 0.5f, 0.0f, -0.25f, 0.125f};
    {
        WavFileWriter w(dir.filePath("a.wav"), WavSampleFormat::Pcm16, 2);
        ASSERT_TRUE(w.open());
        // The count is in samples, not frames: 4 floats are two stereo frames. The two calls must
        // join without a gap, 6 samples * 2 bytes = 12 bytes of data and 36 + 12 = 48 for RIFF.
        ASSERT_TRUE(w.append(s, 4));
        ASSERT_TRUE(w.append(s + 4, 2));
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(readAll(dir.filePath("a.wav")),
              header16(2, 48, 12) + le16(32767) + le16(0x8000) + le16(16384) + le16(0) + le16(uint16_t(-8192)) + le16(4096));
    {
        WavFileWriter w(dir.filePath("f.wav"), WavSampleFormat::Float32, 1);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append(s, 2));
        ASSERT_TRUE(w.commit());
    }
    // The bit patterns of 1.0f and -1.0f, stored unscaled; 2 * 4 = 8 bytes of data, 38 + 8 = 46.
    EXPECT_EQ(readAll(dir.filePath("f.wav")), headerFloat(1, 46, 8) + le32(0x3F800000) + le32(0xBF800000));
    // Nothing appended: the header alone with sizes 36 and 0.
    {
        WavFileWriter w(dir.filePath("e.wav"), WavSampleFormat::Pcm16, 2);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(readAll(dir.filePath("e.wav")), header16(2, 36, 0));
}

TEST(WavWriter, DitherChangesOnlyTheLowestBit)
{
    QTemporaryDir dir;
    std::vector<float> s(20000);
    // A peak of 0.8 stays clear of the 16-bit limits, where clipping could hide the noise.
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.8f * float(std::sin(double(i) * 0.01));
    for (auto [name, f] : {std::pair{"p.wav", WavSampleFormat::Pcm16}, std::pair{"d.wav", WavSampleFormat::Pcm16Dither}}) {
        WavFileWriter w(dir.filePath(name), f, 2, 1234);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append(s.data(), s.size()));
        ASSERT_TRUE(w.commit());
    }
    const QByteArray p = readAll(dir.filePath("p.wav")), d = readAll(dir.filePath("d.wav"));
    // Must hold before the loop, which indexes both files by the length of the first.
    ASSERT_EQ(p.size(), d.size());
    EXPECT_EQ(p.left(44), d.left(44));
    int changed = 0;
    for (qsizetype i = 44; i + 1 < p.size(); i += 2) {
        // Low byte first. The uint8_t casts keep a negative char from spreading its sign into the
        // high byte.
        const int a = int16_t(uint8_t(p[i]) | (uint8_t(p[i + 1]) << 8));
        const int b = int16_t(uint8_t(d[i]) | (uint8_t(d[i + 1]) << 8));
        // Compares values, not bits: one step from 7 to 8 changes four bits.
        ASSERT_LE(std::abs(a - b), 1) << i;
        changed += a != b;
    }
    // Triangular noise of up to about 0.9 of a step moves a fair share of samples.
    EXPECT_GT(changed, 2000);
    EXPECT_LT(changed, 18000);
}

TEST(WavWriter, FailedOrCancelledWriteLeavesNoFileAndKeepsAnOldOne)
{
    QTemporaryDir dir;
    const float s[] = {0.1f, 0.2f};
    WavFileWriter missing(dir.filePath("no/such/folder/x.wav"), WavSampleFormat::Pcm16, 2);
    EXPECT_FALSE(missing.open());
    EXPECT_FALSE(missing.errorString().isEmpty());

    const QString path = dir.filePath("old.wav");
    ASSERT_TRUE(writeAll(path, "old content"));
    {
        // The inner blocks end the writer's life before the folder is checked, so whatever its
        // destructor does has happened by then.
        WavFileWriter w(path, WavSampleFormat::Float32, 2);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append(s, 2));
        w.cancel();
    }
    {
        WavFileWriter w(path, WavSampleFormat::Pcm16, 2);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append(s, 2));
    }  // dropped without commit
    EXPECT_EQ(readAll(path), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.wav"});
}

// With a hard link both names share one file. Replacing it by a renamed temporary file would leave
// the other name with the old content, so the writer has to write into the existing file.
TEST(WavWriter, AnExportWithASecondNameIsWrittenIntoTheFileAndAPipeIsRefused)
{
    QTemporaryDir dir;
    const float s[] = {0.5f, -0.5f};
    const QString path = dir.filePath("take.wav");
    const QString other = dir.filePath("take (link).wav");
    // Longer than the 48 bytes of the new file, so leftover old bytes would show in the
    // comparison.
    ASSERT_TRUE(writeAll(path, QByteArray(200, 'x')));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    {
        WavFileWriter w(path, WavSampleFormat::Pcm16, 2);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append(s, 2));
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(readAll(other), header16(2, 40, 4) + le16(16384) + le16(uint16_t(-16384)));
    // Hidden files are listed as well, so a leftover temporary file would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"take (link).wav", "take.wav"}));

    const QString fifo = dir.filePath("pipe.wav");
    // Opening a pipe for writing normally blocks until somebody reads from it, so open() has to
    // refuse it instead of hanging.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    WavFileWriter w(fifo, WavSampleFormat::Pcm16, 2);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.errorString(), NotAFileMessage(fifo, false));
}
