// smftool on the variation and insertion blocks: `redirect` makes the blocks
// follow their strips (and back, byte for byte), `edit delete-track` with a
// model switches the deleted strip's blocks off, `effects set` edits a block
// that `convert` and `effects show` then find once where the writers put it.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace testutil;

// Track 1: the block messages and channel 3's notes; track 2: channel 5's.
QString dspBlockSong(const QTemporaryDir& dir, const std::vector<const char*>& messages)
{
    QByteArray t1;
    for (const char* m : messages) t1 += sysex(0, hexText(m));
    t1 += ev(0, {0xC2, 10}) + ev(0, {0x92, 60, 100}) + ev(480, {0x82, 60, 0}) + eot();
    const QByteArray t2 = ev(0, {0xC4, 20}) + ev(0, {0x94, 64, 100}) + ev(480, {0x84, 64, 0}) + eot();
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    const QString in = dir.filePath("in.mid");
    EXPECT_TRUE(writeFileBytes(in, header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2)));
    return in;
}

int sysexStartingWith(const ScannedFile& f, const QByteArray& head)
{
    int n = 0;
    for (const auto& trk : f.tracks)
        for (const ScannedEvent& e : trk) n += e.status == 0xF0 && e.data.startsWith(head);
    return n;
}

}  // namespace

// Channels 3 and 5 exchanged: the variation and the insertion blocks that
// served them serve the same music on its new channel; exchanged back, the
// file is the plain conversion again.
TEST(SmftoolEffectsDsp, RedirectedBlocksFollowAndComeBack)
{
    for (const char* model : {"80", "62", "87"}) {
        SCOPED_TRACE(model);
        QTemporaryDir dir;
        const QString in = dspBlockSong(dir, {"43104C0201400100F7", "43104C02015B02F7",      // variation Hall 1 on ch 3
                                              "43104C0300000100F7", "43104C03000C02F7",      // first insertion block on ch 3
                                              "43104C0301000200F7", "43104C03010C04F7"});    // second on ch 5
        const QString plain = dir.filePath("plain.mid"), once = dir.filePath("once.mid"), twice = dir.filePath("twice.mid");
        ToolRun r = runSmftool({"convert", in, plain, "--format", "1", "--model", model});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = runSmftool({"redirect", in, once, "3", "5", "--format", "1", "--model", model});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const ScannedFile f = scanSmf(readFileBytes(once));
        for (const char* m : {"43104C02015B04F7", "43104C03000C04F7", "43104C03010C02F7", "43104C0201400100F7"})
            EXPECT_EQ(findSysex(f, hexText(m)).size(), 1u) << m;
        for (const char* m : {"43104C02015B02F7", "43104C03000C02F7", "43104C03010C04F7"})
            EXPECT_TRUE(findSysex(f, hexText(m)).empty()) << m;
        r = runSmftool({"redirect", once, twice, "5", "3", "--format", "1", "--model", model});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(readFileBytes(twice), readFileBytes(plain));
    }
}

// delete-track with the model: the blocks on the deleted strip's channel
// are saved off (Through / "Delay LCR2"); a block of another channel stays.
TEST(SmftoolEffectsDsp, DeleteTrackSwitchesTheStripsBlocksOff)
{
    for (const char* model : {"74", "80"}) {
        SCOPED_TRACE(model);
        QTemporaryDir dir;
        const QString in = dspBlockSong(dir, {"43104C0201400100F7", "43104C02015B02F7", "43104C0300000100F7",
                                              "43104C03000C02F7", "43104C0301000200F7", "43104C03010C04F7"});
        const QString out = dir.filePath("out.mid");
        ToolRun r = runSmftool({"edit", in, out, "delete-track", "3", "--model", model});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const ScannedFile f = scanSmf(readFileBytes(out));
        EXPECT_EQ(sysexStartingWith(f, hexText("43104C0201")), 0);   // the variation holds nothing of its own
        EXPECT_EQ(sysexStartingWith(f, hexText("43104C0300")), 0);   // the first insertion block is Through, part off
        EXPECT_EQ(findSysex(f, hexText("43104C0301000200F7")).size(), 1u);
        EXPECT_EQ(findSysex(f, hexText("43104C03010C04F7")).size(), 1u);
        const ToolRun shown = runSmftool({"effects", "show", out, "--model", model});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains("block variation type 5/0")) << shown.out.toStdString();
        EXPECT_TRUE(shown.out.contains("block insertion 0 type 64/0 part off\n")) << shown.out.toStdString();
        // Without the model the blocks are the song's as they were.
        r = runSmftool({"edit", in, out, "delete-track", "3"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
}

namespace {

struct DspSetCase {
    const char* model;
    bool variation;        // the model has a variation editor
    const char* block;     // an insertion block
    int address;           // its address byte
};

// The variation (where the model has its editor) and one insertion block set
// to "Hall 1" with a part, a parameter and a depth; converted to format 0
// and 1: each edited message once in the effect track; shown on reload.
void dspSetConvertReload(const DspSetCase& k)
{
    SCOPED_TRACE(k.model);
    QTemporaryDir dir;
    const QString song = QString::fromLatin1(kCorpus) + "/keep_on_rolling.mid";
    const QString one = dir.filePath("one.mid"), two = dir.filePath("two.mid");
    std::vector<QByteArray> edited;
    QString from = song;
    if (k.variation) {
        ToolRun r = runSmftool({"effects", "set", song, one, "--model", k.model, "--block", "variation", "--type", "1/0",
                                "--part", "1", "--param", "3", "50", "--mw", "80"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, "variation: Hall 1, part Ch 1, button on\n");
        // Parameter 3 of the variation: two data bytes at 46. "Initial Delay" of Hall 1 ends at 63 on the
        // PSR-S models (127 on the Tyros), so 50 is taken as it stands on every model.
        for (const char* m : {"43104C0201400100F7", "43104C02014600" "32F7", "43104C02015B00F7", "43104C02015C50F7"})
            edited.push_back(hexText(m));
        from = one;
    }
    ToolRun r = runSmftool({"effects", "set", from, two, "--model", k.model, "--block", k.block, "--type", "1/0",
                            "--part", "1", "--param", "3", "50", "--bend", "30"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString::fromLatin1(k.block) + ": Hall 1, part Ch 1, button on\n");
    const QByteArray head = hexText("43104C03") + QByteArray(1, char(k.address));
    for (const char* m : {"000100F7", "0432F7", "0C00F7", "0E1EF7"}) edited.push_back(head + hexText(m));
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(format));
        r = runSmftool({"convert", two, out, "--format", QString::number(format), "--model", k.model});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const ScannedFile f = scanSmf(readFileBytes(out));
        for (const QByteArray& m : edited) {
            const std::vector<SysexHit> hits = findSysex(f, m);
            ASSERT_EQ(hits.size(), 1u) << m.toHex().toStdString();
            if (format == 0) EXPECT_EQ(hits[0].track, 0);
        }
        const ToolRun shown = runSmftool({"effects", "show", out, "--model", k.model});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        if (k.variation) EXPECT_TRUE(shown.out.contains("block variation type 1/0 part 1\n")) << shown.out.toStdString();
        EXPECT_TRUE(shown.out.contains(QStringLiteral("block insertion %1 type 1/0 part 1\n").arg(k.address)))
            << shown.out.toStdString();
    }
}

}  // namespace

TEST(SmftoolEffectsDsp, SetConvertReloadPsrS950) { dspSetConvertReload({"70", true, "insertion2", 0}); }
TEST(SmftoolEffectsDsp, SetConvertReloadPsrS970) { dspSetConvertReload({"80", true, "insertion3", 1}); }
TEST(SmftoolEffectsDsp, SetConvertReloadPsrSX900) { dspSetConvertReload({"97", true, "insertion2", 1}); }
TEST(SmftoolEffectsDsp, SetConvertReloadTyros2) { dspSetConvertReload({"31", true, "insertion4", 2}); }
TEST(SmftoolEffectsDsp, SetConvertReloadTyros4) { dspSetConvertReload({"62", true, "insertion5", 3}); }
TEST(SmftoolEffectsDsp, SetConvertReloadTyros5) { dspSetConvertReload({"74", true, "insertion7", 5}); }
TEST(SmftoolEffectsDsp, SetConvertReloadGenos) { dspSetConvertReload({"87", false, "insertion16", 15}); }

// An insertion block's "Through" as the type steppers choose it (its row)
// is saved switched on; the menu's "Through" (--thru) leaves it out.
TEST(SmftoolEffectsDsp, ThroughRowIsSavedTheMenusThroughIsNot)
{
    struct Case {
        const char* model;
        const char* block;
        const char* row;
        std::vector<const char*> song;   // Hall 1 on channel 3
        const char* through;
    };
    const Case cases[] = {
        {"87", "insertion16", "358", {"43104C030F000100F7", "43104C030F0C02F7"}, "43104C030F004000F7"},
        {"70", "insertion3", "272", {"43104C0301000100F7", "43104C03010C02F7"}, "43104C0301004000F7"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.model);
        QTemporaryDir dir;
        const QString song = dspBlockSong(dir, k.song), out = dir.filePath("out.mid");
        ToolRun r = runSmftool({"effects", "set", song, out, "--model", k.model, "--block", k.block, "--type-row", k.row});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(findSysex(scanSmf(readFileBytes(out)), hexText(k.through)).size(), 1u);
        r = runSmftool({"effects", "set", song, out, "--model", k.model, "--block", k.block, "--thru"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(findSysex(scanSmf(readFileBytes(out)), hexText(k.through)).empty());
    }
}

// The PSR-SX900 insertion export, Thru, System and the refusals.
TEST(SmftoolEffectsDsp, ExportThruSystemAndRefusals)
{
    QTemporaryDir dir;
    const QString song = dspBlockSong(dir, {"43104C0301000100F7", "43104C03010C02F7"});   // block 2: Hall 1 on ch 3
    ToolRun r = runSmftool({"effects", "export", song, "--model", "97", "--block", "insertion2", "--dir", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray name = "_Hall 1_DSP2";
    QByteArray trk = hexText("00FF210100") + hexText("01FF03") + QByteArray(1, char(name.size())) + name +
                     hexText("09F009") + hexText("43104C0301000100F7") + hexText("0AF008") + hexText("43104C03010C02F7") +
                     hexText("0AFF2F00");
    QByteArray want = hexText("4D546864000000060000000101E04D54726B000000") + QByteArray(1, char(trk.size())) + trk;
    EXPECT_EQ(readFileBytes(dir.filePath("_Hall 1_DSP2.mid")), want);

    const QString out = dir.filePath("out.mid");
    r = runSmftool({"effects", "set", song, out, "--model", "97", "--block", "insertion2", "--thru"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "insertion2: Through, part Ch 3, button on\n");
    r = runSmftool({"effects", "set", song, out, "--model", "97", "--block", "variation", "--connection", "system"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(findSysex(scanSmf(readFileBytes(out)), hexText("43104C02015A01F7")).size(), 1u);

    struct Case {
        QStringList args;
        int code;
    };
    const std::vector<Case> cases = {
        {{"--block", "insertion9", "--thru"}, 1},                        // the PSR-SX900 has blocks 1..6
        {{"--block", "insertion", "--thru"}, 2},
        {{"--block", "variation", "--thru", "--no-effect"}, 2},          // the menu's two commands exclude each other
        {{"--block", "insertion2", "--connection", "system"}, 1},
        {{"--block", "insertion2", "--part", "17"}, 2},
        {{"--block", "insertion2", "--pan", "3"}, 1},
        {{"--block", "chorus", "--part", "1"}, 1},
        {{"--block", "insertion2", "--thru", "--no-effect"}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args.join(u' ').toStdString());
        r = runSmftool(QStringList{"effects", "set", song, out, "--model", "97"} + k.args);
        EXPECT_EQ(r.code, k.code) << r.err.toStdString();
    }
}

// A value past the parameter's range is refused with the range, nothing written: "Initial Delay" of Hall 1 on
// the PSR-S950 ends at 63.
TEST(SmftoolEffectsDsp, SetValuePastRangeIsRefused)
{
    QTemporaryDir dir;
    const QString song = QString::fromLatin1(kCorpus) + "/keep_on_rolling.mid";
    const QString out = dir.filePath("out.mid");
    ToolRun r = runSmftool({"effects", "set", song, out, "--model", "70", "--block", "insertion2", "--type", "1/0", "--part", "1",
                            "--param", "3", "100"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.endsWith(QStringLiteral(" takes 0 to 63\n"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    // The end itself is taken.
    r = runSmftool({"effects", "set", song, out, "--model", "70", "--block", "insertion2", "--type", "1/0", "--part", "1",
                    "--param", "3", "63"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const ScannedFile f = scanSmf(readFileBytes(out));
    EXPECT_EQ(findSysex(f, hexText("43104C030004" "3FF7")).size(), 1u);
}

// The Vintage/VCM types of MSB 124 take parameters 1 to 10 with two data bytes at 30..42 on the PSR-SX900 and
// the Genos (parameter 1 reaches past 127); choosing Hall 1 afterwards puts them back at 02..0B with one byte.
TEST(SmftoolEffectsDsp, Msb124TypesTakeTwoBytes)
{
    QTemporaryDir dir;
    const QString song = QString::fromLatin1(kCorpus) + "/keep_on_rolling.mid";
    for (const char* model : {"97", "87"}) {
        SCOPED_TRACE(model);
        const QString one = dir.filePath("one.mid"), two = dir.filePath("two.mid");
        ToolRun r = runSmftool({"effects", "set", song, one, "--model", model, "--block", "insertion2", "--type", "124/1",
                                "--part", "1", "--param", "1", "200"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        ScannedFile f = scanSmf(readFileBytes(one));
        EXPECT_EQ(findSysex(f, hexText("43104C030100" "7C01F7")).size(), 1u);
        EXPECT_EQ(findSysex(f, hexText("43104C030130" "0148F7")).size(), 1u);   // 200 = 1 x 128 + 72
        EXPECT_TRUE(findSysex(f, hexText("43104C030102" "48F7")).empty());
        r = runSmftool({"effects", "set", one, two, "--model", model, "--block", "insertion2", "--type", "1/0",
                        "--param", "1", "20"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        f = scanSmf(readFileBytes(two));
        EXPECT_EQ(findSysex(f, hexText("43104C030102" "14F7")).size(), 1u);
        EXPECT_TRUE(findSysex(f, hexText("43104C030130" "0148F7")).empty());
    }
}

// Tyros 5 row 306 "Small Stereo Overdrive" (96/33, one-byte): "Dist Type" starts at 1, its default, so 1 is not
// written and a 0, below its range, is refused; the choice and a changed "Dist Drive" survive a convert and reload.
TEST(SmftoolEffectsDsp, Tyros5Row306DistTypeDefault)
{
    QTemporaryDir dir;
    const QString song = QString::fromLatin1(kCorpus) + "/keep_on_rolling.mid";
    const QString one = dir.filePath("one.mid"), two = dir.filePath("two.mid");
    for (const char* v : {"1", "0"}) {
        SCOPED_TRACE(v);
        ToolRun r = runSmftool({"effects", "set", song, one, "--model", "74", "--block", "insertion2", "--type", "96/33",
                                "--part", "1", "--param", "4", v, "--param", "5", "70"});
        if (QLatin1String(v) == QLatin1String("0")) {
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err, QStringLiteral("smftool: Dist Type takes 1 to 7\n"));
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = runSmftool({"convert", one, two, "--format", "1", "--model", "74"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const ScannedFile f = scanSmf(readFileBytes(two));
        EXPECT_EQ(findSysex(f, hexText("43104C030000" "6021F7")).size(), 1u);
        EXPECT_EQ(findSysex(f, hexText("43104C030006" "46F7")).size(), 1u);
        EXPECT_TRUE(findSysex(f, hexText("43104C030005" "01F7")).empty());
        EXPECT_TRUE(findSysex(f, hexText("43104C030005" "00F7")).empty());
        const ToolRun shown = runSmftool({"effects", "show", two, "--model", "74"});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains("block insertion 0 type 96/33 part 1\n")) << shown.out.toStdString();
    }
}
