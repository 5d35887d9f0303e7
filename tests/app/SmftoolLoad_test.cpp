// Files at the edges of what the reader takes, through the smftool commands
// that open a song: each command ends, with its work done or a clear message.
#include "app/AppTestUtil.h"
#include "core/SmfScan.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace testutil;

namespace {

QString smftoolBinary() { return QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool"; }

struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QString err;
};

ToolRun runSmftool(const QTemporaryDir& dir, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_CONFIG_DIR", dir.path());
    env.insert("VELMORA_DATA_DIR", dir.path());
    p.setProcessEnvironment(env);
    p.start(smftoolBinary(), args);
    ToolRun r;
    // Far beyond what a load takes; a command that never ends fails here
    // instead of holding up the run.
    r.finished = p.waitForFinished(120000);
    if (!r.finished) p.kill(), p.waitForFinished();
    r.exitCode = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray savedBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SmftoolLoad, EveryCommandEndsOnShortTimeCodeDamagedAndUntimedFiles)
{
    ASSERT_TRUE(QFile::exists(smftoolBinary())) << "build smftool first";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A program change at tick 0 on channel 1 and one note on channel 2.
    const QByteArray notes = ev(0, {0xC0, 7}) + ev(0, {0x91, 60, 100}) + ev(1920, {0x81, 60, 0});
    const QByteArray rest = ev(100, {0x91, 62, 100}) + ev(100, {0x81, 62, 0}) + eot();
    struct File {
        const char* name;
        QByteArray bytes;
        const char* err;  // what standard error must say; empty: nothing
        bool opens;
    };
    const File files[] = {
        // shorter than the place a start program would move to
        {"short.mid", header(1, 2, 3840) + chunk(eot()) + chunk(notes + eot()), "", true},
        // 25 frames of 40 ticks, some 2,000 ticks long
        {"timecode.mid", header(1, 2, 0xE728) + chunk(eot()) + chunk(notes + eot()), "", true},
        // the chunk's length ends after the first note
        {"cut.mid", header(1, 2, 384) + chunk(eot()) + QByteArray("MTrk") + be32(uint32_t(notes.size())) + notes + rest,
         "track 1 ends early", true},
        {"untimed.mid", header(1, 2, 0) + chunk(eot()) + chunk(notes + eot()), "0 ticks per quarter note", false},
    };
    for (const File& f : files) {
        const QString in = apptest::writeFile(dir.filePath(f.name), f.bytes);
        ASSERT_FALSE(in.isEmpty());
        const QString out = dir.filePath(QStringLiteral("out-") + f.name);
        const QList<QStringList> commands = {
            {"convert", in, out, "--format", "1"}, {"convert", in, out, "--format", "0"}, {"dump", in},
            {"list", in, "1"},                      {"edit", in, out, "longer"},            {"launch", in},
        };
        for (const QStringList& c : commands) {
            SCOPED_TRACE((QString::fromLatin1(f.name) + ": " + c.join(' ')).toStdString());
            QFile::remove(out);
            const ToolRun r = runSmftool(dir, c);
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.exitCode, f.opens ? 0 : 1) << r.err.toStdString();
            if (*f.err)
                EXPECT_TRUE(r.err.contains(QString::fromUtf8(f.err))) << r.err.toStdString();
            else
                EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            if (c.contains(out)) EXPECT_EQ(QFile::exists(out), f.opens);
        }
    }

    // What the saved files hold, read by a scan of their own.
    runSmftool(dir, {"convert", dir.filePath("short.mid"), dir.filePath("s.mid"), "--format", "1"});
    const ScannedFile s = scanSmf(savedBytes(dir.filePath("s.mid")));
    ASSERT_EQ(s.tracks.size(), 2u);
    int programAt = -1;
    for (const ScannedEvent& e : s.tracks[1])
        if (e.status == 0xC0) programAt = int(e.tick);
    // Channel 2's note at tick 0 brings the reset there; the program change
    // follows it one tick behind and has nowhere further to go.
    EXPECT_EQ(programAt, 1);

    runSmftool(dir, {"convert", dir.filePath("timecode.mid"), dir.filePath("t.mid"), "--format", "1"});
    const ScannedFile t = scanSmf(savedBytes(dir.filePath("t.mid")));
    EXPECT_EQ(t.division, 500);  // 1,000 ticks per second at 2 quarters per second
    bool tempo = false;
    for (const ScannedEvent& e : t.tracks.at(0))
        if (e.status == 0xFF && e.metaType == 0x51) tempo = e.tick == 0 && e.data == bytes({0x07, 0xA1, 0x20});
    EXPECT_TRUE(tempo);

    runSmftool(dir, {"convert", dir.filePath("cut.mid"), dir.filePath("c.mid"), "--format", "1"});
    const std::vector<NoteTuple> kept = scanNotes(savedBytes(dir.filePath("c.mid")));
    EXPECT_EQ(kept, (std::vector<NoteTuple>{{1, 60, 0, 1920}}));
}

TEST(SmftoolLoad, ToolIsFoundAfterTheRunningTestBinaryIsReplaced)
{
    const QByteArray child = qgetenv("VELMORA_TEST_REPLACE_SELF");
    if (!child.isEmpty()) {
        // In a copy of the test binary: its file is replaced the way a build
        // relinks it (the old file removed, a new one in its place), then the
        // tool beside it is looked for.
        const QString self = QString::fromLocal8Bit(child);
        ASSERT_TRUE(QFile::remove(self));
        ASSERT_TRUE(QFile::copy(self + ".new", self));
        EXPECT_TRUE(QFile::exists(smftoolBinary())) << smftoolBinary().toStdString();
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("tests") && QDir(dir.path()).mkpath("tools/smftool"));
    const QString self = dir.filePath("tests/test_app");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), self));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), self + ".new"));
    ASSERT_FALSE(apptest::writeFile(dir.filePath("tools/smftool/smftool"), "#!/bin/sh\n").isEmpty());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_TEST_REPLACE_SELF", self);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(self, {"--gtest_filter=SmftoolLoad.ToolIsFoundAfterTheRunningTestBinaryIsReplaced"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray out = p.readAll();
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
