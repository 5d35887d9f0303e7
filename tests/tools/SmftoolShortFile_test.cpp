// Every smftool command reads a song file the way the program's open does: a
// file shorter than 24 bytes is refused by all of them alike, and so is a
// named pipe, at once, though nobody writes to it.
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace testutil;

namespace {

// Every command that reads a song, IN standing for it and OUT for a file it
// would write.
QList<QStringList> songCommands(const QString& in, const QString& out)
{
    return {
        {"dump", in},
        {"explain", in},
        {"list", in},
        {"convert", in, out, "--format", "1"},
        {"effects", "show", in, "--model", "74"},
        {"bench", "-n", "1", in},
        {"redirect", in, out, "1", "2"},
        {"edit", in, out, "transpose", "1"},
        {"sounds", "revoice", in, out, "--model", "74", "--rule", "0/0/1=0/0/2"},
    };
}

}  // namespace

TEST(SmftoolShortFile, EveryCommandRefusesAFileUnder24Bytes)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("short.mid");
    {
        // A header and a track chunk header that claims no bytes: 22 bytes.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("4D546864000000060000000100604D54726B00000000"));
    }
    ASSERT_EQ(QFileInfo(in).size(), 22);
    const QString out = dir.filePath("out.mid");
    for (const QStringList& args : songCommands(in, out)) {
        const ToolRun r = runSmftool(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Error in midifile: file too short!\n\"" + in + "\"")) << args.join(' ').toStdString()
                                                                                          << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, QString()) << args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out));
}

// A pipe no one writes to would hold a plain open for ever. Each run has an
// alarm of its own: a command that waited ends by its signal, and the test
// sees that instead of waiting with it.
TEST(SmftoolShortFile, EveryCommandRefusesANamedPipeAtOnce)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("pipe.mid");
    ASSERT_EQ(::mkfifo(QFile::encodeName(in).constData(), 0644), 0);
    const QString out = dir.filePath("out.mid");
    for (const QStringList& args : songCommands(in, out)) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        p.setChildProcessModifier([] { ::alarm(60); });
        p.start(smftoolPath(), args);
        const ToolRun r = finishToolRun(p);
        ASSERT_NE(r.code, -2) << "the command waited on the pipe";
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("Error opening the midi file\n\"" + in +
                                   "\"\nNot a regular file (a device, a pipe or a folder)\n"))
            << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
    EXPECT_FALSE(QFileInfo::exists(out));
}
