// The benchmarks' long songs (tools/listbench/long-song.py) must be songs a
// file can hold: a song that would last past 2^28 ticks cannot be written
// (the empty first track ends at the song's end in one step), so the
// generator shortens the steps between events instead; shorter songs come
// out exactly as the events were.
#include "core/MidiFileReader.h"
#include "core/MidiFileWriter.h"
#include "core/Song.h"
#include "core/TempoMap.h"
#include "core/WriterContext.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;

namespace {

// One format-1 song: a track of a note-on and its note-off, each 2^27 ticks
// after the event before (variable-length 0xC0 0x80 0x80 0x00).
QByteArray farApartNotes()
{
    const QByteArray body = QByteArray::fromHex("c0808000903c64"   // +2^27 note on C4
                                                "c0808000803c00"   // +2^27 note off
                                                "00ff2f00");
    QByteArray f = QByteArray::fromHex("4d546864000000060001000101e0");  // MThd, format 1, 1 track, 480
    f += QByteArray::fromHex("4d54726b");
    const quint32 n = quint32(body.size());
    f += char(n >> 24);
    f += char(n >> 16);
    f += char(n >> 8);
    f += char(n);
    return f + body;
}

struct Generated {
    bool ran = false;
    QByteArray bytes;
};

Generated generate(const QTemporaryDir& dir, int events)
{
    QFile in(dir.filePath("far.mid"));
    EXPECT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(farApartNotes());
    in.close();
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(VELMORA_SOURCE_DIR "/tools/listbench/long-song.py"),
                                        dir.filePath("long.mid"), QString::number(events), in.fileName()});
    Generated g;
    g.ran = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    QFile out(dir.filePath("long.mid"));
    if (g.ran && out.open(QIODevice::ReadOnly)) g.bytes = out.readAll();
    return g;
}

}  // namespace

TEST(LongSongGenerator, ASongPastTheLongestStepIsShortenedAndCanBeWritten)
{
    QTemporaryDir dir;
    // Six events: three copies of the pair, 6 * 2^27 ticks as they stand.
    const Generated g = generate(dir, 6);
    ASSERT_TRUE(g.ran) << "python3 or the generator failed";
    Song song;
    DecodeOptions opt;
    DecodeState st;
    QString message;
    ASSERT_TRUE(ReadMidiData(g.bytes, song, opt, st, &message)) << message.toStdString();
    RebuildTimeMap(song);
    ASSERT_EQ(song.MidiTrack.size(), 2u);
    // The notes, in order, each at its share of the song (the steps stay
    // alike), the last before the largest step.
    std::vector<int32_t> at;
    for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if (e->DType == 1) at.push_back(e->Position);
    ASSERT_EQ(at.size(), 6u);
    EXPECT_LT(at.back(), (1 << 28) - 1);
    for (size_t i = 0; i + 1 < at.size(); ++i) EXPECT_NEAR(at[i + 1] - at[i], at[0], 1) << i;

    WriterContext ctx;
    QByteArray written;
    const SaveResult r = EncodeMidiFileFormat1(song, dir.filePath("again.mid"), ctx, written);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
}

TEST(LongSongGenerator, ASongThatFitsKeepsItsSteps)
{
    QTemporaryDir dir;
    // The note-on alone: 2^27 ticks, well inside what a file holds.
    const Generated g = generate(dir, 1);
    ASSERT_TRUE(g.ran);
    // The long track: the step and the note-on as they were, the end of track.
    EXPECT_TRUE(g.bytes.endsWith(QByteArray::fromHex("4d54726b0000000bc0808000903c6400ff2f00")))
        << g.bytes.toHex().toStdString();
}
