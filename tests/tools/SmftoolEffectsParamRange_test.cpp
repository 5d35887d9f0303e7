// A type parameter given to smftool outside its slider's range is refused
// as the fixed rows are: its range told, exit 2, nothing written; the ends
// themselves are taken.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SmftoolEffectsParamRange, RefusedOutsideTakenAtTheEnds)
{
    const QString song = QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid";
    const struct {
        const char* code;
        const char* block;
        const char* type;     // nullptr: the song's own
        const char* param;
        const char* value;
        const char* refusal;  // nullptr: taken, with message `written`
        const char* written;
    } cases[] = {
        // Tyros 4 "Room 1" LPF Cutoff runs 34 to 60.
        {"62", "reverb", "2/16", "5", "10", "smftool: LPF CutOff takes 34 to 60\n", nullptr},
        {"62", "reverb", "2/16", "5", "61", "smftool: LPF CutOff takes 34 to 60\n", nullptr},
        {"62", "reverb", "2/16", "5", "33", "smftool: LPF CutOff takes 34 to 60\n", nullptr},
        {"62", "reverb", "2/16", "5", "34", nullptr, "43104C02010622F7"},
        {"62", "reverb", "2/16", "5", "60", nullptr, "43104C0201063CF7"},
        // The Genos chorus's "Chorus 6" LFO Depth runs 0 to 127.
        {"87", "chorus", nullptr, "2", "200", "smftool: LFO Depth takes 0 to 127\n", nullptr},
        {"87", "chorus", nullptr, "2", "-1", "smftool: LFO Depth takes 0 to 127\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.block + " " + c.param + " " + c.value);
        QTemporaryDir dir;
        const QString out = dir.filePath("out.mid");
        QStringList args{"effects", "set", song, out, "--model", c.code, "--block", c.block};
        if (c.type) args << "--type" << c.type;
        args << "--param" << c.param << c.value;
        const testutil::ToolRun r = testutil::runSmftool(args);
        if (c.refusal) {
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err, QString::fromLatin1(c.refusal));
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
        EXPECT_EQ(testutil::findSysex(f, testutil::hexText(c.written)).size(), 1u);
    }
}
