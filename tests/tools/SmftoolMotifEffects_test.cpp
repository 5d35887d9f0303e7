// The Motif ES, XS and XF effect tracks through smftool: every corpus song
// gets the default track with --motif-effects; a corpus song with hand-written
// Motif messages goes through convert and back, and an independent scan of
// the saved bytes finds each message where the save must put it, exactly once.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Named: the test binaries are built in unity batches.
namespace smftool_motif_effects_test {

namespace {

using testutil::hexText;

// What a Motif XF does with the saved file's messages in tick order (a
// format-1 file's tracks merged stable by tick): each insertion A type goes
// to the part the latest part select chose. The part each type in `types`
// ends on, -1 when it never arrives or arrives before any part select.
std::map<QByteArray, int> partsTheTypesLandOn(const QByteArray& file, const std::vector<QByteArray>& types)
{
    struct At {
        int64_t tick;
        size_t track, index;
        QByteArray data;
    };
    std::vector<At> all;
    const testutil::ScannedFile f = testutil::scanSmf(file);
    for (size_t t = 0; t < f.tracks.size(); ++t)
        for (size_t i = 0; i < f.tracks[t].size(); ++i)
            if (f.tracks[t][i].status == 0xF0) all.push_back({f.tracks[t][i].tick, t, i, f.tracks[t][i].data});
    std::stable_sort(all.begin(), all.end(), [](const At& a, const At& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.track != b.track ? a.track < b.track : a.index < b.index;
    });
    const QByteArray select = hexText("43107F120D0000");
    std::map<QByteArray, int> landed;
    for (const QByteArray& t : types) landed[t] = -1;
    int part = -1;
    for (const At& a : all) {
        if (a.data.size() == select.size() + 2 && a.data.startsWith(select)) part = uint8_t(a.data[select.size()]);
        const auto l = landed.find(a.data);
        if (l != landed.end()) l->second = part;
    }
    return landed;
}

}  // namespace

TEST(SmftoolMotifEffects, EveryCorpusSongGetsTheDefaultTrack)
{
    const QStringList songs = QDir(QString::fromLatin1(testutil::kCorpus)).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(songs.isEmpty());
    const struct {
        const char* code;
        const char* head;
    } models[] = {{"26", "track \"Motif ES DSP Sysexs\": 206 events, 202 templates, 0 on\n"},
                  {"69", "track \"MotifXF DSP Sysexs\": 817 events, 813 templates, 0 on\n"},
                  {"51", "track \"MotifXS DSP Sysexs\": 817 events, 813 templates, 0 on\n"}};
    for (const auto& m : models)
        for (const QString& s : songs) {
            SCOPED_TRACE((s + " " + m.code).toStdString());
            const testutil::ToolRun r = testutil::runSmftool({"effects", "show", QString::fromLatin1(testutil::kCorpus) + "/" + s, "--model",
                                   m.code, "--motif-effects"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.startsWith(QLatin1String(m.head))) << r.out.left(200).toStdString();
            // The track's report, then what the editors show after the open.
            const QString track = r.out.left(r.out.indexOf(QLatin1String("button chorus: ")));
            EXPECT_TRUE(track.endsWith("source track -1\n"));
            EXPECT_FALSE(track.contains("\n  "));
        }
    // Without Motif effect editing the Motif models build no track.
    const testutil::ToolRun off = testutil::runSmftool({"effects", "show", QString::fromLatin1(testutil::kCorpus) + "/" + songs[0], "--model", "69"});
    ASSERT_EQ(off.code, 0) << off.err.toStdString();
    EXPECT_TRUE(off.out.startsWith("no effect track\n"));
}

TEST(SmftoolMotifEffects, HandWrittenMessagesSurviveConvertAndReload)
{
    QTemporaryDir dir;
    const QByteArray src = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(src.isEmpty());
    ASSERT_EQ((uint8_t(src[12]) << 8) | uint8_t(src[13]), 480);
    const QByteArray gmOn = hexText("7E7F0901F7");
    const uint32_t lateTick = 40 * 4 * 480;
    struct Model {
        const char* code;
        QByteArray mm;
        bool rack;
    };
    for (const Model& m : {Model{"26", "00", false}, Model{"69", "12", true}, Model{"51", "03", true}}) {
        SCOPED_TRACE(m.code);
        const QByteArray H = QByteArray("43107F") + m.mm;
        const QByteArray chorusType = hexText(H + "3602000501F7");
        const QByteArray masterEq13 = hexText(H + "36101305F7");
        // The open sets the shape of band 5 (0..1) as an edit: 5 is saved as 1.
        const QByteArray masterEq13Saved = hexText(H + "36101301F7");
        const QByteArray output = hexText(H + (m.rack ? "37051F02F7" : "37051E02F7"));
        const QByteArray select = hexText(H + "0D000005F7");
        const QByteArray aType = hexText(H + "4003000203F7");
        const QByteArray aParam = hexText(H + "4003031020F7");
        const QByteArray switches = hexText(H + (m.rack ? "36004D0000017FF7" : "3600600000017FF7"));
        std::map<int, std::vector<QByteArray>> atStart{{3, {chorusType, masterEq13}}};
        if (m.rack) {
            atStart[1] = {select};
            atStart[2] = {aType, aParam};
        }
        const QString inPath = dir.filePath(QStringLiteral("in%1.mid").arg(m.code));
        ASSERT_TRUE(testutil::writeFileBytes(inPath, testutil::withSysexMessages(src, atStart, {{lateTick, output}})));
        // The track's active events in order, as the save spaces them.
        const std::vector<QByteArray> ordered = {switches, chorusType, masterEq13Saved, output};
        for (int format : {0, 1}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("out%1_%2.mid").arg(m.code).arg(format));
            const QString again = dir.filePath(QStringLiteral("again%1_%2.mid").arg(m.code).arg(format));
            const QStringList common = {"--format", QString::number(format), "--model", m.code, "--motif-effects"};
            const testutil::ToolRun r = testutil::runSmftool(QStringList{"convert", inPath, out} + common);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const QByteArray saved = testutil::readFileBytes(out);
            const testutil::ScannedFile f = testutil::scanSmf(saved);
            const std::vector<testutil::SysexHit> gm = testutil::findSysex(f, gmOn);
            ASSERT_EQ(gm.size(), 1u);
            // The reset comes to the song's first note, at tick 0, ahead of
            // it: in the first track up to the effect track's with a channel
            // message there.
            EXPECT_EQ(gm[0].tick, 0);
            const std::vector<testutil::SysexHit> first = testutil::findSysex(f, ordered[0]);
            ASSERT_EQ(first.size(), 1u);
            const int target = first[0].track;
            int resetTrack = target;
            for (int t = 0; t < target && resetTrack == target; ++t)
                for (const testutil::ScannedEvent& e : f.tracks[size_t(t)])
                    if (e.tick == 0 && e.status >= 0x80 && e.status < 0xF0) resetTrack = t;
            EXPECT_EQ(gm[0].track, resetTrack);
            if (format == 0) EXPECT_EQ(gm[0].track, 0);
            // Ahead of that track's channel messages at tick 0.
            for (const testutil::ScannedEvent& e : f.tracks[size_t(resetTrack)]) {
                if (e.status == 0xF0 && e.data == gmOn) break;
                EXPECT_FALSE(e.status >= 0x80 && e.status < 0xF0) << e.tick;
            }
            // Templates left off are never written: no insertion type "none chosen" among them.
            for (const char* none : {"400300FFFFF7", "400400FFFFF7"})
                EXPECT_TRUE(testutil::findSysex(f, hexText(H + none)).empty()) << none;
            for (size_t i = 0; i < ordered.size(); ++i) {
                SCOPED_TRACE(i);
                const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, ordered[i]);
                ASSERT_EQ(hits.size(), 1u);
                EXPECT_EQ(hits[0].tick, int64_t(100 + 4 * i));
                EXPECT_EQ(hits[0].track, target);
            }
            if (m.rack) {
                // Part 5's insertion messages behind its part select, after the
                // part's first program change and the insertion delay (500).
                const std::vector<testutil::SysexHit> s = testutil::findSysex(f, select), a = testutil::findSysex(f, aType), p = testutil::findSysex(f, aParam);
                ASSERT_EQ(s.size(), 1u);
                ASSERT_EQ(a.size(), 1u);
                ASSERT_EQ(p.size(), 1u);
                int64_t program = -1;
                for (const auto& t : f.tracks)
                    for (const testutil::ScannedEvent& e : t)
                        if (e.status == 0xC5 && (program < 0 || e.tick < program)) program = e.tick;
                ASSERT_GE(program, 0);
                EXPECT_EQ(s[0].tick, program + 500);
                EXPECT_EQ(a[0].tick, program + 504);
                EXPECT_EQ(p[0].tick, program + 508);
            }
            // Reloaded: every message back in its template, nothing left in the song.
            const testutil::ToolRun shown = testutil::runSmftool({"effects", "show", out, "--model", m.code, "--motif-effects"});
            ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
            EXPECT_TRUE(shown.out.contains(m.rack ? " 813 templates, 6 on\n" : " 202 templates, 3 on\n"))
                << shown.out.left(200).toStdString();
            EXPECT_TRUE(shown.out.contains(QStringLiteral("  OutputAssign 37 05 %1 data 02 on\n").arg(m.rack ? "1F" : "1E")));
            if (m.rack) {
                EXPECT_TRUE(shown.out.contains("block motif-insertion-a 5 type 2/3\n"));
                EXPECT_TRUE(shown.out.contains("  PartSetControl 0D 00 00 data 05 on\n"));
            }
            const testutil::ToolRun r2 = testutil::runSmftool(QStringList{"convert", out, again} + common);
            ASSERT_EQ(r2.code, 0) << r2.err.toStdString();
            EXPECT_EQ(testutil::resavedChanged(saved, again, common), "");
        }
    }
}

// A part whose channel has no program change still gets its part select in
// front of its insertion messages: without it the keyboard applies them to
// the part selected before, and so does the next open.
TEST(SmftoolMotifEffects, APartWithoutProgramChangeKeepsItsPartSelect)
{
    using namespace testutil;
    QTemporaryDir dir;
    const QByteArray type0 = hexText("43107F124003000203F7");  // insertion A type 2/3
    const QByteArray type5 = hexText("43107F124003000405F7");  // insertion A type 4/5
    // Track 1: the set-up messages and part 0's music with its program
    // change; track 2: part 5's music on channel 6, no program change.
    const QByteArray setup = sysex(0, hexText("7E7F0901F7")) + sysex(10, hexText("43107F120D000000F7")) + sysex(2, type0) +
                             sysex(2, hexText("43107F120D000005F7")) + sysex(2, type5);
    const QByteArray song = header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(7680)) +
                            chunk(setup + ev(466, {0xC0, 10}) + ev(1440, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot(5280)) +
                            chunk(ev(1920, {0x95, 64, 100}) + ev(480, {0x85, 64, 0}) + eot(5280));
    const QString in = dir.filePath(QStringLiteral("in.mid"));
    ASSERT_TRUE(writeFileBytes(in, song));
    // As loaded, each type lands on its own part.
    EXPECT_EQ(partsTheTypesLandOn(song, {type0, type5}), (std::map<QByteArray, int>{{type0, 0}, {type5, 5}}));

    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(format));
        const QStringList common = {"--format", QString::number(format), "--model", "69", "--motif-effects"};
        const ToolRun r = runSmftool(QStringList{"convert", in, out} + common);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QByteArray saved = readFileBytes(out);
        EXPECT_EQ(findSysex(scanSmf(saved), type0).size(), 1u);
        EXPECT_EQ(findSysex(scanSmf(saved), type5).size(), 1u);
        EXPECT_EQ(partsTheTypesLandOn(saved, {type0, type5}), (std::map<QByteArray, int>{{type0, 0}, {type5, 5}}));

        // Opened again, both parts keep their types.
        const ToolRun shown = runSmftool({"effects", "show", out, "--model", "69", "--motif-effects"});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains("block motif-insertion-a 0 type 2/3\n")) << shown.out.toStdString();
        EXPECT_TRUE(shown.out.contains("block motif-insertion-a 5 type 4/5\n")) << shown.out.toStdString();
        // And a second save writes the same file.
        const QString again = dir.filePath(QStringLiteral("again%1.mid").arg(format));
        const ToolRun r2 = runSmftool(QStringList{"convert", out, again} + common);
        ASSERT_EQ(r2.code, 0) << r2.err.toStdString();
        EXPECT_EQ(readFileBytes(again), saved);
    }
}

}  // namespace smftool_motif_effects_test

namespace smftool_motif_effects_test {

// The Motif effect track needs a Motif model to be built for. Without one the
// load would treat the song as the default model's and drop every Motif
// message, so convert refuses and leaves the output alone; with one, the
// messages come through.
TEST(SmftoolMotifEffects, ConvertWithMotifEffectsNeedsAMotifModel)
{
    using namespace testutil;
    QTemporaryDir dir;
    const QByteArray insertion = hexText("43107F124003000203F7");  // Motif XF part 0 insertion A type 2/3
    const QByteArray masterEq = hexText("43107F1236100128F7");      // Motif XF master EQ row 2: 40
    const QByteArray song =
        header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(1920)) +
        chunk(sysex(0, hexText("7E7F0901F7")) + sysex(10, hexText("43107F120D000000F7")) + sysex(2, insertion) +
              sysex(2, masterEq) + ev(466, {0xC0, 10}) + ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot(960));
    const QString in = dir.filePath(QStringLiteral("in.mid"));
    ASSERT_TRUE(writeFileBytes(in, song));
    const QByteArray before = "left alone";
    const struct {
        QStringList model;
        bool converts;
    } cases[] = {
        {{}, false},
        {{"--model", "0"}, false},
        {{"--model", "1"}, false},
        {{"--model", "69"}, true},
    };
    for (int format : {0, 1})
        for (const auto& c : cases) {
            SCOPED_TRACE((c.model.join(' ') + " format " + QString::number(format)).toStdString());
            const QString out = dir.filePath(QStringLiteral("out.mid"));
            ASSERT_TRUE(writeFileBytes(out, before));
            const ToolRun r = runSmftool(QStringList{"convert", in, out, "--format", QString::number(format), "--motif-effects"} +
                                         c.model);
            if (!c.converts) {
                EXPECT_NE(r.code, 0);
                EXPECT_TRUE(r.err.contains("--motif-effects")) << r.err.toStdString();
                EXPECT_TRUE(r.err.contains("26") && r.err.contains("69") && r.err.contains("51")) << r.err.toStdString();
                EXPECT_EQ(readFileBytes(out), before);
                continue;
            }
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const ScannedFile f = scanSmf(readFileBytes(out));
            EXPECT_EQ(findSysex(f, insertion).size(), 1u);
            EXPECT_EQ(findSysex(f, masterEq).size(), 1u);
        }
}

}  // namespace smftool_motif_effects_test
