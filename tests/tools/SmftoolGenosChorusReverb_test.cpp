// The Genos chorus and reverb blocks through smftool on a corpus song: the
// edits saved, converted to format 0 and 1 and read back by an independent
// scan, which finds each edited message exactly once at the tick and in the
// track where the writers put the effect track's templates; the user slot of
// "No Effect".
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

QString gcrCorpusSong(const char* name) { return QString::fromLatin1(testutil::kCorpus) + "/" + name; }

struct GcrEdit {
    const char* message;   // after F0
    int64_t tick;          // the writers put the messages that are on at 100, 104, ... in track order
};

void gcrSetConvertReload(const char* song, const std::vector<QStringList>& edits, const QStringList& said,
                         const std::vector<GcrEdit>& want)
{
    SCOPED_TRACE(song);
    QTemporaryDir dir;
    QString in = gcrCorpusSong(song);
    for (size_t i = 0; i < edits.size(); ++i) {
        const QString out = dir.filePath(QStringLiteral("edit%1.mid").arg(i));
        const testutil::ToolRun r = testutil::runSmftool(QStringList{"effects", "set", in, out, "--model", "87"} + edits[i]);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, said[int(i)]);
        in = out;
    }
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(format));
        const testutil::ToolRun r = testutil::runSmftool({"convert", in, out, "--format", QString::number(format), "--model", "87"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
        for (const GcrEdit& e : want) {
            SCOPED_TRACE(e.message);
            const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, hexText(e.message));
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].tick, e.tick);
            EXPECT_EQ(hits[0].track, format == 0 ? 0 : 1);
        }
        // Opened again, the song holds what was edited.
        const testutil::ToolRun shown = testutil::runSmftool({"effects", "show", out, "--model", "87"});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains(QStringLiteral(" %1 on\n").arg(want.size()))) << shown.out.left(200).toStdString();
    }
}

}  // namespace

// A chorus type with a parameter and its send; the reverb's "No Effect"
// (00 00, on) with its return.
TEST(SmftoolGenosChorusReverb, TypeParameterAndNoEffect)
{
    gcrSetConvertReload("keep_on_rolling.mid",
                        {{"--block", "chorus", "--type", "66/17", "--param", "1", "100", "--send-reverb", "10"},
                         {"--block", "reverb", "--no-effect", "--return", "80"}},
                        {"chorus: Chorus 1, button on\n", "reverb: No Effect, button on\n"},
                        {{"43104C0201000000F7", 100},
                         {"43104C02010C50F7", 104},
                         {"43104C0201204211F7", 108},
                         {"43104C02012264F7", 112},
                         {"43104C02012E0AF7", 116}});
}

// A newer reverb with a parameter, and the chorus's "No Effect".
TEST(SmftoolGenosChorusReverb, NewerReverbAndChorusNoEffect)
{
    gcrSetConvertReload("busy_schedule.mid",
                        {{"--block", "reverb", "--type", "1/35", "--param", "4", "40"}, {"--block", "chorus", "--no-effect"}},
                        {"reverb: Real Large Hall +, button on\n", "chorus: No Effect, button on\n"},
                        {{"43104C0201000123F7", 100}, {"43104C02010528F7", 104}, {"43104C0201200000F7", 108}});
}

// The chorus stepped onto "Delay LCR1" (a row of the whole table that the
// menu does not offer): its first parameter takes two data bytes in the
// one-byte template, F7 last, in the saved song.
TEST(SmftoolGenosChorusReverb, TwoByteDelayInTheChorusTemplate)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.mid");
    const testutil::ToolRun r = testutil::runSmftool({"effects", "set", gcrCorpusSong("keep_on_rolling.mid"), out, "--model", "87",
                                                      "--block", "chorus", "--type-row", "33", "--param", "1", "3129"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "chorus: Delay LCR1, button on\n");
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
    for (const char* m : {"43104C0201200510F7", "43104C0201221839F7"}) EXPECT_EQ(testutil::findSysex(f, hexText(m)).size(), 1u) << m;
    EXPECT_TRUE(testutil::findSysex(f, hexText("43104C02012218F7")).empty());
}

// "No Effect" kept in the user slot as its row with the fixed controls at 64
// and sixteen zeros; recalled into another song it is the type alone.
TEST(SmftoolGenosChorusReverb, NoEffectSlot)
{
    QTemporaryDir dir, config;
    qputenv("VELMORA_CONFIG_DIR", config.path().toLocal8Bit());
    const QString one = dir.filePath("one.mid"), two = dir.filePath("two.mid");
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", gcrCorpusSong("keep_on_rolling.mid"), one, "--model", "87",
                                                "--block", "chorus", "--no-effect"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"effects", "slot", "save", one, "--model", "87", "--block", "chorus"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "274;64;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    r = testutil::runSmftool({"effects", "slot", "list", "--model", "87"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Genos\tchorus\t274;64;64;64;0,")) << r.out.toStdString();
    r = testutil::runSmftool({"effects", "slot", "load", gcrCorpusSong("busy_schedule.mid"), two, "--model", "87", "--block",
                              "chorus"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(two));
    EXPECT_EQ(testutil::findSysex(f, hexText("43104C0201200000F7")).size(), 1u);
    r = testutil::runSmftool({"effects", "slot", "load", gcrCorpusSong("busy_schedule.mid"), two, "--model", "87", "--block",
                              "reverb"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "There are no saved settings for the Reverb Fx yet.\n");
}
