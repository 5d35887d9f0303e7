// `smftool edit ... copy-range` refuses what the copy-range dialog refuses,
// with the dialog's message naming the field at fault, and writes no file.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testutil;

TEST(SmftoolCopyRange, ABlockBeforeTheFirstBeatIsRefusedNamingItsField)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.mid");
    // Eight 4/4 bars of quarter notes on channel 1.
    QByteArray notes = ev(0, {0xC0, 0});
    for (int q = 0; q < 32; ++q) notes += ev(q == 0 ? 0 : 240, {0x90, 60 + q % 12, 90}) + ev(240, {0x80, 60 + q % 12, 0});
    ASSERT_TRUE(writeFileBytes(in, header(1, 2, 480) +
                                       chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + meta(0, 0x58, bytes({4, 2, 24, 8})) + eot()) +
                                       chunk(notes + eot(240))));
    const struct {
        const char *from, *to, *dest;
        int code;
        const char* message;  // on the error output; none for a run that saves
    } cases[] = {
        {"3.1", "5.1", "1.1", 1, "The \"To\" position is too low!"},
        {"1.1", "3.1", "5.1", 1, "The \"From\" position is too low!"},
        {"3.1", "5.1", "7.1", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.dest);
        const QString out = dir.filePath(QStringLiteral("out_%1.mid").arg(c.dest));
        const ToolRun r = runSmftool({"edit", in, out, "copy-range", c.from, c.to, c.dest});
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.message) EXPECT_EQ(r.err, QString::fromUtf8(c.message) + "\n");
        EXPECT_EQ(QFile::exists(out), c.code == 0);
    }
}
