// smftool on the Yamaha arrangers' voice tables: the pages with the voices'
// effect data, and the save item with its overwrite question.
#include "SoundsTestUtil.h"
#include "support/SmftoolRun.h"

#include "app/SongIO.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(SmftoolYamahaArranger, PagesShowGroupsKitsAndEffectData)
{
    const soundtest::ScratchDirs files;
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "pages", "80", "--effects"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("group panel: sounds 668, categories 14, kits 0\n"));
    EXPECT_TRUE(r.out.contains("group custom: sounds 128, categories 18, kits 0\n"));
    EXPECT_TRUE(r.out.contains("group drums: sounds 0, categories 0, kits 50\n"));
    // The telling effect line of the Panel voice 0/121/21.
    EXPECT_TRUE(r.out.contains("  0/121 program 21 Voice 0-121-022\n    data ctrl 64/64/64/64 reverb 19 chorus 0 type 239 "
                               "params -1,-1,-1,-1,-1,-1,-1,-1,-1,10,-1,-1,-1,-1,-1,-1 eq 16/64/47/64\n"));
    // The telling effect line of the PSR-SX900 Legacy kit 127/0/40.
    const testutil::ToolRun sx900 = testutil::runSmftool({"sounds", "pages", "97", "--effects"});
    ASSERT_EQ(sx900.code, 0) << sx900.err.toStdString();
    const qsizetype legacy = sx900.out.indexOf("group legacy:");
    ASSERT_GE(legacy, 0);
    const qsizetype kit = sx900.out.indexOf("  127/0 program 40 ", legacy);
    ASSERT_GE(kit, 0);
    const QString kitData = sx900.out.mid(kit).section(u'\n', 1, 1);
    EXPECT_EQ(kitData, "    data ctrl 64/64/64/64 reverb 8 chorus 0 type 10 "
                       "params -1,-1,-1,-1,-1,-1,-1,-1,-1,30,-1,-1,-1,-1,-1,-1 eq 16/64/42/64");
    const testutil::ToolRun plain = testutil::runSmftool({"sounds", "pages", "87"});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.contains("group panel: sounds 1653, categories 38, kits 89\n"));
    EXPECT_FALSE(plain.out.contains("    data "));
    // --effects only for the arrangers.
    EXPECT_EQ(testutil::runSmftool({"sounds", "pages", "45", "--effects"}).code, 2);
}

TEST(SmftoolYamahaArranger, SaveListAsksBeforeOverwriting)
{
    const soundtest::ScratchDirs files;
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "save-list", "59", "--group", "legacy"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray saved = testutil::readFileBytes(files.path("_Yamaha_PSR-S910_Legacy.txt"));
    EXPECT_EQ(saved.count("\r\n"), 187);
    // The table's own lines, continuation rows with an empty category.
    EXPECT_TRUE(saved.startsWith("E.Piano\tJazzChorus\t0\t118\t6\r\n\tRhodes\t0\t116\t22\t\r\n"));
    // Answered No: the file stays byte for byte.
    testutil::writeFileBytes(files.path("_Yamaha_PSR-S910_Legacy.txt"), "Mine\tA\t0\t1\t1\r\n");
    const testutil::ToolRun no = testutil::runSmftool({"sounds", "save-list", "59", "--group", "legacy"});
    EXPECT_EQ(no.code, 1);
    EXPECT_EQ(testutil::readFileBytes(files.path("_Yamaha_PSR-S910_Legacy.txt")), "Mine\tA\t0\t1\t1\r\n");
    // With --overwrite the group read from that file writes the built-in table again.
    const testutil::ToolRun yes = testutil::runSmftool({"sounds", "save-list", "59", "--group", "legacy", "--overwrite"});
    ASSERT_EQ(yes.code, 0) << yes.err.toStdString();
    EXPECT_EQ(testutil::readFileBytes(files.path("_Yamaha_PSR-S910_Legacy.txt")), saved);
    // No save for the Custom voices.
    EXPECT_EQ(testutil::runSmftool({"sounds", "save-list", "80", "--group", "custom"}).code, 2);
}

// A save of a list that did not read (its user file damaged at line 1)
// writes nothing, says so and fails; the damaged file stays as it was. An
// empty list file is no failure: nothing to write.
TEST(SmftoolYamahaArranger, SaveListOfAListThatDidNotReadWritesNothing)
{
    struct Case {
        const char* code;
        const char* group;  // null: none
        const char* file;
        QByteArray bytes;
        bool german;
        int exit;
        const char* err;  // the last line of standard error
        const char* out;
    };
    const Case cases[] = {
        {"80", "panel", "_Yamaha_PSR-S970_Panel.txt", "Broken\r\nA\tx\t0\t0\t1\r\n", false, 1,
         "\"_Yamaha_PSR-S970_Panel.txt\" could not be read: nothing was written.", ""},
        {"97", "legacy", "_Yamaha_PSR-SX900_Legacy.txt", "\r\nA\tx\t0\tq\t1\r\n", true, 1,
         "\"_Yamaha_PSR-SX900_Legacy.txt\" konnte nicht gelesen werden: es wurde nichts geschrieben.", ""},
        {"53", nullptr, "_Technics_KN6000.txt", "Broken\r\n", false, 1,
         "\"_Technics_KN6000.txt\" could not be read: nothing was written.", ""},
        {"80", "panel", "_Yamaha_PSR-S970_Panel.txt", "", false, 0, nullptr, "no lines to write\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const soundtest::ScratchDirs files;
        testutil::writeFileBytes(files.path(c.file), c.bytes);
        QStringList args{"sounds", "save-list", c.code, "--overwrite"};
        if (c.group) args << "--group" << c.group;
        if (c.german) args << "--german";
        const testutil::ToolRun r = testutil::runSmftool(args);
        EXPECT_EQ(r.code, c.exit) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out));
        if (c.err) EXPECT_TRUE(r.err.endsWith(QString::fromUtf8(c.err) + "\n")) << r.err.toStdString();
        EXPECT_EQ(testutil::readFileBytes(files.path(c.file)), c.bytes);
    }
}

// --sorted lists, chooses from and saves the lists as a new user's sound
// window holds them (the sort option on by default); without it the lists
// keep their files' order.
TEST(SmftoolYamahaArranger, SortedListsAreTheOrderTheSoundWindowShows)
{
    const soundtest::ScratchDirs files;
    const testutil::ToolRun plain = testutil::runSmftool({"sounds", "pages", "80"});
    const testutil::ToolRun sorted = testutil::runSmftool({"sounds", "--sorted", "pages", "80"});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    ASSERT_EQ(sorted.code, 0) << sorted.err.toStdString();
    EXPECT_TRUE(plain.out.contains("category 0 Piano\n  0/122 program 0 ConcertGrand (S.Art!)\n"));
    EXPECT_TRUE(sorted.out.contains("category 0 Accordion\n  104/1 program 109 Voice 104-1-110 (Live!)\n"));
    // The same voices, in another order.
    const auto voices = [](const QString& pages) {
        QStringList v = pages.split('\n').filter(QRegularExpression("^  \\d"));
        v.sort();
        return v;
    };
    EXPECT_EQ(voices(plain.out), voices(sorted.out));
    EXPECT_NE(plain.out, sorted.out);

    // One note on channel 1 after a program change 0.
    QTemporaryDir dir;
    const QString in = dir.path() + "/in.mid", out = dir.path() + "/out.mid";
    testutil::writeFileBytes(in, QByteArray::fromHex("4d546864000000060000000101e0"
                                                     "4d54726b00000010"
                                                     "00c000"
                                                     "00903c64"
                                                     "8360803c00"
                                                     "00ff2f00"));
    struct Case {
        bool sorted;
        int msb, lsb, program;
    };
    for (const Case c : {Case{false, 0, 122, 0}, Case{true, 104, 1, 109}}) {
        SCOPED_TRACE(c.sorted);
        QStringList args{"sounds", "choose", in, out, "--model", "80", "--strip", "1", "--group", "panel",
                         "--category", "0", "--row", "0"};
        if (c.sorted) args.insert(1, "--sorted");
        const testutil::ToolRun r = testutil::runSmftool(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        vlx::HeadlessSong h(80);
        ASSERT_TRUE(h.open(out));
        const vlx::TMidiChannelData& d = h.song.MidiData[0];
        EXPECT_EQ(int(d.CtrlArray[0].CtrlValue), c.msb);
        EXPECT_EQ(int(d.CtrlArray[32].CtrlValue), c.lsb);
        EXPECT_EQ(d.Patch, c.program);
    }

    const testutil::ToolRun saved = testutil::runSmftool({"sounds", "save-list", "80", "--group", "panel", "--sorted"});
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    EXPECT_TRUE(testutil::readFileBytes(files.path("_Yamaha_PSR-S970_Panel.txt")).startsWith("Accordion\t"));
}
