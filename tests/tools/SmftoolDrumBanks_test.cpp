// Songs from accompaniment generators send "bank 0/0, program" on channel 10
// at every section. The load gives channel 10 a kit bank for the model it
// plays on; the later program changes that bring a bank select of their own
// get the same treatment, so the drums keep sounding as drums and every
// program change of the channel is named as the first one.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace testutil;

// The bank selects and program a program change of the drum track plays:
// the last CC0 and CC32 of channel 10 in that track since the previous
// program change (-1 where there is none).
struct SavedBank {
    int64_t tick;
    int msb, lsb, program;
    int64_t msbTick, lsbTick;
};

std::vector<SavedBank> drumBanks(const ScannedFile& f, size_t track)
{
    std::vector<SavedBank> out;
    SavedBank cur{0, -1, -1, -1, -1, -1};
    for (const ScannedEvent& e : f.tracks.at(track)) {
        if (e.status == 0xB9 && e.data.size() == 2 && e.data[0] == 0) cur.msb = e.data[1], cur.msbTick = e.tick;
        if (e.status == 0xB9 && e.data.size() == 2 && e.data[0] == 32) cur.lsb = e.data[1], cur.lsbTick = e.tick;
        if (e.status == 0xC9) {
            cur.tick = e.tick;
            cur.program = e.data[0];
            out.push_back(cur);
            cur = SavedBank{0, -1, -1, -1, -1, -1};
        }
    }
    return out;
}

// Tempo track; drums on channel 10 in track 1 (the generator's bank select
// and program at ticks 192 and 1728, notes 36 and 38 between); piano on
// channel 1 in track 2. `later` replaces the second bank select and program;
// `start` goes in front of everything in the drum track.
QByteArray generatorSong(int program = 0, const QByteArray& later = {}, const QByteArray& start = {})
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot(3840);
    QByteArray t1 = start + ev(192, {0xB9, 0, 0}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, program});
    t1 += ev(10, {0x99, 36, 100}) + ev(90, {0x89, 36, 0}) + ev(380, {0x99, 38, 100}) + ev(90, {0x89, 38, 0});
    // tick 762; the second section starts at 1728
    t1 += later.isNull() ? ev(966, {0xB9, 0, 0}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, program}) : vlq(966) + later;
    t1 += ev(10, {0x99, 36, 100}) + ev(90, {0x89, 36, 0}) + ev(380, {0x99, 38, 100}) + ev(90, {0x89, 38, 0});
    t1 += eot(3840 - 2298);
    const QByteArray t2 = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 0}) + ev(200, {0x90, 60, 90}) +
                          ev(400, {0x80, 60, 0}) + eot(3240);
    return header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2);
}

struct Converted {
    QByteArray first, second;  // opened and saved once, and that save opened and saved again
    QStringList names;         // the list editor's names of the drum track's program changes
};

Converted convert(const QByteArray& song, int code)
{
    Converted c;
    QTemporaryDir dir;
    const QString in = dir.filePath("in.mid"), a = dir.filePath("a.mid"), b = dir.filePath("b.mid");
    if (!writeFileBytes(in, song)) return c;
    const QString model = QString::number(code);
    const ToolRun r1 = runSmftool({"convert", in, a, "--format", "1", "--model", model});
    const ToolRun r2 = runSmftool({"convert", a, b, "--format", "1", "--model", model});
    EXPECT_EQ(r1.code, 0) << r1.err.toStdString();
    EXPECT_EQ(r2.code, 0) << r2.err.toStdString();
    c.first = readFileBytes(a);
    c.second = readFileBytes(b);
    const ToolRun list = runSmftool({"list", a, "1", "--filter", "programs", "--model", model});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    for (const QString& line : list.out.split(u'\n'))
        if (line.contains(QLatin1String("Program change"))) c.names << line.section(u'\t', 7);
    return c;
}

}  // namespace

// Each later program change of the drum channel gets the model's kit bank,
// 4 and 2 ticks before it as the first one, is named as the first, and a
// second open and save gives the same bytes.
TEST(SmftoolDrumBanks, LaterProgramChangesWithTheirOwnBankKeepTheKit)
{
    struct Case {
        int code;
        int msb;
        QString kit;
    } const cases[] = {
        {62, 127, "Standard Kit 1 (Live!)"}, {74, 127, "Standard Kit (Live!)"}, {87, 127, "Standard Kit (Live!)"},
        {97, 127, "Standard Kit (Live!)"},   {82, 120, "Standard Kit GM"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        const Converted c = convert(generatorSong(), k.code);
        EXPECT_EQ(c.names, QStringList({k.kit, k.kit}));
        const std::vector<SavedBank> banks = drumBanks(scanSmf(c.first), 1);
        ASSERT_EQ(banks.size(), 2u);
        for (const SavedBank& b : banks) {
            SCOPED_TRACE(b.tick);
            EXPECT_EQ(b.msb, k.msb);
            EXPECT_EQ(b.lsb, 0);
            EXPECT_EQ(b.program, 0);
            EXPECT_EQ(b.msbTick, b.tick - 4);
            EXPECT_EQ(b.lsbTick, b.tick - 2);
        }
        EXPECT_EQ(banks[1].tick, 1728);
        EXPECT_EQ(c.first, c.second);
    }
}

// The rule's other columns and the places it does not reach.
TEST(SmftoolDrumBanks, TheRuleReachesOnlyTheLaterBanksOfAKitChannel)
{
    // part 10 set to a normal part
    const QByteArray partNormal = sysex(0, bytes({0x43, 0x10, 0x4C, 0x08, 0x09, 0x07, 0x00, 0xF7}));
    const QByteArray programOnly = bytes({0xC9, 0});
    struct Case {
        const char* what;
        int code;
        QByteArray song;
        int msb, lsb, program;  // what the later program change plays after the save (-1: no bank select)
    } const cases[] = {
        {"Pa4X, later program change without bank of its own", 82, generatorSong(0, programOnly), -1, -1, 0},
        {"Pa60/Pa80, list I", 36, generatorSong(72), 120, 0, 0},
        {"Tyros 5, part 10 normal", 74, generatorSong(0, {}, partNormal), 0, 0, 0},
        {"GM", 0, generatorSong(), 0, 0, 0},
        {"Sound Canvas", 1, generatorSong(), 0, 0, 0},
        {"first kit repaired by the name query", 44, generatorSong(), 0, 0, 0},
        {"first kit repaired by the name query", 58, generatorSong(), 0, 0, 0},
        {"first kit repaired by the name query", 78, generatorSong(), 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SCOPED_TRACE(k.code);
        const Converted c = convert(k.song, k.code);
        const std::vector<SavedBank> banks = drumBanks(scanSmf(c.first), 1);
        ASSERT_EQ(banks.size(), 2u);
        EXPECT_EQ(banks[1].tick, 1728);
        EXPECT_EQ(banks[1].msb, k.msb);
        EXPECT_EQ(banks[1].lsb, k.lsb);
        EXPECT_EQ(banks[1].program, k.program);
        EXPECT_EQ(c.first, c.second);
    }
}
