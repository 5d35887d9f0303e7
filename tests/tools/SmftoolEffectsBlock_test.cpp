// smftool effects set, slot and export on a corpus song for each of the ten
// PSR-S and Tyros models: the edits saved, converted to format 0 and 1 and
// reloaded; an independent scan of the saved bytes finds each edited message
// exactly once where the writers put the effect track's messages.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

QString blockCorpusSong() { return QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid"; }

void blockSetConvertReload(const char* model)
{
    SCOPED_TRACE(model);
    QTemporaryDir dir;
    const QString one = dir.filePath("one.mid"), two = dir.filePath("two.mid");
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", blockCorpusSong(), one, "--model", model, "--block", "chorus",
                                                "--type", "66/17", "--param", "1", "100"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "chorus: Chorus 1, button on\n");
    r = testutil::runSmftool({"effects", "set", one, two, "--model", model, "--block", "reverb", "--no-effect", "--return", "80"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "reverb: No Effect, button on\n");
    // In the effect track's order: the reverb block before the chorus block.
    const std::vector<QByteArray> edited = {hexText("43104C0201000000F7"), hexText("43104C02010C50F7"),
                                            hexText("43104C0201204211F7"), hexText("43104C02012264F7")};
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(format));
        r = testutil::runSmftool({"convert", two, out, "--format", QString::number(format), "--model", model});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
        for (size_t i = 0; i < edited.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, edited[i]);
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].tick, int64_t(100 + 4 * i));
            EXPECT_EQ(hits[0].track, format == 0 ? 0 : 1);
        }
        const testutil::ToolRun shown = testutil::runSmftool({"effects", "show", out, "--model", model});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains(" 4 on\n")) << shown.out.left(200).toStdString();
        EXPECT_TRUE(shown.out.contains("block reverb type 0/0\n  FxType")) << shown.out.toStdString();
        EXPECT_TRUE(shown.out.contains("block chorus type 66/17\n  FxType")) << shown.out.toStdString();
    }
}

}  // namespace

TEST(SmftoolEffectsBlock, SetConvertReloadPsrS900) { blockSetConvertReload("41"); }
TEST(SmftoolEffectsBlock, SetConvertReloadPsrS910) { blockSetConvertReload("59"); }
TEST(SmftoolEffectsBlock, SetConvertReloadPsrS950) { blockSetConvertReload("70"); }
TEST(SmftoolEffectsBlock, SetConvertReloadPsrS970) { blockSetConvertReload("80"); }
TEST(SmftoolEffectsBlock, SetConvertReloadPsrSX900) { blockSetConvertReload("97"); }
TEST(SmftoolEffectsBlock, SetConvertReloadTyros1) { blockSetConvertReload("9"); }
TEST(SmftoolEffectsBlock, SetConvertReloadTyros2) { blockSetConvertReload("31"); }
TEST(SmftoolEffectsBlock, SetConvertReloadTyros3) { blockSetConvertReload("54"); }
TEST(SmftoolEffectsBlock, SetConvertReloadTyros4) { blockSetConvertReload("62"); }
TEST(SmftoolEffectsBlock, SetConvertReloadTyros5) { blockSetConvertReload("74"); }

// Refusals: a type the table lacks, a parameter the type does not use, the
// reverb's missing send, a model without the block, a part the block's menu
// does not offer.
TEST(SmftoolEffectsBlock, SetRefusesWhatTheBlockCannotTake)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.mid");
    struct Case {
        QStringList args;
        int code;
    };
    const std::vector<Case> cases = {
        {{"--model", "97", "--block", "chorus", "--type", "127/127"}, 1},
        {{"--model", "97", "--block", "chorus", "--type", "66/17", "--param", "10", "5"}, 1},
        {{"--model", "97", "--block", "reverb", "--send-reverb", "5"}, 1},
        {{"--model", "97", "--block", "echo", "--pan", "5"}, 2},
        {{"--model", "97", "--block", "chorus"}, 2},
        {{"--model", "97", "--block", "chorus", "--type", "66/17", "--no-effect"}, 2},
        {{"--model", "26", "--block", "variation", "--pan", "5"}, 1},
        // The master effect's switch is no pan; the ES master effect has no
        // presets; only the master effect has a switch; a Motif rack's
        // insertions are named by part, other models have none of that name.
        {{"--model", "69", "--block", "master-effect", "--pan", "1"}, 1},
        {{"--model", "26", "--block", "master-effect", "--preset", "1"}, 1},
        {{"--model", "69", "--block", "chorus", "--switch", "on"}, 1},
        {{"--model", "69", "--block", "master-effect", "--switch", "1"}, 2},
        {{"--model", "69", "--block", "insertion-c1", "--thru"}, 2},
        {{"--model", "69", "--block", "insertion-a17", "--thru"}, 2},
        {{"--model", "69", "--block", "insertion3", "--thru"}, 1},
        {{"--model", "97", "--block", "insertion-a1", "--thru"}, 1},
        {{"--model", "97", "--block", "master-effect", "--type", "2/72"}, 1},
        // The microphone's own block (Tyros 1 block 6, Tyros 3 block 7) takes
        // Off and Mic only; the other blocks take no Mic.
        {{"--model", "9", "--block", "insertion6", "--part", "3"}, 1},
        {{"--model", "54", "--block", "insertion7", "--part", "1"}, 1},
        {{"--model", "9", "--block", "insertion2", "--part", "mic"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const testutil::ToolRun r = testutil::runSmftool(QStringList{"effects", "set", blockCorpusSong(), out} + c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// The slot in the settings store: saved from a song, listed, recalled into
// another song; the PSR-SX900 export writes the block file, "No Effect" none.
TEST(SmftoolEffectsBlock, SlotAndExport)
{
    QTemporaryDir dir, config;
    qputenv("VELMORA_CONFIG_DIR", config.path().toLocal8Bit());
    const QString one = dir.filePath("one.mid"), two = dir.filePath("two.mid");
    testutil::ToolRun r = testutil::runSmftool({"effects", "set", blockCorpusSong(), one, "--model", "97", "--block", "chorus",
                                                "--type", "66/17", "--param", "1", "100", "--send-reverb", "0"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"effects", "slot", "save", one, "--model", "97", "--block", "chorus"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("53;64;64;0;100,")) << r.out.toStdString();
    r = testutil::runSmftool({"effects", "slot", "list", "--model", "97"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("PSR-SX900\tchorus\t53;64;64;0;100,")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("PSR-SX900\treverb\t(empty)")) << r.out.toStdString();
    r = testutil::runSmftool({"effects", "slot", "load", blockCorpusSong(), two, "--model", "97", "--block", "chorus"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(two));
    for (const char* m : {"43104C0201204211F7", "43104C02012264F7", "43104C02012E00F7"})
        EXPECT_EQ(testutil::findSysex(f, hexText(m)).size(), 1u) << m;
    r = testutil::runSmftool({"effects", "slot", "load", blockCorpusSong(), two, "--model", "97", "--block", "reverb"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "There are no saved settings for the Reverb Fx yet.\n");
    // Tyros 2 keeps no slot.
    EXPECT_EQ(testutil::runSmftool({"effects", "slot", "save", one, "--model", "31", "--block", "chorus"}).code, 1);

    r = testutil::runSmftool({"effects", "export", one, "--model", "97", "--block", "chorus"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, dir.filePath("_Chorus 1_Chorus.mid") + "\n");
    const QByteArray file = testutil::readFileBytes(dir.filePath("_Chorus 1_Chorus.mid"));
    EXPECT_EQ(file.toHex(), hexText("4D546864000000060000000101E0"
                                    "4D54726B0000003F"
                                    "00FF210100"
                                    "01FF03105F43686F72757320315F43686F727573"
                                    "09F00943104C0201204211F7"
                                    "0AF00843104C02012264F7"
                                    "0AF00843104C02012E00F7"
                                    "0AFF2F00")
                                .toHex());
    const QString three = dir.filePath("three.mid");
    ASSERT_EQ(testutil::runSmftool({"effects", "set", one, three, "--model", "97", "--block", "reverb", "--no-effect"}).code, 0);
    r = testutil::runSmftool({"effects", "export", three, "--model", "97", "--block", "reverb", "--dir", config.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(QDir(config.path()).entryList({"*.mid"}).isEmpty());
    // Only the PSR-SX900 editors write block files.
    EXPECT_EQ(testutil::runSmftool({"effects", "export", one, "--model", "80", "--block", "chorus"}).code, 1);
}

// A value past the ends of the editor's slider is refused with the row's
// range, exit code 2 and no file written: the block editors' fixed rows, the
// part EQ, the master EQ and the vocal effect; a value inside the range is
// saved (the set commands) or shown (the text).
TEST(SmftoolEffectsBlock, ValuesPastTheSliderAreRefused)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.mid");
    struct Case {
        QStringList args;   // after "effects set IN OUT", or a whole "effects text" command
        bool text;
        QString refused;    // the message; empty: taken
    };
    const std::vector<Case> cases = {
        {{"--model", "87", "--block", "reverb", "--return", "200"}, false, "Reverb Return takes 0 to 127"},
        {{"--model", "87", "--block", "variation", "--pan", "-1"}, false, "Variation Pan takes 0 to 127"},
        {{"--model", "87", "--block", "reverb", "--param", "1", "10"}, false, {}},
        {{"--model", "87", "--block", "part-eq", "--part", "1", "--bass-gain", "200"}, false, "Bass Gain takes 0 to 127"},
        {{"--model", "87", "--block", "part-eq", "--part", "1", "--bass-gain", "-5"}, false, "Bass Gain takes 0 to 127"},
        {{"--model", "87", "--block", "part-eq", "--part", "1", "--bass-gain", "70"}, false, {}},
        {{"--model", "87", "--block", "master-eq", "--param", "1", "200"}, false, "Gain - EQ 1 takes 52 to 76"},
        {{"--model", "87", "--block", "master-eq", "--param", "1", "70"}, false, {}},
        {{"--model", "87", "--block", "ve", "--level", "300"}, false, "Output Level takes 0 to 127"},
        {{"--model", "87", "--block", "ve", "--level", "90"}, false, {}},
        {{"--model", "69", "--block", "reverb", "--return", "200"}, false, "Reverb Return takes 0 to 127"},
        {{"--model", "69", "--block", "reverb", "--param", "1", "20"}, false, {}},
        {{"--model", "87", "--block", "part-eq", "--param", "1", "500"}, true, "Bass Gain takes 0 to 127"},
        {{"--model", "87", "--block", "part-eq", "--param", "1", "64"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QFile::remove(out);
        const QStringList head = c.text ? QStringList{"effects", "text"} : QStringList{"effects", "set", blockCorpusSong(), out};
        const testutil::ToolRun r = testutil::runSmftool(head + c.args);
        if (c.refused.isEmpty()) {
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_FALSE(r.out.isEmpty());
            EXPECT_EQ(QFile::exists(out), !c.text);
            continue;
        }
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "smftool: " + c.refused + "\n");
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Recalling a Tyros 5 reverb slot: a slot refused after its type went in (a
// wrong parameter count) still writes the song the editor is left with, type,
// pan and return set, and ends with 1; one refused before (a type past the
// table) writes nothing; a whole slot writes the song and ends with 0.
TEST(SmftoolEffectsBlock, SlotRefusedAfterItsTypeKeepsWhatWentIn)
{
    QTemporaryDir dir, config;
    qputenv("VELMORA_CONFIG_DIR", config.path().toLocal8Bit());
    const QString one = dir.filePath("one.mid"), out = dir.filePath("out.mid");
    // A stored slot, so that the settings file exists; each case puts its own text there.
    ASSERT_EQ(testutil::runSmftool({"effects", "set", blockCorpusSong(), one, "--model", "74", "--block", "reverb", "--type",
                                    "1/16", "--pan", "70", "--return", "30"})
                  .code,
              0);
    ASSERT_EQ(testutil::runSmftool({"effects", "slot", "save", one, "--model", "74", "--block", "reverb"}).code, 0);
    const QString ini = config.filePath("Velmora XI.ini");
    const QByteArray stored = testutil::readFileBytes(ini);
    ASSERT_TRUE(stored.contains("ReverbUserData=")) << stored.toStdString();
    // Hall 2 (01 10), pan 70, return 30.
    const std::vector<QByteArray> applied = {hexText("43104C0201000110F7"), hexText("43104C02010D46F7"),
                                             hexText("43104C02010C1EF7")};
    const struct {
        const char* slot;
        int code;
        const char* err;
        bool written;
    } cases[] = {
        {"1;70;30;18,10,16,10,52,0,0,0,0,0,14,4,74,7,64", 1, "Parameter number not valid!\n", true},
        {"293;70;30;18,10,16,10,52,0,0,0,0,0,14,4,74,7,64,0", 1, "DSP not valid!\n", false},
        {"1;70;30;18,10,16,10,52,0,0,0,0,0,14,4,74,7,64,0", 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        QByteArray text = stored;
        const qsizetype at = text.indexOf("ReverbUserData=");
        text.replace(at, text.indexOf('\n', at) - at, QByteArray("ReverbUserData=\"sz:") + c.slot + "\"");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        QFile::remove(out);
        const testutil::ToolRun r =
            testutil::runSmftool({"effects", "slot", "load", blockCorpusSong(), out, "--model", "74", "--block", "reverb"});
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        ASSERT_EQ(QFile::exists(out), c.written);
        if (!c.written) continue;
        const testutil::ScannedFile song = testutil::scanSmf(testutil::readFileBytes(out));
        for (const QByteArray& m : applied) EXPECT_EQ(testutil::findSysex(song, m).size(), 1u) << m.toHex().toStdString();
    }
}
