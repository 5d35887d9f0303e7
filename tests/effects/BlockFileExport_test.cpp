// A one-block export goes in place the way every file of the program does:
// a pipe or device is refused, a file with a second name is written into.
#include "effects/BlockFileExport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vlx;

TEST(BlockFileExport, APipeIsRefusedAndAFileWithASecondNameIsWrittenInto)
{
    QTemporaryDir dir;
    const QByteArray bytes = BlockExportFileBytes("Reverb", {QByteArray::fromHex("43104C0201000110F7")});

    const QString fifo = dir.filePath("Reverb.mid");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // A reader holds the pipe open, so that a writer that wrongly opened it
    // would not wait and its bytes would show up here.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (bool german : {false, true}) {
        const BlockExportResult r = WriteBlockExportFile(bytes, fifo, german);
        EXPECT_FALSE(r.Written);
        EXPECT_EQ(r.Message, german ? "\"" + fifo + "\" ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein "
                                                   "Ordner); es wurde nichts hineingeschrieben."
                                    : "\"" + fifo + "\" is not a regular file (a device, a pipe or a folder); nothing "
                                                   "was written to it.");
    }
    char buf[8];
    EXPECT_LE(::read(reader, buf, sizeof buf), 0);
    ::close(reader);

    const QString path = dir.filePath("Chorus.mid");
    const QString other = dir.filePath("Chorus copy.mid");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(500, 'x'));
    }
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    EXPECT_TRUE(WriteBlockExportFile(bytes, path, false).Written);
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// The track name is the block's name in the ANSI code page (Windows-1252),
// as every text the program writes into a song: a name from a user's
// catalogue with "é" or "€" keeps its letters.
TEST(BlockFileExport, TheTrackNameIsWrittenInTheAnsiCodePage)
{
    const QByteArray bytes =
        BlockExportFileBytes(QStringLiteral("_Caf\u00e9 \u20ac_Reverb"), {QByteArray::fromHex("43104C0201000100F7")});
    EXPECT_EQ(bytes.toHex().toStdString(), std::string("4d546864000000060000000101e0"
                                                       "4d54726b00000027"
                                                       "00ff210100"
                                                       "01ff030e5f436166e920805f526576657262"
                                                       "09f00943104c0201000100f7"
                                                       "0aff2f00"));
}
