#include "playback/export/Id3v1.h"

#include "ExportTestUtil.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

using namespace vlx;
using namespace exporttest;

namespace {

// A 128-byte block laid out by hand.
QByteArray block(const QByteArray& title, const QByteArray& artist, const QByteArray& album, const QByteArray& year,
                 const QByteArray& comment, int track, int genre)
{
    QByteArray b = "TAG" + title.leftJustified(30, '\0', true) + artist.leftJustified(30, '\0', true) +
                   album.leftJustified(30, '\0', true) + year.leftJustified(4, '\0', true) +
                   comment.leftJustified(30, '\0', true) + QByteArray(1, char(genre));
    if (track) {
        b[125] = 0;
        b[126] = char(track);
    }
    return b;
}

QByteArray field(const char* id, const QByteArray& v) { return QByteArray(id) + QByteArray::number(v.size()).rightJustified(5, '0') + v; }

QByteArray lyrics3(const QByteArray& fields)
{
    const QByteArray body = "LYRICSBEGIN" + fields;
    return body + QByteArray::number(body.size()).rightJustified(6, '0') + "LYRICS200";
}

using Id3v1Test = AudioFileTest;

// Files of this process may not grow beyond `bytes` while it lives: a write
// past that fails as on a full disk (the signal for it is ignored meanwhile).
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        m_ok = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap = m_old;
        cap.rlim_cur = bytes;
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &cap) == 0;
    }
    ~FileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

}  // namespace

TEST_F(Id3v1Test, ExportTagHoldsFlagsLyricsAndAppNote)
{
    TID3v1 t;
    ASSERT_TRUE(t.RemoveFromFile(path));
    t.SetAppInfo("Velmora XI by Ostrel");
    t.SetLyrics("[00:01]Hello world\r\n[00:05]Second\r\n");
    t.SetLyricsPresent(true);
    t.SetLyricsSynchro(true);
    ASSERT_TRUE(t.SaveToFile(path));
    const QByteArray want = audio +
                            lyrics3(field("IND", "11") + field("LYR", "[00:01]Hello world\r\n[00:05]Second\r\n") +
                                    field("APP", "Velmora XI by Ostrel")) +
                            block("", "", "", "", "", 0, 255);
    EXPECT_EQ(readAll(path), want);

    TID3v1 r;
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_TRUE(r.Exists());
    EXPECT_TRUE(r.LyricsPresent());
    EXPECT_TRUE(r.LyricsSynchro());
    EXPECT_FALSE(r.Inhibit());
    EXPECT_EQ(r.Lyrics(), QByteArray("[00:01]Hello world\r\n[00:05]Second\r\n"));
    EXPECT_EQ(r.AppInfo(), QByteArray("Velmora XI by Ostrel"));
    EXPECT_EQ(r.GenreID(), 255);
    EXPECT_TRUE(r.Genre().isEmpty());

    // Saving again replaces the tag instead of adding a second one.
    ASSERT_TRUE(r.SaveToFile(path));
    EXPECT_EQ(readAll(path), want);
    ASSERT_TRUE(r.RemoveFromFile(path));
    EXPECT_EQ(readAll(path), audio);
}

TEST_F(Id3v1Test, LongTextsGoToLyrics3FieldsAndAreCut)
{
    const QByteArray title31 = QByteArray(30, 'T') + "x";
    TID3v1 t;
    t.SetTitle(title31);
    t.SetAuthor(QByteArray(300, 'a'));
    t.SetYear("1999 ");
    t.SetGenreID(TID3v1::GetGenreID("Synthpop"));
    ASSERT_TRUE(t.SaveToFile(path));
    EXPECT_EQ(t.Author(), QByteArray(250, 'a'));
    EXPECT_EQ(readAll(path), audio + lyrics3(field("IND", "00") + field("AUT", QByteArray(250, 'a')) + field("ETT", title31)) +
                                 block(QByteArray(30, 'T'), "", "", "1999", "", 0, 147));
    TID3v1 r;
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_EQ(r.Title(), title31);
    EXPECT_EQ(r.Genre(), QByteArray("Synthpop"));
    EXPECT_EQ(r.Year(), QByteArray("1999"));

    // A 30-byte title fits the block and needs no Lyrics3 block; flags alone never make one due.
    TID3v1 s;
    s.SetTitle(QByteArray(30, 'T'));
    s.SetYear("123");
    s.SetLyricsPresent(true);
    ASSERT_TRUE(s.SaveToFile(path));
    EXPECT_EQ(readAll(path), audio + block(QByteArray(30, 'T'), "", "", "", "", 0, 255));
}

TEST_F(Id3v1Test, TrackMakesLayout11)
{
    TID3v1 t;
    t.SetComment(QByteArray(30, 'c'));
    t.SetTrack(7);
    ASSERT_TRUE(t.SaveToFile(path));
    EXPECT_EQ(readAll(path), audio + block("", "", "", "", QByteArray(28, 'c'), 7, 255));
    TID3v1 r;
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_EQ(r.VersionID(), 2);
    EXPECT_EQ(r.Track(), 7);
    EXPECT_EQ(r.Comment(), QByteArray(28, 'c'));
}

TEST_F(Id3v1Test, ReadsFieldsOfAHandMadeTag)
{
    ASSERT_TRUE(writeAll(path, audio +
                                   lyrics3(field("IND", "101") + field("EAL", "Another album entirely") +
                                           field("EAR", "Artist with a long name") + field("XYZ", "IND00002") +
                                           field("INF", "info") + field("IMG", "pic")) +
                                   block("", "Artist", "Album", "2001", "note", 0, 17)));
    TID3v1 r;
    ASSERT_TRUE(r.ReadFromFile(path));
    EXPECT_EQ(r.Album(), QByteArray("Album"));  // "EAL" does not begin with it
    EXPECT_EQ(r.Artist(), QByteArray("Artist with a long name"));
    EXPECT_TRUE(r.LyricsPresent());
    EXPECT_FALSE(r.LyricsSynchro());
    EXPECT_TRUE(r.Inhibit());
    EXPECT_EQ(r.AddInfo(), QByteArray("info"));
    EXPECT_EQ(r.Images(), QByteArray("pic"));
    EXPECT_EQ(r.Genre(), QByteArray("Rock"));
    EXPECT_EQ(r.Comment(), QByteArray("note"));
    EXPECT_EQ(r.VersionID(), 1);
}

TEST_F(Id3v1Test, SavedFieldsAreTheCallersNotTheOldFiles)
{
    ASSERT_TRUE(writeAll(path, audio + lyrics3(field("IND", "00") + field("AUT", "Old author") + field("INF", "old info")) +
                                   block("Old title", "", "", "", "", 0, 1)));
    TID3v1 t;
    t.SetLyrics("new");
    ASSERT_TRUE(t.SaveToFile(path));
    EXPECT_EQ(readAll(path), audio + lyrics3(field("IND", "00") + field("LYR", "new")) + block("", "", "", "", "", 0, 255));
    EXPECT_TRUE(t.Author().isEmpty());
}

TEST_F(Id3v1Test, FilesWithoutTagOrTooShort)
{
    TID3v1 t;
    ASSERT_TRUE(t.ReadFromFile(path));
    EXPECT_FALSE(t.Exists());
    EXPECT_TRUE(t.RemoveFromFile(path));
    EXPECT_EQ(readAll(path), audio);

    EXPECT_FALSE(t.ReadFromFile(dir.filePath("missing.mp3")));
    EXPECT_FALSE(t.RemoveFromFile(dir.filePath("missing.mp3")));
    EXPECT_FALSE(t.SaveToFile(dir.filePath("missing.mp3")));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.mp3")));

    // The size digits lie 143 bytes before the end: a shorter file, even one
    // that ends in a 128-byte block, is neither read nor cut nor tagged.
    for (const QByteArray& content : {"ab" + block("Tiny", "", "", "", "", 0, 0), fakeAudio(142), QByteArray()}) {
        const QString small = dir.filePath("small.mp3");
        ASSERT_TRUE(writeAll(small, content));
        TID3v1 s;
        EXPECT_FALSE(s.ReadFromFile(small)) << content.size();
        EXPECT_FALSE(s.RemoveFromFile(small)) << content.size();
        s.SetTitle("Other");
        EXPECT_FALSE(s.SaveToFile(small)) << content.size();
        EXPECT_EQ(readAll(small), content);
    }
    // 143 bytes are enough.
    const QString least = dir.filePath("least.mp3");
    ASSERT_TRUE(writeAll(least, fakeAudio(15) + block("Tiny", "", "", "", "", 0, 0)));
    ASSERT_TRUE(t.ReadFromFile(least));
    EXPECT_EQ(t.Title(), QByteArray("Tiny"));
    t.SetTitle("Other");
    ASSERT_TRUE(t.SaveToFile(least));
    EXPECT_EQ(readAll(least), fakeAudio(15) + block("Other", "", "", "", "", 0, 0));
    ASSERT_TRUE(t.RemoveFromFile(least));
    EXPECT_EQ(readAll(least), fakeAudio(15));
}

TEST_F(Id3v1Test, DamagedLyrics3SizeNeverLeadsToASecondTag)
{
    const QByteArray broken = "LYRICSBEGIN" + field("IND", "11") + QByteArray("00x019LYRICS200");
    for (const QByteArray& tail : {broken, QByteArray("xxxxxxxxxxx") + field("IND", "11") + "000021LYRICS200"}) {
        ASSERT_TRUE(writeAll(path, audio + tail + block("Old", "", "", "", "", 0, 2)));
        TID3v1 r;
        ASSERT_TRUE(r.ReadFromFile(path));
        EXPECT_EQ(r.Title(), QByteArray("Old"));
        EXPECT_FALSE(r.LyricsPresent());
        TID3v1 t;
        t.SetTitle("New");
        ASSERT_TRUE(t.SaveToFile(path));
        const QByteArray got = readAll(path);
        EXPECT_EQ(got, audio + tail + block("New", "", "", "", "", 0, 255));
        EXPECT_EQ(got.count("TAG"), 1);
    }
}

TEST_F(Id3v1Test, Lyrics3SizeBeforeTheFilesStartFailsAndCutsNothing)
{
    const QByteArray old = audio + "LYRICSBEGIN" + field("IND", "11") + "999999LYRICS200" + block("Old", "", "", "", "", 0, 2);
    ASSERT_TRUE(writeAll(path, old));
    TID3v1 r;
    EXPECT_FALSE(r.ReadFromFile(path));
    EXPECT_FALSE(r.RemoveFromFile(path));
    TID3v1 t;
    t.SetTitle("New");
    EXPECT_FALSE(t.SaveToFile(path));
    EXPECT_EQ(readAll(path), old);
}

TEST_F(Id3v1Test, EmptyLyrics3BlockGoesWithTheTag)
{
    // "LYRICSBEGIN" alone: a block size of 11.
    ASSERT_TRUE(writeAll(path, audio + "LYRICSBEGIN000011LYRICS200" + block("Old", "", "", "", "", 0, 2)));
    TID3v1 t;
    ASSERT_TRUE(t.RemoveFromFile(path));
    EXPECT_EQ(readAll(path), audio);
}

TEST_F(Id3v1Test, FailedWriteIsReportedAndLeavesNoHalfTag)
{
    // The tag's bytes are buffered; the failure shows only when they reach
    // the file, and must still make the save answer false.
    for (const QByteArray& lyrics : {QByteArray("[00:01]Hello world\r\n"), QByteArray()}) {
        ASSERT_TRUE(writeAll(path, audio));
        TID3v1 t;
        t.SetLyrics(lyrics);
        t.SetLyricsPresent(true);
        bool saved = true;
        {
            FileSizeCap cap(rlim_t(audio.size()) + 20);
            ASSERT_TRUE(cap.ok());
            saved = t.SaveToFile(path);
        }
        EXPECT_FALSE(saved) << lyrics.constData();
        EXPECT_EQ(readAll(path), audio) << lyrics.constData();
    }
}

TEST(Id3v1Genres, TableAndLookup)
{
    EXPECT_EQ(GenreNames().size(), 148u);
    EXPECT_EQ(TID3v1::GetGenreID("Blues"), 0);
    EXPECT_EQ(TID3v1::GetGenreID("Psychadelic"), 67);
    EXPECT_EQ(TID3v1::GetGenreID("Bebob"), 85);
    EXPECT_EQ(TID3v1::GetGenreID("Progessive Rock"), 92);
    EXPECT_EQ(TID3v1::GetGenreID("A capella"), 123);
    EXPECT_EQ(TID3v1::GetGenreID("Trash Metal"), 144);
    EXPECT_EQ(TID3v1::GetGenreID("JPop"), 146);
    EXPECT_EQ(TID3v1::GetGenreID("rock"), 255);
}
