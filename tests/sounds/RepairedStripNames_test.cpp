// A strip whose bank or program the load repairs is named by the sound it
// plays from then on: the name the opened song shows is the one it shows
// when saved and opened again, and the saved bank and program are that
// sound's. A set that keeps the answer which chose the repair (the Tyros 5
// kits) shows that text right after the load and the repaired kit's name
// from the reload on, with the same bytes saved. Songs written byte by byte;
// the saved file is read by its own scanner.
#include "SoundsTestUtil.h"

#include "app/SongIO.h"
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"

#include <QTemporaryDir>

#include <array>
#include <string>

namespace {

// One strip on channel `ch`: bank select MSB and LSB, program, a note.
QByteArray oneKitStripSong(int ch, int msb, int lsb, int program)
{
    using namespace testutil;
    const QByteArray t = ev(0, {0xB0 | ch, 0, msb}) + ev(0, {0xB0 | ch, 32, lsb}) + ev(0, {0xC0 | ch, program}) +
                         ev(1920, {0x90 | ch, 36, 100}) + ev(480, {0x80 | ch, 36, 0});
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot(1920 * 3)) + chunk(t + eot(480));
}

// The last bank select MSB and LSB before channel ch's first program change, and that program.
std::array<int, 3> repairedBankOf(const QByteArray& file, int ch)
{
    for (const auto& track : testutil::scanSmf(file).tracks) {
        int msb = -1, lsb = -1;
        for (const auto& e : track) {
            if (e.metaType >= 0 || e.status < 0x80 || e.status >= 0xF0 || (e.status & 0x0F) != ch) continue;
            if ((e.status & 0xF0) == 0xB0 && e.data.size() == 2 && e.data[0] == 0) msb = uint8_t(e.data[1]);
            if ((e.status & 0xF0) == 0xB0 && e.data.size() == 2 && e.data[0] == 32) lsb = uint8_t(e.data[1]);
            if ((e.status & 0xF0) == 0xC0 && !e.data.isEmpty()) return {msb, lsb, uint8_t(e.data[0])};
        }
    }
    return {-1, -1, -1};
}

}  // namespace

TEST(RepairedStripNames, TheNameAfterTheLoadIsTheRepairedSoundsAndSurvivesAReload)
{
    struct Case {
        const char* what;
        int code, ch, msb, lsb, program;
        std::array<int, 3> plays;
        QString name;
        // The name right after the load, where the set keeps the answer that
        // chose the repair; empty: `name`.
        QString loadName{};
    };
    const Case cases[] = {
        // PSR-SX900: an unknown kit falls back to bank 127/0 program 0 (or
        // 126/0 program 0), the first Panel kits there.
        {"PSR-SX900 kit with an LSB", 97, 1, 127, 5, 16, {127, 0, 0}, "Standard Kit (Live!)"},
        {"PSR-SX900 SFX kit with an LSB", 97, 2, 126, 5, 3, {126, 0, 0}, "Kit 126-0-001"},
        // Tyros 5: program 0 of its kit table, shown after the load under
        // the kit answer's own text; the other banks' answers are their
        // tables' program 0 names.
        {"Tyros 5 kit program it lacks", 74, 4, 127, 5, 47, {127, 0, 0}, "Standard Kit (Live!)",
         "Standard Kit 1 (Live!Drum)"},
        {"Tyros 5 channel 10 kit program it lacks", 74, 9, 127, 0, 47, {127, 0, 0}, "Standard Kit (Live!)",
         "Standard Kit 1 (Live!Drum)"},
        {"Tyros 5 SFX kit program it lacks", 74, 2, 126, 0, 5, {126, 0, 0}, "SFX Kit 1"},
        {"Tyros 5 GM2 set program it lacks", 74, 3, 120, 7, 5, {120, 0, 0}, "GM2 Standard Set"},
        // Genos: the first Panel or Legacy kit at the repaired numbers.
        {"Genos kit with an LSB", 87, 1, 127, 5, 16, {127, 0, 0}, "Standard Kit (Live!)"},
        {"Genos SFX kit with an LSB", 87, 2, 126, 5, 3, {126, 0, 0}, "Kit 126-0-001 Legacy"},
        // Korg Pa4X and Pa1000: the kit goes to bank 120/0, where the
        // General MIDI kit of the program is the exact entry.
        {"Pa4X XG kit with an LSB", 82, 1, 127, 5, 16, {120, 0, 16}, "Power Kit GM"},
        {"Pa4X kit program no list has", 82, 3, 120, 5, 47, {120, 0, 0}, "Standard Kit GM"},
        {"Pa1000 XG kit with an LSB", 91, 1, 127, 5, 16, {120, 0, 16}, "Power Kit GM"},
        {"Pa1000 kit program no list has", 91, 3, 120, 5, 47, {120, 0, 0}, "Standard Kit GM"},
        // A repair of the LSB alone keeps the kit the program names.
        {"PSR-SX900 channel 10 kit with an LSB", 97, 9, 127, 5, 16, {127, 0, 16}, "Rock Kit (Legacy)"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString in = dir.path() + "/in.mid", out = dir.path() + "/out.mid";
        soundtest::writeFile(in, oneKitStripSong(c.ch, c.msb, c.lsb, c.program));
        {
            vlx::HeadlessSong t(c.code);
            ASSERT_TRUE(t.open(in)) << t.Loaded.Message.toStdString();
            EXPECT_EQ(t.Loaded.StripNames[size_t(c.ch)], c.loadName.isEmpty() ? c.name : c.loadName)
                << "after the load";
            ASSERT_TRUE(t.save(1, out).ok());
        }
        EXPECT_EQ(repairedBankOf(testutil::readFileBytes(out), c.ch), c.plays);
        vlx::HeadlessSong again(c.code);
        ASSERT_TRUE(again.open(out)) << again.Loaded.Message.toStdString();
        EXPECT_EQ(again.Loaded.StripNames[size_t(c.ch)], c.name) << "after saving and opening again";
    }
}
