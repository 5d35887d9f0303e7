// What the audio export leaves in the folder: new MP3 files get the
// permissions the umask gives new files, a crashed export's file is cleared
// away by the next export into that folder, and samples that are no number
// reach the file as silence with a message.
#include "playback/export/AudioExport.h"

#include "ExportTestUtil.h"
#include "FakeBank.h"
#include "RenderFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

using namespace vlx;
using namespace exporttest;

namespace {

// A stand-in encoder that keeps the stream it is given as the "MP3" file.
QString keepingEncoder(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("keeper");
    writeAll(path, "#!/bin/sh\nfor a; do out=$a; done\ncat > \"$out\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QStringList hiddenFiles(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression("^\\."));
}

// Instruments gone wrong for a moment: frame 100 has no number on the left,
// frame 101 is infinite on the right and frame 102 on both sides.
class BrokenBank : public FakeBank {
public:
    int Render(float* out, int n) override
    {
        const int64_t first = frames;
        const int got = FakeBank::Render(out, n);
        for (int i = 0; i < got; ++i) {
            const int64_t f = first + i;
            if (f == 100) out[2 * i] = std::numeric_limits<float>::quiet_NaN();
            if (f == 101) out[2 * i + 1] = std::numeric_limits<float>::infinity();
            if (f == 102) out[2 * i] = out[2 * i + 1] = -std::numeric_limits<float>::infinity();
        }
        return got;
    }
};

}  // namespace

TEST(ExportFiles, NewMp3FilesFollowTheUmask)
{
    QTemporaryDir dir;
    RenderFixture f;
    const QString encoder = keepingEncoder(dir);
    struct Case {
        mode_t umask;
        int mode;
    };
    const Case cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString path = dir.filePath("new.mp3");
        const mode_t before = ::umask(c.umask);
        FakeBank bank;
        const ExportResult r = ExportMp3(f.sources(), bank, {path, 0, 3, false, false, encoder}, {}, false);
        ::umask(before);
        ASSERT_EQ(r.status, ExportResult::Done) << r.Messages.join('|').toStdString();
        EXPECT_EQ(modeOf(path), c.mode);
        QFile::remove(path);
    }
}

TEST(ExportFiles, InvalidSamplesAreReportedAndWrittenAsSilence)
{
    QTemporaryDir dir;
    RenderFixture f;
    const QString encoder = keepingEncoder(dir);
    const QString message =
        "The VST instruments delivered 4 invalid samples (not a number or infinite); they were written as silence.";
    struct Case {
        const char* file;
        int wavFilter;    // 0: MP3
        int header;       // bytes before the samples
        int sampleBytes;
    };
    const Case cases[] = {{"s.wav", 3, 46, 4}, {"s16.wav", 1, 44, 2}, {"s.mp3", 0, 46, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        BrokenBank bank;
        const ExportResult r = c.wavFilter ? ExportWav(f.sources(), bank, {path, 0, c.wavFilter, false, 1}, {}, false)
                                           : ExportMp3(f.sources(), bank, {path, 0, 3, false, false, encoder}, {}, false);
        EXPECT_EQ(r.status, ExportResult::Done);
        EXPECT_EQ(r.Messages, QStringList{message});
        const QByteArray b = readAll(path);
        auto sample = [&](int frame, int channel) {
            const char* at = b.constData() + c.header + (2 * frame + channel) * c.sampleBytes;
            return c.sampleBytes == 4 ? qFromLittleEndian<float>(at) : float(qFromLittleEndian<int16_t>(at)) / 32768;
        };
        ASSERT_GT(b.size(), c.header + 2 * 104 * c.sampleBytes);
        for (auto [frame, channel] : {std::pair{100, 0}, {101, 1}, {102, 0}, {102, 1}})
            EXPECT_EQ(sample(frame, channel), 0.0f) << frame << ' ' << channel;
        // Their neighbours keep the instruments' signal.
        EXPECT_NE(sample(100, 1), 0.0f);
        EXPECT_NE(sample(103, 0), 0.0f);
    }
    // German too.
    BrokenBank bank;
    const ExportResult r = ExportWav(f.sources(), bank, {dir.filePath("d.wav"), 0, 3, false, 1}, {}, true);
    EXPECT_EQ(r.Messages, QStringList{"Die VST-Instrumente lieferten 4 ungültige Samples (keine Zahl oder unendlich); "
                                      "sie wurden als Stille geschrieben."});
}

// The file of an export whose program is gone goes at the next export into
// that folder; one of a program still running stays, and so does anything else.
TEST(ExportFiles, AnExportClearsAwayTheFileOfAnEndedExport)
{
    QTemporaryDir dir;
    RenderFixture f;
    QProcess gone;
    gone.start("sh", {"-c", "echo $$"});
    ASSERT_TRUE(gone.waitForFinished(30000));
    const QString deadPid = QString::fromLatin1(gone.readAllStandardOutput()).trimmed();
    const QString livePid = QString::number(::getppid());
    const QStringList before = {".song.mp3." + deadPid + "-Ab3xYz.part", ".song.mp3." + livePid + "-Ab3xYz.part",
                                ".notes.part", "song.mp3." + deadPid + "-Ab3xYz.part"};
    for (const QString& name : before) ASSERT_TRUE(writeAll(dir.filePath(name), "half"));

    FakeBank bank;
    const ExportResult r = ExportMp3(f.sources(), bank, {dir.filePath("other.mp3"), 0, 3, false, false, keepingEncoder(dir)},
                                     {}, false);
    ASSERT_EQ(r.status, ExportResult::Done);
    EXPECT_FALSE(QFile::exists(dir.filePath(before[0])));
    for (const QString& name : before.mid(1)) EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

// A plug-in that brings smftool down in the middle of an MP3 export leaves
// its file; the next export into the folder takes it away.
TEST(ExportFiles, AnMp3ExportCrashedByItsPluginLeavesNothingAfterTheNext)
{
    if (QStandardPaths::findExecutable("lame").isEmpty()) GTEST_SKIP() << "lame is not installed";
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool";
    const QString plugin = QCoreApplication::applicationDirPath() + "/velmora_test_crash_vst.so";
    ASSERT_TRUE(QFile::exists(tool)) << "build smftool first";
    ASSERT_TRUE(QFile::exists(plugin)) << "build velmora_test_crash_vst first";
    QTemporaryDir dir;
    const QString song = dir.filePath("new.mid");
    QProcess p;
    p.start(tool, {"new", song});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    p.start(tool, {"export", song, dir.filePath("crash.mp3"), "--plugin", plugin});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << p.readAllStandardError().toStdString();
    ASSERT_EQ(hiddenFiles(dir.path()).size(), 1) << "the crashed export left its file";

    RenderFixture f;
    FakeBank bank;
    ASSERT_EQ(ExportMp3(f.sources(), bank, {dir.filePath("next.mp3"), 0, 3, false, false, keepingEncoder(dir)}, {}, false)
                  .status,
              ExportResult::Done);
    EXPECT_EQ(hiddenFiles(dir.path()), QStringList());
    EXPECT_FALSE(QFile::exists(dir.filePath("crash.mp3")));
}
