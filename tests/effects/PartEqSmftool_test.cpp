// The part EQ through smftool on a real song for each of the eleven models:
// set, converted to format 0 and 1, read again; `effects show` and an
// independent scan of the file find each edited message once, in the
// effect track where the writers put its templates; the value texts and the
// block file of the commands.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testutil::hexText;

TEST(PartEqSmftool, SetConvertAndReloadKeepEachMessageOnce)
{
    QTemporaryDir dir;
    const QString song = QString::fromLatin1(testutil::kCorpus) + "/chuggachugga.mid";
    ASSERT_TRUE(QFile::exists(song));
    const QByteArray gain = hexText("43104C0802725AF7"), freq = hexText("43104C0802771EF7");
    for (const char* model : {"9", "31", "54", "62", "74", "41", "59", "70", "80", "97", "87"}) {
        SCOPED_TRACE(model);
        const QString edited = dir.filePath(QStringLiteral("edited%1.mid").arg(model));
        const testutil::ToolRun set = testutil::runSmftool({"effects", "set", song, edited, "--model", model, "--block",
                                                            "part-eq", "--part", "3", "--bass-gain", "90",
                                                            "--treble-freq", "30"});
        ASSERT_EQ(set.code, 0) << set.err.toStdString();
        EXPECT_EQ(set.out, "part-eq: Ch 3, +5.2dB on, 80Hz off, +0.0dB off, 630Hz on\n");
        for (int format : {0, 1}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("out%1-%2.mid").arg(model).arg(format));
            const testutil::ToolRun r = testutil::runSmftool(
                {"convert", edited, out, "--format", QString::number(format), "--model", model});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
            const std::vector<testutil::SysexHit> g = testutil::findSysex(f, gain);
            const std::vector<testutil::SysexHit> q = testutil::findSysex(f, freq);
            ASSERT_EQ(g.size(), 1u);
            ASSERT_EQ(q.size(), 1u);
            EXPECT_EQ(g[0].track, format == 0 ? 0 : 1);
            EXPECT_EQ(q[0].track, g[0].track);
            // With the part's other templates, a few ticks apart in the
            // builder's order (bass gain before treble frequency), at the head of the song.
            EXPECT_GT(q[0].tick, g[0].tick);
            EXPECT_LE(q[0].tick - g[0].tick, 4);
            EXPECT_LT(q[0].tick, 1920);
            const testutil::ToolRun shown = testutil::runSmftool({"effects", "show", out, "--model", model});
            ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
            EXPECT_TRUE(shown.out.contains("block part-eq 2 part 3\n  EQBassGain 08 02 72 data 5A on\n"
                                           "  EQTrebleFreq 08 02 77 data 1E on\n"))
                << shown.out.left(400).toStdString();
            EXPECT_TRUE(shown.out.contains("templates, 2 on\n"));
        }
    }
}

TEST(PartEqSmftool, TextsExportAndRefusals)
{
    struct Case {
        QStringList args;
        const char* out;
    } texts[] = {
        {{"--param", "1", "65", "--locale", "de"}, "+0,2dB\n"},
        {{"--param", "3", "0"}, "-12.8dB\n"},
        {{"--param", "2", "34"}, "1.0kHz\n"},
        {{"--param", "4", "58"}, "16.0kHz\n"},
    };
    for (const Case& k : texts) {
        const testutil::ToolRun r =
            testutil::runSmftool(QStringList{"effects", "text", "--model", "74", "--block", "part-eq"} + k.args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QLatin1String(k.out));
    }
    EXPECT_EQ(testutil::runSmftool({"effects", "text", "--model", "74", "--block", "part-eq", "--param", "5", "3"}).code, 2);

    QTemporaryDir dir;
    const QString song = QString::fromLatin1(testutil::kCorpus) + "/chuggachugga.mid";
    const testutil::ToolRun ex =
        testutil::runSmftool({"effects", "export", song, "--model", "97", "--block", "part-eq", "--part", "16", "--dir", dir.path()});
    ASSERT_EQ(ex.code, 0) << ex.err.toStdString();
    EXPECT_EQ(ex.out, dir.filePath("_PartEQ_ch16.mid") + "\n");
    EXPECT_EQ(testutil::readFileBytes(dir.filePath("_PartEQ_ch16.mid")),
              hexText("4D546864000000060000000101E04D54726B0000001900FF21010001FF030C5F5061727445515F6368313609FF2F00"));
    // The Tyros 5 window has no export; a model without a part EQ editor is refused.
    EXPECT_EQ(testutil::runSmftool({"effects", "export", song, "--model", "74", "--block", "part-eq", "--part", "1"}).code, 1);
    EXPECT_EQ(testutil::runSmftool({"effects", "set", song, dir.filePath("x.mid"), "--model", "5", "--block", "part-eq",
                                    "--part", "1", "--bass-gain", "70"})
                  .code,
              1);
    EXPECT_EQ(testutil::runSmftool({"effects", "set", song, dir.filePath("x.mid"), "--model", "74", "--block", "part-eq",
                                    "--part", "17", "--bass-gain", "70"})
                  .code,
              2);
}

// Where the writers put the part EQ: the active templates only, in the effect
// track's order (part by part; bass frequency, bass gain, treble frequency,
// treble gain), from tick 100 four ticks apart after the XG reset (at tick 0,
// ahead of the song's first note there), in the effect track of a format 1
// file and the one track of a format 0 file.
TEST(PartEqSmftool, WrittenAtTheEffectTracksPlaces)
{
    QTemporaryDir dir;
    const QString song = QString::fromLatin1(testutil::kCorpus) + "/chuggachugga.mid";
    ASSERT_TRUE(QFile::exists(song));
    const QString a = dir.filePath("a.mid"), b = dir.filePath("b.mid");
    // Part 10 first, then part 1: the file still has part 1 first.
    ASSERT_EQ(testutil::runSmftool({"effects", "set", song, a, "--model", "80", "--block", "part-eq", "--part", "10",
                                    "--treble-freq", "58", "--bass-gain", "0"})
                  .code,
              0);
    ASSERT_EQ(testutil::runSmftool({"effects", "set", a, b, "--model", "80", "--block", "part-eq", "--part", "1",
                                    "--treble-gain", "127"})
                  .code,
              0);
    for (int format : {1, 0}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("f%1.mid").arg(format));
        ASSERT_EQ(testutil::runSmftool({"convert", b, out, "--format", QString::number(format), "--model", "80"}).code, 0);
        const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
        std::vector<std::pair<int64_t, QByteArray>> sysex;
        int track = -1;
        for (size_t t = 0; t < f.tracks.size(); ++t)
            for (const testutil::ScannedEvent& e : f.tracks[t])
                if (e.status == 0xF0) {
                    sysex.emplace_back(e.tick, e.data);
                    track = int(t);
                }
        EXPECT_EQ(track, format == 0 ? 0 : 1);
        const std::vector<std::pair<int64_t, QByteArray>> expected = {
            {0, hexText("43104C00007E00F7")},
            {100, hexText("43104C0800737FF7")},
            {104, hexText("43104C08097200F7")},
            {108, hexText("43104C0809773AF7")},
        };
        EXPECT_EQ(sysex, expected);
    }
}
