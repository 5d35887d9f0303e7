// The Motif master EQ and part EQ through smftool on a real song: edited
// with `effects set`, converted to format 0 and 1 with the Motif effect
// track, and an independent scan of each saved file finds every edited
// message once, with the bytes written out here by hand.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testutil;

namespace {

// Returns the path of the first .mid file by name, so repeated runs over the same folder edit the
// same song. A missing folder lists no names, just as an empty one does, and gives a null string
// that the test takes as its cue to skip.
QString motifEqCorpusSong()
{
    const QDir dir{QStringLiteral("/usr/share/games/openttd/baseset/openmsx/")};
    const QStringList names = dir.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : dir.filePath(names.front());
}

}  // namespace

// Six edits in two formats give twelve rounds. Each round writes one edited song and one file
// converted from it, and both must hold the same messages. The refusals afterwards use the same
// corpus song.
TEST(MotifEqSongs, SetConvertAndScanOnTheThreeRacks)
{
    const QString song = motifEqCorpusSong();
    if (song.isEmpty()) GTEST_SKIP() << "no corpus (scripts/setup installs it)";
    QTemporaryDir dir;
    // The bytes are literals because the addresses don't follow the parameter numbers evenly:
    // master parameter 4 sits at 03, but 9 at 09 and 15 at 11 hex. Parts count from 0, so part 16
    // is 0F. A two-byte value is split into 7-bit halves: 212 = 1 * 128 + 84 gives 01 54, and 128
    // gives 01 00.
    const struct {
        const char* code;
        std::vector<const char*> edit;
        std::vector<const char*> bytes;   // after F0
    } cases[] = {
        {"26", {"--block", "master-eq", "--param", "1", "70"}, {"43107F0036100046F7"}},
        {"69", {"--block", "master-eq", "--param", "15", "58", "--param", "4", "1"}, {"43107F123610113AF7", "43107F1236100301F7"}},
        {"51", {"--block", "master-eq", "--param", "9", "40"}, {"43107F0336100928F7"}},
        {"26", {"--block", "part-eq", "--part", "1", "--bass-gain", "70", "--output", "9"}, {"43107F0037003046F7", "43107F0037001E09F7"}},
        {"51", {"--block", "part-eq", "--part", "2", "--treble-freq", "212"}, {"43107F033701390154F7"}},
        {"69", {"--block", "part-eq", "--part", "16", "--mid-q", "3", "--mid-freq", "128"}, {"43107F12370F3803F7", "43107F12370F350100F7"}},
    };
    int n = 0;
    for (const auto& k : cases) {
        // Element 1 names the block in the trace, so every edit list must start with "--block" and
        // its name.
        SCOPED_TRACE(::testing::Message() << k.code << " " << k.edit[1]);
        for (const char* format : {"0", "1"}) {
            SCOPED_TRACE(format);
            // The counter rises once per round and the converted file reuses it, so set1 to set12
            // pair with conv1 to conv12 and no round reads another's output.
            const QString set = dir.filePath(QStringLiteral("set%1.mid").arg(++n));
            QStringList args{"effects", "set", song, set, "--model", k.code};
            for (const char* a : k.edit) args << QLatin1String(a);
            args << "--format" << format;
            ToolRun r = runSmftool(args);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const QString conv = dir.filePath(QStringLiteral("conv%1.mid").arg(n));
            r = runSmftool({"convert", set, conv, "--format", format, "--model", k.code, "--motif-effects"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            for (const QString& file : {set, conv}) {
                const ScannedFile f = scanSmf(readFileBytes(file));
                EXPECT_EQ(f.format, QString::fromLatin1(format).toInt());
                // Exactly one hit is wanted: 0 means the edit was lost, 2 that the song and its
                // effect track both carry it.
                for (const char* b : k.bytes) EXPECT_EQ(findSysex(f, QByteArray::fromHex(b)).size(), 1u) << b << " in " << file.toStdString();
            }
        }
    }
    // What the racks' editors cannot take is refused, and nothing is written.
    const QString none = dir.filePath(QStringLiteral("none.mid"));
    const struct {
        std::vector<const char*> args;
        int code;
    } refused[] = {
        {{"--model", "26", "--block", "master-eq", "--preset", "1"}, 1},
        {{"--model", "74", "--block", "part-eq", "--part", "1", "--mid-q", "3"}, 1},
        {{"--model", "69", "--block", "part-eq", "--part", "1", "--output", "9"}, 1},
        {{"--model", "51", "--block", "part-eq", "--part", "1", "--bass-freq", "200"}, 1},
    };
    for (const auto& k : refused) {
        QStringList args{"effects", "set", song, none};
        for (const char* a : k.args) args << QLatin1String(a);
        const ToolRun r = runSmftool(args);
        EXPECT_NE(r.code, 0) << args.join(u' ').toStdString();
        // All refusals share this one path, so it is checked after each run; a file left by one
        // would fail the later ones too.
        EXPECT_FALSE(QFile::exists(none));
    }
}

// What the sync shows of every corpus song on the three racks: the four
// buttons, and on the XF and XS the sixteen parts' marks.
TEST(MotifEqSongs, ShowTheSyncOfEveryCorpusSong)
{
    const QDir dir{QStringLiteral("/usr/share/games/openttd/baseset/openmsx/")};
    const QStringList names = dir.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) GTEST_SKIP() << "no corpus (scripts/setup installs it)";
    for (const QString& name : names) {
        for (const char* code : {"26", "69", "51"}) {
            SCOPED_TRACE(name.toStdString() + " " + code);
            const ToolRun r = runSmftool({"effects", "show", dir.filePath(name), "--model", code, "--motif-effects"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            for (const char* b : {"button chorus: off", "button reverb: off", "button master-eq: off", "button master-effect: off"})
                EXPECT_TRUE(r.out.contains(QLatin1String(b))) << b << "\n" << r.out.toStdString();
            // With (?m) the ^ matches at every line start; without it at most one part line could
            // be counted.
            const int parts = int(r.out.count(QRegularExpression(QStringLiteral("(?m)^part \\d+: A "))));
            EXPECT_EQ(parts, QLatin1String(code) == QLatin1String("26") ? 0 : 16);
        }
    }
}
