// The master EQ editor through smftool on real songs: corpus songs given
// hand-built master EQ messages for each of the six models, shown, edited
// with `effects set`, converted to format 0 and 1 and opened again; an
// independent scan of each saved file finds every edited message once.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testutil;

namespace {

const char* const kMeqCorpusDir = "/usr/share/games/openttd/baseset/openmsx/";

QByteArray meqMsg(int addr, int v) { return QByteArray::fromHex(QStringLiteral("43104C0240%1%2F7").arg(addr, 2, 16, QChar(u'0')).arg(v, 2, 16, QChar(u'0')).toLatin1()); }

QString firstCorpusSong()
{
    const QDir dir{QString::fromLatin1(kMeqCorpusDir)};
    const QStringList names = dir.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : dir.filePath(names.front());
}

}  // namespace

TEST(MasterEqSongs, ShowSetConvertAndReloadOnSixModels)
{
    const QString song = firstCorpusSong();
    if (song.isEmpty()) GTEST_SKIP() << "no corpus (scripts/setup installs it)";
    QTemporaryDir dir;
    const struct {
        const char* code;
        int slider;      // the edited slider and its address
        int address;
        const char* preset;   // type 1's name
        const char* edited;   // how the window shows the edit
    } models[] = {{"54", 5, 0x05, "Jazz", "Gain - EQ 2 = -4dB"},          {"62", 12, 0x0E, "Jazz", "Frequency - EQ 4 = 900"},
                  {"74", 15, 0x12, "Jazz", "Frequency - EQ 5 = 900Hz"},     {"80", 18, 0x20, "Loudness", "Gain - EQ 2 = -4dB"},
                  {"97", 22, 0x25, "Mellow", "Frequency - EQ 4 = 900Hz"}, {"87", 25, 0x29, "Mellow", "Frequency - EQ 5 = 900Hz"}};
    const QString band1 = QStringLiteral("  Gain - EQ 1 = +6dB");
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        // Jazz as the type and band 1 at 70: the song's own master EQ.
        const QString in = dir.filePath(QStringLiteral("in%1.mid").arg(QLatin1String(m.code)));
        ASSERT_TRUE(writeFileBytes(in, withSysexMessages(readFileBytes(song), {{0, {meqMsg(0, 1), meqMsg(1, 70)}}}, {})));
        ToolRun r = runSmftool({"effects", "show", in, "--model", m.code, "--master-eq"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("master EQ window: ")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("master EQ window: ") + QLatin1String(m.preset))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(band1)) << r.out.toStdString();
        // A gain at 60, a frequency at 33 (900 Hz).
        const int value = QLatin1String(m.edited).startsWith(QLatin1String("Gain")) ? 60 : 33;
        for (const char* format : {"0", "1"}) {
            SCOPED_TRACE(format);
            const QString set = dir.filePath(QStringLiteral("set%1_%2.mid").arg(QLatin1String(m.code), QLatin1String(format)));
            r = runSmftool({"effects", "set", in, set, "--model", m.code, "--block", "master-eq", "--param",
                            QString::number(m.slider), QString::number(value), "--format", format});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const QString conv = dir.filePath(QStringLiteral("conv%1_%2.mid").arg(QLatin1String(m.code), QLatin1String(format)));
            r = runSmftool({"convert", set, conv, "--format", format, "--model", m.code, "--master-eq"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            for (const QString& file : {set, conv}) {
                const ScannedFile f = scanSmf(readFileBytes(file));
                EXPECT_EQ(f.format, QString::fromLatin1(format).toInt());
                const std::vector<SysexHit> edited = findSysex(f, meqMsg(m.address, value));
                ASSERT_EQ(edited.size(), 1u) << file.toStdString();
                ASSERT_EQ(findSysex(f, meqMsg(1, 70)).size(), 1u);
                ASSERT_EQ(findSysex(f, meqMsg(0, 1)).size(), 1u);
                // The type before the bands, in the same track.
                EXPECT_EQ(findSysex(f, meqMsg(0, 1))[0].track, edited[0].track);
                EXPECT_LE(findSysex(f, meqMsg(0, 1))[0].tick, edited[0].tick);
            }
            // Opened again, the window shows the edit.
            r = runSmftool({"effects", "show", conv, "--model", m.code, "--master-eq"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("master EQ window: ") + QLatin1String(m.preset))) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(band1));
            EXPECT_TRUE(r.out.contains(QStringLiteral("  ") + QLatin1String(m.edited))) << r.out.toStdString();
        }
    }
}
