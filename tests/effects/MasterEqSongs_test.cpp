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

// A shelving band has no Q of its own: `effects set --param` refuses its Q
// slider, as the window shows it disabled, with a message and exit code 1,
// writing nothing; a shape set to peak first (in the same list, or by the
// song) frees it, and the Q is saved.
TEST(MasterEqSongs, TheQOfAShelvingBandIsRefused)
{
    const QString song = firstCorpusSong();
    if (song.isEmpty()) GTEST_SKIP() << "no corpus (scripts/setup installs it)";
    QTemporaryDir dir;
    // Q - EQ 1 at 20 and Shape - EQ 1 peaking, as each model's keyboard reads them.
    const struct {
        const char* code;
        QByteArray q20, peak;
    } models[] = {
        {"87", meqMsg(0x03, 20), meqMsg(0x04, 1)},
        {"74", meqMsg(0x03, 20), meqMsg(0x04, 1)},
        {"54", meqMsg(0x03, 20), meqMsg(0x04, 1)},
        {"69", QByteArray::fromHex("43107F1236100214F7"), QByteArray::fromHex("43107F1236100301F7")},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        const QString plain = dir.filePath(QStringLiteral("plain%1.mid").arg(QLatin1String(m.code)));
        const QString peaking = dir.filePath(QStringLiteral("peak%1.mid").arg(QLatin1String(m.code)));
        ASSERT_TRUE(writeFileBytes(plain, readFileBytes(song)));
        ASSERT_TRUE(writeFileBytes(peaking, withSysexMessages(readFileBytes(song), {{0, {m.peak}}}, {})));
        const QByteArray plainBytes = readFileBytes(plain);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(QLatin1String(m.code)));
        const QByteArray kept("not a song");
        const struct {
            const char* what;
            const QString* in;
            QStringList params;
            bool taken;
        } cases[] = {
            {"Q while shelving", &plain, {"3", "20"}, false},
            {"Q before the shape", &plain, {"3", "20", "4", "1"}, false},
            {"the top band's Q", &plain, {"16", "20"}, false},
            {"peak, then Q", &plain, {"4", "1", "3", "20"}, true},
            {"Q of the song's peaking band", &peaking, {"3", "20"}, true},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.what);
            ASSERT_TRUE(writeFileBytes(out, kept));
            QStringList args = {"effects", "set", *k.in, out, "--model", m.code, "--block", "master-eq"};
            for (qsizetype i = 0; i < k.params.size(); i += 2) args << "--param" << k.params[i] << k.params[i + 1];
            const ToolRun r = runSmftool(args);
            EXPECT_EQ(readFileBytes(plain), plainBytes);
            if (!k.taken) {
                EXPECT_EQ(r.code, 1);
                // The top band: the Genos's eighth, the others' fifth.
                const QString top = QLatin1String(m.code) == QLatin1String("87") ? QStringLiteral("EQ 8") : QStringLiteral("EQ 5");
                const QString which = k.params[0] == QLatin1String("16") ? top : QStringLiteral("EQ 1");
                EXPECT_EQ(r.err, QStringLiteral("smftool: Q - %1 is disabled while Shape - %1 is shelving (peak frees it)\n").arg(which))
                    << r.err.toStdString();
                EXPECT_EQ(readFileBytes(out), kept);
                continue;
            }
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const ScannedFile f = scanSmf(readFileBytes(out));
            EXPECT_EQ(findSysex(f, m.q20).size(), 1u);
            EXPECT_EQ(findSysex(f, m.peak).size(), 1u);
        }
    }
}
