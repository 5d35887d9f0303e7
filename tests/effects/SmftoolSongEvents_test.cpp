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
