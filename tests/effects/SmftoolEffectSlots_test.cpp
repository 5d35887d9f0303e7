// User slots through smftool on a hand-built song without effect messages:
// what a Motif chorus slot stores, and the buttons of the open when a stored
// PSR-SX900 chorus or reverb slot is refused for its parameter count.
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One track: a program change and one note, no System Exclusive.
QString slotSongWithoutEffects(const QTemporaryDir& dir)
{
    using testutil::ev;
    const QString path = dir.filePath("plain.mid");
    const QByteArray t1 = ev(0, {0xC0, 1}) + ev(0, {0x90, 60, 100}) + ev(1920, {0x80, 60, 0}) + testutil::eot();
    EXPECT_TRUE(testutil::writeFileBytes(path, testutil::header(0, 1, 480) + testutil::chunk(t1)));
    return path;
}

struct SlotConfig {
    QTemporaryDir dir, config;
    SlotConfig()
    {
        qputenv("VELMORA_DATA_DIR", dir.path().toLocal8Bit());
        qputenv("VELMORA_CONFIG_DIR", config.path().toLocal8Bit());
    }
    QString ini() const { return config.filePath("Velmora XI.ini"); }
};

// The stored text of value `name` in the settings file.
QString storedSlot(const QString& ini, const char* name)
{
    const QByteArray text = testutil::readFileBytes(ini);
    const QByteArray key = QByteArray(name) + "=\"sz:";
    const qsizetype at = text.indexOf(key);
    if (at < 0) return QString();
    const qsizetype from = at + key.size();
    return QString::fromLatin1(text.mid(from, text.indexOf('"', from) - from));
}

}  // namespace

// A Motif chorus slot saved from a song that sets none of the chorus levels
// stores pan, return and send at 64, as the editor shows them after the open.
TEST(SmftoolEffectSlots, MotifChorusSlotStoresTheLevelsShown)
{
    const SlotConfig cfg;
    const QString song = slotSongWithoutEffects(cfg.dir);
    const struct {
        const char* code;
        const char* levels;   // after the type row: the preset place (XF, XS), pan, return, send
    } cases[] = {{"26", ";64;64;64;"}, {"69", ";0;64;64;64;"}, {"51", ";0;64;64;64;"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const testutil::ToolRun r = testutil::runSmftool({"effects", "slot", "save", song, "--model", c.code, "--block", "chorus"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QString printed = r.out.trimmed();
        const qsizetype cut = printed.indexOf(u';');
        ASSERT_GT(cut, 0) << printed.toStdString();
        EXPECT_EQ(printed.mid(cut, int(qstrlen(c.levels))), QString::fromLatin1(c.levels)) << printed.toStdString();
        EXPECT_EQ(storedSlot(cfg.ini(), "ChorusUserData"), printed);
    }
}

// A stored chorus or reverb whose parameter list lacks a value: the open
// with the "User Fx" switches on brings its type, pan, return and send into
// the block, yet the slot counts as not applied and the button stays off,
// naming the type the editor now shows.
TEST(SmftoolEffectSlots, SlotRefusedForItsParameterCountLeavesTheButtonOff)
{
    const SlotConfig cfg;
    const QString song = slotSongWithoutEffects(cfg.dir);
    const QString chorus = cfg.dir.filePath("chorus.mid"), both = cfg.dir.filePath("both.mid");
    // Slots as the editors save them: chorus row 3 with return 90, reverb row 1 with pan 70 and return 30.
    ASSERT_EQ(testutil::runSmftool({"effects", "set", song, chorus, "--model", "97", "--block", "chorus", "--type-row", "3",
                                    "--return", "90"})
                  .code,
              0);
    ASSERT_EQ(testutil::runSmftool({"effects", "set", chorus, both, "--model", "97", "--block", "reverb", "--type-row", "1",
                                    "--pan", "70", "--return", "30"})
                  .code,
              0);
    for (const char* block : {"chorus", "reverb"})
        ASSERT_EQ(testutil::runSmftool({"effects", "slot", "save", both, "--model", "97", "--block", block}).code, 0) << block;
    // Each stored parameter list loses its last value.
    QByteArray text = testutil::readFileBytes(cfg.ini());
    for (const char* name : {"ChorusUserData", "ReverbUserData"}) {
        const QString slot = storedSlot(cfg.ini(), name);
        ASSERT_EQ(slot.count(u','), 15) << name << " " << slot.toStdString();
        text.replace(("\"sz:" + slot + "\"").toLatin1(), ("\"sz:" + slot.left(slot.lastIndexOf(u',')) + "\"").toLatin1());
    }
    ASSERT_TRUE(testutil::writeFileBytes(cfg.ini(), text));

    const testutil::ToolRun shown = testutil::runSmftool({"effects", "show", song, "--model", "97", "--auto-slots"});
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QString buttons = testutil::splitEffectShow(shown.out).buttons;
    EXPECT_TRUE(buttons.contains("button chorus: off \"Hall 4\"\n  row: Hall 4\n  Return = 90\n")) << buttons.toStdString();
    EXPECT_TRUE(buttons.contains("button reverb: off \"Hall 2\"\n  row: Hall 2\n  Pan = R6\n  Return = 30\n"))
        << buttons.toStdString();
    EXPECT_FALSE(buttons.contains("(user setting)")) << buttons.toStdString();
}
