// `smftool drums`: a drum editor's edit on a file, saved and read back as
// the program reads it.
#include "../../tools/smftool/cmd_drumedit.cpp"

#include "support/TestUtil.h"
#include "app/SongIO.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;
using namespace testutil;

// Runs smftool's drum command inside the test process on small MIDI files and checks what each
// edit leaves behind. SetUp writes in.mid before each test; a test hands run() an input, an output
// path and an edit, checks the exit code, and usually loads the output through HeadlessSong to
// look at its drum values or events. An output can feed later runs, as set.mid does for the remap
// and the delete, so the order of calls within a test matters. Refused edits are judged by their
// exit code and by the absence of an output file.
class DrumSmftool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
        qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
        const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
        // Bank 127/0 and program 0 select the kit on channel 10 before the first note. Note 36
        // then sounds once and 38 twice, so a remap of 38 has to reach both of its notes.
        const QByteArray t1 = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0}) +
                              ev(0, {0x99, 36, 100}) + ev(48, {0x89, 36, 0}) + ev(0, {0x99, 38, 90}) +
                              ev(48, {0x89, 38, 0}) + ev(0, {0x99, 38, 80}) + ev(48, {0x89, 38, 0}) + eot();
        QFile f(path("in.mid"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 2, 96) + chunk(t0) + chunk(t1));
    }
    void TearDown() override
    {
        // The variables belong to the whole process, so they are cleared before a later test can
        // pick up this test's folder.
        qunsetenv("VELMORA_CONFIG_DIR");
        qunsetenv("VELMORA_DATA_DIR");
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    int run(QStringList args) { return smftoolDrums(args); }
    // Note numbers of the note-ons on channel 10, in order.
    static QList<int> drumNotes(const Song& s)
    {
        QList<int> out;
        for (const TMyTrack& t : s.MidiTrack)
            for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
                if (e->Command == 0x99 && e->Value[1] > 0) out << e->Value[0];
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(DrumSmftool, SetRemapAndResetSurviveSaving)
{
    ASSERT_EQ(run({path("in.mid"), path("set.mid"), "set", "38", "pitch", "70"}), 0);
    {
        HeadlessSong t(19);
        ASSERT_TRUE(t.open(path("set.mid")));
        EXPECT_EQ(t.song.MidiData[9].DrumArray[38].Pitch, 70);
        EXPECT_EQ(drumNotes(t.song), QList<int>({36, 38, 38}));
    }
    // Played as 40: the file holds note 40 and the pitch addressed to it.
    ASSERT_EQ(run({path("set.mid"), path("remap.mid"), "remap", "38", "40"}), 0);
    {
        HeadlessSong t(19);
        ASSERT_TRUE(t.open(path("remap.mid")));
        EXPECT_EQ(drumNotes(t.song), QList<int>({36, 40, 40}));
        EXPECT_EQ(t.song.MidiData[9].DrumArray[40].Pitch, 70);
    }
    ASSERT_EQ(run({path("in.mid"), path("velo.mid"), "set", "36", "velo", "80"}), 0);
    ASSERT_EQ(run({path("set.mid"), path("del.mid"), "delete", "38", "pitch"}), 0);
    {
        HeadlessSong t(19);
        ASSERT_TRUE(t.open(path("del.mid")));
        // The delete starts from set.mid, where the pitch is 70; -1 is how the loaded song shows a
        // note with no pitch set.
        EXPECT_EQ(t.song.MidiData[9].DrumArray[38].Pitch, -1);
    }
    ASSERT_EQ(run({path("in.mid"), path("ins.mid"), "--part", "1", "insert", "36", "level"}), 0);
    {
        HeadlessSong t(19);
        ASSERT_TRUE(t.open(path("ins.mid")));
        // The insert names no value on the command line; the new level reads back as 127.
        EXPECT_EQ(t.song.MidiData[9].DrumArray[36].Level, 127);
    }
    ASSERT_EQ(run({path("in.mid"), path("reset.mid"), "reset"}), 0);

    // A format 0 file comes back as format 0, the edit kept.
    {
        const QByteArray t = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + ev(0, {0x99, 36, 100}) + ev(48, {0x89, 36, 0}) +
                             ev(0, {0x99, 38, 90}) + ev(48, {0x89, 38, 0}) + eot();
        QFile f(path("in0.mid"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(0, 1, 96) + chunk(t));
    }
    ASSERT_EQ(run({path("in0.mid"), path("out0.mid"), "set", "38", "pitch", "70"}), 0);
    QFile out0(path("out0.mid"));
    ASSERT_TRUE(out0.open(QIODevice::ReadOnly));
    const QByteArray b = out0.readAll();
    ASSERT_GE(b.size(), 14);
    // The chunk tag and its length fill bytes 0 to 7, so the two big-endian words from byte 8 are
    // the format and the track count.
    EXPECT_EQ(b.mid(8, 4), bytes({0x00, 0x00, 0x00, 0x01}));  // format 0, one track
    HeadlessSong t(19);
    ASSERT_TRUE(t.open(path("out0.mid")));
    EXPECT_EQ(t.song.MidiData[9].DrumArray[38].Pitch, 70);
}

// The General MIDI set has no drum values: a reset or remap leaves the
// channel's own NRPN and RPN settings in the saved file as they were.
TEST_F(DrumSmftool, ResetAndRemapOnTheGmSetKeepTheChannelsOwnNrpns)
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    // Controllers 99 and 98 select an NRPN, 101 and 100 an RPN, and each 6 sets the parameter
    // selected last. If one of these events moved, 70 or 2 could land on the wrong parameter, so
    // their order counts as much as their values.
    const QByteArray own = ev(0, {0xB9, 99, 24}) + ev(0, {0xB9, 98, 36}) + ev(0, {0xB9, 6, 70}) +
                           ev(0, {0xB9, 101, 0}) + ev(0, {0xB9, 100, 0}) + ev(0, {0xB9, 6, 2});
    const QByteArray t1 = ev(0, {0xC9, 0}) + own + ev(0, {0x99, 36, 100}) + ev(48, {0x89, 36, 0}) +
                          ev(0, {0x99, 38, 90}) + ev(48, {0x89, 38, 0}) + eot();
    QFile f(path("gm.mid"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(header(1, 2, 96) + chunk(t0) + chunk(t1));
    f.close();
    // "controller value" of every control change on channel 10, in order.
    auto controllers = [](const Song& s) {
        QStringList out;
        for (const TMyTrack& t : s.MidiTrack)
            for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
                if (e->Command == 0xB9 && e->DLength == 3) out << QStringLiteral("%1 %2").arg(e->Value[0]).arg(e->Value[1]);
        return out;
    };
    const QStringList want = {"99 24", "98 36", "6 70", "101 0", "100 0", "6 2"};
    for (const QStringList& edit : {QStringList{"reset"}, QStringList{"remap", "38", "40"}}) {
        SCOPED_TRACE(edit.join(' ').toStdString());
        ASSERT_EQ(run(QStringList{path("gm.mid"), path("gm_out.mid"), "--model", "0"} + edit), 0);
        HeadlessSong t(0);
        ASSERT_TRUE(t.open(path("gm_out.mid")));
        // The space after the number keeps 6 from matching 64. Other controllers, such as bank
        // selects, are dropped before comparing.
        EXPECT_EQ(controllers(t.song).filter(QRegularExpression("^(99|98|6|101|100) ")), want);
    }
}

TEST_F(DrumSmftool, RefusedEditsWriteNothing)
{
    // Code 1 goes with a part or an input file that isn't there, code 2 with arguments the edit
    // can't accept.
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{path("in.mid"), path("o1.mid"), "--part", "2", "reset"}, 1},       // no second part
        {{path("in.mid"), path("o2.mid"), "set", "38", "volume", "3"}, 2},   // no such column
        {{path("in.mid"), path("o3.mid"), "set", "38", "pitch", "90"}, 2},   // outside 55..73
        {{path("in.mid"), path("o4.mid"), "delete", "38", "pitch"}, 2},      // nothing to delete
        {{path("in.mid"), path("o5.mid"), "remap", "38", "128"}, 2},         // no such note
        {{path("in.mid"), path("o6.mid"), "set", "50", "velo", "80"}, 2},    // not played
        {{path("in.mid"), path("o7.mid"), "--model", "0", "set", "38", "pitch", "60"}, 2},  // GM: no columns
        {{path("missing.mid"), path("o8.mid"), "reset"}, 1},
        {{path("in.mid")}, 2},
    };
    // Ties each row to its output name: the first row is checked against o1.mid, the eighth
    // against o8.mid, so the rows must stay in that order. The last row names no output at all.
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.code) << c.args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(path("o1.mid").replace("o1", QStringLiteral("o%1").arg(++i))));
    }
}
