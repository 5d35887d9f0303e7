// The PSR-S900 family's effect track through smftool: every corpus song
// (none carries effect messages) gets the default track; a corpus song with
// hand-written PSR-S950 effect messages goes through convert and back, and
// an independent scan of the saved bytes finds each message where the save
// must put it, exactly once.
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

TEST(SmftoolEffects, EveryCorpusSongGetsTheDefaultTrack)
{
    const QStringList songs = QDir(QString::fromLatin1(testutil::kCorpus)).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(songs.isEmpty());
    for (const char* model : {"41", "59", "70"}) {
        const QString name = QStringLiteral("PSRS9%1 DSP Sysexs").arg(QString::fromLatin1(model) == "41" ? "00"
                                                                      : QString::fromLatin1(model) == "59" ? "10"
                                                                                                            : "50");
        for (const QString& s : songs) {
            SCOPED_TRACE((s + " " + model).toStdString());
            const testutil::ToolRun r = testutil::runSmftool({"effects", "show", QString::fromLatin1(testutil::kCorpus) + "/" + s, "--model", model});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::EffectShow shown = testutil::splitEffectShow(r.out);
            EXPECT_FALSE(shown.buttons.isEmpty());
            EXPECT_FALSE(shown.buttons.contains(": on "));  // nothing to switch on
            EXPECT_TRUE(r.out.startsWith(QStringLiteral("track \"%1\": 219 events, 216 templates, 0 on\n").arg(name)))
                << r.out.left(200).toStdString();
            EXPECT_TRUE(shown.track.endsWith("source track -1\n"));
            EXPECT_FALSE(shown.track.contains("\n  "));  // no template listed: none is on
        }
    }
}

TEST(SmftoolEffects, ShowListsBlocksInModelOrder)
{
    const QString song = QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid";
    const testutil::ToolRun all = testutil::runSmftool({"effects", "show", song, "--model", "70", "--all"});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    EXPECT_TRUE(all.out.contains("block reverb type 1/0\n  FxType 02 01 00 data 01 00 off\n"));
    EXPECT_TRUE(all.out.contains("block insertion 2 type 64/0 part off\n"));
    EXPECT_TRUE(all.out.contains("  EQBassFreq 08 0F 76 data 0C off\n"));
    EXPECT_TRUE(all.out.indexOf("block part-mode 15") < all.out.indexOf("block reverb"));
    EXPECT_TRUE(all.out.indexOf("block insertion 2") < all.out.indexOf("block part-eq 0"));
    // Usage faults: no model, a model without an effect track, an unknown subcommand.
    EXPECT_EQ(testutil::runSmftool({"effects", "show", song}).code, 2);
    EXPECT_EQ(testutil::runSmftool({"effects", "show", song, "--model", "0"}).code, 1);   // General MIDI
    // The Integra-7 keeps its part EQ in the song's own messages: shown by its editor.
    EXPECT_EQ(testutil::runSmftool({"effects", "show", song, "--model", "71"}).code, 0);
    EXPECT_EQ(testutil::runSmftool({"effects", "sideways", song}).code, 2);
}

TEST(SmftoolEffects, HandWrittenMessagesSurviveConvertAndReload)
{
    QTemporaryDir dir;
    const QByteArray src = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(src.isEmpty());
    ASSERT_EQ((uint8_t(src[12]) << 8) | uint8_t(src[13]), 480);
    const QByteArray chorusType = hexText("43104C0201204211F7");
    const QByteArray chorusReturn = hexText("43104C02012C50F7");
    const QByteArray insType = hexText("43104C0301000510F7");
    const QByteArray insP1 = hexText("43104C0301300102F7");
    const QByteArray part9Eq = hexText("43104C0808760EF7");
    const QByteArray varConnection = hexText("43104C02015A01F7");
    const QByteArray late = hexText("43104C02012D30F7");
    const QByteArray xgOn = hexText("43104C00007E00F7");
    // 40 measures in: past the scan limit of any first meter.
    const uint32_t lateTick = 40 * 4 * 480;
    const QByteArray in = testutil::withSysexMessages(src, {{3, {chorusType, chorusReturn}}, {2, {insType, insP1, part9Eq}}, {1, {varConnection}}}, {{lateTick, late}});
    const QString inPath = dir.filePath("in.mid");
    ASSERT_TRUE(testutil::writeFileBytes(inPath, in));

    // The templates in effect-track order, as the save spaces them.
    const std::vector<QByteArray> ordered = {chorusType, chorusReturn, varConnection, insType, insP1, part9Eq};
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(format));
        const QString again = dir.filePath(QStringLiteral("again%1.mid").arg(format));
        const testutil::ToolRun r = testutil::runSmftool({"convert", inPath, out, "--format", QString::number(format), "--model", "70"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QByteArray saved = testutil::readFileBytes(out);
        const testutil::ScannedFile f = testutil::scanSmf(saved);
        const std::vector<testutil::SysexHit> xg = testutil::findSysex(f, xgOn);
        ASSERT_EQ(xg.size(), 1u);
        // The reset comes to the song's first note, at tick 0, ahead of it.
        EXPECT_EQ(xg[0].tick, 0);
        const int target = format == 0 ? 0 : 1;
        EXPECT_EQ(xg[0].track, target);
        for (size_t i = 0; i < ordered.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, ordered[i]);
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].tick, int64_t(100 + 4 * i));
            EXPECT_EQ(hits[0].track, target);
        }
        const std::vector<testutil::SysexHit> lateHits = testutil::findSysex(f, late);
        ASSERT_EQ(lateHits.size(), 1u);
        EXPECT_EQ(lateHits[0].tick, int64_t(lateTick));
        // What the effect track holds after reading the saved file.
        const testutil::ToolRun shown = testutil::runSmftool({"effects", "show", out, "--model", "70"});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains(" 6 on\n")) << shown.out.left(200).toStdString();
        EXPECT_TRUE(shown.out.contains("block insertion 1 type 5/16"));
        EXPECT_TRUE(shown.out.contains("  Parameter1 03 01 30 data 01 02 on\n"));
        // Format 1: the track the messages were merged into. A format-0 file is
        // read into tracks of its own layout: some track, never none.
        const QString track = testutil::splitEffectShow(shown.out).track;
        if (format == 1) EXPECT_TRUE(track.endsWith("source track 1\n")) << track.right(40).toStdString();
        else EXPECT_FALSE(track.endsWith("source track -1\n"));
        // A second load and save keeps what the first wrote.
        const QStringList opts = {"--format", QString::number(format), "--model", "70"};
        const testutil::ToolRun r2 = testutil::runSmftool(QStringList{"convert", out, again} + opts);
        ASSERT_EQ(r2.code, 0) << r2.err.toStdString();
        EXPECT_EQ(testutil::resavedChanged(saved, again, opts), "");
    }
}
