// A GM song opened for a model whose lists hold no sound at bank 0/0: the
// open moves the first program change of a strip to the model's General MIDI
// bank, and every later one on the load's or the song's own 0/0 goes there
// too, so the keyboard plays the sounds the strip and the list name. What
// the song carries otherwise (another bank of its own, a kit, channel 10,
// the models that list 0/0) saves as before. The saved bytes are checked
// against messages written out by hand, and a second open and save of the
// saved file gives the same bytes.
#include "app/LaterBanksSong.h"
#include "app/SongIO.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace vlx;
using namespace laterbanks;

namespace {

// The sound names the list editor gives the program changes of track 1 of
// `file` on model `code` (`smftool list`, its last column).
QStringList listedProgramNames(const QString& file, int code)
{
    const testutil::ToolRun r = testutil::runSmftool(
        {"list", file, "1", "--filter", "programs", "--model", QString::number(code)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QStringList names;
    for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u'#')) names << line.section(u'\t', -1);
    return names;
}

}  // namespace

TEST(LaterProgramBanks, OpenAndSaveGiveLaterProgramChangesTheFirstOnesBank)
{
    struct Case {
        const char* what;
        int code;
        QByteArray song;
        int channel;
        QStringList saved;
        QStringList names;  // empty: not checked
    };
    // Each sound's note stands at its program change's tick: the first one
    // brings the reset to tick 0, and the first sound stays there behind it.
    const QStringList gmNames{"Acoustic Grand Piano", "Electric Piano 2", "Acoustic Guitar (nylon)"};
    const QStringList onGm{"0 C3 00",       "1916 B3 00 00", "1918 B3 20 00", "1920 C3 05",
                           "3836 B3 00 00", "3838 B3 20 00", "3840 C3 18"};
    const QStringList onZero{"0 B3 00 00",  "0 B3 20 00",  "0 C3 00",       "1916 B3 00 00", "1918 B3 20 00",
                             "1920 C3 05",    "3836 B3 00 00", "3838 B3 20 00", "3840 C3 18"};
    const Case cases[] = {
        {"no bank selects on the Pa4X", 82, threeSoundsSong(), 3, threeSoundsOn121(), gmNames},
        {"no bank selects on the Pa700", 90, threeSoundsSong(), 3, threeSoundsOn121(), gmNames},
        {"no bank selects on the GM2 set", 16, threeSoundsSong(), 3, threeSoundsOn121(), gmNames},
        {"no bank selects on the Integra-7", 71, threeSoundsSong(), 3, threeSoundsOn121(),
         {"Piano 1 (GM2)", "GM2 Tone 0-006 (GM2)", "GM2 Tone 0-025 (GM2)"}},
        {"no bank selects on the Pa1Xpro", 14, threeSoundsSong(), 3, threeSoundsOn121(),
         {"Voice 121-0-001", "Voice 121-0-006", "Voice 121-0-025"}},
        // The Pa900 keeps its grand piano at 121/10, later as first.
        {"a later program 0 on the Pa900", 75, soundsSong(3, {{{}, {}, 0}, {{}, {}, 5}, {{}, {}, 0}}), 3,
         {"0 B3 00 79", "0 B3 20 0A", "0 C3 00", "1916 B3 00 79", "1918 B3 20 00", "1920 C3 05",
          "3836 B3 00 79", "3838 B3 20 0A", "3840 C3 00"},
         {"Grand Piano RX", "Piano 06", "Grand Piano RX"}},
        {"the song's own 0/0 before each on the Pa4X", 82,
         soundsSong(3, {{0, 0, 0}, {0, 0, 5}, {0, 0, 24}}), 3, threeSoundsOn121(), gmNames},
        // A bank of the song's own other than 0/0 stays, listed or not.
        {"the song's own 121/13 first, then a bare program", 82, soundsSong(3, {{121, 13, 0}, {{}, {}, 5}}), 3,
         {"0 B3 00 79", "0 B3 20 0D", "0 C3 00", "1916 B3 00 79", "1918 B3 20 00", "1920 C3 05"},
         {"Konzert Fluegel", "Electric Piano 2"}},
        {"the song's own unlisted 121/30 later", 82, soundsSong(3, {{{}, {}, 0}, {121, 30, 6}}), 3,
         {"0 B3 00 79", "0 B3 20 00", "0 C3 00", "1916 B3 00 79", "1918 B3 20 1E", "1920 C3 06"}, {}},
        // A kit strip and channel 10 keep their own rules.
        {"a kit on channel 11, then a bare program", 82, soundsSong(10, {{120, 0, 0}, {{}, {}, 16}}), 10,
         {"0 BA 00 78", "0 BA 20 00", "0 CA 00", "1916 BA 00 00", "1918 BA 20 00", "1920 CA 10"}, {}},
        {"channel 10, then a bare program", 82, soundsSong(9, {{{}, {}, 0}, {{}, {}, 16}}), 9,
         {"0 B9 00 78", "0 C9 00", "1920 C9 10"}, {}},
        // The models whose lists hold 0/0, and GM, whose name query switches the first pair off.
        // The Tyros 5's reset is its effect track's: the note at tick 0 brings
        // it there too.
        {"no bank selects on the Tyros 5", 74, threeSoundsSong(), 3, onZero, {}},
        {"no bank selects on the SC-88Pro", 1, threeSoundsSong(), 3, onZero, {}},
        {"no bank selects on GM", 0, threeSoundsSong(), 3, onGm, {}},
    };
    QTemporaryDir dir;
    const QString in = dir.filePath("in.mid"), out = dir.filePath("out.mid"), again = dir.filePath("again.mid");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testutil::writeFileBytes(in, c.song));
        {
            HeadlessSong h(c.code);
            ASSERT_TRUE(h.open(in));
            ASSERT_TRUE(h.save(1, out).ok());
        }
        const QByteArray saved = testutil::readFileBytes(out);
        EXPECT_EQ(bankMessages(saved, c.channel), c.saved);
        if (!c.names.isEmpty()) EXPECT_EQ(listedProgramNames(out, c.code), c.names);
        // Opened again, every program change is on a bank the model lists.
        HeadlessSong h(c.code);
        ASSERT_TRUE(h.open(out));
        ASSERT_TRUE(h.save(1, again).ok());
        EXPECT_EQ(testutil::readFileBytes(again), saved);
    }
}

// With "Check program changes" off the load gives no program change a bank
// of its own, and the name query repairs nothing: the later ones stay too.
TEST(LaterProgramBanks, ConverterOffLeavesEveryProgramChange)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.mid"), out = dir.filePath("out.mid");
    ASSERT_TRUE(testutil::writeFileBytes(in, soundsSong(3, {{0, 0, 0}, {0, 0, 5}, {{}, {}, 24}})));
    SettingsValues off;
    off.AutoProgChange = false;
    HeadlessSong h(82, off);
    ASSERT_TRUE(h.open(in));
    ASSERT_TRUE(h.save(1, out).ok());
    EXPECT_EQ(bankMessages(testutil::readFileBytes(out), 3),
              QStringList({"0 B3 00 00", "0 B3 20 00", "0 C3 00", "1920 B3 00 00", "1920 B3 20 00", "1920 C3 05",
                           "3840 C3 18"}));
}
