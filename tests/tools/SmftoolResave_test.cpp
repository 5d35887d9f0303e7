// A song opened and saved once comes back byte for byte when it is opened and
// saved again: what the load adds near the end of a short song (the rhythm
// part block behind a late reset, a drum part's NRPN block) must read back
// where it was written, with the same song end, and keep every message.
#include "ToolTestUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace tooltest;

int runTool(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool", args);
    if (!p.waitForFinished(120000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A System Exclusive event: F0, its length, the bytes after F0 (F7 included).
Ev sysex(int tick, std::initializer_list<int> afterF0)
{
    const QByteArray data = bytes(afterF0);
    return {tick, bytes({0xF0}) + vlq(uint32_t(data.size())) + data};
}

// The same tracks as one format 0 track.
QByteArray smf0(int division, std::vector<Ev> all)
{
    QByteArray f = smf(division, {std::move(all)});
    f[9] = 0;  // format 0, one track
    return f;
}

struct Case {
    const char* name;
    int model;
    int format;  // of the saves
    bool format0File;
    // The reset and the song's own rhythm message at 960 and 964, in a song
    // whose last note ends at 990; none: no reset.
    std::vector<Ev> setup;
    bool drums;       // channel 10 with six drum NRPN settings at tick 4
    int lastNoteEnd;  // the song's last event
    QByteArray kept;  // bytes every save must hold
};

QByteArray songOf(const Case& c)
{
    std::vector<Ev> notes = {program(0, 0, 5), on(0, 0, 60, 90), off(c.lastNoteEnd, 0, 60)};
    std::vector<Ev> drums;
    if (c.drums) {
        drums = {program(0, 9, 0), on(8, 9, 36), off(28, 9, 36)};
        for (int i = 0; i < 6; ++i)
            for (Ev e : {cc(4, 9, 99, 0x18), cc(4, 9, 98, 36 + i), cc(4, 9, 6, 70)}) drums.push_back(e);
    }
    if (c.format0File) {
        std::vector<Ev> all = {tempo(0, 500000)};
        for (const std::vector<Ev>* part : std::initializer_list<const std::vector<Ev>*>{&c.setup, &notes, &drums}) all.insert(all.end(), part->begin(), part->end());
        return smf0(480, all);
    }
    std::vector<Ev> conductor = {tempo(0, 500000)};
    conductor.insert(conductor.end(), c.setup.begin(), c.setup.end());
    std::vector<std::vector<Ev>> tracks = {conductor, notes};
    if (c.drums) tracks.push_back(drums);
    return smf(480, tracks);
}

std::vector<Ev> gsSetup(int device)
{
    return {sysex(960, {0x41, device, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}),
            sysex(964, {0x41, device, 0x42, 0x12, 0x40, 0x10, 0x15, 0x01, 0x1A, 0xF7})};  // part 10: drum map 1
}

QByteArray gsRhythm(int device) { return bytes({0x41, device, 0x42, 0x12, 0x40, 0x10, 0x15, 0x01, 0x1A, 0xF7}); }

}  // namespace

TEST(SmftoolResave, SecondSaveEqualsTheFirst)
{
    const std::vector<Ev> limex = {sysex(960, {0x7E, 0x7F, 0x09, 0x01, 0xF7}),
                                   sysex(964, {0x41, 0x00, 0x42, 0x12, 0x40, 0x10, 0x15, 0x01, 0xF7})};
    const std::vector<Ev> ketron = {sysex(960, {0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7}),
                                    sysex(964, {0x26, 0x7B, 0x0F, 0x00, 0x09, 0x01, 0xF7})};
    const QByteArray limexRhythm = bytes({0x41, 0x00, 0x42, 0x12, 0x40, 0x10, 0x15, 0x01, 0xF7});
    const QByteArray ketronRhythm = bytes({0x26, 0x7B, 0x0F, 0x00, 0x09, 0x01, 0xF7});
    const Case cases[] = {
        // A late reset: the rhythm block from 1010 on runs past the song's end.
        {"GS", 1, 1, false, gsSetup(0x10), false, 990, gsRhythm(0x10)},
        {"GS to format 0", 1, 0, false, gsSetup(0x10), false, 990, gsRhythm(0x10)},
        {"GS format 0 file", 1, 0, true, gsSetup(0x10), false, 990, gsRhythm(0x10)},
        {"GS format 0 file to format 1", 1, 1, true, gsSetup(0x10), false, 990, gsRhythm(0x10)},
        {"GS with drums", 1, 1, false, gsSetup(0x10), true, 990, gsRhythm(0x10)},
        {"GS format 0 with drums", 1, 0, true, gsSetup(0x10), true, 990, gsRhythm(0x10)},
        {"GS block ending within 10 ticks of the end", 1, 1, false, gsSetup(0x10), false, 1025, gsRhythm(0x10)},
        {"MB Music", 100, 1, false, gsSetup(0x00), false, 990, gsRhythm(0x00)},
        {"MB Music with drums", 100, 0, false, gsSetup(0x00), true, 990, gsRhythm(0x00)},
        {"MP11", 67, 1, false, gsSetup(0x00), false, 990, gsRhythm(0x00)},
        {"MP11 format 0", 67, 0, true, gsSetup(0x00), true, 990, gsRhythm(0x00)},
        {"Limex", 56, 1, false, limex, false, 990, limexRhythm},
        {"Ketron SD1000", 73, 1, false, ketron, true, 990, ketronRhythm},
        // A short song (it ends at 999) whose drum block runs past its end.
        {"short song with drums, GS", 1, 1, false, {}, true, 500, {}},
        {"short song with drums, GS, format 0", 1, 0, true, {}, true, 500, {}},
        {"short song with drums, MB Music", 100, 1, false, {}, true, 500, {}},
        {"short song with drums, Ketron SD1000", 73, 0, false, {}, true, 500, {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath("in.mid"), first = dir.filePath("first.mid"), second = dir.filePath("second.mid");
        {
            QFile f(in);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(songOf(c));
        }
        const QStringList opts = {"--format", QString::number(c.format), "--model", QString::number(c.model)};
        ASSERT_EQ(runTool(QStringList{"convert", in, first} + opts), 0);
        ASSERT_EQ(runTool(QStringList{"convert", first, second} + opts), 0);
        const QByteArray a = readAll(first), b = readAll(second);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_EQ(a.toHex(' '), b.toHex(' '));
        if (!c.kept.isEmpty()) {
            const QByteArray wire = bytes({0xF0}) + vlq(uint32_t(c.kept.size())) + c.kept;
            EXPECT_TRUE(a.contains(wire));
            EXPECT_TRUE(b.contains(wire));
        }
    }
}
