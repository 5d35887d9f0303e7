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
    const char* saved;  // the writer's song name: the file name less its last four bytes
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
        {"/songs/Song1.mid", "Song1", "Song1"},     {"/songs/Song1.midi", "Song1", "Song1."},
        {"/songs/noext", "noext", "n"},             {"/songs/a.b.MID", "a.b", "a.b"},
        {"/songs/My Song.kar", "My Song", "My Song"}, {"Polka.mid", "Polka", "Polka"},
        {"/songs/x.y/abc", "abc", "(none)"},
    };
    const QDateTime t(QDate(2026, 12, 15), QTime(18, 5, 9));
    for (const SongNameCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SongNameFromPath(c.path), c.name);
        EXPECT_EQ(AutoBackupFileName("/b", c.path, t), QString("/b/") + c.name + "_20261215_180509.mid");

        // The format-0 writer names the song after its target, less the
        // last four bytes of the file name whatever they are.
        Loaded l = bareSong();
        ASSERT_TRUE(l.ok);
        WriterContext w;
        w.InsertSongName = true;
        QByteArray out;
        ASSERT_TRUE(EncodeMidiFileFormat0(l.song, c.path, w, out).ok());
        EXPECT_EQ(nameEventOf(out), QByteArray(c.saved));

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

namespace {

// Every track-name text of a file, in file order.
std::vector<QByteArray> nameEventsOf(const QByteArray& file)
{
    std::vector<QByteArray> names;
    Loaded l = decode(file);
    if (!l.ok) return {"(unreadable)"};
    for (const TMyTrack& t : l.song.MidiTrack)
        for (PtrMidiEvent e : body(t))
            if (e->isMeta(0x03)) names.push_back(e->Meta);
    return names;
}

// A song opened with song names on: read, then the load's System Exclusive
// pass names it after its file when track 0 has no name of its own.
Loaded namedOnLoad(const QByteArray& file, const char* path)
{
    Loaded l = decode(file);
    SysexPassOptions opt;
    opt.InsertSongName = true;
    opt.SongFileName = path;
    SysexBindings b;
    CheckSysexs(l.song, opt, b);
    return l;
}

}  // namespace

TEST(SongName, AOneTrackSongSavedInFormat0CarriesOnlyTheTargetsName)
{
    // One-track files with and without a name of their own, and a format-1
    // file whose name stands in track 0; each opened with song names on and
    // saved in format 0 under another name, then opened and saved again.
    const QByteArray notes = ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0});
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"one track, no name", header(0, 1, 480) + chunk(notes + eot())},
        {"one track with its name", header(0, 1, 480) + chunk(meta(0, 0x03, "MySong") + notes + eot())},
        {"format 1 with its name",
         header(1, 2, 480) + chunk(meta(0, 0x03, "MySong") + eot()) + chunk(meta(0, 0x03, "Piano") + notes + eot())},
        {"format 1 with its name after the tempo",
         header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x03, "MySong") + eot()) +
             chunk(notes + eot())},
    };
    for (const auto& [what, file] : files) {
        SCOPED_TRACE(what);
        Loaded l = namedOnLoad(file, "/songs/Old.mid");
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        WriterContext w;
        w.InsertSongName = true;
        QByteArray once;
        ASSERT_TRUE(EncodeMidiFileFormat0(l.song, "/songs/Target.mid", w, once).ok());
        EXPECT_EQ(nameEventsOf(once), std::vector<QByteArray>{"Target"});

        Loaded again = namedOnLoad(once, "/songs/Target.mid");
        ASSERT_TRUE(again.ok);
        QByteArray twice;
        ASSERT_TRUE(EncodeMidiFileFormat0(again.song, "/songs/Target.mid", w, twice).ok());
        EXPECT_EQ(nameEventsOf(twice), std::vector<QByteArray>{"Target"});
        EXPECT_EQ(twice, once);
        // The keyboard gets the reset the pass put in before the song's note.
        const QByteArray gmOn = QByteArray::fromHex("F0057E7F0901F7");
        ASSERT_GE(once.indexOf(gmOn), 0);
        EXPECT_LT(once.indexOf(gmOn), once.indexOf(QByteArray::fromHex("903C64")));
    }
}
