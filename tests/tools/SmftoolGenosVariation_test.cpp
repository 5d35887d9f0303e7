// The Genos variation block and the one-block exports through smftool: a
// type, a part, a two-byte parameter and a depth saved, converted to format
// 0 and 1 and found once each by an independent scan where the writers put
// the effect track; the chorus, reverb and variation exports, and the rows
// that export nothing.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

QString gsvSong() { return QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid"; }

}  // namespace

// One edited song is converted twice, so both formats must yield the same messages at the same
// ticks; only the track may differ.
TEST(SmftoolGenosVariation, TypePartParameterAndDepth)
{
    QTemporaryDir dir;
    const QString one = dir.filePath("one.mid");
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", gsvSong(), one, "--model", "87", "--block", "variation", "--type",
                                                "1/0", "--part", "1", "--param", "1", "30", "--mw", "10"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // In the order the save writes them, which is not the order of the options: type 1/0,
    // parameter 1, part, depth. The parameter's 30 goes out as two data bytes, 00 1E; part 1 is
    // sent counted from zero, as 00; the depth 10 is 0A. The leading F0 is left out, as the scan's
    // search expects.
    const char* edited[] = {"43104C0201400100F7", "43104C020142001EF7", "43104C02015B00F7", "43104C02015C0AF7"};
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(format));
        r = testutil::runSmftool({"convert", one, out, "--format", QString::number(format), "--model", "87"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
        for (size_t i = 0; i < std::size(edited); ++i) {
            SCOPED_TRACE(edited[i]);
            const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, hexText(edited[i]));
            // Fails on a lost message as well as on a doubled one, and stops before hits[0] is
            // read from an empty list.
            ASSERT_EQ(hits.size(), 1u);
            // The index in the list sets the tick: 100, 104, 108, 112. Reordering the list breaks
            // this check.
            EXPECT_EQ(hits[0].tick, int64_t(100 + 4 * i));
            EXPECT_EQ(hits[0].track, format == 0 ? 0 : 1);
        }
    }
}

// The export is given no output name: it writes into the song's folder, as underscore, type name,
// underscore, block name.
TEST(SmftoolGenosVariation, Exports)
{
    QTemporaryDir dir;
    const QString one = dir.filePath("one.mid"), two = dir.filePath("two.mid");
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", gsvSong(), one, "--model", "87", "--block", "chorus", "--type", "1/0"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"effects", "export", one, "--model", "87", "--block", "chorus"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The whole file is pinned: format 0, one track, 480 ticks a quarter, a 39-byte track. After
    // the port and name events the type message stands at tick 10 (deltas 0, 1, 9), and the track
    // ends at tick 20. Hex on both sides keeps a failure readable.
    EXPECT_EQ(testutil::readFileBytes(dir.filePath("_Hall 1_Chorus.mid")).toHex(),
              hexText("4D546864000000060000000101E04D54726B0000002700FF21010001FF030E5F48616C6C20315F43686F72"
                      "757309F00943104C0201200100F70AFF2F00")
                  .toHex());
    // Only the chorus was set, so this block and the reverb below export the type they have
    // without an edit.
    r = testutil::runSmftool({"effects", "export", one, "--model", "87", "--block", "variation"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("_Delay LCR2_Variation.mid")));
    r = testutil::runSmftool({"effects", "export", one, "--model", "87", "--block", "reverb"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("_Hall 1_Reverb.mid")));
    // "No Effect" and the variation's rows from 299 on: nothing, and why.
    r = testutil::runSmftool({"effects", "set", one, two, "--model", "87", "--block", "reverb", "--no-effect"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"effects", "export", two, "--model", "87", "--block", "reverb"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("_No Effect_Reverb.mid")));
    // Made from the first song again, overwriting the second, so the reverb's "No Effect" is not
    // carried along.
    r = testutil::runSmftool({"effects", "set", one, two, "--model", "87", "--block", "variation", "--type-row", "358"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"effects", "export", two, "--model", "87", "--block", "variation"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("_Through_Variation.mid")));
}
