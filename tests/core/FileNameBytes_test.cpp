// File names that are no UTF-8: a name made of plain ASCII, of UTF-8 text or
// holding bytes no UTF-8 sequence takes (a lone Latin-1 byte, a cut sequence,
// the UTF-8 form of a surrogate) is held without loss, read, written, replaced
// and written in place under exactly its own bytes; Qt's own decoding of such
// a name is refused as naming another file.
#include "core/FileRead.h"
#include "core/FileSave.h"
#include "core/MidiFileReader.h"
#include "core/MidiFileWriter.h"
#include "core/PathBytes.h"
#include "support/RawNames.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vlx;
using namespace testutil;

namespace {

struct Name {
    const char* what;
    QByteArray bytes;
    bool utf8;
};

const std::vector<Name>& names()
{
    static const std::vector<Name> n = {
        {"plain ASCII", QByteArray("plain.mid"), true},
        {"UTF-8", QByteArray("Gr\xc3\xbc\xc3\x9f" "e.mid"), true},
        {"four-byte UTF-8", QByteArray("\xf0\x9f\x8e\xb5.mid"), true},
        {"lone Latin-1 byte", QByteArray("in\xfc.mid"), false},
        {"cut sequence", QByteArray("a\xc3.mid"), false},
        {"UTF-8 form of a surrogate", QByteArray("\xed\xa0\x80x.mid"), false},
        {"bytes Qt would merge", QByteArray("\xff\xfe.mid"), false},
    };
    return n;
}

struct stat lstatRaw(const QByteArray& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.constData(), &st), 0) << path.toStdString();
    return st;
}

QByteArray smallSong()
{
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
           chunk(ev(0, {0xC0, 4}) + ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot());
}

}  // namespace

TEST(FileNameBytes, EveryNameIsHeldWithoutLossAndQtsOwnDecodingIsRefused)
{
    for (const Name& n : names()) {
        SCOPED_TRACE(n.what);
        const QString held = PathFromBytes(n.bytes);
        EXPECT_EQ(PathBytes(held), n.bytes);
        EXPECT_EQ(PathStoresAsText(held), n.utf8);
        EXPECT_TRUE(PathNamesOneFile(QString::fromUtf8(n.bytes)) == n.utf8);  // Qt's own decoding
        EXPECT_TRUE(PathNamesOneFile(held));
        if (n.utf8) EXPECT_EQ(held, QString::fromUtf8(n.bytes));  // text stays text
        // A dropped file's URL percent-encodes the bytes.
        const QUrl url(QStringLiteral("file:///tmp/") + QString::fromLatin1(n.bytes.toPercentEncoding()));
        EXPECT_EQ(PathBytes(PathFromFileUrl(url)), "/tmp/" + n.bytes);
        // The command line.
        QByteArray arg = n.bytes;
        char program[] = "velmora";
        char* argv[] = {program, arg.data(), nullptr};
        EXPECT_EQ(ArgumentsFromArgv(2, argv), (QStringList{"velmora", held}));
    }
    // Two names Qt makes one.
    EXPECT_EQ(QFile::decodeName("in\xfc.mid"), QFile::decodeName("in\xfd.mid"));
    EXPECT_NE(PathFromBytes("in\xfc.mid"), PathFromBytes("in\xfd.mid"));
    // A pair beyond U+FFFF is text; a lone half of one is not.
    EXPECT_TRUE(PathNamesOneFile(QString::fromUtf8("\xf0\x9f\x8e\xb5")));
    EXPECT_FALSE(PathNamesOneFile(QString(QChar(0xD83C))));
    EXPECT_FALSE(PathNamesOneFile(QString(QChar(0xDC41))));  // no kept byte
}

TEST(FileNameBytes, FilesAreReadReplacedAndWrittenInPlaceUnderTheirOwnBytes)
{
    for (const Name& n : names()) {
        SCOPED_TRACE(n.what);
        RawDir dir;
        const QByteArray& folder = dir.bytes;
        const QString at = PathFromBytes(folder) + u'/';
        const QByteArray song = folder + '/' + n.bytes;
        ASSERT_TRUE(putRaw(song, "old bytes"));

        QByteArray read;
        EXPECT_TRUE(ReadFileBytes(at + PathFromBytes(n.bytes), read).ok());
        EXPECT_EQ(read, "old bytes");
        EXPECT_TRUE(PathIsFile(at + PathFromBytes(n.bytes)));

        // A new file, and the existing one replaced through a rename.
        const QByteArray fresh = "new" + n.bytes;
        EXPECT_TRUE(SaveFileBytes(at + PathFromBytes(fresh), "fresh").ok());
        EXPECT_TRUE(SaveFileBytes(at + PathFromBytes(n.bytes), "replaced").ok());
        EXPECT_EQ(readRaw(folder + '/' + fresh), "fresh");
        EXPECT_EQ(readRaw(song), "replaced");

        // A second link: the file is written in place, both names keep it.
        const QByteArray other = "link" + n.bytes;
        ASSERT_EQ(::link(song.constData(), (folder + '/' + other).constData()), 0);
        EXPECT_TRUE(SaveFileBytes(at + PathFromBytes(n.bytes), "in place, longer").ok());
        EXPECT_EQ(readRaw(folder + '/' + other), "in place, longer");
        EXPECT_EQ(lstatRaw(song).st_nlink, 2u);

        // A file finished beside its target and put in place, renamed and
        // copied into the linked one.
        for (const QByteArray& target : {QByteArray("staged" + n.bytes), n.bytes}) {
            StagedFile staged(at + PathFromBytes(target));
            ASSERT_TRUE(staged.open());
            staged.file().write("staged bytes");
            EXPECT_TRUE(staged.commit().ok());
            EXPECT_EQ(readRaw(folder + '/' + target), "staged bytes");
        }
        EXPECT_EQ(readRaw(folder + '/' + other), "staged bytes");

        // A symbolic link under such a name stays a link; its target takes the bytes.
        const QByteArray viaLink = "via" + n.bytes;
        ASSERT_EQ(::symlink(n.bytes.constData(), (folder + '/' + viaLink).constData()), 0);
        EXPECT_TRUE(SaveFileBytes(at + PathFromBytes(viaLink), "through the link").ok());
        EXPECT_TRUE(S_ISLNK(lstatRaw(folder + '/' + viaLink).st_mode));
        EXPECT_EQ(readRaw(song), "through the link");

        // Nothing else was made: no file under another name, no work file left.
        std::vector<QByteArray> expected{n.bytes, fresh, other, "staged" + n.bytes, viaLink};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rawEntries(folder), expected);
    }
}

TEST(FileNameBytes, ASongIsOpenedAndSavedUnderTheRequestedBytes)
{
    for (const Name& n : names()) {
        SCOPED_TRACE(n.what);
        RawDir dir;
        const QByteArray& folder = dir.bytes;
        const QString at = PathFromBytes(folder) + u'/';
        ASSERT_TRUE(putRaw(folder + '/' + n.bytes, smallSong()));

        Song song;
        DecodeOptions opt;
        DecodeState st;
        QString error;
        ASSERT_TRUE(ReadMidiFile(at + PathFromBytes(n.bytes), song, opt, st, &error)) << error.toStdString();
        EXPECT_EQ(PathBytes(song.MidiFileName), folder + '/' + n.bytes);
        const QByteArray saved = "saved" + n.bytes;
        WriterContext w;
        const SaveResult r = SaveMidiFileFormat1(song, at + PathFromBytes(saved), w);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_TRUE(readRaw(folder + '/' + saved).startsWith("MThd"));
        std::vector<QByteArray> expected{n.bytes, saved};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rawEntries(folder), expected);
    }
    // A name that is not there is told as missing, by its own bytes.
    QByteArray data;
    const FileReadResult missing = ReadFileBytes(PathFromBytes("/nonexistent-folder/in\xfc.mid"), data);
    EXPECT_EQ(missing.status, FileReadResult::OpenFault);
    EXPECT_EQ(missing.error, ENOENT);
}

TEST(FileNameBytes, ARelativeNameIsMadeAbsoluteAgainstAFolderThatIsNoUtf8)
{
    RawDir dir;
    const QByteArray folder = dir.bytes + "/d\xfc";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    char* before = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(folder.constData()), 0);
    EXPECT_EQ(PathBytes(AbsolutePathOf(PathFromBytes("in\xfc.mid"))), folder + "/in\xfc.mid");
    EXPECT_TRUE(SaveFileBytes(PathFromBytes("rel\xfc.mid"), "relative").ok());
    EXPECT_EQ(::chdir(before), 0);
    std::free(before);
    EXPECT_EQ(readRaw(folder + "/rel\xfc.mid"), "relative");
    EXPECT_EQ(rawEntries(folder), std::vector<QByteArray>{"rel\xfc.mid"});
}
