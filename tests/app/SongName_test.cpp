// The song name a file name gives, as the automatic backup, the writers'
// song-name event and the System Exclusive pass's name event use it.
#include "app/AutoBackup.h"
#include "core/MidiFileWriter.h"
#include "core/ReaderTestUtil.h"
#include "core/SongName.h"
#include "sysex/SysexPass.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace testutil;

namespace {

struct SongNameCase {
    const char* path;
    const char* name;
};

// A one-track song read from a file without a name event.
Loaded bareSong()
{
    return decode(header(0, 1, 480) + chunk(ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot()));
}

QByteArray nameEventOf(const QByteArray& file)
{
    Loaded l = decode(file);
    if (!l.ok) return "(unreadable)";
    for (const TMyTrack& t : l.song.MidiTrack)
        for (PtrMidiEvent e : body(t))
            if (e->isMeta(0x03)) return e->Meta;
    return "(none)";
}

}  // namespace

TEST(SongName, TheExtensionIsCutNotTheLastFourCharacters)
{
    const std::vector<SongNameCase> cases = {
        {"/songs/Song1.mid", "Song1"},   {"/songs/Song1.midi", "Song1"}, {"/songs/noext", "noext"},
        {"/songs/a.b.MID", "a.b"},        {"/songs/My Song.kar", "My Song"}, {"Polka.mid", "Polka"},
        {"/songs/x.y/abc", "abc"},
    };
    const QDateTime t(QDate(2026, 12, 15), QTime(18, 5, 9));
    for (const SongNameCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SongNameFromPath(c.path), c.name);
        EXPECT_EQ(AutoBackupFileName("/b", c.path, t, {}), QString("/b/") + c.name + "_20261215_180509.mid");

        // The format-0 writer names the song after its target.
        Loaded l = bareSong();
        ASSERT_TRUE(l.ok);
        WriterContext w;
        w.InsertSongName = true;
        QByteArray out;
        ASSERT_TRUE(EncodeMidiFileFormat0(l.song, c.path, w, out).ok());
        EXPECT_EQ(nameEventOf(out), QByteArray(c.name));

        // The pass names a song without a name event after its file.
        Loaded p = bareSong();
        SysexPassOptions opt;
        opt.InsertSongName = true;
        opt.SongFileName = c.path;
        SysexBindings b;
        CheckSysexs(p.song, opt, b);
        ASSERT_NE(p.song.SongNameEvent, nullptr);
        EXPECT_EQ(p.song.SongNameEvent->Meta, QByteArray(c.name));
    }
}
