// smftool notes: the key editor's quantize on a corpus file, checked against
// the rule worked out here on the notes as read.
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/TempoMap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace vlx;

namespace {

// Returns the sorted start ticks of a track's notes and stores the file's time base in tb. It uses
// EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<int32_t> noteOns(const QString& path, int track, int* tb)
{
    Song s;
    DecodeState st;
    QString error;
    EXPECT_TRUE(ReadMidiFile(path, s, {}, st, &error)) << error.toStdString();
    *tb = s.SourceTimeBase;
    std::vector<int32_t> out;
    // A note-on with velocity 0 acts as a note-off, so it is not a start.
    for (PtrMidiEvent e = s.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 && e->Value[1] > 0) out.push_back(e->Position);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(SmftoolNotes, QuantizesTheNotesOfATrackToEighths)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool";
    ASSERT_TRUE(QFile::exists(tool)) << "build smftool first";
    const QString in = "/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid";
    ASSERT_TRUE(QFile::exists(in)) << "the openttd-openmsx package is missing";
    QTemporaryDir dir;
    const QString out = dir.path() + "/q.mid";
    QProcess p;
    p.start(tool, {"notes", in, out, "--track", "1", "--quantize-position", "2"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    int tb = 0, tb2 = 0;
    std::vector<int32_t> expected = noteOns(in, 1, &tb);
    const std::vector<int32_t> got = noteOns(out, 1, &tb2);
    ASSERT_EQ(tb, tb2);
    // Half a quarter note is an eighth: 240 ticks at a time base of 480.
    const int step = tb / 2;
    for (int32_t& t : expected) {
        const int32_t r = t % step;
        // Rounds to the nearest step, and a tie goes up: with a step of 240, a remainder of 119
        // moves back by 119 and one of 120 moves on by 120.
        if (r != 0) t += r < step / 2 ? -r : step - r;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    // A bad argument is refused without writing.
    QProcess bad;
    // Without a quantize option there is nothing to do, and the tool answers with exit code 2.
    bad.start(tool, {"notes", in, dir.path() + "/x.mid", "--track", "1"});
    ASSERT_TRUE(bad.waitForFinished(60000));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.mid"));
}
