// The PSR-S970 and PSR-SX900 effect tracks through smftool: every corpus song
// gets the default track with and without the master EQ and vocal blocks; a
// corpus song with hand-written messages of every kind goes through convert
// and back, and an independent scan of the saved bytes finds each message
// where the save must put it, exactly once, the switch events at their own
// ticks.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

}  // namespace

namespace {

// One model a test, so that the two share the machine's cores.
void showEveryCorpusSongFor(const char* model)
{
    const QStringList songs = QDir(QString::fromLatin1(testutil::kCorpus)).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(songs.isEmpty());
    const struct {
        const char* model;
        bool options;
        const char* head;
    } runs[] = {
        {"80", false, "track \"PSR-S970 DSP Sysexs\": 299 events, 296 templates, 0 on\n"},
        {"80", true, "track \"PSR-S970 DSP Sysexs\": 326 events, 323 templates, 12 on\n"},
        {"97", false, "track \"PSR-SX900 DSP Sysexs\": 368 events, 365 templates, 0 on\n"},
        {"97", true, "track \"PSR-SX900 DSP Sysexs\": 401 events, 398 templates, 12 on\n"},
    };
    for (const auto& run : runs)
        for (const QString& s : songs) {
            if (qstrcmp(run.model, model) != 0) continue;
            SCOPED_TRACE((s + " " + run.model + (run.options ? " with options" : "")).toStdString());
            QStringList args = {"effects", "show", QString::fromLatin1(testutil::kCorpus) + "/" + s, "--model", run.model};
            if (run.options) args << "--master-eq" << "--vocal-harmony";
            const testutil::ToolRun r = testutil::runSmftool(args);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::EffectShow shown = testutil::splitEffectShow(r.out);
            EXPECT_FALSE(shown.buttons.isEmpty());
            EXPECT_FALSE(shown.buttons.contains(": on "));  // nothing to switch on
            EXPECT_TRUE(r.out.startsWith(QString::fromLatin1(run.head))) << r.out.left(200).toStdString();
            EXPECT_TRUE(shown.track.endsWith("switches 0\nsource track -1\n"))
                << shown.track.right(60).toStdString();
            EXPECT_EQ(testutil::listedTemplates(shown.track), testutil::untouchedSongTemplates(run.options, run.options));
            EXPECT_EQ(r.out.contains("block master-eq"), run.options);
        }
}

}  // namespace

TEST(SmftoolEffectsVocal, EveryCorpusSongGetsThePsrS970Track) { showEveryCorpusSongFor("80"); }

TEST(SmftoolEffectsVocal, EveryCorpusSongGetsThePsrSx900Track) { showEveryCorpusSongFor("97"); }

TEST(SmftoolEffectsVocal, HandWrittenMessagesSurviveConvertAndReload)
{
    QTemporaryDir dir;
    const QByteArray src = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(src.isEmpty());
    ASSERT_EQ((uint8_t(src[12]) << 8) | uint8_t(src[13]), 480);
    const QByteArray xgOn = hexText("43104C00007E00F7");
    // 40 measures in: past the scan limit of any first meter.
    const uint32_t late = 40 * 4 * 480;
    const QByteArray sw0 = hexText("43104C04000C40F7"), sw1 = hexText("43104C04000C00F7"), sw2 = hexText("43104C04000C7FF7"),
                     sw3 = hexText("43104C04000C01F7");
    const struct {
        const char* model;
        int block;   // address byte of the insertion block with type 5/16
        const char* name;
    } models[] = {{"80", 2, "PSR-S970"}, {"97", 5, "PSR-SX900"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        const QByteArray b = QByteArray::number(m.block, 16).rightJustified(2, '0').toUpper();
        // In the effect track's order: so the save spaces them.
        const std::vector<QByteArray> ordered = {
            hexText("43104C0201204211F7"),           // chorus type
            hexText("43104C02012C50F7"),             // chorus return
            hexText("43104C03" + b + "000510F7"),    // insertion type 5/16
            hexText("43104C03" + b + "300102F7"),    // parameter 1, two bytes
            hexText("43104C03" + b + "320304F7"),    // parameter 2, two bytes
            hexText("43104C0400000D00F7"),           // vocal harmony type
            hexText("43104C04000241F7"),             // vocal harmony parameter 1, in the synth vocoder's range
            sw0,                                     // the first switch, as the on/off template
            hexText("4373011100501000F7"),           // keyboard control Off, as the editor writes it
            hexText("43104C04001403F7"),             // harmony channel
            hexText("43104C04001504F7"),             // melody channel
            hexText("43104C10001240F7"),             // microphone chorus send
            hexText("43104C10001311F7"),             // microphone reverb send
            hexText("43104C0400601600F7"),           // vocal effect type
            hexText("43104C04007600F7"),             // vocal effect switch
            hexText("43104C02400001F7"),             // master EQ type
            hexText("43104C02402C33F7"),             // master EQ at 2C
        };
        std::vector<QByteArray> atStart;
        for (const QByteArray& x : ordered)
            if (x != sw0) atStart.push_back(x);
        const std::vector<std::pair<uint32_t, QByteArray>> timed = {{240, sw0}, {960, sw1}, {1920, sw2}, {late, sw3}};
        const QString inPath = dir.filePath(QStringLiteral("in%1.mid").arg(m.model));
        ASSERT_TRUE(testutil::writeFileBytes(inPath, testutil::withSysexMessages(src, {{1, atStart}}, timed)));

        for (int format : {0, 1}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("out%1-%2.mid").arg(m.model).arg(format));
            const QString again = dir.filePath(QStringLiteral("again%1-%2.mid").arg(m.model).arg(format));
            const QStringList opts = {"--format", QString::number(format), "--model", m.model, "--master-eq", "--vocal-harmony"};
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
            // Switch entries 1 .. at their own ticks, once each.
            for (const auto& [tick, msg] : {std::pair{960u, sw1}, {1920u, sw2}, {late, sw3}}) {
                const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, msg);
                ASSERT_EQ(hits.size(), 1u) << tick;
                EXPECT_EQ(hits[0].tick, int64_t(tick));
                EXPECT_EQ(hits[0].track, target);
            }
            // Nothing else of the models' messages in the file.
            int effectMessages = 0;
            for (const auto& trk : f.tracks)
                for (const testutil::ScannedEvent& e : trk)
                    if (e.status == 0xF0 && (e.data.startsWith(hexText("43104C")) || e.data.startsWith(hexText("4373"))))
                        ++effectMessages;
            EXPECT_EQ(effectMessages, int(ordered.size()) + 3 + 1);   // + three switches + XG on

            const testutil::ToolRun shown = testutil::runSmftool({"effects", "show", out, "--model", m.model, "--master-eq", "--vocal-harmony"});
            ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
            EXPECT_TRUE(shown.out.contains(" 17 on\n")) << shown.out.left(200).toStdString();   // with the keyboard control
            EXPECT_TRUE(shown.out.contains("switches 4\n")) << shown.out.right(300).toStdString();
            EXPECT_TRUE(shown.out.contains(QStringLiteral("block insertion %1 type 5/16").arg(m.block)));
            // A second load and save keeps what the first wrote.
            const testutil::ToolRun r2 = testutil::runSmftool(QStringList{"convert", out, again} + opts);
            ASSERT_EQ(r2.code, 0) << r2.err.toStdString();
            EXPECT_EQ(testutil::resavedChanged(saved, again, opts), "");
        }
    }
}
