// A sound the browser itself wrote keeps its bank through later opens on the
// models whose usual bank select LSB is 4: choose, convert, choose again,
// and the saved song, read by its own scanner, still holds that bank.
#include "SoundsTestUtil.h"

#include "core/SmfScan.h"
#include "support/SmftoolRun.h"

#include <QTemporaryDir>

#include <array>

namespace {

// Two strips, each with a program change and a note, no bank selects.
QByteArray twoStripSong()
{
    using namespace testutil;
    const QByteArray t1 = ev(0, {0xC0, 0}) + ev(10, {0x90, 60, 100}) + ev(480, {0x80, 60, 0});
    const QByteArray t2 = ev(0, {0xC1, 0}) + ev(10, {0x91, 64, 100}) + ev(480, {0x81, 64, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t1 + eot()) +
           chunk(t2 + eot());
}

// The bank select MSB and LSB last seen before channel ch's first program
// change, and that program; -1 where the file has none.
std::array<int, 3> bankOf(const QByteArray& file, int ch)
{
    std::array<int, 3> b{-1, -1, -1};
    for (const auto& track : testutil::scanSmf(file).tracks) {
        int msb = -1, lsb = -1;
        for (const auto& e : track) {
            if (e.metaType >= 0 || (e.status & 0x0F) != ch) continue;
            if ((e.status & 0xF0) == 0xB0 && e.data.size() == 2 && e.data[0] == 0) msb = uint8_t(e.data[1]);
            if ((e.status & 0xF0) == 0xB0 && e.data.size() == 2 && e.data[0] == 32) lsb = uint8_t(e.data[1]);
            if ((e.status & 0xF0) == 0xC0 && !e.data.isEmpty()) return {msb, lsb, uint8_t(e.data[0])};
        }
    }
    return b;
}

}  // namespace

TEST(SmftoolBankLsbKept, ChosenSoundKeepsItsBankThroughConvertAndAnotherChoice)
{
    struct Case {
        int code;
        QStringList choice;
        std::array<int, 3> bank;
    };
    const Case cases[] = {
        // BK-9 "Grand Piano 1" lies on bank 90/67.
        {72, {"--group", "sounds", "--category", "0", "--row", "0"}, {90, 67, 0}},
        // VIMA JM-8 "Preset 0" lies on bank 3/2.
        {60, {"--category", "5", "--row", "0"}, {3, 2, 0}},
        // The DisCover 5 lists every sound on LSB 4.
        {38, {"--program", "0", "--variation", "1"}, {1, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const soundtest::ScratchDirs files;
        QTemporaryDir dir;
        const QString in = dir.path() + "/in.mid", chosen = dir.path() + "/chosen.mid",
                      converted = dir.path() + "/converted.mid", again = dir.path() + "/again.mid";
        soundtest::writeFile(in, twoStripSong());
        const QString code = QString::number(c.code);
        auto choose = [&](const QString& from, const QString& to, int strip) {  // strips counted from 1
            const testutil::ToolRun r = testutil::runSmftool(QStringList{"sounds", "choose", from, to, "--model", code,
                                                                         "--strip", QString::number(strip)} +
                                                             c.choice);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        };
        choose(in, chosen, 1);
        EXPECT_EQ(bankOf(testutil::readFileBytes(chosen), 0), c.bank);
        const testutil::ToolRun conv = testutil::runSmftool({"convert", chosen, converted, "--format", "1", "--model", code});
        ASSERT_EQ(conv.code, 0) << conv.err.toStdString();
        EXPECT_EQ(bankOf(testutil::readFileBytes(converted), 0), c.bank);
        // The next open chooses on the other strip; the first keeps its sound.
        choose(converted, again, 2);
        const QByteArray last = testutil::readFileBytes(again);
        EXPECT_EQ(bankOf(last, 0), c.bank);
        EXPECT_EQ(bankOf(last, 1), c.bank);
    }
}

// A song's own bank select: an LSB that names a sound of the model stays,
// also when it is 0 or missing; one that names none becomes the model's LSB 4.
TEST(SmftoolBankLsbKept, SongBankKeepsAListedLsbAndBendsAnUnlistedOneTo4)
{
    struct Case {
        int msb, lsb;  // -1: the song has no such bank select
        std::array<int, 3> saved;
    };
    // The BK-9 lists its GM2 bank on 121/0, nothing on 0/0.
    const Case cases[] = {
        {121, 0, {121, 0, 1}},
        {121, -1, {121, 0, 1}},
        {0, 0, {0, 4, 1}},
        {0, -1, {0, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.msb) + "/" + std::to_string(c.lsb));
        using namespace testutil;
        QByteArray t;
        if (c.msb >= 0) t += ev(0, {0xB0, 0, uint8_t(c.msb)});
        if (c.lsb >= 0) t += ev(0, {0xB0, 32, uint8_t(c.lsb)});
        t += ev(0, {0xC0, 1}) + ev(10, {0x90, 60, 100}) + ev(2000, {0x80, 60, 0});
        QTemporaryDir dir;
        const QString in = dir.path() + "/in.mid", out = dir.path() + "/out.mid";
        soundtest::writeFile(in, header(0, 1, 480) + chunk(t + eot()));
        const ToolRun r = runSmftool({"convert", in, out, "--format", "1", "--model", "72"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(bankOf(readFileBytes(out), 0), c.saved);
    }
}
