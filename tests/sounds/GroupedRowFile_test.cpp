// The multi-bank sets' rows as data: set keys, banks started from a bank
// template with keys of their own, a damaged file refused whole with the
// line of its fault, and the shipped file giving every set it holds.
#include "core/ShippedData.h"
#include "sounds/GroupedSet.h"
#include "sounds/RolandGrouped.h"

#include "RowFileText.h"

#include <gtest/gtest.h>

namespace vlx {
namespace {

constexpr const char* kGroupedRow =
    "# a template and a row\n"
    "[pa-factory]\n"
    "label = Werksklänge\n"
    "columns = category name msb lsb program\n"
    "bad-number = skip\n"
    "repair-lsb = found\n"
    "unknown = Unbek. GM2-Sound | Unknown GM2-sound\n"
    "kits = factory\n"
    "\n"
    "[43]\n"
    "class = TPA2XPatches\n"
    "caption = \" Korg Pa2Xpro\" | Korg Pa2Xpro sound set\n"
    "opener = Korg Pa2Xpro Soundset | Korg Pa2Xpro sound set\n"
    "drum-msbs = 120 127\n"
    "sound-msb = -1\n"
    "group = factory | pa-factory\n"
    "import = GM2 Sounds | Korg Pa2Xpro\n"
    "hide-line = short\n"
    "repair-lsb = 0\n"
    "group = user\n"
    "banks = 63 -128 7 | 63 9 127\n"
    "slot-lists = PresetsA 0 | PresetsB 1\n"
    "custom-suffix = \" (Custom)\"\n";

// The keys of the Roland rows: name rules, switch rule, refused sounds,
// further lists and repeated blocks of user tones.
constexpr const char* kRolandRow =
    "[71]\n"
    "class = TRolandIntegra7Patches\n"
    "caption = Roland Integra-7\n"
    "opener = Roland Integra-7 Soundset | Roland Integra-7 sound set\n"
    "rules = integra7\n"
    "switch-rule = integra7\n"
    "refused-msbs = 93\n"
    "refused = Nicht unterstützt!\\rVon Hand ändern. | Edit not allowed!\n"
    "sort-menu = Patches sortieren | Sort patches\n"
    "group = sn\n"
    "save-menu = SN speichern | save SN\n"
    "more-lists = ExSN1_Sounds ExSN1 | ExSN2_Sounds ExSN2\n"
    "names = always suffix \" (GM2)\"\n"
    "user-block = PCM Synth User | _PCMUser.txt | \"PCM Synth User Tone \" | 256 | 87\n"
    "user-block = SN Synth User | _SNSUser.txt | \"SN Synth User Tone \" | 512 | 95\n"
    "kit-program-base = 1\n";

// Ties the reader to the file name that every expected message starts with; `error` is filled for
// the caller, who checks it beside the rows.
std::vector<GroupedSetDesc> readGrouped(const QString& text, QString& error)
{
    return readRowFileText("grouped-rows.txt", text, error, readGroupedRows);
}

// Follows one set with two banks, the first started from a template and the second without one, so
// that inherited, overridden and default values can be told apart.
TEST(GroupedRowFile, RowsReadAsWritten)
{
    QString error;
    // The text holds umlauts as UTF-8 bytes, hence fromUtf8 here and in the comparisons of
    // messages.
    const std::vector<GroupedSetDesc> rows = readGrouped(QString::fromUtf8(kGroupedRow), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Two sections give one row: "[pa-factory]" is a template and yields no set of its own. The
    // assertion stops the test before rows[0] is touched on an empty result.
    ASSERT_EQ(rows.size(), 1u);
    const GroupedSetDesc& d = rows[0];
    EXPECT_EQ(d.Code, 43);
    // The quotes in the file keep the leading blank of the German caption; the unquoted English
    // half loses the blanks around the bar.
    EXPECT_EQ(d.CaptionDe, QStringLiteral(" Korg Pa2Xpro"));
    EXPECT_EQ(d.CaptionEn, QStringLiteral("Korg Pa2Xpro sound set"));
    EXPECT_EQ(d.DrumMsbs, (std::vector<int>{120, 127}));
    // -1 is a value the key accepts, not a sign of failure; 128 is refused in the damaged cases.
    EXPECT_EQ(d.SoundMsb, -1);
    EXPECT_EQ(d.KitMsb, 120);  // not given: the default
    ASSERT_EQ(d.Groups.size(), 2u);

    // The template's keys, the bank's own where it gives one.
    const SoundGroupDesc& f = d.Groups[0];
    EXPECT_EQ(f.Token, QStringLiteral("factory"));
    // The template's label has no bar, so its single text serves as the English label as well.
    EXPECT_EQ(f.LabelEn, QStringLiteral("Werksklänge"));
    EXPECT_EQ(f.Layout.Columns.size(), 5u);
    EXPECT_EQ(f.Layout.BadNumber, BadLinePolicy::Skip);
    // "hide-line = short" silences the line display for short lines only; the display for bad
    // lines stays on, which the next check pins down.
    EXPECT_FALSE(f.Layout.Short.ShowLine);
    EXPECT_TRUE(f.Layout.Bad.ShowLine);
    // The two halves of "import" are set into a German sentence: "GM2 Sounds" and "Korg Pa2Xpro"
    // become the tail of an import message, with a leading blank so that it can follow other text.
    EXPECT_EQ(f.Layout.Tail, QStringLiteral(" beim Import der GM2 Sounds für Korg Pa2Xpro"));
    // The template says "found" and the bank says 0; the bank's own line wins, and repeating a
    // template's key does not count as giving it twice.
    EXPECT_EQ(f.RepairLsb, 0);
    // Unknown.En is a plain C string, unlike the QString fields around it, so its characters are
    // compared rather than its address.
    EXPECT_STREQ(f.Unknown.En, "Unknown GM2-sound");
    EXPECT_EQ(f.Kits, GroupKits::Factory);

    // A bank without a template starts from the defaults.
    const SoundGroupDesc& u = d.Groups[1];
    // This bank follows one that used a template, so the empty label, the -1 and the None also
    // show that nothing carries over from the bank before.
    EXPECT_TRUE(u.LabelDe.isEmpty());
    EXPECT_EQ(u.RepairLsb, -1);
    EXPECT_EQ(u.Kits, GroupKits::None);
    ASSERT_EQ(u.Banks.size(), 2u);
    // Each triple is an MSB, then the lowest and the highest LSB: 63 with -128 to 7. A negative
    // lower end is valid, while a range running backwards, such as 127 to 9, is refused below.
    EXPECT_EQ(u.Banks[0], (std::array<int, 3>{63, -128, 7}));
    EXPECT_EQ(u.Banks[1], (std::array<int, 3>{63, 9, 127}));
    ASSERT_EQ(u.SlotLists.size(), 2u);
    // Bars part the entries, and the blank within an entry parts the name from its number:
    // "PresetsB 1" gives PresetsB and 1.
    EXPECT_EQ(u.SlotLists[1], (std::pair<QString, int>{QStringLiteral("PresetsB"), 1}));
    EXPECT_EQ(u.CustomSuffix, QStringLiteral(" (Custom)"));
}

TEST(GroupedRowFile, RolandKeysReadAsWritten)
{
    QString error;
    const std::vector<GroupedSetDesc> rows = readGrouped(QString::fromUtf8(kRolandRow), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(rows.size(), 1u);
    const GroupedSetDesc& d = rows[0];
    // Compares addresses: the word "integra7" must lead to the one shared rule table, and an equal
    // copy would not pass.
    EXPECT_EQ(d.OwnNames, &kIntegra7Names);
    // "switch-rule" uses the same word as "rules" but is looked up separately, here to an enum
    // value.
    EXPECT_EQ(d.SwitchRule, GroupSwitchRule::Integra7);
    EXPECT_EQ(d.RefusedMsbs, (std::vector<int>{93}));
    // The file holds a backslash and the letter r as two characters, written "\\r" in the fixture;
    // the reader turns them into one carriage return.
    EXPECT_EQ(d.RefusedDe, QStringLiteral("Nicht unterstützt!\rVon Hand ändern."));
    EXPECT_EQ(d.RefusedEn, QStringLiteral("Edit not allowed!"));
    EXPECT_EQ(d.SortMenuEn, QStringLiteral("Sort patches"));
    ASSERT_EQ(d.Groups.size(), 1u);
    const SoundGroupDesc& g = d.Groups[0];
    EXPECT_EQ(g.SaveMenuDe, QStringLiteral("SN speichern"));
    ASSERT_EQ(g.MoreLists.size(), 2u);
    EXPECT_EQ(g.MoreLists[1], (std::pair<QString, QString>{QStringLiteral("ExSN2_Sounds"), QStringLiteral("ExSN2")}));
    ASSERT_EQ(g.Layout.Names.size(), 1u);
    // A name rule reads as when, where and quoted text: "always", "suffix" and " (GM2)". The
    // quotes preserve the blank before the bracket.
    EXPECT_EQ(g.Layout.Names[0].On, NameRule::Key::Always);
    EXPECT_EQ(g.Layout.Names[0].Text, QStringLiteral(" (GM2)"));
    // Each user-block line one block, in order, the default name's blank kept.
    ASSERT_EQ(g.UserBlocks.size(), 2u);
    EXPECT_EQ(g.UserBlocks[0].DefaultName, QStringLiteral("PCM Synth User Tone "));
    EXPECT_EQ(g.UserBlocks[1].File, QStringLiteral("_SNSUser.txt"));
    // The last two fields of a user-block are the count and then the MSB, so "512 | 95" must not
    // come out swapped.
    EXPECT_EQ(g.UserBlocks[1].Count, 512);
    EXPECT_EQ(g.UserBlocks[1].Msb, 95);
    EXPECT_EQ(g.KitProgramBase, 1);
}

// Damages one spot per case and expects no rows at all plus exactly one message, so a reader that
// kept the good part or reported a second fault would fail.
TEST(GroupedRowFile, ADamagedFileIsRefusedWhole)
{
    const QString good = QString::fromUtf8(kGroupedRow);
    // `from` has to match the fixture letter for letter, so rewording a fixture line means
    // changing the cases that search for it.
    auto with = [&good](const char* from, const char* to) { return replacedText(good, from, to); };
    const QString roland = QString::fromUtf8(kRolandRow);
    auto inRoland = [&roland](const char* from, const char* to) { return replacedText(roland, from, to); };
    const struct {
        QString Text;
        const char* Error;
    } cases[] = {
        {with("kits = factory", "kits = some"), "grouped-rows.txt, line 8: bad value of \"kits\": \"some\""},
        {with("sound-msb = -1", "sound-msb = 128"), "grouped-rows.txt, line 15: bad value of \"sound-msb\": \"128\""},
        {with("banks = 63 -128 7 | 63 9 127", "banks = 63 -128 7 | 63 9"),
         "grouped-rows.txt, line 21: bad value of \"banks\": \"63 -128 7 | 63 9\""},
        {with("caption = ", "captions = "), "grouped-rows.txt, line 12: unknown key \"captions\""},
        // A set key among the bank keys.
        {with("hide-line = short", "drum-test = strip10"), "grouped-rows.txt, line 18: unknown key \"drum-test\""},
        {with("repair-lsb = 0", "import = Sounds | Korg Pa2Xpro"), "grouped-rows.txt, line 19: \"import\" given twice"},
        {with("group = factory | pa-factory", "group = factory | pa-user"),
         "grouped-rows.txt, line 16: no bank template \"pa-user\""},
        {with("group = user", "group = factory"), "grouped-rows.txt, line 20: group \"factory\" given twice"},
        {with("opener = Korg Pa2Xpro Soundset | Korg Pa2Xpro sound set\n", ""),
         "grouped-rows.txt, line 10: code 43 without \"opener\""},
        {good.left(good.indexOf(QStringLiteral("group = factory"))),
         "grouped-rows.txt, line 10: code 43 without a group"},
        {good + QStringLiteral("[43]\nclass = X\ncaption = X\nopener = X\ngroup = g\n"),
         "grouped-rows.txt, line 24: code 43 given twice"},
        {with("[43]", "[999]"), "grouped-rows.txt, line 10: a section is a sound-set code or a bank template"},
        // The read order names the set's own banks.
        {with("sound-msb = -1", "read-order = user piano"), "grouped-rows.txt, line 10: read-order names no group \"piano\""},
        {with("[pa-factory]", "[43]"), "grouped-rows.txt, line 3: unknown key \"label\""},
        {with("bad-number = skip", "bad-number skip"), "grouped-rows.txt, line 5: no \"=\""},
        // The Roland rows' keys.
        {inRoland("rules = integra7", "rules = integra8"), "grouped-rows.txt, line 5: bad value of \"rules\": \"integra8\""},
        {inRoland("switch-rule = integra7", "switch-rule = sideways"),
         "grouped-rows.txt, line 6: bad value of \"switch-rule\": \"sideways\""},
        {inRoland("refused-msbs = 93", "save-menu = X"), "grouped-rows.txt, line 7: unknown key \"save-menu\""},
        {inRoland("ExSN1_Sounds ExSN1 |", "ExSN1_Sounds |"),
         "grouped-rows.txt, line 12: bad value of \"more-lists\": \"ExSN1_Sounds | ExSN2_Sounds ExSN2\""},
        {inRoland("suffix \" (GM2)\"", "suffix (GM2)"),
         "grouped-rows.txt, line 13: bad value of \"names\": \"always suffix (GM2)\""},
        {inRoland("| 512 | 95", "| 0 | 95"),
         "grouped-rows.txt, line 15: bad value of \"user-block\": "
         "\"SN Synth User | _SNSUser.txt | \"SN Synth User Tone \" | 0 | 95\""},
        {inRoland("kit-program-base = 1", "kit-program-base = 2"),
         "grouped-rows.txt, line 16: bad value of \"kit-program-base\": \"2\""},
        {inRoland("kit-program-base = 1", "more-lists = A a"), "grouped-rows.txt, line 16: \"more-lists\" given twice"},
        {inRoland("refused = Nicht unterstützt!\\rVon Hand ändern. | Edit not allowed!", "refused = A | B | C"),
         "grouped-rows.txt, line 8: bad value of \"refused\": \"A | B | C\""},
        {inRoland("refused-msbs = 93", "kit-msbs-none = 92 128"),
         "grouped-rows.txt, line 7: bad value of \"kit-msbs-none\": \"92 128\""},
        {inRoland("refused-msbs = 93", "no-radios = ja"), "grouped-rows.txt, line 7: bad value of \"no-radios\": \"ja\""},
        {inRoland("refused-msbs = 93", "hand-cursor = radios hands"),
         "grouped-rows.txt, line 7: bad value of \"hand-cursor\": \"radios hands\""},
        {inRoland("sort-menu = Patches sortieren | Sort patches", "sort-setting ="),
         "grouped-rows.txt, line 9: bad value of \"sort-setting\": \"\""},
        {inRoland("save-menu = SN speichern | save SN", "save-menu = SN | save | SN"),
         "grouped-rows.txt, line 11: bad value of \"save-menu\": \"SN | save | SN\""},
        // A name rule's text is one quoted text, and a bank rule names its banks.
        {inRoland("suffix \" (GM2)\"", "suffix \" (GM2)\" x"),
         "grouped-rows.txt, line 13: bad value of \"names\": \"always suffix \" (GM2)\" x\""},
        {inRoland("suffix \" (GM2)\"", "suffix \" (GM2)"),
         "grouped-rows.txt, line 13: bad value of \"names\": \"always suffix \" (GM2)\""},
        {inRoland("always suffix", "msb suffix"),
         "grouped-rows.txt, line 13: bad value of \"names\": \"msb suffix \" (GM2)\"\""},
        {inRoland("| 512 | 95", "| 512"),
         "grouped-rows.txt, line 15: bad value of \"user-block\": \"SN Synth User | _SNSUser.txt | \"SN Synth User Tone \" | 512\""},
        {inRoland("kit-program-base = 1", "hide-line = all"), "grouped-rows.txt, line 16: bad value of \"hide-line\": \"all\""},
        {inRoland("kit-program-base = 1", "flat = maybe"), "grouped-rows.txt, line 16: bad value of \"flat\": \"maybe\""},
        // A bank's LSBs run from the lowest to the highest.
        {with("banks = 63 -128 7 | 63 9 127", "banks = 63 -128 7 | 63 127 9"),
         "grouped-rows.txt, line 21: bad value of \"banks\": \"63 -128 7 | 63 127 9\""},
    };
    for (const auto& c : cases) {
        QString error;
        // The expected message is printed on failure because the cases carry no names of their
        // own.
        EXPECT_TRUE(readGrouped(c.Text, error).empty()) << c.Error;
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
    }
    QString error;
    // Called directly with a path that does not exist. The message keeps the bare file name
    // without the directory and has no line number, as no line was read.
    EXPECT_TRUE(readGroupedRows(QStringLiteral("/nonexistent/grouped-rows.txt"), &error).empty());
    EXPECT_EQ(error, QStringLiteral("grouped-rows.txt: cannot be read"));
}

// Holds the shipped data to fixed code lists, so adding, removing or reordering a set in either
// file means changing the list here as well.
TEST(GroupedRowFile, TheShippedFileGivesItsSets)
{
    // Each shipped file of the format and the codes it holds, in order.
    const struct {
        const char* File;
        std::vector<int> Codes;
    } files[] = {
        {"grouped-rows.txt", {42, 43, 52, 64, 75, 67, 78, 33, 34, 26, 51, 69}},
        {"roland-rows.txt", {71, 68, 72, 25, 61, 45}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.File);
        QString error;
        const std::vector<GroupedSetDesc> rows =
            readGroupedRows(shippedDataDir() + QStringLiteral("/sounds/") + QString::fromUtf8(f.File), &error);
        // Ends the whole test at the first file that fails to read; the trace above tells which
        // one it was.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        std::vector<int> codes;
        for (const GroupedSetDesc& d : rows) codes.push_back(d.Code);
        EXPECT_EQ(codes, f.Codes);
        // Looks each code up through the program's own table and compares the class with the row
        // just read, so codes from both files must be reachable by groupedSetDesc.
        for (const GroupedSetDesc& d : rows) EXPECT_EQ(groupedSetDesc(d.Code)->ClassName, d.ClassName);
    }
    EXPECT_TRUE(groupedRowsError().isEmpty()) << groupedRowsError().toStdString();
}

// The Roland name rules' tables: the shipped file reads whole; a damaged one
// leaves every table empty and names its fault.
constexpr const char* kRolandTables =
    "[gm2-kits]\n"
    "0 = GM2 Standard\n"
    "8 = GM2 Room\n"
    "[integra7-kits]\n"
    "86 64 = 14 | PCM_DrumNames\n"
    "92 0 = 79 | SRX01_DrumNames | \"SRX-01: \"\n"
    "[juno-srx-boards]\n"
    "1 = 0 | 40\n"
    "5 = 4 | 127 127 55\n";

// Uses the same helper as the set rows, with a reader that returns three tables instead of a list.
TEST(RolandNameFile, TablesReadAsWrittenAndADamagedFileIsRefusedWhole)
{
    const QString good = QString::fromUtf8(kRolandTables);
    QString error;
    const RolandNameTables t = readRowFileText("roland-names.txt", good, error, readRolandNameTables);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(t.Gm2Kits.size(), 2u);
    // The key left of the equals sign is the program number itself, so "8 = GM2 Room" gives
    // Program 8.
    EXPECT_EQ(t.Gm2Kits[1].Program, 8);
    ASSERT_EQ(t.Integra7Kits.size(), 2u);
    // The third field is optional: "92 0" has a prefix, quoted to keep its trailing blank, and "86
    // 64" has none and reads as empty.
    EXPECT_EQ(t.Integra7Kits[1].Prefix, QStringLiteral("SRX-01: "));
    EXPECT_TRUE(t.Integra7Kits[0].Prefix.isEmpty());
    ASSERT_EQ(t.SrxBoards.size(), 2u);
    EXPECT_EQ(t.SrxBoards[1].Board, 5);
    // The list after the bar varies in length, one number for board 1 and three for board 5; the
    // five numbers tried below are refused.
    EXPECT_EQ(t.SrxBoards[1].Last, (std::vector<int>{127, 127, 55}));

    auto with = [&good](const char* from, const char* to) { return replacedText(good, from, to); };
    // Here the numbers are keys, so 128 is reported as an unknown key and not as a bad value.
    // Cutting the text before "[juno" leaves a section out, and that message has no line number.
    const struct {
        QString Text;
        const char* Error;
    } cases[] = {
        {with("8 = GM2 Room", "0 = GM2 Room"), "roland-names.txt, line 3: \"0\" given twice"},
        {with("8 = GM2 Room", "128 = GM2 Room"), "roland-names.txt, line 3: unknown key \"128\""},
        {with("86 64 = 14 |", "86 64 = 0 |"), "roland-names.txt, line 5: bad value of \"86 64\": \"0 | PCM_DrumNames\""},
        {with("5 = 4 | 127 127 55", "5 = 4 | 127 127 55 1 2"),
         "roland-names.txt, line 9: bad value of \"5\": \"4 | 127 127 55 1 2\""},
        {with("[juno-srx-boards]", "[srx-boards]"), "roland-names.txt, line 7: unknown section \"srx-boards\""},
        {good.left(good.indexOf(QStringLiteral("[juno"))), "roland-names.txt: no section \"juno-srx-boards\""},
    };
    for (const auto& c : cases) {
        const RolandNameTables bad = readRowFileText("roland-names.txt", c.Text, error, readRolandNameTables);
        EXPECT_TRUE(bad.Gm2Kits.empty() && bad.Integra7Kits.empty() && bad.SrxBoards.empty()) << c.Error;
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
    }

    // `error` still holds the message of the last damaged case, so a good read has to clear it for
    // the next check to pass.
    const RolandNameTables shipped =
        readRolandNameTables(shippedDataDir() + QStringLiteral("/sounds/roland-names.txt"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Exact counts: a kit or board added to the shipped file has to be counted here too.
    EXPECT_EQ(shipped.Gm2Kits.size(), 9u);
    EXPECT_EQ(shipped.Integra7Kits.size(), 11u);
    EXPECT_EQ(shipped.SrxBoards.size(), 12u);
    // Asks for the error of the program's own loading of the names, apart from the direct read
    // above.
    EXPECT_TRUE(rolandNamesError().isEmpty()) << rolandNamesError().toStdString();
}

}  // namespace
}  // namespace vlx
