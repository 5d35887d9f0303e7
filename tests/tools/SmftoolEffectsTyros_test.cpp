// The Tyros 1 to 5 effect tracks through smftool: every corpus song gets the
// default track with and without the master EQ and vocal blocks; a corpus
// song with hand-written messages of every kind the model takes goes through
// convert and back, and an independent scan of the saved bytes finds each
// message where the save must put it, exactly once, the switch events at
// their own ticks.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

}  // namespace

namespace {

struct TyrosShowRun {
    const char* model;
    bool options;   // --master-eq --vocal-harmony
    const char* head;
    bool masterEq, vocal;
    int insertions;
};

// `effects show` of every corpus song (none carries effect messages) gives
// the model's default track: nothing switched on but, with the options, the
// master EQ's "Flat" and the harmony the vocal editor shows.
void showEveryCorpusSong(const TyrosShowRun& run)
{
    const QStringList songs = QDir(QString::fromLatin1(testutil::kCorpus)).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(songs.isEmpty());
    for (const QString& s : songs) {
        SCOPED_TRACE(s.toStdString());
        QStringList args = {"effects", "show", QString::fromLatin1(testutil::kCorpus) + "/" + s, "--model", run.model};
        if (run.options) args << "--master-eq" << "--vocal-harmony";
        const testutil::ToolRun r = testutil::runSmftool(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const testutil::EffectShow shown = testutil::splitEffectShow(r.out);
        EXPECT_FALSE(shown.buttons.isEmpty());
        EXPECT_FALSE(shown.buttons.contains(": on "));  // nothing to switch on
        EXPECT_TRUE(r.out.startsWith(QString::fromLatin1(run.head))) << r.out.left(200).toStdString();
        EXPECT_TRUE(shown.track.endsWith("source track -1\n")) << shown.track.right(60).toStdString();
        EXPECT_EQ(r.out.contains("switches 0\n"), run.vocal);
        EXPECT_EQ(testutil::listedTemplates(shown.track), testutil::untouchedSongTemplates(run.masterEq, run.options && run.vocal));
        EXPECT_EQ(r.out.contains("block five-band-master-eq"), run.masterEq);
        EXPECT_EQ(r.out.contains("block vocal-harmony"), run.vocal);
        EXPECT_EQ(r.out.count("block insertion "), run.insertions);
    }
}

}  // namespace

// One model a test, so that they share the machine's cores; the master EQ
// and the vocal blocks come with the options where the model has them.
TEST(SmftoolEffectsTyros, EveryCorpusSongGetsTheTyros1Track)
{
    showEveryCorpusSong({"9", true, "track \"Tyros1 DSP Sysexs\": 265 events, 262 templates, 0 on\n", false, false, 5});
}

TEST(SmftoolEffectsTyros, EveryCorpusSongGetsTheTyros2Track)
{
    showEveryCorpusSong({"31", false, "track \"Tyros2 DSP Sysexs\": 265 events, 262 templates, 0 on\n", false, false, 5});
}

TEST(SmftoolEffectsTyros, EveryCorpusSongGetsTheTyros3Track)
{
    showEveryCorpusSong({"54", true, "track \"Tyros3 DSP Sysexs\": 306 events, 303 templates, 1 on\n", true, false, 6});
}

TEST(SmftoolEffectsTyros, EveryCorpusSongGetsTheTyros4Track)
{
    showEveryCorpusSong({"62", false, "track \"Tyros4 DSP Sysexs\": 368 events, 365 templates, 0 on\n", false, true, 6});
}

TEST(SmftoolEffectsTyros, EveryCorpusSongGetsTheTyros5Track)
{
    showEveryCorpusSong({"74", true, "track \"Tyros5 DSP Sysexs\": 386 events, 383 templates, 12 on\n", true, true, 6});
}

namespace {

struct TyrosTripModel {
    const char* model;
    const char* block;   // address byte of the last insertion block
    const char* type;    // a two-byte type of the model
    bool masterEq, vocal;
};

void convertAndReload(const TyrosTripModel& m)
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
    SCOPED_TRACE(m.model);
    const QByteArray b = m.block;
    // In the effect track's order: so the save spaces them.
    std::vector<QByteArray> ordered = {
        hexText("43104C0201000300F7"),                     // reverb type
        hexText("43104C0201204211F7"),                     // chorus type
        hexText("43104C02012C50F7"),                       // chorus return
        hexText("43104C03" + b + "00" + m.type + "F7"),    // insertion type with two-byte parameters
        hexText("43104C03" + b + "300102F7"),              // parameter 1, two bytes
        hexText("43104C03" + b + "320304F7"),              // parameter 2, two bytes
        hexText("43104C03" + b + "2210F7"),                // parameter 13, one byte
        hexText("43104C03" + b + "0C02F7"),                // part 3
    };
    if (m.vocal) {
        for (const char* hex : {"43104C0400000D00F7",    // vocal harmony type
                                "43104C04000241F7",      // vocal harmony parameter 1, in the synth vocoder's range
                                "43104C04000C40F7",      // the first switch, as the on/off template
                                "4373011100501001F7",    // keyboard control
                                "43104C04001403F7",      // harmony channel
                                "43104C10001240F7",      // microphone chorus send
                                "43104C10001311F7",      // microphone reverb send
                                "43104C0400601600F7",    // vocal effect type
                                "43104C04006200 05F7",   // vocal effect parameter 1, two bytes, in Tempo Cross's range
                                "43104C04007600F7"})     // vocal effect switch
            ordered.push_back(hexText(QByteArray(hex).replace(" ", "")));
    }
    ordered.push_back(hexText("43104C08017610F7"));        // part 2 EQ bass frequency
    ordered.push_back(hexText("43104C080F7344F7"));        // part 16 EQ treble gain
    if (m.masterEq) {
        ordered.push_back(hexText("43104C02400001F7"));    // master EQ type
        ordered.push_back(hexText("43104C02401401F7"));    // band 5 shape
    }
    std::vector<QByteArray> atStart;
    for (const QByteArray& x : ordered)
        if (x != sw0) atStart.push_back(x);
    std::vector<std::pair<uint32_t, QByteArray>> timed;
    if (m.vocal) timed = {{240, sw0}, {960, sw1}, {1920, sw2}, {late, sw3}};
    const QString inPath = dir.filePath(QStringLiteral("in%1.mid").arg(m.model));
    ASSERT_TRUE(testutil::writeFileBytes(inPath, testutil::withSysexMessages(src, {{1, atStart}}, timed)));

    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("out%1-%2.mid").arg(m.model).arg(format));
        const QString again = dir.filePath(QStringLiteral("again%1-%2.mid").arg(m.model).arg(format));
        QStringList opts = {"--format", QString::number(format), "--model", m.model};
        if (m.masterEq) opts << "--master-eq";
        if (m.vocal) opts << "--vocal-harmony";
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
        int switches = 0;
        if (m.vocal) {
            // Switch entries 1 .. at their own ticks, once each.
            for (const auto& [tick, msg] : {std::pair{960u, sw1}, {1920u, sw2}, {late, sw3}}) {
                const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, msg);
                ASSERT_EQ(hits.size(), 1u) << tick;
                EXPECT_EQ(hits[0].tick, int64_t(tick));
                EXPECT_EQ(hits[0].track, target);
            }
            switches = 3;
        }
        // Nothing else of the models' messages in the file.
        int effectMessages = 0;
        for (const auto& trk : f.tracks)
            for (const testutil::ScannedEvent& e : trk)
                if (e.status == 0xF0 && (e.data.startsWith(hexText("43104C")) || e.data.startsWith(hexText("4373"))))
                    ++effectMessages;
        EXPECT_EQ(effectMessages, int(ordered.size()) + switches + 1);   // + the switches + XG on

        QStringList showArgs = {"effects", "show", out, "--model", m.model};
        if (m.masterEq) showArgs << "--master-eq";
        if (m.vocal) showArgs << "--vocal-harmony";
        const testutil::ToolRun shown = testutil::runSmftool(showArgs);
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains(QStringLiteral(" %1 on\n").arg(ordered.size()))) << shown.out.left(200).toStdString();
        if (m.vocal) EXPECT_TRUE(shown.out.contains("switches 4\n")) << shown.out.right(300).toStdString();
        const QByteArray type = QByteArray::fromHex(m.type);
        EXPECT_TRUE(shown.out.contains(QStringLiteral("block insertion %1 type %2/%3 part 3")
                                           .arg(QString::fromLatin1(m.block).toInt())
                                           .arg(int(uint8_t(type[0])))
                                           .arg(int(uint8_t(type[1])))))
            << shown.out.toStdString();
        // A second load and save keeps what the first wrote.
        const testutil::ToolRun r2 = testutil::runSmftool(QStringList{"convert", out, again} + opts);
        ASSERT_EQ(r2.code, 0) << r2.err.toStdString();
        EXPECT_EQ(testutil::resavedChanged(saved, again, opts), "");
    }
}

}  // namespace

// A corpus song with hand-written messages of every kind the model takes,
// converted to format 0 and 1 and reloaded: every message exactly once at
// the writers' layout, the switch entries at their own ticks.
TEST(SmftoolEffectsTyros, HandWrittenMessagesSurviveConvertAndReloadTyros1) { convertAndReload({"9", "04", "6000", false, false}); }
TEST(SmftoolEffectsTyros, HandWrittenMessagesSurviveConvertAndReloadTyros2) { convertAndReload({"31", "04", "0500", false, false}); }
TEST(SmftoolEffectsTyros, HandWrittenMessagesSurviveConvertAndReloadTyros3) { convertAndReload({"54", "05", "6800", true, false}); }
TEST(SmftoolEffectsTyros, HandWrittenMessagesSurviveConvertAndReloadTyros4) { convertAndReload({"62", "05", "0510", true, true}); }
TEST(SmftoolEffectsTyros, HandWrittenMessagesSurviveConvertAndReloadTyros5) { convertAndReload({"74", "05", "0510", true, true}); }

// The block button `effects set` reports after a part, "Through" or "No
// Effect" choice, on a song saved by the step before: a variation with its
// default type and the part Off is off though its pan, send or a parameter
// is on; "Through" keeps a variation on with the part Off; an insertion at
// "Through" goes off with the part; a chorus "No Effect" is on.
TEST(SmftoolEffectsButtons, ChoicesFollowTheEditorsRule)
{
    struct Step {
        QStringList args;
        const char* line;   // what the step prints
    };
    struct Case {
        const char* model;
        const char* block;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"31", "variation",
         {{{"--part", "1", "--pan", "20"}, "variation: Delay LCR2, part Ch 1, button on"},
          {{"--part", "off"}, "variation: Delay LCR2, part Off, button off"}}},
        {"80", "variation",
         {{{"--part", "3", "--send-chorus", "30", "--param", "1", "3"}, "variation: Delay LCR2, part Ch 3, button on"},
          {{"--part", "off"}, "variation: Delay LCR2, part Off, button off"}}},
        {"87", "variation",
         {{{"--thru"}, "variation: Through, part Off, button on"},
          {{"--part", "off"}, "variation: Through, part Off, button on"}}},
        {"9", "variation", {{{"--no-effect"}, "variation: No Effect, part Off, button on"}}},
        {"62", "insertion3",
         {{{"--part", "2", "--mw", "100"}, "insertion3: Thru, part Ch 2, button on"},
          {{"--part", "off"}, "insertion3: Thru, part Off, button off"}}},
        {"74", "chorus", {{{"--no-effect"}, "chorus: No Effect, button on"}}},
    };
    QTemporaryDir dir;
    // One track: a note and the end of the track, written out by hand.
    const QByteArray song = hexText("4D546864000000060001000101E0") + hexText("4D54726B0000000D") +
                            hexText("00903C64") + hexText("8360803C00") + hexText("00FF2F00");
    const QString start = dir.filePath("start.mid");
    ASSERT_TRUE(testutil::writeFileBytes(start, song));
    for (const Case& k : cases) {
        QString in = start;
        for (size_t i = 0; i < k.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << k.model << " " << k.block << " step " << i);
            const QString out = dir.filePath(QStringLiteral("%1-%2-%3.mid").arg(k.model, k.block).arg(i));
            const testutil::ToolRun r = testutil::runSmftool(
                QStringList{"effects", "set", in, out, "--model", k.model, "--block", k.block} + k.steps[i].args);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(r.out.trimmed(), QString::fromLatin1(k.steps[i].line));
            in = out;
        }
    }
}
