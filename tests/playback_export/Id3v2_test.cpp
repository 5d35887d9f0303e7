#include "playback/export/Id3v2.h"

#include "ExportTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using namespace exporttest;
using testutil::be32;
using testutil::bytes;

namespace {

QByteArray synchsafe(uint32_t n) { return bytes({int(n >> 21) & 0x7F, int(n >> 14) & 0x7F, int(n >> 7) & 0x7F, int(n) & 0x7F}); }

QByteArray header(int version, uint32_t size) { return "ID3" + bytes({version, 0, 0}) + synchsafe(size); }

// A frame as written: identifier, size (data + encoding byte), flags, encoding 0, data.
QByteArray frame(const char* id, const QByteArray& data) { return QByteArray(id) + be32(uint32_t(data.size()) + 1) + bytes({0, 0, 0}) + data; }

// A frame of raw bytes (no encoding byte added), for hand-made tags.
QByteArray rawFrame(const char* id, const QByteArray& data) { return QByteArray(id) + be32(uint32_t(data.size())) + bytes({0, 0}) + data; }

using Id3v2Test = AudioFileTest;

}  // namespace

TEST_F(Id3v2Test, LyricsAloneGiveOnePrivateFrame)
{
    const QByteArray lyrics(200, 'L');  // large enough for a two-byte synchsafe size
    TID3v2 t;
    t.SetLyrics(lyrics);
    ASSERT_TRUE(t.SaveToFile(path));
    const QByteArray owner = kLyricsFrameOwner;
    const QByteArray priv = frame("PRIV", owner + '\0' + lyrics);
    ASSERT_EQ(priv.size(), 11 + owner.size() + 1 + lyrics.size());
    EXPECT_EQ(readAll(path), header(3, uint32_t(priv.size())) + priv + audio);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"song.mp3"});

    TID3v2 r;
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_TRUE(r.Exists());
    EXPECT_EQ(r.VersionID(), 3);
    EXPECT_EQ(r.Size(), 10 + priv.size());
    EXPECT_EQ(r.Lyrics(), lyrics);

    // Saving again replaces the tag; removing gives the audio back.
    ASSERT_TRUE(r.SaveToFile(path));
    EXPECT_EQ(readAll(path), header(3, uint32_t(priv.size())) + priv + audio);
    ASSERT_TRUE(r.RemoveFromFile(path));
    EXPECT_EQ(readAll(path), audio);
}

TEST_F(Id3v2Test, EveryFrameWrittenAndReadBack)
{
    TID3v2 t;
    t.SetTitle("  Title  ");
    t.SetArtist("Artist");
    t.SetAlbum("Album");
    t.SetTrack(7);
    t.SetYear("2001");
    t.SetGenre("Rock");
    t.SetComment("Note");
    t.SetComposer("Composer");
    t.SetEncoder("Enc");
    t.SetCopyright("(c)");
    t.SetLanguage("deu");
    t.SetLink("http://x");
    t.SetLyrics("Ly");
    t.SetSYLT(QByteArray("Hi\0\0\0\0\x10", 7));
    ASSERT_TRUE(t.SaveToFile(path));
    const QByteArray frames = frame("TIT2", "Title") + frame("TPE1", "Artist") + frame("TALB", "Album") +
                              frame("TRCK", "7") + frame("TYER", "2001") + frame("TCON", "Rock") +
                              frame("COMM", QByteArray("eng\0Note", 8)) + frame("TCOM", "Composer") + frame("TENC", "Enc") +
                              frame("TCOP", "(c)") + frame("TLAN", "deu") + frame("WXXX", QByteArray("\0http://x", 9)) +
                              frame("PRIV", QByteArray(kLyricsFrameOwner) + '\0' + "Ly") +
                              frame("SYLT", QByteArray("eng\x02\x01" "Quendavorsil\0Hi\0\0\0\0\x10", 25));
    EXPECT_EQ(readAll(path), header(3, uint32_t(frames.size())) + frames + audio);

    TID3v2 r;
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_EQ(r.Title(), QByteArray("Title"));
    EXPECT_EQ(r.Artist(), QByteArray("Artist"));
    EXPECT_EQ(r.Album(), QByteArray("Album"));
    EXPECT_EQ(r.Track(), 7);
    EXPECT_EQ(r.Year(), QByteArray("2001"));
    EXPECT_EQ(r.Genre(), QByteArray("Rock"));
    EXPECT_EQ(r.Comment(), QByteArray("Note"));
    EXPECT_EQ(r.Composer(), QByteArray("Composer"));
    EXPECT_EQ(r.Encoder(), QByteArray("Enc"));
    EXPECT_EQ(r.Copyright(), QByteArray("(c)"));
    EXPECT_EQ(r.Language(), QByteArray("deu"));
    EXPECT_EQ(r.Link(), QByteArray("http://x"));
    EXPECT_EQ(r.Lyrics(), QByteArray("Ly"));
    EXPECT_EQ(r.SYLT(), QByteArray("Hi\0\0\0\0\x10", 7));  // time stamps kept whole

    // All empty: the header alone, in place of the old tag.
    ASSERT_TRUE(TID3v2().SaveToFile(path));
    EXPECT_EQ(readAll(path), header(3, 0) + audio);
}

TEST_F(Id3v2Test, ReadsHandMadeTags)
{
    struct Case {
        const char* name;
        QByteArray frames;
        QByteArray genre, lyrics;
        uint8_t track;
    };
    const Case cases[] = {
        {"genre number and name", rawFrame("TCON", QByteArray("\0(17) Rock", 10)), " Rock", "", 0},
        {"genre number only", rawFrame("TCON", QByteArray("\0(17)", 5)), "", "", 0},
        {"track of a set", rawFrame("TRCK", QByteArray("\0" "3/12", 5)), "", "", 3},
        {"track too large", rawFrame("TRCK", QByteArray("\0" "300", 4)), "", "", 0},
        {"track with leading zeros", rawFrame("TRCK", QByteArray("\0" "0000000007", 11)), "", "", 7},
        {"track far too large", rawFrame("TRCK", QByteArray("\0" "99999999999", 12)), "", "", 0},
        {"longest private frame", rawFrame("PRIV", QByteArray("\0o\0long one", 11)) + rawFrame("PRIV", QByteArray("\0o\0short", 8)),
         "", "long one", 0},
        {"scan ends at a bad identifier", rawFrame("TCON", QByteArray("\0Pop", 4)) + "\x01XYZ" + be32(3) + bytes({0, 0}) + "abc" +
                                              rawFrame("TRCK", QByteArray("\0" "5", 2)), "Pop", "", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeAll(path, header(3, uint32_t(c.frames.size())) + c.frames + audio));
        TID3v2 r;
        ASSERT_TRUE(r.ReadFromFile(path)) << c.name;
        EXPECT_EQ(r.Genre(), c.genre) << c.name;
        EXPECT_EQ(r.Lyrics(), c.lyrics) << c.name;
        EXPECT_EQ(r.Track(), c.track) << c.name;
    }

    // A frame running past the file's end ends the scan; what came before stays.
    ASSERT_TRUE(writeAll(path, header(3, 23) + rawFrame("TIT2", QByteArray("\0A", 2)) + "TPE1" + be32(1000) + bytes({0, 0, 0}) + "B"));
    TID3v2 r;
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_EQ(r.Title(), QByteArray("A"));
    EXPECT_TRUE(r.Artist().isEmpty());

    // Version 4: seen, not read.
    const QByteArray v4 = rawFrame("TIT2", QByteArray("\0A", 2));
    ASSERT_TRUE(writeAll(path, header(4, uint32_t(v4.size())) + v4 + audio));
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_TRUE(r.Exists());
    EXPECT_EQ(r.VersionID(), 4);
    EXPECT_EQ(r.Size(), 10 + v4.size());
    EXPECT_TRUE(r.Title().isEmpty());
}

TEST_F(Id3v2Test, FilesWithoutTagOrWithBrokenSize)
{
    TID3v2 t;
    ASSERT_TRUE(t.ReadFromFile(path));
    EXPECT_FALSE(t.Exists());
    EXPECT_FALSE(t.RemoveFromFile(path));
    EXPECT_EQ(readAll(path), audio);
    t.SetTitle("T");
    ASSERT_TRUE(t.SaveToFile(path));
    EXPECT_EQ(readAll(path), header(3, 12) + frame("TIT2", "T") + audio);

    // A declared size beyond the file: size 0, and the new tag goes in front of the whole old file.
    const QByteArray old = header(3, 100000) + "junk";
    ASSERT_TRUE(writeAll(path, old));
    TID3v2 r;
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_TRUE(r.Exists());
    EXPECT_EQ(r.Size(), 0);
    ASSERT_TRUE(t.SaveToFile(path));
    EXPECT_EQ(readAll(path), header(3, 12) + frame("TIT2", "T") + old);

    const QString shortFile = dir.filePath("short.mp3");
    ASSERT_TRUE(writeAll(shortFile, "ID3\x03"));
    for (const QString& p : {shortFile, dir.filePath("missing.mp3")}) {
        EXPECT_FALSE(t.ReadFromFile(p));
        EXPECT_FALSE(t.SaveToFile(p));
        EXPECT_FALSE(t.RemoveFromFile(p));
    }
    EXPECT_EQ(readAll(shortFile), QByteArray("ID3\x03"));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.mp3")));
}
