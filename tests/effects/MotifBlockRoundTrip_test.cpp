// The Motif chorus, reverb, master effect and part insertions edited by
// smftool on real songs, saved in format 0 and 1 and opened again: every
// edited message is in the file once (each insertion message behind the part
// select of its own part), and the reopened effect track lists it switched on.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The names come back sorted, so the same corpus gives the same song to the same model on each
// run. A folder that is absent or holds no match gives an empty list and no error, which is why
// the tests assert the size before they index it.
QStringList motifRoundTripSongs()
{
    const QDir dir{QString::fromLatin1(testutil::kCorpus)};
    QStringList out;
    // entryList() returns bare file names, so filePath() puts the folder back in front of them.
    for (const QString& name : dir.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name)) out << dir.filePath(name);
    return out;
}

// The insertion messages (40 0i ..) of `f` with the part each follows: the
// part byte of the last part select (0D 00 00 pp) before it in its track.
std::vector<std::pair<QByteArray, int>> insertionsWithParts(const testutil::ScannedFile& f)
{
    // Carries the last part select forward through each track and pairs it with the insertion
    // messages that follow. Bytes count from after F0: 43 10 7F, the model byte at 3, the address
    // at 4 to 6, data from 7 and F7 at the end. The model byte is not compared.
    std::vector<std::pair<QByteArray, int>> out;
    for (const auto& track : f.tracks) {
        // Starts again for each track, so a select in one track does not count for the next. An
        // insertion message with no select before it is listed with -1, which cannot pass for a
        // part number.
        int part = -1;
        for (const testutil::ScannedEvent& e : track) {
            // Nine bytes is the length of a part select: three header bytes, model, three address
            // bytes, the part and F7. The check also keeps the indexes up to 7 below inside the
            // data.
            if (e.status != 0xF0 || e.data.size() < 9 || !e.data.startsWith(testutil::hexText("43107F"))) continue;
            // Part bytes count from 0, so part 5 is selected by 04. In an insertion message the
            // middle address byte is 3 for insertion A and 4 for insertion B.
            if (uint8_t(e.data[4]) == 0x0D && e.data[5] == 0 && e.data[6] == 0) part = uint8_t(e.data[7]);
            else if (uint8_t(e.data[4]) == 0x40 && (e.data[5] == 3 || e.data[5] == 4)) out.emplace_back(e.data, part);
        }
    }
    return out;
}

}  // namespace

// The edits are chained: the chorus edit turns the song into a, the reverb edit turns a into b,
// and b is converted to both formats. A chorus message that the reverb edit disturbs therefore
// shows up in the counts as well.
TEST(MotifBlockRoundTrip, SetConvertAndReopen)
{
    const QStringList songs = motifRoundTripSongs();
    // One song for each of the three models, so the modulo below does not bring a song back.
    ASSERT_GE(songs.size(), 3);
    QTemporaryDir dir;
    // Values are decimal on the command line and seven bits to a byte in the messages: 3334
    // becomes 1A 06, because 26 * 128 + 6 = 3334. Model 26 has its first chorus parameter at 36 02
    // 02; the other two hold the preset number there, and their parameter 2 is at 36 02 05.
    const struct {
        const char* code;
        QStringList chorus;             // the chorus edit
        std::vector<const char*> kept;  // the messages the file holds once (after F0)
        std::vector<const char*> listed;   // the effect track lines that show them on
        const char* noEffect;           // the reverb's "No Effect"
    } models[] = {
        {"26",
         {"--type-row", "8", "--param", "1", "3334"},
         {"43107F003602000200F7", "43107F003602021A06F7", "43107F0036012250F7"},
         {"FxType 36 02 00 data 02 00 on", "Parameter1 36 02 02 data 1A 06 on", "ReverbReturn 36 01 22 data 50 on"},
         "43107F003601000000F7"},
        {"69",
         {"--type-row", "0", "--preset", "1", "--param", "2", "5"},
         {"43107F123602000102F7", "43107F1236020201F7", "43107F123602050005F7", "43107F1236012350F7"},
         {"FxType 36 02 00 data 01 02 on", "Preset 36 02 02 data 01 on", "Parameter2 36 02 05 data 00 05 on",
          "ReverbReturn 36 01 23 data 50 on"},
         "43107F123601000000F7"},
        {"51",
         {"--type-row", "0", "--preset", "1", "--param", "2", "5"},
         {"43107F033602000102F7", "43107F0336020201F7", "43107F033602050005F7", "43107F0336012350F7"},
         {"FxType 36 02 00 data 01 02 on", "Preset 36 02 02 data 01 on", "Parameter2 36 02 05 data 00 05 on",
          "ReverbReturn 36 01 23 data 50 on"},
         "43107F033601000000F7"},
    };
    // Picks the song and numbers the output files, so the models do not overwrite one another's
    // files in the shared folder.
    int k = 0;
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        const QString song = songs[k % songs.size()];
        const QString a = dir.filePath(QStringLiteral("a%1.mid").arg(k));
        const QString b = dir.filePath(QStringLiteral("b%1.mid").arg(k));
        testutil::ToolRun r = testutil::runSmftool(QStringList{"effects", "set", song, a, "--model", m.code, "--block", "chorus"} +
                                                   m.chorus);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The return level 80 is the data byte 50 in the expected messages, at 36 01 22 for model
        // 26 and at 36 01 23 for the others.
        r = testutil::runSmftool({"effects", "set", a, b, "--model", m.code, "--block", "reverb", "--return", "80"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        for (const char* format : {"0", "1"}) {
            SCOPED_TRACE(format);
            const QString c = dir.filePath(QStringLiteral("c%1_%2.mid").arg(k).arg(QLatin1String(format)));
            r = testutil::runSmftool({"convert", b, c, "--format", format, "--model", m.code, "--motif-effects"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(c));
            // Exactly one: 0 means that an edit was lost on the way, 2 that the old message stayed
            // beside the new one or that the conversion doubled it.
            for (const char* x : m.kept) EXPECT_EQ(testutil::findSysex(f, testutil::hexText(x)).size(), 1u) << x;
            r = testutil::runSmftool({"effects", "show", c, "--model", m.code, "--motif-effects"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            for (const char* line : m.listed) EXPECT_EQ(r.out.count(QLatin1String(line)), 1) << line << "\n" << r.out.toStdString();
        }
        // The reverb's "No Effect": 00 00, kept on.
        const QString n = dir.filePath(QStringLiteral("n%1.mid").arg(k));
        // Begins at the unedited song, so the result does not depend on the chorus and return
        // edits above.
        r = testutil::runSmftool({"effects", "set", song, n, "--model", m.code, "--block", "reverb", "--no-effect"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QString n0 = dir.filePath(QStringLiteral("n%1_0.mid").arg(k));
        r = testutil::runSmftool({"convert", n, n0, "--format", "0", "--model", m.code, "--motif-effects"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(testutil::findSysex(testutil::scanSmf(testutil::readFileBytes(n0)), testutil::hexText(m.noEffect)).size(), 1u);
        ++k;
    }
}

// Three edits in a row, song to a to b to c, put one insertion on part 5 and take another off part
// 1 again. Both conversions of c must then keep the first behind its select and show no trace of
// the second.
TEST(MotifInsertRoundTrip, InsertionsBehindTheirPartSelect)
{
    const QStringList songs = motifRoundTripSongs();
    ASSERT_GE(songs.size(), 2);
    QTemporaryDir dir;
    int k = 0;
    // The first text is the --model code, the second the model byte in hexadecimal that the
    // expected messages carry.
    for (const auto& [code, mm] : {std::pair{"69", "12"}, std::pair{"51", "03"}}) {
        SCOPED_TRACE(code);
        const QString song = songs[k % songs.size()];
        const QString a = dir.filePath(QStringLiteral("a%1.mid").arg(k));
        const QString b = dir.filePath(QStringLiteral("b%1.mid").arg(k));
        const QString c = dir.filePath(QStringLiteral("c%1.mid").arg(k));
        // Part 5 A: Cross Delay with a delay time past one second; part 1 B:
        // a type, then "Thru", which a voice without an effect of its own plays.
        testutil::ToolRun r = testutil::runSmftool({"effects", "set", song, a, "--model", code, "--block", "insertion-a5",
                                                    "--type-row", "3", "--param", "1", "10000"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String("insertion-a5: Cross Delay, button on"))) << r.out.toStdString();
        r = testutil::runSmftool({"effects", "set", a, b, "--model", code, "--block", "insertion-b1", "--type-row", "0"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = testutil::runSmftool({"effects", "set", b, c, "--model", code, "--block", "insertion-b1", "--thru"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String("insertion-b1: Thru, button off"))) << r.out.toStdString();
        const QByteArray type = QByteArray::fromHex(QByteArray("43107F") + mm + "4003000200F7");
        // Value 10000 is 4E 10 in seven-bit bytes: 78 * 128 + 16. The leading QByteArray makes
        // each + join text instead of adding to a pointer.
        const QByteArray delay = QByteArray::fromHex(QByteArray("43107F") + mm + "4003034E10F7");
        for (const char* format : {"0", "1"}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("o%1_%2.mid").arg(k).arg(QLatin1String(format)));
            r = testutil::runSmftool({"convert", c, out, "--format", format, "--model", code, "--motif-effects"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
            EXPECT_EQ(testutil::findSysex(f, type).size(), 1u);
            EXPECT_EQ(testutil::findSysex(f, delay).size(), 1u);
            for (const auto& [msg, part] : insertionsWithParts(f)) {
                // Part byte 4 is part 5. A message that lost its select would come with -1, or
                // with the part of an earlier select, and fail here.
                if (msg == type || msg == delay) EXPECT_EQ(part, 4);
                // Nothing of part 1's insertion B is left.
                EXPECT_FALSE(part == 0 && msg[5] == 4) << msg.toHex().toStdString();
            }
        }
        ++k;
    }
}

TEST(MotifInsertRoundTrip, MasterEffectTypePresetAndSwitch)
{
    const QStringList songs = motifRoundTripSongs();
    ASSERT_GE(songs.size(), 2);
    QTemporaryDir dir;
    // The switch message has to stand last in each list, because the step that turns the switch
    // off looks for kept.back(). Type 02 48 is 2/72 in decimal.
    const struct {
        const char* code;
        QStringList args;
        std::vector<const char*> kept;
    } models[] = {
        {"26", {"--type-row", "1", "--switch", "on"}, {"43107F003611000D00F7", "43107F0036112201F7"}},
        {"69",
         {"--type-row", "0", "--preset", "5", "--switch", "on"},
         {"43107F123611000248F7", "43107F1236110205F7", "43107F1236112301F7"}},
    };
    int k = 0;
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        const QString a = dir.filePath(QStringLiteral("m%1.mid").arg(k));
        testutil::ToolRun r = testutil::runSmftool(QStringList{"effects", "set", songs[k % songs.size()], a, "--model", m.code,
                                                               "--block", "master-effect"} +
                                                   m.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        for (const char* format : {"0", "1"}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("m%1_%2.mid").arg(k).arg(QLatin1String(format)));
            r = testutil::runSmftool({"convert", a, out, "--format", format, "--model", m.code, "--motif-effects"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
            for (const char* x : m.kept) EXPECT_EQ(testutil::findSysex(f, testutil::hexText(x)).size(), 1u) << x;
        }
        // The switch back off: its message leaves the song.
        const QString off = dir.filePath(QStringLiteral("off%1.mid").arg(k));
        // Starts from a, which still has the switch on, so there is a message to take out.
        r = testutil::runSmftool({"effects", "set", a, off, "--model", m.code, "--block", "master-effect", "--switch", "off"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(off));
        EXPECT_TRUE(testutil::findSysex(f, testutil::hexText(m.kept.back())).empty());
        // The user slot keeps the first setting and gives it to another song.
        QTemporaryDir config;
        // Save and load below run with the same temporary settings folder, a new one for each
        // model, so a slot from the previous model cannot satisfy the load.
        qputenv("VELMORA_CONFIG_DIR", config.path().toLocal8Bit());
        r = testutil::runSmftool({"effects", "slot", "save", a, "--model", m.code, "--block", "master-effect"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QString other = dir.filePath(QStringLiteral("slot%1.mid").arg(k));
        // The next song in the list, which differs from the saved one because there are at least
        // two: for k = 0 it is song 1.
        r = testutil::runSmftool({"effects", "slot", "load", songs[(k + 1) % songs.size()], other, "--model", m.code, "--block",
                                  "master-effect"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const testutil::ScannedFile g = testutil::scanSmf(testutil::readFileBytes(other));
        for (const char* x : m.kept) EXPECT_EQ(testutil::findSysex(g, testutil::hexText(x)).size(), 1u) << x;
        // Unset while the folder still exists; it is deleted at the end of this pass.
        qunsetenv("VELMORA_CONFIG_DIR");
        ++k;
    }
}
