// `smftool edit ... transpose-range` opens the song as the program does, XF
// chords and the lyrics' chord lines included, so both move with the notes.
#include "support/TestUtil.h"
#include "tools/ToolTestUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tooltest;
using testutil::kBar;

namespace {

QString smftoolForXF() { return QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool"; }

// `smftool edit IN OUT transpose-range ARGS` on `song`, written in `dir`,
// which is also the settings folder and, with `ownData`, the data folder
// (without it the shipped sound lists name the voices). The bytes written,
// or none, with the failure reported.
QByteArray transposeRange(const QTemporaryDir& dir, const QByteArray& song, const QStringList& args, bool ownData)
{
    const QString in = dir.filePath("in.mid"), out = dir.filePath("out.mid");
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly) || f.write(song) != song.size()) {
            ADD_FAILURE() << "cannot write " << in.toStdString();
            return {};
        }
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_CONFIG_DIR", dir.path());
    if (ownData) env.insert("VELMORA_DATA_DIR", dir.path());
    p.setProcessEnvironment(env);
    p.start(smftoolForXF(), QStringList{"edit", in, out, "transpose-range"} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "smftool: " << p.readAllStandardError().toStdString();
        return {};
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no " << out.toStdString();
    return f.readAll();
}

Ev xfChordOver(int tick, int root, int type, int bass)
{
    return {tick, bytes({0xFF, 0x7F, 7, 0x43, 0x7B, 0x01, root, type, bass, bass == 0x7F ? 0x7F : 0})};
}

Ev chordLyric(int tick, const char* text)
{
    const QByteArray t(text);
    return {tick, bytes({0xFF, 0x05, int(t.size())}) + t};
}

}  // namespace

TEST(SmftoolEditXF, TransposeRangeMovesTheXFChordsAndChordLinesInTheRange)
{
    ASSERT_TRUE(QFile::exists(smftoolForXF())) << "build smftool first";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One XF chord per bar (C, D#, C/Bb, F#, C), a chord line per bar
    // between line breaks, one note per bar on channel 1.
    std::vector<Ev> meta{tempo(0, 500000), meter(0, 4, 2)};
    const int roots[] = {0x31, 0x42, 0x31, 0x44, 0x31};
    for (int b = 0; b < 5; ++b) {
        meta.push_back(xfChordOver(b * kBar, roots[b], 0, b == 2 ? 0x27 : 0x7F));
        meta.push_back(chordLyric(b * kBar + 10, "\r"));
        meta.push_back(chordLyric(b * kBar + 20, "C G"));
    }
    meta.push_back(chordLyric(5 * kBar, "\r"));
    meta.push_back(chordLyric(5 * kBar + 10, "La"));
    std::vector<Ev> piano{program(0, 0, 0)};
    for (int b = 0; b < 8; ++b) piano.push_back(on(b * kBar, 0, 60)), piano.push_back(off(b * kBar + 400, 0, 60));
    const QByteArray written = transposeRange(dir, smf(480, {meta, piano}), {"2.1", "5.1", "2"}, true);
    ASSERT_FALSE(written.isEmpty());
    const auto scan = testutil::scanSmf(written);

    // Root and bass bytes of each chord; bars 2 to 4 move up a whole tone:
    // D# to F, C/Bb to D/C, F# to G#.
    std::vector<std::pair<int, int>> chords;
    QStringList lines;
    for (const auto& t : scan.tracks)
        for (const testutil::ScannedEvent& e : t) {
            if (e.status == 0xFF && e.metaType == 0x7F && e.data.startsWith(bytes({0x43, 0x7B, 0x01})))
                chords.emplace_back(uint8_t(e.data[3]), uint8_t(e.data[5]));
            if (e.status == 0xFF && e.metaType == 5 && e.data != "\r") lines << QString::fromLatin1(e.data).trimmed();
        }
    const std::vector<std::pair<int, int>> want{{0x31, 0x7F}, {0x34, 0x7F}, {0x32, 0x31}, {0x45, 0x7F}, {0x31, 0x7F}};
    EXPECT_EQ(chords, want);
    EXPECT_EQ(lines, QStringList({"C G", "D A", "D A", "D A", "C G", "La"}));
}

// With a model the song is opened for that model, as the program opens it
// for the main output: a Tyros 3 channel whose bank select MSB picks a drum
// kit (127) keeps its notes, the same channel with a voice bank (0) moves.
TEST(SmftoolEditXF, TransposeRangeWithAModelLeavesItsKitsAlone)
{
    ASSERT_TRUE(QFile::exists(smftoolForXF())) << "build smftool first";
    struct Case {
        int msb;
        int key;  // the channel's note after +2
    };
    for (const Case& c : {Case{127, 40}, Case{0, 42}}) {
        SCOPED_TRACE(c.msb);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::vector<Ev> meta{tempo(0, 500000), meter(0, 4, 2)};
        std::vector<Ev> part{cc(0, 2, 0, c.msb), cc(0, 2, 32, 0), program(0, 2, 0)};
        for (int b = 0; b < 4; ++b) part.push_back(on(b * kBar + 100, 2, 40)), part.push_back(off(b * kBar + 400, 2, 40));
        const QByteArray written = transposeRange(dir, smf(480, {meta, part}), {"2.1", "4.1", "2", "--model", "54"}, true);
        ASSERT_FALSE(written.isEmpty());
        std::vector<int> keys;
        for (const auto& t : testutil::scanSmf(written).tracks)
            for (const testutil::ScannedEvent& e : t)
                if ((e.status & 0xF0) == 0x90 && (e.status & 0x0F) == 2) keys.push_back(uint8_t(e.data[0]));
        // Bars 2 and 3 lie in the range; bars 1 and 4 do not.
        EXPECT_EQ(keys, (std::vector<int>{40, c.key, c.key, 40}));
    }
}

// With a Tyros the sound names tell a bass MegaVoice (MegaVoice Fretless,
// bank 8/0, program 19): its keys above 95 are its noises and stay, its
// notes move.
TEST(SmftoolEditXF, TransposeRangeLeavesTheUpperKeysOfABassMegaVoice)
{
    ASSERT_TRUE(QFile::exists(smftoolForXF())) << "build smftool first";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<Ev> meta{tempo(0, 500000), meter(0, 4, 2)};
    std::vector<Ev> part{cc(0, 3, 0, 8), cc(0, 3, 32, 0), program(0, 3, 19)};
    for (int key : {40, 90, 100}) part.push_back(on(kBar + 100, 3, key)), part.push_back(off(kBar + 400, 3, key));
    // The shipped sound lists name the voice.
    const QByteArray written = transposeRange(dir, smf(480, {meta, part}), {"2.1", "3.1", "2", "--model", "9"}, false);
    ASSERT_FALSE(written.isEmpty());
    std::vector<int> keys;
    for (const auto& t : testutil::scanSmf(written).tracks)
        for (const testutil::ScannedEvent& e : t)
            if ((e.status & 0xF0) == 0x90 && (e.status & 0x0F) == 3) keys.push_back(uint8_t(e.data[0]));
    EXPECT_EQ(keys, (std::vector<int>{42, 92, 100}));
}
