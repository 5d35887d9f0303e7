// `smftool redirect` runs the mixer's redirection on a file: exchanging two
// strips' channels twice gives back the song as saved without an exchange.
#include "app/Settings.h"
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QByteArray runRedirectTool(const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool", args);
    if (!p.waitForFinished(120000)) return {};
    *exitCode = p.exitCode();
    return p.readAllStandardError();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SmftoolRedirect, ExchangingTwiceGivesBackTheSavedSong)
{
    ASSERT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool")) << "build smftool first";
    const QString in = QString::fromLatin1(testutil::kCorpus) + "/5432gone_redfarn.mid";
    ASSERT_TRUE(QFile::exists(in)) << "the openttd-openmsx package is missing";
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.mid"), once = dir.filePath("once.mid"), twice = dir.filePath("twice.mid");
    int rc = -1;
    QByteArray e = runRedirectTool({"convert", in, plain, "--format", "1"}, &rc);
    ASSERT_EQ(rc, 0) << e.toStdString();
    e = runRedirectTool({"redirect", in, once, "1", "2", "--format", "1"}, &rc);
    ASSERT_EQ(rc, 0) << e.toStdString();
    e = runRedirectTool({"redirect", once, twice, "1", "2", "--format", "1"}, &rc);
    ASSERT_EQ(rc, 0) << e.toStdString();
    EXPECT_NE(fileBytes(once), fileBytes(plain));
    EXPECT_EQ(fileBytes(twice), fileBytes(plain));

    // A channel outside 1..16 is refused and nothing is written.
    runRedirectTool({"redirect", in, dir.filePath("bad.mid"), "1", "17"}, &rc);
    EXPECT_EQ(rc, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.mid")));
}

// The effect blocks of the main output's model follow a strip moved onto an
// empty channel, as in the mixer: where the blocks stay, the strip's block
// takes the new part (Tyros 1, Tyros 5, PSR-S970); where they move (PSR-SX900,
// Genos), the block goes into the new channel's block under its address, a
// two-byte parameter with its own low address. The part EQ goes with the
// strip.
TEST(SmftoolRedirect, EffectBlocksFollowTheMovedStripOnEveryModel)
{
    using namespace testutil;
    QTemporaryDir dir;
    const char* const song[] = {"43104C0300000500F7",   // first insertion block: type 5/0, two-byte parameters
                                "43104C0300300120F7",   // its parameter 1 = 1 x 128 + 32
                                "43104C03000C00F7",     // serving the strip on channel 1
                                "43104C08007250F7"};    // part 1's EQ bass gain
    QByteArray t1;
    for (const char* m : song) t1 += sysex(0, hexText(m));
    t1 += ev(0, {0xC0, 5}) + ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot();
    const QByteArray t2 = ev(0, {0xC2, 6}) + ev(0, {0x92, 64, 100}) + ev(480, {0x82, 64, 0}) + eot();
    const QString in = dir.filePath("in.mid");
    ASSERT_TRUE(writeFileBytes(in, header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) +
                                       chunk(t1) + chunk(t2)));
    const std::vector<const char*> staysWithNewPart = {"43104C0300000500F7", "43104C0300300120F7", "43104C03000C04F7",
                                                       "43104C08047250F7"};
    const std::vector<const char*> movedToBlock5 = {"43104C0304000500F7", "43104C0304300120F7", "43104C03040C04F7",
                                                    "43104C08047250F7"};
    const struct {
        const char* model;
        std::vector<const char*> want;
    } cases[] = {
        {"9", staysWithNewPart},  {"74", staysWithNewPart}, {"80", staysWithNewPart},
        {"97", movedToBlock5},    {"87", movedToBlock5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(c.model));
        const ToolRun r = runSmftool({"redirect", in, out, "1", "5", "--format", "1", "--model", c.model});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const ScannedFile f = scanSmf(readFileBytes(out));
        int effectMessages = 0, notesOn5 = 0;
        for (const auto& trk : f.tracks)
            for (const ScannedEvent& e : trk) {
                effectMessages += e.status == 0xF0 && e.data.startsWith(hexText("43104C")) &&
                                  !e.data.startsWith(hexText("43104C00007E"));
                notesOn5 += e.status == 0x94 && e.data.size() > 1 && e.data[1] != 0;
            }
        for (const char* m : c.want) EXPECT_EQ(findSysex(f, hexText(m)).size(), 1u) << m;
        EXPECT_EQ(effectMessages, int(c.want.size()));
        EXPECT_EQ(notesOn5, 1);
    }
}

namespace {

// smftool with its settings in `configDir`.
testutil::ToolRun runWithSettings(const QStringList& args, const QString& configDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_CONFIG_DIR", configDir);
    p.setProcessEnvironment(env);
    p.start(testutil::smftoolPath(), args);
    return testutil::finishToolRun(p);
}

// The channels (0-based) each note number is played on in a saved song.
std::map<int, std::set<int>> noteChannels(const QString& path)
{
    std::map<int, std::set<int>> where;
    for (const auto& trk : testutil::scanSmf(testutil::readFileBytes(path)).tracks)
        for (const testutil::ScannedEvent& e : trk)
            if ((e.status & 0xF0) == 0x90 && e.data.size() > 1 && e.data[1] != 0)
                where[uint8_t(e.data[0])].insert(e.status & 0x0F);
    return where;
}

// A format-1 song: `sysexes` first, then per channel (0-based) a program
// change and one note of its own.
QByteArray songWith(const std::vector<QByteArray>& sysexes, const std::vector<std::pair<int, int>>& channelNotes)
{
    using namespace testutil;
    QByteArray t;
    for (const QByteArray& m : sysexes) t += sysex(0, m);
    for (const auto& [ch, note] : channelNotes)
        t += ev(0, {0xC0 | ch, 5}) + ev(0, {0x90 | ch, note, 100}) + ev(480, {0x80 | ch, note, 0});
    t += eot();
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(t);
}

}  // namespace

// Only what the mixer's channel popup offers is taken: it opens on a strip in
// use that is not a drum part and has no item for channel 10. A strip on
// channel 10 that plays no kit opens it like any other.
TEST(SmftoolRedirect, TakesOnlyWhatTheChannelPopupOffers)
{
    using namespace testutil;
    QTemporaryDir dir;
    const QString gm = dir.filePath("gm.mid"), melodic10 = dir.filePath("melodic10.mid");
    // Notes on channels 1 and 3, a kit on channel 10; channel 5 unused.
    ASSERT_TRUE(writeFileBytes(gm, songWith({}, {{0, 60}, {2, 64}, {9, 36}})));
    // On an XG arranger part 10 set to a normal voice (part mode 0): no drum part.
    ASSERT_TRUE(writeFileBytes(melodic10, songWith({hexText("43104C08090700F7")}, {{0, 60}, {9, 64}})));
    const struct {
        QString in;
        const char* model;
        const char* from;
        const char* to;
        int code;
        std::map<int, std::set<int>> notes;  // where each note plays afterwards
    } cases[] = {
        {gm, "0", "1", "10", 2, {}},         // no item for channel 10
        {gm, "0", "3", "10", 2, {}},
        {gm, "0", "10", "1", 2, {}},         // the kit's strip opens no popup
        {gm, "0", "5", "1", 2, {}},          // nor does a strip not in use
        {gm, "0", "1", "3", 0, {{60, {2}}, {64, {0}}, {36, {9}}}},
        {gm, "0", "1", "5", 0, {{60, {4}}, {64, {2}}, {36, {9}}}},
        {melodic10, "9", "10", "1", 0, {{60, {9}}, {64, {0}}}},
        {melodic10, "0", "10", "1", 2, {}},  // without the part mode it is the kit's channel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 --model %2: %3 -> %4").arg(QFileInfo(c.in).fileName(), c.model, c.from, c.to).toStdString());
        const QString out = dir.filePath("out.mid");
        QFile::remove(out);
        const ToolRun r = runSmftool({"redirect", c.in, out, c.from, c.to, "--model", c.model});
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.code == 2) {
            EXPECT_TRUE(r.err.contains("usage: smftool redirect")) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("1..9 or 11..16")) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
        } else {
            EXPECT_EQ(noteChannels(out), c.notes);
        }
    }
}

// With effect editing and Korg effect editing on in the settings, the Korg Pa
// part EQ of the two channels is exchanged: each message keeps its part and
// takes the settings of the part whose notes now play there. Off, both
// messages stay as they were.
TEST(SmftoolRedirect, KorgPartEqFollowsTheNotesWithKorgEditingOn)
{
    using namespace testutil;
    QTemporaryDir dir;
    // Part 1: low +5, mid +6, high +7. Part 3: low -1 (7F, sign 20), mid +16,
    // high -36 (5C, sign 02).
    const QByteArray part1 = hexText("42 7F 60 00 01 00 10 00 00 00 00 01 00 00 02 05 03 06 04 07 05 00 5A F7");
    const QByteArray part3 = hexText("42 7F 60 00 01 00 10 00 02 00 00 01 00 22 02 7F 03 10 04 5C 05 00 5A F7");
    const QByteArray part1Now = hexText("42 7F 60 00 01 00 10 00 00 00 00 01 00 22 02 7F 03 10 04 5C 05 00 5A F7");
    const QByteArray part3Now = hexText("42 7F 60 00 01 00 10 00 02 00 00 01 00 00 02 05 03 06 04 07 05 00 5A F7");
    ASSERT_EQ(part1.size(), 24);
    ASSERT_EQ(part3.size(), 24);
    const QString in = dir.filePath("korg.mid");
    ASSERT_TRUE(writeFileBytes(in, songWith({part1, part3}, {{0, 60}, {2, 64}})));
    const struct {
        const char* name;
        bool autoSysex, korg;
        QByteArray want1, want3;
    } cases[] = {
        {"both on", true, true, part1Now, part3Now},
        {"Korg editing off", true, false, part1, part3},
        {"effect editing off", false, true, part1, part3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir config;
        {
            vlx::Settings s(QDir(config.path()).filePath("Velmora XI.ini"));
            s.WriteBoolToUserRegistry("AutoSysex", c.autoSysex);
            s.WriteBoolToUserRegistry("KorgDSPsEnabled", c.korg);
        }
        const QString out = dir.filePath("out.mid");
        const ToolRun r = runWithSettings({"redirect", in, out, "1", "3", "--format", "1", "--model", "82"}, config.path());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const ScannedFile f = scanSmf(readFileBytes(out));
        EXPECT_EQ(findSysex(f, c.want1).size(), 1u);
        EXPECT_EQ(findSysex(f, c.want3).size(), 1u);
        EXPECT_EQ(noteChannels(out), (std::map<int, std::set<int>>{{60, {2}}, {64, {0}}}));
    }
}
