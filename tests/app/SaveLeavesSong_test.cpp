// The save only reads the song: the automatic backup leaves it exactly as it
// was, and only a successful save names the song in memory after its file.
#include "app/AppContext.h"
#include "app/AutoBackup.h"
#include "app/AppTestUtil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>

using namespace vlx;
using namespace apptest;

namespace {

// Every event of every track (and of the effect track) as the player and
// the writers see it.
using EventState = std::tuple<int, int32_t, uint8_t, int32_t, QByteArray, uint8_t, uint8_t>;
std::vector<EventState> songState(const SongDocument& doc)
{
    std::vector<EventState> v;
    const Song& s = doc.song();
    for (size_t t = 0; t < s.MidiTrack.size(); ++t)
        for (PtrMidiEvent e = s.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent)
            v.emplace_back(int(t), e->Position, e->Command, e->DLength, e->Meta, e->Value[0], e->Value[1]);
    if (const TMyTrack* fx = doc.effectTrack())
        for (PtrMidiEvent e = fx->TrkFirstEvent; e; e = e->NextEvent)
            v.emplace_back(-1, e->Position, e->Command, e->DLength, e->Meta, e->Value[0], e->Value[1]);
    return v;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct NamedSong {
    QTemporaryDir dir;
    AppContext ctx{dir.path() + "/config/store.ini"};
    QString path(const QString& rel) const { return dir.path() + "/" + rel; }
    // A format-1 song "Polka.mid" whose song-name event the load inserted.
    NamedSong()
    {
        ctx.settings.InsertSongName = true;
        ctx.DataPath = path("data/");
        BuildActiveRoutes(ctx);
        QDir().mkpath(path("songs"));
        const QString song = writeFile(path("songs/Polka.mid"), smallSong(60));
        EXPECT_TRUE(OpenSongInContext(ctx, song, false, {}).Loaded);
        EXPECT_NE(ctx.song.SongNameEvent, nullptr);
        if (ctx.song.SongNameEvent) EXPECT_EQ(ctx.song.SongNameEvent->Meta, "Polka");
    }
};

}  // namespace

TEST(SaveLeavesSong, BackupLeavesEveryEventTheNameAndTheFlags)
{
    NamedSong n;
    AppContext& ctx = n.ctx;
    ASSERT_EQ(ctx.SongFileFormat, 1);
    ctx.doc.markChanged();
    // What a save writes without any backup before it.
    QDir().mkpath(n.path("a"));
    QDir().mkpath(n.path("b"));
    ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, n.path("a/Tune.mid"), 1).Ok);
    const QByteArray plain = readAll(n.path("a/Tune.mid"));
    ASSERT_FALSE(plain.isEmpty());

    const auto events = songState(ctx.doc);
    const QString fileName = ctx.song.MidiFileName;
    const BackupOutcome b = AutoBackupTimerTick(ctx, QDateTime(QDate(2026, 12, 15), QTime(18, 5, 9)));
    ASSERT_EQ(b.kind, BackupOutcome::Written) << b.message.toStdString();
    // The backup file carries its own name; the song in memory does not.
    EXPECT_NE(readAll(b.path).indexOf("Polka_20261215_180509"), -1);
    EXPECT_EQ(songState(ctx.doc), events);
    EXPECT_EQ(ctx.song.SongNameEvent->Meta, "Polka");
    EXPECT_EQ(ctx.song.MidiFileName, fileName);
    EXPECT_TRUE(ctx.SongChanged);

    // The next save writes what it would have written without the backup.
    ASSERT_TRUE(SaveWithWriters(ctx, ctx.song, n.path("b/Tune.mid"), 1).Ok);
    EXPECT_EQ(readAll(n.path("b/Tune.mid")), plain);
}

TEST(SaveLeavesSong, OnlyASuccessfulSaveNamesTheSong)
{
    NamedSong n;
    AppContext& ctx = n.ctx;
    ctx.doc.markChanged();
    // A target folder that does not exist: the save fails, nothing is renamed.
    const auto events = songState(ctx.doc);
    EXPECT_FALSE(SaveSongAs(ctx, n.path("missing/Other.mid"), 1).Ok);
    EXPECT_EQ(songState(ctx.doc), events);
    EXPECT_EQ(ctx.song.SongNameEvent->Meta, "Polka");
    EXPECT_TRUE(ctx.SongChanged);

    // Saved in format 1: the song-name event takes the file's name, and the
    // song has no unsaved changes.
    QDir().mkpath(n.path("out"));
    ASSERT_TRUE(SaveSongAs(ctx, n.path("out/Walzer.mid"), 1).Ok);
    EXPECT_EQ(ctx.song.SongNameEvent->Meta, "Walzer");
    EXPECT_EQ(ctx.song.SongNameEvent->DLength, 6);
    EXPECT_FALSE(ctx.SongChanged);
    // Saved in format 0 the file names the song, the song's event stays.
    ASSERT_TRUE(SaveSongAs(ctx, n.path("out/Mazurka.mid"), 0).Ok);
    EXPECT_EQ(ctx.song.SongNameEvent->Meta, "Walzer");
}
