// `smftool redirect` runs the mixer's redirection on a file: exchanging two
// strips' channels twice gives back the song as saved without an exchange.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
