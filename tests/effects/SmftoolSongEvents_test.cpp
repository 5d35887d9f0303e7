// smftool effects set on real songs for the song-event editors, saved as
// format 0 and 1 and read back with smftool dump: each edited message is in
// the saved song once, with the bytes worked out by hand, and every Roland
// message of the song carries a valid checksum.
#include "support/SmftoolRun.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testutil::runSmftool;

namespace {

// The System Exclusive lines of a dump: "F0 .. F7" in lower case, one per event.
QStringList dumpedSysex(const QString& dump)
{
    QStringList out;
    for (const QString& line : dump.split(u'\n')) {
        const qsizetype at = line.indexOf(QLatin1String(" f0 "));
        if (at >= 0) out << line.mid(at + 1).trimmed();
    }
    return out;
}

bool rolandChecksumValid(const QString& hex)
{
    const QStringList b = hex.split(u' ');
    // 41 10 42 12 (GS) from byte 5, 41 10 00 00 64 12 (Integra-7) from byte 7, up to the checksum before F7.
    int first = -1;
    if (b.size() > 6 && b[1] == QLatin1String("41") && b[4] == QLatin1String("12")) first = 5;
    if (b.size() > 8 && b[1] == QLatin1String("41") && b[5] == QLatin1String("64") && b[6] == QLatin1String("12")) first = 7;
    if (first < 0) return true;
    int sum = 0;
    for (qsizetype i = first; i < b.size() - 2; ++i) sum += b[i].toInt(nullptr, 16);
    return (sum + b[b.size() - 2].toInt(nullptr, 16)) % 128 == 0;
}

}  // namespace

TEST(SmftoolSongEvents, EditedMessagesSavedOnceInBothFormats)
{
    struct Case {
        const char* name;
        QStringList args;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"SC-88Pro rotary",
         {"--model", "1", "--block", "sc-insertion", "--type", "rotary", "--on", "--param", "14", "38", "--switch"},
         {"f0 41 10 42 12 40 41 22 01 5c f7", "f0 41 10 42 12 40 03 00 01 22 1a f7", "f0 41 10 42 12 40 03 17 26 00 f7",
          "f0 41 10 42 12 40 03 0d 7f 31 f7"}},
        {"Sound Canvas VA overdrive on part 11",
         {"--model", "83", "--block", "sc-insertion", "--channel", "11", "--type", "overdrive", "--on", "--param", "10", "56"},
         {"f0 41 10 42 12 40 4a 22 01 53 f7", "f0 41 10 42 12 40 03 00 01 10 2c f7", "f0 41 10 42 12 40 03 13 38 72 f7"}},
        {"Pa2Xpro low gain", {"--model", "43", "--block", "part-eq", "--part", "1", "--bass-gain", "-1"},
         {"f0 42 7f 60 00 01 00 10 00 00 00 00 01 00 20 02 7f 03 00 04 00 05 00 5a f7"}},
        {"Pa3X high gain", {"--model", "64", "--block", "part-eq", "--part", "3", "--treble-gain", "-36"},
         {"f0 42 7f 60 00 01 00 10 00 02 00 00 01 00 02 02 00 03 00 04 5c 05 00 5a f7"}},
        // The Pa700 and Pa1000 take the same message: part in byte 8, mid gain -3 as 7D with sign bit 08.
        {"Pa700 mid gain", {"--model", "90", "--block", "part-eq", "--part", "2", "--mid-gain", "-3"},
         {"f0 42 7f 60 00 01 00 10 00 01 00 00 01 00 08 02 00 03 7d 04 00 05 00 5a f7"}},
        {"Pa1000 high gain", {"--model", "91", "--block", "part-eq", "--part", "16", "--treble-gain", "36"},
         {"f0 42 7f 60 00 01 00 10 00 0f 00 00 01 00 00 02 00 03 00 04 24 05 00 5a f7"}},
        {"Integra-7 low gain and output",
         {"--model", "71", "--block", "part-eq", "--part", "1", "--bass-gain", "16", "--output", "11"},
         {"f0 41 10 00 00 64 12 18 00 50 00 01 17 f7", "f0 41 10 00 00 64 12 18 00 50 02 10 06 f7",
          "f0 41 10 00 00 64 12 18 00 20 29 0b 14 f7"}},
    };
    QTemporaryDir dir;
    qputenv("VELMORA_CONFIG_DIR", dir.filePath(QStringLiteral("cfg")).toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.filePath(QStringLiteral("data")).toUtf8());
    const QString song = QString::fromLatin1(testutil::kCorpus) + QStringLiteral("/flying_scotsman.mid");
    for (const Case& c : cases) {
        for (const char* format : {"0", "1"}) {
            SCOPED_TRACE(std::string(c.name) + " format " + format);
            const QString out = dir.filePath(QStringLiteral("out.mid"));
            QFile::remove(out);
            const testutil::ToolRun set = runSmftool(QStringList{"effects", "set", song, out} + c.args + QStringList{"--format", format});
            ASSERT_EQ(set.code, 0) << set.err.toStdString();
            const testutil::ToolRun dump = runSmftool({"dump", out});
            ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
            const QStringList sysex = dumpedSysex(dump.out);
            for (const QString& m : c.messages) EXPECT_EQ(sysex.count(m), 1) << m.toStdString();
            for (const QString& m : sysex) EXPECT_TRUE(rolandChecksumValid(m)) << m.toStdString();
        }
    }
}

// The window's limits: a row while the effect is off, a switch the type lacks, a Korg row the model lacks, a value past the row's end.
TEST(SmftoolSongEvents, RefusesWhatTheWindowRefuses)
{
    QTemporaryDir dir;
    const QString song = QString::fromLatin1(testutil::kCorpus) + QStringLiteral("/flying_scotsman.mid");
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{"--model", "1", "--block", "sc-insertion", "--param", "14", "50"}, 1},
        {{"--model", "1", "--block", "sc-insertion", "--on", "--switch"}, 1},  // Stereo EQ has no switch
        {{"--model", "1", "--block", "sc-insertion", "--type", "wah"}, 2},
        // Past a Sound Canvas row's ends (Stereo EQ Low Freq 0..1, M2 Gain 52..76): refused, not clamped.
        {{"--model", "1", "--block", "sc-insertion", "--on", "--param", "1", "500"}, 2},
        {{"--model", "1", "--block", "sc-insertion", "--on", "--param", "10", "50"}, 2},
        {{"--model", "64", "--block", "part-eq", "--part", "1", "--mid-q", "2"}, 2},
        {{"--model", "71", "--block", "part-eq", "--part", "1", "--bass-gain", "31"}, 2},
        {{"--model", "75", "--block", "part-eq", "--part", "1", "--bass-gain", "1"}, 1},
        {{"--model", "71", "--block", "sc-insertion", "--on"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const testutil::ToolRun r = runSmftool(QStringList{"effects", "set", song, out} + c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

namespace {

// A Sound Canvas parameter message 40 03 aa with data vv, as dump prints it;
// the checksum worked out by hand.
QString gsParam(int aa, int vv)
{
    const int cs = (128 - (0x40 + 0x03 + aa + vv) % 128) % 128;
    return QString::asprintf("f0 41 10 42 12 40 03 %02x %02x %02x f7", aa, vv, cs);
}

// Format 0, 480 ticks per quarter: a tempo, the GS reset at tick 0, part 1
// assigned at tick 10 and the insertion type (Auto-Wah 21, Rotary 22) at
// tick 20; the long song adds a note to tick 20000, the short one has none
// and so ends at the program's least end.
QByteArray insertionSong(int type, bool longSong)
{
    using namespace testutil;
    QByteArray t = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + sysex(0, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})) +
                   sysex(10, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x41, 0x22, 0x01, 0x5C, 0xF7})) +
                   sysex(10, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, type, (128 - (0x44 + type) % 128) % 128, 0xF7}));
    if (longSong) t += ev(80, {0x90, 60, 100}) + ev(19900, {0x80, 60, 0});
    return header(0, 1, 480) + chunk(t + eot());
}

int64_t lastTick(const QByteArray& file)
{
    int64_t last = 0;
    for (const auto& trk : testutil::scanSmf(file).tracks)
        for (const testutil::ScannedEvent& e : trk) last = std::max(last, e.tick);
    return last;
}

}  // namespace

// The insertion messages the load adds to a song start at two quarters, 10
// ticks apart, and so pass the end of a song without notes. Every row of two
// types and the switch are still written, and saved as in a long song; the
// short song keeps its end, and saved without an edit its bytes.
TEST(SmftoolSongEvents, ShortSongEditsEveryRowAsALongSong)
{
    struct Case {
        const char* name;
        int type;
        QStringList args;
        QStringList messages;  // the insertion messages saved, in the song's order
    };
    const QString assign = QStringLiteral("f0 41 10 42 12 40 41 22 01 5c f7");
    auto params = [](QStringList head, std::initializer_list<std::pair<int, int>> rows) {
        for (const auto& [aa, vv] : rows) head << gsParam(aa, vv);
        return head;
    };
    const std::vector<Case> cases = {
        {"Auto-Wah", 0x21,
         {"--param", "1", "0", "--param", "2", "5", "--param", "3", "70", "--param", "4", "60", "--param", "5", "41",
          "--param", "6", "10", "--param", "10", "60", "--param", "11", "70", "--param", "12", "20", "--param", "13", "90",
          "--param", "14", "38", "--param", "15", "5", "--param", "16", "7", "--switch"},
         params({assign, "f0 41 10 42 12 40 03 00 01 21 1b f7"},
                {{0x03, 0}, {0x04, 5}, {0x05, 70}, {0x06, 60}, {0x07, 41}, {0x08, 10}, {0x09, 0x00}, {0x13, 60},
                 {0x14, 70}, {0x15, 20}, {0x16, 90}, {0x17, 38}, {0x18, 5}, {0x19, 7}})},
        {"Rotary", 0x22,
         {"--param", "1", "7", "--param", "2", "100", "--param", "3", "15", "--param",
          "4", "100", "--param", "5", "12", "--param", "6", "110", "--param", "7", "2", "--param", "8", "60", "--param", "9",
          "90", "--param", "10", "70", "--param", "11", "58", "--param", "13", "100", "--param", "14", "0", "--param", "15",
          "127", "--param", "16", "64", "--switch"},
         params({assign, "f0 41 10 42 12 40 03 00 01 22 1a f7"},
                {{0x03, 7}, {0x04, 100}, {0x05, 15 * 8}, {0x06, 100}, {0x07, 12}, {0x08, 110}, {0x09, 2 * 8}, {0x0A, 60},
                 {0x0B, 90}, {0x0D, 0x7F}, {0x13, 70}, {0x14, 58},
                 // Rotary's panorama row takes no value: the load's placeholder (00) stays off.
                 {0x16, 100}, {0x17, 0}, {0x18, 127}, {0x19, 64}})},
    };
    QTemporaryDir dir;
    qputenv("VELMORA_CONFIG_DIR", dir.filePath(QStringLiteral("cfg")).toUtf8());
    qputenv("VELMORA_DATA_DIR", dir.filePath(QStringLiteral("data")).toUtf8());
    const QString shortSong = dir.filePath(QStringLiteral("short.mid"));
    const QString longSong = dir.filePath(QStringLiteral("long.mid"));
    for (const Case& c : cases) {
        ASSERT_TRUE(testutil::writeFileBytes(shortSong, insertionSong(c.type, false)));
        ASSERT_TRUE(testutil::writeFileBytes(longSong, insertionSong(c.type, true)));
        for (const QString& song : {shortSong, longSong}) {
            SCOPED_TRACE(std::string(c.name) + (song == shortSong ? ", short song" : ", long song"));
            const QString out = dir.filePath(QStringLiteral("out.mid"));
            QFile::remove(out);
            const testutil::ToolRun set =
                runSmftool(QStringList{"effects", "set", song, out, "--model", "1", "--block", "sc-insertion"} + c.args);
            ASSERT_EQ(set.code, 0) << set.err.toStdString();
            const testutil::ToolRun dump = runSmftool({"dump", out});
            ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
            QStringList saved;
            for (const QString& m : dumpedSysex(dump.out))
                if (m.startsWith(QLatin1String("f0 41 10 42 12 40")) && m != QLatin1String("f0 41 10 42 12 40 00 7f 00 41 f7")) saved << m;
            EXPECT_EQ(saved, c.messages);
            if (song == shortSong) EXPECT_EQ(lastTick(testutil::readFileBytes(out)), 999);
        }
    }
    // Opened and saved unedited: the messages the load added stay out.
    ASSERT_TRUE(testutil::writeFileBytes(shortSong, insertionSong(0x21, false)));
    const QString same = dir.filePath(QStringLiteral("same.mid"));
    const testutil::ToolRun conv = runSmftool({"convert", shortSong, same, "--model", "1", "--format", "0"});
    ASSERT_EQ(conv.code, 0) << conv.err.toStdString();
    using namespace testutil;
    EXPECT_EQ(readFileBytes(same).toHex(' '),
              (header(0, 1, 480) + chunk(meta(0, 0x21, bytes({0x00})) + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) +
                                         sysex(0, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})) +
                                         sysex(10, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x41, 0x22, 0x01, 0x5C, 0xF7})) +
                                         sysex(10, bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x21, 0x1B, 0xF7})) +
                                         eot(979)))
                  .toHex(' '));
}
