// Copy track on a song whose parts' EQ lives in the song's own System
// Exclusive messages (Korg Pa, Integra-7), one message per part (per EQ
// element on the Integra-7) in the track that holds the song's set-up: the
// copy leaves them where they are, so that after the save and the reopen
// every part still has exactly one, and the destination's part reads the
// source's EQ from its own message. The saved files are scanned here, the
// messages compared with bytes written out by hand.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const QByteArray kKorgHead = QByteArray::fromHex("427F600001001000");
const QByteArray kIntegraHead = QByteArray::fromHex("4110000064121800");

// How often each (part, element) of the model's part EQ messages is in the
// file: the Korg message of part p is (p, 0); the Integra-7 message of part
// p and element a4 is (p, a4).
std::map<std::pair<int, int>, int> partEqCounts(const testutil::ScannedFile& f, bool korg)
{
    using testutil::ScannedEvent;
    std::map<std::pair<int, int>, int> n;
    for (const auto& trk : f.tracks)
        for (const ScannedEvent& e : trk) {
            if (e.status != 0xF0) continue;
            if (korg && e.data.size() == 24 && e.data.startsWith(kKorgHead)) ++n[{uint8_t(e.data[8]), 0}];
            if (!korg && e.data.size() == 13 && e.data.startsWith(kIntegraHead) && uint8_t(e.data[8]) >= 0x50 &&
                uint8_t(e.data[8]) <= 0x5F)
                ++n[{uint8_t(e.data[8]) - 0x50, uint8_t(e.data[9])}];
        }
    return n;
}

// The line `effects show` prints for part `part` (1-based), without its "part N:".
QString shownPart(const QString& show, int part)
{
    const QString head = QStringLiteral("part %1:").arg(part);
    for (const QString& line : show.split(QLatin1Char('\n')))
        if (line.startsWith(head)) return line.mid(head.size());
    return QStringLiteral("(part %1 not shown)").arg(part);
}

}  // namespace

TEST(CopyTrackPartEq, EveryPartKeepsOneMessageAndTheTargetTakesTheSourcesEq)
{
    using namespace testutil;
    const QString song = QStringLiteral("%1/chuggachugga.mid").arg(QLatin1String(kCorpus));
    ASSERT_TRUE(QFile::exists(song));
    // Channel 1's track holds the song's set-up; channel 11's holds none.
    // The source part's gains: high +10 dB, mid -3 dB, low +6 dB (the
    // Integra-7 also its mid frequency, 1600 Hz).
    const struct {
        int code;
        int source;
        bool korg;
        bool sourceTrackHoldsThem;
        std::vector<const char*> target;  // the destination part 16's messages as saved, after F0
    } cases[] = {
        {64, 1, true, true, {"427F6000010010000F0000010008020C037A041405005AF7"}},
        {64, 11, true, false, {"427F6000010010000F0000010008020C037A041405005AF7"}},
        {82, 1, true, true, {"427F6000010010000F0000010008020C037A041405005AF7"}},
        {71, 1, false, true,
         {"41100000641218005F000108F7", "41100000641218005F021572F7", "41100000641218005F03097DF7",
          "41100000641218005F040C79F7", "41100000641218005F071969F7"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << k.code << ", strip " << k.source << " to 16");
        QTemporaryDir dir;
        const QString edited = dir.filePath("edited.mid"), copied = dir.filePath("copied.mid");
        QStringList set = {"effects", "set", song, edited, "--model", QString::number(k.code), "--block", "part-eq",
                           "--part", QString::number(k.source)};
        set << (k.korg ? QStringList{"--treble-gain", "20", "--mid-gain", "-6", "--bass-gain", "12"}
                       : QStringList{"--treble-gain", "25", "--mid-gain", "12", "--bass-gain", "21", "--mid-freq", "9"});
        ToolRun r = runSmftool(set);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const ScannedFile before = scanSmf(readFileBytes(edited));
        const auto counts = partEqCounts(before, k.korg);
        ASSERT_FALSE(counts.empty());
        // Whether the source's own track is the one that holds them.
        int inSourceTrack = 0;
        for (const auto& trk : before.tracks) {
            bool source = false;
            int held = 0;
            for (const ScannedEvent& e : trk) {
                source = source || (e.status >= 0x80 && e.status < 0xF0 && (e.status & 0x0F) == k.source - 1);
                held += e.status == 0xF0 && (e.data.startsWith(kKorgHead) || e.data.startsWith(kIntegraHead));
            }
            if (source) inSourceTrack += held;
        }
        ASSERT_EQ(inSourceTrack > 0, k.sourceTrackHoldsThem);

        r = runSmftool({"edit", edited, copied, "copy-track", QString::number(k.source), "16", "--model",
                        QString::number(k.code)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const ScannedFile after = scanSmf(readFileBytes(copied));
        ASSERT_EQ(after.tracks.size(), before.tracks.size() + 1);
        // The new track holds no part EQ message; every part has as many as before.
        for (const QByteArray& head : {kKorgHead, kIntegraHead})
            for (const ScannedEvent& e : after.tracks.back())
                EXPECT_FALSE(e.status == 0xF0 && e.data.startsWith(head));
        const auto copiedCounts = partEqCounts(after, k.korg);
        for (int p = 0; p < 16; ++p)
            for (int a4 = 0; a4 < (k.korg ? 1 : 8); ++a4) {
                const auto at = copiedCounts.find({p, a4});
                EXPECT_LE(at == copiedCounts.end() ? 0 : at->second, 1) << "part " << p + 1 << " element " << a4;
            }
        if (k.korg)
            for (int p = 0; p < 16; ++p) EXPECT_EQ(copiedCounts.count({p, 0}), 1u) << "part " << p + 1;
        for (const char* m : k.target) EXPECT_EQ(findSysex(after, QByteArray::fromHex(m)).size(), 1u) << m;
        // The other parts' messages are the song's as they were.
        for (const auto& [key, n] : counts)
            if (key.first != 15) EXPECT_EQ(copiedCounts.at(key), n) << "part " << key.first + 1 << " element " << key.second;

        // Reopened: the destination's part reads the source's EQ.
        r = runSmftool({"effects", "show", copied, "--model", QString::number(k.code)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QString src = shownPart(r.out, k.source);
        EXPECT_EQ(shownPart(r.out, 16), src);
        EXPECT_TRUE(src.contains(k.korg ? QStringLiteral("Equalizer Hi Gain +10") : QStringLiteral("Hi Gain +10dB")))
            << src.toStdString();
    }
}
