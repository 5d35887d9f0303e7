/*
 * Checks how the text of sound lists becomes names and bank numbers, from raw bytes through lines
 * and tab-separated fields to sound rows, kit notes and user bank names. Most tests hand strings
 * straight to the parsers, and the last one goes through files in a temporary folder. Bad input is
 * expected to be skipped and counted, to give an empty name or to leave a bank file unloaded, with
 * a message only in some of these cases.
 */
#include "sounds/SoundLists.h"

#include "SoundsTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vlx;

TEST(SoundLists, LineEndsByteOrderMarksAndAnsi)
{
    // CR LF must count as one break; taken as two, it would put an empty line between "a" and "b".
    EXPECT_EQ(splitListLines("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(splitListLines("a\n\nb\n"), QStringList({"a", "", "b"}));  // a final break adds no line
    EXPECT_EQ(splitListLines("a\r\n"), QStringList({"a"}));
    EXPECT_TRUE(splitListLines("").isEmpty());

    // The literal is split before "bel" because a hex escape takes in every hex digit that
    // follows, and "b" and "e" are such digits.
    EXPECT_EQ(decodeListText(QByteArray("\xEF\xBB\xBF" "K\xC3\xBC" "bel")), QString::fromUtf8("Kübel"));
    // The length 6 is needed because the text holds zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_EQ(decodeListText(QByteArray("\xFF\xFE" "K\0\xFC\0", 6)), QString::fromUtf8("Kü"));
    EXPECT_EQ(decodeListText(QByteArray("\xFE\xFF\0K\0\xFC", 6)), QString::fromUtf8("Kü"));
    // no mark: Windows-1252
    EXPECT_EQ(decodeListText(QByteArray("K\xFC" "bel \x80")), QString::fromUtf8("Kübel €"));

    // A final tab adds no field, but two tabs in a row keep the empty field between them.
    EXPECT_EQ(splitListFields("a\tb\t"), QStringList({"a", "b"}));
    EXPECT_EQ(splitListFields("a\t\tb"), QStringList({"a", "", "b"}));
    // The control character goes as well, which QString::trimmed() would leave; the space inside
    // stays.
    EXPECT_EQ(trimList(QString(" \t x y \x01")), "x y");
}

TEST(SoundLists, RowsByMemberRule)
{
    const ListRule xg{0, 0, ListByte::CC32, OtherByte::YamahaSfx, 0, 64, 0, 0};
    // The last four numbers are the CC00 of plain, SFX, GM2 and MegaVoice names: "3 SFX x" gives
    // 64/3 and "4 MegaVoice Gt" gives 8/4. The prefix is case-sensitive, so "5 sfx lower" stays on
    // 0.
    const ListRule psr3000{0, 0, ListByte::CC32, OtherByte::Psr3000, 0, 64, 121, 8};
    const ListRule psr3000Kits{127, 0, ListByte::CC32, OtherByte::Psr3000, 127, 126, 120, 127};
    // Here the number before a name goes to CC00 and CC32 stays 0, the reverse of the rules above.
    const ListRule gem{0, 0, ListByte::CC00, OtherByte::Fixed, 0, 0, 0, 0};
    struct Case {
        const char* line;
        ListRule rule;
        std::vector<std::tuple<int, int, QString>> want;
        // The seven skipped fields of the "Big" line are 128, -1, x, "5" without a name, "5 " with
        // an empty one, the empty field, and " 7 Lead", whose number is empty because the field
        // starts with a space.
        int skipped;
    } cases[] = {
        {"GrandPno\t1 GrndPnoK\t18 MelloGrP\t40 PianoStr", xg,
         {{0, 0, "GrandPno"}, {0, 1, "GrndPnoK"}, {0, 18, "MelloGrP"}, {0, 40, "PianoStr"}}, 0},
        {"Piano1\t1 PianoMk1\t4 InharPiano\t", gem, {{0, 0, "Piano1"}, {1, 0, "PianoMk1"}, {4, 0, "InharPiano"}}, 0},
        // the name is everything after the first space, trailing spaces included
        {"Cap\t3 Two  Words  ", gem, {{0, 0, "Cap"}, {3, 0, "Two  Words  "}}, 0},
        {"Cap\t0 SFX CuttngNz\t2 Plain", xg, {{0, 0, "Cap"}, {64, 0, "SFX CuttngNz"}, {0, 2, "Plain"}}, 0},
        {"Cap\t0 GM2 GrandPiano\t3 SFX x\t4 MegaVoice Gt\t5 sfx lower", psr3000,
         {{0, 0, "Cap"}, {121, 0, "GM2 GrandPiano"}, {64, 3, "SFX x"}, {8, 4, "MegaVoice Gt"}, {0, 5, "sfx lower"}}, 0},
        {"Std\t0 SFX Kit 1\t8 GM2 Room\t16 Power", psr3000Kits,
         {{127, 0, "Std"}, {126, 0, "SFX Kit 1"}, {120, 8, "GM2 Room"}, {127, 16, "Power"}}, 0},
        // numbers that are no MIDI data byte, fields without number or name: skipped, counted
        {"Cap\t128 Big\t-1 Neg\tx Name\t5\t5 \t\t 7 Lead\t127 Last", gem, {{0, 0, "Cap"}, {127, 0, "Last"}}, 7},
        {"", gem, {}, 0},
    };
    for (const Case& c : cases) {
        ListIssues issues;
        const TVariations row = buildListRow(c.line, c.rule, issues);
        SCOPED_TRACE(c.line);
        // This has to stop the test on a mismatch, since the loop below indexes `want` by the
        // row's size.
        ASSERT_EQ(row.size(), c.want.size());
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i].CC00, std::get<0>(c.want[i]));
            EXPECT_EQ(row[i].CC32, std::get<1>(c.want[i]));
            EXPECT_EQ(row[i].Name, std::get<2>(c.want[i]));
        }
        EXPECT_EQ(issues.SkippedFields, c.skipped);
    }
}

TEST(SoundLists, KitLinesWithBaseLines)
{
    const QStringList lines = {"0 Standard\t35 Kick\t38 Snare", "8 Room\t+\t38 Room Snare",
                               "16 Power\t++\t40 Clap", "24 Bad\t+++", "Bad line\t200 X"};
    EXPECT_EQ(kitNoteName(lines, 0, 38, false), "Snare");
    // The line's own note wins over that of its base line.
    EXPECT_EQ(kitNoteName(lines, 1, 38, false), "Room Snare");
    EXPECT_EQ(kitNoteName(lines, 1, 35, false), "Kick");
    EXPECT_EQ(kitNoteName(lines, 2, 38, false), "Room Snare");  // from line 2
    EXPECT_EQ(kitNoteName(lines, 2, 35, false), "");            // line 2 itself lists no kick
    EXPECT_EQ(kitNoteName(lines, 3, 40, false), "Clap");
    EXPECT_EQ(kitNoteName(lines, 4, 35, false), "");
    // An index past the end gives an empty name.
    EXPECT_EQ(kitNoteName(lines, 9, 35, false), "");
    ListIssues issues;
    const KitLine bad = parseKitLine(lines[4], false, issues);
    EXPECT_EQ(bad.Program, -1);
    // Both fields count: the head has no leading number, and note 200 is above 127.
    EXPECT_EQ(issues.SkippedFields, 2);
    // With true the whole head is the name and needs no program number.
    const KitLine gem = parseKitLine("DK_Stand.1\t36 Kick", true, issues);
    EXPECT_EQ(gem.Name, "DK_Stand.1");
    EXPECT_EQ(gem.Notes.at(36), "Kick");
}

namespace {
// Makes `names` + 1 lines, numbering the names from 0; the final break adds no further line.
QString lines(const QString& first, int names, const QString& pattern)
{
    QString t = first + "\r\n";
    for (int i = 0; i < names; ++i) t += pattern.arg(i) + "\r\n";
    return t;
}
}  // namespace

TEST(SoundLists, UserBankFileForms)
{
    // list form: exactly 129 lines; names trimmed; empty line an empty name
    QString list = lines(" List ", 128, "  Name %1 ");
    // Only the text goes and its line break stays, so the count remains 129. The trailing space in
    // the pattern keeps "Name 50" and the like from matching.
    list.replace("  Name 5 ", "");
    UserBankFile f = parseUserBankText(list, "_Korg_Pa80_User_B1s.txt", 128, false);
    ASSERT_TRUE(f.Loaded);
    EXPECT_EQ(f.Names[0], "Name 0");
    EXPECT_EQ(f.Names[5], "");
    EXPECT_EQ(f.Names[127], "Name 127");

    // 127 names and the heading make 128 lines, one too few.
    f = parseUserBankText(lines("list", 127, "N%1"), "_Korg_Pa80_User_B1s.txt", 128, false);
    EXPECT_FALSE(f.Loaded);
    EXPECT_EQ(f.Message, "\"_Korg_Pa80_User_B1s.txt\" must have 129 lines!");
    f = parseUserBankText(lines("list", 63, "N%1"), "_Korg_PA1X_UserDrums.txt", 64, true);
    EXPECT_EQ(f.Message, "\"_Korg_PA1X_UserDrums.txt\" muss 65 Zeilen haben!");

    // table form: 1 names program 0, 128 program 127; 0, 129 and unreadable numbers ignored
    f = parseUserBankText("TABLE\n1\tFirst\n128\tLast \n0\tZero\n129\tOver\nx\tBad\n7 NoTab\n3\tOld\n3\tNew\n",
                          "t.txt", 128, false);
    ASSERT_TRUE(f.Loaded);
    EXPECT_EQ(f.Names.size(), 128);
    EXPECT_EQ(f.Names[0], "First");
    EXPECT_EQ(f.Names[127], "Last");
    EXPECT_EQ(f.Names[2], "New");
    // Three of the 128 programs got a name: 0, 2 and 127. The line without a tab adds none, and of
    // the two lines for 3 the later one wins.
    EXPECT_EQ(f.Names.count(QString()), 125);
    // The upper limit follows the number of names asked for, so 64 is the last valid number here
    // and 65 is ignored.
    f = parseUserBankText("table\n64\tKit 64\n65\tOver", "k.txt", 64, false);
    EXPECT_EQ(f.Names[63], "Kit 64");

    // other keyword or fewer than two lines: ignored without a message
    for (const char* text : {"tabular\n1\tx", "list", ""}) {
        f = parseUserBankText(text, "x.txt", 128, false);
        EXPECT_FALSE(f.Loaded);
        EXPECT_TRUE(f.Message.isEmpty());
    }
}

TEST(SoundLists, UserBankFilesOnDisk)
{
    QTemporaryDir dir;
    // UTF-16 with its mark, CR line ends
    QString text = "table\r1\tGr\u00FCn\r";
    // utf16() gives the code units in the machine's own byte order, which agrees with this mark on
    // a little-endian machine.
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    soundtest::writeFile(dir.filePath("a.txt"), bytes);
    UserBankFile f = readUserBankFile(dir.filePath("a.txt"), 128, false);
    ASSERT_TRUE(f.Loaded);
    EXPECT_EQ(f.Names[0], QString::fromUtf8("Grün"));

    EXPECT_FALSE(readUserBankFile(dir.filePath("missing.txt"), 128, false).Loaded);
    // A missing file is normal and stays silent, unlike one that exists but cannot be read.
    EXPECT_TRUE(readUserBankFile(dir.filePath("missing.txt"), 128, false).Message.isEmpty());

    // present but unreadable: not loaded, the user is told
    ASSERT_TRUE(QDir(dir.path()).mkdir("b.txt"));
    // A folder of that name exists but cannot be read as a file, whatever rights the test runs
    // with.
    f = readUserBankFile(dir.filePath("b.txt"), 128, false);
    EXPECT_FALSE(f.Loaded);
    EXPECT_EQ(f.Message, "\"b.txt\" cannot be read!");
}
