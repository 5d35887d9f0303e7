// smftool effects set --block vh on a corpus song with Genos vocal messages
// of our own: the editor's handlers run on the song's values, the save
// holds each edited message once where the writers put it (the first
// track in format 0, the effect track's place in format 1), and a second
// open and save gives the same bytes.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

// Each message once in the file, all in one track; false with a note when not.
void gvsExpectOnce(const testutil::ScannedFile& f, const std::vector<QByteArray>& msgs, int track)
{
    for (const QByteArray& m : msgs) {
        const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, m);
        ASSERT_EQ(hits.size(), 1u) << m.toHex().toStdString();
        EXPECT_EQ(hits[0].track, track) << m.toHex().toStdString();
    }
}

}  // namespace

TEST(SmftoolGenosVocalSet, EditsSavedOnceInBothFormats)
{
    QTemporaryDir dir;
    const QByteArray src = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(src.isEmpty());
    const QString inPath = dir.filePath(QStringLiteral("in.mid"));
    ASSERT_TRUE(testutil::writeFileBytes(
        inPath, testutil::withSysexMessages(src,
                                            {{1,
                                              {hexText("43104C0400000C21F7"),      // "Studio Vocals"
                                               hexText("43104C04000C00F7"),        // the harmony off
                                               hexText("43104C04001403F7"),        // harmony channel 4
                                               hexText("43104C10001205F7")}}},     // microphone chorus send
                                            {})));
    struct Run {
        const char* name;
        QStringList options;
        std::vector<QByteArray> edited;
        const char* out;
    } runs[] = {
        {"synth vocoder",
         {"--type-row", "45", "--carrier", "1", "--param", "15", "46", "--lead-depth", "1", "--chorus", "20", "--reverb",
          "30", "--switch", "on"},
         {hexText("43104C0400000D00F7"), hexText("43104C04003213F7"), hexText("43104C0400242EF7"),
          hexText("43104C0400187FF7"), hexText("43104C04001A00F7"), hexText("43104C10001214F7"),
          hexText("43104C1000131EF7"), hexText("43104C04000C40F7"), hexText("43104C04001403F7")},
         "vocal harmony: Simple Saw, switch on\n"},
        {"harmony",
         {"--type", "12/1", "--mode", "1", "--chordal", "39", "--param", "9", "6", "--balance", "1", "--harmony-depth",
          "85", "--switch", "off"},
         {hexText("43104C0400000C01F7"), hexText("43104C04000201F7"), hexText("43104C04002627F7"),
          hexText("43104C04000A06F7"), hexText("43104C04001700F7"), hexText("43104C0400167FF7"),
          hexText("43104C04001940F7"), hexText("43104C04001B6EF7"), hexText("43104C04000C00F7")},
         "vocal harmony: Standard Trio, switch off\n"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        const QString edited = dir.filePath(QStringLiteral("edited-%1.mid").arg(QLatin1String(run.name)));
        const testutil::ToolRun r =
            testutil::runSmftool(QStringList{"effects", "set", inPath, edited, "--model", "87", "--block", "vh"} + run.options);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromLatin1(run.out));
        gvsExpectOnce(testutil::scanSmf(testutil::readFileBytes(edited)), run.edited, 1);
        for (int format : {0, 1}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("out-%1-%2.mid").arg(QLatin1String(run.name)).arg(format));
            const QString again = dir.filePath(QStringLiteral("again-%1-%2.mid").arg(QLatin1String(run.name)).arg(format));
            const QStringList opts = {"--format", QString::number(format), "--model", "87", "--vocal-harmony"};
            testutil::ToolRun c = testutil::runSmftool(QStringList{"convert", edited, out} + opts);
            ASSERT_EQ(c.code, 0) << c.err.toStdString();
            const QByteArray saved = testutil::readFileBytes(out);
            gvsExpectOnce(testutil::scanSmf(saved), run.edited, format == 0 ? 0 : 1);
            c = testutil::runSmftool(QStringList{"convert", out, again} + opts);
            ASSERT_EQ(c.code, 0) << c.err.toStdString();
            EXPECT_EQ(testutil::resavedChanged(saved, again, opts), "");
        }
    }
    // What the editor refuses, and the song left unwritten.
    const QString never = dir.filePath(QStringLiteral("never.mid"));
    const std::pair<QStringList, int> refused[] = {
        {{"--type", "12/24"}, 1},                              // no such type
        {{"--type-row", "55"}, 1},
        {{"--type-row", "1", "--carrier", "2"}, 1},           // a harmony type has no carrier
        {{"--type-row", "45", "--mode", "1"}, 1},             // a synth vocoder type has no mode
        {{"--type-row", "45", "--harmony-depth", "10"}, 1},
        {{"--type-row", "1", "--chordal", "41"}, 1},
        {{"--param", "49", "1"}, 2},
        {{"--switch", "maybe"}, 2},
        {{"--type", "12/1", "--type-row", "1"}, 2},
    };
    for (const auto& [opts, code] : refused) {
        SCOPED_TRACE(opts.join(u' ').toStdString());
        const testutil::ToolRun r = testutil::runSmftool(QStringList{"effects", "set", inPath, never, "--model", "87", "--block", "vh"} + opts);
        EXPECT_EQ(r.code, code) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(never));
    }
}

// The vocal effect through `effects set --block ve`, a vocal harmony slot
// saved and loaded on slot 7, each converted and reloaded in both formats.
TEST(SmftoolGenosVocalSet, VocalEffectAndSlotSevenInBothFormats)
{
    QTemporaryDir dir;
    const QByteArray src = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(src.isEmpty());
    const QString inPath = dir.filePath(QStringLiteral("in.mid"));
    ASSERT_TRUE(testutil::writeFileBytes(
        inPath, testutil::withSysexMessages(src,
                                            {{1,
                                              {hexText("43104C0400000C21F7"),      // "Studio Vocals"
                                               hexText("43104C0400604C10F7"),      // vocal effect "EQ Hi-Fi"
                                               hexText("43104C04007601F7")}}},     // its switch on
                                            {})));
    const QString edited = dir.filePath(QStringLiteral("ve.mid"));
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", inPath, edited, "--model", "87", "--block", "ve", "--type",
                                                "5/16", "--param", "1", "10000", "--param", "16", "70", "--level", "80",
                                                "--switch", "on"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("vocal effect: Vocal Doubler, switch on\n"));
    const std::vector<QByteArray> ve = {hexText("43104C0400600510F7"), hexText("43104C0400624E10F7"),
                                        hexText("43104C04007F46F7"), hexText("43104C04007750F7"),
                                        hexText("43104C04007601F7"), hexText("43104C0400000C21F7")};
    gvsExpectOnce(testutil::scanSmf(testutil::readFileBytes(edited)), ve, 1);
    // Refused: a slot the type lacks, a type not in the table, "No Effect" with a type.
    const QString never = dir.filePath(QStringLiteral("never.mid"));
    const QStringList refused[] = {{"--type", "5/16", "--param", "8", "1"}, {"--type", "5/19"},
                                   {"--no-effect", "--type-row", "3"}};
    for (const QStringList& opts : refused) {
        r = testutil::runSmftool(QStringList{"effects", "set", inPath, never, "--model", "87", "--block", "ve"} + opts);
        EXPECT_NE(r.code, 0) << opts.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(never));
    }
    r = testutil::runSmftool({"effects", "set", inPath, never, "--model", "87", "--block", "ve", "--no-effect"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    gvsExpectOnce(testutil::scanSmf(testutil::readFileBytes(never)), {hexText("43104C0400600000F7"), hexText("43104C04007600F7")}, 1);

    // Slot 7: saved from the edited song, loaded into the plain corpus song.
    r = testutil::runSmftool({"effects", "slot", "save", edited, "--model", "87", "--block", "vh", "--slot", "7", "--name", "Doubler"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Doubler:VH=3;")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("_VE=5;80;1;10000,")) << r.out.toStdString();
    r = testutil::runSmftool({"effects", "slot", "list", "--model", "87", "--block", "vh"});
    EXPECT_EQ(r.out.count(u'\n'), 33);
    EXPECT_TRUE(r.out.contains("7: Doubler\n8: VocalHarmony User 8\n"));
    const QString plain = dir.filePath(QStringLiteral("plain.mid"));
    ASSERT_TRUE(testutil::writeFileBytes(plain, src));
    const QString loaded = dir.filePath(QStringLiteral("loaded.mid"));
    r = testutil::runSmftool({"effects", "slot", "load", plain, loaded, "--model", "87", "--block", "vh", "--slot", "7"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("vocal harmony: Studio Vocals, vocal effect: Vocal Doubler\n"));
    // The type, the effect's type and its parameter 16 and switch; the long delay
    // (10000, past 999) is stored but not recalled.
    const std::vector<QByteArray> recalled = {hexText("43104C0400000C21F7"), hexText("43104C0400600510F7"),
                                              hexText("43104C04007F46F7"), hexText("43104C04007601F7")};
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("slot-%1.mid").arg(format));
        const QString again = dir.filePath(QStringLiteral("slot-again-%1.mid").arg(format));
        const QStringList opts = {"--format", QString::number(format), "--model", "87", "--vocal-harmony"};
        testutil::ToolRun c = testutil::runSmftool(QStringList{"convert", loaded, out} + opts);
        ASSERT_EQ(c.code, 0) << c.err.toStdString();
        const QByteArray saved = testutil::readFileBytes(out);
        const testutil::ScannedFile f = testutil::scanSmf(saved);
        gvsExpectOnce(f, recalled, format == 0 ? 0 : 1);
        EXPECT_TRUE(testutil::findSysex(f, hexText("43104C0400624E10F7")).empty());
        c = testutil::runSmftool(QStringList{"convert", out, again} + opts);
        ASSERT_EQ(c.code, 0) << c.err.toStdString();
        EXPECT_EQ(testutil::resavedChanged(saved, again, opts), "");
    }
}
