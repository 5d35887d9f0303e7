// The variation's "Through" and "No Effect" through smftool on the Tyros 1
// to 5, the PSR-S970, the PSR-SX900 and the Genos: the menu's commands,
// which keep the levels the song holds, set the depths back and (No Effect)
// let the part go.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

QString svtSong() { return QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid"; }

size_t svtCount(const testutil::ScannedFile& f, const char* afterF0) { return testutil::findSysex(f, hexText(afterF0)).size(); }

}  // namespace

TEST(SmftoolVariationThrough, KeepsLevelsResetsDepths)
{
    for (const char* code : {"9", "31", "54", "62", "74", "80", "97", "87"}) {
        for (const char* command : {"--thru", "--no-effect"}) {
            SCOPED_TRACE(std::string(code) + " " + command);
            QTemporaryDir dir;
            const QString one = dir.filePath("one.mid"), two = dir.filePath("two.mid");
            testutil::ToolRun r = testutil::runSmftool({"effects", "set", svtSong(), one, "--model", code, "--block", "variation",
                                                        "--type", "1/0", "--part", "3", "--pan", "0", "--mw", "0", "--return",
                                                        "100", "--send-reverb", "10"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::ScannedFile before = testutil::scanSmf(testutil::readFileBytes(one));
            ASSERT_EQ(svtCount(before, "43104C02015C00F7"), 1u);
            ASSERT_EQ(svtCount(before, "43104C02015B02F7"), 1u);
            r = testutil::runSmftool({"effects", "set", one, two, "--model", code, "--block", "variation", command});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const bool through = QLatin1String(command) == QLatin1String("--thru");
            EXPECT_TRUE(r.out.startsWith(QStringLiteral("variation: ") + (through ? "Through" : "No Effect"))) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(QLatin1String("button on"))) << r.out.toStdString();
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(two));
            EXPECT_EQ(svtCount(f, through ? "43104C0201404000F7" : "43104C0201400000F7"), 1u);
            EXPECT_EQ(svtCount(f, "43104C0201400100F7"), 0u);
            // Pan L64, return 100, send 10 kept; the MW depth off at +0.
            EXPECT_EQ(svtCount(f, "43104C02015700F7"), 1u);
            EXPECT_EQ(svtCount(f, "43104C02015664F7"), 1u);
            EXPECT_EQ(svtCount(f, "43104C0201580AF7"), 1u);
            EXPECT_EQ(svtCount(f, "43104C02015C00F7"), 0u);
            EXPECT_EQ(svtCount(f, "43104C02015C40F7"), 0u);
            EXPECT_EQ(svtCount(f, "43104C02015B02F7"), through ? 1u : 0u);
        }
    }
}
