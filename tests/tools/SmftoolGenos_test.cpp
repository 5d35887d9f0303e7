// The Genos effect track through smftool: every corpus song gets the default
// track; a corpus song with hand-written Genos messages of every kind goes
// through convert and back, checked by an independent scan of the saved
// bytes; a strip moved onto an empty channel takes its insertion block along.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

int effectMessagesIn(const testutil::ScannedFile& f)
{
    int n = 0;
    for (const auto& trk : f.tracks)
        for (const testutil::ScannedEvent& e : trk)
            if (e.status == 0xF0 && (e.data.startsWith(hexText("43104C")) || e.data.startsWith(hexText("4373")))) ++n;
    return n;
}

}  // namespace

TEST(SmftoolGenos, EveryCorpusSongGetsTheDefaultTrack)
{
    const QStringList songs = QDir(QString::fromLatin1(testutil::kCorpus)).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    for (const bool options : {false, true})
        for (const QString& s : songs) {
            SCOPED_TRACE((s + (options ? " with options" : "")).toStdString());
            QStringList args = {"effects", "show", QString::fromLatin1(testutil::kCorpus) + "/" + s, "--model", "87"};
            if (options) args << "--master-eq" << "--vocal-harmony";
            const testutil::ToolRun r = testutil::runSmftool(args);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::EffectShow shown = testutil::splitEffectShow(r.out);
            EXPECT_FALSE(shown.buttons.isEmpty());
            EXPECT_FALSE(shown.buttons.contains(": on "));  // nothing to switch on
            const QString head = options ? "track \"Genos DSP Sysexs\": 631 events, 628 templates, 12 on\n"
                                         : "track \"Genos DSP Sysexs\": 598 events, 595 templates, 0 on\n";
            EXPECT_TRUE(r.out.startsWith(head)) << r.out.left(200).toStdString();
            EXPECT_TRUE(r.out.contains("block insertion 15 type 64/0 part off\n"));
            EXPECT_EQ(r.out.contains("block master-eq-upper\n"), options);
            EXPECT_EQ(testutil::listedTemplates(shown.track), testutil::untouchedSongTemplates(options, options));
            EXPECT_TRUE(shown.track.endsWith("switches 0\nsource track -1\n")) << shown.track.right(60).toStdString();
        }
}

TEST(SmftoolGenos, HandWrittenMessagesSurviveConvertAndReload)
{
    QTemporaryDir dir;
    const QByteArray src = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(src.isEmpty());
    ASSERT_EQ((uint8_t(src[12]) << 8) | uint8_t(src[13]), 480);
    const QByteArray xgOn = hexText("43104C00007E00F7");
    const uint32_t late = 40 * 4 * 480;   // past the scan limit
    const QByteArray sw0 = hexText("43104C04000C40F7"), sw1 = hexText("43104C04000C00F7"), sw2 = hexText("43104C04000C7FF7"),
                     sw3 = hexText("43104C04000C01F7");
    // In the effect track's order, so that the save spaces them evenly.
    const std::vector<QByteArray> ordered = {
        hexText("43104C0201204211F7"),   // chorus type
        hexText("43104C02012C50F7"),     // chorus return
        hexText("43104C0300000510F7"),   // DSP1 type 5/16: two-byte parameters
        hexText("43104C0300300102F7"),   // DSP1 parameter 1, two bytes
        hexText("43104C03002210F7"),     // DSP1 parameter 13
        hexText("43104C0308000100F7"),   // DSP9 type 1/0: one-byte parameters
        hexText("43104C03080244F7"),     // DSP9 parameter 1
        hexText("43104C03080C03F7"),     // DSP9 part 4
        hexText("43104C030F000500F7"),   // DSP16 type 5/0
        hexText("43104C030F320304F7"),   // DSP16 parameter 2, two bytes
        hexText("43104C030F1122F7"),     // DSP16 AC2 depth
        hexText("43104C0400000D00F7"),   // vocal harmony type
        hexText("43104C04000241F7"),     // vocal harmony parameter 1, in the synth vocoder's range
        sw0,                             // the first switch: the on/off template
        hexText("4373011100501002F7"),   // keyboard control
        hexText("43104C04001403F7"),     // harmony channel
        hexText("43104C10001240F7"),     // microphone chorus send
        hexText("43104C10001311F7"),     // microphone reverb send
        hexText("43104C0400601600F7"),   // vocal effect type
        hexText("43104C0400620005F7"),   // vocal effect parameter 1, in Tempo Cross's range
        hexText("43104C04007600F7"),     // vocal effect switch
        hexText("43104C02400001F7"),     // master EQ type
        hexText("43104C02402C33F7"),     // master EQ parameter 27 (band 6 gain)
        hexText("43104C02402D21F7"),     // 28
        hexText("43104C02402E05F7"),     // 29
        hexText("43104C02403034F7"),     // 30
        hexText("43104C02403122F7"),     // 31
        hexText("43104C02403206F7"),     // 32
    };
    std::vector<QByteArray> atStart;
    for (const QByteArray& x : ordered)
        if (x != sw0) atStart.push_back(x);
    const std::vector<std::pair<uint32_t, QByteArray>> timed = {{240, sw0}, {960, sw1}, {1920, sw2}, {late, sw3}};
    const QString inPath = dir.filePath("in.mid");
    ASSERT_TRUE(testutil::writeFileBytes(inPath, testutil::withSysexMessages(src, {{1, atStart}}, timed)));

    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(format));
        const QString again = dir.filePath(QStringLiteral("again%1.mid").arg(format));
        const QStringList opts = {"--format", QString::number(format), "--model", "87", "--master-eq", "--vocal-harmony"};
        const testutil::ToolRun r = testutil::runSmftool(QStringList{"convert", inPath, out} + opts);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QByteArray saved = testutil::readFileBytes(out);
        const testutil::ScannedFile f = testutil::scanSmf(saved);
        const std::vector<testutil::SysexHit> xg = testutil::findSysex(f, xgOn);
        ASSERT_EQ(xg.size(), 1u);
        // The reset comes to the song's first note, at tick 0, ahead of it.
        EXPECT_EQ(xg[0].tick, 0);
        const int target = format == 0 ? 0 : 1;
        for (size_t i = 0; i < ordered.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, ordered[i]);
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].tick, int64_t(100 + 4 * i));
            EXPECT_EQ(hits[0].track, target);
        }
        // Switch entries 1 .. once each at their own ticks.
        for (const auto& [tick, msg] : {std::pair{960u, sw1}, {1920u, sw2}, {late, sw3}}) {
            const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, msg);
            ASSERT_EQ(hits.size(), 1u) << tick;
            EXPECT_EQ(hits[0].tick, int64_t(tick));
            EXPECT_EQ(hits[0].track, target);
        }
        EXPECT_EQ(effectMessagesIn(f), int(ordered.size()) + 3 + 1);   // + three switches + XG On

        const testutil::ToolRun shown =
            testutil::runSmftool({"effects", "show", out, "--model", "87", "--master-eq", "--vocal-harmony"});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains(QStringLiteral(" %1 on\n").arg(ordered.size()))) << shown.out.left(200).toStdString();
        EXPECT_TRUE(shown.out.contains("switches 4\n")) << shown.out.right(300).toStdString();
        EXPECT_TRUE(shown.out.contains("block insertion 0 type 5/16 part off\n"));
        EXPECT_TRUE(shown.out.contains("block insertion 8 type 1/0 part 4\n"));
        EXPECT_TRUE(shown.out.contains("block insertion 15 type 5/0 part off\n"));
        EXPECT_TRUE(shown.out.contains("  Parameter2 03 0F 32 data 03 04 on\n"));
        // A second load and save keeps what the first wrote.
        const testutil::ToolRun r2 = testutil::runSmftool(QStringList{"convert", out, again} + opts);
        ASSERT_EQ(r2.code, 0) << r2.err.toStdString();
        EXPECT_EQ(testutil::resavedChanged(saved, again, opts), "");
    }
}

TEST(SmftoolGenos, AStripMovedOntoAnEmptyChannelTakesItsInsertionBlock)
{
    using namespace testutil;
    QTemporaryDir dir;
    // Insertion 5 (address 03 04) serves the strip on channel 5 (part byte 04).
    const std::vector<QByteArray> dsp5 = {
        hexText("43104C0304000500F7"),   // type 5/0: two-byte parameters
        hexText("43104C0304300120F7"),   // parameter 1 = 1 x 128 + 32
        hexText("43104C03042220F7"),     // parameter 13
        hexText("43104C03040C04F7"),     // part: channel 5
        hexText("43104C03040D50F7"),     // modulation wheel depth
    };
    QByteArray t1;
    for (const QByteArray& m : dsp5) t1 += sysex(0, m);
    t1 += ev(0, {0xC4, 10}) + ev(0, {0x94, 60, 100}) + ev(480, {0x84, 60, 0}) + eot();
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot();
    const QString in = dir.filePath("in.mid");
    ASSERT_TRUE(writeFileBytes(in, header(1, 2, 480) + chunk(t0) + chunk(t1)));
    const QString plain = dir.filePath("plain.mid"), once = dir.filePath("once.mid"), twice = dir.filePath("twice.mid");
    ToolRun r = runSmftool({"convert", in, plain, "--format", "1", "--model", "87"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runSmftool({"redirect", in, once, "5", "9", "--format", "1", "--model", "87"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    const ScannedFile moved = scanSmf(readFileBytes(once));
    // Block 9 (03 08) holds the block under its own address, assigned to channel 9.
    for (const char* m : {"43104C0308000500F7", "43104C0308300120F7", "43104C03082220F7", "43104C03080C08F7",
                          "43104C03080D50F7"})
        EXPECT_EQ(findSysex(moved, hexText(m)).size(), 1u) << m;
    // Nothing of block 5 is left on: its part is off, its type Through (both off, so not saved).
    int block5 = 0, notesOn9 = 0;
    for (const auto& trk : moved.tracks)
        for (const ScannedEvent& e : trk) {
            block5 += e.status == 0xF0 && e.data.startsWith(hexText("43104C0304"));
            notesOn9 += e.status == 0x98 && e.data.size() > 1 && e.data[1] != 0;
        }
    EXPECT_EQ(block5, 0);
    EXPECT_EQ(notesOn9, 1);
    const ToolRun shown = runSmftool({"effects", "show", once, "--model", "87"});
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains("block insertion 8 type 5/0 part 9\n")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("block insertion 4 type 64/0 part off\n"));

    // Moving the strip back restores the file byte for byte.
    r = runSmftool({"redirect", once, twice, "9", "5", "--format", "1", "--model", "87"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(readFileBytes(twice), readFileBytes(plain));
}
