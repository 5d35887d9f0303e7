// Undo and redo through snapshots on a real song: a track and the whole song,
// ten times over, give back the very bytes a save wrote before.
#include "support/TestUtil.h"
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "core/WriterTestUtil.h"

#include <QDir>

using namespace vlx;
using namespace testutil;

namespace {

using testutil::kCorpus;

bool songUndoRoundTripLoad(const QString& path, Song& song)
{
    DecodeOptions opt;
    DecodeState st;
    QString error;
    if (!ReadMidiFile(path, song, opt, st, &error)) return false;
    for (TMyTrack& t : song.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    RebuildTimeMap(song);
    return true;
}

// Every other channel event of the track, and the end moved: an edit that
// changes the lists and the song values.
void editTrack(SongDocument& doc, int track)
{
    std::vector<PtrMidiEvent> gone;
    int i = 0;
    for (PtrMidiEvent p = doc.song().MidiTrack[size_t(track)].TrkFirstEvent; p; p = p->NextEvent)
        if (p->isChannelMessage() && (i++ % 2) == 0) gone.push_back(p);
    DeleteEvents(doc, track, gone);
}

}  // namespace

TEST(SongUndoRoundTrip, TrackAndSongUndoRedoGiveTheSavedBytesTenTimes)
{
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    SongDocument doc;
    Song& s = doc.song();
    ASSERT_TRUE(songUndoRoundTripLoad(QString(kCorpus) + "/" + files.first(), s));
    ASSERT_GE(s.MidiTrack.size(), 3u);
    WriterContext ctx;
    const QByteArray saved = encode1(s, ctx);

    // One track: undo copy before the edit, then undo and redo ten times.
    TrackSnapshot undo = TrackSnapshot::Take(s, 2);
    editTrack(doc, 2);
    const QByteArray edited = encode1(s, ctx);
    ASSERT_NE(edited, saved);
    for (int round = 0; round < 10; ++round) {
        undo.SwapInto(doc);
        ASSERT_EQ(encode1(s, ctx), saved) << "undo " << round;
        undo.SwapInto(doc);
        ASSERT_EQ(encode1(s, ctx), edited) << "redo " << round;
    }
    undo.SwapInto(doc);

    // The whole song: several tracks edited and the song end moved.
    SongSnapshot backup = SongSnapshot::Take(s);
    editTrack(doc, 1);
    editTrack(doc, 2);
    {
        SongEdit edit(doc, SongEdit::ListSurgery);
        s.MaxSongPosition += 960;
    }
    const QByteArray wholeEdited = encode1(s, ctx);
    ASSERT_NE(wholeEdited, saved);
    for (int round = 0; round < 10; ++round) {
        backup.SwapInto(doc);
        ASSERT_EQ(encode1(s, ctx), saved) << "song undo " << round;
        backup.SwapInto(doc);
        ASSERT_EQ(encode1(s, ctx), wholeEdited) << "song redo " << round;
    }
}
