// Every smftool command reads a song file the way the program's open does: a
// file shorter than 24 bytes is refused by all of them alike.
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace testutil;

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
    const QList<QStringList> commands = {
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
    for (const QStringList& args : commands) {
        const ToolRun r = runSmftool(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Error in midifile: file too short!")) << args.join(' ').toStdString() << ": "
                                                                           << r.err.toStdString();
        EXPECT_EQ(r.out, QString()) << args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out));
}
